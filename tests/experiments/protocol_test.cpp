// Protocol files: the example reads as its schema says, and a malformed
// protocol is refused with its line.
#include "simulator/experiments/protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace bug::experiments {
namespace {

// Both paths are expected with the directory of the protocol file in front, so the result doesn't
// depend on where the test program is started. An event's times show up here only as a suffix of
// the text: "L1@20-22" for a window and "CMD@25" for an event with a start alone.
TEST(Protocol, TheExampleReadsAsItsCommentsSay) {
  Protocol p;
  const std::string path = std::string(EXAMPLES_SOURCE_DIR) + "/walker_protocol.toml";
  ASSERT_EQ(readProtocol(path, p), "");
  EXPECT_EQ(p.network, std::string(EXAMPLES_SOURCE_DIR) + "/walker.nrn");
  EXPECT_EQ(p.environment, std::string(EXAMPLES_SOURCE_DIR) + "/walker.env");
  EXPECT_EQ(p.seconds, 30.0);
  EXPECT_FALSE(p.ticks);
  EXPECT_EQ(p.seed, 1);
  EXPECT_EQ(p.energy, 999.0);
  ASSERT_TRUE(p.iext);
  EXPECT_EQ(p.iext->text, "CMD=4");
  ASSERT_EQ(p.changes.size(), 3u);
  EXPECT_EQ(p.changes[0].kind, ChangeKind::set);
  EXPECT_EQ(p.changes[0].text, "PL1.base=800");
  EXPECT_EQ(p.changes[1].kind, ChangeKind::lift);
  EXPECT_EQ(p.changes[1].text, "L1@20-22");
  EXPECT_EQ(p.changes[2].kind, ChangeKind::lesion);
  EXPECT_EQ(p.changes[2].text, "CMD@25");
  ASSERT_EQ(p.measures.size(), 2u);
  EXPECT_EQ(p.measures[0].text, "steady@10-20");
  EXPECT_EQ(p.measures[1].text, "lifted@20-22");
  // The 29 is a line number in walker_protocol.toml, so adding or removing a line above that
  // event's lesion key means changing this number too.
  EXPECT_EQ(p.changes[2].where, path + ":29: lesion");
}

TEST(Protocol, AMalformedProtocolIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"seconds = 10\nseed = \"x\n", "p.toml:2: "},
      {"seconds = 10\n[[event]\nat = 1\n", "p.toml:2: "},
      {"seconds = 10\nlesoin = \"CMD\"\n", "p.toml:2: unknown key \"lesoin\""},
      {"seed = \"one\"\n", "p.toml:1: seed must be a whole number"},
      {"seed = -1\n", "p.toml:1: seed must lie between 0 and 4294967295"},
      {"ticks = 1.5\n", "p.toml:1: ticks must be a whole number"},
      {"seconds = -2\n", "p.toml:1: seconds must lie between 0 and 1e12 s"},
      {"energy = nan\n", "p.toml:1: energy must be a finite number"},
      {"network = 3\n", "p.toml:1: network must be a string"},
      {"set = [\"CMD.Vt=1\", 2]\n", "p.toml:1: set must be a string"},
      {"iext = [\"CMD=1\", \"CMD=2\"]\n", "p.toml:1: only one constant iext"},
      {"ticks = 5\nseconds = 1\n", "p.toml: give the length as ticks or as seconds, not both"},
      {"event = 3\n", "p.toml:1: event is a list of tables"},
      {"[[event]]\nlesion = \"CMD\"\n", "p.toml:1: an event needs \"at\""},
      {"[[event]]\nat = 2\nuntil = 1\nlesion = \"CMD\"\n", "p.toml:3: until must come after at"},
      {"[[event]]\nat = 2\n", "p.toml:1: an event needs a change or a measure"},
      {"[[event]]\nat = 2\nlesion = \"CMD@3\"\n",
       "p.toml:3: an event's window comes from at and until"},
      {"[[event]]\nat = 2\nlesoin = \"CMD\"\n", "p.toml:3: unknown event key \"lesoin\""},
      {"[[event]]\nat = 2\nmeasure = \"\"\n", "p.toml:3: a measure window needs a name"},
  };
  for (const auto& c : cases) {
    Protocol p;
    const std::string error = readProtocolText(c.text, "p.toml", p);
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << "\n -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(Protocol, AnEventGivesItsChangesAndMeasureItsWindow) {
  Protocol p;
  // The clamp list gives one change per element and iext one more, hence three. Each carries the
  // same "@1.25-3".
  ASSERT_EQ(readProtocolText("[[event]]\nat = 1.25\nuntil = 3\nclamp = [\"PL1=5\", \"PL2=6\"]\n"
                             "iext = \"CMD=2\"\nmeasure = \"held\"\n",
                             "p.toml", p),
            "");
  ASSERT_EQ(p.changes.size(), 3u);
  EXPECT_EQ(p.changes[0].text, "PL1=5@1.25-3");
  EXPECT_EQ(p.changes[1].text, "PL2=6@1.25-3");
  EXPECT_EQ(p.changes[2].kind, ChangeKind::pulse);
  EXPECT_EQ(p.changes[2].text, "CMD=2@1.25-3");
  // An iext inside an event becomes a pulse change; the constant current of the whole run stays
  // unset.
  EXPECT_FALSE(p.iext);
  ASSERT_EQ(p.measures.size(), 1u);
  EXPECT_EQ(p.measures[0].text, "held@1.25-3");
}

}  // namespace
}  // namespace bug::experiments

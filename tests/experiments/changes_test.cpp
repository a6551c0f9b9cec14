// The changes of parameters against the same changes made in the text of the
// network or the arena, bit for bit, and the refusals of bad change texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "experiment_support.h"
#include "scenes/scenes.h"
#include "simulator/files/environment_text.h"
#include "simulator/files/network_text.h"
#include "tests/support/trial_difference.h"

namespace bug {
namespace {

using experiments::ChangeKind;
using test::ChangeGiven;

// Runs pairs of trials in lockstep: one gets its changes through an experiment, the other is built
// from edited text or left as it was. The experiment's run steps the first trial and then calls
// back, the callback steps the second, and the states are compared, so both stand at the same tick
// at each comparison. A pair must share sources, command current and random seed, or it would
// differ for reasons other than the change. The last test runs nothing and only reads change
// texts. A tick is 5 ms, so the run lasts 6 s.
constexpr int64_t kTicks = 1200;

// The walker of the scenes with its command current, from the given sources.
std::unique_ptr<Trial> walker(const std::string& network, const std::string& arena) {
  // Each call builds a new trial from the texts, since a run alters the states and the experiment
  // may alter the tables.
  auto trial = std::make_unique<Trial>();
  trial->network = networkFromText(network);
  const Environment environment = environmentFromText(arena);
  trial->world = environment.world;
  // The graph specs belong to the arena text but are kept in the trial's settings, so they are
  // copied apart from the world.
  std::copy(std::begin(environment.graphSpecs), std::end(environment.graphSpecs),
            trial->settings.graphSpecs);
  scenes::driveCommandNeuron(*trial, 4.0f);
  // The fixed seed gives both trials of a pair the same random numbers; with different seeds a
  // bit-for-bit comparison would mean nothing.
  seedRandom(trial->random, 7);
  return trial;
}

// The source with one line of a block replaced (or removed, with an empty
// replacement).
std::string edited(std::string source, const std::string& block, const std::string& line,
                   const std::string& replacement) {
  // The newline ends the match at the whole header, so a longer name that begins the same way is
  // not taken. The search for the line then starts here, because a line such as "Vt -1 mV" may
  // occur in other blocks before this one. It isn't bounded by the block's end, so the line given
  // must really stand in the block.
  const size_t start = source.find(block + "\n");
  EXPECT_NE(start, std::string::npos) << block;
  const size_t at = source.find(line + "\n", start);
  EXPECT_NE(at, std::string::npos) << line;
  // On the first line of the source rfind finds no newline and returns npos, and adding 1 wraps it
  // to 0, the right start.
  const size_t lineStart = source.rfind('\n', at) + 1;
  // The replaced span covers the indent, the line and its newline, so an empty replacement leaves
  // no blank line behind. With an indent of two spaces, "Vt -1 mV" takes 2 + 8 + 1 = 11
  // characters, and the new line gets the same two spaces in front.
  source.replace(lineStart, at + line.size() + 1 - lineStart,
                 replacement.empty() ? "" : std::string(at - lineStart, ' ') + replacement + "\n");
  return source;
}

// Runs both trials side by side; "" when every state field agreed after
// every tick, else the tick and the first field that differed.
std::string firstDifferenceOfRuns(Trial& changed, const experiments::Experiment& experiment,
                                  Trial& edited) {
  // Only the edited trial is started here; runExperiment prepares and starts the changed one
  // itself.
  LinkError error;
  EXPECT_TRUE(startTrial(edited, error)) << error.message;
  std::string difference;
  test::runExperiment(changed, experiment, [&](int64_t tick) {
    // The changed trial has already made this tick when the callback runs, so the edited one
    // catches up before the comparison. It steps on even after a difference is found.
    stepTrial(edited);
    if (difference.empty()) {
      const std::string field = test::firstDifference(changed, edited);
      if (!field.empty()) difference = "tick " + std::to_string(tick) + ": " + field;
    }
  });
  return difference;
}

TEST(Changes, EachEqualsTheSameChangeMadeInTheText) {
  const std::string net = scenes::exampleSource("walker.net");
  const std::string arena = scenes::exampleSource("walker.arena");
  // The change texts carry no unit and take that of the network text. Some spell the number in
  // another way, as +0.07 for 0.07 or 1.7e1 for 17, and must still give the same bits. The cut is
  // matched by removing the connection's line.
  const struct {
    ChangeKind kind;
    const char* text;
    const char* block;
    const char* line;
    const char* replacement;
  } cases[] = {
      {ChangeKind::set, "CMD.Vt=2.5", "neuron CMD", "Vt -1 mV", "Vt 2.5 mV"},
      {ChangeKind::set, "PL1.Gmem=0.13", "neuron PL1", "Gmem 0.1 uS", "Gmem 0.13 uS"},
      {ChangeKind::set, "PL1.Gain=+0.07", "neuron PL1", "Gain 0.1 /mV", "Gain 0.07 /mV"},
      {ChangeKind::set, "PL1.base=517.3", "neuron PL1", "base 830 ms", "base 517.3 ms"},
      {ChangeKind::set, "PL1.HIC=1.7e1", "neuron PL1", "HIC 20 nA", "HIC 17 nA"},
      {ChangeKind::set, "BSL1.motorParam=13", "neuron BSL1", "motor force backward 10",
       "motor force backward 13"},
      {ChangeKind::weight, "CMD>PL1=2.25", "neuron PL1", "from CMD 1.5 nA", "from CMD 2.25 nA"},
      {ChangeKind::cut, "PL2>PL1", "neuron PL1", "from PL2 -5 nA", ""},
  };
  // The unchanged run is made once and serves all cases as the reference for the check that a
  // change had an effect.
  auto plain = walker(net, arena);
  test::runExperiment(*plain, test::experimentOf(*plain, kTicks, {}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto changed = walker(net, arena);
    auto inText = walker(edited(net, c.block, c.line, c.replacement), arena);
    const experiments::Experiment experiment =
        test::experimentOf(*changed, kTicks, {{c.kind, c.text}});
    EXPECT_EQ(firstDifferenceOfRuns(*changed, experiment, *inText), "");
    // Without this a change ignored on both sides would pass, since two unchanged runs agree as
    // well. It compares the states at the end of the runs.
    EXPECT_NE(test::firstDifference(*changed, *plain), "") << "the change changed nothing";
  }
}

TEST(Changes, TheStartPoseEqualsTheArenaText) {
  const std::string net = scenes::exampleSource("walker.net");
  const std::string arena = scenes::exampleSource("walker.arena");
  auto changed = walker(net, arena);
  auto inText = walker(net, edited(arena, "environment", "bug x 478 y 451 heading 270 deg",
                                   "bug x 300.5 y 200 heading 33.3 deg"));
  experiments::Experiment experiment = test::experimentOf(*changed, kTicks, {});
  experiments::StartPose pose;
  // An assertion rather than an expectation, as a pose that was not read would make the comparison
  // below pointless.
  ASSERT_EQ(experiments::readStartPose("--start", "300.5,200,33.3", pose), "");
  experiment.start = pose;
  EXPECT_EQ(firstDifferenceOfRuns(*changed, experiment, *inText), "");
}

TEST(Changes, ATimedChangeActsInItsWindowAndIsUndoneAfterIt) {
  auto plain = std::make_unique<Trial>();
  scenes::loadExample(*plain, "walker");
  scenes::driveCommandNeuron(*plain, 4.0f);
  // Copied before either trial starts, so the two begin with the same states and the same random
  // numbers.
  auto changed = std::make_unique<Trial>(*plain);
  // Keeps the tables from before the run, against which both the change and its undoing are
  // checked.
  const Network tables = plain->network;
  const experiments::Experiment experiment =
      test::experimentOf(*changed, kTicks,
                         {{ChangeKind::cut, "CMD>PL1@1-2"},
                          {ChangeKind::set, "PL2.base=300@1-2"},
                          {ChangeKind::weight, "CMD>PL3=0@1.5-2"}});
  LinkError error;
  ASSERT_TRUE(startTrial(*plain, error));
  const int16_t pl1 = findNeuron(changed->network, "PL1");
  const int16_t pl2 = findNeuron(changed->network, "PL2");
  test::runExperiment(*changed, experiment, [&](int64_t tick) {
    stepTrial(*plain);
    // The window opens at 1 s, which is tick 200. The callback for tick 200 comes before the first
    // step inside the window, so the states must still agree there.
    if (tick <= 200) {
      EXPECT_EQ(test::firstDifference(*changed, *plain), "") << tick;
    }
    // Tick 300 is the middle of the window of the cut and the base; the weight change, from 1.5 s,
    // has its first step only after this callback.
    if (tick == 300) {
      EXPECT_NE(changed->network.neurons[pl1].connections, tables.neurons[pl1].connections);
      // The base is given in ms and stored in seconds, so 300 becomes 0.3f.
      EXPECT_EQ(changed->network.intrinsics[changed->network.neurons[pl2].intrinsic].lowParam2,
                0.3f);
    }
  });
  // After the window the tables are as they were.
  for (int i = 0; i < tables.neuronCount; ++i) {
    EXPECT_EQ(changed->network.neurons[i].connections, tables.neurons[i].connections);
  }
  // Comparing the links as well as the list heads shows that the cut connection is back at its old
  // place in the list, not merely present again.
  for (int c = 0; c < tables.connectionCount; ++c) {
    EXPECT_EQ(changed->network.connectionPool[c].next, tables.connectionPool[c].next);
    EXPECT_EQ(changed->network.connectionPool[c].current, tables.connectionPool[c].current);
  }
  EXPECT_EQ(changed->network.intrinsics[changed->network.neurons[pl2].intrinsic].lowParam2,
            tables.intrinsics[tables.neurons[pl2].intrinsic].lowParam2);
  // The tables are restored but the states are not: the run keeps the effect of what happened in
  // the window.
  EXPECT_NE(test::firstDifference(*changed, *plain), "");
}

TEST(Changes, BadTextsAreRefusedInOneLineThatNamesTheOption) {
  Trial trial;
  scenes::loadExample(trial, "walker");
  // Each message is only the beginning of the one expected. The window cases rest on the run of 6
  // s: "L1@7" begins after its end, and "L1@1-6.5" outlasts it.
  const struct {
    ChangeKind kind;
    const char* text;
    const char* message;
  } cases[] = {
      {ChangeKind::set, "NOPE.Vt=1", "--set: no neuron named \"NOPE\""},
      {ChangeKind::set, "CMD.Vx=1", "--set: unknown field \"Vx\" (fields: Gmem, Cmem, Vt"},
      {ChangeKind::set, "CMD.timer=1", "--set: unknown field \"timer\""},
      {ChangeKind::set, "CMD=1", "--set: \"CMD=1\" is not NEURON.FIELD=VALUE"},
      {ChangeKind::set, "CMD.Vt=", "--set: \"\" is not a number in decimal notation"},
      {ChangeKind::set, "CMD.Vt=0x10", "--set: \"0x10\" is not a number in decimal notation"},
      {ChangeKind::set, "CMD.Vt=1mV", "--set: \"1mV\" is not a number in decimal notation"},
      {ChangeKind::set, "CMD.Vt=inf", "--set: \"inf\" is not a number in decimal notation"},
      {ChangeKind::set, "CMD.Gmem=1e300", "--set: \"1e300\" is too large for a stored value"},
      {ChangeKind::set, "CMD.base=5", "--set: neuron \"CMD\" has no intrinsic current"},
      {ChangeKind::set, "PL1.low-min=5", "--set: low-min is a field of random blocks"},
      {ChangeKind::set, "PL1.sensory=smell", "--set: unknown sensory function \"smell\""},
      {ChangeKind::weight, "CMD>NOPE=1", "--weight: no neuron named \"NOPE\""},
      {ChangeKind::weight, "NOPE>PL1=1", "--weight: no neuron named \"NOPE\""},
      {ChangeKind::weight, "CMD>FTL1=1", "--weight: no connection from \"CMD\" to \"FTL1\""},
      {ChangeKind::weight, "CMD>PL1", "--weight: \"CMD>PL1\" is not FROM>TO=NA"},
      {ChangeKind::cut, "CMDPL1", "--cut: \"CMDPL1\" is not FROM>TO"},
      {ChangeKind::lesion, "NOPE", "--lesion: no neuron named \"NOPE\""},
      {ChangeKind::clamp, "CMD", "--clamp: \"CMD\" is not NEURON=MV"},
      {ChangeKind::clamp, "CMD=-1e999", "--clamp: \"-1e999\" is too large"},
      {ChangeKind::lift, "L4", "--lift: no leg named \"L4\" (legs: L1 .. R3)"},
      {ChangeKind::lift, "l1", "--lift: no leg named \"l1\""},
      {ChangeKind::lift, "L1@7", "--lift: the window @7 is empty"},
      {ChangeKind::lift, "L1@2-1", "--lift: the window @2-1 is empty"},
      {ChangeKind::lift, "L1@1-6.5",
       "--lift: the window @1-6.5 ends after the run, which lasts 6 s"},
      {ChangeKind::lift, "L1@-1-2", "--lift: the time \"-1\" must lie between 0 and 1e12 s"},
      {ChangeKind::lift, "L1@1-x", "--lift: \"x\" is not a number in decimal notation"},
      {ChangeKind::pulse, "CMD=3", "--iext: \"CMD=3\" needs a window @T0-T1"},
      {ChangeKind::pulse, "CMD=@1-2", "--iext: \"\" is not a number in decimal notation"},
      {ChangeKind::pulse, "NOPE=1@1-2", "--iext: no neuron named \"NOPE\""},
  };
  for (const auto& c : cases) {
    experiments::Change change;
    const std::string error = experiments::readChange(c.kind, experiments::optionOf(c.kind), c.text,
                                                      trial.network, kTicks, change);
    // Finding the text with rfind at position 0 tests for a prefix, so the rest of a message, such
    // as the list of fields, may change freely.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace bug

/*
 * Runs the menu's read (r) and write (w) commands on real files in a scratch directory and checks
 * the loaded data, the written bytes, the screen and the session's current file names. Both
 * commands handle the neuron file first and the environment file second; writing offers a current
 * name if there is one. Valid files come from the program's own writers and damaged ones from raw
 * bytes. Values such as neuronCount = 3 are set beforehand as marks that a load would overwrite. A
 * session lasts from script to script until a test replaces it.
 */
#include <cstring>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"
#include "tests/support/scratch_dir.h"

namespace bug {
namespace {

using test::fileBytes;
using test::ScratchDir;
using test::writeBytes;

class FileCommandTest : public MenuTest {
 protected:
  ScratchDir dir;
  // Goes through session at each call, so it stays right after a test puts in a new session.
  Network& network() { return session->trial.network; }
  // A network file of one neuron with the given name.
  std::string neuronFile(const std::string& fileName, const char* neuronName) {
    auto net = std::make_unique<Network>();
    std::snprintf(net->neurons[0].name, kNameSize, "%s", neuronName);
    // Zero would link to record 0 of an empty table, so both links need kNoLink.
    net->neurons[0].intrinsic = kNoLink;
    net->neurons[0].connections = kNoLink;
    net->neuronCount = 1;
    std::string path = dir.file(fileName);
    // The writer returns an empty string on success. ASSERT would not compile here, as it needs a
    // function returning void.
    EXPECT_EQ(writeNeuronFile(path, *net), "");
    return path;
  }
  std::string environmentFile(const std::string& fileName, float x) {
    World w = startWorld();
    w.bug.x = x;
    w.blockCount = 4;
    std::string path = dir.file(fileName);
    EXPECT_EQ(writeEnvironmentFile(path, w, RunSettings{}.graphSpecs), "");
    return path;
  }
};

TEST_F(FileCommandTest, ReadsBothFilesAndShowsTheirNames) {
  std::string nrn = neuronFile("a.nrn", "walker");
  std::string env = environmentFile("a.env", 321.0f);
  runUntilKeysEnd("r" + nrn + "\r");
  EXPECT_EQ(row(8).substr(36, 13 + nrn.size()), "Neuron file: " + nrn);
  // The 28-character question and 52 spaces fill the 80 columns, so no typed text is left; the
  // answer starts at column 30.
  EXPECT_EQ(row(1), "Enter environment file spec:" + std::string(52, ' '));
  EXPECT_EQ(platform.screen.cursorColumn, 30);

  session = std::make_unique<Session>(platform);
  runToQuit("r" + nrn + "\r" + env + "\rq");
  EXPECT_EQ(session->neuronFileName, nrn);
  EXPECT_EQ(session->environmentFileName, env);
  EXPECT_STREQ(network().neurons[0].name, "walker");
  EXPECT_EQ(world().bug.x, 321.0f);
  EXPECT_EQ(world().blockCount, 4);
  EXPECT_EQ(row(9).substr(36, 18 + env.size()), "Environment file: " + env);
}

TEST_F(FileCommandTest, EnterThenEscChangesNothing) {
  network().neuronCount = 3;
  session->neuronFileName = "old.nrn";
  // Enter skips the neuron file and moves on to the environment question, where Esc leaves.
  runToQuit("r\r\x1bq");
  runToQuit("r\x1bq");
  runToQuit("r\r\rq");  // Enter at the environment question leaves too
  EXPECT_EQ(network().neuronCount, 3);
  EXPECT_EQ(session->neuronFileName, "old.nrn");
  EXPECT_EQ(session->environmentFileName, "");
}

TEST_F(FileCommandTest, FileThatDoesNotOpenIsAskedForAgain) {
  network().neuronCount = 3;
  runUntilKeysEnd("r" + dir.file("missing") + "\r");
  EXPECT_EQ(row(1), "Enter neuron file spec:" + std::string(57, ' '));  // typed text erased
  EXPECT_EQ(platform.screen.cursorColumn, 25);
  EXPECT_EQ(network().neuronCount, 3);

  std::string nrn = neuronFile("b.nrn", "b");
  // Two names fail, the third is read, then the environment name fails and Esc gives up; the
  // network already read stays loaded.
  runToQuit("rmissing\ralsomissing\r" + nrn + "\r" + dir.file("nothere.env") + "\r\x1bq");
  EXPECT_EQ(session->neuronFileName, nrn);
  EXPECT_EQ(network().neuronCount, 1);
  EXPECT_EQ(session->environmentFileName, "");
}

TEST_F(FileCommandTest, TheTitleSaysWhyAQuestionComesAgain) {
  struct TitleBackend : platform::HeadlessBackend {
    std::vector<std::string> titles;
    void setTitle(const std::string& title) override { titles.push_back(title); }
  } titled;
  // The fixture's platform is tied to the plain backend, so recording titles takes a platform and
  // session of its own.
  platform::Platform titledPlatform{titled};
  auto titledSession = std::make_unique<Session>(titledPlatform);
  const std::string missing = dir.file("missing.nrn");
  titled.typeText("r" + missing + "\r" + neuronFile("c.nrn", "c") + "\rnothere.env\r\x1bq");
  runMainMenu(*titledSession);
  // The title goes back to plain "simulator" on both ways out of a failure: after a file that
  // opens and after Esc.
  const std::vector<std::string> expected = {
      "simulator - could not open \"" + missing + "\": type another name, or Esc", "simulator",
      "simulator - could not open \"nothere.env\": type another name, or Esc", "simulator"};
  EXPECT_EQ(titled.titles, expected);
  EXPECT_STREQ(titledSession->trial.network.neurons[0].name, "c");
}

TEST_F(FileCommandTest, DamagedFilesShowAMessageAndAreAskedForAgain) {
  std::string bad = dir.file("bad.nrn");
  // 0xC9 followed by 0x00 is 201 with the low byte first, one more than allowed. Six bytes is also
  // the size of an empty network's file.
  writeBytes(bad, {0xC9, 0x00, 0, 0, 0, 0});  // 201 neurons
  network().neuronCount = 3;
  runUntilKeysEnd("r" + bad + "\r");
  EXPECT_EQ(text(2), "Damaged neuron file: 201 neurons (0 to 200 allowed)");
  EXPECT_EQ(text(1), "Enter neuron file spec: " + bad);
  runUntilKeysEnd("r" + bad + "\r ");  // a key acknowledges the message
  EXPECT_EQ(text(2), "");
  EXPECT_EQ(row(1), "Enter neuron file spec:" + std::string(57, ' '));
  EXPECT_EQ(network().neuronCount, 3);
  EXPECT_EQ(session->neuronFileName, "");

  std::string badEnv = dir.file("bad.env");
  // 145 bytes is the full size of an environment file, so the block count is what gets it refused.
  std::vector<uint8_t> bytes(145, 0);
  bytes[32] = 10;  // 10 blocks
  writeBytes(badEnv, bytes);
  world().blockCount = 2;
  runUntilKeysEnd("r\r" + badEnv + "\r");
  EXPECT_EQ(text(2), "Damaged environment file: 10 blocks (0 to 9 allowed)");
  // Enter skips the neurons, the space acknowledges the message, and Esc leaves the question that
  // comes again.
  runToQuit("r\r" + badEnv + "\r \x1bq");
  EXPECT_EQ(world().blockCount, 2);
  EXPECT_EQ(session->environmentFileName, "");
}

TEST_F(FileCommandTest, WriteBothFilesUnderTypedNames) {
  std::string nrn = dir.file("out.nrn");
  std::string env = dir.file("out.env");
  runUntilKeysEnd("wy");
  // No current name: straight to the file name.
  EXPECT_EQ(row(1), "Enter file spec:" + std::string(64, ' '));
  EXPECT_EQ(platform.screen.cursorColumn, 18);
  EXPECT_TRUE(dir.entries().empty());

  session = std::make_unique<Session>(platform);
  runUntilKeysEnd("wy" + nrn + "\r");
  EXPECT_EQ(row(1), "Write environment file?" + std::string(57, ' '));
  EXPECT_EQ(platform.screen.cursorRow, 25);
  EXPECT_EQ(platform.screen.cursorColumn, 1);

  session = std::make_unique<Session>(platform);
  runToQuit("wy" + nrn + "\ry" + env + "\rq");
  EXPECT_EQ(fileBytes(nrn), std::vector<uint8_t>(6, 0));
  EXPECT_EQ(fileBytes(env).size(), 145u);
  EXPECT_EQ(session->neuronFileName, nrn);
  EXPECT_EQ(session->environmentFileName, env);
}

TEST_F(FileCommandTest, WriteOffersTheCurrentNames) {
  session->neuronFileName = dir.file("cur.nrn");
  session->environmentFileName = dir.file("cur.env");
  runUntilKeysEnd("wy");
  EXPECT_EQ(text(1), "Save neurons to " + session->neuronFileName + "?");
  // Yes to the neuron offer; no to the environment offer and a new name,
  // which becomes current.
  std::string other = dir.file("other.env");
  runToQuit("wyyyn" + other + "\rq");
  EXPECT_EQ(fileBytes(session->neuronFileName).size(), 6u);
  EXPECT_EQ(session->environmentFileName, other);
  EXPECT_EQ(fileBytes(other).size(), 145u);
  // The two files are cur.nrn and other.env; the offer of cur.env was refused, so it is not
  // created.
  EXPECT_EQ(dir.entries().size(), 2u);
}

TEST_F(FileCommandTest, WriteNoNoWritesNothing) {
  session->neuronFileName = dir.file("cur.nrn");
  session->environmentFileName = dir.file("cur.env");
  runToQuit("wnnq");
  // Esc and Enter both count as no.
  runToQuit("w\x1b\rq");
  EXPECT_TRUE(dir.entries().empty());
}

TEST_F(FileCommandTest, FailedSaveShowsAMessageAndKeepsTheEarlierFile) {
  std::string nrn = dir.file("keep.nrn");
  writeBytes(nrn, {1, 2, 3});
  std::filesystem::create_directory(dir.file("sub"));
  session->neuronFileName = dir.file("sub");  // a directory cannot be replaced
  runUntilKeysEnd("wyy");
  // rfind with position 0 tests for a prefix; the reason after the colon is left open.
  EXPECT_EQ(text(2).rfind("Cannot write " + dir.file("sub") + ": ", 0), 0u) << text(2);
  runToQuit("wyy nq");
  EXPECT_EQ(fileBytes(nrn), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(session->neuronFileName, dir.file("sub"));

  // A name in a folder that does not exist: the name stays current.
  std::string missing = dir.file("no/such.env");
  runUntilKeysEnd("wny" + missing + "\r");
  EXPECT_EQ(text(2), "Cannot write " + missing + ": No such file or directory");
  runToQuit("wnyy q");  // the offered name fails again; a key goes on
  EXPECT_EQ(session->environmentFileName, missing);
  // The failed saves leave no partial file in the directory.
  EXPECT_EQ(dir.entries().size(), 2u);  // keep.nrn and sub
}

}  // namespace
}  // namespace bug

// The programs' files and standard streams as a hostile user tries them:
// outputs that must not destroy earlier files or their inputs, inputs that
// must not hang or crash a program, failures that must not pass for success,
// one decimal grammar for numbers, and --help and --version everywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "program_run.h"
#include "writers.h"

namespace outputs {
namespace {

// Googletest builds a new fixture for each test, so each one gets its own scratch folder with new
// copies of the inputs and may overwrite or damage them without affecting the next.
struct Programs : ::testing::Test {
  void SetUp() override { copyInputs(scratch); }
  // A run with a fixed seed unless the options give one.
  Result bugrun(const std::string& options) const {
    // This is a plain text search, so options that contain "--seed" anywhere suppress the default.
    // The blanks around the default keep it apart from the file name before it and the options
    // after it.
    const std::string seed = options.find("--seed") == std::string::npos ? " --seed 7 " : " ";
    return scratch.run(program("bugrun") + " walker.nrn walker.env" + seed + options);
  }
  Scratch scratch;
};

// A bugrun that failed: one line on standard error that says it.
void expectFailure(const Result& result, const std::string& says) {
  EXPECT_EQ(result.status, 1);
  // A failed run must not print a summary that a script could take for success.
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
  // The first line break must also be the last character, which allows exactly one line. With an
  // empty message both sides wrap to npos and compare equal, so it is the search for the expected
  // text above that catches silence.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

// Two of the outputs could be written and only the CSV path cannot, as its folder is missing. The
// program therefore has to find the bad path before it replaces either of the others.
TEST_F(Programs, ARunThatNeverStartsTouchesNoOutput) {
  writeText(scratch.dir / "keep.sav", kEarlier);
  writeText(scratch.dir / "keep.png", kEarlier);
  expectFailure(
      bugrun("--ticks 40 --record keep.sav --screenshot keep.png --csv /nonexistent/x.csv"),
      "/nonexistent/x.csv: No such file or directory");
  EXPECT_EQ(contents(scratch.dir / "keep.sav"), kEarlier);
  EXPECT_EQ(contents(scratch.dir / "keep.png"), kEarlier);
  EXPECT_TRUE(scratch.temporaryFiles().empty());
}

// Both inputs are read beforehand, so that the comparison at the end shows whether a refused run
// changed a byte of them.
TEST_F(Programs, AnOutputThatNamesAnInputOrAnotherOutputIsRefused) {
  const std::string network = contents(scratch.dir / "walker.nrn");
  const std::string environment = contents(scratch.dir / "walker.env");
  fs::create_symlink("walker.env", scratch.dir / "alias.env");
  // The cases reach one file by its plain name, by a ./ path, through a symbolic link, and as two
  // outputs naming a file that does not exist yet. Comparing the arguments as text would catch
  // only the first.
  const struct {
    const char* options;
    const char* says;
  } cases[] = {
      {"--ticks 10 --record walker.nrn", "--record walker.nrn would overwrite the input"},
      {"--ticks 10 --csv ./walker.env", "--csv ./walker.env would overwrite the input"},
      {"--ticks 10 --screenshot alias.env", "would overwrite the input"},
      {"--ticks 10 --csv a.out --record ./a.out", "--record and --csv name one file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    expectFailure(bugrun(c.options), c.says);
  }
  EXPECT_EQ(contents(scratch.dir / "walker.nrn"), network);
  EXPECT_EQ(contents(scratch.dir / "walker.env"), environment);
  // The clash must be noticed before either output is created.
  EXPECT_FALSE(fs::exists(scratch.dir / "a.out"));

  // Here source and output are the same file under two spellings, so compiling would replace the
  // network's text with its binary form.
  const Result compile = scratch.run(program("bugnet") + " compile walker.net ./walker.net");
  EXPECT_EQ(compile.status, 1);
  EXPECT_NE(compile.err.find("would overwrite the source"), std::string::npos) << compile.err;
}

// The file-size limit of the shell stops the writes part-way, as a disk that
// fills up does, for any user.
TEST_F(Programs, ARecordingStoppedPartWayHoldsWholeGroupsAndSaysSo) {
  // A write past the limit raises SIGXFSZ, which by default ends the process. The shell ignores it
  // and the program inherits that, so the write fails with EFBIG instead and the program lives to
  // report "File too large".
  const Result result =
      scratch.run("trap '' XFSZ; ulimit -f 8; " + program("bugrun") +
                  " walker.nrn walker.env --seed 7 --ticks 2000 --record run.sav");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Cannot write run.sav: File too large; the recording keeps its first "),
            std::string::npos)
      << result.err;
  // Playback calls a file of 125 bytes too short in a test below, so a larger one shows that
  // recording had begun before the limit struck.
  EXPECT_GT(fs::file_size(scratch.dir / "run.sav"), 125u);
  EXPECT_TRUE(holdsWholeGroups(scratch.dir / "run.sav"));
}

// Unlike a recording, a CSV is all or nothing: the rows written before the limit are dropped, and
// neither they nor a temporary file may remain.
TEST_F(Programs, ACsvStoppedPartWayKeepsTheEarlierFile) {
  writeText(scratch.dir / "run.csv", kEarlier);
  const Result result = scratch.run("trap '' XFSZ; ulimit -f 64; " + program("bugrun") +
                                    " walker.nrn walker.env --seed 7 --ticks 2000 --csv run.csv");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Cannot write run.csv: File too large"), std::string::npos)
      << result.err;
  EXPECT_EQ(contents(scratch.dir / "run.csv"), kEarlier);
  EXPECT_TRUE(scratch.temporaryFiles().empty());
}

// The output is a symbolic link to an existing file, so a failed write has three things to leave
// as they were: the link, its target and the folder, which must hold no temporary file.
TEST_F(Programs, AFailedScreenshotRemovesNothingItDidNotCreate) {
  writeText(scratch.dir / "target.png", kEarlier);
  fs::create_symlink("target.png", scratch.dir / "link.png");
  const Result result = scratch.run("trap '' XFSZ; ulimit -f 1; " + program("bugrun") +
                                    " walker.nrn walker.env --seed 7 --ticks 4 --screenshot "
                                    "link.png");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("link.png: File too large"), std::string::npos) << result.err;
  EXPECT_TRUE(fs::is_symlink(scratch.dir / "link.png"));
  EXPECT_EQ(contents(scratch.dir / "target.png"), kEarlier);
  EXPECT_TRUE(scratch.temporaryFiles().empty());

  // A screenshot through the link that succeeds replaces the link's target.
  ASSERT_EQ(bugrun("--ticks 4 --screenshot link.png").status, 0);
  // Renaming a finished file onto the link's own path would turn the link into a regular file, so
  // the program has to resolve the link first.
  EXPECT_TRUE(fs::is_symlink(scratch.dir / "link.png"));
  // A PNG file starts with the byte 0x89, followed by the letters "PNG", hence the offset of 1.
  EXPECT_EQ(contents(scratch.dir / "target.png").substr(1, 3), "PNG");

  // For other users the test is reported as skipped, although all the checks above have run by
  // then.
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs the super-user";
  const fs::path device = scratch.dir / "full.png";
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);  // as /dev/full
  expectFailure(bugrun("--ticks 4 --screenshot full.png"), "full.png: not a regular file");
  // The super-user may replace a device node by renaming a file over it, so the node must still be
  // a device after the refusal.
  EXPECT_TRUE(fs::is_character_file(device));
}

// Opening a fifo for reading normally blocks until a writer appears, and /dev/zero never ends, so
// the file type has to be checked before any attempt to read the contents.
TEST_F(Programs, BugnetRefusesFoldersDevicesAndFifosWithoutHangingOrCrashing) {
  fs::create_directory(scratch.dir / "folder");
  ASSERT_EQ(::mkfifo((scratch.dir / "fifo").c_str(), 0644), 0);
  // When the time runs out, timeout ends with status 124, so a hang fails the status check below
  // instead of stalling the whole test run.
  const std::string bugnet = "timeout 20 " + program("bugnet");
  const struct {
    std::string arguments;
    const char* says;
  } cases[] = {
      {"decompile folder", "Cannot open folder: not a regular file"},
      {"dot folder", "Cannot open folder: not a regular file"},
      {"compile folder out.nrn", "Cannot open folder: not a regular file"},
      {"decompile /dev/zero", "Cannot open /dev/zero: not a regular file"},
      {"decompile fifo", "Cannot open fifo: not a regular file"},
      {"compile fifo out.nrn", "Cannot open fifo: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = scratch.run(bugnet + " " + c.arguments);
    EXPECT_EQ(result.status, 1);
    // Comparing the whole text also rules out a second message or the name of the wrong file.
    EXPECT_EQ(result.err, "bugnet: " + std::string(c.says) + "\n");
  }
  const Result playback = scratch.run("timeout 20 " + program("playback") + " fifo");
  EXPECT_EQ(playback.status, 1);
  // Playback prints this message on standard output, not on standard error.
  EXPECT_EQ(playback.out, "Cannot open fifo\n");
  EXPECT_FALSE(fs::exists(scratch.dir / "out.nrn"));
}

// Each write to /dev/full fails with ENOSPC. With buffered output that may only show when the
// stream is flushed, so a program that ignores the result of its last flush would end with status
// 0 and fail here.
TEST_F(Programs, OutputLostOnStandardOutputIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string commands[] = {
      program("bugnet") + " decompile walker.nrn",
      program("bugnet") + " decompile walker.env",
      program("bugnet") + " dot walker.nrn",
      program("bugrun") + " walker.nrn walker.env --seed 7 --ticks 10",
      program("bugrun") + " walker.nrn walker.env --seed 7 --ticks 10 --csv -",
      "BUG_PRINTER=- " + program("lister") + " walker.nrn",
      program("bugrun") + " --help",
      program("bugnet") + " --help",
      program("playback") + " --help",
      program("lister") + " --version",
      program("simulator") + " --help",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const Result result = scratch.run(command + " >/dev/full");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
  }
}

TEST_F(Programs, EveryNumberOptionIsDecimalOnly) {
  // A leading zero does not mean octal: 010 gives 10, not 8. The limits differ by type: 4294967296
  // is 2^32, one more than 32 bits hold, 1e39 exceeds the largest float (about 3.4e38) and 1e999
  // the largest double. A value too small to represent, such as 1e-400, is accepted. The blank
  // after "ticks=10 " keeps 100 from matching.
  const struct {
    const char* options;
    int status;
    const char* says;  // in the summary, or in the message
  } cases[] = {
      {"--ticks 010", 0, "ticks=10 "},
      {"--ticks +8", 0, "ticks=8 "},
      {"--ticks 0x10", 1, "--ticks: \"0x10\" is not a whole number"},
      {"--ticks 99999999999999999999", 1, "--ticks: \"99999999999999999999\" lies outside"},
      {"--ticks ''", 1, "--ticks"},
      {"--seconds 0x1", 1, "--seconds: \"0x1\" is not a number"},
      {"--seconds 1e999", 1, "--seconds: \"1e999\" is too large"},
      {"--ticks 1 --energy ''", 1, "--energy: \"\" is not a number"},
      {"--ticks 1 --energy 0x10", 1, "--energy: \"0x10\" is not a number"},
      {"--ticks 1 --energy 1e39", 1, "--energy: \"1e39\" is too large"},
      {"--ticks 1 --energy inf", 1, "--energy: \"inf\" is not a number"},
      {"--ticks 1 --seed 0x10", 1, "--seed: \"0x10\" is not a whole number"},
      {"--ticks 1 --seed 4294967296", 1, "--seed: \"4294967296\" lies outside"},
      {"--ticks 1 --iext CMD=0x10", 1, "--iext: \"0x10\" is not a number"},
      {"--ticks 1 --iext CMD=nan", 1, "--iext: \"nan\" is not a number"},
      {"--ticks 1 --iext CMD=1e-400", 0, "ticks=1 "},
      {"--ticks 1 --iext CMD=4.", 0, "ticks=1 "},
      {"--ticks 1 --every 0x2", 1, "--every: \"0x2\" is not a whole number"},
      {"--ticks 1 --display-interval 04", 0, "ticks=1 "},
      {"--ticks 1 --display-interval 0x4", 1, "--display-interval: \"0x4\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const Result result = bugrun(c.options);
    EXPECT_EQ(result.status, c.status) << result.err;
    // The expected status selects the stream: the summary on standard output after success, the
    // message on standard error after a failure.
    EXPECT_NE((c.status == 0 ? result.out : result.err).find(c.says), std::string::npos)
        << result.out << result.err;
  }
}

// The cases go one step further each time: no argument, a file that is not there, one without the
// magic bytes, and one that has them but ends too early.
TEST_F(Programs, PlaybackKeepsItsMessagesAndEndsWithStatusOne) {
  writeText(scratch.dir / "illegal.sav", "no recording");
  std::string header = contents(scratch.dir / "walker.env");  // any 125 bytes after the magic
  // The explicit length of 4 keeps the zero byte, at which a plain C string would end. The text is
  // doubled so that a short environment file can still supply 121 bytes, and 4 + 121 makes 125.
  header = std::string("\x55\x6F\x01\x00", 4) + (header + header).substr(0, 121);
  writeText(scratch.dir / "short.sav", header);
  const struct {
    const char* arguments;
    const char* out;
  } cases[] = {{"", "Must include filename as command line parameter\n"},
               {"missing.sav", "Cannot open missing.sav\n"},
               {"illegal.sav", "Illegal file\n"},
               {"short.sav", "File too short\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = scratch.run(program("playback") + " " + c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, c.out);
  }
  // Standard error adds the program's name and the system's reason, which the short message on
  // standard output lacks.
  EXPECT_EQ(scratch.run(program("playback") + " missing.sav").err,
            "playback: Cannot open missing.sav: No such file or directory\n");
}

// The first check compares the whole line, so a file name repeated by an outer layer of error
// handling would fail it.
TEST_F(Programs, EveryErrorNamesTheFileOnce) {
  const Result result = scratch.run(program("bugrun") + " walker.nrn nofile.env --ticks 1");
  EXPECT_EQ(result.err, "bugrun: Cannot open nofile.env: No such file or directory\n");
  const Result damaged = scratch.run(program("bugrun") + " walker.env walker.env --ticks 1");
  // The environment file stands in the network's place: it opens but does not parse. Searching
  // backwards from position 0 can match only at the start of the message.
  EXPECT_EQ(damaged.err.rfind("bugrun: walker.env: Damaged neuron file", 0), 0u) << damaged.err;
}

TEST_F(Programs, EveryProgramAnswersHelpAndVersion) {
  for (const char* name : {"simulator", "playback", "lister", "bugrun", "bugnet"}) {
    SCOPED_TRACE(name);
    const Result help = scratch.run(program(name) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(name), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    const Result version = scratch.run(program(name) + " --version");
    EXPECT_EQ(version.status, 0);
    // The exact comparison allows nothing but the name, the version and a line break;
    // BUG_TEST_VERSION has to come from the build as a string.
    EXPECT_EQ(version.out, std::string(name) + " " + BUG_TEST_VERSION + "\n");
  }
}

// GHOST stands on the third line of the source and SHADE on the fourth, as the warnings must say.
// The fourth line also names A, which exists, so only its gating neuron is reported.
TEST_F(Programs, BugnetWarnsAboutConnectionsFromNamesNoNeuronHas) {
  writeText(scratch.dir / "ghost.net",
            "network\nneuron A\n  from GHOST 1 nA\n  from A 2 nA gated SHADE 1 nA\n");
  Result result = scratch.run(program("bugnet") + " compile ghost.net ghost.nrn");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "bugnet: ghost.net:3: warning: connection from \"GHOST\", which no neuron has\n"
            "bugnet: ghost.net:4: warning: connection with the compound neuron \"SHADE\", which "
            "no neuron has\n");
  // Without --strict the unknown names are only warnings: the status is 0 and the network is
  // written.
  EXPECT_TRUE(fs::exists(scratch.dir / "ghost.nrn"));

  // With --strict the same source is an error, and the file already at the output path must
  // survive it.
  writeText(scratch.dir / "old.nrn", kEarlier);
  result = scratch.run(program("bugnet") + " compile --strict ghost.net old.nrn");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("ghost.net:3: connection from \"GHOST\""), std::string::npos)
      << result.err;
  EXPECT_EQ(contents(scratch.dir / "old.nrn"), kEarlier);

  // A source without unknown names must pass --strict silently, or the option would reject good
  // networks too.
  result = scratch.run(program("bugnet") + " compile --strict walker.net strict.nrn");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

// The graph drawn straight from the text must match the one drawn from the compiled file byte for
// byte. Two empty outputs would match as well, so the status and the opening line are checked too.
TEST_F(Programs, BugnetDrawsTheTextFormAsItsFile) {
  const Result fromText = scratch.run(program("bugnet") + " dot walker.net");
  const Result fromFile = scratch.run(program("bugnet") + " dot walker.nrn");
  EXPECT_EQ(fromText.status, 0) << fromText.err;
  EXPECT_EQ(fromText.out, fromFile.out);
  EXPECT_EQ(fromText.out.rfind("digraph \"walker\" {", 0), 0u);
}

}  // namespace
}  // namespace outputs

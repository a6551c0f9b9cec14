// The lister program as a user runs it: arguments, prompt, key, printer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "simulator/files/neuron_file.h"
#include "tests/support/program_run.h"

namespace lister {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrompt = "Prepare printer (LPT1) and press any key\n";

using Result = bug::test::ProgramResult;
using bug::test::contents;

// Gives each test a directory of its own, in which the program runs, and a file in it that stands
// in for the printer.
class ListerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time apart.
    dir = fs::temp_directory_path() /
          ("lister_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left files behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    printer = dir / "printer.out";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the lister in dir with the arguments, standard input from input
  // (a shell redirection or pipe) and the printer setting.
  Result run(const std::string& arguments, const std::string& input = "</dev/null",
             const std::string& printerSetting = "") {
    const std::string setting = printerSetting.empty() ? printer.string() : printerSetting;
    // The input comes before the variable assignment so that both forms work: a redirection may
    // stand in front of a command, and after "printf x |" the assignment applies to the lister,
    // not to printf.
    return bug::test::runCommand("cd '" + dir.string() + "' && " + input + " BUG_PRINTER='" +
                                     setting + "' " + LISTER_PATH + " " + arguments,
                                 dir / "stdout", dir / "stderr");
  }

  // A one-neuron network with every part NONE, in dir/name.
  void writeSolo(const std::string& name) {
    auto net = std::make_unique<bug::Network>();
    bug::Neuron& n = net->neurons[0];
    std::strcpy(n.name, "Solo");
    // The values are chosen to be short in the listing, which scales them: 2.5e-6 prints as 2.5,
    // 1e-8 as 10.0, 0.01 as 10.0, 0.1 unchanged and 10000 as 10.0.
    n.Gmem = 2.5e-6f;
    n.Cmem = 1e-8f;
    n.Vt = 0.01f;
    n.Fmin = 0.1f;
    n.Gain = 10000.0f;
    n.intrinsic = bug::kNoLink;
    n.connections = bug::kNoLink;
    net->neuronCount = 1;
    ASSERT_EQ(bug::writeNeuronFile((dir / name).string(), *net), "");
  }

  fs::path dir;
  fs::path printer;
};

constexpr const char* kSoloListing =
    "solo.nrn\n\n"
    "Solo\n"
    "  Gmem   Cmem   Vt     Fmin   Gain\n"
    "  2.5    10.0   10.0   0.1    10.0  \n\n"
    "  Iint\n  NONE\n\n"
    "  Sensory-function\n  NONE\n\n"
    "  Motor-output\n  NONE\n\n"
    "  CONNECTIONS:\n"
    "\n\n";

TEST_F(ListerProgram, PromptsWaitsForAKeyAndPrintsWithLineFeedsOnly) {
  writeSolo("solo.nrn");
  // The end of the input counts as a key just as a character does, so the program doesn't hang
  // without a terminal.
  for (const char* input : {"</dev/null", "printf x |"}) {
    SCOPED_TRACE(input);
    // Otherwise the listing from the first round could pass for that of the second.
    fs::remove(printer);
    const Result r = run("solo.nrn", input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kPrompt);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(contents(printer), kSoloListing);
  }
}

TEST_F(ListerProgram, StandardOutputAsPrinterTakesTheListingAndTheTerminalThePrompt) {
  writeSolo("solo.nrn");
  const Result r = run("solo.nrn", "</dev/null", "-");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kSoloListing);
  // With the listing on standard output, the prompt moves to standard error and doesn't get mixed
  // into it.
  EXPECT_EQ(r.err, kPrompt);
}

TEST_F(ListerProgram, WrongArgumentsAndUnopenableFilesSayWhyOnStandardError) {
  writeSolo("solo.nrn");
  const struct {
    const char* arguments;
    const char* says;
  } cases[] = {{"", "lister FILE"},
               {"solo.nrn solo.nrn", "lister FILE"},
               {"missing.nrn", "Cannot open missing.nrn: No such file or directory"},
               {".", "Cannot open .: not a regular file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result r = run(c.arguments);
    EXPECT_EQ(r.status, 1);
    // No prompt either: arguments and file are checked before the user is asked for a key.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // The first line feed is also the last character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_FALSE(fs::exists(printer));
  }
}

TEST_F(ListerProgram, APrinterFileThatNamesTheInputIsRefusedBeforeThePrompt) {
  writeSolo("solo.nrn");
  const std::string before = contents(dir / "solo.nrn");
  // The extra "." spells the same file differently, so comparing the two paths as text would not
  // be enough to notice it.
  const Result r = run("solo.nrn", "</dev/null", (dir / "." / "solo.nrn").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("would overwrite"), std::string::npos) << r.err;
  EXPECT_EQ(contents(dir / "solo.nrn"), before);
}

TEST_F(ListerProgram, ADamagedFileGetsOneLineAndNoPrompt) {
  // Three counts of which the first is beyond the tables; then a list of
  // two connections whose last one points back to the first.
  const std::string tooMany("\x2C\x01\x00\x00\x00\x00", 6);
  std::string circle = std::string("\x01\x00", 2) + "Loop" + std::string(3, '\0');
  circle.resize(2 + 47, '\0');           // no intrinsic block, no sensory or motor part
  circle += std::string("\x01\x00", 2);  // connections: record 0
  // Zero intrinsic blocks, then two connections.
  circle += std::string("\x00\x00\x02\x00", 4);
  for (int record = 0; record < 2; ++record) {
    std::string c = "Src" + std::string(27, '\0');
    // Links are 32 * record + 1, so 33 leads to record 1 and 1 back to record 0. Each link is
    // valid taken alone; only following the list shows that it has no end.
    const char next = record == 0 ? 33 : 1;  // 0 -> 1 -> 0
    c += std::string(1, next) + std::string(1, '\0');
    circle += c;
  }
  ASSERT_EQ(circle.size(), 6u + 49 + 64);
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } files[] = {{"many.nrn", tooMany, "300 neurons"}, {"circle.nrn", circle, "a connection list"}};
  for (const auto& [name, bytes, message] : files) {
    SCOPED_TRACE(name);
    std::ofstream(dir / name, std::ios::binary) << bytes;
    const Result r = run(name);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(std::string("Damaged neuron file: ") + message, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
    EXPECT_FALSE(fs::exists(printer));
  }
}

}  // namespace
}  // namespace lister

// The bugnet command: its file round trips and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  // Stays -1 if the command could not be started or did not exit normally, so it cannot be
  // mistaken for an exit code.
  int status = -1;
  std::string out;  // standard output and error together
};

// The arguments go to the shell as one unquoted string, so a path in them must not contain spaces
// or shell characters. The output is read to its end before pclose, which waits for the command
// and gives its status.
Result bugnet(const std::string& arguments) {
  Result result;
  FILE* pipe = popen((std::string(BUGNET_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

class BugnetCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The test name in the path keeps the tests of this fixture out of each other's files.
    dir = fs::temp_directory_path() /
          ("bugnet_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(BugnetCommand, CompilesAndDecompilesBothFileKinds) {
  const std::string examples = EXAMPLES_SOURCE_DIR;
  for (const char* kind : {"net", "arena"}) {
    const fs::path source = examples + "/walker." + kind;
    // The first letter tells the kinds apart: net compiles to nrn, arena to env.
    const fs::path out = dir / (std::string("walker.") + (kind[0] == 'n' ? "nrn" : "env"));
    ASSERT_EQ(bugnet("compile " + source.string() + " " + out.string()).status, 0);
    const Result text = bugnet("decompile " + out.string());
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, readFile(source)) << kind;
    // The built example is the same file.
    EXPECT_EQ(readFile(out), readFile(fs::path(EXAMPLES_BUILD_DIR) / out.filename()));
  }
  const Result dot = bugnet("dot " + (dir / "walker.nrn").string());
  EXPECT_EQ(dot.status, 0);
  // A search with rfind from position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(dot.out.rfind("digraph \"walker\" {", 0), 0u) << dot.out;
}

TEST_F(BugnetCommand, RefusesBadInputWithTheFileLineAndReason) {
  const fs::path bad = dir / "bad.net";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command reads it. The bad number is on its third line.
  std::ofstream(bad) << "network\nneuron A\n  Gmem one uS\n";
  const fs::path out = dir / "bad.nrn";
  const Result result = bugnet("compile " + bad.string() + " " + out.string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "bugnet: " + bad.string() + ":3: Gmem: \"one\" is not a number\n");
  // A refused source must not leave an output file behind.
  EXPECT_FALSE(fs::exists(out));

  const fs::path damaged = dir / "damaged.nrn";
  // The explicit length keeps the zero byte, which would otherwise end the string after one byte.
  std::ofstream(damaged, std::ios::binary) << std::string("\x05\x00", 2);
  const Result refused = bugnet("decompile " + damaged.string());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("damaged.nrn: "), std::string::npos) << refused.out;

  EXPECT_EQ(bugnet("decompile " + (dir / "missing.nrn").string()).status, 1);
  // An unknown subcommand gives 2, unlike the 1 for input that cannot be used.
  EXPECT_EQ(bugnet("frobnicate").status, 2);
}

}  // namespace

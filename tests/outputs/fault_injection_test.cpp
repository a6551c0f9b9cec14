// Every writer with a failing write, fsync, rename or close at each call in
// turn: after each fault the earlier output is intact (or the recording holds
// whole groups), no temporary file is left, the program names the file and
// ends with a non-zero status.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "writers.h"

namespace outputs {
namespace {

constexpr int kMostCalls = 40;

TEST(FaultInjection, EveryFailedCallOfEveryWriterKeepsTheOutputSound) {
  for (const Writer& writer : allWriters(200)) {
    for (const char* function : {"write", "fsync", "rename", "close"}) {
      int faults = 0;
      for (int call = 1; call <= kMostCalls; ++call) {
        SCOPED_TRACE(std::string(writer.name) + ", " + function + " " + std::to_string(call));
        Scratch scratch;
        copyInputs(scratch);
        writeText(scratch.dir / writer.output, kEarlier);
        const fs::path log = scratch.dir.string() + ".fault";
        const Result result =
            scratch.run("BUG_FAULT='" + std::string(function) + " " + std::to_string(call) +
                        "' BUG_FAULT_LOG='" + log.string() + "' LD_PRELOAD='" + FAULT_SHIM + "' " +
                        writer.command);
        EXPECT_TRUE(scratch.temporaryFiles().empty());
        const std::string now = contents(scratch.dir / writer.output);
        if (!fs::exists(log)) {
          // This many calls were never made: the output was written whole.
          EXPECT_EQ(result.status, 0) << result.err;
          EXPECT_NE(now, kEarlier);
          break;
        }
        fs::remove(log);
        ++faults;
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.err.find("out."), std::string::npos) << result.err;
        if (writer.kind == OutputKind::whole) {
          EXPECT_EQ(now, kEarlier);
        } else {
          EXPECT_TRUE(holdsWholeGroups(scratch.dir / writer.output)) << now.size();
        }
      }
      // rename is the one call a recording never makes.
      const bool renames = writer.kind == OutputKind::whole;
      if (std::string(function) != "rename" || renames) {
        EXPECT_GT(faults, 0) << writer.name << ": no " << function << " was made";
      }
    }
  }
}

}  // namespace
}  // namespace outputs

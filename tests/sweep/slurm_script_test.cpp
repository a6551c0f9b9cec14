// The job scripts of `bugsweep slurm`: whatever the names of the files, the
// shell that runs a script hands the program exactly those names, and runs
// nothing else.
#include <gtest/gtest.h>

#include "bugsweep/slurm_job.h"
#include "sweep_support.h"

namespace {

using sweeptest::Scratch;

// Runs a job script with a stand-in program that writes its arguments, one per
// line, into args.txt; returns them.
std::vector<std::string> argumentsOfScript(const Scratch& scratch, const std::string& script,
                                           const std::string& taskId) {
  const std::string path = scratch.write("job.sh", script);
  const sweeptest::Result run =
      sweeptest::run("/usr/bin/env", {"SLURM_ARRAY_TASK_ID=" + taskId, "/bin/sh", "-c",
                                      "cd '" + scratch.dir.string() + "' && /bin/sh job.sh"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  std::string text = sweeptest::contents(scratch.dir / "args.txt");
  for (size_t end; (end = text.find('\0')) != std::string::npos; text.erase(0, end + 1)) {
    lines.push_back(text.substr(0, end));
  }
  return lines;
}

TEST(SlurmScript, FileNamesReachTheProgramAsTheyAreAndRunNothing) {
  const Scratch scratch;
  const std::string odd = "it's \"odd\" $(touch INJECTED) `touch INJECTED` %a\nline;&|*";
  const std::string program = scratch.file("the program " + odd);
  sweeptest::writeText(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > args.txt\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  bugsweep::SlurmRequest request;
  request.sweepPath = scratch.file("sweep " + odd + ".toml");
  request.dbPath = scratch.file("results " + odd + ".sqlite");
  request.shards = 3;
  request.cpusPerTask = 2;
  const bugsweep::SlurmJob job = bugsweep::slurmJob(request, program);
  const std::string folder = request.dbPath + ".slurm";
  EXPECT_EQ(job.folder, folder);

  EXPECT_EQ(argumentsOfScript(scratch, job.arrayScript, "2"),
            (std::vector<std::string>{request.sweepPath, "--db", folder + "/shard-2.sqlite",
                                      "--shard", "2/3", "--threads", "2"}));
  EXPECT_EQ(argumentsOfScript(scratch, job.mergeScript, ""),
            (std::vector<std::string>{"merge", request.dbPath, folder + "/shard-1.sqlite",
                                      folder + "/shard-2.sqlite", folder + "/shard-3.sqlite"}));
  EXPECT_FALSE(std::filesystem::exists(scratch.dir / "INJECTED"));

  // The logs' names are Slurm patterns: the folder's % is written %%.
  std::string escaped;
  for (char c : folder) escaped += c == '%' ? std::string("%%") : std::string(1, c);
  EXPECT_EQ(job.arraySubmit[4], "--output=" + escaped + "/shard-%a.log");
  EXPECT_EQ(job.arraySubmit.back(), folder + "/shards.sbatch");
  EXPECT_EQ(job.mergeSubmit.back(), folder + "/merge.sbatch");
}

}  // namespace

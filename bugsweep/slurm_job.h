// A sweep on a Slurm cluster: a job array with one task per shard, each task
// running `bugsweep SWEEP --shard K/N` into its own database, and a merge job
// that waits for the whole array (afterok) and merges the shards into the
// target database. The scripts and the shards' databases and logs go into a
// folder beside the target, TARGET.slurm/; every path in them is absolute and
// quoted for the shell, and the options of sbatch are passed as its arguments,
// never through a shell, so no file name can change what a job runs. The
// shared file system of the cluster must hold the program, the sweep's files
// and the folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bugsweep {

struct SlurmRequest {
  std::string sweepPath;
  std::string dbPath;
  int64_t shards = 1;
  int cpusPerTask = 1;
  std::vector<std::string> sbatchArguments;  // given to both sbatch calls
  bool dryRun = false;
};

struct SlurmJob {
  std::string folder;
  std::string arrayScriptPath, arrayScript;
  std::string mergeScriptPath, mergeScript;
  std::vector<std::string> shardPaths;
  std::vector<std::string> arraySubmit;  // sbatch's arguments, the script last
  std::vector<std::string> mergeSubmit;  // the same, less the dependency on the array
};

// The job for the request, run by the program at programPath.
SlurmJob slurmJob(const SlurmRequest& request, const std::string& programPath);
// What --dry-run prints: both scripts and the commands that submit them.
std::string dryRunText(const SlurmJob& job);

// Checks the sweep and the databases, then writes the scripts and submits
// them with sbatch (or, with dryRun, only fills printed). "" or the message;
// summary names the jobs.
std::string submitSlurm(const SlurmRequest& request, std::string& printed);

}  // namespace bugsweep

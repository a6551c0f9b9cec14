/*
 * Turns a request into two batch jobs in steps that go from harmless to lasting. submitSlurm loads
 * the sweep and checks the target, has slurmJob compose paths, scripts and sbatch arguments in
 * memory, and checks shard databases that already exist. A dry run ends there with the text of
 * dryRunText; otherwise the folder and scripts are written and runSbatch is called twice. The
 * array goes first because the merge job's dependency needs the id it prints.
 */
#include "slurm_job.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>

#include "command_line.h"
#include "platform/atomic_file.h"
#include "results_db.h"
#include "shard_merge.h"
#include "sweep_inputs.h"
#include "sweep_run.h"

extern char** environ;

namespace bugsweep {
namespace {

namespace fs = std::filesystem;

// A job may start in another working directory, so paths are fixed against the current one. The
// file need not exist: from /w, "a/../x.sqlite" becomes "/w/x.sqlite" by text alone.
std::string absolute(const std::string& path) {
  return fs::absolute(path).lexically_normal().string();
}

// A path in a Slurm file name pattern, where % starts a replacement.
std::string literalPattern(const std::string& path) {
  std::string out;
  for (char c : path) out += c == '%' ? std::string("%%") : std::string(1, c);
  return out;
}

// The array script builds the same name in the shell from its task number; the two must stay
// alike, or the merge looks for files that no task wrote.
std::string shardPath(const std::string& folder, int64_t index) {
  return folder + "/shard-" + std::to_string(index) + ".sqlite";
}

// Runs sbatch with the arguments and returns the job id it prints
// (--parsable: "ID" or "ID;CLUSTER").
std::string runSbatch(const std::vector<std::string>& arguments, std::string& id) {
  int pipeEnds[2];
  // Close-on-exec keeps both pipe ends out of sbatch, while the copy that dup2 makes as its
  // standard output stays open. Its standard error is not redirected, so its own complaints reach
  // the user.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::string("sbatch: ") + std::strerror(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  std::vector<std::string> words = {"sbatch"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "sbatch", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  // The write end had to be closed here first, or read would wait forever for the end of the
  // output. Reading comes before waitpid so that a full pipe cannot block sbatch.
  std::string output;
  if (spawned == 0) {
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
      output.append(buffer, size_t(got));
  }
  ::close(pipeEnds[0]);
  if (spawned != 0) {
    return std::string("sbatch: ") + std::strerror(spawned) +
           " (is Slurm installed? --dry-run prints the job)";
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "sbatch " + arguments.back() + " failed (exit status " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
  }
  // "1234;alpha\n" gives "1234", as does "1234\n". Only digits are accepted because the id goes
  // into the dependency of the merge job.
  id = output.substr(0, output.find_first_of(";\n"));
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
    return "sbatch " + arguments.back() + " printed no job id: \"" + output + "\"";
  }
  return "";
}

std::string writeScript(const std::string& path, const std::string& text) {
  return platform::replaceFile(
      path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The shards' databases already there must be of this sweep, to be taken up.
std::string checkShardDatabases(const SlurmJob& job, const SweepInputs& inputs, int64_t shards) {
  for (int64_t index = 1; index <= shards; ++index) {
    const std::string& path = job.shardPaths[size_t(index - 1)];
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) continue;
    Database db;
    RunInfo info;
    const Layout names{"sweep", "sweep_file", "trials", "trial", {}};
    if (std::string error = openResultsToRead(path, names, db, info); !error.empty()) return error;
    // The shard name is part of what is compared, so a database of shard 2/4 is refused when the
    // sweep is now split into 8.
    const RunInfo expected = runInfo(inputs, shardName({index, shards}));
    if (std::string why = differenceOf(info, expected, names); !why.empty()) {
      return path + " is there from another job: " + why;
    }
  }
  return "";
}

}  // namespace

SlurmJob slurmJob(const SlurmRequest& request, const std::string& programPath) {
  SlurmJob job;
  const std::string target = absolute(request.dbPath);
  job.folder = target + ".slurm";
  job.arrayScriptPath = job.folder + "/shards.sbatch";
  job.mergeScriptPath = job.folder + "/merge.sbatch";
  const std::string count = std::to_string(request.shards);
  for (int64_t index = 1; index <= request.shards; ++index) {
    job.shardPaths.push_back(shardPath(job.folder, index));
  }
  const std::string program = shellWord(programPath);
  // The task number stands outside the words quoted by shellWord, so the shell expands it when the
  // task runs. Array tasks count from 1 to the number of shards, which makes the number usable as
  // K of --shard K/N as it is.
  job.arrayScript =
      "#!/bin/sh\n"
      "# One shard of a sweep per task of the array, each into its own database.\n"
      "exec " +
      program + " " + shellWord(absolute(request.sweepPath)) + " --db " +
      shellWord(job.folder + "/shard-") + "\"$SLURM_ARRAY_TASK_ID\".sqlite" +
      " --shard \"$SLURM_ARRAY_TASK_ID\"/" + count + " --threads " +
      std::to_string(request.cpusPerTask) + "\n";
  std::vector<std::string> merge = {programPath, "merge", target};
  merge.insert(merge.end(), job.shardPaths.begin(), job.shardPaths.end());
  job.mergeScript =
      "#!/bin/sh\n"
      "# The shards of a sweep merged into its database once all have ended.\n"
      "exec " +
      shellLine(merge) + "\n";
  job.arraySubmit = {"--parsable", "--job-name=bugsweep", "--array=1-" + count,
                     "--cpus-per-task=" + std::to_string(request.cpusPerTask),
                     "--output=" + literalPattern(job.folder) + "/shard-%a.log"};
  // If a task fails, afterok can no longer be met; without this option the merge job could stay in
  // the queue for good.
  job.mergeSubmit = {"--parsable", "--job-name=bugsweep-merge", "--kill-on-invalid-dep=yes",
                     "--output=" + literalPattern(job.folder) + "/merge.log"};
  for (auto* submit : {&job.arraySubmit, &job.mergeSubmit}) {
    submit->insert(submit->end(), request.sbatchArguments.begin(), request.sbatchArguments.end());
  }
  // The script comes after the user's options, since sbatch hands whatever follows the script to
  // the script itself. dryRunText and submitSlurm rely on it being last.
  job.arraySubmit.push_back(job.arrayScriptPath);
  job.mergeSubmit.push_back(job.mergeScriptPath);
  return job;
}

std::string dryRunText(const SlurmJob& job) {
  std::vector<std::string> array = {"sbatch"};
  array.insert(array.end(), job.arraySubmit.begin(), job.arraySubmit.end());
  std::vector<std::string> merge = {"sbatch"};
  // The script is left off here and added after the dependency, which must stay unquoted by
  // shellLine for the shell to expand it. The ${array%%;*} drops a ";CLUSTER" as runSbatch does.
  merge.insert(merge.end(), job.mergeSubmit.begin(), job.mergeSubmit.end() - 1);
  return "# " + job.arrayScriptPath + "\n" + job.arrayScript + "\n# " + job.mergeScriptPath + "\n" +
         job.mergeScript + "\n# submitted as\narray=$(" + shellLine(array) + ")\n" +
         shellLine(merge) + " --dependency=afterok:\"${array%%;*}\" " +
         shellWord(job.mergeSubmit.back()) + "\n";
}

std::string submitSlurm(const SlurmRequest& request, std::string& printed) {
  printed.clear();
  SweepInputs inputs;
  if (std::string error = loadSweep(request.sweepPath, FileKind::sweep, inputs); !error.empty()) {
    return error;
  }
  if (request.shards > inputs.sweep.trialCount) {
    return "--shards: " + std::to_string(request.shards) + " shards of " +
           std::to_string(inputs.sweep.trialCount) + " trials leave some empty";
  }
  if (std::string error = outputNamesInput("--db", request.dbPath, inputs); !error.empty()) {
    return error;
  }
  // The merge job repeats this check, but only after all shards have run; here a wrong target is
  // refused before any work is queued.
  if (std::string error = checkMergeTarget(request.dbPath, runInfo(inputs, "")); !error.empty()) {
    return error;
  }
  std::error_code code;
  // The link names the running executable by its full path, so the jobs do not depend on how it
  // was called or on PATH.
  const std::string program = fs::read_symlink("/proc/self/exe", code).string();
  if (code) return "cannot find this program's own file: " + code.message();
  const SlurmJob job = slurmJob(request, program);
  if (std::string error = checkShardDatabases(job, inputs, request.shards); !error.empty()) {
    return error;
  }
  if (request.dryRun) {
    printed = dryRunText(job);
    return "";
  }
  // An existing folder is taken up again, so a second submission finds the earlier shards. With
  // code unset, failure means that something other than a folder has the name.
  if (fs::exists(job.folder, code) ? !fs::is_directory(job.folder, code)
                                   : !fs::create_directory(job.folder, code)) {
    return job.folder + ": " + (code ? code.message() : "is there and is no folder");
  }
  for (const auto& [path, text] : {std::pair{job.arrayScriptPath, job.arrayScript},
                                   std::pair{job.mergeScriptPath, job.mergeScript}}) {
    if (std::string error = writeScript(path, text); !error.empty()) return error;
  }
  std::string arrayId, mergeId;
  if (std::string error = runSbatch(job.arraySubmit, arrayId); !error.empty()) return error;
  std::vector<std::string> merge = job.mergeSubmit;
  merge.insert(merge.end() - 1, "--dependency=afterok:" + arrayId);
  // The array is already queued at this point and is not cancelled, so the message has to carry
  // its id.
  if (std::string error = runSbatch(merge, mergeId); !error.empty()) {
    return error + "; the array " + arrayId + " is submitted: scancel " + arrayId + " to stop it";
  }
  printed = "submitted job array " + arrayId + " (" + std::to_string(request.shards) +
            " shards) and merge job " + mergeId + " into " + request.dbPath + "; logs in " +
            job.folder + "\n";
  return "";
}

}  // namespace bugsweep

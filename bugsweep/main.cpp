// bugsweep: many trials of one network, on every core of this machine or on
// a cluster, with their metrics in a SQLite database (docs/sweeps.md).
//   bugsweep SWEEP.toml --db results.sqlite [--threads N] [--shard K/N]
//   bugsweep slurm SWEEP.toml --shards N --db results.sqlite [--dry-run]
//   bugsweep merge results.sqlite shard-1.sqlite ... shard-N.sqlite
//   bugsweep evolve EVOLVE.toml --db runs.sqlite [--threads N] [--best STEM]
//   bugsweep trial SWEEP.toml K
// Every input is checked and every output opened before the first trial; a
// failure ends the program with status 1 and a line that names the file and
// the reason.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <string>

#include "bugsweep/command_line.h"
#include "bugsweep/evolve_run.h"
#include "bugsweep/shard_merge.h"
#include "bugsweep/slurm_job.h"
#include "bugsweep/sweep_inputs.h"
#include "bugsweep/sweep_run.h"
#include "bugsweep/sweep_trial.h"
#include "platform/number_option.h"
#include "platform/program_info.h"
#include "platform/standard_streams.h"

namespace {

constexpr const char* kProgram = "bugsweep";
constexpr const char* kUsage =
    "usage:\n"
    "  bugsweep SWEEP.toml --db results.sqlite [--threads N] [--shard K/N]\n"
    "      runs the sweep's trials that the database does not hold yet, on every core\n"
    "      (or N threads), or only the shard K of N\n"
    "  bugsweep slurm SWEEP.toml --shards N --db results.sqlite [--cpus-per-task C]\n"
    "                [--sbatch ARG]... [--dry-run]\n"
    "      submits the sweep to Slurm as a job array of N shards and a merge into the\n"
    "      database; --dry-run prints the job scripts and the sbatch commands instead\n"
    "  bugsweep merge results.sqlite shard-1.sqlite ... shard-N.sqlite\n"
    "      merges the databases of all the shards of a sweep into one\n"
    "  bugsweep evolve EVOLVE.toml --db runs.sqlite [--threads N] [--best STEM]\n"
    "      an evolutionary search over the ranges of the evolution file; writes the best\n"
    "      network as STEM.nrn and STEM.net (default: the database's name less .sqlite,\n"
    "      then -best)\n"
    "  bugsweep trial SWEEP.toml K\n"
    "      prints the bugrun command of trial K of the sweep\n"
    "  bugsweep COMMAND --help | bugsweep --help | bugsweep --version\n";

// Returns 1 so that a command can end with "return fail(...)", which prints the reason and sets
// the exit status in one step.
int fail(const std::string& message) {
  std::fprintf(stderr, "bugsweep: %s\n", message.c_str());
  return 1;
}

// A run too short to measure gives "0" instead of a division by zero; 500 trials in 2.5 s give
// "200".
std::string rateText(double count, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", seconds > 0 ? count / seconds : 0.0);
  return text;
}

// Parses with CLI11; help and parse errors end the command with a status.
bool parse(CLI::App& app, int argc, const char* const* argv, int& status) {
  // status is set only when the result is false, so callers return it at once in that case and
  // otherwise go on with their options filled in.
  try {
    app.parse(argc, argv);
    return true;
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError in CLI11, so its handler has to stand first; after the
    // other one, --help would be reported as an error with status 1.
    std::fputs(app.help().c_str(), stdout);
    status = 0;
  } catch (const CLI::ParseError& e) {
    // The app name "bugsweep merge" loses its first word, so the line reads "bugsweep: merge: ..."
    // once fail has put the program's name in front. The sweep command's app is named plain
    // "bugsweep", which lacks the space that is looked for, and gets no prefix.
    const std::string command = app.get_name();
    const std::string own = std::string(kProgram) + " ";
    status = fail((command.starts_with(own) ? command.substr(own.size()) + ": " : "") + e.what());
  }
  return false;
}

// Takes --threads and --shard as text and has readThreads and readShard turn them into numbers, so
// their errors are worded there and not by CLI11. An option left out keeps its text empty and the
// request's default in force.
int sweepCommand(int argc, const char* const* argv) {
  CLI::App app{"Runs the trials of a sweep that the database does not hold yet.", kProgram};
  bugsweep::SweepRequest request;
  std::string threads, shard;
  app.add_option("sweep", request.sweepPath, "The sweep file (TOML)")->required();
  app.add_option("--db", request.dbPath, "The results database (SQLite)")->required();
  app.add_option("--threads", threads, "Threads to run on (default: every core)");
  app.add_option("--shard", shard, "Run only shard K of N, such as 2/8");
  int status = 0;
  if (!parse(app, argc, argv, status)) return status;
  if (!threads.empty()) {
    if (std::string error = bugsweep::readThreads(threads, request.threads); !error.empty()) {
      return fail(error);
    }
  }
  if (!shard.empty()) {
    if (std::string error = bugsweep::readShard(shard, request.shard); !error.empty()) {
      return fail(error);
    }
  }
  bugsweep::SweepOutcome outcome;
  const std::string error = bugsweep::runSweep(request, outcome);
  // The summary depends on how far the run came. With nothing left to do it says so; with some
  // trials run it is printed even if an error follows, because those trials count; an error before
  // any trial prints only the failure. With 40 trials found, 60 run and 200 in the sweep, the line
  // begins "100 of 200 trials".
  if (error.empty() && outcome.ran == 0) {
    std::printf("all %lld trials were in %s already\n", static_cast<long long>(outcome.trials),
                request.dbPath.c_str());
  } else if (outcome.ran > 0) {
    std::printf("%lld of %lld trials in %s: %lld run now in %.1f s on %d thread%s (%s trials/s)\n",
                static_cast<long long>(outcome.before + outcome.ran),
                static_cast<long long>(outcome.trials), request.dbPath.c_str(),
                static_cast<long long>(outcome.ran), outcome.seconds, outcome.threads,
                outcome.threads == 1 ? "" : "s",
                rateText(double(outcome.ran), outcome.seconds).c_str());
  }
  return error.empty() ? 0 : fail(error);
}

// Works out one trial from the sweep file alone: the number selects a point, the point gives the
// trial's options, and these become the arguments of a bugrun command line. No database is
// involved.
int trialCommand(int argc, const char* const* argv) {
  CLI::App app{"Prints the bugrun command of one trial of a sweep.", "bugsweep trial"};
  std::string sweepPath, number;
  app.add_option("sweep", sweepPath, "The sweep file (TOML)")->required();
  app.add_option("trial", number, "The trial's number, from 0")->required();
  int status = 0;
  if (!parse(app, argc, argv, status)) return status;
  bugsweep::SweepInputs inputs;
  if (std::string error = bugsweep::loadSweep(sweepPath, bugsweep::FileKind::sweep, inputs);
      !error.empty()) {
    return fail(error);
  }
  // The upper bound comes from the loaded sweep, so the file has to be read before the number can
  // be checked. Numbers start at 0: in a sweep of 12 trials the last is 11.
  int64_t trial = 0;
  if (std::string error =
          platform::parseIntegerOption("trial", number, 0, inputs.sweep.trialCount - 1, trial);
      !error.empty()) {
    return fail(error);
  }
  const bugsweep::TrialPoint point = bugsweep::trialPoint(inputs.sweep, trial);
  std::vector<std::string> words = {"bugrun"};
  // The words are moved out of the list because nothing reads it after the loop; "bugrun" is
  // already in front, so shellLine gets the whole command in order.
  for (std::string& word : bugsweep::bugrunArguments(
           inputs.sweep, bugsweep::trialOptions(inputs.sweep, *inputs.loaded, point))) {
    words.push_back(std::move(word));
  }
  std::printf("%s\n", bugsweep::shellLine(words).c_str());
  return 0;
}

// Checks both numbers before anything is handed to submitSlurm, so a bad --cpus-per-task cannot
// leave a job half submitted.
int slurmCommand(int argc, const char* const* argv) {
  CLI::App app{"Submits a sweep to Slurm: a job array of shards, then their merge.",
               "bugsweep slurm"};
  bugsweep::SlurmRequest request;
  // The default is kept as text so that it passes through the same range check as a value the user
  // gives, and capture_default_str can show it in the help.
  std::string shards, cpus = "1";
  app.add_option("sweep", request.sweepPath, "The sweep file (TOML)")->required();
  app.add_option("--shards", shards, "The number of shards, one array task each")->required();
  app.add_option("--db", request.dbPath, "The merged results database (SQLite)")->required();
  app.add_option("--cpus-per-task", cpus, "Cores (and threads) of each task")
      ->capture_default_str();
  // An option bound to a vector would otherwise go on taking the words after it. Limited to one
  // value each time, "--sbatch=X SWEEP.toml" leaves the sweep file to the positional argument, and
  // several arguments need the option repeated.
  app.add_option("--sbatch", request.sbatchArguments,
                 "An argument for sbatch, such as --partition=short (repeatable)")
      ->allow_extra_args(false);
  app.add_flag("--dry-run", request.dryRun, "Print the scripts and the sbatch commands only");
  int status = 0;
  if (!parse(app, argc, argv, status)) return status;
  int64_t value = 0;
  if (std::string error = platform::parseIntegerOption("--shards", shards, 1, 1'000'000, value);
      !error.empty()) {
    return fail(error);
  }
  // Copied here because value is used again for the cores below.
  request.shards = value;
  if (std::string error = platform::parseIntegerOption("--cpus-per-task", cpus, 1, 4096, value);
      !error.empty()) {
    return fail(error);
  }
  // The upper bound of 4096 keeps this narrowing to int exact.
  request.cpusPerTask = int(value);
  std::string printed;
  const std::string error = bugsweep::submitSlurm(request, printed);
  std::string written;
  // What was gathered for printing goes out before the error is looked at, so the output made up
  // to a failure is still seen. If writing it fails, that message is the one reported.
  if (!printed.empty() && !platform::writeStandardOutput(printed, written)) return fail(written);
  return error.empty() ? 0 : fail(error);
}

int mergeCommand(int argc, const char* const* argv) {
  CLI::App app{"Merges the databases of all shards of a sweep into one.", "bugsweep merge"};
  std::string target;
  std::vector<std::string> shards;
  app.add_option("target", target, "The merged database")->required();
  app.add_option("shards", shards, "The shards' databases")->required();
  int status = 0;
  if (!parse(app, argc, argv, status)) return status;
  int64_t rows = 0;
  if (std::string error = bugsweep::mergeShards(target, shards, rows); !error.empty()) {
    return fail(error);
  }
  std::printf("%lld trials of %zu shards in %s\n", static_cast<long long>(rows), shards.size(),
              target.c_str());
  return 0;
}

// Passes an empty bestStem on when --best is left out; the default name depends on the database
// path and is not worked out here.
int evolveCommand(int argc, const char* const* argv) {
  CLI::App app{"An evolutionary search over the ranges of an evolution file.", "bugsweep evolve"};
  bugsweep::EvolveRequest request;
  std::string threads;
  app.add_option("evolution", request.evolvePath, "The evolution file (TOML)")->required();
  app.add_option("--db", request.dbPath, "The database of every individual (SQLite)")->required();
  app.add_option("--threads", threads, "Threads to run on (default: every core)");
  app.add_option("--best", request.bestStem,
                 "The best network's files STEM.nrn and STEM.net (default: the database's "
                 "name less .sqlite, then -best)");
  int status = 0;
  if (!parse(app, argc, argv, status)) return status;
  if (!threads.empty()) {
    if (std::string error = bugsweep::readThreads(threads, request.threads); !error.empty()) {
      return fail(error);
    }
  }
  bugsweep::EvolveOutcome outcome;
  const std::string error = bugsweep::runEvolution(request, outcome);
  // A search that was complete already still gets this line, with "0 run now"; only an error
  // before the first new individual suppresses it.
  if (outcome.ran > 0 || error.empty()) {
    std::printf("%lld of %lld individuals in %s: %lld run now in %.1f s\n",
                static_cast<long long>(outcome.before + outcome.ran),
                static_cast<long long>(outcome.individuals), request.dbPath.c_str(),
                static_cast<long long>(outcome.ran), outcome.seconds);
  }
  // Printed whatever the result was; when there is no best to tell of, the string is empty and
  // nothing appears.
  std::fputs(outcome.best.c_str(), stdout);
  return error.empty() ? 0 : fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the argument count and the choice of command, so that an option such as --version
  // is not taken for the path of a sweep file.
  if (platform::answersInfoOption(argc, argv, kProgram, kUsage)) {
    // The value returned by finishStandardStreams is the exit status, here and at the end of main,
    // so both ways out have to go through it with the status reached so far.
    return platform::finishStandardStreams(kProgram, 0);
  }
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  int status = 0;
  const std::string command = argv[1];
  if (command == "trial") {
    // Dropping the program's name makes the command word the new argv[0], which CLI11 skips as a
    // program name. "bugsweep trial s.toml 3" thus arrives as three words, of which two are
    // parsed.
    status = trialCommand(argc - 1, argv + 1);
  } else if (command == "slurm") {
    status = slurmCommand(argc - 1, argv + 1);
  } else if (command == "merge") {
    status = mergeCommand(argc - 1, argv + 1);
  } else if (command == "evolve") {
    status = evolveCommand(argc - 1, argv + 1);
  } else {
    // Any other first word starts a sweep, with the arguments unshifted because that word is the
    // sweep file itself. A sweep file called "merge" would have to be given as "./merge".
    status = sweepCommand(argc, argv);
  }
  return platform::finishStandardStreams(kProgram, status);
}

// bugrun: runs a network in an arena without a window, as fast as the
// machine goes, and reports the trajectory as CSV and a summary line.
// Every output is checked or opened before any existing file is touched; the
// CSV, the screenshot and the video replace their files whole at the end, and a failed
// output ends the program with status 1 and a line that names the file and
// the reason.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "csv_writer.h"
#include "drawn_run.h"
#include "experiment_options.h"
#include "experiment_session.h"
#include "platform/atomic_file.h"
#include "platform/program_info.h"
#include "platform/standard_streams.h"
#include "run_options.h"
#include "simulator/core/trial.h"

namespace {

constexpr const char* kProgram = "bugrun";
constexpr int kBadInput = 1;
constexpr int kUnresolvedName = 2;
// The CSV is handed to its file in pieces of about this size.
constexpr size_t kCsvPiece = 1 << 16;

int fail(const std::string& message) {
  std::fprintf(stderr, "bugrun: %s\n", message.c_str());
  return kBadInput;
}

std::string realText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Where the CSV goes: a file replaced whole at the end, or standard output.
struct CsvOutput {
  bool toStandardOutput = false;
  platform::AtomicFile file;
  std::string pending;
};

// Hands the pending rows on once there are enough of them (or all, with
// everything set); "" or the message.
std::string passCsv(CsvOutput& csv, bool everything) {
  if (csv.pending.size() < kCsvPiece && !everything) return "";
  std::string error;
  if (csv.toStandardOutput) {
    platform::writeStandardOutput(csv.pending, error);
  } else {
    error = platform::appendAtomicFile(
        csv.file, {reinterpret_cast<const uint8_t*>(csv.pending.data()), csv.pending.size()});
  }
  csv.pending.clear();
  return error;
}

int run(const bugrun::CommandLine& line, const bugrun::ExperimentOptions& experiment) {
  bugrun::RunRequest request;
  if (std::string error = bugrun::readRequest(line, request); !error.empty()) return fail(error);
  if (std::string error = bugrun::checkFileNames(line); !error.empty()) return fail(error);
  if (std::string error = bugrun::checkExperimentFiles(line, experiment); !error.empty()) {
    return fail(error);
  }

  auto trial = std::make_unique<bug::Trial>();
  if (std::string error; !bug::loadTrial(*trial, line.networkPath, line.environmentPath, error)) {
    return fail(error);
  }
  trial->world.energy = request.energy;
  trial->settings.displayInterval = request.displayInterval;
  bug::seedRandom(trial->random,
                  request.seed ? *request.seed : static_cast<uint32_t>(std::time(nullptr)));
  bugrun::ExperimentSession session;
  if (std::string error = bugrun::prepareSession(session, experiment, *trial, request.ticks);
      !error.empty()) {
    return fail(error);
  }

  bug::LinkError linkError;
  if (!bug::startTrial(*trial, linkError)) {
    std::fprintf(stderr, "%s\n", linkError.message.c_str());
    return kUnresolvedName;
  }
  if (!request.iextName.empty()) {
    const int16_t slot = bug::findNeuron(trial->network, request.iextName);
    if (slot < 0) return fail("--iext: no neuron named \"" + request.iextName + "\"");
    trial->settings.iextNeuron = slot;
    trial->settings.Iext = request.iext;
  }
  bugrun::startSession(session, *trial);

  const bool writesCsv = !line.csvPath.empty();
  CsvOutput csv;
  csv.toStandardOutput = line.csvPath == "-";
  if (writesCsv && !csv.toStandardOutput) {
    if (std::string error = platform::beginAtomicFile(csv.file, line.csvPath); !error.empty()) {
      return fail(error);
    }
  }
  std::unique_ptr<bugrun::DrawnRun> drawn;
  if (std::string error = bugrun::startDrawnRun(drawn, *trial, line.screen, request.ticks);
      !error.empty()) {
    return fail(error);
  }

  if (writesCsv) {
    bugrun::appendCsvHeader(csv.pending, *trial);
    bugrun::appendCsvRow(csv.pending, *trial, 0);
  }
  int64_t ran = 0;
  int64_t diedAt = -1;
  while (ran < request.ticks) {
    if (!bugrun::sessionBeforeTick(session, *trial, ran, linkError)) {
      std::fprintf(stderr, "%s\n", linkError.message.c_str());
      return kUnresolvedName;
    }
    ++ran;
    const int16_t result = drawn ? bugrun::drawnRunStep(*drawn, *trial) : bug::stepTrial(*trial);
    if (result == bugrun::kRecordingFailed) return fail(drawn->run.recording.problem);
    const bool dead = result != 0;
    bugrun::sessionAfterTick(session, *trial, ran, dead);
    if (writesCsv && (ran % request.every == 0 || dead)) {
      bugrun::appendCsvRow(csv.pending, *trial, ran);
      if (std::string error = passCsv(csv, false); !error.empty()) return fail(error);
    }
    if (dead) {
      diedAt = ran;
      break;
    }
  }
  if (drawn) {
    if (std::string error = bugrun::finishDrawnRun(*drawn, line.screen); !error.empty()) {
      return fail(error);
    }
  }
  if (writesCsv) {
    if (std::string error = passCsv(csv, true); !error.empty()) return fail(error);
    if (!csv.toStandardOutput) {
      if (std::string error = platform::commitAtomicFile(csv.file); !error.empty()) {
        return fail(error);
      }
    }
  }
  if (std::string error = bugrun::finishSession(session, *trial); !error.empty()) {
    return fail(error);
  }

  const bug::BugState& bug = trial->world.bug;
  std::string summary = "ticks=" + std::to_string(ran) + " x=" + realText(bug.x) +
                        " y=" + realText(bug.y) + " heading=" + realText(bug.heading) +
                        " energy=" + realText(trial->world.energy);
  if (diedAt >= 0) summary += " died=" + std::to_string(diedAt);
  // With the CSV or the metrics on standard output the summary goes to
  // standard error.
  const bool outputOnStdout = csv.toStandardOutput || bugrun::metricsToStandardOutput(experiment);
  std::fprintf(outputOnStdout ? stderr : stdout, "%s\n", summary.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs a network in an arena without a window.", kProgram};
  bugrun::CommandLine line;
  bugrun::ExperimentOptions experiment;
  bugrun::addOptions(app, line);
  bugrun::addExperimentOptions(app, experiment);
  std::string version = platform::versionLine(kProgram);
  version.pop_back();
  app.set_version_flag("--version", version);
  int status = 0;
  try {
    app.parse(argc, argv);
    if (std::string error = bugrun::readExperimentOptions(app, experiment, line, argc, argv);
        !error.empty()) {
      status = fail(error);
    } else {
      status = run(line, experiment);
    }
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
  } catch (const CLI::CallForVersion&) {
    std::fputs(platform::versionLine(kProgram).c_str(), stdout);
  } catch (const CLI::ParseError& e) {
    status = fail(e.what());
  }
  return platform::finishStandardStreams(kProgram, status);
}

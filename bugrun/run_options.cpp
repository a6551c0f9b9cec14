/*
 * Binds the options as plain text and later turns that text into a RunRequest, so the ranges and
 * the wording of a refusal come from the programs' own readers and not from CLI11. addOptions must
 * run before the parse and readRequest after it. readRequest stops at the first bad option, and
 * the request may then be half filled. checkFileNames works on the names alone, before a file is
 * loaded or begun.
 */
#include "run_options.h"

#include <utility>
#include <vector>

#include "platform/number_option.h"
#include "platform/same_file.h"
#include "simulator/experiments/option_text.h"

namespace bugrun {
namespace {

// Splits at the first equals sign, so "A=2.5" gives the name A and the text 2.5. The name is not
// looked up here, since no network is loaded yet; main does that after startTrial.
std::string readIext(const std::string& text, RunRequest& request) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return "--iext wants NAME=NA, got \"" + text + "\"";
  if (std::string error =
          bug::experiments::readIextCurrent("--iext", text.substr(equals + 1), request.iext);
      !error.empty()) {
    return error;
  }
  // The name is set only once the current has been read, as a name that is not empty is what
  // switches the current on in main.
  request.iextName = text.substr(0, equals);
  return "";
}

}  // namespace

void addOptions(CLI::App& app, CommandLine& line) {
  // The files may come from a protocol instead (experiment_options.h).
  app.add_option("network", line.networkPath, "Neuron file");
  app.add_option("environment", line.environmentPath, "Environment file");
  auto* ticks = app.add_option("--ticks", line.ticks, "Number of ticks of 5 ms to run");
  auto* seconds = app.add_option("--seconds", line.seconds, "Simulated seconds to run");
  // CLI11 refuses the two together, so readRequest has to tell apart only one of them or neither.
  ticks->excludes(seconds);
  app.add_option("--energy", line.energy, "Start energy")->capture_default_str();
  app.add_option("--display-interval", line.displayInterval,
                 "Redraw interval of the run loop: 2, 4, ..., 64")
      ->capture_default_str();
  app.add_option("--seed", line.seed, "Seed of the random generator (default: the clock)");
  app.add_option("--csv", line.csvPath, "Write the trajectory as CSV to FILE (- for stdout)");
  app.add_option("--every", line.every, "One CSV row per K ticks")->capture_default_str();
  addScreenOptions(app, line.screen);
}

std::string readRequest(const CommandLine& line, RunRequest& request) {
  std::string error;
  // The seconds are read only when they were given and the ticks were not. A length of 0 ticks is
  // accepted: the run loop is then skipped and the CSV holds just the row of tick 0.
  if (!line.ticks.empty() || line.seconds.empty()) {
    if (line.ticks.empty() && line.seconds.empty()) {
      return "give the length of the run with --ticks N or --seconds S";
    }
    error = platform::parseIntegerOption("--ticks", line.ticks, 0, INT64_MAX, request.ticks);
  } else {
    error = bug::experiments::readRunSeconds("--seconds", line.seconds, request.ticks);
  }
  if (!error.empty()) return error;

  error = bug::experiments::readDisplayInterval("--display-interval", line.displayInterval,
                                                request.displayInterval);
  if (!error.empty()) return error;

  // At least 1, because the run loop divides by it in ran % every.
  error = platform::parseIntegerOption("--every", line.every, 1, INT64_MAX, request.every);
  if (!error.empty()) return error;

  error = bug::experiments::readStartEnergy("--energy", line.energy, request.energy);
  if (!error.empty()) return error;

  if (!line.seed.empty()) {
    // Read as 64 bits so that the whole unsigned range fits: 4294967295 passes and 4294967296 is
    // refused, and the cast below loses nothing. Without the option the seed stays unset and main
    // takes the clock.
    int64_t seed = 0;
    error = platform::parseIntegerOption("--seed", line.seed, 0, UINT32_MAX, seed);
    if (!error.empty()) return error;
    request.seed = static_cast<uint32_t>(seed);
  }
  return line.iext.empty() ? "" : readIext(line.iext, request);
}

std::vector<std::pair<const char*, std::string>> outputFiles(const CommandLine& line) {
  std::vector<std::pair<const char*, std::string>> outputs;
  // A dash means standard output, which is no file and so cannot clash with one.
  if (!line.csvPath.empty() && line.csvPath != "-") outputs.emplace_back("--csv", line.csvPath);
  if (!line.screen.recordPath.empty()) outputs.emplace_back("--record", line.screen.recordPath);
  if (!line.screen.screenshotPath.empty()) {
    outputs.emplace_back("--screenshot", line.screen.screenshotPath);
  }
  if (!line.screen.videoPath.empty()) outputs.emplace_back("--video", line.screen.videoPath);
  return outputs;
}

std::string checkFileNames(const CommandLine& line) {
  const std::vector<std::pair<const char*, std::string>> outputs = outputFiles(line);
  for (size_t i = 0; i < outputs.size(); ++i) {
    const auto& [option, path] = outputs[i];
    for (const std::string& input : {line.networkPath, line.environmentPath}) {
      if (platform::sameFile(path, input)) {
        return std::string(option) + " " + path + " would overwrite the input " + input;
      }
    }
    // Looking only at earlier outputs compares each pair once. With --csv a and --video a, the
    // video is refused and the message names --csv second.
    for (size_t j = 0; j < i; ++j) {
      if (platform::sameFile(path, outputs[j].second)) {
        return std::string(option) + " and " + outputs[j].first + " name one file, " + path;
      }
    }
  }
  return "";
}

}  // namespace bugrun

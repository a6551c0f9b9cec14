// bugrun: runs a network in an arena without a window, as fast as the
// machine goes, and reports the trajectory as CSV and a summary line.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "csv_writer.h"
#include "drawn_run.h"
#include "simulator/core/trial.h"

namespace {

constexpr int kBadInput = 1;
constexpr int kUnresolvedName = 2;

struct Options {
  std::string networkPath;
  std::string environmentPath;
  std::optional<int64_t> ticks;
  std::optional<double> seconds;
  float energy = 999.0f;
  std::string iext;
  int displayInterval = 2;
  std::optional<uint32_t> seed;
  std::string csvPath;
  int64_t every = 1;
  bugrun::ScreenOptions screen;
};

int fail(const std::string& message) {
  std::fprintf(stderr, "bugrun: %s\n", message.c_str());
  return kBadInput;
}

bool isPowerOfTwoInterval(int d) {
  return d >= 2 && d <= 64 && (d & (d - 1)) == 0;
}

// "NAME=NA": the neuron and the current in nanoamperes, below 100 in
// magnitude as in the simulator.
std::string applyIext(bug::Trial& trial, const std::string& text) {
  size_t equals = text.find('=');
  if (equals == std::string::npos) return "--iext wants NAME=NA, got \"" + text + "\"";
  std::string name = text.substr(0, equals);
  std::string number = text.substr(equals + 1);
  int16_t slot = bug::findNeuron(trial.network, name);
  if (slot < 0) return "--iext: no neuron named \"" + name + "\"";
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(number, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != number.size() || !std::isfinite(value)) {
    return "--iext: \"" + number + "\" is not a number";
  }
  if (std::fabs(static_cast<float>(value)) >= 100.0f) {
    return "--iext: the current must lie between -100 and 100 nA";
  }
  trial.settings.iextNeuron = slot;
  trial.settings.Iext = static_cast<float>(value);
  return "";
}

std::string realText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

int run(const Options& options) {
  int64_t ticks = 0;
  if (options.ticks) {
    ticks = *options.ticks;
  } else if (options.seconds) {
    if (!(*options.seconds >= 0 && *options.seconds <= 1e12)) {
      return fail("--seconds must lie between 0 and 1e12");
    }
    ticks = std::llround(*options.seconds / bug::timeStep);
  } else {
    return fail("give the length of the run with --ticks N or --seconds S");
  }
  if (ticks < 0) return fail("--ticks must not be negative");
  if (!isPowerOfTwoInterval(options.displayInterval)) {
    return fail("--display-interval must be one of 2, 4, 8, 16, 32, 64");
  }
  if (options.every < 1) return fail("--every must be at least 1");
  if (!std::isfinite(options.energy)) return fail("--energy must be a finite number");

  auto trial = std::make_unique<bug::Trial>();
  if (std::string error;
      !bug::loadTrial(*trial, options.networkPath, options.environmentPath, error)) {
    return fail(error);
  }
  trial->world.energy = options.energy;
  trial->settings.displayInterval = static_cast<int16_t>(options.displayInterval);
  bug::seedRandom(trial->random,
                  options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr)));

  bug::LinkError linkError;
  if (!bug::startTrial(*trial, linkError)) {
    std::fprintf(stderr, "%s\n", linkError.message.c_str());
    return kUnresolvedName;
  }
  if (!options.iext.empty()) {
    if (std::string error = applyIext(*trial, options.iext); !error.empty()) return fail(error);
  }

  std::unique_ptr<bugrun::DrawnRun> drawn;
  if (std::string error = bugrun::startDrawnRun(drawn, *trial, options.screen); !error.empty()) {
    return fail(error);
  }

  std::FILE* csv = nullptr;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> csvFile(nullptr, &std::fclose);
  if (options.csvPath == "-") {
    csv = stdout;
  } else if (!options.csvPath.empty()) {
    csvFile.reset(std::fopen(options.csvPath.c_str(), "w"));
    if (!csvFile) return fail(options.csvPath + ": " + std::strerror(errno));
    csv = csvFile.get();
  }
  if (csv) {
    bugrun::writeCsvHeader(csv, *trial);
    bugrun::writeCsvRow(csv, *trial, 0);
  }

  int64_t ran = 0;
  int64_t diedAt = -1;
  while (ran < ticks) {
    ++ran;
    const int16_t result = drawn ? bugrun::drawnRunStep(*drawn, *trial) : bug::stepTrial(*trial);
    if (result == bugrun::kRecordingFailed) return fail("writing the recording failed");
    bool dead = result != 0;
    if (csv && (ran % options.every == 0 || dead)) bugrun::writeCsvRow(csv, *trial, ran);
    if (dead) {
      diedAt = ran;
      break;
    }
  }
  if (drawn) {
    if (std::string error = bugrun::finishDrawnRun(*drawn, options.screen); !error.empty()) {
      return fail(error);
    }
  }
  if (csv && std::ferror(csv)) return fail("writing the CSV failed");
  if (csvFile && std::fclose(csvFile.release()) != 0) return fail("writing the CSV failed");

  const bug::BugState& bug = trial->world.bug;
  std::string summary = "ticks=" + std::to_string(ran) + " x=" + realText(bug.x) +
                        " y=" + realText(bug.y) + " heading=" + realText(bug.heading) +
                        " energy=" + realText(trial->world.energy);
  if (diedAt >= 0) summary += " died=" + std::to_string(diedAt);
  // With the CSV on standard output the summary goes to standard error.
  std::fprintf(csv == stdout ? stderr : stdout, "%s\n", summary.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs a network in an arena without a window.", "bugrun"};
  Options options;
  app.add_option("network", options.networkPath, "Neuron file")->required();
  app.add_option("environment", options.environmentPath, "Environment file")->required();
  auto* ticks = app.add_option("--ticks", options.ticks, "Number of ticks of 5 ms to run");
  auto* seconds = app.add_option("--seconds", options.seconds, "Simulated seconds to run");
  ticks->excludes(seconds);
  app.add_option("--energy", options.energy, "Start energy")->capture_default_str();
  app.add_option("--iext", options.iext, "External current NAME=NA into that neuron, in nA");
  app.add_option("--display-interval", options.displayInterval,
                 "Redraw interval of the run loop: 2, 4, ..., 64")
      ->capture_default_str();
  app.add_option("--seed", options.seed, "Seed of the random generator (default: the clock)");
  app.add_option("--csv", options.csvPath, "Write the trajectory as CSV to FILE (- for stdout)");
  app.add_option("--every", options.every, "One CSV row per K ticks")->capture_default_str();
  bugrun::addScreenOptions(app, options.screen);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }
  return run(options);
}

/*
 * Declares the experiment options, merges a protocol file into the command line and refuses
 * outputs that would collide with inputs or with each other. The options are added before the
 * first parse and read after it. With a protocol, reading them parses a second time, over a word
 * list in which the protocol fills the settings left out. The file check relies on the paths this
 * leaves in the command line and the options, so it comes last.
 */
#include "experiment_options.h"

#include <cstdio>
#include <utility>

#include "platform/same_file.h"

namespace bugrun {
namespace {

// An option that may be given many times, one value each time.
void addRepeated(CLI::App& app, const char* name, std::vector<std::string>& values,
                 const char* help) {
  // Without this limit a vector option takes all the plain words that follow it. With it, the word
  // after "--set A.Vt=1" can still be the network file.
  app.add_option(name, values, help)->allow_extra_args(false)->type_name("TEXT");
}

std::string realText(double value) {
  char text[40];
  // Seventeen significant digits bring a double back unchanged when the text is parsed again.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

void addExperimentOptions(CLI::App& app, ExperimentOptions& o) {
  app.add_option("--metrics", o.metricsPath,
                 "Write the metrics of the run as JSON to FILE (- for standard output)");
  app.add_option("--metrics-from", o.metricsFrom,
                 "Measure from S simulated seconds on (default 0)");
  addRepeated(app, "--measure", o.measures,
              "Also measure the window NAME@T0-T1 (seconds), reported under NAME");
  addRepeated(app, "--set", o.sets,
              "NEURON.FIELD=VALUE: a neuron's field in the unit of the network text form "
              "(Gmem uS, Cmem nF, Vt mV, Fmin, Gain /mV, LIC nA, base ms, ...)");
  addRepeated(app, "--weight", o.weights, "FROM>TO=NA: the current of the connection, in nA");
  app.add_option("--start", o.start, "X,Y,HEADING: the start pose (arena units, degrees)");
  addRepeated(app, "--lesion", o.lesions,
              "NEURON[@T0-T1]: its firing frequency held at 0 (default: the whole run)");
  addRepeated(app, "--cut", o.cuts, "FROM>TO[@T0-T1]: the connection taken out");
  addRepeated(app, "--clamp", o.clamps, "NEURON=MV[@T0-T1]: its membrane voltage held");
  addRepeated(app, "--iext", o.iext,
              "NAME=NA: constant external current into NAME, below 100 nA in magnitude, as in "
              "the simulator; NAME=NA@T0-T1: a current pulse (several allowed)");
  addRepeated(app, "--lift", o.lifts, "LEG[@T0-T1]: the foot of leg L1 .. R3 held up");
  app.add_option("--protocol", o.protocolPath,
                 "A whole trial from a TOML file (files, length, seed, changes, events, "
                 "measure windows); the command line adds to it and overrides its settings");
  app.add_option("--figures", o.figuresPath,
                 "Write trajectory, gait and traces figures (PNG and SVG) into the folder DIR");
  addRepeated(app, "--trace", o.traces, "NAME: a neuron whose V and F the traces figure shows");
  app.footer(
      "Times are simulated seconds; a window @T0-T1 (or @T0, to the end) makes a change act "
      "from T0 to T1 only. Every option may be combined and repeated. See docs/experiments.md.\n");
}

namespace {

// The command line again, the protocol's settings before it where the
// command line does not give them.
std::vector<std::string> withProtocol(const CLI::App& app,
                                      const bug::experiments::Protocol& protocol, int argc,
                                      const char* const* argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
  // Value first, then option, both at the front: adding --seed 7 before "net" gives --seed 7 net.
  auto add = [&](const char* option, const std::string& value) {
    words.insert(words.begin(), value);
    words.insert(words.begin(), option);
  };
  // Ticks and seconds both set the length, so either one on the command line sets aside whichever
  // the protocol gives.
  if (app.count("--ticks") == 0 && app.count("--seconds") == 0) {
    if (protocol.ticks) add("--ticks", std::to_string(*protocol.ticks));
    if (protocol.seconds) add("--seconds", realText(*protocol.seconds));
  }
  if (app.count("--seed") == 0 && protocol.seed) add("--seed", std::to_string(*protocol.seed));
  if (app.count("--energy") == 0 && protocol.energy) add("--energy", realText(*protocol.energy));
  if (app.count("--display-interval") == 0 && protocol.displayInterval) {
    add("--display-interval", std::to_string(*protocol.displayInterval));
  }
  // The two files go in as a pair, in positional order. A network on the command line therefore
  // drops the protocol's environment as well.
  if (app.count("network") == 0 && !protocol.network.empty()) {
    words.insert(words.begin(), {protocol.network, protocol.environment});
  }
  // CLI11 takes the words last first.
  return {words.rbegin(), words.rend()};
}

// Picks the single constant current. Pulses are passed over here and read later as changes. A
// second constant is refused even if it repeats the first, and the protocol's current counts only
// when the command line has none.
std::string constantIext(const ExperimentOptions& options, std::string& iext) {
  iext.clear();
  for (const std::string& text : options.iext) {
    if (!isConstantIext(text)) continue;
    if (!iext.empty()) {
      return "--iext: only one constant current (NAME=NA); give pulses as NAME=NA@T0-T1";
    }
    iext = text;
  }
  if (iext.empty() && options.protocol && options.protocol->iext) {
    iext = options.protocol->iext->text;
  }
  return "";
}

}  // namespace

std::string readExperimentOptions(CLI::App& app, ExperimentOptions& options, CommandLine& line,
                                  int argc, const char* const* argv) {
  if (!options.protocolPath.empty()) {
    bug::experiments::Protocol protocol;
    if (std::string error = bug::experiments::readProtocol(options.protocolPath, protocol);
        !error.empty()) {
      return "--protocol: " + error;
    }
    // withProtocol tests only the network and then inserts both names, so one without the other
    // has to be refused before it.
    if (protocol.network.empty() != protocol.environment.empty()) {
      return "--protocol: " + options.protocolPath + ": give both network and environment";
    }
    std::vector<std::string> arguments = withProtocol(app, protocol, argc, argv);
    // CLI11 reports words it rejects by throwing, so a bad protocol value can leave here as an
    // exception instead of a returned message. The protocol is stored only after this parse
    // succeeds.
    app.parse(arguments);
    options.protocol = std::move(protocol);
  }
  if (line.networkPath.empty() || line.environmentPath.empty()) {
    return "give the network and environment files (or a --protocol that names them)";
  }
  return constantIext(options, line.iext);
}

std::string checkExperimentFiles(const CommandLine& line, const ExperimentOptions& options) {
  const std::string& protocol = options.protocolPath;
  // The protocol is an input whether or not metrics are wanted, so this check stands before the
  // early return below.
  for (const auto& [option, path] : outputFiles(line)) {
    if (!protocol.empty() && platform::sameFile(path, protocol)) {
      return std::string(option) + " " + path + " would overwrite the input " + protocol;
    }
  }
  const std::string& metrics = options.metricsPath;
  // Must precede the next test, which returns at once for metrics on standard output.
  if (metrics == "-" && line.csvPath == "-") {
    return "--csv and --metrics cannot both go to standard output";
  }
  if (metrics.empty() || metrics == "-") return "";
  for (const std::string& input : {line.networkPath, line.environmentPath, options.protocolPath}) {
    if (!input.empty() && platform::sameFile(metrics, input)) {
      return "--metrics " + metrics + " would overwrite the input " + input;
    }
  }
  for (const auto& [option, path] : outputFiles(line)) {
    // A path of "-" means standard output, not a file, and cannot clash with the metrics file.
    if (path != "-" && platform::sameFile(metrics, path)) {
      return std::string("--metrics and ") + option + " name one file, " + metrics;
    }
  }
  return "";
}

}  // namespace bugrun

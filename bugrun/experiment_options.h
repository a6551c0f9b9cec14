// bugrun's experiment options: changed parameters, lesions and
// perturbations, metrics, figures and the protocol file, as typed.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "run_options.h"
#include "simulator/experiments/protocol.h"

namespace bugrun {

struct ExperimentOptions {
  std::string metricsPath;
  std::string metricsFrom;
  std::vector<std::string> measures;
  std::vector<std::string> sets, weights, cuts, lesions, clamps, lifts;
  std::vector<std::string> iext;  // the constant NAME=NA and the pulses NAME=NA@T0-T1
  std::string start;
  std::string protocolPath;
  std::string figuresPath;
  std::vector<std::string> traces;
  std::optional<bug::experiments::Protocol> protocol;  // read by withProtocol
};

// Whether an --iext text is the constant current NAME=NA, not a pulse
// NAME=NA@T0-T1.
inline bool isConstantIext(const std::string& iext) {
  return iext.find('@') == std::string::npos;
}

void addExperimentOptions(CLI::App& app, ExperimentOptions& options);
// After the parse: with --protocol, reads the protocol and parses the command
// line again with the protocol's files, length, seed, energy and redraw
// interval before it, where the command line does not give them; then puts
// the constant external current NAME=NA of the command line (or else of the
// protocol) into line.iext, refusing a second one. "" or a one-line refusal.
std::string readExperimentOptions(CLI::App& app, ExperimentOptions& options, CommandLine& line,
                                  int argc, const char* const* argv);
// Refuses a metrics file that names an input or another output, and the
// metrics on standard output beside the CSV there, before anything is
// written.
std::string checkExperimentFiles(const CommandLine& line, const ExperimentOptions& options);

}  // namespace bugrun

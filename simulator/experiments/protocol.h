// A protocol file: one whole trial in TOML (schema and example in
// examples/walker_protocol.toml and docs/experiments.md): the files, the
// length, the seed and the start energy, the changes for the whole run or
// for windows, timed events, and named measure windows. Every change is the
// text its option takes; an event's window comes from its "at" and "until".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulator/experiments/changes.h"

namespace bug::experiments {

// A change as its option would take it; where names the file and line.
struct ChangeText {
  ChangeKind kind = ChangeKind::set;
  std::string where;
  std::string text;
  int line = 0;
};

struct MeasureText {
  std::string where;
  std::string text;  // "NAME@T0-T1", as --measure takes it
  int line = 0;
};

struct Protocol {
  std::string network;      // the files, relative to the protocol's folder
  std::string environment;  // when not absolute
  std::optional<int64_t> ticks;
  std::optional<double> seconds;
  std::optional<int64_t> seed;
  std::optional<double> energy;
  std::optional<int64_t> displayInterval;
  std::optional<double> metricsFrom;
  std::optional<ChangeText> start;    // "X,Y,HEADING", as --start takes it
  std::optional<ChangeText> iext;     // the constant current "NAME=NA", as --iext takes it
  std::vector<ChangeText> changes;    // in file order
  std::vector<MeasureText> measures;  // in file order
};

// Reads and checks the protocol at path. Returns "" or a one-line refusal
// "PATH:LINE: reason".
std::string readProtocol(const std::string& path, Protocol& protocol);
// Reads a protocol from its text; path names it in messages and places its
// files.
std::string readProtocolText(const std::string& text, const std::string& path, Protocol& protocol);

}  // namespace bug::experiments

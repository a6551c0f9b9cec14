// bugrun's command line: the options as typed, and the run they ask for with
// every number read in the one decimal grammar of the programs.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawn_run.h"

namespace bugrun {

struct CommandLine {
  std::string networkPath;
  std::string environmentPath;
  std::string ticks;
  std::string seconds;
  std::string energy = "999";
  std::string iext;  // the constant current NAME=NA, as experiment_options.h takes it
  std::string displayInterval = "2";
  std::string seed;
  std::string csvPath;
  std::string every = "1";
  ScreenOptions screen;
};

struct RunRequest {
  int64_t ticks = 0;
  float energy = 999.0f;
  std::string iextName;  // empty: no external current
  float iext = 0.0f;     // nA
  int16_t displayInterval = 2;
  std::optional<uint32_t> seed;
  int64_t every = 1;
};

void addOptions(CLI::App& app, CommandLine& line);
// Reads the numbers; "" or a one-line message that names the option.
std::string readRequest(const CommandLine& line, RunRequest& request);
// The files the run writes, each with its option: the CSV (unless it goes to
// standard output), the recording, the screenshot and the video, as given.
std::vector<std::pair<const char*, std::string>> outputFiles(const CommandLine& line);
// Refuses an output that names one of the inputs, and two outputs that name
// one file, before anything is written.
std::string checkFileNames(const CommandLine& line);

}  // namespace bugrun

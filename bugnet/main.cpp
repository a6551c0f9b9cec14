// bugnet: converts networks and environments between their files and a text
// form, and draws a network as a Graphviz diagram.
//   bugnet compile [--strict] SOURCE OUT   network or environment source to its file
//   bugnet decompile FILE                  a .nrn or .env file to text on stdout
//   bugnet dot FILE                        a Graphviz diagram on stdout
// Inputs are read only from regular files; the file that compile writes
// replaces OUT whole; output lost on standard output is a failure.
#include <cstdio>
#include <string>
#include <vector>

#include "bugnet/network_dot.h"
#include "platform/input_file.h"
#include "platform/program_info.h"
#include "platform/same_file.h"
#include "platform/standard_streams.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/environment_text.h"
#include "simulator/files/network_text.h"
#include "simulator/files/neuron_file.h"
#include "simulator/files/source_lines.h"

namespace {

constexpr const char* kProgram = "bugnet";
constexpr const char* kUsage =
    "usage: bugnet compile [--strict] SOURCE OUT | bugnet decompile FILE | bugnet dot FILE\n";
constexpr const char* kHelp =
    "usage:\n"
    "  bugnet compile [--strict] SOURCE OUT\n"
    "      a network or environment source (text form) to its neuron or environment file;\n"
    "      a connection from a name that no neuron has is warned about, and refused\n"
    "      (nothing written) with --strict\n"
    "  bugnet decompile FILE\n"
    "      a neuron (.nrn) or environment (.env) file as text on standard output\n"
    "  bugnet dot FILE\n"
    "      a Graphviz diagram of a network, from a neuron file or its text form\n"
    "  bugnet --help | --version\n";
// No source or file that bugnet reads is anywhere near this long; the
// largest neuron file is about 23 KB.
constexpr size_t kLargestInput = size_t(16) << 20;

int fail(const std::string& message) {
  std::fprintf(stderr, "bugnet: %s\n", message.c_str());
  return 1;
}

bool readInput(const std::string& path, std::string& contents, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!platform::readWholeFile(path, kLargestInput, bytes, error)) return false;
  contents.assign(bytes.begin(), bytes.end());
  return true;
}

std::span<const uint8_t> bytesOf(const std::string& contents) {
  return {reinterpret_cast<const uint8_t*>(contents.data()), contents.size()};
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// An environment file by its name, else by its size (no neuron file is 145
// bytes long).
bool isEnvironmentFile(const std::string& path, size_t size) {
  if (endsWith(path, ".env")) return true;
  if (endsWith(path, ".nrn")) return false;
  return size == size_t(bug::kEnvironmentFileSize);
}

// The first word of a source, "" when the contents are no source.
std::string firstWord(const std::string& contents) {
  try {
    const std::vector<bug::SourceLine> lines = bug::splitSource(contents);
    return !lines.empty() && !lines[0].words.empty() ? lines[0].words[0].text : "";
  } catch (const bug::SourceError&) {
    return "";
  }
}

int writeText(const std::string& text) {
  std::string error;
  return platform::writeStandardOutput(text, error) ? 0 : fail(error);
}

int compile(const std::string& sourcePath, const std::string& outPath, bool strict) {
  if (platform::sameFile(sourcePath, outPath)) {
    return fail(outPath + " would overwrite the source " + sourcePath);
  }
  std::string source, error;
  if (!readInput(sourcePath, source, error)) return fail(error);
  try {
    if (firstWord(source) == "environment") {
      const bug::Environment e = bug::environmentFromText(source);
      error = bug::writeEnvironmentFile(outPath, e.world, e.graphSpecs);
    } else {
      std::vector<bug::UnknownNeuron> unknown;
      const bug::Network network = bug::networkFromText(source, unknown);
      for (const bug::UnknownNeuron& u : unknown) {
        std::fprintf(stderr, "bugnet: %s:%d: %sconnection %s \"%s\", which no neuron has\n",
                     sourcePath.c_str(), u.line,
                     strict ? "" : "warning: ", u.compound ? "with the compound neuron" : "from",
                     u.name.c_str());
      }
      if (strict && !unknown.empty()) return fail("--strict: nothing written to " + outPath);
      error = bug::writeNeuronFile(outPath, network);
    }
  } catch (const bug::SourceError& e) {
    return fail(sourcePath + ":" + std::to_string(e.line) + ": " + e.what());
  }
  return error.empty() ? 0 : fail(error);
}

// The diagram's title: the file name without its folder and extension.
std::string titleOf(const std::string& path) {
  std::string title = path.substr(path.find_last_of('/') + 1);
  for (const char* extension : {".nrn", ".net"}) {
    if (endsWith(title, extension)) title.resize(title.size() - 4);
  }
  return title;
}

int decompile(const std::string& path, bool dot) {
  std::string contents, error;
  if (!readInput(path, contents, error)) return fail(error);
  try {
    if (!dot && isEnvironmentFile(path, contents.size())) {
      bug::Environment e;
      const bug::ReadResult result =
          bug::decodeEnvironmentFile(bytesOf(contents), e.world, e.graphSpecs);
      if (result.status != bug::ReadStatus::ok) return fail(path + ": " + result.message);
      return writeText(bug::environmentToText(e));
    }
    bug::Network network;
    if (dot && firstWord(contents) == "network") {
      network = bug::networkFromText(contents);
    } else {
      const bug::ReadResult result = bug::decodeNeuronFile(bytesOf(contents), network);
      if (result.status != bug::ReadStatus::ok) return fail(path + ": " + result.message);
    }
    const std::string text =
        dot ? bugnet::networkToDot(network, titleOf(path)) : bug::networkToText(network);
    return writeText(text);
  } catch (const bug::SourceError& e) {
    return fail(path + ":" + std::to_string(e.line) + ": " + e.what());
  } catch (const std::runtime_error& e) {
    return fail(path + ": " + e.what());
  }
}

int runCommand(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "decompile") return decompile(args[1], false);
  if (args.size() == 2 && args[0] == "dot") return decompile(args[1], true);
  if (!args.empty() && args[0] == "compile") {
    std::vector<std::string> files;
    bool strict = false;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--strict") {
        strict = true;
      } else {
        files.push_back(args[i]);
      }
    }
    if (files.size() == 2) return compile(files[0], files[1], strict);
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::answersInfoOption(argc, argv, kProgram, kHelp)) {
    return platform::finishStandardStreams(kProgram, 0);
  }
  const int status = runCommand(std::vector<std::string>(argv + 1, argv + argc));
  return platform::finishStandardStreams(kProgram, status);
}

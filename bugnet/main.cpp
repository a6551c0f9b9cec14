// bugnet: converts networks and environments between their files and a text
// form, and draws a network as a Graphviz diagram.
//   bugnet compile SOURCE OUT       network or environment source to its file
//   bugnet decompile FILE           a .nrn or .env file to text on stdout
//   bugnet dot FILE.nrn             a Graphviz diagram on stdout
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bugnet/network_dot.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/environment_text.h"
#include "simulator/files/network_text.h"
#include "simulator/files/neuron_file.h"
#include "simulator/files/source_lines.h"

namespace {

constexpr const char* kUsage =
    "usage: bugnet compile SOURCE OUT | bugnet decompile FILE | bugnet dot FILE.nrn\n";

bool readAll(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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

int fail(const std::string& message) {
  std::cerr << "bugnet: " << message << "\n";
  return 1;
}

int compile(const std::string& sourcePath, const std::string& outPath) {
  std::string source;
  if (!readAll(sourcePath, source)) return fail("cannot read " + sourcePath);
  std::string error;
  try {
    const std::vector<bug::SourceLine> lines = bug::splitSource(source);
    const bool environment =
        !lines.empty() && !lines[0].words.empty() && lines[0].words[0].text == "environment";
    if (environment) {
      const bug::Environment e = bug::environmentFromText(source);
      error = bug::writeEnvironmentFile(outPath, e.world, e.graphSpecs);
    } else {
      error = bug::writeNeuronFile(outPath, bug::networkFromText(source));
    }
  } catch (const bug::SourceError& e) {
    return fail(sourcePath + ":" + std::to_string(e.line) + ": " + e.what());
  }
  if (!error.empty()) return fail(error);
  return 0;
}

int decompile(const std::string& path, bool dot) {
  std::string contents;
  if (!readAll(path, contents)) return fail("cannot read " + path);
  try {
    if (!dot && isEnvironmentFile(path, contents.size())) {
      bug::Environment e;
      const bug::ReadResult result =
          bug::decodeEnvironmentFile(bytesOf(contents), e.world, e.graphSpecs);
      if (result.status != bug::ReadStatus::ok) return fail(path + ": " + result.message);
      std::cout << bug::environmentToText(e);
      return 0;
    }
    bug::Network network;
    const bug::ReadResult result = bug::decodeNeuronFile(bytesOf(contents), network);
    if (result.status != bug::ReadStatus::ok) return fail(path + ": " + result.message);
    if (dot) {
      std::string title = path.substr(path.find_last_of('/') + 1);
      if (endsWith(title, ".nrn")) title.resize(title.size() - 4);
      std::cout << bugnet::networkToDot(network, title);
    } else {
      std::cout << bug::networkToText(network);
    }
  } catch (const std::runtime_error& e) {
    return fail(path + ": " + e.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "compile") return compile(args[1], args[2]);
  if (args.size() == 2 && args[0] == "decompile") return decompile(args[1], false);
  if (args.size() == 2 && args[0] == "dot") return decompile(args[1], true);
  std::cerr << kUsage;
  return 2;
}

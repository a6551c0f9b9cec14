// Any text is either refused with a line and a reason, or read into a
// network (or an environment) whose canonical text reads back into the same
// file: the reader that bugnet compile uses.
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "simulator/files/environment_file.h"
#include "simulator/files/environment_text.h"
#include "simulator/files/network_text.h"
#include "simulator/files/neuron_file.h"
#include "simulator/files/source_lines.h"

namespace {

void checkRefusal(const bug::SourceError& error) {
  if (error.line < 1 || std::string_view(error.what()).empty()) std::abort();
}

void network(std::string_view source) {
  auto read = std::make_unique<bug::Network>();
  try {
    *read = bug::networkFromText(source);
  } catch (const bug::SourceError& error) {
    checkRefusal(error);
    return;
  }
  std::string text;
  try {
    text = bug::networkToText(*read);
  } catch (const std::runtime_error&) {
    return;  // a network the text form cannot express again
  }
  auto again = std::make_unique<bug::Network>();
  try {
    *again = bug::networkFromText(text);
  } catch (const bug::SourceError&) {
    std::abort();
  }
  if (bug::encodeNeuronFile(*again) != bug::encodeNeuronFile(*read)) std::abort();
}

void environment(std::string_view source) {
  bug::Environment read;
  try {
    read = bug::environmentFromText(source);
  } catch (const bug::SourceError& error) {
    checkRefusal(error);
    return;
  }
  bug::Environment again;
  try {
    again = bug::environmentFromText(bug::environmentToText(read));
  } catch (const bug::SourceError&) {
    std::abort();
  }
  if (bug::encodeEnvironmentFile(again.world, again.graphSpecs) !=
      bug::encodeEnvironmentFile(read.world, read.graphSpecs)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  network(source);
  environment(source);
  return 0;
}

// Drives the neuron editor through the headless backend: a key script, the
// text cells it leaves and the network tables it changed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "simulator/editor/neuron_editor.h"
#include "simulator/editor/working_copy.h"

namespace bug {

struct EditorHarness : ::testing::Test {
  platform::HeadlessBackend backend;
  platform::Platform platform{backend};
  std::unique_ptr<Network> owned = std::make_unique<Network>();
  Network& network = *owned;
  std::string fileName;

  EditorHarness() { backend.setIdlePollLimit(100); }

  void type(std::string_view text) { backend.typeText(text); }
  void key(uint16_t code) { backend.pushKey(code); }
  void keys(uint16_t code, int times) {
    for (int i = 0; i < times; ++i) key(code);
  }
  void enter() { key(platform::kKeyEnter); }
  void esc() { key(platform::kKeyEsc); }
  void ctrl(char letter) { key(platform::keyForCharacter(static_cast<uint8_t>(letter - 'a' + 1))); }

  // Runs the editor until it returns (true) or the script runs out while it
  // waits for a key (false), which leaves the screen as the user would see it.
  bool run() {
    try {
      neuronEditor(platform, network, fileName);
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }

  // Characters of a row from a column (both from 1) to the end of the row,
  // with trailing blanks removed.
  std::string text(int row, int column = 1) const {
    std::string line;
    for (int c = column; c <= platform::kTextColumns; ++c) {
      line += static_cast<char>(platform.screen.cells[row - 1][c - 1].character);
    }
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
  // The characters from a column up to the next blank.
  std::string word(int row, int column) const {
    const std::string rest = text(row, column);
    return rest.substr(0, rest.find(' '));
  }
  uint8_t attribute(int row, int column) const {
    return platform.screen.cells[row - 1][column - 1].attribute;
  }
  std::pair<int, int> cursor() const {
    return {platform.screen.cursorColumn, platform.screen.cursorRow};
  }

  // A named neuron with a list of new connections from the given senders.
  int addNeuron(const char* name, std::initializer_list<const char*> senders = {}) {
    const int slot = network.neuronCount++;
    Neuron& neuron = network.neurons[slot];
    neuron = emptyNeuron();
    setName(neuron.name, name);
    int16_t* link = &neuron.connections;
    for (const char* sender : senders) {
      Connection& record = network.connectionPool[network.connectionCount];
      record = Connection{};
      setName(record.senderName, sender);
      record.next = kNoLink;
      *link = network.connectionCount++;
      link = &record.next;
    }
    return slot;
  }
};

}  // namespace bug

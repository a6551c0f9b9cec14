// Drives the neuron editor through the headless backend: a key script, the
// text cells it leaves and the network tables it changed.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/platform.h"
#include "simulator/editor/neuron_editor.h"
#include "simulator/editor/working_copy.h"

namespace bug {

// Delivers a script of keys and checks: a check runs when the editor asks for
// the next key, so it sees the screen and the tables as the user would.
class ScriptBackend : public platform::Backend {
 public:
  struct Entry {
    uint16_t key = 0;
    std::function<void()> check;
  };
  std::deque<Entry> script;

  void present(const platform::Screen&, bool) override {}
  void pump(std::deque<uint16_t>& keys, const platform::Screen&, int) override {
    if (!keys.empty()) return;
    while (!script.empty() && script.front().check) {
      const std::function<void()> check = std::move(script.front().check);
      script.pop_front();
      check();
    }
    if (script.empty()) throw platform::ScriptExhausted();
    keys.push_back(script.front().key);
    script.pop_front();
  }
  void sleepMs(int) override {}
  uint64_t nowMs() override { return 0; }
  void setTitle(const std::string&) override {}
};

struct EditorHarness : ::testing::Test {
  ScriptBackend backend;
  platform::Platform platform{backend};
  std::unique_ptr<Network> owned = std::make_unique<Network>();
  Network& network = *owned;
  std::string fileName;

  void type(std::string_view text) {
    for (char character : text) key(platform::keyForCharacter(static_cast<uint8_t>(character)));
  }
  void key(uint16_t code) { backend.script.push_back({code, {}}); }
  void check(std::function<void()> check) { backend.script.push_back({0, std::move(check)}); }
  void keys(uint16_t code, int times) {
    for (int i = 0; i < times; ++i) key(code);
  }
  void enter() { key(platform::kKeyEnter); }
  void esc() { key(platform::kKeyEsc); }
  void ctrl(char letter) { key(platform::keyForCharacter(static_cast<uint8_t>(letter - 'a' + 1))); }

  // Runs the editor on the script: true when it returned, false when it
  // was still waiting for a key at the end. Every key and check must have
  // been used.
  bool run() {
    bool returned = true;
    try {
      neuronEditor(platform, network, fileName);
    } catch (const platform::ScriptExhausted&) {
      returned = false;
    }
    EXPECT_TRUE(backend.script.empty()) << backend.script.size() << " script entries unused";
    backend.script.clear();
    return returned;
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

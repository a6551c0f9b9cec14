/*
 * Prompts for a neuron name and opens the parameter screen on the neuron found or newly created.
 * The outer loop redraws the whole screen after each visit to the parameter screen; the inner loop
 * repeats only the prompt on row 1. Esc and Ctrl-S are recognised only as the first key at the
 * prompt, and both leave the editor, Ctrl-S after saving the network.
 */
#include "simulator/editor/neuron_editor.h"

#include <string>

#include "platform/console.h"
#include "platform/keys.h"
#include "simulator/editor/editor_screen.h"
#include "simulator/editor/parameter_screen.h"
#include "simulator/editor/working_copy.h"
#include "simulator/files/neuron_file.h"
#include "simulator/widgets/field_input.h"

namespace bug {

namespace {

constexpr const char* kKeyBar = " ^S-Save file   Esc-Main menu";
constexpr const char* kPrompt = "Neuron name: ";
constexpr int kListColumns = 10;

// Fills columns of 21 names from row 3 to row 23, clear of the prompt and the key bar. The 22nd
// name has shown == 21 and goes to column 9, row 3. Unnamed slots are not counted, so they leave
// no gaps, and the list stops at 210 names.
void listNames(platform::Screen& screen, const Network& network) {
  int shown = 0;
  for (int slot = 0; slot < network.neuronCount && shown < kListColumns * 21; ++slot) {
    const Neuron& neuron = network.neurons[slot];
    if (neuron.name[0] == 0) continue;
    writeAt(screen, 8 * (shown / 21) + 1, 3 + shown % 21, neuronName(neuron));
    ++shown;
  }
}

// Ctrl-S on the name screen: settles the file name as the W command does and
// writes the network.
void saveNetwork(platform::Platform& platform, const Network& network,
                 std::string& neuronFileName) {
  platform::Screen& screen = platform.screen;
  platform::clearScreen(screen);
  bool keepName = false;
  if (!neuronFileName.empty()) {
    platform::writeFormatted(screen, "Save to %s? ", neuronFileName.c_str());
    keepName = askYesNo(platform);
  }
  if (!keepName) {
    // The 38 spaces wipe what is left of the question on row 1 and clear the field for typing. The
    // typed name replaces the caller's string before the write, so the caller sees it whatever the
    // write returns.
    writeAt(screen, 1, 1, "Enter file spec:" + std::string(38, ' '));
    platform::gotoXY(screen, 18, 1);
    neuronFileName = readLine(platform, 38);
  }
  const std::string failure = writeNeuronFile(neuronFileName, network);
  if (!failure.empty()) showMessageAndWait(platform, kMessageRow, failure);
}

// Opens the parameter screen for the typed name, creating the neuron on Y.
// Returns false when the user went back to the prompt without opening one.
bool openByName(platform::Platform& platform, Network& network, const std::string& name) {
  WorkingCopy working;
  Refusal refusal = Refusal::none;
  const int slot = findTypedNeuron(network, name);
  if (slot >= 0) {
    refusal = openNeuron(network, slot, working);
  } else {
    writeAt(platform.screen, 1, 2, "Neuron not found; create new neuron? ");
    if (!askYesNo(platform)) return false;
    refusal = createNeuron(network, name, working);
  }
  // Covers both ways of getting a neuron, opening and creating; working goes to the parameter
  // screen only if neither was refused.
  if (refusal != Refusal::none) {
    showMessageAndWait(platform, kMessageRow, refusalMessage(refusal));
    return false;
  }
  parameterScreen(platform, network, working);
  return true;
}

}  // namespace

void neuronEditor(platform::Platform& platform, Network& network, std::string& neuronFileName) {
  platform::Screen& screen = platform.screen;
  for (;;) {
    platform::setAttribute(screen, kNormalAttribute);
    platform::clearScreen(screen);
    writeKeyBar(screen, kKeyBar);
    for (;;) {
      clearLine(screen, 1);
      writeAt(screen, 1, 1, kPrompt);
      const uint16_t key = waitForKeyAt(platform, 14, 1);
      const uint8_t character = platform::characterCode(key);
      if (character == platform::kEsc) {
        takeKey(platform);
        return;
      }
      if (character == platform::kCtrlS) {
        takeKey(platform);
        saveNetwork(platform, network, neuronFileName);
        return;
      }
      // The key seen above was not taken, so readLine receives it as the first character.
      const std::string line = readLine(platform, 7);
      if (line == "?" || line == "/") {
        listNames(screen, network);
        // Stays in the inner loop, so the names remain on screen while the next one is typed.
        continue;
      }
      if (line.empty()) continue;
      if (openByName(platform, network, line)) break;
    }
  }
}

}  // namespace bug

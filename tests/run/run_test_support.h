// Helpers for the run tests: a headless platform, a simulation on the heap,
// and text comparison against the same text drawn on a blank screen.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "simulator/core/trial.h"

namespace bug::test {

struct Headless {
  platform::HeadlessBackend backend;
  std::unique_ptr<platform::Platform> platform = std::make_unique<platform::Platform>(backend);
  platform::Screen& screen() { return platform->screen; }
};

inline std::unique_ptr<platform::Screen> blankScreen() {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::Mode::graphics;
  return screen;
}

inline std::unique_ptr<Trial> makeTrial() {
  return std::make_unique<Trial>();
}

inline void setName(char (&name)[7], std::string_view text) {
  std::memset(name, 0, 7);
  std::memcpy(name, text.data(), text.size());
}

// Adds a named neuron with threshold 0 and returns its slot.
inline int addNeuron(Trial& sim, std::string_view name) {
  const int slot = sim.network.neuronCount++;
  Neuron& neuron = sim.network.neurons[slot];
  setName(neuron.name, name);
  neuron.Gmem = 1e-7f;
  neuron.Cmem = 1e-9f;
  neuron.Fmin = 0;
  neuron.Gain = 100;
  neuron.intrinsic = kNoLink;
  neuron.connections = kNoLink;
  return slot;
}

inline void setVariablePlot(Trial& sim, int slot, std::string_view name, int16_t variable,
                            int16_t scale) {
  GraphSpec& graphSlot = sim.settings.graphSpecs[slot];
  graphSlot.kind = kGraphVariable;
  setName(graphSlot.neuronName, name);
  graphSlot.variable = variable;
  graphSlot.scale = scale;
}

// True when the 8-pixel-high cell row of text drawn at (x, y), left and top
// justified in colour, looks on screen exactly as on a blank screen.
inline bool showsText(const platform::Screen& screen, int x, int y, std::string_view text,
                      uint8_t colour) {
  auto expected = blankScreen();
  platform::setColour(*expected, colour);
  platform::drawTextXY(*expected, x, y, text);
  const int width = platform::textWidth(text);
  for (int row = y; row < y + 8; ++row) {
    for (int column = x; column < x + width; ++column) {
      if (screen.pixels[row][column] != expected->pixels[row][column]) return false;
    }
  }
  return true;
}

// The same for text right-justified at x.
inline bool showsTextEndingAt(const platform::Screen& screen, int right, int y,
                              std::string_view text, uint8_t colour) {
  return showsText(screen, right - platform::textWidth(text), y, text, colour);
}

inline bool regionBlank(const platform::Screen& screen, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (screen.pixels[y][x] != 0) return false;
    }
  }
  return true;
}

}  // namespace bug::test

// G: the five plot slots; P: the recording path.
#include <cstring>

#include "platform/console.h"
#include "platform/keys.h"
#include "simulator/menu/commands.h"
#include "simulator/widgets/field_input.h"

namespace bug {
namespace {

constexpr int16_t kDefaultScale = 50;

// Asks the questions of one slot; false when Esc ends the command.
bool askGraphSlot(platform::Platform& platform, GraphSpec& graphSlot) {
  if (askInteger(platform,
                 formatText("Enter graph type (0=None, 1=Variable, 2=Gait): %d   ", graphSlot.kind),
                 {48, 2, 6, 2}, 0, 2, graphSlot.kind) == FieldOutcome::escaped)
    return false;
  if (graphSlot.kind != kGraphVariable) return true;

  std::string name(graphSlot.neuronName, strnlen(graphSlot.neuronName, kNameSize));
  if (askText(platform, formatText("Enter neuron name: %s       ", name.c_str()), {20, 3, 6, 7},
              name) == FieldOutcome::escaped)
    return false;
  // The typed name (at most 6 characters) and its terminator; the bytes after
  // it stay as they stood.
  std::memcpy(graphSlot.neuronName, name.c_str(), name.size() + 1);

  if (askInteger(platform,
                 formatText("Enter variable (0=V [milliV], 1=F, 2=I [pA]): %d", graphSlot.variable),
                 {47, 4, 6, 2}, 0, 2, graphSlot.variable) == FieldOutcome::escaped)
    return false;
  if (graphSlot.variable == kVariableF) return true;

  graphSlot.scale = kDefaultScale;
  return askInteger(platform, formatText("Enter scale (1 - 300): %d", graphSlot.scale),
                    {24, 5, 6, 10}, 1, 300, graphSlot.scale) != FieldOutcome::escaped;
}

}  // namespace

void graphCommand(Session& session) {
  platform::Screen& screen = session.platform.screen;
  for (int slot = 0; slot < kGraphSlots; ++slot) {
    platform::gotoXY(screen, 1, 1);
    platform::writeFormatted(screen, "Graph #%d", slot + 1);
    if (!askGraphSlot(session.platform, session.trial.settings.graphSpecs[slot])) return;
    for (int row = 1; row <= 5; ++row) clearLine(screen, row);
  }
}

void recordingPathCommand(Session& session) {
  platform::Platform& platform = session.platform;
  platform::gotoXY(platform.screen, 1, 1);
  platform::writeText(platform.screen, "Enter recording path:" + std::string(39, ' '));
  uint8_t character = platform::characterCode(waitForKeyAt(platform, 23, 1));
  if (character == platform::kEnter || character == platform::kEsc) {
    takeKey(platform);
    return;
  }
  std::string path = readLine(platform, 25);
  // The run appends "/ns%d.sav": one trailing separator of either kind is
  // dropped so that it is not doubled.
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  session.recordingPath = path;
}

}  // namespace bug

/*
 * Shows the working copy of one neuron as 22 rows and changes it by typing or by Enter. Numbers
 * and the name are typed; the coded rows step through their values on Enter, and the last row
 * opens the connection editor. Edits go to the working copy, and the screen is left by one of
 * three ways: deleteNeuron, a saveNeuron that is not refused, or dropWorkingCopy. The cursor may
 * stand on hidden rows, so the handlers test the row's state before acting.
 */
#include "simulator/editor/parameter_screen.h"

#include "platform/console.h"
#include "platform/keys.h"
#include "simulator/editor/connection_editor.h"
#include "simulator/editor/editor_labels.h"
#include "simulator/editor/editor_screen.h"
#include "simulator/editor/parameter_rows.h"
#include "simulator/widgets/field_input.h"

namespace bug {

namespace {

constexpr const char* kKeyBar = " ^D-Delete neuron   ^S-Save neuron   Esc-New neuron";

void writeRowValue(platform::Screen& screen, const WorkingCopy& working, int row) {
  const Neuron& neuron = working.neuron;
  switch (row) {
    case kNameRow:
      writeAt(screen, kValueColumn, row, neuronName(neuron));
      return;
    case kIntrinsicRow:
      writeAt(screen, kValueColumn, row, intrinsicLabel(neuron, working.block));
      return;
    case kSensoryRow:
      writeAt(screen, kValueColumn, row, sensoryFunctionLabel(neuron.sensoryFunction));
      return;
    case kMotorTypeRow:
      writeAt(screen, kValueColumn, row, motorTypeLabel(neuron.motorType));
      return;
    case kMotorSubtypeRow:
      writeAt(screen, kValueColumn, row, motorSubtypeLabel(neuron.motorType, neuron.motorSubtype));
      return;
    case kConnectionsRow:
      writeAt(screen, kValueColumn, row, "MODIFY");
      return;
    default:
      break;
  }
  // Headings and other rows without a value fall through to here and write nothing.
  const NumberRow number = numberRow(working, row);
  if (number.holdsNumber()) {
    writeNumberAt(screen, kValueColumn, row, number.format,
                  static_cast<double>(numberValue(working, number)) * number.displayFactor);
  }
}

// Depends on the current state: row 18 takes typing only while the sensory function is
// kOdorStrength.
bool rowTakesTyping(const WorkingCopy& working, int row) {
  return row == kNameRow || numberRow(working, row).holdsNumber();
}

// The last branch of each chain also catches unknown subtypes, which restart at kForceForward or
// kStateFoot.
int16_t nextMotorSubtype(const Neuron& neuron) {
  if (neuron.motorType == kMotorForce) {
    return neuron.motorSubtype == kForceForward    ? kForceBackward
           : neuron.motorSubtype == kForceBackward ? kForceLateral
                                                   : kForceForward;
  }
  return neuron.motorSubtype == kStateFoot ? kStateMouth : kStateFoot;
}

// Reads a typed value into the row; returns the row the cursor goes to.
int typeIntoRow(platform::Platform& platform, WorkingCopy& working, int row) {
  platform::Screen& screen = platform.screen;
  writeAt(screen, kValueColumn, row, "                   ");
  platform::gotoXY(screen, kValueColumn, row);
  if (row == kNameRow) {
    // The name changes in the working copy only. The cursor then skips row 2, a heading, and goes
    // to the first number.
    setName(working.neuron.name, readLine(platform, 7));
    return 3;
  }
  const double typed = toReal(readLine(platform, 15));
  const NumberRow number = numberRow(working, row);
  // Shows the number as typed, not as stored; a value that storedValue had to limit appears in its
  // stored form at the next full redraw.
  writeNumberAt(screen, kValueColumn, row, number.format, typed);
  numberField(working, number) = storedValue(typed, number.storeFactor);
  // The highest row with a number is 21, so this never passes kLastRow. The next row may be a
  // hidden one.
  return row + 1;
}

// Enter, by cursor row.
void enterOnRow(platform::Platform& platform, Network& network, WorkingCopy& working, int& row) {
  Neuron& neuron = working.neuron;
  switch (row) {
    case kIntrinsicRow: {
      const Refusal refusal = cycleIntrinsic(network, working);
      if (refusal != Refusal::none)
        showMessageAndWait(platform, kMessageRow, refusalMessage(refusal));
      break;
    }
    case kSensoryRow:
      // Steps through the codes and returns to kSensoryNone after kMouthContact; a negative or too
      // large code also restarts there, so the result is a known code.
      neuron.sensoryFunction =
          neuron.sensoryFunction >= kSensoryNone && neuron.sensoryFunction < kMouthContact
              ? static_cast<int16_t>(neuron.sensoryFunction + 1)
              : kSensoryNone;
      break;
    case kMotorTypeRow:
      // A code other than kMotorNone and kMotorForce goes to kMotorNone. Rows 20 and 21 appear,
      // vanish or change their labels with the type.
      neuron.motorType = neuron.motorType == kMotorNone    ? kMotorForce
                         : neuron.motorType == kMotorForce ? kMotorState
                                                           : kMotorNone;
      break;
    case kMotorSubtypeRow:
      // Row 20 is hidden without a motor output, and Enter on it then changes nothing and leaves
      // the cursor in place.
      if (!hasMotorOutput(neuron)) return;
      neuron.motorSubtype = nextMotorSubtype(neuron);
      break;
    case kConnectionsRow:
      connectionEditor(platform, network, working);
      // Set before the redraw below, which places the cursor by it.
      row = 3;
      break;
    default:
      // The last row has its own case, so the increment ends at 22 at most.
      ++row;
      return;
  }
  // A full redraw is needed because a changed code can show or hide other rows, and because a
  // message or the connection editor has written over the screen.
  drawParameterScreen(platform.screen, working, row);
}

}  // namespace

void drawParameterScreen(platform::Screen& screen, const WorkingCopy& working, int cursorRow) {
  platform::setAttribute(screen, kNormalAttribute);
  platform::clearScreen(screen);
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    const RowLabel label = rowLabel(working, row);
    // Skipping the value along with the label matters for row 20: motorSubtypeLabel gives a word
    // even when there is no motor output.
    if (label.text == nullptr) continue;
    writeAt(screen, label.column, row, label.text);
    writeRowValue(screen, working, row);
  }
  writeKeyBar(screen, kKeyBar);
  platform::gotoXY(screen, kValueColumn, cursorRow);
}

void parameterScreen(platform::Platform& platform, Network& network, WorkingCopy& working) {
  int row = 3;
  drawParameterScreen(platform.screen, working, row);
  for (;;) {
    const uint16_t key = waitForKeyAt(platform, kValueColumn, row);
    const uint8_t character = platform::characterCode(key);
    if (character == 0) {
      takeKey(platform);
      // The cursor wraps between rows 1 and 22 and stops on headings and hidden rows too.
      if (platform::scanCode(key) == platform::kScanUp) row = row == kFirstRow ? kLastRow : row - 1;
      if (platform::scanCode(key) == platform::kScanDown) {
        row = row == kLastRow ? kFirstRow : row + 1;
      }
      continue;
    }
    if (character < 32) {
      takeKey(platform);
      if (character == platform::kCtrlD) {
        deleteNeuron(network, working);
        return;
      }
      if (character == platform::kCtrlS) {
        const Refusal refusal = saveNeuron(network, working);
        // After a refusal the loop goes on with the same working copy, so the user's edits are
        // kept and can be corrected.
        if (refusal == Refusal::none) return;
        showMessageAndWait(platform, kMessageRow, refusalMessage(refusal));
        drawParameterScreen(platform.screen, working, row);
        continue;
      }
      if (character == platform::kEsc) {
        dropWorkingCopy(network, working);
        return;
      }
      if (character == platform::kEnter) enterOnRow(platform, network, working, row);
      continue;
    }
    // A printable key that the row cannot use must still be taken, or the loop would see the same
    // key forever.
    if (!rowTakesTyping(working, row)) {
      takeKey(platform);
      continue;
    }
    // The key is still waiting at this point, and readLine inside typeIntoRow takes it as the
    // first character.
    row = typeIntoRow(platform, working, row);
  }
}

}  // namespace bug

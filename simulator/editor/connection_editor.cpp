/*
 * Lets the user edit the connections of the open neuron in place, through a key loop that works on
 * the records workingRecord returns. Each pass looks at the next key without removing it: control
 * and arrow keys are taken and acted on in the loop, while a printable key is left for readLine to
 * read as the start of the field. ListCursor holds the position for both moving and drawing. After
 * a deletion or a typed entry that asks for a redraw, settleCursor must run before drawing,
 * because the list length may have changed under the cursor.
 */
#include "simulator/editor/connection_editor.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/keys.h"
#include "simulator/editor/editor_labels.h"
#include "simulator/editor/editor_screen.h"
#include "simulator/editor/parameter_rows.h"
#include "simulator/widgets/field_input.h"

namespace bug {

namespace {

constexpr const char* kKeyBar = " ^D-Delete connection   Esc-Return to parameters";
constexpr const char* kHeading = "Sending   Current   Type      Compound  Current   State";
constexpr int kColumns = 6;

// Draws only the columns the type uses: a kDirect record stops after its type, and the state is
// added for kGated alone. Currents are scaled by 1e9, so a stored 2.5e-9 is shown as 2.50.
void drawRecord(platform::Screen& screen, const Connection& record, int row) {
  platform::gotoXY(screen, 3, row);
  platform::writeFormatted(screen, "%-6s    ", record.senderName);
  writeNumberAt(screen, 13, row, "%.2f", static_cast<double>(record.current) * 1e9);
  writeAt(screen, 23, row, connectionTypeLabel(record.type));
  if (record.type == kDirect) return;
  platform::gotoXY(screen, 33, row);
  platform::writeFormatted(screen, "%-6s    ", record.compoundName);
  writeNumberAt(screen, 43, row, "%.2f", static_cast<double>(record.compoundCurrent) * 1e9);
  if (record.type != kGated) return;
  platform::gotoXY(screen, 53, row);
  platform::writeFormatted(screen, "%d", record.state);
}

void writeState(platform::Screen& screen, const Connection& record, int row) {
  platform::gotoXY(screen, 53, row);
  platform::writeFormatted(screen, "%d", record.state);
}

}  // namespace

int lastReachableLine(int n) {
  // On purpose: "Long connection lists and full tables in the editor"
  // (docs/behaviour-on-purpose.md).
  return n >= kListRows ? n - 1 : n;
}

void settleCursor(ListCursor& cursor, int n) {
  const int last = lastReachableLine(n);
  cursor.line = std::clamp(cursor.line, 0, last);
  if (last < kListRows) {
    cursor.top = 0;
  } else {
    cursor.top = std::clamp(cursor.top, cursor.line - (kListRows - 1), cursor.line);
  }
}

void moveUp(ListCursor& cursor, int n) {
  cursor.line = cursor.line == 0 ? lastReachableLine(n) : cursor.line - 1;
  settleCursor(cursor, n);
}

void moveDown(ListCursor& cursor, int n) {
  cursor.line = cursor.line < lastReachableLine(n) ? cursor.line + 1 : 0;
  settleCursor(cursor, n);
}

int cursorRow(const ListCursor& cursor) {
  return kFirstListRow + cursor.line - cursor.top;
}
// Columns 0 to 5 stand at 3, 13, 23, 33, 43 and 53. drawRecord, writeState and kHeading use the
// same positions as literals, so they have to change together.
int cursorColumn(const ListCursor& cursor) {
  return 10 * cursor.column + 3;
}

void drawConnectionEditor(platform::Screen& screen, const Network& network,
                          const WorkingCopy& working, const ListCursor& cursor) {
  platform::setAttribute(screen, kNormalAttribute);
  platform::clearScreen(screen);
  platform::gotoXY(screen, 1, 1);
  platform::writeFormatted(screen, "Neuron name: %s", neuronName(working.neuron).c_str());
  writeAt(screen, 3, 2, kHeading);
  for (int line = cursor.top; line < working.n && line < cursor.top + kListRows; ++line) {
    drawRecord(screen, workingRecord(network, line), kFirstListRow + line - cursor.top);
  }
  writeKeyBar(screen, kKeyBar);
  // Comes last because writing the list and the key bar moves the console position.
  platform::gotoXY(screen, cursorColumn(cursor), cursorRow(cursor));
}

namespace {

// Typing in a column that takes it; returns whether the screen must be redrawn.
bool typeIntoColumn(platform::Platform& platform, Network& network, WorkingCopy& working,
                    ListCursor& cursor) {
  platform::Screen& screen = platform.screen;
  // columnTakesTyping admits the new-connection line only in columns 0 and 1, so a name typed
  // there is the sender's and never the compound's.
  const bool newLine = cursor.line == working.n;
  writeAt(screen, cursorColumn(cursor), cursorRow(cursor), "          ");
  platform::gotoXY(screen, cursorColumn(cursor), cursorRow(cursor));
  const std::string text = readLine(platform, 7);
  bool redraw = false;
  if (cursor.column == 0 || cursor.column == 3) {
    if (newLine) {
      const Refusal refusal = addConnection(network, working, text);
      if (refusal != Refusal::none)
        showMessageAndWait(platform, kMessageRow, refusalMessage(refusal));
      redraw = true;
    } else {
      Connection& record = workingRecord(network, cursor.line);
      setName(cursor.column == 0 ? record.senderName : record.compoundName, text);
    }
  } else {
    const double typed = toReal(text);
    writeNumberAt(screen, cursorColumn(cursor), cursorRow(cursor), "%.2f", typed);
    // On the new-connection line the number is shown only: creating the
    // connection sets its current to 0.
    if (!newLine) {
      Connection& record = workingRecord(network, cursor.line);
      (cursor.column == 1 ? record.current : record.compoundCurrent) = storedValue(typed, 1e-9);
    }
  }
  // Only columns 0, 1, 3 and 4 get here, so the result is at most 5 and needs no wrap. The cursor
  // moves on after a refusal as well.
  ++cursor.column;
  return redraw;
}

bool columnTakesTyping(const Network& network, const WorkingCopy& working,
                       const ListCursor& cursor) {
  if (cursor.column == 0 || cursor.column == 1) return true;
  // The new-connection line is ruled out before workingRecord is called, since it has no record.
  // The compound columns stay closed for kDirect, whose drawn line leaves them blank.
  if (cursor.column == 2 || cursor.column == 5 || cursor.line == working.n) return false;
  return workingRecord(network, cursor.line).type != kDirect;
}

}  // namespace

void connectionEditor(platform::Platform& platform, Network& network, WorkingCopy& working) {
  ListCursor cursor;
  drawConnectionEditor(platform.screen, network, working, cursor);
  for (;;) {
    const uint16_t key = waitForKeyAt(platform, cursorColumn(cursor), cursorRow(cursor));
    const uint8_t character = platform::characterCode(key);
    const bool onRecord = cursor.line < working.n;
    if (character == 0) {
      takeKey(platform);
      const int top = cursor.top;
      switch (platform::scanCode(key)) {
        case platform::kScanUp:
          moveUp(cursor, working.n);
          break;
        case platform::kScanDown:
          moveDown(cursor, working.n);
          break;
        case platform::kScanRight:
          cursor.column = (cursor.column + 1) % kColumns;
          break;
        case platform::kScanLeft:
          // Adding kColumns - 1 steps left without a negative remainder: from column 0, 5 % 6
          // gives 5.
          cursor.column = (cursor.column + kColumns - 1) % kColumns;
          break;
        default:
          break;
      }
      // A move inside the window changes no text, so the list is drawn again only when top has
      // moved.
      if (cursor.top != top) drawConnectionEditor(platform.screen, network, working, cursor);
      continue;
    }
    if (character < 32) {
      takeKey(platform);
      if (character == platform::kEsc) return;
      if (character == platform::kCtrlD && onRecord) {
        deleteConnection(network, working, cursor.line);
        settleCursor(cursor, working.n);
        drawConnectionEditor(platform.screen, network, working, cursor);
      } else if (character == platform::kEnter && onRecord && cursor.column == 2) {
        Connection& record = workingRecord(network, cursor.line);
        // Any type other than kDirect and kGated goes back to kDirect. The whole screen is drawn
        // again because the type decides which columns to its right are shown.
        record.type = record.type == kDirect  ? kGated
                      : record.type == kGated ? kModulated
                                              : kDirect;
        drawConnectionEditor(platform.screen, network, working, cursor);
      } else if (character == platform::kEnter && onRecord && cursor.column == 5) {
        Connection& record = workingRecord(network, cursor.line);
        if (record.type == kGated) {
          // A state other than 0 becomes 0, so the value is 0 or 1 after the first Enter.
          record.state = record.state == 0 ? 1 : 0;
          writeState(platform.screen, record, cursorRow(cursor));
        }
      }
      continue;
    }
    if (!columnTakesTyping(network, working, cursor)) {
      takeKey(platform);
      continue;
    }
    // Tested before typing starts, so that no name is typed in vain. The key must be taken here,
    // or the next pass would meet it again. The message row, 23, is also the last list row, hence
    // the redraw.
    if (cursor.line == working.n && cursor.column == 0 && !listCanGrow(network, working)) {
      takeKey(platform);
      showMessageAndWait(platform, kMessageRow, refusalMessage(Refusal::connectionsFull));
      drawConnectionEditor(platform.screen, network, working, cursor);
      continue;
    }
    if (typeIntoColumn(platform, network, working, cursor)) {
      settleCursor(cursor, working.n);
      drawConnectionEditor(platform.screen, network, working, cursor);
    }
  }
}

}  // namespace bug

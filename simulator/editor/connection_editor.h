// The connection editor: the working list of the neuron open on the parameter
// screen, one line per connection, six columns, and the new-connection line
// after the last one.
#pragma once

#include "platform/platform.h"
#include "simulator/editor/working_copy.h"

namespace bug {

inline constexpr int kFirstListRow = 3;
inline constexpr int kLastListRow = 23;
inline constexpr int kListRows = kLastListRow - kFirstListRow + 1;

// Which lines of the list the cursor can reach and which are on screen. Line
// i is working record i; line n is the new-connection line, reachable only
// while n is below 21 (it then lies on row 23 or above), so that no list
// grows past 21 here. With at most 21 connections every line stands on row
// i + 3; a longer list (possible in a file) scrolls so that every connection
// can be reached.
struct ListCursor {
  int line = 0;
  int column = 0;
  int top = 0;  // the line shown on row 3
};

int lastReachableLine(int n);
// Keeps the cursor on a reachable line and the window around it.
void settleCursor(ListCursor& cursor, int n);
void moveUp(ListCursor& cursor, int n);
void moveDown(ListCursor& cursor, int n);
int cursorRow(const ListCursor& cursor);
int cursorColumn(const ListCursor& cursor);

void drawConnectionEditor(platform::Screen& screen, const Network& network,
                          const WorkingCopy& working, const ListCursor& cursor);
void connectionEditor(platform::Platform& platform, Network& network, WorkingCopy& working);

}  // namespace bug

/*
 * Checks the main menu around its dialogs: the drawn lines and colours, the keys it obeys or
 * ignores, the one-time failure message, the random seed and the return from a simulation. Most
 * tests feed keys to the headless backend and then read the screen; a few call drawMenu directly
 * to see a change in the session without any key. The session and screen last for a whole test, so
 * a later step sees what an earlier one left.
 */
#include <cstring>

#include "menu_fixture.h"
#include "platform/keys.h"

namespace bug {
namespace {

using platform::cellAttribute;
using platform::cellCharacter;

TEST_F(MenuTest, MenuLinesStatusLinesAndHiddenCursor) {
  runUntilKeysEnd("");
  const char* lines[] = {"Read files",
                         "Write files",
                         "Neuron data modification",
                         "Environment specification",
                         "Initialize conditions",
                         "Graph specification",
                         "Path specification for recording",
                         "Simulate",
                         "Quit"};
  for (int i = 0; i < 9; ++i) {
    // Items stand on every second row, from 8 to 24, and the row below each one must be blank.
    int r = 8 + 2 * i;
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(text(r), "    " + std::string(lines[i]));
    // The first letter, the command key, has attribute 15 and the rest of the word 7. For Quit
    // that means column 5 against columns 6 to 8.
    EXPECT_EQ(cellAttribute(platform.screen, 5, r), 15);
    for (int c = 6; c < 5 + static_cast<int>(std::strlen(lines[i])); ++c)
      EXPECT_EQ(cellAttribute(platform.screen, c, r), 7);
    EXPECT_EQ(text(r + 1), "");
  }
  for (int r : {1, 2, 3, 4, 5, 6, 7}) EXPECT_EQ(text(r), "");
  // Row 26 is below row 25, the last row checked above, which keeps the cursor out of view.
  EXPECT_EQ(platform.screen.cursorRow, 26);
  EXPECT_EQ(platform.screen.cursorColumn, 1);

  session->neuronFileName = "walk.nrn";
  session->environmentFileName = "arena.env";
  session->recordingPath = "runs";
  drawMenu(*session);
  // The status text starts at column 37, so 44 columns remain: 21 for this text and 23 blanks.
  // Comparing the blanks too shows that nothing else is left on the row.
  EXPECT_EQ(row(8).substr(36), "Neuron file: walk.nrn" + std::string(23, ' '));
  EXPECT_EQ(row(9).substr(36), "Environment file: arena.env" + std::string(17, ' '));
  EXPECT_EQ(row(10).substr(36), "Recording path: runs" + std::string(24, ' '));
  EXPECT_EQ(cellAttribute(platform.screen, 37, 8), 7);
}

TEST_F(MenuTest, LowerCaseLettersActLikeUpperCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"r", "Enter neuron file spec:"},
      {"W", "Write neuron file?"},
      {"w", "Write neuron file?"},
      {"e", "Enter number of food patches (0 - 3): 0"},
      {"i", "Enter x coordinate of bug (80 - 880): 500"},
      {"g", "Graph #1"},
      {"p", "Enter recording path:"},
  };
  for (const auto& [keys, prompt] : cases) {
    SCOPED_TRACE(keys);
    // Each script runs out inside its command, and the next pass enters the menu afresh on the
    // same session.
    runUntilKeysEnd(keys);
    EXPECT_EQ(text(1), prompt);
  }
}

TEST_F(MenuTest, KeysThatNameNoCommandChangeNothing) {
  drawMenu(*session);
  const platform::Screen before = platform.screen;
  for (uint16_t key : {platform::kKeyUp, platform::kKeyDown, platform::kKeyLeft,
                       platform::kKeyRight, platform::kKeyEnter, platform::kKeyEsc,
                       platform::functionKey(1), platform::keyForCharacter('x'),
                       platform::keyForCharacter('7'), platform::keyForCharacter(' ')})
    for (int repeat = 0; repeat < 3; ++repeat) backend.pushKey(key);
  platform.screen.cells[0][0].character = '#';  // a redraw would clear it
  // The commands are run without runMainMenu because drawMenu has already drawn the screen. The
  // exception shows that the 30 key presses were used up without one of them leaving the menu.
  EXPECT_THROW(runMenuCommands(*session), platform::ScriptExhausted);
  EXPECT_EQ(cellCharacter(platform.screen, 1, 1), '#');
  // The marker has to go before the comparison, which covers the attributes as well as the
  // characters.
  platform.screen.cells[0][0].character = ' ';
  EXPECT_EQ(std::memcmp(before.cells, platform.screen.cells, sizeof before.cells), 0);
}

TEST_F(MenuTest, QuitLeavesAtOnce) {
  backend.typeText("q");
  backend.typeText("e");  // never read
  runMainMenu(*session);
  // The one entry left is the e, so nothing was read after q.
  EXPECT_EQ(backend.pendingEntries(), 1u);
}

TEST_F(MenuTest, FailedRecordingMessageIsShownOnce) {
  session->recordingPathFailed = 1;
  drawMenu(*session);
  EXPECT_EQ(text(1), "Recording path not found, Press P to change");
  // Drawing the message also clears the flag. The next redraw, after the path dialog, therefore
  // shows an empty first row.
  EXPECT_EQ(session->recordingPathFailed, 0);
  runUntilKeysEnd("p\r");
  EXPECT_EQ(text(1), "");
}

TEST_F(MenuTest, StartSeedsWithTheLow16BitsOfTheClock) {
  startSession(*session, 0x12345678);
  // Equal first draws stand for equal seeds: of 0x12345678 only 0x5678 may count.
  Random expected;
  seedRandom(expected, 0x5678);
  EXPECT_EQ(drawRandom(session->trial.random), drawRandom(expected));
}

TEST_F(MenuTest, SimulateReturnsToTheMenuInTextMode) {
  runToQuit("s\x1bq");
  EXPECT_EQ(platform.screen.mode, platform::Mode::text);
  EXPECT_EQ(text(8), "    Read files");
  EXPECT_EQ(session->recordingPathFailed, 0);
}

}  // namespace
}  // namespace bug

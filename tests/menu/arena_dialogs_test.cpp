/*
 * Plays scripted keys into the main menu's environment dialog (e) and initial conditions dialog
 * (i), then checks the stored world or the screen. Scripts for runToQuit end with q, back in the
 * menu; scripts for runUntilKeysEnd stop in the middle of a question, so the screen can be read
 * there. The dialogs take answers in a fixed order and store each one as it is accepted. Within a
 * test the session keeps its world from script to script unless the test replaces it.
 */
#include "menu_fixture.h"

namespace bug {
namespace {

TEST_F(MenuTest, EnvironmentDialogStoresEveryValue) {
  // Patches come first, as x, y and size, then blocks as x and y: (10, 20, 30) and (956, 902,
  // 5000), then (700, 800), (0, 0) and (760, 805). The second patch and the third block sit on the
  // upper limits.
  runToQuit("e2\r10\r20\r30\r956\r902\r5000\r3\r700\r800\r0\r0\r760\r805\rq");
  EXPECT_EQ(world().patchCount, 2);
  EXPECT_EQ(world().foodPatches[0].x, 10);
  EXPECT_EQ(world().foodPatches[0].y, 20);
  EXPECT_EQ(world().foodPatches[0].size, 30);
  EXPECT_EQ(world().foodPatches[1].x, 956);
  EXPECT_EQ(world().foodPatches[1].y, 902);
  EXPECT_EQ(world().foodPatches[1].size, 5000);
  EXPECT_EQ(world().blockCount, 3);
  EXPECT_EQ(world().blocks[0].x, 700);
  EXPECT_EQ(world().blocks[0].y, 800);
  EXPECT_EQ(world().blocks[2].x, 760);
  EXPECT_EQ(world().blocks[2].y, 805);
}

TEST_F(MenuTest, EnvironmentDialogWithEnterEverywhereChangesNothing) {
  world().patchCount = 2;
  world().foodPatches[0] = {1, 2, 3};
  world().foodPatches[1] = {4, 5, 6};
  // Lies beyond patchCount, to show that the dialog leaves unused records alone.
  world().foodPatches[2] = {7, 8, 9};
  world().blockCount = 1;
  world().blocks[0] = {11, 12};
  // Ten Enters: the patch count, three for each of two patches, the block count and two for the
  // block.
  runToQuit("e\r\r\r\r\r\r\r\r\r\rq");
  EXPECT_EQ(world().patchCount, 2);
  EXPECT_EQ(world().foodPatches[1].size, 6);
  EXPECT_EQ(world().foodPatches[2].x, 7);
  EXPECT_EQ(world().blockCount, 1);
  EXPECT_EQ(world().blocks[0].y, 12);
}

TEST_F(MenuTest, EnvironmentDialogScreens) {
  struct Case {
    const char* keys;
    int row;
    const char* shown;
  };
  // An answer out of range brings the question back with the old value: 957 leaves 0 on row 2,
  // while the accepted 956 is shown there.
  const Case cases[] = {
      // No patches: Enter goes straight to the block count.
      {"e\r", 1, "Enter number of blocks (0 - 9): 0"},
      // 4 patches refused: asked again with the old count.
      {"e4\r", 1, "Enter number of food patches (0 - 3): 0"},
      {"e1\r", 1, "Food patch #1"},
      {"e1\r", 2, "Enter patch's x coordinate (0 - 956): 0"},
      {"e1\r957\r", 2, "Enter patch's x coordinate (0 - 956): 0"},
      {"e1\r956\r", 2, "Enter patch's x coordinate (0 - 956): 956"},
      {"e1\r956\r", 3, "Enter patch's y coordinate (0 - 902): 0"},
      {"e1\r\r\r", 4, "Enter size of patch (0 - 5000): 0"},
      {"e1\r\r\r\r", 1, "Enter number of blocks (0 - 9): 0"},
      {"e1\r\r\r\r", 2, ""},
      {"e\r2\r", 1, "Block #1"},
      {"e\r2\r\r\r", 1, "Block #2"},
      {"e\r2\r\r\r", 2, "Enter block's x coordinate (0 - 760): 0"},
      {"e\r2\r\r\r", 3, ""},
      {"e\r2\r\r806\r", 3, "Enter block's y coordinate (0 - 805): 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new session gives start values again; otherwise a count or coordinate from the case before
    // would show up as the old value.
    session = std::make_unique<Session>(platform);
    runUntilKeysEnd(c.keys);
    EXPECT_EQ(text(c.row), c.shown);
    EXPECT_EQ(text(8), "    Read files");  // the menu stays visible underneath
  }
}

TEST_F(MenuTest, EnvironmentCountsOutsideTheirRangesAreNeverStored) {
  world().blockCount = 5;
  // 12 is refused and the question stays open, so Esc is needed to leave the dialog before q can
  // reach the menu.
  runToQuit("e\r12\r\x1bq");
  EXPECT_EQ(world().blockCount, 5);
  runToQuit("e-1\r\x1bq");
  EXPECT_EQ(world().patchCount, 0);
  // Esc half-way keeps what was accepted before it.
  runToQuit("e1\r300\r\x1bq");
  EXPECT_EQ(world().patchCount, 1);
  EXPECT_EQ(world().foodPatches[0].x, 300);
}

TEST_F(MenuTest, InitialConditionsStoreAndShowBack) {
  runToQuit("i80\r820\r90\r100\rq");
  EXPECT_EQ(world().bug.x, 80.0f);
  EXPECT_EQ(world().bug.y, 820.0f);
  // Degrees become radians with 3.14159, computed in double and then narrowed to float. The
  // expected value takes the same steps, so exact equality holds.
  EXPECT_EQ(world().bug.heading, static_cast<float>(90 * 3.14159 / 180));
  EXPECT_EQ(world().bug.heading, 1.570795f);
  EXPECT_EQ(world().energy, 100.0f);

  // 30 degrees is stored just below 30 and shown back as 29.
  runToQuit("i\r\r30\r\rq");
  EXPECT_EQ(world().bug.heading, static_cast<float>(30 * 3.14159 / 180));
  EXPECT_EQ(world().energy, 100.0f);  // Enter at the energy ends the dialog
  runUntilKeysEnd("i\r\r");
  EXPECT_EQ(text(1), "Enter x coordinate of bug (80 - 880): 80");
  EXPECT_EQ(text(2), "Enter y coordinate of bug (80 - 820): 820");
  EXPECT_EQ(text(3), "Enter bug angle (0 - 359): 29");
}

// The value written back after an entry is the stored heading, truncated:
// I Enter Enter 30 Enter shows 29 on row 3 while the energy is asked.
TEST_F(MenuTest, TheTypedHeadingIsWrittenBackAsStored) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // 10 comes back as 9, written over the typed text: its 0 stays ("90").
  const Case cases[] = {{"30", "29 "}, {"90", "90 "}, {"0", "0  "}, {"359", "358"}, {"10", "90 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    session = std::make_unique<Session>(platform);
    runUntilKeysEnd(std::string("i\r\r") + c.typed + "\r");
    // The question takes 27 characters, which leaves three cells for the value and what remains of
    // the typed text.
    EXPECT_EQ(row(3).substr(0, 30), std::string("Enter bug angle (0 - 359): ") + c.shown);
    EXPECT_EQ(platform::rowText(platform.screen, 4).substr(0, 26), "Enter energy (100 - 999): ");
  }
}

TEST_F(MenuTest, InitialConditionRanges) {
  struct Case {
    const char* keys;
    float x;
    int shownRow;
    const char* shown;
  };
  const Case cases[] = {
      {"i79\r", 500.0f, 1, "Enter x coordinate of bug (80 - 880): 500"},
      {"i881\r", 500.0f, 1, "Enter x coordinate of bug (80 - 880): 500"},
      {"i880\r", 880.0f, 2, "Enter y coordinate of bug (80 - 820): 500"},
      {"i\r\r360\r", 500.0f, 3, "Enter bug angle (0 - 359): 0"},
      {"i\r\r\r99\r", 500.0f, 4, "Enter energy (100 - 999): 999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    session = std::make_unique<Session>(platform);
    runUntilKeysEnd(c.keys);
    EXPECT_EQ(world().bug.x, c.x);
    EXPECT_EQ(text(c.shownRow), c.shown);
  }
  // Reads the last case's session, where 99 was refused and the starting 999 stayed.
  EXPECT_EQ(world().energy, 999.0f);
}

TEST_F(MenuTest, EscInInitialConditionsKeepsEarlierAnswers) {
  runToQuit("i100\r\x1bq");
  EXPECT_EQ(world().bug.x, 100.0f);
  EXPECT_EQ(world().bug.y, 500.0f);
}

}  // namespace
}  // namespace bug

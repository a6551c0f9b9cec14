/*
 * Runs the key, delay and graphics mode calls of a Platform on a headless backend, with scripted
 * keys and a virtual clock in place of a user and real time. Tests queue keys and idle pauses
 * first, then poll or read them through the Platform. A script that runs out raises
 * ScriptExhausted, so a program waiting for input ends instead of hanging.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Members are built in the order declared, so backend must stay above the platform that is made
// from it.
struct Keyboard : ::testing::Test {
  HeadlessBackend backend;
  Platform platform{backend};
};

TEST_F(Keyboard, ReadTakesKeysInOrderAndTestOnlyLooks) {
  backend.typeText("aB");
  backend.pushKey(functionKey(1));
  EXPECT_EQ(testKey(platform), makeKey('a', 0x1E));
  EXPECT_EQ(testKey(platform), makeKey('a', 0x1E));
  // waitKey leaves the key in the queue too: the readKey after it still gets 'a'.
  EXPECT_EQ(waitKey(platform), makeKey('a', 0x1E));
  EXPECT_EQ(readKey(platform), makeKey('a', 0x1E));
  EXPECT_EQ(readKey(platform), makeKey('B', 0x30));
  EXPECT_EQ(readKey(platform), functionKey(1));
  EXPECT_EQ(testKey(platform), 0);
  // With nothing queued, a poll answers 0, but a call that has to wait could never return, so it
  // throws.
  EXPECT_THROW(readKey(platform), ScriptExhausted);
  EXPECT_THROW(waitKey(platform), ScriptExhausted);
}

TEST_F(Keyboard, IdlePausesDelayKeysForPollsButNotForBlockingReads) {
  backend.pushIdle(3);
  backend.pushKey(kKeyEsc);
  backend.pushIdle(5);
  backend.pushKey(kKeySpace);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(testKey(platform), 0);
  EXPECT_EQ(testKey(platform), kKeyEsc);
  EXPECT_EQ(readKey(platform), kKeyEsc);
  // The pause of 5 is still queued before the space; a blocking read passes over it at once and
  // uses it up, which leaves no entries.
  EXPECT_EQ(readKey(platform), kKeySpace);
  EXPECT_EQ(backend.pendingEntries(), 0u);
}

TEST_F(Keyboard, PollingAnExhaustedScriptEndsAtTheLimit) {
  backend.setIdlePollLimit(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(testKey(platform), 0);
  // The limit counts the empty polls allowed: three return 0 and the fourth throws.
  EXPECT_THROW(testKey(platform), ScriptExhausted);
}

TEST_F(Keyboard, DelayAdvancesTheVirtualClockAndPresents) {
  delay(platform, 20);
  delay(platform, 5);
  delay(platform, -3);
  EXPECT_EQ(backend.nowMs(), 25u);
  // The negative delay adds nothing to the clock, 20 + 5 = 25, yet still presents a frame.
  EXPECT_EQ(backend.presentCount(), 3);
}

TEST(Keys, CharactersAndNamedKeys) {
  struct Case {
    uint16_t key;
    uint8_t character;
    uint8_t scan;
  };
  // The scan code names the physical key, so '7' and '&' share 0x08 and differ only in character.
  // Control characters map back to their keys: 4 gives Ctrl+D.
  const Case cases[] = {
      {keyForCharacter('a'), 'a', 0x1E},
      {keyForCharacter('Z'), 'Z', 0x2C},
      {keyForCharacter('7'), '7', 0x08},
      {keyForCharacter('&'), '&', 0x08},
      {keyForCharacter('0'), '0', 0x0B},
      {keyForCharacter('.'), '.', 0x34},
      {keyForCharacter('?'), '?', 0x35},
      {keyForCharacter('\\'), '\\', 0x2B},
      {keyForCharacter(' '), 32, 0x39},
      {keyForCharacter('\r'), 13, 0x1C},
      {keyForCharacter(27), 27, 0x01},
      {keyForCharacter('\t'), 9, 0x0F},
      {keyForCharacter('\b'), 8, 0x0E},
      {keyForCharacter(4), kCtrlD, 0x20},
      {ctrlKey('s'), kCtrlS, 0x1F},
      {ctrlKey('D'), kCtrlD, 0x20},
      {functionKey(1), 0, 59},
      {functionKey(10), 0, 68},
      {kKeyUp, 0, 0x48},
      {kKeyDown, 0, 0x50},
      {kKeyLeft, 0, 0x4B},
      {kKeyRight, 0, 0x4D},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(characterCode(c.key), c.character) << std::hex << c.key;
    EXPECT_EQ(scanCode(c.key), c.scan) << std::hex << c.key;
  }
  // Numbers past F10 and Ctrl with a non-letter have no code here and give 0.
  EXPECT_EQ(functionKey(11), 0);
  EXPECT_EQ(ctrlKey('1'), 0);
}

TEST(GraphicsMode, EnteringClearsTheFrameAndResetsTheState) {
  HeadlessBackend backend;
  Platform platform{backend};
  // Spoils the pixels, colour and viewport first, so that the checks below can't pass on values
  // that were there from the start.
  platform.screen.pixels[10][10] = 4;
  platform.screen.graphics.colour = 3;
  platform.screen.graphics.viewport = Viewport{5, 5, 20, 20, false};
  ASSERT_EQ(enterGraphicsMode(platform), 0);
  EXPECT_EQ(platform.screen.mode, Mode::graphics);
  EXPECT_EQ(platform.screen.pixels[10][10], 0);
  const GraphicsState& state = platform.screen.graphics;
  EXPECT_EQ(state.colour, 15);
  EXPECT_EQ(state.viewport.right, 639);
  EXPECT_EQ(state.viewport.bottom, 349);
  EXPECT_TRUE(state.viewport.clip);
  EXPECT_EQ(state.justifyHorizontal, kLeftText);
  EXPECT_EQ(state.justifyVertical, kTopText);
  leaveGraphicsMode(platform);
  EXPECT_EQ(platform.screen.mode, Mode::text);
}

TEST(GraphicsMode, AFailureCodeLeavesTextModeWithAMessage) {
  HeadlessBackend backend;
  Platform platform{backend};
  // Makes the backend report a failure, which enterGraphicsMode must return while the screen stays
  // in text mode.
  backend.setGraphicsResult(kGraphicsNotDetected);
  EXPECT_EQ(enterGraphicsMode(platform), kGraphicsNotDetected);
  EXPECT_EQ(platform.screen.mode, Mode::text);
  EXPECT_STREQ(graphicsErrorMessage(kGraphicsNotDetected), "Graphics hardware not detected");
  // A code such as -99 must not come back as an empty message.
  EXPECT_STRNE(graphicsErrorMessage(-99), "");
}

}  // namespace
}  // namespace platform

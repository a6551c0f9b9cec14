// The keys of the playback and continuous playback at its pace.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include "playback/playback_loop.h"
#include "playback_support.h"
#include "run_test_support.h"

namespace playback {
namespace {

using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeySpace;
using test::HandRecording;
using test::Scratch;
using test::Session;

// Plays a recording of 30 frames with keys queued beforehand in the headless backend. A test
// queues its keys, calls play() and then looks at the player, the screen or the title.
class PlaybackKeys : public ::testing::Test {
 protected:
  // Some tests call this again for a fresh session, since delay, pace and position would otherwise
  // carry over.
  void SetUp() override {
    HandRecording recording;
    for (int i = 0; i < 30; ++i) {
      recording.frames.push_back(test::figureFrame(static_cast<int16_t>(100 + 5 * i), 150));
    }
    path = scratch.path("ns1.sav");
    test::writeBytes(path, recording.bytes());
    session = std::make_unique<Session>(path);
    ASSERT_EQ(session->message, "");
  }
  void type(std::string_view text) { session->backend.typeText(text); }
  void key(uint16_t code) { session->backend.pushKey(code); }
  // Runs the playback on the script so far and Esc.
  void play() {
    // Ends the run; all other keys must be queued before play() is called.
    key(kKeyEsc);
    const Stop stop = runPlayback(*session->platform, *session->player);
    EXPECT_EQ(stop.message, "");
    // A key left over would mean that the playback ended before it had read the whole script.
    EXPECT_EQ(session->backend.pendingEntries(), 0u);
  }
  bool speedSignShown() {
    return bug::test::showsText(session->screen(), 266, 336, "+/", 3) &&
           bug::test::showsText(session->screen(), 282, 336, "-:Speed", 3);
  }
  // Only the "+/" part disappears at delay zero; the "-:Speed" beside it stays.
  bool speedSignGone() {
    return bug::test::regionBlank(session->screen(), 266, 336, 281, 348) &&
           bug::test::showsText(session->screen(), 282, 336, "-:Speed", 3);
  }

  // Declared before session and therefore destroyed after it, so the directory outlives the
  // player.
  Scratch scratch;
  std::string path;
  std::unique_ptr<Session> session;
};

TEST_F(PlaybackKeys, MinusThreeTimesAndPlusOnceGiveFourMillisecondsAndPlusSign) {
  // Each minus adds 2 ms and each plus takes 2 away: 2, 4, 6, then 4.
  type("---+");
  play();
  EXPECT_EQ(session->player->stepDelay, 4);
  EXPECT_TRUE(speedSignShown());
}

TEST_F(PlaybackKeys, PlusBackToZeroRemovesThePlusSignAndStopsThere) {
  // Three of the five plus keys bring 6 ms down to 0; the other two must not take it below.
  type("---+++++");
  play();
  EXPECT_EQ(session->player->stepDelay, 0);
  EXPECT_TRUE(speedSignGone());
}

TEST_F(PlaybackKeys, SpaceShowsOneFrameAndOtherKeysDoNothing) {
  key(kKeySpace);
  key(kKeySpace);
  type("xq7");
  key(platform::functionKey(1));
  play();
  EXPECT_EQ(session->player->frameIndex, 2);
  EXPECT_EQ(session->player->stepDelay, 0);
}

TEST_F(PlaybackKeys, ContinuousPlaybackKeepsTheRecordedPaceAndAddsTheDelay) {
  // Each case: keys before Enter, then 9 frames without a key, then Space.
  const struct {
    const char* before;
    uint64_t elapsedMs;
  } cases[] = {{"", 9 * 20}, {"--", 9 * (20 + 4)}, {"p", 0}, {"p--", 9 * 4}};
  // Enter shows the first frame and each of the 9 idle polls one more, which makes 10 frames with
  // 9 waits. With "--" a wait is 20 + 4 ms, 216 in all; after "p" the 20 ms drop out and only the
  // delay is left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    SetUp();
    type(c.before);
    key(kKeyEnter);
    session->backend.pushIdle(9);
    key(kKeySpace);
    const uint64_t start = session->backend.nowMs();
    play();
    EXPECT_EQ(session->player->frameIndex, 10);
    EXPECT_EQ(session->backend.nowMs() - start, c.elapsedMs);
  }
}

// The discarded keys still count as polls: one frame for Enter, one for each speed key and three
// idle ones make 6. Space then stops without showing another.
TEST_F(PlaybackKeys, SpeedKeysDuringContinuousPlaybackAreDiscarded) {
  key(kKeyEnter);
  type("-");
  session->backend.pushIdle(3);
  type("+");
  key(kKeySpace);
  play();
  EXPECT_EQ(session->player->stepDelay, 0);
  EXPECT_EQ(session->player->frameIndex, 6);
}

TEST_F(PlaybackKeys, EscDuringContinuousPlaybackEnds) {
  key(kKeyEnter);
  // One frame from Enter and 40 from the idle polls make 41, and 41 - 30 = 11.
  session->backend.pushIdle(40);
  // play() adds the Esc that ends the continuous playback.
  play();
  // 41 frames of 30: started again after the 30th.
  EXPECT_EQ(session->player->frameIndex, 11);
}

TEST_F(PlaybackKeys, PaceKeySwitchesAndTheTitleShowsIt) {
  type("P");
  play();
  EXPECT_EQ(session->backend.title(), "playback - frame 0/30 - 0.00 s - pace max");
  // A new session is back at the recorded pace, although the one before had been switched.
  SetUp();
  play();
  EXPECT_EQ(session->backend.title(), "playback - frame 0/30 - 0.00 s - pace 1x");
}

TEST(PlaybackGraphics, AFailedGraphicsModeEndsWithStatusOne) {
  Scratch scratch;
  HandRecording recording;
  recording.frames.assign(10, test::figureFrame(100, 100));
  const std::string path = scratch.path("ns1.sav");
  test::writeBytes(path, recording.bytes());
  // runPlayback ends the process here, so the block runs in a child process and the test program
  // survives.
  EXPECT_EXIT(
      {
        Session session(path);
        session.backend.setGraphicsResult(platform::kGraphicsNotDetected);
        runPlayback(*session.platform, *session.player);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace playback

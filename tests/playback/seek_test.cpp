// Seeking: after any sequence of seek keys the screen is the one that
// stepping forward from the start to the same position shows, pixel for
// pixel; the title names the frame and its time.
#include "playback/seek.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "playback/playback_loop.h"
#include "playback/seek_keys.h"
#include "playback_support.h"

namespace playback {
namespace {

using namespace platform;
using test::Scratch;
using test::Session;

// A minute of the forager, which finds a patch and eats from it after some
// 20 s: long enough for several groups of frames in a store of 3 blocks
// (600 frames a group) and for thinned keyframes.
constexpr int kFrames = 3000;

// One key of a sequence: a key code, or text typed key by key.
struct Key {
  uint16_t code = 0;
  const char* text = nullptr;
};
Key k(uint16_t code) {
  return {code, nullptr};
}
Key t(const char* text) {
  return {0, text};
}
std::vector<Key> repeat(uint16_t code, int times) {
  return std::vector<Key>(times, k(code));
}
std::vector<Key> join(std::initializer_list<std::vector<Key>> parts) {
  std::vector<Key> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

struct SeekCase {
  const char* name;
  std::vector<Key> keys;
  int64_t position;  // frames shown since the start screen
  bool delayShown;   // "+/" on the status line
};

class Seeking : public ::testing::Test {
 protected:
  void SetUp() override {
    path = scratch.path("ns2.sav");
    auto forager = std::make_unique<bug::Trial>();
    bug::scenes::loadExample(*forager, "forager");
    forager->world.energy = 400;
    bug::seedRandom(forager->random, 1);
    test::recordRun(*forager, path, kFrames);
  }
  // The playback after the keys and Esc.
  std::unique_ptr<Session> play(const std::vector<Key>& keys) {
    auto session = std::make_unique<Session>(path, 4);
    EXPECT_EQ(session->message, "");
    for (const Key& key : keys) {
      if (key.text != nullptr) {
        session->backend.typeText(key.text);
      } else {
        session->backend.pushKey(key.code);
      }
    }
    session->backend.pushKey(kKeyEsc);
    EXPECT_EQ(runPlayback(*session->platform, *session->player).message, "");
    EXPECT_EQ(session->backend.pendingEntries(), 0u);
    return session;
  }

  Scratch scratch;
  std::string path;
};

TEST_F(Seeking, AnySequenceOfSeekKeysShowsTheScreenOfSteppingForwardThere) {
  const uint16_t G = keyForCharacter('g');
  const std::vector<SeekCase> cases = {
      {"right", repeat(kKeyRight, 3), 3, false},
      {"right and left", join({repeat(kKeyRight, 5), repeat(kKeyLeft, 2)}), 3, false},
      {"left at the start", repeat(kKeyLeft, 2), 0, false},
      {"down and up", join({repeat(kKeyDown, 3), {k(kKeyUp)}}), 20, false},
      {"up below the start",
       join({repeat(kKeyDown, 1), repeat(kKeyRight, 3), {k(kKeyUp)}, {k(kKeyUp)}}), 0, false},
      {"page down and up", join({repeat(kKeyPageDown, 3), {k(kKeyPageUp)}}), 100, false},
      {"end", {k(kKeyEnd)}, kFrames - 1, false},
      {"end and back", {k(kKeyEnd), k(kKeyLeft), k(kKeyUp)}, kFrames - 12, false},
      {"past the end", {k(kKeyEnd), k(kKeyRight)}, kFrames, false},
      {"into the second pass", join({{k(kKeyEnd)}, repeat(kKeyRight, 6), {k(kKeyLeft)}}),
       kFrames + 4, false},
      {"second pass, then end", {k(kKeyEnd), k(kKeyPageDown), k(kKeyEnd)}, 2 * kFrames - 1, false},
      {"home", {k(kKeyEnd), k(kKeyPageDown), k(kKeyHome)}, 0, false},
      {"typed time", {k(G), t("12.5"), k(kKeyEnter)}, 625, false},
      {"typed time then a frame back", {k(G), t("12.5"), k(kKeyEnter), k(kKeyLeft)}, 624, false},
      {"typed time rounds to a frame", {k(G), t("0.03"), k(kKeyEnter)}, 2, false},
      {"typed time past the end", {k(G), t("999"), k(kKeyEnter)}, kFrames - 1, false},
      {"typed time edited", {k(G), t("1x23"), k(kKeyBackspace), k(kKeyEnter)}, 600, false},
      {"typed time left with Esc", {k(kKeyRight), k(G), t("40"), k(kKeyEsc)}, 1, false},
      {"far back across groups",
       {k(G), t("50"), k(kKeyEnter), k(G), t("3"), k(kKeyEnter)},
       150,
       false},
      {"back into the meal",
       {k(G), t("25"), k(kKeyEnter), k(G), t("21.2"), k(kKeyEnter)},
       1060,
       false},
      {"space and enter then back",
       {k(kKeySpace), k(kKeySpace), k(kKeyEnter), k(kKeySpace), k(kKeyLeft)},
       2,
       false},
      {"delay sign kept", join({{t("-")}, repeat(kKeyPageDown, 2), {k(kKeyHome)}}), 0, true},
      {"delay sign gone", join({{t("--++")}, repeat(kKeyRight, 7), {k(kKeyUp)}}), 0, false},
  };
  for (const SeekCase& c : cases) {
    // The screen at the position, and three frames later, which shows that
    // the player's state came along with the screen.
    for (int after : {0, 3}) {
      SCOPED_TRACE(std::string(c.name) + " +" + std::to_string(after));
      auto keys = c.keys;
      for (int i = 0; i < after; ++i) keys.push_back(k(kKeyRight));
      auto sought = play(keys);
      // Stepping forward from the start, with the same delay keys first.
      std::vector<Key> forward;
      if (c.delayShown) forward.push_back(t("-"));
      for (int64_t i = 0; i < c.position + after; ++i) forward.push_back(k(kKeySpace));
      auto stepped = play(forward);
      EXPECT_EQ(sought->backend.title(), stepped->backend.title());
      const Screen& a = sought->screen();
      const Screen& b = stepped->screen();
      int differing = 0;
      for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) differing += a.pixels[y][x] != b.pixels[y][x];
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST_F(Seeking, TheTitleShowsTheFrameItsTimeAndThePace) {
  EXPECT_EQ(play({k(kKeyPageDown), k(kKeyRight), k(kKeyRight)})->backend.title(),
            "playback - frame 52/3000 - 1.04 s - pace 1x");
  EXPECT_EQ(play({t("p"), k(kKeyEnd)})->backend.title(),
            "playback - frame 2999/3000 - 59.98 s - pace max");
  // After the last frame the playback starts again: frame 0 of the next pass.
  EXPECT_EQ(play({k(kKeyEnd), k(kKeySpace)})->backend.title(),
            "playback - frame 0/3000 - 0.00 s - pace 1x");
}

TEST_F(Seeking, KeyframesStayFewAndSeeksShowFewFrames) {
  auto session = std::make_unique<Session>(path, 4);
  session->start();
  Seeker seeker;
  startSeeker(seeker, session->screen(), *session->player);
  ASSERT_EQ(seekTo(session->screen(), *session->player, seeker, 5 * kFrames).message, "");
  EXPECT_LE(seeker.keyframes.size(), kMaxKeyframes);
  EXPECT_LE(seeker.spacing, 5 * kFrames / 32);
  for (size_t i = 0; i < seeker.keyframes.size(); ++i) {
    EXPECT_EQ(seeker.keyframes[i].shown, static_cast<int64_t>(i) * seeker.spacing);
  }
}

TEST(TypedTime, DecimalSecondsToTheNearestFrame) {
  const struct {
    const char* text;
    int64_t frames;
  } cases[] = {{"0", 0},     {"12", 600}, {"12.5", 625}, {".04", 2}, {"0.01", 1},
               {"0.009", 0}, {"7.", 350}, {"", -1},      {".", -1},  {"1.2.3", -1}};
  for (const auto& c : cases) EXPECT_EQ(typedTimeFrames(c.text), c.frames) << c.text;
}

}  // namespace
}  // namespace playback

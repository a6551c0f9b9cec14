// The window title of a run: the gait, the stepping frequency and the speed
// of the last two simulated seconds, renewed a few times a second while the
// run goes on; the run screen stays as the run step draws it.
#include "simulator/run/live_gait.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "run_test_support.h"
#include "scenes/scenes.h"
#include "simulator/run/run_step.h"
#include "simulator/run/simulate.h"

namespace bug {
namespace {

struct TitleBackend : platform::HeadlessBackend {
  std::vector<std::string> titles;
  void setTitle(const std::string& title) override { titles.push_back(title); }
};

std::unique_ptr<Trial> walker() {
  auto trial = test::makeTrial();
  scenes::loadExample(*trial, "walker");
  scenes::driveCommandNeuron(*trial, 4.0f);
  seedRandom(trial->random, 4);
  return trial;
}

TEST(LiveGait, TheTitleShowsTheGaitOfTheLastTwoSecondsWhileTheRunGoesOn) {
  TitleBackend backend;
  platform::Platform window(backend);
  auto trial = walker();
  ScreenSettings settings;  // paced at 1x: a tick takes 5 ms
  backend.pushKey(platform::kKeyEnter);
  backend.pushIdle(1000);
  backend.pushKey(platform::kKeySpace);
  backend.pushKey(platform::kKeyEsc);
  simulate(window, *trial, settings, "");

  // 1001 ticks, 5 s: a note every 250 ms.
  std::vector<std::string> notes;
  for (const std::string& title : backend.titles) {
    if (title.rfind("simulator - pace 1x - ", 0) == 0) notes.push_back(title.substr(22));
  }
  ASSERT_GE(notes.size(), 18u);
  ASSERT_LE(notes.size(), 21u);
  EXPECT_EQ(notes.back().rfind("tripod ", 0), 0u) << notes.back();
  EXPECT_NE(notes.back().find(" Hz "), std::string::npos);
  EXPECT_NE(notes.back().find(" units/s"), std::string::npos);
  EXPECT_EQ(backend.titles.back(), "simulator");

  // The same 1001 steps without a window draw the same screen.
  auto same = walker();
  LinkError error;
  ASSERT_TRUE(startTrial(*same, error));
  auto screen = test::blankScreen();
  ScreenSettings sameSettings;
  RunState run(sameSettings);
  drawRunStart(*screen, *same, run);
  for (int t = 0; t < 1001; ++t) runStep(*screen, *same, run);
  EXPECT_EQ(std::memcmp(screen->pixels, window.screen.pixels, sizeof screen->pixels), 0);
}

TEST(LiveGait, TheNoteTakesTheLatestTwoSecondsOnly) {
  auto trial = walker();
  LinkError error;
  ASSERT_TRUE(startTrial(*trial, error));
  LiveGait gait;
  startLiveGait(gait, *trial);
  EXPECT_EQ(liveGaitNote(gait), "");
  std::vector<experiments::Observation> all{experiments::observe(*trial)};
  for (int t = 0; t < 1000; ++t) {
    stepTrial(*trial);
    observeLiveGait(gait, *trial);
    all.push_back(experiments::observe(*trial));
  }
  const std::vector<experiments::Observation> last(all.end() - 401, all.end());
  const experiments::Metrics m = experiments::metricsOf(last);
  char expected[80];
  std::snprintf(expected, sizeof expected, "%s %.1f Hz %.1f units/s", experiments::gaitName(m.gait),
                *m.steppingFrequency, *m.meanSpeed);
  EXPECT_EQ(liveGaitNote(gait), expected);
  EXPECT_EQ(std::string(experiments::gaitName(m.gait)), "tripod");
}

}  // namespace
}  // namespace bug

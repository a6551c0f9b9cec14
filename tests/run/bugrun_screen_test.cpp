// bugrun --record and --screenshot against the simulator's own run of the
// same files and seed.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/keys.h"
#include "run_test_support.h"
#include "scenes/scenes.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"
#include "simulator/run/simulate.h"

namespace bug {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BugrunScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("bugrun_screen_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    scenes::buildFeatureNetwork(*sim);
    scenes::buildArena(*sim);
    test::setVariablePlot(*sim, 0, "PL1", kVariableV, 50);
    test::setVariablePlot(*sim, 1, "SL1", kVariableF, 1);
    sim->settings.graphSpecs[2].kind = kGraphGait;
    ASSERT_EQ(writeNeuronFile((dir / "walker.nrn").string(), sim->network), "");
    ASSERT_EQ(
        writeEnvironmentFile((dir / "arena.env").string(), sim->world, sim->settings.graphSpecs),
        "");
    seedRandom(sim->random, 5);
  }
  void TearDown() override { fs::remove_all(dir); }

  int bugrun(const std::string& arguments) {
    const std::string command = std::string(BUGRUN_PATH) + " " + (dir / "walker.nrn").string() +
                                " " + (dir / "arena.env").string() + " --seed 5 " + arguments +
                                " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string errors() {
    const auto bytes = fileBytes(dir / "err");
    return {bytes.begin(), bytes.end()};
  }
  // The simulator's run: F1 when recording, then 100 Space presses (200
  // ticks), Esc.
  void simulateInProcess(bool record) {
    if (record) h.backend.pushKey(platform::functionKey(1));
    for (int i = 0; i < 100; ++i) h.backend.pushKey(platform::kKeySpace);
    h.backend.pushKey(platform::kKeyEsc);
    if (record) h.backend.pushKey(platform::kKeyEsc);
    ASSERT_EQ(simulate(*h.platform, *sim, screenSettings, dir.string()), 0);
  }

  fs::path dir;
  test::Headless h;
  std::unique_ptr<Trial> sim = test::makeTrial();
  ScreenSettings screenSettings;
};

TEST_F(BugrunScreen, RecordWritesTheSimulatorsRecording) {
  ASSERT_EQ(bugrun("--ticks 200 --record " + (dir / "run.sav").string()), 0) << errors();
  simulateInProcess(true);
  const auto recorded = fileBytes(dir / "run.sav");
  EXPECT_EQ(recorded.size(), 125u + 50 * 86);
  EXPECT_EQ(recorded, fileBytes(dir / "ns1.sav"));
}

TEST_F(BugrunScreen, ScreenshotShowsTheRunScreenAtTheEnd) {
  const fs::path png = dir / "end.png";
  ASSERT_EQ(bugrun("--ticks 200 --screenshot " + png.string()), 0) << errors();
  simulateInProcess(false);
  auto expected = std::make_unique<platform::Frame>();
  platform::composeFrame(h.screen(), false, *expected);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
  image.format = PNG_FORMAT_RGB;
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 350u);
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  int differing = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const platform::Rgb& want = platform::kPalette[expected->pixels[y][x] & 15];
      const uint8_t* got = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
      differing += got[0] != want.red || got[1] != want.green || got[2] != want.blue;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(test::showsText(h.screen(), 10, 336, "Enter:Run", 3));
}

TEST_F(BugrunScreen, RefusedRecordings) {
  EXPECT_EQ(bugrun("--ticks 10 --display-interval 4 --record " + (dir / "a.sav").string()), 1);
  EXPECT_NE(errors().find("--display-interval 2"), std::string::npos) << errors();
  EXPECT_EQ(bugrun("--ticks 10 --record " + (dir / "missing" / "a.sav").string()), 1);
  EXPECT_NE(errors().find("a.sav: "), std::string::npos) << errors();
  EXPECT_FALSE(fs::exists(dir / "a.sav"));
}

}  // namespace
}  // namespace bug

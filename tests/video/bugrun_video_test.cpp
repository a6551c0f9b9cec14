// bugrun --video beside the run's other outputs: one frame per 8 ticks, the
// last one showing the run's last screen, as the screenshot does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/png_file.h"
#include "run_test_support.h"
#include "scenes/scenes.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"
#include "tests/support/scratch_dir.h"
#include "video_support.h"

namespace bug {
namespace {

namespace fs = std::filesystem;
using video::test::contents;

// Runs the bugrun program as a separate process on a network and an arena that SetUp writes to the
// scratch folder, then checks the files it leaves there. The first test asks for a video, a CSV, a
// recording and a screenshot in one run and compares the video's last frame with the screenshot.
// The second gives a video path in a folder that does not exist and expects no output at all.
class BugrunVideo : public ::testing::Test, public test::ScratchDir {
 protected:
  void SetUp() override {
    auto sim = test::makeTrial();
    scenes::buildFeatureNetwork(*sim);
    scenes::buildArena(*sim);
    test::setVariablePlot(*sim, 0, "PL1", kVariableV, 50);
    // The graph specs are saved in the environment file with the world, so this has to be set
    // before the write below.
    sim->settings.graphSpecs[2].kind = kGraphGait;
    // The writers return an empty string on success; a fatal failure here keeps the test body from
    // running.
    ASSERT_EQ(writeNeuronFile((dir / "bug.nrn").string(), sim->network), "");
    ASSERT_EQ(
        writeEnvironmentFile((dir / "arena.env").string(), sim->world, sim->settings.graphSpecs),
        "");
  }
  int bugrun(const std::string& arguments) {
    return video::test::run(std::string(BUGRUN_PATH) + " " + (dir / "bug.nrn").string() + " " +
                                (dir / "arena.env").string() + " --seed 5 " + arguments,
                            dir);
  }
};

// The screenshot as palette indices.
std::unique_ptr<platform::Frame> pngFrame(const fs::path& png) {
  std::vector<uint8_t> rgb;
  std::string error;
  EXPECT_TRUE(platform::readPngRgb(png.string(), rgb, error)) << error;
  auto frame = std::make_unique<platform::Frame>();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * platform::kScreenWidth + x) * 3];
      for (uint8_t i = 0; i < 16; ++i) {
        const platform::Rgb c = platform::kPalette[i];
        // The screenshot must match a palette colour exactly; unlike the video's pixels, no
        // nearest colour is sought.
        if (c.red == p[0] && c.green == p[1] && c.blue == p[2]) frame->pixels[y][x] = i;
      }
    }
  }
  return frame;
}

TEST_F(BugrunVideo, AFramePerEightTicksEndingOnTheLastScreenBesideTheOtherOutputs) {
  const fs::path video = dir / "run.mp4";
  ASSERT_EQ(bugrun("--ticks 203 --video " + video.string() + " --csv " +
                   (dir / "run.csv").string() + " --record " + (dir / "run.sav").string() +
                   " --screenshot " + (dir / "end.png").string()),
            0)
      << contents(dir / "err");
  // These are read before probe and decodeFrame, which send their own output to the same out and
  // err files.
  EXPECT_EQ(contents(dir / "err"), "");
  EXPECT_EQ(contents(dir / "out").rfind("ticks=203 ", 0), 0u);

  auto info = video::test::probe(video, dir);
  // 25 frames of 8 ticks and one for the last 3 ticks.
  EXPECT_EQ(info["nb_read_frames"], "26");
  // 26 frames of 0.04 s make 1.04 s: the last frame is shown in full though it covers only 3
  // ticks.
  EXPECT_NEAR(std::atof(info["format.duration"].c_str()), 1.04, 1e-3);
  EXPECT_EQ(info["sample_aspect_ratio"], "35:48");
  // Frames count from 0, so 25 is the 26th and last.
  const auto last = video::test::decodeFrame(video, 25, dir);
  // A decoded frame of the wrong size gives -1, so it fails here too.
  EXPECT_EQ(video::test::wrongPixels(last, *pngFrame(dir / "end.png")), 0);

  // The other outputs as without --video: 50 recorded frames, a CSV row per
  // tick and the header.
  EXPECT_EQ(fs::file_size(dir / "run.sav"), 125u + 50u * 86u);
  const std::string csv = contents(dir / "run.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 205);
}

TEST_F(BugrunVideo, ABadVideoPathEndsBeforeTheRunAndLeavesNothing) {
  EXPECT_EQ(bugrun("--ticks 20 --video " + (dir / "none" / "run.webm").string() + " --csv " +
                   (dir / "run.csv").string()),
            1);
  const std::string message = contents(dir / "err");
  EXPECT_EQ(message, "bugrun: Cannot write " + (dir / "none" / "run.webm").string() +
                         ": No such file or directory\n");
  EXPECT_FALSE(fs::exists(dir / "run.csv"));
  // The missing parent folder is not created either.
  EXPECT_FALSE(fs::exists(dir / "none"));
}

}  // namespace
}  // namespace bug

// playback FILE --video OUT: the frames, size, aspect and duration of the
// video as ffprobe reads them, the decoded frames against the headless
// screen, and the failures that leave nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/frame.h"
#include "platform/media/progress_bar.h"
#include "platform/media/video_file.h"
#include "playback_support.h"
#include "video_support.h"

namespace playback {
namespace {

namespace fs = std::filesystem;
using video::test::contents;
using video::test::run;

constexpr int kFrames = 120;

class PlaybackVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    recording = scratch.path("ns1.sav");
    test::recordWalker(recording, kFrames);
  }
  int playback(const std::string& arguments) {
    return run(std::string(PLAYBACK_PATH) + " " + arguments, scratch.dir);
  }
  std::string errors() { return contents(scratch.dir / "err"); }
  // The headless screen after n frames were shown.
  std::unique_ptr<platform::Frame> screenAfter(int n) {
    test::Session session(recording);
    session.start();
    session.step(n);
    auto frame = std::make_unique<platform::Frame>();
    platform::composeFrame(session.screen(), false, *frame);
    return frame;
  }
  // The files in the scratch folder besides the recording and the outputs
  // of the programs run.
  std::vector<std::string> otherFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch.dir)) {
      const std::string name = entry.path().filename().string();
      if (name != "ns1.sav" && name != "out" && name != "err") names.push_back(name);
    }
    return names;
  }

  test::Scratch scratch;
  std::string recording;
};

struct KindCase {
  const char* ending;
  const char* codec;
  const char* aspect;  // as the container stores it
  bool exact;          // lossless colours
};

class PlaybackVideoKinds : public PlaybackVideo, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PlaybackVideoKinds, HoldsEverySecondFrameDoubledAt25PerSecondAndShowsTheScreen) {
  const KindCase c = GetParam();
  const fs::path out = scratch.dir / (std::string("run") + c.ending);
  ASSERT_EQ(playback(recording + " --video " + out.string()), 0) << errors();
  // Standard error is not a terminal: no progress bar.
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(contents(scratch.dir / "out"), "");

  auto info = video::test::probe(out, scratch.dir);
  EXPECT_EQ(info["codec_name"], c.codec);
  EXPECT_EQ(info["width"], "1280");
  EXPECT_EQ(info["height"], "700");
  EXPECT_EQ(info["sample_aspect_ratio"], c.aspect);
  EXPECT_EQ(info["r_frame_rate"], "25/1");
  EXPECT_EQ(info["nb_read_frames"], std::to_string(kFrames / 2));
  // 20 ms a recorded frame.
  EXPECT_NEAR(std::atof(info["format.duration"].c_str()), kFrames * 0.02, 1e-3);

  // Frame i is the screen after 2 i frames were shown: the start screen, the
  // second frame, one in the middle of a sweep, the last but one.
  for (int n : {0, 1, 28, kFrames / 2 - 1}) {
    SCOPED_TRACE("frame " + std::to_string(n));
    const auto rgb = video::test::decodeFrame(out, n, scratch.dir);
    const auto expected = screenAfter(2 * n);
    if (c.exact) {
      EXPECT_EQ(video::test::inexactPixels(rgb, *expected), 0);
    } else {
      EXPECT_EQ(video::test::wrongPixels(rgb, *expected), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlaybackVideoKinds,
                         ::testing::Values(KindCase{".mp4", "h264", "35:48", false},
                                           KindCase{".webm", "vp9", "933:1280", false},
                                           KindCase{".gif", "gif", "23:32", true}),
                         [](const auto& info) { return std::string(info.param.ending + 1); });

// Each case: the --video argument (made from the scratch folder), what the
// one-line message on standard error holds. Nothing is left behind.
TEST_F(PlaybackVideo, ABadOutputGivesOneLineAndLeavesNothing) {
  fs::create_directories(scratch.dir / "folder.mp4");
  const struct {
    std::string argument;
    const char* reason;
  } cases[] = {
      {(scratch.dir / "missing" / "run.mp4").string(), "No such file or directory"},
      {(scratch.dir / "run.avi").string(), "ends in .mp4, .webm or .gif"},
      {(scratch.dir / "run").string(), "ends in .mp4, .webm or .gif"},
      {(scratch.dir / "folder.mp4").string(), "Is a directory"},
      {"", "--video needs the name of the video file"},
  };
  // The recording under a video's name is not replaced by its video.
  fs::copy_file(recording, scratch.dir / "ns1.mp4");
  EXPECT_EQ(playback(scratch.path("ns1.mp4") + " --video " + scratch.path("ns1.mp4")), 1);
  EXPECT_NE(errors().find("would overwrite the input"), std::string::npos) << errors();
  EXPECT_EQ(contents(scratch.dir / "ns1.mp4"), contents(recording));
  fs::remove(scratch.dir / "ns1.mp4");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::string option = c.argument.empty() ? "--video" : "--video " + c.argument;
    EXPECT_EQ(playback(recording + " " + option), 1);
    const std::string message = errors();
    EXPECT_EQ(message.rfind("playback: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_EQ(otherFiles(), std::vector<std::string>{"folder.mp4"});
    EXPECT_TRUE(fs::is_empty(scratch.dir / "folder.mp4"));
  }
}

TEST_F(PlaybackVideo, AMissingEncoderGivesOneLineAndKeepsTheEarlierFile) {
  const std::string path = scratch.path("run.mp4");
  test::writeBytes(path, {'o', 'l', 'd'});
  for (const platform::VideoKind kind :
       {platform::VideoKind{".mp4", "mp4", "no-such-encoder"},
        platform::VideoKind{".mp4", "no-such-format", "libx264"}}) {
    platform::VideoFile video;
    const std::string message = platform::openVideoFile(video, path, kind);
    EXPECT_EQ(message.rfind("Cannot write " + path + ": the FFmpeg libraries have no ", 0), 0u)
        << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_EQ(otherFiles(), std::vector<std::string>{"run.mp4"});
    EXPECT_EQ(contents(path), "old");
  }
}

TEST_F(PlaybackVideo, ARecordingThatCannotBePlayedGivesItsMessageAndNoVideo) {
  test::writeBytes(scratch.path("short.sav"), {0x55, 0x6F, 0x01, 0x00});
  EXPECT_EQ(playback(scratch.path("short.sav") + " --video " + scratch.path("run.mp4")), 1);
  EXPECT_EQ(contents(scratch.dir / "out"), "File too short\n");
  EXPECT_FALSE(fs::exists(scratch.path("run.mp4")));
}

TEST_F(PlaybackVideo, TheProgressBarGoesToATerminal) {
  if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script program";
  const std::string out = scratch.path("run.gif");
  // script gives the program a terminal and copies what it shows to out.
  ASSERT_EQ(run("script -qec '" + std::string(PLAYBACK_PATH) + " " + recording + " --video " + out +
                    "' /dev/null",
                scratch.dir),
            0)
      << errors();
  const std::string shown = contents(scratch.dir / "out");
  EXPECT_NE(shown.find(out + " [" + std::string(30, '#') + "] 100% 60/60"), std::string::npos)
      << shown;
  EXPECT_TRUE(fs::exists(out));
}

TEST(ProgressLine, ShowsTheShareDoneAsABarAndFigures) {
  const struct {
    int64_t done, total;
    const char* line;
  } cases[] = {
      {0, 120, "v.mp4 [                              ]   0% 0/120"},
      {60, 120, "v.mp4 [###############               ]  50% 60/120"},
      {119, 120, "v.mp4 [############################# ]  99% 119/120"},
      {120, 120, "v.mp4 [##############################] 100% 120/120"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::progressLine("v.mp4", c.done, c.total), c.line);
  }
}

}  // namespace
}  // namespace playback

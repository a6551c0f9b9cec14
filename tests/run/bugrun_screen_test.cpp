// bugrun --record and --screenshot against the simulator's own run of the
// same files and seed.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/keys.h"
#include "run_test_support.h"
#include "scenes/scenes.h"
#include "simulator/files/environment_file.h"
#include "simulator/files/neuron_file.h"
#include "simulator/run/simulate.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace bug {
namespace {

namespace fs = std::filesystem;

using test::fileBytes;

// Runs the same experiment twice, once as the separate bugrun program and once through simulate in
// this process, so that their files and pictures can be compared. SetUp writes the network and
// arena to files for bugrun, while the in-process run uses the objects they were written from.
class BugrunScreen : public ::testing::Test, public test::ScratchDir {
 protected:
  void SetUp() override {
    scenes::buildFeatureNetwork(*sim);
    scenes::buildArena(*sim);
    test::setVariablePlot(*sim, 0, "PL1", kVariableV, 50);
    test::setVariablePlot(*sim, 1, "SL1", kVariableF, 1);
    sim->settings.graphSpecs[2].kind = kGraphGait;
    // The writers return an error text, so an empty string means success. ASSERT stops the set-up
    // here, as without these files each bugrun call would fail.
    ASSERT_EQ(writeNeuronFile((dir / "walker.nrn").string(), sim->network), "");
    ASSERT_EQ(
        writeEnvironmentFile((dir / "arena.env").string(), sim->world, sim->settings.graphSpecs),
        "");
    // This must stay the same number as the --seed argument in bugrun, or the two runs drift apart
    // and the comparisons fail.
    seedRandom(sim->random, 5);
  }

  int bugrun(const std::string& arguments) {
    const std::string command = std::string(BUGRUN_PATH) + " " + (dir / "walker.nrn").string() +
                                " " + (dir / "arena.env").string() + " --seed 5 " + arguments;
    return test::runCommand(command, dir / "out", dir / "err").status;
  }
  std::string errors() { return test::contents(dir / "err"); }
  // The simulator's run: an Iext line when one is given, F1 when recording,
  // then 100 Space presses (200 ticks), Esc.
  void simulateInProcess(bool record, const std::string& iextLine = "") {
    // All keys are queued before simulate starts and are taken in this order. The Iext line comes
    // ahead of F1 so that the current is already set when recording begins and the first frame
    // carries its label.
    if (!iextLine.empty()) h.backend.typeText(iextLine + "\r");
    if (record) h.backend.pushKey(platform::functionKey(1));
    for (int i = 0; i < 100; ++i) h.backend.pushKey(platform::kKeySpace);
    h.backend.pushKey(platform::kKeyEsc);
    if (record) h.backend.pushKey(platform::kKeyEsc);
    ASSERT_EQ(simulate(*h.platform, *sim, screenSettings, dir.string()), 0);
  }

  test::Headless h;
  // simulate moves this trial on, so simulateInProcess gives a comparable run only once per test;
  // each test gets a new fixture and with it a newly seeded trial.
  std::unique_ptr<Trial> sim = test::makeTrial();
  ScreenSettings screenSettings;
};

TEST_F(BugrunScreen, RecordWritesTheSimulatorsRecording) {
  ASSERT_EQ(bugrun("--ticks 200 --record " + (dir / "run.sav").string()), 0) << errors();
  simulateInProcess(true);
  const auto recorded = fileBytes(dir / "run.sav");
  // 200 ticks make 50 frames, one for every 4 ticks, and 125 + 50 * 86 = 4425 bytes. Checking the
  // size first keeps two empty results from passing as equal.
  EXPECT_EQ(recorded.size(), 125u + 50 * 86);
  EXPECT_EQ(recorded, fileBytes(dir / "ns1.sav"));
}

// The number of pixels where the PNG differs from the in-process run's
// screen.
int differingPixels(const fs::path& png, const platform::Screen& screen);

TEST_F(BugrunScreen, ScreenshotShowsTheRunScreenAtTheEnd) {
  const fs::path png = dir / "end.png";
  ASSERT_EQ(bugrun("--ticks 200 --screenshot " + png.string()), 0) << errors();
  simulateInProcess(false);
  EXPECT_EQ(differingPixels(png, h.screen()), 0);
  // Two blank pictures would agree as well; the status line shows that a run screen was really
  // drawn.
  EXPECT_TRUE(test::showsText(h.screen(), 10, 336, "Enter:Run", 3));
}

// --iext for the neuron of plot slot 2 shows the label that the line "2=4"
// typed at the start of the run shows, and records it in the first frame.
TEST_F(BugrunScreen, IextShowsTheLabelOfTheTypedLine) {
  const fs::path png = dir / "iext.png";
  ASSERT_EQ(bugrun("--ticks 200 --iext SL1=4 --screenshot " + png.string()), 0) << errors();
  // The typed 2 counts plot slots from 1, so it means SL1, which SetUp put at index 1.
  simulateInProcess(false, "2=4");
  EXPECT_TRUE(test::showsTextEndingAt(h.screen(), 629, 336, "Iext(SL1)[nA]:4.0", 3));
  EXPECT_EQ(differingPixels(png, h.screen()), 0);
}

TEST_F(BugrunScreen, IextRecordsTheLabelOfTheTypedLine) {
  ASSERT_EQ(bugrun("--ticks 200 --iext SL1=4 --record " + (dir / "iext.sav").string()), 0)
      << errors();
  simulateInProcess(true, "2=4");
  const auto recorded = fileBytes(dir / "iext.sav");
  ASSERT_EQ(recorded.size(), 125u + 50 * 86);
  // The label's name opens the first frame, directly after the 125 header bytes, and is read up to
  // its terminating zero. The size has to be asserted before this, so that the byte exists.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&recorded[125])), "SL1");
  EXPECT_EQ(recorded, fileBytes(dir / "ns1.sav"));
}

// A neuron in no plot slot gets the current without a label.
TEST_F(BugrunScreen, IextForAnUnplottedNeuronDrawsNoLabel) {
  const fs::path png = dir / "plain.png";
  // Both pictures come from bugrun and must match byte for byte. That holds only while the current
  // has not yet changed the plots or the bug, hence just 2 ticks; in a longer run a difference
  // would not have to be a label.
  ASSERT_EQ(bugrun("--ticks 2 --iext PR1=4 --screenshot " + png.string()), 0) << errors();
  const fs::path plain = dir / "none.png";
  ASSERT_EQ(bugrun("--ticks 2 --screenshot " + plain.string()), 0) << errors();
  EXPECT_EQ(fileBytes(png), fileBytes(plain));
}

// A file that cannot be read or is not 640 by 350 gives -1, which no real count can be, so a
// comparison with 0 fails in that case too.
int differingPixels(const fs::path& png, const platform::Screen& screen) {
  auto expected = std::make_unique<platform::Frame>();
  platform::composeFrame(screen, false, *expected);

  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before reading
  // begins. The format is chosen after the header is read and makes libpng deliver three bytes per
  // pixel, whatever the file itself stores.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png.c_str())) return -1;
  image.format = PNG_FORMAT_RGB;
  if (image.width != 640u || image.height != 350u) return -1;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return -1;
  int differing = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The mask keeps the index within the 16 palette entries.
      const platform::Rgb& want = platform::kPalette[expected->pixels[y][x] & 15];
      // The rows are packed without padding, so pixel x = 2 in row 1 starts at (640 + 2) * 3 =
      // 1926.
      const uint8_t* got = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
      differing += got[0] != want.red || got[1] != want.green || got[2] != want.blue;
    }
  }
  return differing;
}

TEST_F(BugrunScreen, RefusedRecordings) {
  EXPECT_EQ(bugrun("--ticks 10 --display-interval 4 --record " + (dir / "a.sav").string()), 1);
  EXPECT_NE(errors().find("--display-interval 2"), std::string::npos) << errors();
  EXPECT_EQ(bugrun("--ticks 10 --record " + (dir / "missing" / "a.sav").string()), 1);
  EXPECT_NE(errors().find("a.sav: "), std::string::npos) << errors();
  // This looks back at the first command: the interval has to be refused before the recording file
  // is created, so that no empty or partial file is left.
  EXPECT_FALSE(fs::exists(dir / "a.sav"));
}

}  // namespace
}  // namespace bug

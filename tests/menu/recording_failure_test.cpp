// A recording that fails during a run: the run screen's status line drops
// the recording, and the menu names the file and the reason afterwards.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "menu_fixture.h"
#include "platform/keys.h"
#include "tests/support/scratch_dir.h"

namespace bug {
namespace {

namespace fs = std::filesystem;

struct RecordingFailure : MenuTest, test::ScratchDir {
  void SetUp() override { session->recordingPath = dir.string(); }
  // S, F1, Enter (runs until the recording fails), Esc, Q.
  void runRecording() {
    backend.typeText("s");
    backend.pushKey(platform::functionKey(1));
    backend.pushKey(platform::kKeyEnter);
    backend.pushIdle(1000);
    backend.pushKey(platform::kKeyEsc);
    backend.typeText("q");
    runMainMenu(*session);
  }
};

// The file-size limit stops the second group of frames part-way, as a disk
// that fills up does.
TEST_F(RecordingFailure, AFailedGroupIsCutOffAndNamedOnTheMenu) {
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 125 + 860 + 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  runRecording();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  const std::string file = (dir / "ns1.sav").string();
  // A long message goes on on the next row, as the console wraps text.
  EXPECT_EQ(row(1) + text(2),
            "Cannot write " + file + ": File too large; the recording keeps its first 10 frames");
  EXPECT_EQ(fs::file_size(file), 125u + 860);
  EXPECT_EQ(text(8), "    Read files");
}

TEST_F(RecordingFailure, ARecordingThatCannotHoldItsHeaderDoesNotStart) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_symlink("/dev/full", dir / "ns1.sav");
  backend.typeText("s");
  backend.pushKey(platform::functionKey(1));
  backend.typeText("q");
  runMainMenu(*session);
  EXPECT_EQ(text(1), "Recording path not found, Press P to change");
  EXPECT_EQ(text(2), "Cannot write " + (dir / "ns1.sav").string() + ": No space left on device");
}

}  // namespace
}  // namespace bug

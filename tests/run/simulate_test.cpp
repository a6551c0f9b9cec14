/*
 * Drives simulate() with scripted keys on a headless platform and checks what it leaves behind:
 * pixels and text, the trial's state, window titles and recording files. A script is queued before
 * the call, which reads it until a key ends the run, an error does, or the script runs out and
 * throws. The trial and screen settings outlive a run, so a second run in the same test goes on
 * from the first. Energy doubles as a tick counter, since it falls by 0.0625 a tick. The tests at
 * the end call runStep directly, without the key loop.
 */
#include "simulator/run/simulate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/keys.h"
#include "run_test_support.h"
#include "simulator/core/run_linking.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/files/recording_file.h"
#include "simulator/run/pace.h"
#include "simulator/run/run_step.h"

namespace bug {
namespace {

using platform::functionKey;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeySpace;
using platform::kKeyTab;
using test::showsText;
using test::showsTextEndingAt;

// A file that cannot be opened gives an empty vector, so a missing recording fails the size checks
// instead of stopping the test.
std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own folder, platform and trial. The trial has one neuron, Motor in neuron
// slot 0, plotted in plot slot 2; typed Iext lines count plots from 1, so they reach it as plot 3.
class Simulate : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time in separate folders.
    dir = std::filesystem::temp_directory_path() /
          ("bug_simulate_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would upset the tests that look at
    // which files exist.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    test::addNeuron(*sim, "Motor");
    test::setVariablePlot(*sim, 2, "Motor", kVariableV, 50);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) h.backend.pushKey(code);
  }
  void type(std::string_view text) { h.backend.typeText(text); }
  int16_t run() { return simulate(*h.platform, *sim, screenSettings, dir.string()); }
  platform::Screen& screen() { return h.screen(); }

  std::filesystem::path dir;
  test::Headless h;
  std::unique_ptr<Trial> sim = test::makeTrial();
  ScreenSettings screenSettings;
};

// Esc is the only key, so everything checked here comes from the run's start or its end, not from
// a tick.
TEST_F(Simulate, RunStartDrawsScreenPatchesAndBugAndEscLeaves) {
  sim->world.patchCount = 1;
  sim->world.foodPatches[0] = {300, 400, 314};
  keys({kKeyEsc});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(screen().mode, platform::Mode::graphics);
  EXPECT_TRUE(showsText(screen(), 392, 336, "D:2", 3));
  EXPECT_TRUE(showsText(screen(), 430, 336, "999", 3));
  EXPECT_TRUE(showsText(screen(), 483, 132 + 15, "Motor", 3));
  // Column 159 is the patch's x of 300 halved, plus the radius 9; the 1 added to row and column is
  // the arena's offset on the screen.
  EXPECT_EQ(screen().pixels[1 + 145][1 + 159], 7);   // patch circle, radius 9
  EXPECT_EQ(screen().pixels[1 + 192][1 + 250], 15);  // the bug's mouth point
  EXPECT_EQ(sim->world.drawnBug.mouthY, sim->world.bug.mouthY);
  // The viewport must be back to the whole screen when the run ends, or later drawing would be
  // shifted and cut to a panel.
  EXPECT_EQ(screen().graphics.viewport.left, 0);
  EXPECT_FALSE(screen().graphics.viewport.clip);
  EXPECT_EQ(h.backend.title(), "simulator");
}

// The run happens in a child process, because a graphics failure exits instead of returning. The
// queued Esc would make a run that did start return normally, which fails the expectation.
TEST_F(Simulate, AGraphicsModeThatCannotStartEndsTheProgram) {
  h.backend.setGraphicsResult(platform::kGraphicsNotDetected);
  keys({kKeyEsc});
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "");
}

// One Space is two ticks and one plot column: the first run fills column 538 and leaves 539 blank,
// and the second run's two Spaces reach 539. After six ticks in all the energy is 998.625, shown
// cut to 998 and not rounded to 999.
TEST_F(Simulate, SpaceRunsTwoTicksAndPlotsOnePoint) {
  keys({kKeySpace, kKeyEsc});
  run();
  EXPECT_FLOAT_EQ(sim->world.energy, 999 - 2 * 0.0625f);
  EXPECT_EQ(screen().pixels[132 + 28][538], 15);
  EXPECT_EQ(screen().pixels[132 + 28][539], 0);
  // The arena and the energy figure wait for tick 4.
  EXPECT_TRUE(showsText(screen(), 430, 336, "999", 3));

  keys({kKeySpace, kKeySpace, kKeyEsc});
  run();
  EXPECT_TRUE(showsText(screen(), 430, 336, "998", 3));
  EXPECT_EQ(screen().pixels[132 + 28][539], 15);
}

// Each press doubles the interval and 64 wraps to 2, so the sixth press is back at the start. The
// interval is reset on each pass because it is kept in the trial between runs.
TEST_F(Simulate, DCyclesTheRedrawInterval) {
  const int16_t expected[] = {4, 8, 16, 32, 64, 2};
  for (int presses = 1; presses <= 6; ++presses) {
    sim->settings.displayInterval = 2;
    // Alternating the case checks that both letters work.
    for (int i = 0; i < presses; ++i) type(i % 2 ? "d" : "D");
    keys({kKeyEsc});
    run();
    const int16_t interval = expected[presses - 1];
    EXPECT_EQ(sim->settings.displayInterval, interval);
    EXPECT_TRUE(showsText(screen(), 408, 336, std::to_string(interval), 3)) << presses;
  }
}

// The pixel at row 132 + 53, column 600 tells the panels apart: 3 with the plots shown, 0 with the
// neuron list. The second run starts with the list, because the choice is kept in screenSettings.
TEST_F(Simulate, TabSwitchesThePanelBothWays) {
  keys({kKeyTab, kKeySpace, kKeyEsc});
  run();
  EXPECT_EQ(screenSettings.neuronListShown, 1);
  EXPECT_TRUE(showsText(screen(), 483, 322, "F:", 4));
  EXPECT_TRUE(showsText(screen(), 483, 1, "Motor", 1));
  EXPECT_EQ(screen().pixels[132 + 53][600], 0);
  keys({kKeyTab, kKeyEsc});
  run();
  EXPECT_EQ(screenSettings.neuronListShown, 0);
  EXPECT_EQ(screen().pixels[132 + 53][600], 3);
}

// The number before the equals sign is the plot's, counted from 1: 3 selects plot slot 2, whose
// neuron Motor is in neuron slot 0.
TEST_F(Simulate, IextLineSetsAndClearsTheInjection) {
  type("3=12.5\r");
  keys({kKeyEsc});
  run();
  EXPECT_EQ(sim->settings.iextSlot, 2);
  EXPECT_EQ(sim->settings.iextNeuron, 0);
  EXPECT_FLOAT_EQ(sim->settings.Iext, 12.5f);
  EXPECT_TRUE(showsTextEndingAt(screen(), 629, 336, "Iext(Motor)[nA]:12.5", 3));

  // Plots 6 and 1 have no neuron to inject into and 100 is not accepted as a current, so 12.5
  // survives all three lines. The line with 0 then clears the slot, the neuron and the label but
  // leaves the value of Iext.
  type("3=100\r6=1\r1=5\r0=\r");
  keys({kKeyEsc});
  run();
  EXPECT_EQ(sim->settings.iextSlot, -1);
  EXPECT_EQ(sim->settings.iextNeuron, -1);
  EXPECT_FLOAT_EQ(sim->settings.Iext, 12.5f);
  EXPECT_TRUE(test::regionBlank(screen(), 455, 336, 629, 348));
}

TEST_F(Simulate, IextLineReadsHexAndLeavesTheCurrentForNanAndInfinity) {
  type("3=0x10\r");
  keys({kKeyEsc});
  run();
  EXPECT_FLOAT_EQ(sim->settings.Iext, 16.0f);
  EXPECT_TRUE(showsTextEndingAt(screen(), 629, 336, "Iext(Motor)[nA]:16.0", 3));

  // All three texts parse as floating-point numbers in C, so they have to be turned down by value;
  // the earlier injection of 16 stays in force.
  type("3=nan\r3=inf\r3=-infinity\r");
  keys({kKeyEsc});
  run();
  EXPECT_EQ(sim->settings.iextSlot, 2);
  EXPECT_FLOAT_EQ(sim->settings.Iext, 16.0f);
  EXPECT_TRUE(showsTextEndingAt(screen(), 629, 336, "Iext(Motor)[nA]:16.0", 3));
}

// Keys that give character 0 and a scan code outside F1..F10: Shift+F1 (84),
// Shift+Tab (15), F11 (0x85), Ctrl+F10 (103).
TEST_F(Simulate, ShiftedFunctionKeysShiftTabAndF11AreIgnored) {
  keys({platform::makeKey(0, 84), platform::makeKey(0, 0x0F), platform::makeKey(0, 0x85),
        platform::makeKey(0, 103), kKeyEsc});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(screenSettings.neuronListShown, 0);
  // An empty folder shows that none of these keys was taken for a function key that starts a
  // recording.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_TRUE(showsText(screen(), 226, 336, "Menu  Tab:ChgPlots", 3));
}

// The titles are compared as a complete list, so a title set twice or in the wrong order fails.
// Typing hides the death notice, which returns once the line is entered, and leaving the run
// restores the bare name.
TEST_F(Simulate, TheTitleShowsTheIextLineBeingTypedAndTheDeath) {
  // Keeps each title in order, where the headless backend's title() gives just the latest.
  struct TitleBackend : platform::HeadlessBackend {
    std::vector<std::string> titles;
    void setTitle(const std::string& title) override { titles.push_back(title); }
  } backend;
  platform::Platform titled(backend);
  sim->world.energy = 0.0625f;
  backend.typeText("3=4\r");
  backend.pushKey(kKeySpace);  // the bug dies in the second tick
  backend.typeText("0\r");
  backend.pushKey(kKeyEsc);
  simulate(titled, *sim, screenSettings, dir.string());
  const std::string pace = "simulator - pace 1x";
  const std::string died = pace + " - died: set a new energy with I";
  const std::vector<std::string> expected = {pace,
                                             pace + " - typing Iext: 3_",
                                             pace + " - typing Iext: 3=_",
                                             pace + " - typing Iext: 3=4_",
                                             pace,
                                             died,
                                             pace + " - typing Iext: 0_",
                                             died,
                                             "simulator"};
  EXPECT_EQ(backend.titles, expected);
  // In the colour the Iext label left.
  EXPECT_TRUE(showsText(titled.screen, 430, 336, "RIP", 3));
}

// Frames reach the file in tens: 108 ticks make 27 frames, of which 20 are written and the 7 of
// the unfinished group are dropped. The first Esc stops the recording, the second leaves the run.
TEST_F(Simulate, RecordingWritesGroupsOfTenFramesOfFourTicks) {
  type("3=-2.25\r");
  keys({functionKey(1)});
  for (int i = 0; i < 54; ++i) keys({kKeySpace});  // 108 ticks, 27 frames
  keys({kKeyEsc, kKeyEsc});
  EXPECT_EQ(run(), 0);
  const auto bytes = fileBytes(dir / "ns1.sav");
  // A 125-byte header, then 86 bytes a frame.
  ASSERT_EQ(bytes.size(), 125u + 20 * 86);
  // The header's plot entries are 13 bytes apart from byte 60, so slot 2 has its kind at byte 86.
  EXPECT_EQ(bytes[60 + 2 * 13], kGraphVariable);
  for (int i = 0; i < 20; ++i) {
    const RecordingFrame frame =
        decodeRecordingFrame(std::span<const uint8_t, 86>(&bytes[125 + 86 * i], 86));
    // The rows are those of the points drawn in the frame's two columns.
    EXPECT_EQ(frame.plotColumn, 2 * i) << i;
    EXPECT_EQ(screen().pixels[132 + frame.rowsFirst[2]][538 + 2 * i], 15) << i;
    EXPECT_EQ(screen().pixels[132 + frame.rowsSecond[2]][539 + 2 * i], 15) << i;
    // The energy is cut to a whole number: frame 0 ends at 998.75 and stores 998, frame 4 ends at
    // 997.75 and stores 997.
    EXPECT_EQ(frame.energyShown, static_cast<int16_t>(999 - 0.0625 * 4 * (i + 1))) << i;
    EXPECT_EQ(frame.refX, 250);
    EXPECT_EQ(frame.refY, 192);
    // The injection was typed before the recording began, so the first frame has to carry it;
    // later frames leave the name empty while nothing changes. The current is stored in tenths,
    // with -22.5 rounded away from zero to -23.
    if (i == 0) {
      EXPECT_STREQ(frame.iextName, "Motor");
      EXPECT_EQ(frame.iextTenths, -23);
    } else {
      EXPECT_EQ(frame.iextName[0], 0);
    }
  }
  EXPECT_TRUE(showsText(screen(), 226, 336, "Menu  Tab:ChgPlots", 3));
}

// Starting a recording overrides the interval of 16 and the neuron list, and D and Tab then have
// no effect. No Esc is queued, so the run ends by the exception of the exhausted script.
TEST_F(Simulate, RecordingForcesPlotsAndTheShortestIntervalAndIgnoresDAndTab) {
  sim->settings.displayInterval = 16;
  screenSettings.neuronListShown = 1;
  keys({functionKey(10)});
  type("DD");
  keys({kKeyTab});
  EXPECT_THROW(run(), platform::ScriptExhausted);
  EXPECT_EQ(sim->settings.displayInterval, 2);
  EXPECT_EQ(screenSettings.neuronListShown, 0);
  // The trailing blank checks that the second digit of the old 16 was erased.
  EXPECT_TRUE(showsText(screen(), 408, 336, "2 ", 3));
  EXPECT_TRUE(showsText(screen(), 226, 336, "Stop  RECORDING:10", 3));
  EXPECT_EQ(screen().pixels[132 + 53][600], 3);
  // The run was left by the end of the script: the recording was closed.
  EXPECT_EQ(fileBytes(dir / "ns10.sav").size(), 125u);
}

// Ticks: 2 for Space, 2 to align for F1, 8 for four Spaces, then 2 after F2, 14 in all. F2 comes
// at tick 12, already a multiple of 4, so it adds none. Neither file gets a full group of ten
// frames, so both hold the header alone.
TEST_F(Simulate, AnotherFunctionKeySwitchesFiles) {
  keys({kKeySpace, functionKey(1)});
  for (int i = 0; i < 4; ++i) keys({kKeySpace});
  keys({functionKey(2), kKeySpace, kKeyEsc, kKeyEsc});
  run();
  // F1 first ran 2 ticks to reach a multiple of 4; its frames were lost.
  EXPECT_FLOAT_EQ(sim->world.energy, 999 - 14 * 0.0625f);
  EXPECT_EQ(fileBytes(dir / "ns1.sav").size(), 125u);
  EXPECT_EQ(fileBytes(dir / "ns2.sav").size(), 125u);
}

TEST_F(Simulate, EmptyPathRecordsInTheCurrentDirectory) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  keys({functionKey(1), kKeyEsc, kKeyEsc});
  simulate(*h.platform, *sim, screenSettings, "");
  // Restored before TearDown deletes the folder, so the process is not left in a directory that no
  // longer exists.
  std::filesystem::current_path(previous);
  EXPECT_EQ(fileBytes(dir / "ns1.sav").size(), 125u);
}

// The run must end by itself when the file cannot be created: no Esc follows F3, so going on to
// read another key would throw.
TEST_F(Simulate, MissingRecordingPathEndsTheRunWithOne) {
  keys({functionKey(3)});
  EXPECT_EQ(simulate(*h.platform, *sim, screenSettings, (dir / "missing").string()), 1);
  EXPECT_EQ(h.backend.pendingEntries(), 0u);
}

// At pace 1x a tick lasts 5 ms of the backend's clock, so 200 ticks take 1000 ms; the tolerance is
// one tick.
TEST_F(Simulate, EnterRunsUntilSpaceAtRealTimePace) {
  keys({kKeyEnter});
  h.backend.pushIdle(199);
  keys({kKeySpace, kKeyEsc});
  const uint64_t start = h.backend.nowMs();
  run();
  // 200 ticks: 199 polls found nothing, the 200th found Space.
  EXPECT_FLOAT_EQ(sim->world.energy, 999 - 200 * 0.0625f);
  EXPECT_NEAR(static_cast<double>(h.backend.nowMs() - start), 1000, 5);
}

TEST_F(Simulate, PlusAndMinusStepThePaceShownInTheTitle) {
  struct TitleBackend : platform::HeadlessBackend {
    std::vector<std::string> titles;
    void setTitle(const std::string& title) override { titles.push_back(title); }
  } backend;
  platform::Platform paced(backend);
  // One step below unpaced is 64x. The keys go up to max, down twice to 32x while paused, and down
  // once more to 16x while running, which ends three steps below unpaced.
  screenSettings.pace = kUnpaced - 1;
  backend.typeText("+");
  backend.pushKey(kKeyEnter);
  backend.pushIdle(1000);
  backend.pushKey(kKeySpace);
  backend.typeText("--");
  backend.pushKey(kKeyEnter);
  backend.typeText("-");
  backend.pushIdle(10);
  backend.pushKey(kKeyEsc);
  simulate(paced, *sim, screenSettings, dir.string());
  EXPECT_EQ(screenSettings.pace, kUnpaced - 3);
  const std::vector<std::string> expected = {"simulator - pace 64x", "simulator - pace max",
                                             "simulator - pace 64x", "simulator - pace 32x",
                                             "simulator - pace 16x", "simulator"};
  EXPECT_EQ(backend.titles, expected);
  // 1001 unpaced ticks took no time; the second run went on at 16x from
  // its first tick: 12 ticks of 0.3125 ms.
  EXPECT_NEAR(static_cast<double>(backend.nowMs()), 3.75, 1);
}

// The first Esc ends both the continuous run and the recording but stays on the run screen, so
// Space still steps and a second Esc is needed to leave. The 51 ticks give 12 whole frames, of
// which one group of ten is on file.
TEST_F(Simulate, EscDuringARecordedRunStopsTheRecordingFirst) {
  keys({functionKey(1), kKeyEnter});
  h.backend.pushIdle(50);
  keys({kKeyEsc});
  keys({kKeySpace, kKeyEsc});
  EXPECT_EQ(run(), 0);
  // 51 ticks, then Space's 2 more in the paused run after the recording stopped.
  EXPECT_FLOAT_EQ(sim->world.energy, 999 - 53 * 0.0625f);
  EXPECT_EQ(fileBytes(dir / "ns1.sav").size(), 125u + 10 * 86);
}

// The first Space kills the bug and the second must change nothing. The trial keeps its energy at
// or below zero, so a new run on it shows RIP again.
TEST_F(Simulate, DeathShowsRipStopsSteppingAndCarriesOver) {
  sim->world.energy = 0.0625f;
  keys({kKeySpace, kKeySpace, kKeyEsc});
  EXPECT_EQ(run(), 0);
  // "RIP" comes in the colour left by the last drawing, the bug's white.
  EXPECT_TRUE(showsText(screen(), 430, 336, "RIP", 15));
  EXPECT_EQ(screen().pixels[132 + 28][538], 0);  // no step completed, no plot point
  EXPECT_LE(sim->world.energy, 0);

  platform::leaveGraphicsMode(*h.platform);
  keys({kKeySpace, kKeyEsc});
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(showsText(screen(), 430, 336, "RIP", 15));
}

// Closing the window is an exception thrown from inside the key wait. The recording must still be
// closed on the way out, so that the ten frames of these 40 ticks are on disk when the file is
// read.
TEST_F(Simulate, ClosingTheWindowClosesTheRecording) {
  struct ClosingBackend : platform::HeadlessBackend {
    void pump(std::deque<uint16_t>& queue, const platform::Screen& screen, int timeout) override {
      // Throws once the script is used up, in place of the headless backend's own exception.
      if (pendingEntries() == 0) throw platform::WindowClosed();
      HeadlessBackend::pump(queue, screen, timeout);
    }
  } backend;
  platform::Platform closing(backend);
  backend.pushKey(functionKey(1));
  for (int i = 0; i < 20; ++i) backend.pushKey(kKeySpace);  // 10 frames
  EXPECT_THROW(simulate(closing, *sim, screenSettings, dir.string()), platform::WindowClosed);
  EXPECT_EQ(fileBytes(dir / "ns1.sav").size(), 125u + 10 * 86);
}

// simulate() clears the message before it returns, so the rows are captured while it waits for a
// key. A failed link leaves the program in text mode and still returns 0.
TEST_F(Simulate, UnresolvedNameIsReportedOnTheTextScreen) {
  struct WatchingBackend : platform::HeadlessBackend {
    std::string row1, row2;
    void pump(std::deque<uint16_t>& queue, const platform::Screen& screen, int timeout) override {
      auto row = [&](int r) {
        std::string text;
        for (const auto& cell : screen.cells[r]) text += static_cast<char>(cell.character);
        // For a blank row nothing is found, and npos + 1 wraps to 0, which gives an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
      };
      row1 = row(0);
      row2 = row(1);
      HeadlessBackend::pump(queue, screen, timeout);
    }
  } backend;
  platform::Platform text(backend);
  // Makes Motor's input list one connection long, from a sender that is not in the network;
  // kNoLink ends the list.
  Connection& c = sim->network.connectionPool[0];
  test::setName(c.senderName, "ghost");
  c.next = kNoLink;
  sim->network.connectionCount = 1;
  sim->network.neurons[0].connections = 0;
  backend.pushKey(kKeySpace);
  EXPECT_EQ(simulate(text, *sim, screenSettings, dir.string()), 0);
  EXPECT_EQ(backend.row1, "Sending neuron ghost for neuron Motor not found");
  EXPECT_EQ(backend.row2, "Press any key and N to correct");
  EXPECT_EQ(text.screen.mode, platform::Mode::text);
  EXPECT_EQ(text.screen.cells[0][0].character, ' ');
  EXPECT_EQ(text.screen.cells[1][5].character, ' ');
  EXPECT_EQ(text.screen.cursorRow, 26);
}

// Steps straight through runStep, as the key loop does.
class RunSteps : public ::testing::Test {
 protected:
  // The trial is started before anything is drawn, as the links by name must resolve first; a
  // failed assertion here keeps the test body from running.
  void SetUp() override {
    test::addNeuron(*sim, "Motor");
    test::setVariablePlot(*sim, 0, "Motor", kVariableF, 1);
    LinkError error;
    ASSERT_TRUE(startTrial(*sim, error));
    platform::enterGraphicsMode(*h.platform);
    drawRunStart(h.screen(), *sim, run);
  }
  test::Headless h;
  std::unique_ptr<Trial> sim = test::makeTrial();
  ScreenSettings settings;
  // Declared after settings, because it is built from it and members are initialised in order of
  // declaration.
  RunState run{settings};
};

// The counter has 16 bits: 32600 + 168 = 32768 becomes -32768, and after 336 ticks it stands at
// 32936 - 65536 = -32600.
TEST_F(RunSteps, TheCounterWrapsAndThatSweepLasts336Ticks) {
  sim->stepCount = 32600;  // a sweep has just begun
  int ticks = 0;
  // plotTime is 0 at the start of a sweep as well as after its end, so the tick count lets the
  // first step through.
  while (run.plotTime != 0.0 || ticks == 0) {
    ASSERT_EQ(runStep(h.screen(), *sim, run), 0);
    ++ticks;
    if (ticks == 168) {
      EXPECT_EQ(sim->stepCount, -32768);
    }
    // Ends the test if the sweep does not finish.
    ASSERT_LT(ticks, 400);
  }
  EXPECT_EQ(ticks, 336);
  EXPECT_EQ(sim->stepCount, -32600);
}

// The full device can be opened but refuses the data written to it. Frames are written in tens of
// four ticks each, so 39 steps succeed and the 40th is the first to meet the error.
TEST_F(RunSteps, AFailedFrameWriteStopsTheRecordingAndTheStep) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
  ASSERT_TRUE(createRecording(run.recording, "/dev/full"));
  run.recordingNumber = 1;
  resetFrameBuffer(run.recording);
  for (int tick = 1; tick < 40; ++tick) ASSERT_EQ(runStep(h.screen(), *sim, run), 0) << tick;
  const double plotTime = run.plotTime;
  EXPECT_EQ(runStep(h.screen(), *sim, run), 1);
  // The failed step returns before it moves the plot on, and the recording is already closed and
  // its number cleared.
  EXPECT_EQ(run.plotTime, plotTime);
  EXPECT_EQ(run.recordingNumber, 0);
  EXPECT_EQ(run.recording.file, nullptr);
  EXPECT_TRUE(showsText(h.screen(), 226, 336, "Menu  Tab:ChgPlots", 3));
}

}  // namespace
}  // namespace bug

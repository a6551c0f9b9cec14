// Helpers for the playback tests: scratch files, recordings written by the
// simulator's own run and recording writer, hand-made frames, and a player
// on a headless platform.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "playback/player.h"
#include "scenes/scenes.h"
#include "simulator/core/run_linking.h"
#include "simulator/core/simulation_tick.h"
#include "simulator/core/trial.h"
#include "simulator/run/recording_writer.h"
#include "simulator/run/run_recording.h"
#include "simulator/run/run_step.h"

namespace playback::test {

namespace fs = std::filesystem;

// A directory of its own for each test, removed afterwards.
struct Scratch {
  fs::path dir;
  Scratch() {
    dir = fs::temp_directory_path() /
          ("playback_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Scratch() { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The gait chart of the walker scene's slot 3. A frame holds the feet of
// its completing step only, which the playback shows in both of the frame's
// columns, while the run drew the first column from the step before; so
// the chart's points are left out of the comparison of whole screens.
inline constexpr int kGaitSlot = 3;

inline bool inGaitPoints(int x, int y) {
  const int top = 66 * kGaitSlot;
  return x >= 538 && x <= 637 && y >= top + 3 && y <= top + 52;
}

// Hash of the screen above the status line (rows 0..330) but the gait
// chart's points.
inline uint64_t upperScreenHash(const platform::Screen& screen) {
  uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y <= 330; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (inGaitPoints(x, y)) continue;
      hash = (hash ^ screen.pixels[y][x]) * 1099511628211ull;
    }
  }
  return hash;
}

// The walker on an arena whose blocks are 36 pixels high on the screen (as
// the playback draws every block), with a V plot, an F plot and a gait chart.
inline std::unique_ptr<bug::Trial> walkerScene() {
  auto sim = std::make_unique<bug::Trial>();
  bug::scenes::buildFeatureNetwork(*sim);
  bug::scenes::buildArena(*sim);
  sim->world.blocks[0] = {100, 450};
  auto plot = [&](int slot, int16_t kind, const char* name, int16_t variable, int16_t scale) {
    bug::GraphSpec& graphSlot = sim->settings.graphSpecs[slot];
    graphSlot.kind = kind;
    std::snprintf(graphSlot.neuronName, bug::kNameSize, "%s", name);
    graphSlot.variable = variable;
    graphSlot.scale = scale;
  };
  plot(0, bug::kGraphVariable, "PL1", bug::kVariableV, 50);
  plot(1, bug::kGraphVariable, "SL1", bug::kVariableF, 1);
  plot(kGaitSlot, bug::kGraphGait, "", 0, 0);
  return sim;
}

// Runs sim as the S command does and records it to path from the run's
// start for the given number of frames (a multiple of 10). Returns the hash
// of the screen above the status line after each frame.
inline std::vector<uint64_t> recordRun(bug::Trial& sim, const std::string& path, int frames) {
  bug::LinkError error;
  EXPECT_TRUE(bug::startTrial(sim, error)) << error.message;
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::Mode::graphics;
  bug::ScreenSettings settings;
  auto run = std::make_unique<bug::RunState>(settings);
  bug::drawRunStart(*screen, sim, *run);
  EXPECT_TRUE(bug::beginRecording(*screen, sim, *run, path, 1));
  std::vector<uint64_t> hashes;
  while (static_cast<int>(hashes.size()) < frames) {
    EXPECT_EQ(bug::runStep(*screen, sim, *run), 0);
    if (sim.stepCount % 4 == 0) hashes.push_back(upperScreenHash(*screen));
  }
  bug::endRecording(*screen, *run);
  return hashes;
}

// A recording of the walker, frames long.
inline void recordWalker(const std::string& path, int frames) {
  recordRun(*walkerScene(), path, frames);
}

// A recording file made of a world, plot slots and frames as given.
struct HandRecording {
  bug::RecordingWorld world{};
  bug::RecordedGraph graphs[5]{};
  std::vector<bug::RecordingFrame> frames;

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out = {0x55, 0x6F, 0x01, 0x00};
    const auto w = bug::encodeRecordingWorld(world);
    out.insert(out.end(), w.begin(), w.end());
    for (const auto& graph : graphs) {
      const auto g = bug::encodeRecordedGraph(graph);
      out.insert(out.end(), g.begin(), g.end());
    }
    for (const auto& frame : frames) {
      const auto f = bug::encodeRecordingFrame(frame);
      out.insert(out.end(), f.begin(), f.end());
    }
    return out;
  }
};

// A small bug figure around (200, 150): a closed head and a few legs.
inline bug::RecordingFrame figureFrame(int16_t x, int16_t y) {
  bug::RecordingFrame frame{};
  frame.refX = x;
  frame.refY = y;
  frame.energyShown = 900;
  frame.head[0] = {-4, -4};
  frame.head[1] = {0, -6};
  frame.head[2] = {4, -4};
  for (int i = 0; i < 6; ++i) {
    frame.outline[i] = {static_cast<int8_t>(i < 3 ? -5 : 5), static_cast<int8_t>(-6 - 4 * (i % 3))};
    frame.hip[i] = frame.outline[i];
    frame.foot[i] = {static_cast<int8_t>(i < 3 ? -15 : 15), static_cast<int8_t>(-4 - 8 * (i % 3))};
  }
  frame.footFlags = 63;
  return frame;
}

// A player started on a file, on a headless platform in graphics mode.
struct Session {
  platform::HeadlessBackend backend;
  std::unique_ptr<platform::Platform> platform = std::make_unique<platform::Platform>(backend);
  std::unique_ptr<Player> player = std::make_unique<Player>();
  std::string message;

  explicit Session(const std::string& file, int maxBlocks = kAllocatedBlocks) {
    const char* argv[] = {"playback", file.c_str()};
    message = preparePlayback(*player, 2, argv, maxBlocks);
  }
  platform::Screen& screen() { return platform->screen; }
  // Enters graphics mode and draws the start screen.
  void start() {
    ASSERT_EQ(message, "");
    ASSERT_EQ(platform::enterGraphicsMode(*platform), 0);
    drawPlaybackStart(screen(), *player);
  }
  // Shows n frames as Space does; every one must go on.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(showFrame(screen(), *player).message, "");
  }
};

}  // namespace playback::test

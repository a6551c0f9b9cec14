// The video of a whole forager run, from its start with energy 999 to the
// bug's death (64 080 ticks, 16 020 recorded frames, 8 010 frames of video,
// 320 s), written as an
// MP4 by the code of playback --video from the run's recording, and by the
// code of bugrun --video from the run itself. The counter x_real_time is
// seconds of video per second of wall time: the speed against real time.
// Run it on one core (scripts/bench.sh does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bugrun/run_video.h"
#include "fastest_run.h"
#include "playback/playback_video.h"
#include "playback/player.h"
#include "scenes/scenes.h"
#include "simulator/core/trial.h"
#include "simulator/run/run_recording.h"
#include "simulator/run/run_step.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<bug::Trial> forager() {
  auto trial = std::make_unique<bug::Trial>();
  bug::scenes::loadExample(*trial, "forager");
  trial->world.energy = 999;
  bug::seedRandom(trial->random, 1);
  bug::LinkError error;
  if (!bug::startTrial(*trial, error)) std::fprintf(stderr, "%s\n", error.message.c_str());
  return trial;
}

fs::path scratchPath(const std::string& name) {
  return fs::temp_directory_path() / ("video_bench_" + std::to_string(::getpid()) + "_" + name);
}

// Runs the forager to its death on the run screen; records it to path when
// given, calls afterTick after every tick and atEnd with the last screen.
// Returns the ticks run.
template <typename AfterTick, typename AtEnd>
int64_t runForager(const std::string& recordPath, AfterTick afterTick, AtEnd atEnd) {
  auto trial = forager();
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::Mode::graphics;
  bug::ScreenSettings settings;
  auto run = std::make_unique<bug::RunState>(settings);
  bug::drawRunStart(*screen, *trial, *run);
  if (!recordPath.empty()) bug::beginRecording(*screen, *trial, *run, recordPath, 1);
  int64_t ticks = 0;
  bool dead = false;
  while (!dead) {
    dead = bug::runStep(*screen, *trial, *run) != 0;
    ++ticks;
    afterTick(*screen);
  }
  atEnd(*screen);
  if (run->recordingNumber != 0) bug::endRecording(*screen, *run);
  return ticks;
}

void setRatio(benchmark::State& state, double videoSeconds) {
  state.counters["x_real_time"] = benchmark::Counter(
      videoSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlaybackVideoOfForagerRun(benchmark::State& state) {
  const fs::path recording = scratchPath("forager.sav");
  const fs::path video = scratchPath("forager.mp4");
  runForager(
      recording.string(), [](const platform::Screen&) {}, [](const platform::Screen&) {});
  double seconds = 0;
  for (auto _ : state) {
    auto player = std::make_unique<playback::Player>();
    const std::string file = recording.string();
    const char* argv[] = {"playback", file.c_str()};
    if (const std::string message = playback::preparePlayback(*player, 2, argv); !message.empty()) {
      state.SkipWithError(message.c_str());
      break;
    }
    if (const std::string error = playback::writePlaybackVideo(*player, video.string());
        !error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    seconds = static_cast<double>(fs::file_size(recording) - 125) / 86 * 0.02;
  }
  setRatio(state, seconds);
  fs::remove(recording);
  fs::remove(video);
}
BENCHMARK(BM_PlaybackVideoOfForagerRun)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime()
    ->Apply(addFastestRun);

void BM_RunVideoOfForagerRun(benchmark::State& state) {
  const fs::path video = scratchPath("run.mp4");
  double seconds = 0;
  for (auto _ : state) {
    bugrun::RunVideo runVideo;
    if (const std::string error = bugrun::startRunVideo(runVideo, video.string(), 64080);
        !error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    std::string error;
    const int64_t ticks = runForager(
        "", [&](const platform::Screen& screen) { bugrun::addRunTick(runVideo, screen); },
        [&](const platform::Screen& screen) { error = bugrun::finishRunVideo(runVideo, screen); });
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    seconds = static_cast<double>(ticks) * 0.005;
  }
  setRatio(state, seconds);
  fs::remove(video);
}
BENCHMARK(BM_RunVideoOfForagerRun)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime()
    ->Apply(addFastestRun);

}  // namespace

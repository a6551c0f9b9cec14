// The simulator program: opens the window, runs the main menu until Q.
// It takes no command-line arguments and reads no configuration; only
// --help and --version are answered (on standard output, without a window),
// and any other argument is ignored.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/program_info.h"
#include "platform/sdl/window_backend.h"
#include "platform/standard_streams.h"
#include "simulator/menu/session.h"

namespace {

constexpr const char* kProgram = "simulator";
constexpr const char* kUsage =
    "usage: simulator\n"
    "  opens the window of the bug simulator: the main menu reads and writes neuron and\n"
    "  environment files, edits neurons, sets up the arena and runs the simulation\n"
    "  simulator --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  if (platform::answersInfoOption(argc, argv, kProgram, kUsage)) {
    return platform::finishStandardStreams(kProgram, 0);
  }
  std::string error;
  std::unique_ptr<platform::Backend> backend = platform::openWindowBackend("simulator", error);
  if (!backend) {
    std::printf("Graphics Error:%s\n", error.c_str());
    return 1;
  }
  // The screen and the tables are large; they live on the heap for the
  // whole run.
  auto platform = std::make_unique<platform::Platform>(*backend);
  auto session = std::make_unique<bug::Session>(*platform);
  bug::startSession(*session, static_cast<int64_t>(std::time(nullptr)));
  try {
    bug::runMainMenu(*session);
    platform::clearScreen(platform->screen);
    backend->present(platform->screen, true);
  } catch (const platform::WindowClosed&) {
    // Closing the window ends the program as Q does.
  }
  return 0;
}

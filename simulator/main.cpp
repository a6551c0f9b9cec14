// The simulator program: opens the window, runs the main menu until Q.
// It takes no command-line arguments and reads no configuration.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/sdl/window_backend.h"
#include "simulator/menu/session.h"

int main() {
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

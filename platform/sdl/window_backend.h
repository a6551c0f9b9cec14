// The window backend: shows the screen in an SDL2 window and reads the
// keyboard there. This folder is the only place that includes SDL.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// Opens the window (1280 x 960, resizable, the picture at 4:3). When no
// window can be opened (no display) returns nullptr with the reason in error.
std::unique_ptr<Backend> openWindowBackend(const std::string& title, std::string& error);

}  // namespace platform

#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {
namespace {

// Xlib's error handler is one per process; so is the one it replaced.
XErrorHandler handlerBefore = nullptr;

int passOverLostWakeup(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return handlerBefore != nullptr ? handlerBefore(display, error) : 0;
}

}  // namespace

void passOverLostWakeups() {
  if (handlerBefore == nullptr) handlerBefore = XSetErrorHandler(passOverLostWakeup);
}

}  // namespace platform

// What a program holds of the platform: the screen model, the key buffer and a
// backend that presents the screen, delivers keys and keeps time. The window
// backend and the headless backend implement Backend.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/screen.h"

namespace platform {

// Thrown out of any keyboard or delay operation when the user closes the
// window; main() catches it and ends the program cleanly (open files are
// closed by their owners as the stack unwinds).
struct WindowClosed : std::runtime_error {
  WindowClosed() : std::runtime_error("window closed") {}
};

// Thrown by the headless backend when a blocking read finds its key script
// used up, so that a test never hangs.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen. Unless force is set, the backend may skip presenting
  // when it presented less than a display refresh ago.
  virtual void present(const Screen& screen, bool force) = 0;
  // Moves pending input into keys; when keys is empty, waits up to timeoutMs
  // for input (0: does not wait).
  virtual void pump(std::deque<uint16_t>& keys, const Screen& screen, int timeoutMs) = 0;
  virtual void sleepMs(int milliseconds) = 0;
  // Monotonic milliseconds (virtual time in the headless backend).
  virtual uint64_t nowMs() = 0;
  virtual void setTitle(const std::string& title) = 0;
  // Result code of entering graphics mode: 0 for success.
  virtual int graphicsResult() { return 0; }
};

struct Platform {
  explicit Platform(Backend& backend_) : backend(backend_) {}
  Screen screen;
  std::deque<uint16_t> keys;
  Backend& backend;
};

// Waits for a key, removes it from the buffer and returns its code.
uint16_t readKey(Platform& platform);
// Returns the waiting key without removing it, or 0 when none waits. Cheap
// enough to call after every simulation tick.
uint16_t testKey(Platform& platform);
// Waits until a key is available and returns it without removing it (a
// blocking testKey: no busy polling, and the headless backend throws
// ScriptExhausted instead of waiting forever).
uint16_t waitKey(Platform& platform);
// Shows what was drawn (at most once per display refresh) and returns after
// the given time.
void delay(Platform& platform, int milliseconds);
// Enters 640 x 350 graphics mode (clears the frame, resets the graphics
// state); returns 0 for success or an error code for graphicsErrorMessage.
int enterGraphicsMode(Platform& platform);
const char* graphicsErrorMessage(int code);
// Result code of a display that cannot show graphics.
inline constexpr int kGraphicsNotDetected = -2;
// Back to the text console.
void leaveGraphicsMode(Platform& platform);

}  // namespace platform

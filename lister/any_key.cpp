#include "lister/any_key.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace lister {

namespace {

constexpr char kCtrlC = 3;

char readByte() {
  char byte = 0;
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, &byte, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1 ? byte : 0;
}

}  // namespace

KeyResult waitForAnyKey() {
  termios saved{};
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved) != 0) {
    readByte();
    return KeyResult::pressed;
  }
  // One keystroke at a time without echo. Signals are off as well, so that
  // Ctrl-C arrives as a byte and the terminal is restored before the
  // program ends.
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const char key = readByte();
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return key == kCtrlC ? KeyResult::interrupted : KeyResult::pressed;
}

}  // namespace lister

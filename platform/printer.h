// The printer stream. By default the bytes go to the print spooler (lp);
// the environment setting BUG_PRINTER redirects them: "-" for standard output,
// any other value is a file path.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

struct Printer {
  std::FILE* stream = nullptr;
  bool spooler = false;  // stream is a pipe to lp
  std::string error;     // why opening failed, when stream is null
};

Printer openPrinter();
// Formatted text, bytes passed unchanged ("\n" stays a single line feed).
void printFormatted(Printer& printer, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Flushes and closes; returns false when the output could not be completed.
bool closePrinter(Printer& printer);

}  // namespace platform

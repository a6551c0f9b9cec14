// The printer stream. By default the bytes go to the print spooler: lp is
// started directly (no shell, fixed arguments) with a pipe as its input.
// The environment setting BUG_PRINTER redirects them: "-" for standard
// output, any other value is the path of a file that is created or replaced
// whole when the printer is closed (the listing is held until then).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/atomic_file.h"

namespace platform {

struct Printer {
  std::FILE* stream = nullptr;
  bool spooler = false;         // stream is a pipe to lp
  pid_t spoolerProcess = 0;     // lp, waited for on closing
  bool standardOutput = false;  // stream is stdout, flushed but not closed
  std::string error;            // why opening failed, when stream is null
  // A file: the stream holds the listing in memory until it is written whole.
  struct HeldListing {
    AtomicFile file;
    char* bytes = nullptr;
    size_t size = 0;
  };
  std::unique_ptr<HeldListing> held;
};

// The BUG_PRINTER setting: the file the listing goes to, "-" for standard
// output, or empty for the spooler.
std::string printerSetting();
Printer openPrinter();
// Formatted text, bytes passed unchanged ("\n" stays a single line feed).
void printFormatted(Printer& printer, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Flushes and closes; returns false (with printer.error set) when the output
// could not be completed: a write failed or lp did not end successfully.
bool closePrinter(Printer& printer);

}  // namespace platform

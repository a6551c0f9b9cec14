/*
 * Gives a program one stdio stream for its listing and hides where the bytes go: a pipe to lp,
 * standard output, or memory that becomes a file at the end. openPrinter chooses the target,
 * printFormatted writes, and closePrinter completes the output and reports whether it worked.
 * Because a listing for a file is committed and lp is waited for in closePrinter, success is known
 * only from its result.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

std::string systemError(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

Printer openSpooler() {
  Printer printer;
  printer.spooler = true;
  int fds[2];
  // With O_CLOEXEC lp does not inherit the pipe's original descriptors. If it held the write end,
  // it would never see the end of its input; the copy made on standard input stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    printer.error = systemError("cannot open a pipe to lp", errno);
    return printer;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  char program[] = "lp";
  char* argv[] = {program, nullptr};
  pid_t process = 0;
  // posix_spawnp returns the error number instead of setting errno, hence result in the message
  // below.
  int result = posix_spawnp(&process, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // lp must be the sole reader, so that writing fails once it has ended.
  close(fds[0]);
  if (result != 0) {
    close(fds[1]);
    printer.error = systemError("cannot start lp", result);
    return printer;
  }
  // A spooler that ends early must make the writes fail, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  printer.spoolerProcess = process;
  printer.stream = fdopen(fds[1], "w");
  if (!printer.stream) {
    printer.error = systemError("cannot write to lp", errno);
    // Closing the write end gives lp its end of input, so that the wait below can finish.
    close(fds[1]);
    waitpid(process, nullptr, 0);
    printer.spoolerProcess = 0;
  }
  return printer;
}

}  // namespace

std::string printerSetting() {
  const char* setting = std::getenv("BUG_PRINTER");
  return setting ? setting : "";
}

Printer openPrinter() {
  const std::string setting = printerSetting();
  if (setting.empty()) return openSpooler();
  Printer printer;
  if (setting == "-") {
    printer.stream = stdout;
    printer.standardOutput = true;
    return printer;
  }
  printer.held = std::make_unique<Printer::HeldListing>();
  if (!beginAtomicFile(printer.held->file, setting).empty()) {
    printer.error = "cannot open " + setting + ": " + printer.held->file.reason;
    printer.held.reset();
    return printer;
  }
  // The stream keeps these two addresses and updates them on flush and close. HeldListing lives on
  // the heap so that they stay valid when the Printer is moved.
  printer.stream = open_memstream(&printer.held->bytes, &printer.held->size);
  if (!printer.stream) {
    printer.error = systemError("cannot open " + setting, errno);
    printer.held.reset();
  }
  return printer;
}

void printFormatted(Printer& printer, const char* format, ...) {
  if (!printer.stream) return;
  va_list arguments;
  va_start(arguments, format);
  // A failed write is not reported here; it stays in the stream's error flag, which closePrinter
  // checks.
  std::vfprintf(printer.stream, format, arguments);
  va_end(arguments);
}

bool closePrinter(Printer& printer) {
  if (!printer.stream) return false;
  bool ok = std::fflush(printer.stream) == 0 && !std::ferror(printer.stream);
  if (!ok) printer.error = systemError("printing failed", errno);
  // Closed even after a failed flush, while the first error message is kept. The close completes
  // held.bytes and held.size, and for lp it ends the input, so it has to come before both steps
  // below.
  if (!printer.standardOutput && std::fclose(printer.stream) != 0 && ok) {
    ok = false;
    printer.error = systemError("printing failed", errno);
  }
  printer.stream = nullptr;
  if (printer.held) {
    Printer::HeldListing& held = *printer.held;
    const std::span<const uint8_t> listing(reinterpret_cast<const uint8_t*>(held.bytes), held.size);
    // After a failure nothing is appended or committed, so an incomplete listing does not replace
    // the file.
    std::string error = ok ? appendAtomicFile(held.file, listing) : "";
    if (ok && error.empty()) error = commitAtomicFile(held.file);
    if (ok && !error.empty()) {
      ok = false;
      printer.error = error;
    }
    // The buffer of open_memstream belongs to the caller once the stream is closed.
    std::free(held.bytes);
    printer.held.reset();
  }
  if (printer.spoolerProcess > 0) {
    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(printer.spoolerProcess, &status, 0);
    } while (waited < 0 && errno == EINTR);
    printer.spoolerProcess = 0;
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      if (ok) printer.error = "lp did not accept the listing";
      ok = false;
    }
  }
  return ok;
}

}  // namespace platform

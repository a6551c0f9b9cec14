/*
 * Draws a progress line that overwrites itself on standard error. startSweepProgress must come
 * first: it decides once whether anything is shown and sets the clock for the rate. The caller
 * then passes its own count of finished trials to the later calls.
 */
#include "sweep_progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace bugsweep {
namespace {

constexpr int kBarWidth = 20;

std::string clockText(double seconds) {
  // Rounded up, so 61.2 s reads 1:02 and 3725 s reads 1:02:05.
  const int64_t whole = int64_t(std::ceil(seconds));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
  }
  return text;
}

double secondsSince(const SweepProgress& progress) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.start).count();
}

}  // namespace

std::string progressLine(int64_t done, int64_t before, int64_t total, double seconds) {
  const int64_t all = before + done;
  // 512 of 1000 fill 512 * 20 / 1000 = 10 places. Unless all stays within 0 and total, a string
  // length below goes negative before its cast.
  const int64_t filled = total > 0 ? all * kBarWidth / total : kBarWidth;
  std::string line = "[" + std::string(size_t(filled), '#') +
                     std::string(size_t(kBarWidth - filled), ' ') + "] " + std::to_string(all) +
                     "/" + std::to_string(total) + " trials";
  if (done > 0 && seconds > 0.0) {
    // Trials from before this run are left out, since they took none of its seconds.
    const double rate = double(done) / seconds;
    char text[32];
    std::snprintf(text, sizeof text, "  %.0f/s", rate);
    line += text;
    line += "  " + clockText(double(total - all) / rate) + " left";
  }
  return line;
}

void startSweepProgress(SweepProgress& progress, int64_t before, int64_t total) {
  progress.shown = isatty(STDERR_FILENO) == 1;
  progress.before = before;
  progress.total = total;
  // Set even when nothing is shown: runSweep takes its elapsed time from it.
  progress.start = std::chrono::steady_clock::now();
}

void showSweepProgress(const SweepProgress& progress, int64_t done) {
  if (!progress.shown) return;
  // The carriage return goes back to the line's start, and the escape clears what a longer earlier
  // line left.
  std::fprintf(stderr, "\r%s\033[K",
               progressLine(done, progress.before, progress.total, secondsSince(progress)).c_str());
  std::fflush(stderr);
}

void endSweepProgress(const SweepProgress& progress, int64_t done) {
  if (!progress.shown) return;
  showSweepProgress(progress, done);
  std::fputc('\n', stderr);
}

}  // namespace bugsweep

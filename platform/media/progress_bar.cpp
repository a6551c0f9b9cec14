/*
 * Keeps one terminal line up to date by drawing over it. startProgress decides whether anything is
 * shown and draws the first line, advanceProgress redraws it, and endProgress closes it and
 * switches the bar off until the next start.
 */
#include "platform/media/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

constexpr int kBarWidth = 30;

int percentOf(int64_t done, int64_t total) {
  // An empty job counts as complete, which also avoids dividing by zero.
  if (total <= 0) return 100;
  return static_cast<int>(std::clamp<int64_t>(done, 0, total) * 100 / total);
}

void draw(const ProgressBar& bar, int64_t done) {
  const std::string line = progressLine(bar.label, done, bar.total);
  std::fprintf(stderr, "\r%s", line.c_str());
  std::fflush(stderr);
}

}  // namespace

std::string progressLine(const std::string& label, int64_t done, int64_t total) {
  const int64_t shown = total > 0 ? std::clamp<int64_t>(done, 0, total) : 0;
  // Division rounds down: 100 of 400 fills 7 of 30 places. The bar uses the clamped value, but the
  // printed counts show done as given.
  const int filled = total > 0 ? static_cast<int>(shown * kBarWidth / total) : kBarWidth;
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "] %3d%% %lld/%lld", percentOf(done, total),
                static_cast<long long>(done), static_cast<long long>(total));
  return label + " [" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + numbers;
}

void startProgress(ProgressBar& bar, const std::string& label, int64_t total) {
  bar.shown = ::isatty(STDERR_FILENO) == 1;
  bar.label = label;
  bar.total = total;
  // No percentage is -1, so the call below draws even at 0%.
  bar.lastPercent = -1;
  advanceProgress(bar, 0);
}

void advanceProgress(ProgressBar& bar, int64_t done) {
  if (!bar.shown) return;
  const int percent = percentOf(done, bar.total);
  if (percent == bar.lastPercent) return;
  bar.lastPercent = percent;
  draw(bar, done);
}

void endProgress(ProgressBar& bar, int64_t done) {
  if (!bar.shown) return;
  // Drawn without comparing percentages, so the final counts appear even if the percentage stayed
  // the same.
  draw(bar, done);
  std::fputc('\n', stderr);
  bar.shown = false;
}

}  // namespace platform

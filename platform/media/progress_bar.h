// A progress bar on standard error while a long output is written, shown
// only when standard error is a terminal (a log or a pipe gets nothing).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct ProgressBar {
  bool shown = false;  // standard error is a terminal
  std::string label;
  int64_t total = 0;
  int lastPercent = -1;  // last drawn
};

// The line drawn for done of total: the label, a bar of 30 characters, the
// percentage and the counts, such as "out.mp4 [###...   ]  50% 8000/16020".
std::string progressLine(const std::string& label, int64_t done, int64_t total);

void startProgress(ProgressBar& bar, const std::string& label, int64_t total);
// Redraws the line when the percentage changed.
void advanceProgress(ProgressBar& bar, int64_t done);
// Ends the line; done may fall short of the total (a run that ended early).
void endProgress(ProgressBar& bar, int64_t done);

}  // namespace platform

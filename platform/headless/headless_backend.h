// A backend without a window for tests and batch runs: keys come from a
// script, time is virtual (sleepMs advances it at once), and presenting only
// counts.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  // Appends a key to the script.
  void pushKey(uint16_t key);
  // Appends one key per character, as keyForCharacter gives it.
  void typeText(std::string_view text);
  // The next `polls` non-blocking tests for a key find none (a continuous
  // run goes on that many ticks before the next key arrives). A blocking
  // read skips the pause.
  void pushIdle(int polls);
  // Result code that entering graphics mode gives from now on.
  void setGraphicsResult(int code) { graphicsCode = code; }
  // Non-blocking tests that may find the script used up before the next one
  // throws ScriptExhausted (so a program that only polls cannot run forever).
  void setIdlePollLimit(long polls) { idlePollLimit = polls; }

  // Script entries not yet delivered (keys and pauses).
  size_t pendingEntries() const { return script.size(); }
  int presentCount() const { return presents; }
  const std::string& title() const { return windowTitle; }

  void present(const Screen& screen, bool force) override;
  void pump(std::deque<uint16_t>& keys, const Screen& screen, int timeoutMs) override;
  void sleepMs(int milliseconds) override;
  uint64_t nowMs() override { return clockMs; }
  void setTitle(const std::string& title) override { windowTitle = title; }
  int graphicsResult() override { return graphicsCode; }

 private:
  struct Entry {
    uint16_t key = 0;
    int idlePolls = 0;  // a pause when above 0
  };
  std::deque<Entry> script;
  uint64_t clockMs = 0;
  int graphicsCode = 0;
  int presents = 0;
  long idlePollLimit = 10'000'000;
  long emptyPolls = 0;
  std::string windowTitle;
};

}  // namespace platform

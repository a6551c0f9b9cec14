/*
 * Queues scripted keys and pauses, which pump takes from the front, at most one key a call.
 * Nothing here really waits: a blocking pump with no key left to give throws instead.
 */
#include "platform/headless/headless_backend.h"

#include "platform/keys.h"

namespace platform {

void HeadlessBackend::pushKey(uint16_t key) {
  script.push_back(Entry{key, 0});
}

void HeadlessBackend::typeText(std::string_view text) {
  for (char character : text) pushKey(keyForCharacter(static_cast<uint8_t>(character)));
}

void HeadlessBackend::pushIdle(int polls) {
  if (polls > 0) script.push_back(Entry{0, polls});
}

void HeadlessBackend::present(const Screen&, bool) {
  ++presents;
}

void HeadlessBackend::pump(std::deque<uint16_t>& keys, const Screen&, int timeoutMs) {
  if (!keys.empty()) return;
  if (timeoutMs > 0) {
    while (!script.empty() && script.front().idlePolls > 0) script.pop_front();
  }
  if (script.empty()) {
    // With a limit of 2, the third poll to find the script empty throws; any entry found resets
    // the count.
    if (timeoutMs > 0 || ++emptyPolls > idlePollLimit) throw ScriptExhausted();
    return;
  }
  emptyPolls = 0;
  Entry& next = script.front();
  if (next.idlePolls > 0) {
    // After pushIdle(2) two polls find no key and the third gets the next entry.
    if (--next.idlePolls == 0) script.pop_front();
    return;
  }
  keys.push_back(next.key);
  script.pop_front();
}

void HeadlessBackend::sleepMs(int milliseconds) {
  if (milliseconds > 0) clockMs += static_cast<uint64_t>(milliseconds);
}

}  // namespace platform

/*
 * Reads the thread and shard options into numbers, and quotes words so that a printed command can
 * be pasted into a shell.
 */
#include "command_line.h"

#include "platform/number_option.h"

namespace bugsweep {

namespace {

// Far more shards than any cluster runs at once.
constexpr int64_t kMostShards = 1'000'000;

}  // namespace

std::string readThreads(const std::string& text, int& threads) {
  int64_t value = 0;
  if (std::string error = platform::parseIntegerOption("--threads", text, 1, 4096, value);
      !error.empty()) {
    return error;
  }
  threads = int(value);
  return "";
}

std::string readShard(const std::string& text, Shard& shard) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return "--shard wants K/N, such as 2/8, got \"" + text + "\"";
  // The count is read first because it is the upper bound of the index: 2/8 passes, 9/8 is
  // refused.
  if (std::string error = platform::parseIntegerOption("--shard", text.substr(slash + 1), 1,
                                                       kMostShards, shard.count);
      !error.empty()) {
    return error;
  }
  return platform::parseIntegerOption("--shard", text.substr(0, slash), 1, shard.count,
                                      shard.index);
}

std::string shellWord(const std::string& word) {
  // An empty word needs quotes too, or the shell would drop the argument.
  bool plain = !word.empty();
  for (char c : word) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '/' || c == '.' || c == '_' || c == '-' || c == '+' || c == ':' ||
                      c == ',' || c == '=' || c == '@' || c == '%';
    plain = plain && safe;
  }
  if (plain) return word;
  std::string out = "'";
  // The quote is closed, an escaped ' is added and the quote is opened again, so it's becomes
  // 'it'\''s'.
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string shellLine(const std::vector<std::string>& words) {
  std::string line;
  // shellWord returns at least two quotes for an empty word, so an empty line does mean that no
  // word came before.
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + shellWord(word);
  return line;
}

}  // namespace bugsweep

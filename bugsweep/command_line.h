// The words of bugsweep's command lines, in the one number grammar of the
// programs (platform/number_option.h), and shell quoting for what it prints
// and writes into job scripts.
#pragma once

#include <string>
#include <vector>

#include "trial_plan.h"

namespace bugsweep {

// --threads N: 1 .. 4096.
std::string readThreads(const std::string& text, int& threads);
// --shard K/N: 1 <= K <= N.
std::string readShard(const std::string& text, Shard& shard);

// A word the POSIX shell reads back as it is: unchanged when it holds only
// characters that need no quoting, else in single quotes, each ' written as
// '\''.
std::string shellWord(const std::string& word);
// The words joined with spaces, each as shellWord.
std::string shellLine(const std::vector<std::string>& words);

}  // namespace bugsweep

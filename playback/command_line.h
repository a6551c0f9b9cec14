// The playback's command line: the recording file, and --video OUT (or
// --video=OUT) anywhere to write a video instead of opening the window.
#pragma once

#include <string>
#include <vector>

namespace playback {

struct CommandLine {
  std::vector<const char*> arguments;  // the program's name and the others, without --video
  std::string videoPath;               // empty: the window
  std::string error;                   // a one-line message for a malformed --video
};

CommandLine readCommandLine(int argc, const char* const* argv);

}  // namespace playback

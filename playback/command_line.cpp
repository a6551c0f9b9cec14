/*
 * Takes --video and its value out in one pass; the rest keep their order as pointers from argv,
 * whose strings must outlive the result.
 */
#include "playback/command_line.h"

#include <cstring>

namespace playback {

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  constexpr const char* kOption = "--video";
  constexpr size_t kOptionLength = 7;
  for (int i = 0; i < argc; ++i) {
    const char* argument = argv[i];
    // The name must end after its seven characters, so --videos stays an ordinary argument.
    if (i == 0 || std::strncmp(argument, kOption, kOptionLength) != 0 ||
        (argument[kOptionLength] != '\0' && argument[kOptionLength] != '=')) {
      line.arguments.push_back(argument);
      continue;
    }
    std::string value;
    if (argument[kOptionLength] == '=') {
      value = argument + kOptionLength + 1;
    } else if (i + 1 < argc) {
      // The next argument becomes the value even when it starts with dashes.
      value = argv[++i];
    }
    if (value.empty()) {
      line.error = "--video needs the name of the video file (.mp4, .webm or .gif)";
    } else if (!line.videoPath.empty()) {
      line.error = "--video is given twice";
    } else {
      line.videoPath = value;
    }
  }
  return line;
}

}  // namespace playback

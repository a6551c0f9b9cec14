// Helpers for the video tests: running a program, reading a video's
// properties with ffprobe and decoding one frame with ffmpeg.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "tests/support/program_run.h"

namespace video::test {

namespace fs = std::filesystem;

using bug::test::contents;

// Runs the command line (made of the tests' own paths) with standard output
// and standard error to files in dir; returns the exit status.
inline int run(const std::string& command, const fs::path& dir) {
  return bug::test::runCommand(command, dir / "out", dir / "err").status;
}

// The stream's properties as ffprobe gives them ("width", "nb_read_frames",
// "sample_aspect_ratio", ...), counting the frames by decoding them, and the
// container's "format.duration".
inline std::map<std::string, std::string> probe(const fs::path& video, const fs::path& dir) {
  std::map<std::string, std::string> values;
  const int status = run(std::string(FFPROBE_PATH) +
                             " -v error -count_frames -select_streams v:0 -show_entries "
                             "stream=codec_name,width,height,sample_aspect_ratio,r_frame_rate,"
                             "nb_read_frames:format=duration -of default=noprint_wrappers=1 " +
                             video.string(),
                         dir);
  EXPECT_EQ(status, 0) << contents(dir / "err");
  std::string text = contents(dir / "out");
  size_t start = 0;
  bool formatSeen = false;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals != std::string::npos) {
      std::string key = line.substr(0, equals);
      // The stream's entries come first, then the format's duration.
      if (key == "duration") formatSeen = true;
      if (formatSeen && key == "duration") key = "format.duration";
      values[key] = line.substr(equals + 1);
    }
    start = end + 1;
  }
  return values;
}

// Frame n of the video as 1280 x 700 RGB triples.
inline std::vector<uint8_t> decodeFrame(const fs::path& video, int n, const fs::path& dir) {
  const fs::path raw = dir / "frame.rgb";
  const int status =
      run(std::string(FFMPEG_PATH) + " -v error -y -i " + video.string() + " -vf 'select=eq(n\\," +
              std::to_string(n) + ")' -vsync passthrough -frames:v 1 -f rawvideo -pix_fmt rgb24 " +
              raw.string(),
          dir);
  EXPECT_EQ(status, 0) << contents(dir / "err");
  const std::string bytes = contents(raw);
  return {bytes.begin(), bytes.end()};
}

// The palette colour nearest to the decoded pixel of the doubled screen
// pixel (x, y): its 2 x 2 square, averaged.
inline int nearestColour(const std::vector<uint8_t>& rgb, int x, int y) {
  int sum[3] = {};
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const size_t at = (static_cast<size_t>(2 * y + dy) * 1280 + 2 * x + dx) * 3;
      for (int c = 0; c < 3; ++c) sum[c] += rgb[at + c];
    }
  }
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const platform::Rgb p = platform::kPalette[i];
    const long d[3] = {sum[0] / 4 - p.red, sum[1] / 4 - p.green, sum[2] / 4 - p.blue};
    const long distance = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Screen pixels whose decoded colour is nearer another palette colour.
inline int wrongPixels(const std::vector<uint8_t>& rgb, const platform::Frame& expected) {
  if (rgb.size() != 1280u * 700u * 3u) return -1;
  int wrong = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      wrong += nearestColour(rgb, x, y) != expected.pixels[y][x];
    }
  }
  return wrong;
}

// Pixels of the doubled picture that differ from the palette colour at all.
inline int inexactPixels(const std::vector<uint8_t>& rgb, const platform::Frame& expected) {
  if (rgb.size() != 1280u * 700u * 3u) return -1;
  int inexact = 0;
  for (int y = 0; y < 700; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const platform::Rgb p = platform::kPalette[expected.pixels[y / 2][x / 2]];
      const uint8_t* d = &rgb[(static_cast<size_t>(y) * 1280 + x) * 3];
      inexact += d[0] != p.red || d[1] != p.green || d[2] != p.blue;
    }
  }
  return inexact;
}

}  // namespace video::test

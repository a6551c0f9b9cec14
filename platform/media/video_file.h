// Videos of the screen, written through Debian's FFmpeg libraries. Each
// 640 x 350 frame of palette indices is doubled pixel for pixel to
// 1280 x 700 and stored with the sample aspect ratio 35:48, so that players
// show the picture at 4:3 (1280 x 960), as the window does. Frames follow
// each other at 25 per second. The file's ending chooses the kind: .mp4
// (H.264), .webm (VP9) or .gif (the 16 colours as its palette).
//
// The video is written to a temporary file beside the target, which is
// flushed to the disk and renamed over the target only when the video is
// complete; a failure leaves no file behind and any earlier file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "platform/frame.h"

namespace platform {

inline constexpr int kVideoWidth = 2 * kScreenWidth;
inline constexpr int kVideoHeight = 2 * kScreenHeight;
// 40 ms a frame: every second frame of a recording (a frame covers 4 ticks
// of 5 ms), which halves the encoder's work against 50 frames per second.
inline constexpr int kVideoFramesPerSecond = 25;
// 1280 x 35 : 700 x 48 = 4 : 3.
inline constexpr int kVideoAspectNumerator = 35;
inline constexpr int kVideoAspectDenominator = 48;

struct VideoKind {
  const char* ending;  // in lower case, with the point
  const char* muxer;   // FFmpeg's name of the container
  const char* encoder;
};

// The kind that the file name's ending asks for (in any case), or null.
const VideoKind* videoKindFor(const std::string& path);

struct VideoEncoder;  // the libraries' state, in video_file.cpp
struct VideoEncoderDeleter {
  void operator()(VideoEncoder* encoder) const;
};

// A video being written. One that is not finished is discarded (its
// temporary file removed) when it goes away.
struct VideoFile {
  VideoFile() = default;
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;
  ~VideoFile();

  std::string path;    // as given, for messages
  AtomicFile file;     // the temporary file, renamed over the target at the end
  int64_t frames = 0;  // frames added
  std::unique_ptr<VideoEncoder, VideoEncoderDeleter> encoder;
};

// Checks the name and the target, finds the encoder, creates the temporary
// file and writes the video's header, before any frame is drawn. Returns ""
// or a one-line message that names the file and the reason.
std::string openVideoFile(VideoFile& video, const std::string& path);
// The same with the kind given (for an encoder of another name).
std::string openVideoFile(VideoFile& video, const std::string& path, const VideoKind& kind);
// Adds the frame as the next 1/25 s of the video.
std::string addVideoFrame(VideoFile& video, const Frame& frame);
// Writes the rest of the video and gives it its name. On failure the
// temporary file is removed.
std::string finishVideoFile(VideoFile& video);
// Drops the video: the temporary file is removed, the target left as it was.
void discardVideoFile(VideoFile& video);

}  // namespace platform

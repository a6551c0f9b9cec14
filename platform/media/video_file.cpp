#include "platform/media/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <cctype>
#include <cstring>

#include "platform/media/video_picture.h"

namespace platform {

struct VideoEncoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  std::unique_ptr<Frame> shown;  // the frame the picture holds, once one was added

  ~VideoEncoder() {
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&codec);
    if (format != nullptr) {
      if (format->pb != nullptr) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

void VideoEncoderDeleter::operator()(VideoEncoder* encoder) const {
  delete encoder;
}

namespace {

constexpr VideoKind kKinds[] = {
    {".mp4", "mp4", "libx264"},
    {".webm", "webm", "libvpx-vp9"},
    {".gif", "gif", "gif"},
};

// Keyframes every 5 seconds, so that players seek quickly.
constexpr int kKeyframeInterval = 5 * kVideoFramesPerSecond;

std::string failure(const VideoFile& video, const std::string& reason) {
  return "Cannot write " + video.path + ": " + reason;
}

std::string libraryError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The encoder's settings: a constant quantizer fine enough that the colours
// of single screen pixels survive, and the fastest analysis, since most of
// the screen stays as it was from frame to frame (a constant quantizer needs
// no look-ahead, which takes a third of the time of a constant quality).
void setEncoderOptions(const VideoKind& kind, AVCodecContext& codec) {
  if (std::strcmp(kind.encoder, "libx264") == 0) {
    av_opt_set(codec.priv_data, "preset", "ultrafast", 0);
    av_opt_set(codec.priv_data, "tune", "zerolatency", 0);
    av_opt_set(codec.priv_data, "qp", "18", 0);
  } else if (std::strcmp(kind.encoder, "libvpx-vp9") == 0) {
    codec.bit_rate = 0;
    av_opt_set(codec.priv_data, "deadline", "realtime", 0);
    av_opt_set(codec.priv_data, "cpu-used", "8", 0);
    av_opt_set(codec.priv_data, "crf", "24", 0);
  }
}

std::string openEncoder(VideoFile& video, const VideoKind& kind) {
  VideoEncoder& e = *video.encoder;
  const AVCodec* codec = avcodec_find_encoder_by_name(kind.encoder);
  if (codec == nullptr) {
    return failure(video, std::string("the FFmpeg libraries have no ") + kind.encoder + " encoder");
  }
  e.codec = avcodec_alloc_context3(codec);
  e.picture = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (e.codec == nullptr || e.picture == nullptr || e.packet == nullptr) {
    return failure(video, "out of memory");
  }
  AVCodecContext& c = *e.codec;
  c.width = kVideoWidth;
  c.height = kVideoHeight;
  c.time_base = {1, kVideoFramesPerSecond};
  c.framerate = {kVideoFramesPerSecond, 1};
  c.sample_aspect_ratio = {kVideoAspectNumerator, kVideoAspectDenominator};
  c.gop_size = kKeyframeInterval;
  c.thread_count = 1;
  const bool indexed = std::strcmp(kind.encoder, "gif") == 0;
  c.pix_fmt = indexed ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
  if (!indexed) {
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
  }
  if ((e.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  setEncoderOptions(kind, c);
  if (const int code = avcodec_open2(e.codec, codec, nullptr); code < 0) {
    return failure(video, std::string("the ") + kind.encoder +
                              " encoder does not start: " + libraryError(code));
  }
  e.picture->format = c.pix_fmt;
  e.picture->width = c.width;
  e.picture->height = c.height;
  if (av_frame_get_buffer(e.picture, 0) < 0) return failure(video, "out of memory");

  e.stream = avformat_new_stream(e.format, nullptr);
  if (e.stream == nullptr) return failure(video, "out of memory");
  if (const int code = avcodec_parameters_from_context(e.stream->codecpar, e.codec); code < 0) {
    return failure(video, libraryError(code));
  }
  e.stream->time_base = c.time_base;
  e.stream->avg_frame_rate = c.framerate;
  e.stream->sample_aspect_ratio = c.sample_aspect_ratio;
  return "";
}

// Writes the packets that the encoder has ready.
std::string writePackets(VideoFile& video) {
  VideoEncoder& e = *video.encoder;
  for (;;) {
    const int code = avcodec_receive_packet(e.codec, e.packet);
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return "";
    if (code < 0) return failure(video, libraryError(code));
    // Every frame lasts one frame time, the last one too.
    if (e.packet->duration == 0) e.packet->duration = 1;
    av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
    e.packet->stream_index = e.stream->index;
    if (const int written = av_interleaved_write_frame(e.format, e.packet); written < 0) {
      return failure(video, libraryError(written));
    }
  }
}

std::string startVideo(VideoFile& video, const VideoKind& kind) {
  // The target is checked and the temporary file created before the
  // libraries start, which open that file again by its name.
  if (std::string error = beginAtomicFile(video.file, video.path); !error.empty()) return error;
  // The libraries print nothing: every failure becomes one message here.
  av_log_set_level(AV_LOG_QUIET);
  video.encoder.reset(new VideoEncoder);
  VideoEncoder& e = *video.encoder;
  // The file protocol by name, so that no part of the path is read as
  // another protocol or an option.
  const std::string url = "file:" + video.file.temporary;
  if (avformat_alloc_output_context2(&e.format, nullptr, kind.muxer, url.c_str()) < 0) {
    return failure(video, std::string("the FFmpeg libraries have no ") + kind.muxer + " format");
  }
  if (std::string error = openEncoder(video, kind); !error.empty()) return error;
  if (const int code = avio_open2(&e.format->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr);
      code < 0) {
    return failure(video, libraryError(code));
  }
  AVDictionary* options = nullptr;
  // The index goes to the front, so that a browser plays the video while
  // it loads.
  if (std::strcmp(kind.muxer, "mp4") == 0) av_dict_set(&options, "movflags", "+faststart", 0);
  const int code = avformat_write_header(e.format, &options);
  av_dict_free(&options);
  if (code < 0) return failure(video, libraryError(code));
  return "";
}

}  // namespace

VideoFile::~VideoFile() {
  discardVideoFile(*this);
}

const VideoKind* videoKindFor(const std::string& path) {
  const size_t point = path.rfind('.');
  if (point == std::string::npos || path.find('/', point) != std::string::npos) return nullptr;
  std::string ending = path.substr(point);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const VideoKind& kind : kKinds) {
    if (ending == kind.ending) return &kind;
  }
  return nullptr;
}

std::string openVideoFile(VideoFile& video, const std::string& path) {
  const VideoKind* kind = videoKindFor(path);
  if (kind == nullptr) {
    return "Cannot write " + path + ": a video's name ends in .mp4, .webm or .gif";
  }
  return openVideoFile(video, path, *kind);
}

std::string openVideoFile(VideoFile& video, const std::string& path, const VideoKind& kind) {
  discardVideoFile(video);
  video.path = path;
  video.frames = 0;
  std::string error = startVideo(video, kind);
  if (!error.empty()) discardVideoFile(video);
  return error;
}

std::string addVideoFrame(VideoFile& video, const Frame& frame) {
  if (!video.encoder) return failure(video, "the video is not open");
  VideoEncoder& e = *video.encoder;
  std::string error;
  if (const int code = av_frame_make_writable(e.picture); code < 0) {
    error = failure(video, libraryError(code));
  } else {
    // A picture that the encoder still held was copied whole by
    // av_frame_make_writable, so it still holds the previous frame.
    fillVideoPicture(*e.picture, frame, e.shown.get());
    if (!e.shown) e.shown = std::make_unique<Frame>();
    *e.shown = frame;
    e.picture->pts = video.frames;
    if (const int sent = avcodec_send_frame(e.codec, e.picture); sent < 0) {
      error = failure(video, libraryError(sent));
    } else {
      ++video.frames;
      error = writePackets(video);
    }
  }
  if (!error.empty()) discardVideoFile(video);
  return error;
}

std::string finishVideoFile(VideoFile& video) {
  if (!video.encoder) return failure(video, "the video is not open");
  VideoEncoder& e = *video.encoder;
  std::string error;
  if (const int code = avcodec_send_frame(e.codec, nullptr); code < 0) {
    error = failure(video, libraryError(code));
  }
  if (error.empty()) error = writePackets(video);
  if (error.empty()) {
    if (const int code = av_write_trailer(e.format); code < 0) {
      error = failure(video, libraryError(code));
    }
  }
  if (error.empty()) {
    if (const int code = avio_closep(&e.format->pb); code < 0) {
      error = failure(video, libraryError(code));
    }
  }
  if (!error.empty()) {
    discardVideoFile(video);
    return error;
  }
  video.encoder.reset();
  // Flushed to the disk through the temporary file's own descriptor, which
  // names the same file the libraries wrote.
  return commitAtomicFile(video.file);
}

void discardVideoFile(VideoFile& video) {
  video.encoder.reset();
  discardAtomicFile(video.file);
}

}  // namespace platform

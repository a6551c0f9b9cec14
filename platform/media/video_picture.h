// The screen's frame as a picture for the encoder: every pixel doubled to a
// 2 x 2 square, in 4:2:0 YUV (BT.709, limited range) or as palette indices.
#pragma once

#include "platform/frame.h"

struct AVFrame;

namespace platform {

// Fills a 1280 x 700 picture of the encoder's pixel format (yuv420p or pal8,
// with the 16 colours as the first entries of the palette). With previous,
// the frame the picture holds, only the rows that changed are filled again
// (from frame to frame most of the screen stays as it was).
void fillVideoPicture(AVFrame& picture, const Frame& frame, const Frame* previous);

}  // namespace platform

// The playback's run screen: the simulator's layout with the recorded plot
// slots, its own status line, blocks and patches from the recorded world,
// and the bug figure rebuilt from a frame's points.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"
#include "playback/recording_header.h"
#include "simulator/files/recording_file.h"

namespace playback {

inline constexpr int kFileNumberX = 358;
inline constexpr int kEnergyX = 422;
inline constexpr int kSpeedSignX = 266;  // "+/" before "-:Speed"

// Border lines, plot frames of the recorded slots, status line (help, file
// number, the first frame's energy and Iext label) and the blocks; leaves
// the arena viewport with clipping on.
void drawPlaybackScreen(platform::Screen& screen, const RecordingHeader& header,
                        const std::string& fileNumberText, const bug::RecordingFrame& first);
// The patch circle j of the recorded world with the radius in colour.
void drawRecordedPatch(platform::Screen& screen, const bug::RecordingWorld& world, int j,
                       int radius, uint8_t colour);
// The frame's bug figure in colour: every point is the mouth point plus its
// offset, feet and mouth line as the flags say.
void drawRecordedFigure(platform::Screen& screen, const bug::RecordingFrame& frame, uint8_t colour);
// Status-line fields; the whole screen must be the viewport.
void drawEnergyField(platform::Screen& screen, const bug::RecordingFrame& frame);
// The label "Iext(name)[nA]:value" ending at the right end of the status
// line, when the frame carries a name.
void drawIextField(platform::Screen& screen, const bug::RecordingFrame& frame);
void clearIextField(platform::Screen& screen);
void drawSpeedSign(platform::Screen& screen);
void clearSpeedSign(platform::Screen& screen);

}  // namespace playback

/*
 * Writes a run to a recording file: a header with the arena and the graph slots, then frames in
 * groups of kFramesPerGroup. The order is createRecording, writeRecordingHeader and
 * resetFrameBuffer, then recordFigure and completeFrame for each frame, and closeRecording at the
 * end. The Recording carries the open file, the frame buffer and the text of a failure between
 * these calls. A failed write drops the file, after which the writing functions report failure
 * without trying again.
 */
#include "simulator/run/recording_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "simulator/run/arena_view.h"

namespace bug {

namespace {

// An offset must fit in a signed byte; a point 200 pixels to the right of the reference is stored
// as 127.
ByteOffset offset(PixelPoint point, PixelPoint reference) {
  return {clampToByte(point.x - reference.x), clampToByte(point.y - reference.y)};
}

// Clearing first leaves zeros after the text, and taking at most 6 characters keeps the last byte
// 0 as terminator.
void copyName(char (&to)[kNameSize], const char (&from)[kNameSize]) {
  std::memset(to, 0, kNameSize);
  std::memcpy(to, from, strnlen(from, kNameSize - 1));
}

}  // namespace

std::string recordingFileName(const std::string& recordingPath, int number) {
  const std::string name = "ns" + std::to_string(number) + ".sav";
  return recordingPath.empty() ? name : recordingPath + "/" + name;
}

bool createRecording(Recording& recording, const std::string& fileName) {
  // A failure to close the earlier file is noted in problem but does not stop the new one.
  closeRecording(recording);
  recording.groupsWritten = 0;
  auto file = std::make_unique<platform::StreamFile>();
  const std::string problem = platform::createStreamFile(*file, fileName);
  if (!problem.empty()) {
    recording.problem = problem;
    return false;
  }
  recording.file = std::move(file);
  return true;
}

bool closeRecording(Recording& recording) {
  // Having no file counts as success, so a second close, or one after a failed write, returns
  // true.
  if (!recording.file) return true;
  const std::string problem = platform::closeStreamFile(*recording.file);
  recording.file.reset();
  if (!problem.empty()) recording.problem = problem;
  return problem.empty();
}

bool writeRecordingHeader(Recording& recording, const Trial& trial) {
  std::vector<uint8_t> header = {kRecordingMagic & 0xFF, kRecordingMagic >> 8,
                                 kRecordingVersion & 0xFF, kRecordingVersion >> 8};

  const World& world = trial.world;
  const float scale = kArenaYScale;
  // Starts zeroed, so table entries beyond those in use are written as 0.
  RecordingWorld recorded{};
  for (int j = 0; j < world.patchCount && j < kMaxPatches; ++j) {
    // Sizes and positions are stored in viewport pixels, by the same scaling as drawPatch and
    // drawBlocks.
    recorded.radius[j] = truncateToInt16(trial.body.patchRadius[j]);
    const PixelPoint centre = patchCentre(world.foodPatches[j], scale);
    recorded.centreX[j] = centre.x;
    recorded.centreY[j] = centre.y;
  }
  recorded.blockTotal = world.blockCount;
  for (int b = 0; b < world.blockCount && b < kMaxBlocks; ++b) {
    recorded.blockLeft[b] = static_cast<int16_t>(world.blocks[b].x / 2);
    recorded.blockTop[b] = truncateToInt16(world.blocks[b].y * scale / 2);
  }
  const auto worldBytes = encodeRecordingWorld(recorded);
  header.insert(header.end(), worldBytes.begin(), worldBytes.end());

  for (int k = 0; k < kGraphSlots; ++k) {
    const GraphSpec& graphSlot = trial.settings.graphSpecs[k];
    RecordedGraph graph{graphSlot.kind, {}, graphSlot.variable, graphSlot.scale};
    copyName(graph.neuronName, graphSlot.neuronName);
    const auto bytes = encodeRecordedGraph(graph);
    header.insert(header.end(), bytes.begin(), bytes.end());
  }
  if (!recording.file) return false;
  const std::string problem = platform::appendPiece(*recording.file, header);
  if (problem.empty()) return true;
  recording.problem = problem;
  recording.file.reset();
  return false;
}

// The flags must be cleared because recordFigure only sets bits in them; bits left from the
// previous group would otherwise remain.
void resetFrameBuffer(Recording& recording) {
  recording.frameIndex = 0;
  for (RecordingFrame& frame : recording.frameBuffer) {
    frame.footFlags = 0;
    frame.drawFlags = 0;
  }
}

int8_t clampToByte(int value) {
  return static_cast<int8_t>(std::clamp(value, -128, 127));
}

void recordFigure(RecordingFrame& frame, const BugFigure& f, const BugState& b, float energy) {
  if (b.mouthState != 0) frame.drawFlags |= 1;
  frame.energyShown = truncateToInt16(energy);
  for (int leg = 0; leg < kLegCount; ++leg) {
    // One bit per leg: legs 0 and 4 down give 1 + 16 = 17.
    if (b.footDown[leg] != 0) frame.footFlags |= static_cast<uint8_t>(1 << leg);
  }
  // Only the mouth is stored as a full position; the other points are byte offsets from it.
  const PixelPoint ref = f.mouth;
  frame.refX = ref.x;
  frame.refY = ref.y;
  for (int i = 0; i < 3; ++i) frame.head[i] = offset(f.head[i], ref);
  for (int i = 0; i < 6; ++i) frame.outline[i] = offset(f.outline[i], ref);
  for (int leg = 0; leg < kLegCount; ++leg) {
    frame.foot[leg] = offset(f.foot[leg], ref);
    frame.hip[leg] = offset(f.hip[leg], ref);
  }
  for (int side = 0; side < 2; ++side) {
    frame.antennaTip[side] = offset(f.antennaTip[side], ref);
    frame.antennaBase[side] = offset(f.antennaBase[side], ref);
    frame.rearTip[side] = offset(f.rearTip[side], ref);
    frame.rearBase[side] = offset(f.rearBase[side], ref);
  }
}

// Returns 0 when the frame is taken and 1 when its group could not be written. After a 1 the
// buffer is still full, so resetFrameBuffer must run before another frame is recorded.
int16_t completeFrame(Recording& recording, const RunSettings& settings, bool& iextChanged) {
  RecordingFrame& frame = currentFrame(recording);
  // Only the first frame completed after a change carries the name and current. Without a valid
  // slot the change stays pending.
  if (iextChanged && settings.iextSlot >= 0 && settings.iextSlot < kGraphSlots) {
    copyName(frame.iextName, settings.graphSpecs[settings.iextSlot].neuronName);
    const double tenths = static_cast<double>(settings.Iext) * 10;
    // Rounds to the nearest tenth on both sides of zero: -1.26 gives -12.6 - 0.5 = -13.1, cut to
    // -13.
    const double half = tenths > 0 ? 0.5 : tenths < 0 ? -0.5 : 0.0;
    frame.iextTenths = truncateToInt16(tenths + half);
    iextChanged = false;
  } else {
    frame.iextName[0] = 0;
  }
  // Only the last frame of a group touches the file; closeRecording does not write a group left
  // incomplete.
  if (++recording.frameIndex < kFramesPerGroup) return 0;

  uint8_t bytes[kFramesPerGroup * kRecordingFrameSize];
  for (int i = 0; i < kFramesPerGroup; ++i) {
    const auto encoded = encodeRecordingFrame(recording.frameBuffer[i]);
    std::memcpy(bytes + i * kRecordingFrameSize, encoded.data(), encoded.size());
  }
  // The group goes to the file at once, so that a full disk is seen at this
  // group, not only when the file is closed.
  if (!recording.file) return 1;
  const std::string problem = platform::appendPiece(*recording.file, bytes);
  if (!problem.empty()) {
    recording.file.reset();
    // Counts whole groups appended earlier, so the failed one is left out.
    recording.problem = problem + "; the recording keeps its first " +
                        std::to_string(recording.groupsWritten * kFramesPerGroup) + " frames";
    return 1;
  }
  ++recording.groupsWritten;
  resetFrameBuffer(recording);
  return 0;
}

}  // namespace bug

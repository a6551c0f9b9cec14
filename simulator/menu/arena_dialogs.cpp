// E: food patches and blocks; I: the bug's position, heading and energy.
#include "platform/console.h"
#include "simulator/common/constants.h"
#include "simulator/common/conversions.h"
#include "simulator/menu/commands.h"
#include "simulator/widgets/field_input.h"

namespace bug {
namespace {

// The heading in degrees (with 3.14159, in double precision), before
// truncation.
double headingDegrees(float heading) {
  return static_cast<double>(heading) * 180.0 / kPi;
}

void writeHeading(platform::Screen& screen, const std::string& heading) {
  platform::gotoXY(screen, 1, 1);
  platform::writeText(screen, heading);
}

void clearRows(platform::Screen& screen, int last) {
  for (int row = 1; row <= last; ++row) clearLine(screen, row);
}

// Asks the patch questions of one slot; false when Esc ends the dialog.
bool askPatch(platform::Platform& platform, FoodPatch& patch) {
  return askInteger(platform, formatText("Enter patch's x coordinate (0 - 956): %d   ", patch.x),
                    {39, 2, 5, 4}, 0, 956, patch.x) != FieldOutcome::escaped &&
         askInteger(platform, formatText("Enter patch's y coordinate (0 - 902): %d   ", patch.y),
                    {39, 3, 5, 4}, 0, 902, patch.y) != FieldOutcome::escaped &&
         askInteger(platform, formatText("Enter size of patch (0 - 5000): %d   ", patch.size),
                    {33, 4, 5, 5}, 0, 5000, patch.size) != FieldOutcome::escaped;
}

bool askBlock(platform::Platform& platform, Block& block) {
  return askInteger(platform, formatText("Enter block's x coordinate (0 - 760): %d   ", block.x),
                    {39, 2, 5, 4}, 0, 760, block.x) != FieldOutcome::escaped &&
         askInteger(platform, formatText("Enter block's y coordinate (0 - 805): %d   ", block.y),
                    {39, 3, 5, 4}, 0, 805, block.y) != FieldOutcome::escaped;
}

// An integer field for a float32 value shown truncated toward zero.
FieldOutcome askWhole(platform::Platform& platform, const char* format, const Field& field, int low,
                      int high, float& value) {
  int16_t whole = truncateToInt16(value);
  FieldOutcome outcome =
      askInteger(platform, formatText(format, truncateToInt32(value)), field, low, high, whole);
  if (outcome == FieldOutcome::stored) value = static_cast<float>(whole);
  return outcome;
}

}  // namespace

void environmentCommand(Session& session) {
  platform::Platform& platform = session.platform;
  World& world = session.trial.world;
  // The counts are not written back: the row is cleared next.
  if (askInteger(
          platform,
          formatText("Enter number of food patches (0 - %d): %d   ", kMaxPatches, world.patchCount),
          {39, 1, 3, 3}, 0, kMaxPatches, world.patchCount, false) == FieldOutcome::escaped)
    return;
  clearLine(platform.screen, 1);
  for (int slot = 0; slot < world.patchCount; ++slot) {
    writeHeading(platform.screen, formatText("Food patch #%d", slot + 1));
    if (!askPatch(platform, world.foodPatches[slot])) return;
    clearRows(platform.screen, 4);
  }

  clearLine(platform.screen, 1);
  if (askInteger(platform,
                 formatText("Enter number of blocks (0 - %d): %d   ", kMaxBlocks, world.blockCount),
                 {33, 1, 3, 3}, 0, kMaxBlocks, world.blockCount, false) == FieldOutcome::escaped)
    return;
  clearLine(platform.screen, 1);
  for (int slot = 0; slot < world.blockCount; ++slot) {
    writeHeading(platform.screen, formatText("Block #%d", slot + 1));
    if (!askBlock(platform, world.blocks[slot])) return;
    clearRows(platform.screen, 3);
  }
}

void initialConditionsCommand(Session& session) {
  platform::Platform& platform = session.platform;
  World& world = session.trial.world;
  if (askWhole(platform, "Enter x coordinate of bug (80 - 880): %d    ", {39, 1, 6, 4}, 80, 880,
               world.bug.x) == FieldOutcome::escaped)
    return;
  if (askWhole(platform, "Enter y coordinate of bug (80 - 820): %d    ", {39, 2, 6, 4}, 80, 820,
               world.bug.y) == FieldOutcome::escaped)
    return;

  const Field angleField{28, 3, 6, 4};
  int16_t angle = truncateToInt16(headingDegrees(world.bug.heading));
  FieldOutcome outcome = askInteger(platform,
                                    formatText("Enter bug angle (0 - 359): %d    ",
                                               truncateToInt32(headingDegrees(world.bug.heading))),
                                    angleField, 0, 359, angle, false);
  if (outcome == FieldOutcome::escaped) return;
  if (outcome == FieldOutcome::stored) {
    world.bug.heading = static_cast<float>(angle * kPi / 180.0);
    // Written back as the prompt shows it, from the stored heading: 30 comes
    // back as 29. On purpose: "Headings in whole degrees, angles in float32"
    // (docs/behaviour-on-purpose.md).
    platform::gotoXY(platform.screen, angleField.column, angleField.row);
    platform::writeFormatted(platform.screen, "%d",
                             truncateToInt32(headingDegrees(world.bug.heading)));
  }

  // Enter at the last question ends the dialog as Esc does.
  askWhole(platform, "Enter energy (100 - 999): %d    ", {27, 4, 6, 4}, 100, 999, world.energy);
}

}  // namespace bug

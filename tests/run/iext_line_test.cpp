/*
 * Feeds typed lines of the form digit=value to parseIextLine and compares the command that comes
 * back. One table holds the lines with their expected results. The whole table shares one
 * RunSettings, with a Variable plot in slot 2, a Gait plot in slot 3 and the other slots left at
 * their defaults.
 */
#include "simulator/run/iext_line.h"

#include <gtest/gtest.h>

#include "run_test_support.h"

namespace bug {
namespace {

using Kind = IextCommand::Kind;

TEST(IextLine, CasesOfTheTypedLine) {
  RunSettings settings;
  settings.graphSpecs[2].kind = kGraphVariable;  // shown as Graph #3
  settings.graphSpecs[3].kind = kGraphGait;
  struct Case {
    const char* line;
    Kind kind;
    int slot;
    float value;
  };
  // Digits count from 1, so 3 names slot 2. Text after the number is dropped and a missing number
  // counts as 0, but a magnitude of 100 or more is refused: 0x10 gives 16 and is set, 0x64 gives
  // 100 and is not.
  const Case cases[] = {
      {"3=12.5", Kind::set, 2, 12.5f},
      {"3=-99.99", Kind::set, 2, -99.99f},
      {"3=  +7e-1x", Kind::set, 2, 0.7f},
      {"3=", Kind::set, 2, 0.0f},
      {"3=abc", Kind::set, 2, 0.0f},
      {"3=.5", Kind::set, 2, 0.5f},
      {"3=1e-400", Kind::set, 2, 0.0f},
      // The standard conversion reads hexadecimal numbers, infinity and nan.
      {"3=0x10", Kind::set, 2, 16.0f},
      {"3=-0x1.8p1", Kind::set, 2, -3.0f},
      {"3=0x", Kind::set, 2, 0.0f},
      {"3=inf", Kind::ignore, -1, 0},
      {"3=-Infinity", Kind::ignore, -1, 0},
      {"3=nan", Kind::ignore, -1, 0},
      {"3=NAN(1)", Kind::ignore, -1, 0},
      {"3=0x64", Kind::ignore, -1, 0},
      {"3=100", Kind::ignore, -1, 0},
      {"3=-100", Kind::ignore, -1, 0},
      {"3=99.999999", Kind::ignore, -1, 0},  // rounds to 100 as float32
      {"3=1e999", Kind::ignore, -1, 0},
      {"6=1", Kind::ignore, -1, 0},
      {"9=1", Kind::ignore, -1, 0},
      {"3:1", Kind::ignore, -1, 0},
      {"3", Kind::ignore, -1, 0},
      {"1=5", Kind::ignore, -1, 0},  // slot of kind None
      {"4=5", Kind::ignore, -1, 0},  // Gait slot
      {"0=", Kind::clear, -1, 0},
      {"0=12", Kind::clear, -1, 0},
  };
  for (const Case& c : cases) {
    const IextCommand command = parseIextLine(c.line, settings);
    EXPECT_EQ(command.kind, c.kind) << c.line;
    // Slot and value are compared for set alone; the -1 and 0 in the other rows are fillers.
    if (c.kind == Kind::set) {
      EXPECT_EQ(command.slot, c.slot) << c.line;
      EXPECT_FLOAT_EQ(command.value, c.value) << c.line;
    }
  }
}

}  // namespace
}  // namespace bug

/*
 * Exercises the input routines with queued keys: number conversion, the line editor, the yes/no
 * question, integer and text fields, and two screen helpers. A field test fills the headless
 * backend's key queue, calls a routine that reads those keys and draws on platform.screen, then
 * checks the outcome, the value or the screen cells. A field still asking when the queue runs dry
 * throws ScriptExhausted, which lets a test look at a refused or half-typed answer. Queue and
 * screen last for the whole test, so leftover keys would feed the next call.
 */
#include "simulator/widgets/field_input.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"

namespace bug {
namespace {

using platform::rowText;

class FieldInput : public ::testing::Test {
 protected:
  // Declared before platform, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  platform::HeadlessBackend backend;
  platform::Platform platform{backend};
  std::string row(int r) { return rowText(platform.screen, r); }
  void enter() { backend.pushKey(platform::kKeyEnter); }
};

TEST(Conversion, IntegersAreDecimalPrefixesModulo65536) {
  // 70000 - 65536 gives 4464. The row of 21 nines is 10^21 - 1, and 10^21 is a multiple of 65536,
  // so -1 remains. A sign must be followed directly by a digit: "- 5" is 0.
  const std::pair<const char*, int16_t> cases[] = {
      {"12x", 12},      {"x12", 0},
      {"70000", 4464},  {"-70000", -4464},
      {"  +7", 7},      {"\t-5", -5},
      {"", 0},          {"-", 0},
      {"32767", 32767}, {"32768", -32768},
      {"65536", 0},     {"- 5", 0},
      {"007", 7},       {"999999999999999999999", -1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(toInteger(text), value) << '"' << text << '"';
}

TEST(Conversion, RealsAreDecimalPrefixesAndAlwaysFinite) {
  const double max = std::numeric_limits<double>::max();
  // strtod would accept inf, nan and hexadecimal 0x10; here the first two hold no number and the
  // third stops at the x. An exponent without digits is dropped, overflow gives the largest finite
  // double of that sign, and underflow gives 0.
  const std::pair<const char*, double> cases[] = {
      {"1.5", 1.5},   {"-2e3", -2000.0},     {".5", 0.5},
      {"5.", 5.0},    {"1e", 1.0},           {"1e+", 1.0},
      {"e5", 0.0},    {"abc", 0.0},          {"", 0.0},
      {".", 0.0},     {"inf", 0.0},          {"nan", 0.0},
      {"0x10", 0.0},  {"  -3.25xyz", -3.25}, {"+4E-1", 0.4},
      {"1e999", max}, {"-1e999", -max},      {"1e-999", 0.0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(toReal(text), value) << '"' << text << '"';
}

TEST_F(FieldInput, LineLimitBackspaceLeftAndExtendedKeys) {
  platform::gotoXY(platform.screen, 10, 3);
  backend.typeText("abcde");  // limit 4: only abc
  backend.pushKey(platform::kKeyBackspace);
  backend.pushKey(platform::kKeyUp);  // ignored
  backend.pushKey(platform::kKeyLeft);
  backend.typeText("\x1bz");  // Esc is a character here
  enter();
  // abc loses c to Backspace and b to Left, which erases too; Up adds nothing. Esc and z then
  // bring the line to three characters, one below the limit of 4.
  EXPECT_EQ(readLine(platform, 4), "a\x1bz");
  EXPECT_EQ(row(3).substr(9, 4), "a\x1bz ");

  // Erasing with nothing typed does nothing, not even on the screen.
  platform::gotoXY(platform.screen, 10, 4);
  platform::writeText(platform.screen, "XY");
  platform::gotoXY(platform.screen, 11, 4);
  // The cursor stands on Y, so an erase that ignored the empty line would wipe out X.
  backend.pushKey(platform::kKeyBackspace);
  backend.pushKey(platform::kKeyLeft);
  enter();
  EXPECT_EQ(readLine(platform, 10), "");
  EXPECT_EQ(row(4).substr(9, 2), "XY");
  EXPECT_EQ(platform.screen.cursorColumn, 11);
}

TEST_F(FieldInput, YesOnlyForY) {
  const std::pair<uint16_t, bool> cases[] = {
      {platform::keyForCharacter('y'), true},
      {platform::keyForCharacter('Y'), true},
      {platform::keyForCharacter('n'), false},
      {platform::kKeyEnter, false},
      {platform::kKeyEsc, false},
      {platform::kKeyUp, false},
  };
  for (const auto& [key, yes] : cases) {
    backend.pushKey(key);
    EXPECT_EQ(askYesNo(platform), yes);
  }
}

// Column 7 follows the six characters of "Size: "; the last number is the line limit, which lets
// three characters in.
const Field kField{7, 2, 5, 4};  // "Size: %d" on row 2

std::string prompt(int value) {
  // The spaces write over cells that a longer earlier text may have left behind the value.
  return "Size: " + std::to_string(value) + "   ";
}

// Runs the field until the key script is used up, to look at the screen in
// the middle of a question.
void askUntilScriptEnds(platform::Platform& platform, int16_t& value) {
  // A field that accepted the keys would return and fail this expectation, so the throw also shows
  // that the question is still open.
  EXPECT_THROW(askInteger(platform, prompt(value), kField, 5, 99, value),
               platform::ScriptExhausted);
}

TEST_F(FieldInput, FirstTypingKeyErasesTheValueAndIsShown) {
  int16_t value = 345;
  backend.typeText("7");
  askUntilScriptEnds(platform, value);
  EXPECT_EQ(row(2).substr(0, 12), "Size: 7     ");
  EXPECT_EQ(platform.screen.cursorColumn, 8);
}

TEST_F(FieldInput, ArrowKeyErasesTheValueAndIsIgnored) {
  int16_t value = 345;
  backend.pushKey(platform::kKeyRight);
  askUntilScriptEnds(platform, value);
  EXPECT_EQ(row(2).substr(0, 12), "Size:       ");
  EXPECT_EQ(platform.screen.cursorColumn, 7);
}

// F11, Shift+F1, Shift+Tab and Ctrl+Left give character 0 as the arrows do:
// each starts an empty line in which it is ignored; a digit typed after it
// is the value.
TEST(FieldInputKeys, EveryCharacterZeroKeyStartsAnEmptyLine) {
  for (const uint16_t key : {platform::makeKey(0, 0x85), platform::makeKey(0, 84),
                             platform::makeKey(0, 0x0F), platform::makeKey(0, 0x73)}) {
    platform::HeadlessBackend backend;
    platform::Platform platform{backend};
    int16_t value = 345;
    backend.pushKey(key);
    backend.typeText("42\r");
    EXPECT_EQ(askInteger(platform, prompt(value), kField, 5, 99, value), FieldOutcome::stored);
    EXPECT_EQ(value, 42) << std::hex << key;
    EXPECT_EQ(rowText(platform.screen, 2).substr(0, 12), "Size: 42    ") << std::hex << key;
  }
}

TEST_F(FieldInput, RefusedValueAsksAgainShowingTheOldValue) {
  int16_t value = 345;
  backend.typeText("1000\r");  // limit 4: "100", outside 5..99
  askUntilScriptEnds(platform, value);
  EXPECT_EQ(value, 345);
  EXPECT_EQ(row(2).substr(0, 12), "Size: 345   ");
  EXPECT_EQ(platform.screen.cursorColumn, 7);
}

TEST_F(FieldInput, IntegerFieldOutcomes) {
  struct Case {
    const char* keys;
    FieldOutcome outcome;
    int16_t value;
    const char* shown;
  };
  // The stored number is written over the typed text without clearing it: 12 over 12x leaves the
  // x, and 0 over -0 leaves 00. Enter as the first key keeps the old value, but an answer typed
  // and then erased is stored as 0.
  const Case cases[] = {
      {"\r", FieldOutcome::kept, 345, "Size: 345   "},
      {"\x1b", FieldOutcome::escaped, 345, "Size: 345   "},
      {"12x\r", FieldOutcome::stored, 12, "Size: 12x   "},  // "%d" over the typed text
      {"x12\r", FieldOutcome::stored, 0, "Size: 012   "},
      {"9\b\r", FieldOutcome::stored, 0, "Size: 0     "},  // erased: empty is 0
      {"-0\r", FieldOutcome::stored, 0, "Size: 00    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    int16_t value = 345;
    backend.typeText(c.keys);
    EXPECT_EQ(askInteger(platform, prompt(value), kField, 0, 999, value), c.outcome);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(row(2).substr(0, 12), c.shown);
    EXPECT_EQ(backend.pendingEntries(), 0u);
  }
}

TEST_F(FieldInput, SeventyThousandIsTestedAs4464) {
  const Field wide{7, 2, 6, 10};
  int16_t value = 50;
  // The conversion wraps before the range is tested: 70000 becomes 4464, which lies within
  // 1..5000.
  backend.typeText("70000\r");
  EXPECT_EQ(askInteger(platform, "Size: 50", wide, 1, 5000, value), FieldOutcome::stored);
  EXPECT_EQ(value, 4464);

  backend.typeText("70000\r");  // 4464 is outside 1..300: asked again
  EXPECT_THROW(askInteger(platform, "Size: 50", wide, 1, 300, value), platform::ScriptExhausted);
  EXPECT_EQ(value, 4464);
}

TEST_F(FieldInput, ValueWithoutWriteBackIsNotShown) {
  int16_t value = 3;
  backend.typeText("2\r");
  EXPECT_EQ(askInteger(platform, prompt(value), kField, 0, 3, value, false), FieldOutcome::stored);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(row(2).substr(0, 12), "Size: 2     ");  // the echo, not a "%d" write
}

TEST_F(FieldInput, TextFieldTakesTypedTextPossiblyEmpty) {
  std::string name = "old";
  backend.typeText("abcdefgh\r");
  EXPECT_EQ(askText(platform, "Name: old", {7, 1, 6, 7}, name), FieldOutcome::stored);
  EXPECT_EQ(name, "abcdef");
  // Erasing everything still stores, here an empty name, whereas a bare Enter gives the outcome
  // kept.
  backend.typeText("x\b\r");
  EXPECT_EQ(askText(platform, "Name: abcdef", {7, 1, 6, 7}, name), FieldOutcome::stored);
  EXPECT_EQ(name, "");
  backend.typeText("\r\x1b");
  EXPECT_EQ(askText(platform, "Name: ", {7, 1, 6, 7}, name), FieldOutcome::kept);
  EXPECT_EQ(askText(platform, "Name: ", {7, 1, 6, 7}, name), FieldOutcome::escaped);
}

TEST(ScreenHelpers, ClearLineWritesSixtyTwoSpacesAndHideCursorGoesToRow26) {
  platform::Screen screen;
  platform::gotoXY(screen, 1, 5);
  // Filling all 80 columns lets the 18 left over show where the clearing stops.
  platform::writeText(screen, std::string(80, '#'));
  clearLine(screen, 5);
  EXPECT_EQ(rowText(screen, 5), std::string(62, ' ') + std::string(18, '#'));
  hideCursor(screen);
  EXPECT_EQ(screen.cursorRow, 26);
  EXPECT_EQ(screen.cursorColumn, 1);
}

}  // namespace
}  // namespace bug

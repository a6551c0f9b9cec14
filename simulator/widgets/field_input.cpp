/*
 * Reads short answers from the console a key at a time and turns them into text, numbers or a
 * yes/no. Both field functions go through readFieldLine, which looks at the first key without
 * removing it: Enter or Esc is then taken and ends the field, while another key stays in the
 * buffer for readLine to read as the start of the line. The caller's value is assigned only after
 * a finished line, so Enter or Esc at the prompt leaves it untouched.
 */
#include "simulator/widgets/field_input.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/console.h"
#include "platform/keys.h"

namespace bug {

using platform::characterCode;
using platform::scanCode;

uint16_t waitForKeyAt(platform::Platform& platform, int column, int row) {
  platform::gotoXY(platform.screen, column, row);
  return platform::waitKey(platform);
}

void takeKey(platform::Platform& platform) {
  platform::readKey(platform);
}

std::string readLine(platform::Platform& platform, int limit) {
  std::string text;
  for (;;) {
    uint16_t key = platform::readKey(platform);
    uint8_t character = characterCode(key);
    if (character == platform::kEnter) return text;
    // Extended keys arrive with character code 0, so Left can only be told apart by its scan code;
    // the others fall through both branches and are dropped.
    bool erase = character == platform::kBackspace ||
                 (character == 0 && scanCode(key) == platform::kScanLeft);
    if (erase) {
      // With nothing typed there is nothing to erase, and the cursor must not back up over the
      // prompt.
      if (!text.empty()) {
        text.pop_back();
        // Steps back, overwrites the character with a space and steps back again, so the next one
        // lands in its place.
        platform::writeText(platform.screen, "\b \b");
      }
    } else if (character != 0 && static_cast<int>(text.size()) < limit - 1) {
      text.push_back(static_cast<char>(character));
      platform::writeChar(platform.screen, static_cast<char>(character));
    }
  }
}

int16_t toInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;  // kept modulo 65536
  // Reducing at each digit keeps the product far below the 32-bit limit however long the text is;
  // "70000" ends as 70000 - 65536 = 4464.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = (value * 10 + static_cast<uint32_t>(text[i] - '0')) & 0xFFFF;
  // The two's complement within 16 bits: "-5" becomes 65531, which the cast below turns into -5.
  // The mask matters for "-0", where 0x10000 must fall back to 0.
  if (negative) value = (0x10000 - value) & 0xFFFF;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

double toReal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The longest prefix of the form digits [. digits] [e [sign] digits].
  auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  size_t start = i;
  size_t digits = 0;
  for (; isDigit(i); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; isDigit(i); ++i) ++digits;
  // A lone sign or point has no digits and counts as no number, while "5." and ".5" pass.
  if (digits == 0) return 0.0;
  // The end moves past the exponent only if a digit follows it, so "2e+" reads as 2 and "1.5e3x"
  // as 1500.
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (isDigit(e)) {
      while (isDigit(e)) ++e;
      end = e;
    }
  }
  // The prefix holds no sign, "inf", "nan" or hexadecimal form, so strtod
  // reads exactly it; an overflow gives infinity, clamped here.
  double value = std::strtod(std::string(text.substr(start, end - start)).c_str(), nullptr);
  if (std::isinf(value)) value = std::numeric_limits<double>::max();
  return negative ? -value : value;
}

bool askYesNo(platform::Platform& platform) {
  return std::toupper(characterCode(platform::readKey(platform))) == 'Y';
}

void hideCursor(platform::Screen& screen) {
  // One row below the 25 text rows, where the cursor is out of sight.
  platform::gotoXY(screen, 1, 26);
}

void clearLine(platform::Screen& screen, int row) {
  platform::gotoXY(screen, 1, row);
  platform::writeText(screen, std::string(62, ' '));
}

void showMessageAndWait(platform::Platform& platform, int row, std::string_view message) {
  std::string_view shown = message.substr(0, platform::kTextColumns - 1);
  platform::gotoXY(platform.screen, 1, row);
  platform::writeText(platform.screen, shown);
  platform::readKey(platform);
  platform::gotoXY(platform.screen, 1, row);
  platform::writeText(platform.screen, std::string(shown.size(), ' '));
}

namespace {

// Steps shared by every field: write the prompt, wait at the field, and on a
// typing key blank the field and read the line. Returns false for Enter
// (kept) or Esc (escaped), with outcome set.
bool readFieldLine(platform::Platform& platform, const std::string& prompt, const Field& field,
                   std::string& line, FieldOutcome& outcome) {
  platform::gotoXY(platform.screen, 1, field.row);
  platform::writeText(platform.screen, prompt);
  uint8_t character = characterCode(waitForKeyAt(platform, field.column, field.row));
  if (character == platform::kEnter || character == platform::kEsc) {
    // Left in the buffer, this key would also answer the next read.
    takeKey(platform);
    outcome = character == platform::kEnter ? FieldOutcome::kept : FieldOutcome::escaped;
    return false;
  }
  // The cursor still stands at the field, so the blanks cover the old value; it must then go back
  // before the echo starts.
  platform::writeText(platform.screen, std::string(field.blank, ' '));
  platform::gotoXY(platform.screen, field.column, field.row);
  line = readLine(platform, field.limit);
  return true;
}

}  // namespace

FieldOutcome askInteger(platform::Platform& platform, const std::string& prompt, const Field& field,
                        int low, int high, int16_t& value, bool writeBack) {
  for (;;) {
    std::string line;
    FieldOutcome outcome;
    if (!readFieldLine(platform, prompt, field, line, outcome)) return outcome;
    int16_t typed = toInteger(line);
    // An empty line converts to 0, so it is stored if the range includes 0 and asked again
    // otherwise. Enter at the repeated prompt still keeps the old value.
    if (typed < low || typed > high) continue;
    value = typed;
    if (writeBack) {
      platform::gotoXY(platform.screen, field.column, field.row);
      platform::writeFormatted(platform.screen, "%d", value);
    }
    return FieldOutcome::stored;
  }
}

FieldOutcome askText(platform::Platform& platform, const std::string& prompt, const Field& field,
                     std::string& value) {
  std::string line;
  FieldOutcome outcome;
  if (!readFieldLine(platform, prompt, field, line, outcome)) return outcome;
  value = line;
  return FieldOutcome::stored;
}

}  // namespace bug

/*
 * Builds key codes from characters, Ctrl-letters and function key numbers. keyForCharacter handles
 * four special keys first, passes other control codes to ctrlKey and combines the rest with a scan
 * code looked up in the row table.
 */
#include "platform/keys.h"

#include <array>
#include <string_view>

namespace platform {

namespace {

// Rows of the US keyboard with the scan code of each row's first key; the
// shifted characters sit at the same index in the second string.
struct KeyRow {
  uint8_t firstScan;
  std::string_view plain;
  std::string_view shifted;
};

// Both strings of a row need equal length, because the lookup uses one index for both.
constexpr std::array<KeyRow, 5> kKeyRows = {{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
}};

}  // namespace

uint8_t scanCodeOfCharacter(uint8_t character) {
  for (const KeyRow& row : kKeyRows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      if (character == static_cast<uint8_t>(row.plain[i]) ||
          character == static_cast<uint8_t>(row.shifted[i])) {
        // Scan codes run on along a row: 'e' at index 2 gives 0x10 + 2 = 0x12.
        return static_cast<uint8_t>(row.firstScan + i);
      }
    }
  }
  return 0;
}

uint16_t keyForCharacter(uint8_t character) {
  // These cases must precede the range test below, which would turn 8, 9 and 13 into Ctrl-H,
  // Ctrl-I and Ctrl-M.
  switch (character) {
    case kEnter:
      return kKeyEnter;
    case kEsc:
      return kKeyEsc;
    case kTab:
      return kKeyTab;
    case kBackspace:
      return kKeyBackspace;
    default:
      break;
  }
  if (character >= 1 && character <= 26) return ctrlKey(static_cast<char>('a' + character - 1));
  return makeKey(character, scanCodeOfCharacter(character));
}

uint16_t ctrlKey(char letter) {
  // Setting this bit turns 'A' (0x41) into 'a' (0x61).
  uint8_t lower = static_cast<uint8_t>(letter | 0x20);
  if (lower < 'a' || lower > 'z') return 0;
  return makeKey(static_cast<uint8_t>(lower - 'a' + 1), scanCodeOfCharacter(lower));
}

uint16_t functionKey(int number) {
  if (number < 1 || number > 10) return 0;
  return makeKey(0, static_cast<uint8_t>(kScanF1 + number - 1));
}

}  // namespace platform

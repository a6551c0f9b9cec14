/*
 * Splits the source of a text form into numbered lines of words, converts 7-byte name fields to
 * and from words, and reads the words of a line in order. splitSource resolves quotes and escapes
 * first, so later steps see only the decoded text and the quoted flag. A WordReader then walks one
 * SourceLine, and a refusal at either stage is a SourceError with the line number.
 */
#include "simulator/files/source_lines.h"

#include <charconv>
#include <cstdio>

#include "simulator/files/real_text.h"

namespace bug {
namespace {

// Refuses characters that would end a bare word or start a quote, comment or escape, and also @.
// Bytes from 128 up fail one of the two range tests whether char is signed or not.
bool plainNameChar(char c) {
  return c > ' ' && c < 127 && c != '"' && c != '#' && c != '\\' && c != '@';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<SourceLine> splitSource(std::string_view source) {
  std::vector<SourceLine> lines;
  int number = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view text = source.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are dropped, so errors name the line as an editor
    // shows it.
    ++number;
    // Drops the carriage return of a CRLF ending, which would otherwise join the last word.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    SourceLine line{number, {}};
    size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == ' ' || c == '\t') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '"') {
        // The quoted flag keeps an empty or number-like name apart from a missing word or a
        // number.
        Word word{"", true};
        ++i;
        for (;;) {
          if (i >= text.size()) throw SourceError(number, "unclosed quote");
          const char q = text[i++];
          if (q == '"') break;
          if (q != '\\') {
            word.text += q;
            continue;
          }
          if (i >= text.size()) throw SourceError(number, "unclosed quote");
          const char e = text[i++];
          if (e == '0') {
            word.text += '\0';
          } else if (e == '\\' || e == '"') {
            word.text += e;
          } else if (e == 'x' && i + 1 < text.size() && hexValue(text[i]) >= 0 &&
                     hexValue(text[i + 1]) >= 0) {
            // Both digits are required: \x41 gives 4 * 16 + 1 = 65, the letter A.
            word.text += char(hexValue(text[i]) * 16 + hexValue(text[i + 1]));
            i += 2;
          } else {
            throw SourceError(number, "bad escape in quoted name (use \\0, \\\\, \\\" or \\xHH)");
          }
        }
        line.words.push_back(word);
      } else {
        // A quote ends a bare word even without a blank between: ab"c d" yields ab and then the
        // quoted c d.
        Word word;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#' &&
               text[i] != '"')
          word.text += text[i++];
        line.words.push_back(word);
      }
    }
    if (!line.words.empty()) lines.push_back(line);
  }
  return lines;
}

std::string formatName(const NameBytes& bytes) {
  size_t length = 0;
  while (length < bytes.size() && bytes[length] != '\0') ++length;
  // length stops at the first zero, used after the last nonzero byte. For A B 0 C 0 0 0 they are 2
  // and 4, so the name is written as "AB\0C"; parseName fills the trailing zeros in again.
  size_t used = bytes.size();
  while (used > 0 && bytes[used - 1] == '\0') --used;
  bool plain = length > 0 && used == length;
  for (size_t i = 0; i < length; ++i) plain = plain && plainNameChar(bytes[i]);
  if (plain) return std::string(bytes.data(), length);
  std::string out = "\"";
  for (size_t i = 0; i < used; ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      out += "\\0";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c >= ' ' && c < 127) {
      out += c;
    } else {
      char hex[8];
      // Without the cast to unsigned char, a negative char would widen to eight hex digits instead
      // of two.
      std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(static_cast<unsigned char>(c)));
      out += hex;
    }
  }
  return out + "\"";
}

NameBytes parseName(const Word& word, int line) {
  NameBytes bytes{};
  size_t length = 0;
  while (length < word.text.size() && word.text[length] != '\0') ++length;
  // Counts up to the first zero only, which leaves the seventh byte for the terminator. Bytes
  // after that zero are allowed as long as the whole word fits in seven.
  if (length > 6)
    throw SourceError(line,
                      "name \"" + word.text.substr(0, length) + "\" is longer than 6 characters");
  if (word.text.size() > bytes.size()) throw SourceError(line, "name field longer than 7 bytes");
  if (!word.quoted) {
    for (char c : word.text)
      if (!plainNameChar(c)) throw SourceError(line, "name \"" + word.text + "\" must be quoted");
  }
  for (size_t i = 0; i < word.text.size(); ++i) bytes[i] = word.text[i];
  return bytes;
}

// Call only while done() is false; the index is not checked here.
const Word& WordReader::peek() const {
  return line.words[next];
}

// Moves past the word before the caller has judged it. The reference points into the SourceLine
// and is valid as long as that line is.
const Word& WordReader::take(const char* what) {
  if (done()) fail(std::string("missing ") + what);
  return line.words[next++];
}

void WordReader::expect(std::string_view keyword) {
  const std::string what = "\"" + std::string(keyword) + "\"";
  const Word& word = take(what.c_str());
  // A quoted word never counts as a keyword, so a name spelled like one stays a name.
  if (word.quoted || word.text != keyword)
    fail("expected " + what + ", found \"" + word.text + "\"");
}

float WordReader::takeReal(int exponent, const char* what) {
  const Word& word = take(what);
  const std::optional<float> value = parseReal(word.text, exponent);
  if (word.quoted || !value) fail(std::string(what) + ": \"" + word.text + "\" is not a number");
  return *value;
}

int WordReader::takeInt(const char* what, int low, int high) {
  const Word& word = take(what);
  int value = 0;
  const char* first = word.text.data();
  const char* last = first + word.text.size();
  // from_chars reports overflow as an error and takes no leading blank or plus sign. Comparing end
  // with last refuses trailing text: 12x stops at x. Both low and high are allowed values.
  const auto [end, error] = std::from_chars(first, last, value);
  if (word.quoted || error != std::errc() || end != last || value < low || value > high)
    fail(std::string(what) + ": \"" + word.text + "\" is not a whole number from " +
         std::to_string(low) + " to " + std::to_string(high));
  return value;
}

void WordReader::expectEnd() {
  if (!done()) fail("unexpected \"" + peek().text + "\"");
}

void WordReader::fail(const std::string& reason) const {
  throw SourceError(line.number, reason);
}

}  // namespace bug

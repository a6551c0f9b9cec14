// The line grammar shared by the text forms: whitespace-separated words, "#"
// to the end of the line a comment, names quoted when they hold anything but
// plain printable characters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bug {

inline constexpr int kNameBytes = 7;
using NameBytes = std::array<char, kNameBytes>;

struct Word {
  std::string text;
  bool quoted = false;
};

struct SourceLine {
  int number = 0;  // 1-based line in the source
  std::vector<Word> words;
};

// A refusal of the source: its line and a one-line reason.
struct SourceError : std::runtime_error {
  SourceError(int line, const std::string& reason) : std::runtime_error(reason), line(line) {}
  int line;
};

// The non-empty lines of a source; throws SourceError on an unclosed quote or
// a bad escape.
std::vector<SourceLine> splitSource(std::string_view source);

// The text of a 7-byte name field: the bare name when the bytes after the
// terminator are zero and the name is plain, else a quoted form with \0 and
// \xHH escapes that carries all seven bytes.
std::string formatName(const NameBytes& bytes);
// The 7 bytes of a name word (the inverse of formatName), or a reason.
NameBytes parseName(const Word& word, int line);

// Reads the words of one line in order, with errors that name the line.
struct WordReader {
  const SourceLine& line;
  size_t next = 0;

  bool done() const { return next >= line.words.size(); }
  const Word& peek() const;
  const Word& take(const char* what);
  std::string takeText(const char* what) { return take(what).text; }
  void expect(std::string_view keyword);
  float takeReal(int exponent, const char* what);
  int takeInt(const char* what, int low, int high);
  void expectEnd();
  [[noreturn]] void fail(const std::string& reason) const;
};

// The word of a code from a table of words, or the code as a number.
template <size_t N>
std::string codeWord(const char* const (&words)[N], int value) {
  return value >= 0 && size_t(value) < N ? words[value] : std::to_string(value);
}

// A code from its word in the table, or a number for a code without one.
template <size_t N>
int16_t wordCode(const char* const (&words)[N], WordReader& reader, const char* what) {
  const Word& word = reader.take(what);
  for (size_t i = 0; i < N; ++i)
    if (!word.quoted && word.text == words[i]) return int16_t(i);
  const char first = word.text.empty() ? ' ' : word.text[0];
  if (word.quoted || !((first >= '0' && first <= '9') || first == '-'))
    reader.fail(std::string("unknown ") + what + " \"" + word.text + "\"");
  --reader.next;
  return int16_t(reader.takeInt(what, INT16_MIN, INT16_MAX));
}

}  // namespace bug

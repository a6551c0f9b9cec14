/*
 * Formats in two passes: the first only measures the text, the second writes it into a string of
 * that length.
 */
#include "platform/format_text.h"

#include <cstdio>

namespace platform {

std::string formatTextV(const char* format, va_list arguments) {
  va_list copy;
  // Measuring uses up a va_list, so it gets a copy.
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

std::string formatText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = formatTextV(format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace platform

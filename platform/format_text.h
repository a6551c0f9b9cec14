// printf-style formatting into a std::string, for console and dialog texts.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list arguments);

}  // namespace platform

// Writing bytes to a file descriptor in full.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Writes every byte, going on after short writes and interrupted calls.
// False, with errno set, when a write fails.
bool writeAll(int fd, std::span<const uint8_t> bytes);

}  // namespace platform

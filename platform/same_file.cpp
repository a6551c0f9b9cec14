/*
 * Compares two paths by file identity when both files exist, and by resolved location when neither
 * does.
 */
#include "platform/same_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace platform {

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists && secondExists) {
    // An inode number is unique only within its file system, so the device must match too.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  if (firstExists != secondExists) return false;
  std::error_code ignored;
  const auto placeOf = [&](const std::string& path) {
    // Resolves links in the part of the path that exists and normalises the rest.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  };
  return placeOf(a) == placeOf(b);
}

}  // namespace platform

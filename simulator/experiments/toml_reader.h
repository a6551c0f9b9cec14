// Reading the values of a TOML file (a protocol, a sweep) with the file's
// name and line in every refusal: "walker.toml:3: seconds must be a number".
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <string>

namespace bug::experiments {

// Thrown by TomlReader::refuse; its message is the whole one-line refusal.
struct TomlRefusal {
  std::string message;
};

struct TomlReader {
  std::string path;

  // "PATH:LINE" of the node.
  std::string at(const toml::node& node) const;
  [[noreturn]] void refuse(const toml::node& node, const std::string& reason) const;

  std::string text(const toml::node& node, const std::string& key) const;
  // An integer or a float, finite.
  double number(const toml::node& node, const std::string& key) const;
  int64_t integer(const toml::node& node, const std::string& key, int64_t low, int64_t high) const;
  // Seconds from 0 to 1e12.
  double time(const toml::node& node, const std::string& key) const;
  // A file name; a relative one is taken from the folder of the TOML file.
  std::string file(const toml::node& node, const std::string& key) const;
};

// Parses the text into top; "" or the refusal "PATH:LINE: description".
std::string parseToml(const std::string& text, const std::string& path, toml::table& top);

}  // namespace bug::experiments

/*
 * Turns TOML nodes into checked values, or stops at the first bad one. The readers report through
 * refuse, which throws a TomlRefusal carrying the file and line, so a caller has to catch it;
 * parseToml instead catches the parser's exception and returns the message as text.
 */
#include "simulator/experiments/toml_reader.h"

#include <cmath>
#include <filesystem>

namespace bug::experiments {

std::string TomlReader::at(const toml::node& node) const {
  return path + ":" + std::to_string(node.source().begin.line);
}

// Never returns, which is why the readers below can use a value right after their check.
void TomlReader::refuse(const toml::node& node, const std::string& reason) const {
  throw TomlRefusal{at(node) + ": " + reason};
}

std::string TomlReader::text(const toml::node& node, const std::string& key) const {
  const toml::value<std::string>* value = node.as_string();
  if (!value) refuse(node, key + " must be a string");
  return value->get();
}

double TomlReader::number(const toml::node& node, const std::string& key) const {
  double value = 0.0;
  // A whole number such as 3 is accepted as 3.0, but a quoted one is refused.
  if (const auto* whole = node.as_integer()) {
    value = double(whole->get());
  } else if (const auto* real = node.as_floating_point()) {
    value = real->get();
  } else {
    refuse(node, key + " must be a number");
  }
  // TOML allows inf and nan as floats, so the type check alone would let them through.
  if (!std::isfinite(value)) refuse(node, key + " must be a finite number");
  return value;
}

int64_t TomlReader::integer(const toml::node& node, const std::string& key, int64_t low,
                            int64_t high) const {
  // A float is refused even when it has no fraction, as 3.0; low and high are both allowed.
  const auto* value = node.as_integer();
  if (!value) refuse(node, key + " must be a whole number");
  if (value->get() < low || value->get() > high) {
    refuse(node, key + " must lie between " + std::to_string(low) + " and " + std::to_string(high));
  }
  return value->get();
}

double TomlReader::time(const toml::node& node, const std::string& key) const {
  const double value = number(node, key);
  if (!(value >= 0.0 && value <= 1e12)) refuse(node, key + " must lie between 0 and 1e12 s");
  return value;
}

std::string TomlReader::file(const toml::node& node, const std::string& key) const {
  const std::filesystem::path name = text(node, key);
  if (name.empty()) refuse(node, key + " must name a file");
  if (name.is_absolute()) return name.string();
  // For the TOML file runs/walker.toml, the name net.bin becomes runs/net.bin; when path has no
  // folder the name stays as it is.
  return (std::filesystem::path(path).parent_path() / name).string();
}

std::string parseToml(const std::string& text, const std::string& path, toml::table& top) {
  try {
    // The parser throws before the assignment, so top keeps its old content on a failure.
    top = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    return path + ":" + std::to_string(error.source().begin.line) + ": " +
           std::string(error.description());
  }
  return "";
}

}  // namespace bug::experiments

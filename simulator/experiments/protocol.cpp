/*
 * Reads an experiment protocol in TOML into a Protocol. The changes, measures and start pose are
 * kept as option text with their place and line, not interpreted here. readTop handles one
 * top-level key at a time and hands event tables to readEvent, which turns their times into the
 * same "@T0-T1" ending that the options use. A refusal raised while walking the keys unwinds to
 * readProtocolText as a TomlRefusal and becomes its returned message. Entries are put in line
 * order at the end.
 */
#include "simulator/experiments/protocol.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>

#include "platform/input_file.h"
#include "simulator/experiments/toml_reader.h"

namespace bug::experiments {
namespace {

// Far more than any protocol needs; a larger file is no protocol.
constexpr size_t kLargestProtocol = size_t(1) << 20;

// Refers to the caller's Protocol, so the reading functions can fill it through a const Reader.
// Code after a refuse call relies on it not returning, since it goes on to use the pointer just
// tested.
struct Reader : TomlReader {
  Protocol& protocol;

  // A string or an array of strings, each with its own line.
  template <typename Take>
  void texts(const toml::node& node, const std::string& key, Take take) const {
    if (const toml::array* list = node.as_array()) {
      // Passing on the entry and not the list lets a refusal or a stored change point at its own
      // line.
      for (const toml::node& entry : *list) take(entry, text(entry, key));
    } else {
      take(node, text(node, key));
    }
  }
};

int lineOf(const toml::node& node) {
  return int(node.source().begin.line);
}

std::string numberText(double value) {
  char text[40];
  // 17 significant digits let a double survive being written and read again, so the window keeps
  // the exact time.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

struct ChangeKey {
  const char* key;
  ChangeKind kind;
};
// Shared by top-level keys and event keys. All but one carry the name of their kind; iext stands
// for a pulse.
constexpr ChangeKey kChangeKeys[] = {{"set", ChangeKind::set},       {"weight", ChangeKind::weight},
                                     {"cut", ChangeKind::cut},       {"clamp", ChangeKind::clamp},
                                     {"lesion", ChangeKind::lesion}, {"lift", ChangeKind::lift},
                                     {"iext", ChangeKind::pulse}};

// Returns null for a word that names no change, which the callers use to refuse unknown keys.
const ChangeKey* changeKey(const std::string& key) {
  for (const ChangeKey& change : kChangeKeys) {
    if (key == change.key) return &change;
  }
  return nullptr;
}

void readEvent(const Reader& reader, const toml::node& node) {
  const toml::table* event = node.as_table();
  if (!event) reader.refuse(node, "an event is a table: [[event]]");
  const toml::node* at = event->get("at");
  if (!at) reader.refuse(node, "an event needs \"at\", its time in seconds");
  const double from = reader.time(*at, "at");
  // The ending shared by all entries of this event: at = 1 and until = 2.5 give "1-2.5", and
  // without until it is just "1", the form that runs to the end.
  std::string window = numberText(from);
  if (const toml::node* until = event->get("until")) {
    if (reader.time(*until, "until") <= from) reader.refuse(*until, "until must come after at");
    window += "-" + numberText(reader.time(*until, "until"));
  }
  bool acts = false;
  // toml++ walks a table in key order, not file order, so at and until are fetched beforehand
  // instead of being met along the way.
  for (auto&& [key, value] : *event) {
    const std::string name(key.str());
    if (name == "at" || name == "until") continue;
    // Set for any key besides the times, so an event that holds nothing but at and until is
    // refused below.
    acts = true;
    if (name == "measure") {
      const std::string measure = reader.text(value, "measure");
      if (measure.empty()) reader.refuse(value, "a measure window needs a name");
      reader.protocol.measures.push_back(
          {reader.at(value) + ": measure", measure + "@" + window, lineOf(value)});
      continue;
    }
    const ChangeKey* change = changeKey(name);
    if (!change) reader.refuse(value, "unknown event key \"" + name + "\"");
    reader.texts(value, name, [&](const toml::node& entry, const std::string& text) {
      // The window is appended just below, so a text with its own would end up with two.
      if (text.find('@') != std::string::npos) {
        reader.refuse(entry, "an event's window comes from at and until, not from \"@\"");
      }
      // In an event with at 1 and until 2.5, iext = "N=2" is stored as "N=2@1-2.5", the same text
      // a top-level pulse would have.
      reader.protocol.changes.push_back(
          {change->kind, reader.at(entry) + ": " + name, text + "@" + window, lineOf(entry)});
    });
  }
  if (!acts) reader.refuse(node, "an event needs a change or a measure");
}

void readTop(const Reader& reader, const std::string& key, const toml::node& value) {
  Protocol& p = reader.protocol;
  if (key == "network") {
    p.network = reader.file(value, key);
  } else if (key == "environment") {
    p.environment = reader.file(value, key);
  } else if (key == "ticks") {
    // ticks and seconds are both accepted here, since the key met first cannot know about the
    // other; readProtocolText checks the pair afterwards.
    p.ticks = reader.integer(value, key, 0, INT64_MAX);
  } else if (key == "seconds") {
    p.seconds = reader.time(value, key);
  } else if (key == "seed") {
    p.seed = reader.integer(value, key, 0, UINT32_MAX);
  } else if (key == "energy") {
    p.energy = reader.number(value, key);
  } else if (key == "display_interval") {
    p.displayInterval = reader.integer(value, key, 2, 64);
  } else if (key == "metrics_from") {
    p.metricsFrom = reader.time(value, key);
  } else if (key == "start") {
    // Kept apart from the list of changes, so it takes no part in the ordering by line. ChangeText
    // requires a kind, and set fills that place.
    p.start = ChangeText{ChangeKind::set, reader.at(value) + ": start", reader.text(value, key),
                         lineOf(value)};
  } else if (key == "measure") {
    reader.texts(value, key, [&](const toml::node& entry, const std::string& text) {
      p.measures.push_back({reader.at(entry) + ": measure", text, lineOf(entry)});
    });
  } else if (key == "event") {
    const toml::array* events = value.as_array();
    if (!events) reader.refuse(value, "event is a list of tables: [[event]]");
    for (const toml::node& event : *events) readEvent(reader, event);
  } else if (const ChangeKey* kind = changeKey(key)) {
    reader.texts(value, key, [&](const toml::node& entry, const std::string& text) {
      const ChangeText change{kind->kind, reader.at(entry) + ": " + key, text, lineOf(entry)};
      // An iext with "@" is a pulse and joins the changes, in any number. Without one, as in
      // "N=2", it is the constant current, of which a protocol holds one.
      if (kind->kind != ChangeKind::pulse || text.find('@') != std::string::npos) {
        p.changes.push_back(change);
      } else if (p.iext) {
        reader.refuse(entry, "only one constant iext (NAME=NA); pulses are NAME=NA@T0-T1");
      } else {
        p.iext = change;
      }
    });
  } else {
    reader.refuse(value, "unknown key \"" + key + "\"");
  }
}

}  // namespace

std::string readProtocolText(const std::string& text, const std::string& path, Protocol& protocol) {
  // Cleared first, and again on later refusals, so a failed read leaves defaults and not half a
  // protocol.
  protocol = Protocol{};
  toml::table top;
  if (std::string error = parseToml(text, path, top); !error.empty()) return error;
  try {
    const Reader reader{{path}, protocol};
    for (auto&& [key, value] : top) readTop(reader, std::string(key.str()), value);
    if (protocol.ticks && protocol.seconds) {
      protocol = Protocol{};
      return path + ": give the length as ticks or as seconds, not both";
    }
    auto byLine = [](const auto& a, const auto& b) { return a.line < b.line; };
    std::stable_sort(protocol.changes.begin(), protocol.changes.end(), byLine);
    std::stable_sort(protocol.measures.begin(), protocol.measures.end(), byLine);
  } catch (const TomlRefusal& refusal) {
    protocol = Protocol{};
    return refusal.message;
  }
  return "";
}

std::string readProtocol(const std::string& path, Protocol& protocol) {
  std::vector<uint8_t> bytes;
  std::string error;
  // A file that cannot be read, or is over the size limit, returns here with the caller's protocol
  // untouched, unlike a refused text, which resets it.
  if (!platform::readWholeFile(path, kLargestProtocol, bytes, error)) return error;
  return readProtocolText(std::string(bytes.begin(), bytes.end()), path, protocol);
}

}  // namespace bug::experiments

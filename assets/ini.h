// A parsed INI document: sections in order of first appearance, each a list of key and value
// pairs in file order.
//
// Stored form: section names and keys are trimmed and upper-cased, values trimmed with their
// case kept. A line whose first non-blank character is ';' or '#' is a comment. A key line is
// cut at its first ';' and split at its first '='; a line without '=', or whose key or value
// comes out empty, is dropped. A header naming an earlier section continues it. Every line of a
// repeated key is kept; lookups answer with the last one.
//
// Lookups match section names and keys without regard to ASCII case through hash indexes built
// while parsing, so a lookup costs two hashed probes whatever the size of the document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv7assets {

using IniEntry = std::pair<std::string, std::string>;
using IniEntries = std::vector<IniEntry>;

class Ini {
 public:
  // Never fails: bytes that are not text only make lines that come to nothing. A UTF-8 byte
  // order mark in front of the text is skipped.
  static Ini parse(std::string_view text);

  // The value of the last entry with that key in that section, or the fallback.
  std::string get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;

  // The value read by the rule of leading_int, or the fallback when it is absent or does not
  // start with a number.
  int get_int(std::string_view section, std::string_view key, int fallback = 0) const;

  bool has(std::string_view section) const;

  // The entries of a section in file order; an empty list when it is absent. The reference stays
  // valid while this document lives.
  const IniEntries& section(std::string_view section) const;

  // Names of all sections in order of first appearance, upper-cased.
  const std::vector<std::string>& section_names() const { return names_; }

  // The stored value of the last entry with that key, without copying; empty when the section or
  // the key is absent (a stored value is never empty). Valid while this document lives.
  std::string_view find(std::string_view section, std::string_view key) const;

 private:
  static constexpr uint32_t kNone = 0xffffffffu;

  // One slot of an open-addressing table. The section table uses `section` alone; the key table
  // maps (section, key) to the index of the key's last entry.
  struct Slot {
    uint32_t hash = 0;
    uint32_t section = kNone;
    uint32_t entry = kNone;
  };

  uint32_t find_section(std::string_view name, uint32_t hash) const;
  uint32_t add_section(std::string_view upper_name);
  void index_key(uint32_t section, uint32_t entry);
  static void grow(std::vector<Slot>& table);

  std::vector<std::string> names_;
  std::vector<IniEntries> sections_;
  std::vector<Slot> section_slots_;
  std::vector<Slot> key_slots_;
  size_t key_count_ = 0;
};

}  // namespace qv7assets

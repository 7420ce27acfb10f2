// A parsed INI document: sections in order of first appearance, each a list of key and value
// pairs in file order.
//
// Stored form: section names and keys are trimmed and upper-cased, values trimmed with their
// case kept. A line whose first non-blank character is ';' or '#' is a comment. A key line is
// cut at its first ';' and split at its first '='; a line without '=', or whose key or value
// comes out empty, is dropped. A header naming an earlier section continues it. Every line of a
// repeated key is kept; lookups answer with the last one.
//
// The document keeps the text, with section names and keys upper-cased and values moved up to
// their keys in place, and the position of each entry and section name in it: 8 bytes an entry,
// so that parsing touches little new memory (on a cold start every fresh page costs a fault). A
// text handed over (a string or the bytes of a file) is kept as it is, without a copy; copies of
// a document share it. Lookups match section names and keys without regard to ASCII case
// through hash tables built while parsing: one probe for the section, one in that section's own
// key table (one-byte slots for sections of fewer than 255 entries, tables half again as large as
// the section).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini_section.h"

namespace qv7assets {

class Ini {
 public:
  // Never fails: bytes that are not text only make lines that come to nothing. A UTF-8 byte
  // order mark in front of the text is skipped.
  static Ini parse(std::string_view text);
  // The same, keeping the given buffer as the document's text instead of copying it.
  static Ini parse(std::string&& text);
  static Ini parse(std::vector<uint8_t>&& bytes);
  static Ini parse(const char* text) { return parse(std::string_view(text)); }

  // The value of the last entry with that key in that section, or the fallback.
  std::string get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;

  // The value read by the rule of leading_int, or the fallback when it is absent or does not
  // start with a number.
  int get_int(std::string_view section, std::string_view key, int fallback = 0) const;

  bool has(std::string_view section) const;

  // The entries of a section in file order; empty when it is absent. Valid while this document
  // lives.
  IniSection section(std::string_view section) const;

  // Names of all sections in order of first appearance, upper-cased. Made on the first call (a
  // parse needs no copy of them); shared by copies of the document.
  const std::vector<std::string>& section_names() const;

  // Identifies the parse this document came from: a copy shares it, every parse gets a new one,
  // the empty document has 0. Lets a view tell whether what it derived from the document still
  // holds.
  uint64_t revision() const { return revision_; }

  // The stored value of the last entry with that key, without copying; empty when the section or
  // the key is absent (a stored value is never empty). Valid while this document lives.
  std::string_view find(std::string_view section, std::string_view key) const;

 private:
  static constexpr uint32_t kNone = 0xffffffffu;

  // One slot of the section table.
  struct Slot {
    uint32_t hash = 0;
    uint32_t index = kNone;
  };

  // A section's name is text_[name, name + name_size) and its entries are
  // entries_[first, first + count); its key table is key_slot_count(count) slots from slot_first of
  // small_slots_ (count below kSmallNone) or else of key_slots_, whose slots hold the position of
  // a key's last entry within the section (kSmallNone or kNone when free).
  struct SectionSpan {
    uint32_t name = 0;
    uint32_t name_size = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t slot_first = 0;
  };

  // Key tables at most two thirds full.
  static constexpr uint32_t key_slot_count(uint32_t count) { return count == 0 ? 0 : count + count / 2 + 1; }

  // A stretch of consecutive entries of one section, in file order.
  struct Run {
    uint32_t section;
    uint32_t first;
  };

  static constexpr uint8_t kSmallNone = 0xffu;

  // The section table is kept at most two thirds full.
  static constexpr size_t kSectionLoadNum = 2;
  static constexpr size_t kSectionLoadDen = 3;

  // The text, whichever form it was handed over in, and the section names once asked for;
  // shared by copies of the document.
  struct Text {
    std::string chars;
    std::vector<uint8_t> bytes;
    mutable std::once_flag names_made;
    mutable std::vector<std::string> names;
  };

  static Ini parse_text(std::shared_ptr<Text> owned, char* text, size_t size);
  IniEntry entry_at(const IniEntryPos& pos) const {
    return IniSection::entry(text_, long_entries_.data(), pos);
  }
  std::string_view key_at(const IniEntryPos& pos) const { return entry_at(pos).first; }
  std::string_view name_at(const SectionSpan& span) const { return {text_ + span.name, span.name_size}; }
  uint32_t find_section(std::string_view name) const;
  uint32_t add_section(uint32_t name, uint32_t name_size);
  Slot& free_slot(uint32_t hash);
  std::vector<Run> runs_so_far() const;
  void group_entries(const std::vector<Run>& runs);
  void build_key_tables();
  template <typename SlotT>
  uint32_t find_key(const SlotT* table, const SectionSpan& span, std::string_view key, SlotT none) const;
  template <typename SlotT>
  void fill_key_table(SlotT* table, const SectionSpan& span, SlotT none);

  uint64_t revision_ = 0;
  std::shared_ptr<const Text> owned_;
  const char* text_ = "";
  std::vector<SectionSpan> spans_;
  std::vector<IniEntryPos> entries_;
  std::vector<IniLongEntryPos> long_entries_;
  std::vector<Slot> section_slots_;
  std::vector<uint8_t> small_slots_;
  std::vector<uint32_t> key_slots_;
};

}  // namespace qv7assets

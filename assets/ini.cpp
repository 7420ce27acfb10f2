#include "assets/ini.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "assets/ini_number.h"
#include "assets/ini_text.h"

namespace qv7assets {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr uint32_t kFnvBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// FNV-1a over the upper-cased bytes, so that every spelling of a name lands in the same slot,
// with a final mix because the tables take the low bits. Stored names are upper-case already
// and skip the folding.
template <bool kFold>
uint32_t hash_name(std::string_view text) {
  uint32_t h = kFnvBasis;
  for (char c : text) h = (h ^ static_cast<unsigned char>(kFold ? ascii_upper(c) : c)) * kFnvPrime;
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  return h;
}
uint32_t hash_ci(std::string_view text) { return hash_name<true>(text); }
uint32_t hash_upper(std::string_view text) { return hash_name<false>(text); }

// The text is followed by this many line ends, so that a scan may read a word at a time and
// always meets a stop.
constexpr size_t kPadding = 8;

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The high bit of each byte of `word` that equals `c`. Bits above the lowest true match may be
// set falsely, so only the lowest set bit is to be trusted.
constexpr uint64_t bytes_equal(uint64_t word, char c) {
  const uint64_t v = word ^ (kOnes * static_cast<unsigned char>(c));
  return (v - kOnes) & ~v & kHighs;
}

// Position of the first of the stop bytes at or after p, eight bytes at a step.
template <char... kStops>
uint32_t scan_to(const char* t, uint32_t p) {
  if constexpr (std::endian::native == std::endian::little) {
    for (;; p += 8) {
      uint64_t word;
      std::memcpy(&word, t + p, sizeof word);
      const uint64_t hits = (bytes_equal(word, kStops) | ...);
      if (hits != 0) return p + static_cast<uint32_t>(std::countr_zero(hits) >> 3);
    }
  } else {
    while (((t[p] != kStops) && ...)) ++p;
    return p;
  }
}

// The stored name is upper-case already; only the query needs folding.
bool matches_upper(std::string_view stored, std::string_view query) {
  if (stored.size() != query.size()) return false;
  for (size_t i = 0; i < query.size(); ++i)
    if (stored[i] != ascii_upper(query[i])) return false;
  return true;
}

// Blank bytes cut from both ends of [begin, end).
void trim_range(const char* text, uint32_t& begin, uint32_t& end) {
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
}

}  // namespace

uint32_t Ini::find_section(std::string_view name) const {
  if (section_slots_.empty()) return kNone;
  const uint32_t hash = hash_ci(name);
  const size_t mask = section_slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = section_slots_[i];
    if (s.index == kNone) return kNone;
    if (s.hash == hash && matches_upper(names_[s.index], name)) return s.index;
  }
}

uint32_t Ini::add_section(std::string_view upper_name) {
  const uint32_t found = find_section(upper_name);
  if (found != kNone) return found;
  const auto index = static_cast<uint32_t>(names_.size());
  names_.emplace_back(upper_name);
  spans_.emplace_back();
  if (names_.size() * 2 > section_slots_.size()) {
    std::vector<Slot> old = std::move(section_slots_);
    section_slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
    for (const Slot& s : old)
      if (s.index != kNone) free_slot(s.hash) = s;
  }
  const uint32_t hash = hash_ci(upper_name);
  free_slot(hash) = Slot{hash, index};
  return index;
}

Ini::Slot& Ini::free_slot(uint32_t hash) {
  const size_t mask = section_slots_.size() - 1;
  size_t i = hash & mask;
  while (section_slots_[i].index != kNone) i = (i + 1) & mask;
  return section_slots_[i];
}

// Entries were collected in file order; a section whose header came back later has its entries
// in more than one run. Gather each section's entries together, keeping file order within it.
void Ini::group_entries(const std::vector<Run>& runs) {
  const auto total = static_cast<uint32_t>(entries_.size());
  auto run_end = [&](size_t r) { return r + 1 < runs.size() ? runs[r + 1].first : total; };
  bool grouped = true;
  for (size_t r = 0; r < runs.size(); ++r) {
    SectionSpan& span = spans_[runs[r].section];
    if (span.count != 0) grouped = false;
    span.first = runs[r].first;
    span.count += run_end(r) - runs[r].first;
  }
  if (grouped) return;
  uint32_t first = 0;
  for (SectionSpan& span : spans_) {
    span.first = first;
    first += span.count;
  }
  std::vector<IniEntryPos> sorted(entries_.size());
  std::vector<uint32_t> next(spans_.size());
  for (size_t s = 0; s < spans_.size(); ++s) next[s] = spans_[s].first;
  for (size_t r = 0; r < runs.size(); ++r) {
    const uint32_t end = run_end(r);
    uint32_t& out = next[runs[r].section];
    for (uint32_t e = runs[r].first; e < end; ++e) sorted[out++] = entries_[e];
  }
  entries_ = std::move(sorted);
}

void Ini::build_key_tables() {
  size_t total = 0;
  for (SectionSpan& span : spans_) {
    span.slot_first = static_cast<uint32_t>(total);
    span.slot_count = span.count == 0 ? 0 : std::bit_ceil(span.count * 2u);
    total += span.slot_count;
  }
  key_slots_.assign(total, kNone);
  for (const SectionSpan& span : spans_) {
    uint32_t* table = key_slots_.data() + span.slot_first;
    const size_t mask = span.slot_count - 1;
    const IniEntryPos* entries = entries_.data() + span.first;
    for (uint32_t e = 0; e < span.count; ++e) {
      const std::string_view key = key_at(entries[e]);
      for (size_t i = hash_upper(key) & mask;; i = (i + 1) & mask) {
        uint32_t& slot = table[i];
        if (slot == kNone || key_at(entries[slot]) == key) {
          slot = e;  // a free slot, or the same key: the last of duplicate keys answers
          break;
        }
      }
    }
  }
}

Ini Ini::parse(std::string_view text) {
  static std::atomic<uint64_t> g_next_revision{1};
  Ini ini;
  ini.revision_ = g_next_revision.fetch_add(1, std::memory_order_relaxed);
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  // Positions are 32-bit: a text beyond 4 GiB is read up to there.
  text = text.substr(0, kNone - kPadding);
  ini.text_.reserve(text.size() + kPadding);
  ini.text_.assign(text.begin(), text.end());
  ini.text_.resize(text.size() + kPadding, '\n');  // stops the scans of the last line
  char* const t = ini.text_.data();
  const auto size = static_cast<uint32_t>(text.size());
  // Every entry has its own '=': counting them sizes the list once.
  ini.entries_.reserve(static_cast<size_t>(std::count(t, t + size, '=')));
  std::vector<Run> runs;
  uint32_t current = kNone;  // lines before the first header belong to no section
  uint32_t run_section = kNone;
  std::string upper;
  uint32_t p = 0;
  while (p < size) {
    // Skip blank lines and the leading blanks of a line at once.
    while (p < size && is_blank(t[p])) ++p;
    if (p == size) break;
    const uint32_t line = p;
    const char first = t[line];

    if (first == '[') {
      uint32_t name = line + 1;
      uint32_t name_end = name;
      while (name_end < size && t[name_end] != ']' && t[name_end] != '\n') ++name_end;
      p = name_end;
      while (p < size && t[p] != '\n') ++p;
      // A header that lost its ']' still names a section from the rest of its line.
      trim_range(t, name, name_end);
      if (name == name_end) {
        current = kNone;  // an unnamed section can never be looked up; its lines are dropped
        continue;
      }
      upper.assign(t + name, name_end - name);
      for (char& c : upper) c = ascii_upper(c);
      current = ini.add_section(upper);
      continue;
    }

    // One pass over the line finds its '=', its comment and its end; the line ends placed after
    // the text stop every scan.
    uint32_t equals = kNone;
    p = scan_to<'\n', ';', '='>(t, p);
    if (t[p] == '=') {
      equals = p;
      p = scan_to<'\n', ';'>(t, p + 1);
    }
    const uint32_t cut = p;
    if (t[p] == ';') p = scan_to<'\n'>(t, p);
    if (first == ';' || first == '#' || current == kNone || equals == kNone) continue;

    uint32_t key = line;
    uint32_t key_end = equals;
    uint32_t value = equals + 1;
    uint32_t value_end = cut;
    trim_range(t, key, key_end);
    trim_range(t, value, value_end);
    if (key == key_end || value == value_end) continue;
    for (uint32_t c = key; c < key_end; ++c) t[c] = ascii_upper(t[c]);
    if (current != run_section) {
      runs.push_back(Run{current, static_cast<uint32_t>(ini.entries_.size())});
      run_section = current;
    }
    ini.entries_.push_back(IniEntryPos{key, key_end - key, value, value_end - value});
  }
  ini.group_entries(runs);
  ini.build_key_tables();
  return ini;
}

std::string_view Ini::find(std::string_view section, std::string_view key) const {
  const uint32_t s = find_section(section);
  if (s == kNone) return {};
  const SectionSpan& span = spans_[s];
  if (span.slot_count == 0) return {};
  const uint32_t* table = key_slots_.data() + span.slot_first;
  const IniEntryPos* entries = entries_.data() + span.first;
  const size_t mask = span.slot_count - 1;
  for (size_t i = hash_ci(key) & mask;; i = (i + 1) & mask) {
    const uint32_t slot = table[i];
    if (slot == kNone) return {};
    const IniEntryPos& e = entries[slot];
    if (matches_upper(key_at(e), key)) return {text_.data() + e.value, e.value_size};
  }
}

std::string Ini::get(std::string_view section, std::string_view key, std::string_view fallback) const {
  const std::string_view value = find(section, key);
  return std::string(value.empty() ? fallback : value);
}

int Ini::get_int(std::string_view section, std::string_view key, int fallback) const {
  return leading_int(find(section, key)).value_or(fallback);
}

bool Ini::has(std::string_view section) const { return find_section(section) != kNone; }

IniSection Ini::section(std::string_view section) const {
  const uint32_t s = find_section(section);
  if (s == kNone) return {};
  return IniSection(text_.data(), entries_.data() + spans_[s].first, spans_[s].count);
}

}  // namespace qv7assets

#include "assets/ini.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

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

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The high bit of each byte of `word` that equals `c`. Bits above the lowest true match may be
// set falsely, so only the lowest set bit is to be trusted.
constexpr uint64_t bytes_equal(uint64_t word, char c) {
  const uint64_t v = word ^ (kOnes * static_cast<unsigned char>(c));
  return (v - kOnes) & ~v & kHighs;
}

// How many bytes of [t, t + size) are '=' and how many '['. Byte-sized counts, over blocks too
// short for them to overflow, let the compiler count sixteen bytes at a step.
struct ByteCounts {
  size_t equals = 0;
  size_t brackets = 0;
};
ByteCounts count_equals_and_brackets(const char* t, size_t size) {
  constexpr size_t kLanes = 16;
  constexpr size_t kBlock = 255 * kLanes;  // each lane counts at most 255 bytes of a block
  ByteCounts n;
  size_t i = 0;
  while (size - i >= kLanes) {
    const size_t end = i + std::min(kBlock, (size - i) / kLanes * kLanes);
    uint8_t equals[kLanes] = {};
    uint8_t brackets[kLanes] = {};
    for (; i < end; i += kLanes) {
      for (size_t j = 0; j < kLanes; ++j) {
        equals[j] += t[i + j] == '=';
        brackets[j] += t[i + j] == '[';
      }
    }
    for (size_t j = 0; j < kLanes; ++j) {
      n.equals += equals[j];
      n.brackets += brackets[j];
    }
  }
  for (; i < size; ++i) {
    n.equals += t[i] == '=';
    n.brackets += t[i] == '[';
  }
  return n;
}

// ASCII letters of each byte of `word` upper-cased: a lower-case letter loses 0x20.
constexpr uint64_t upper_word(uint64_t word) {
  constexpr uint64_t kLows = 0x7f7f7f7f7f7f7f7full;
  const uint64_t low7 = word & kLows;
  const uint64_t at_least_a = low7 + kOnes * (0x80 - 'a');
  const uint64_t above_z = low7 + kOnes * (0x80 - 'z' - 1);
  const uint64_t lower = at_least_a & ~above_z & ~word & kHighs;
  return word ^ (lower >> 2);
}

// Upper-cases t[begin, end) in place, eight bytes at a step; `size` bounds the text. A short
// rest is read and written back as a whole word where the text goes on that far (its bytes past
// `end` written back unchanged), so that no byte-sized store is read back as a word.
void upper_in_place(char* t, uint32_t begin, uint32_t end, uint32_t size) {
  for (; end - begin >= 8; begin += 8) {
    uint64_t word;
    std::memcpy(&word, t + begin, sizeof word);
    word = upper_word(word);
    std::memcpy(t + begin, &word, sizeof word);
  }
  if (begin == end) return;
  if (std::endian::native == std::endian::little && size - begin >= 8) {
    uint64_t word;
    std::memcpy(&word, t + begin, sizeof word);
    const uint64_t keep = ~uint64_t{0} << (8 * (end - begin));
    word = (upper_word(word) & ~keep) | (word & keep);
    std::memcpy(t + begin, &word, sizeof word);
    return;
  }
  for (; begin < end; ++begin) t[begin] = ascii_upper(t[begin]);
}

// Position of the first of the stop bytes in [p, size), or size: eight bytes at a step while
// eight remain, then one at a time.
template <char... kStops>
uint32_t scan_to(const char* t, uint32_t p, uint32_t size) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; size - p >= 8; p += 8) {
      uint64_t word;
      std::memcpy(&word, t + p, sizeof word);
      const uint64_t hits = (bytes_equal(word, kStops) | ...);
      if (hits != 0) return p + static_cast<uint32_t>(std::countr_zero(hits) >> 3);
    }
  }
  while (p < size && ((t[p] != kStops) && ...)) ++p;
  return p;
}

// Makes the pages of a block about to be filled resident in one call. A fresh block otherwise
// takes a page fault for each page as it is first written, and where faults are slow (about 10 us
// each on a virtual machine, against under 1 us a page this way) they cost more than the parse.
// Small blocks are left alone: they mostly reuse memory, and the call costs more than it saves.
void populate(const void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr size_t kWorthIt = 64 * 1024;
  if (bytes < kWorthIt) return;
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t begin = (start + page - 1) & ~(page - 1);
  const uintptr_t end = (start + bytes) & ~(page - 1);
  // A kernel without the call refuses it; the pages then fault in one at a time as before.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

// Room for `count` elements, resident: for tables that are filled whole.
template <typename T>
void reserve_resident(std::vector<T>& v, size_t count) {
  v.reserve(count);
  populate(v.data(), count * sizeof(T));
}

// Makes the reserved room of a list resident a stretch at a time, just ahead of its filling. The
// room is sized from a count that a hostile text can inflate far beyond what is filled, and room
// never filled is best never touched.
template <typename T>
class ResidentAhead {
 public:
  explicit ResidentAhead(std::vector<T>& list) : list_(list) {}

  // Before each element is added.
  void next() {
    if (list_.size() < resident_end_) return;
    const size_t stretch = std::min(list_.capacity() - list_.size(), kStretchBytes / sizeof(T));
    populate(list_.data() + list_.size(), stretch * sizeof(T));
    resident_end_ = list_.size() + std::max<size_t>(stretch, 1);
  }

 private:
  static constexpr size_t kStretchBytes = 256 * 1024;
  std::vector<T>& list_;
  size_t resident_end_ = 0;
};

// A key table's first slot for a hash: the table need not be a power of two in size, so the hash
// is scaled to it (its high bits decide).
size_t home_slot(uint32_t hash, uint32_t slot_count) {
  return static_cast<size_t>((uint64_t{hash} * slot_count) >> 32);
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
    if (s.hash == hash && matches_upper(name_at(spans_[s.index]), name)) return s.index;
  }
}

// The name, upper-cased in the text already, is that of a header.
uint32_t Ini::add_section(uint32_t name, uint32_t name_size) {
  const std::string_view upper_name(text_ + name, name_size);
  const uint32_t hash = hash_upper(upper_name);
  const size_t mask = section_slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = section_slots_[i];
    if (s.index == kNone) break;
    if (s.hash == hash && name_at(spans_[s.index]) == upper_name) return s.index;
  }
  const auto index = static_cast<uint32_t>(spans_.size());
  spans_.push_back(SectionSpan{name, name_size});
  if (spans_.size() * kSectionLoadDen > section_slots_.size() * kSectionLoadNum) {
    std::vector<Slot> old = std::move(section_slots_);
    section_slots_.assign(old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.index != kNone) free_slot(s.hash) = s;
  }
  free_slot(hash) = Slot{hash, index};
  return index;
}

Ini::Slot& Ini::free_slot(uint32_t hash) {
  const size_t mask = section_slots_.size() - 1;
  size_t i = hash & mask;
  while (section_slots_[i].index != kNone) i = (i + 1) & mask;
  return section_slots_[i];
}

// The runs of entries so far while every section's entries are still together: one run for
// each section that has entries, in file order.
std::vector<Ini::Run> Ini::runs_so_far() const {
  std::vector<Run> runs;
  for (uint32_t s = 0; s < spans_.size(); ++s)
    if (spans_[s].count != 0) runs.push_back(Run{s, spans_[s].first});
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
  return runs;
}

// Entries were collected in file order; a section whose header came back later has its entries
// in more than one run. Gather each section's entries together, keeping file order within it.
void Ini::group_entries(const std::vector<Run>& runs) {
  uint32_t first = 0;
  for (SectionSpan& span : spans_) {
    span.first = first;
    first += span.count;
  }
  const auto total = static_cast<uint32_t>(entries_.size());
  std::vector<IniEntryPos> sorted(entries_.size());
  std::vector<uint32_t> next(spans_.size());
  for (size_t s = 0; s < spans_.size(); ++s) next[s] = spans_[s].first;
  for (size_t r = 0; r < runs.size(); ++r) {
    const uint32_t end = r + 1 < runs.size() ? runs[r + 1].first : total;
    uint32_t& out = next[runs[r].section];
    for (uint32_t e = runs[r].first; e < end; ++e) sorted[out++] = entries_[e];
  }
  entries_ = std::move(sorted);
}

template <typename SlotT>
void Ini::fill_key_table(SlotT* table, const SectionSpan& span, SlotT none) {
  const IniEntryPos* entries = entries_.data() + span.first;
  const uint32_t slots = key_slot_count(span.count);
  for (uint32_t e = 0; e < span.count; ++e) {
    const std::string_view key = key_at(entries[e]);
    for (size_t i = home_slot(hash_upper(key), slots);; i = i + 1 == slots ? 0 : i + 1) {
      SlotT& slot = table[i];
      if (slot == none || key_at(entries[slot]) == key) {
        slot = static_cast<SlotT>(e);  // a free slot, or the same key: the last of duplicate keys answers
        break;
      }
    }
  }
}

// Tables at most two thirds full; one-byte slots for every section small enough for them.
void Ini::build_key_tables() {
  size_t small_total = 0;
  size_t large_total = 0;
  for (SectionSpan& span : spans_) {
    size_t& total = span.count < kSmallNone ? small_total : large_total;
    span.slot_first = static_cast<uint32_t>(total);
    total += key_slot_count(span.count);
  }
  reserve_resident(small_slots_, small_total);
  small_slots_.assign(small_total, kSmallNone);
  reserve_resident(key_slots_, large_total);
  key_slots_.assign(large_total, kNone);
  for (const SectionSpan& span : spans_) {
    if (span.count == 0) continue;
    if (span.count < kSmallNone)
      fill_key_table(small_slots_.data() + span.slot_first, span, kSmallNone);
    else
      fill_key_table(key_slots_.data() + span.slot_first, span, kNone);
  }
}

template <typename SlotT>
uint32_t Ini::find_key(const SlotT* table, const SectionSpan& span, std::string_view key, SlotT none) const {
  const IniEntryPos* entries = entries_.data() + span.first;
  const uint32_t slots = key_slot_count(span.count);
  for (size_t i = home_slot(hash_ci(key), slots);; i = i + 1 == slots ? 0 : i + 1) {
    const SlotT slot = table[i];
    if (slot == none) return kNone;
    if (matches_upper(key_at(entries[slot]), key)) return slot;
  }
}

const std::vector<std::string>& Ini::section_names() const {
  static const std::vector<std::string> kNoNames;
  if (owned_ == nullptr) return kNoNames;
  std::call_once(owned_->names_made, [this] {
    owned_->names.reserve(spans_.size());
    for (const SectionSpan& span : spans_) owned_->names.emplace_back(name_at(span));
  });
  return owned_->names;
}

Ini Ini::parse(std::string_view text) { return parse(std::string(text)); }

Ini Ini::parse(std::string&& text) {
  auto owned = std::make_shared<Text>();
  owned->chars = std::move(text);
  char* const t = owned->chars.data();
  const size_t size = owned->chars.size();
  return parse_text(std::move(owned), t, size);
}

Ini Ini::parse(std::vector<uint8_t>&& bytes) {
  auto owned = std::make_shared<Text>();
  owned->bytes = std::move(bytes);
  char* const t = reinterpret_cast<char*>(owned->bytes.data());
  const size_t size = owned->bytes.size();
  return parse_text(std::move(owned), t, size);
}

Ini Ini::parse_text(std::shared_ptr<Text> owned, char* t, size_t text_size) {
  static std::atomic<uint64_t> g_next_revision{1};
  Ini ini;
  ini.revision_ = g_next_revision.fetch_add(1, std::memory_order_relaxed);
  if (std::string_view(t, text_size).substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    t += kUtf8Bom.size();
    text_size -= kUtf8Bom.size();
  }
  ini.owned_ = std::move(owned);
  ini.text_ = t != nullptr ? t : "";
  // Positions are 32-bit: a text beyond 4 GiB is read up to there.
  const auto size = static_cast<uint32_t>(std::min<size_t>(text_size, kNone - 1));
  // Every entry has its own '=': counting them sizes the list once. Every section has its own
  // '[': sizing the section lists and table once saves copying them as they grow. Real sections
  // take far more than 32 bytes (a header and some keys); a text of little but brackets or of
  // headers that come back grows them as needed rather than filling a table far too large.
  const ByteCounts counts = count_equals_and_brackets(t, size);
  ini.entries_.reserve(counts.equals);
  ResidentAhead entries_ahead(ini.entries_);
  const size_t sections = std::min<size_t>(counts.brackets, size / 32);
  ini.spans_.reserve(sections);
  ResidentAhead spans_ahead(ini.spans_);
  const size_t section_slots =
      std::max<size_t>(16, std::bit_ceil(sections * kSectionLoadDen / kSectionLoadNum + 1));
  reserve_resident(ini.section_slots_, section_slots);
  ini.section_slots_.assign(section_slots, Slot{});
  // Listed only once a section's header comes back after its entries were broken off.
  std::vector<Run> runs;
  uint32_t current = kNone;  // lines before the first header belong to no section
  uint32_t run_section = kNone;
  uint32_t p = 0;
  while (p < size) {
    // Skip blank lines and the leading blanks of a line at once.
    while (p < size && is_blank(t[p])) ++p;
    if (p == size) break;
    const uint32_t line = p;
    const char first = t[line];

    if (first == '[') {
      uint32_t name = line + 1;
      uint32_t name_end = scan_to<']', '\n'>(t, name, size);
      p = scan_to<'\n'>(t, name_end, size);
      // A header that lost its ']' still names a section from the rest of its line.
      trim_range(t, name, name_end);
      if (name == name_end) {
        current = kNone;  // an unnamed section can never be looked up; its lines are dropped
        continue;
      }
      for (uint32_t i = name; i < name_end; ++i) t[i] = ascii_upper(t[i]);
      spans_ahead.next();
      current = ini.add_section(name, name_end - name);
      continue;
    }

    // One pass over the line finds its '=', its comment and its end (the end of the text ends
    // the last line).
    uint32_t equals = kNone;
    p = scan_to<'\n', ';', '='>(t, p, size);
    if (p < size && t[p] == '=') {
      equals = p;
      p = scan_to<'\n', ';'>(t, p + 1, size);
    }
    const uint32_t cut = p;
    if (p < size && t[p] == ';') p = scan_to<'\n'>(t, p, size);
    if (first == ';' || first == '#' || current == kNone || equals == kNone) continue;

    uint32_t key = line;
    uint32_t key_end = equals;
    uint32_t value = equals + 1;
    uint32_t value_end = cut;
    trim_range(t, key, key_end);
    trim_range(t, value, value_end);
    if (key == key_end || value == value_end) continue;
    upper_in_place(t, key, key_end, size);
    if (current != run_section) {
      SectionSpan& span = ini.spans_[current];
      const auto here = static_cast<uint32_t>(ini.entries_.size());
      if (runs.empty() && span.count != 0) {
        runs = ini.runs_so_far();
        runs.reserve(std::max(runs.size() + 1, sections));  // a run at most for each header
      }
      if (runs.empty())
        span.first = here;
      else
        runs.push_back(Run{current, here});
      run_section = current;
    }
    ++ini.spans_[current].count;
    const uint32_t key_size = key_end - key;
    const uint32_t value_size = value_end - value;
    entries_ahead.next();
    if (key_size < kIniLongEntry && value_size < kIniLongEntry) {
      // Only bytes of this line move, all of them already read.
      if (value != key_end + 1) std::memmove(t + key_end + 1, t + value, value_size);
      ini.entries_.push_back(
          IniEntryPos{key, static_cast<uint16_t>(key_size), static_cast<uint16_t>(value_size)});
    } else {
      const auto long_index = static_cast<uint32_t>(ini.long_entries_.size());
      ini.long_entries_.push_back(IniLongEntryPos{key, key_size, value, value_size});
      ini.entries_.push_back(IniEntryPos{long_index, kIniLongEntry, kIniLongEntry});
    }
  }
  if (!runs.empty()) ini.group_entries(runs);
  ini.build_key_tables();
  return ini;
}

std::string_view Ini::find(std::string_view section, std::string_view key) const {
  const uint32_t s = find_section(section);
  if (s == kNone) return {};
  const SectionSpan& span = spans_[s];
  if (span.count == 0) return {};
  const uint32_t e = span.count < kSmallNone
                         ? find_key(small_slots_.data() + span.slot_first, span, key, kSmallNone)
                         : find_key(key_slots_.data() + span.slot_first, span, key, kNone);
  if (e == kNone) return {};
  return entry_at(entries_[span.first + e]).second;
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
  return IniSection(text_, long_entries_.data(), entries_.data() + spans_[s].first, spans_[s].count);
}

}  // namespace qv7assets

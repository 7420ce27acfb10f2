#include "assets/ini.h"

#include "assets/ini_number.h"
#include "assets/ini_text.h"

namespace qv7assets {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr uint32_t kFnvBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// FNV-1a over the upper-cased bytes, so that every spelling of a name lands in the same slot,
// with a final mix because the tables take the low bits.
uint32_t hash_ci(std::string_view text, uint32_t seed) {
  uint32_t h = kFnvBasis ^ seed;
  for (char c : text) h = (h ^ static_cast<unsigned char>(ascii_upper(c))) * kFnvPrime;
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  return h;
}

uint32_t key_hash(uint32_t section, std::string_view key) { return hash_ci(key, section * 0x9e3779b9u); }

// The stored name is upper-case already; only the query needs folding.
bool matches_upper(std::string_view stored, std::string_view query) {
  if (stored.size() != query.size()) return false;
  for (size_t i = 0; i < query.size(); ++i)
    if (stored[i] != ascii_upper(query[i])) return false;
  return true;
}

const IniEntries kNoEntries;

}  // namespace

void Ini::grow(std::vector<Slot>& table) {
  std::vector<Slot> old = std::move(table);
  table.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const size_t mask = table.size() - 1;
  for (const Slot& s : old) {
    if (s.section == kNone) continue;
    size_t i = s.hash & mask;
    while (table[i].section != kNone) i = (i + 1) & mask;
    table[i] = s;
  }
}

uint32_t Ini::find_section(std::string_view name, uint32_t hash) const {
  if (section_slots_.empty()) return kNone;
  const size_t mask = section_slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = section_slots_[i];
    if (s.section == kNone) return kNone;
    if (s.hash == hash && matches_upper(names_[s.section], name)) return s.section;
  }
}

uint32_t Ini::add_section(std::string_view upper_name) {
  const uint32_t hash = hash_ci(upper_name, 0);
  const uint32_t found = find_section(upper_name, hash);
  if (found != kNone) return found;
  const auto index = static_cast<uint32_t>(names_.size());
  names_.emplace_back(upper_name);
  sections_.emplace_back();
  if ((names_.size()) * 2 > section_slots_.size()) grow(section_slots_);
  const size_t mask = section_slots_.size() - 1;
  size_t i = hash & mask;
  while (section_slots_[i].section != kNone) i = (i + 1) & mask;
  section_slots_[i] = Slot{hash, index, kNone};
  return index;
}

void Ini::index_key(uint32_t section, uint32_t entry) {
  const std::string& key = sections_[section][entry].first;
  const uint32_t hash = key_hash(section, key);
  if ((key_count_ + 1) * 2 > key_slots_.size()) grow(key_slots_);
  const size_t mask = key_slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& s = key_slots_[i];
    if (s.section == kNone) {
      s = Slot{hash, section, entry};
      ++key_count_;
      return;
    }
    if (s.hash == hash && s.section == section && sections_[section][s.entry].first == key) {
      s.entry = entry;  // the last of duplicate keys answers
      return;
    }
  }
}

Ini Ini::parse(std::string_view text) {
  Ini ini;
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  uint32_t current = kNone;  // lines before the first header belong to no section
  std::string upper;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

    size_t first = 0;
    while (first < line.size() && is_blank(line[first])) ++first;
    if (first == line.size()) continue;
    line.remove_prefix(first);
    if (line[0] == ';' || line[0] == '#') continue;

    if (line[0] == '[') {
      // A header that lost its ']' still names a section from the rest of its line.
      const size_t close = line.find(']', 1);
      const std::string_view name =
          trim(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
      if (name.empty()) {
        current = kNone;  // an unnamed section can never be looked up; its lines are dropped
        continue;
      }
      upper.assign(name);
      for (char& c : upper) c = ascii_upper(c);
      current = ini.add_section(upper);
      continue;
    }
    if (current == kNone) continue;

    line = line.substr(0, line.find(';'));
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = trim(line.substr(0, equals));
    const std::string_view value = trim(line.substr(equals + 1));
    if (key.empty() || value.empty()) continue;
    IniEntries& entries = ini.sections_[current];
    entries.emplace_back(std::string(key), std::string(value));
    for (char& c : entries.back().first) c = ascii_upper(c);
    ini.index_key(current, static_cast<uint32_t>(entries.size() - 1));
  }
  return ini;
}

std::string_view Ini::find(std::string_view section, std::string_view key) const {
  const uint32_t s = find_section(section, hash_ci(section, 0));
  if (s == kNone || key_slots_.empty()) return {};
  const uint32_t hash = key_hash(s, key);
  const size_t mask = key_slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = key_slots_[i];
    if (slot.section == kNone) return {};
    if (slot.hash == hash && slot.section == s) {
      const IniEntry& e = sections_[s][slot.entry];
      if (matches_upper(e.first, key)) return e.second;
    }
  }
}

std::string Ini::get(std::string_view section, std::string_view key, std::string_view fallback) const {
  const std::string_view value = find(section, key);
  return std::string(value.empty() ? fallback : value);
}

int Ini::get_int(std::string_view section, std::string_view key, int fallback) const {
  return leading_int(find(section, key)).value_or(fallback);
}

bool Ini::has(std::string_view section) const { return find_section(section, hash_ci(section, 0)) != kNone; }

const IniEntries& Ini::section(std::string_view section) const {
  const uint32_t s = find_section(section, hash_ci(section, 0));
  return s == kNone ? kNoEntries : sections_[s];
}

}  // namespace qv7assets

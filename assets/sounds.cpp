/*
 * Turns the sections of a sound INI into filled entries. Loading reads the defaults section once
 * into a stored entry and keeps a pointer to the INI; each later query copies that entry and lays
 * the named section over it with the same overlay step. Values are parsed at query time, so the
 * INI has to stay alive as long as queries are made.
 */
#include "assets/sounds.h"

#include "assets/ini.h"
#include "assets/ini_number.h"
#include "assets/ini_text.h"

namespace qv7assets {
namespace {

constexpr std::string_view kDefaultsSection = "Defaults";

// Lists are written with blanks or commas between their items.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (is_blank(text[i]) || text[i] == ',')) ++i;
    size_t j = i;
    while (j < text.size() && !is_blank(text[j]) && text[j] != ',') ++j;
    // Trailing separators leave i and j both at the end, so no empty item is added: "a, b,," gives
    // "a" and "b".
    if (j > i) out.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Clip names may carry leading markers ('$', '~') that are not part of the name in the bag.
std::vector<std::string> clip_names(std::string_view text) {
  std::vector<std::string> out;
  for (std::string& w : words(text)) {
    const size_t start = w.find_first_not_of("$~");
    // A word made only of markers has no name left and is dropped; "$~boom" becomes "boom".
    if (start != std::string::npos) out.push_back(w.substr(start));
  }
  return out;
}

void read_int(std::string_view value, int& field) {
  // Text without a leading number leaves the field at its earlier value, here the default.
  if (auto v = leading_int(value)) field = *v;
}

// One number gives both ends of the pair.
void read_pair(std::string_view value, std::array<int, 2>& field) {
  const auto items = words(value);
  if (items.empty()) return;
  const auto first = leading_int(items[0]);
  if (!first) return;
  const auto second = items.size() > 1 ? leading_int(items[1]) : std::nullopt;
  // "5" gives {5, 5} and "-10 10" gives {-10, 10}; a second item that is no number also falls back
  // to the first.
  field = {*first, second.value_or(*first)};
}

// Overrides the fields of `e` whose keys the section holds.
void overlay(const Ini& ini, std::string_view section, SoundEntry& e) {
  auto has = [&](std::string_view key, auto&& apply) {
    const std::string_view v = ini.find(section, key);
    // An empty value counts as no override, so a section cannot blank out a default by leaving its
    // key empty.
    if (!v.empty()) apply(v);
  };
  // The list replaces the inherited one as a whole; clips are not appended to those of the
  // defaults.
  has("Sounds", [&](std::string_view v) { e.sounds = clip_names(v); });
  has("Volume", [&](std::string_view v) { read_int(v, e.volume); });
  has("Priority", [&](std::string_view v) { e.priority = std::string(v); });
  has("Limit", [&](std::string_view v) { read_int(v, e.limit); });
  has("Range", [&](std::string_view v) {
    if (auto d = leading_double(v)) e.range = *d;
  });
  has("MinVolume", [&](std::string_view v) { read_int(v, e.min_volume); });
  has("VShift", [&](std::string_view v) { read_int(v, e.vshift); });
  has("FShift", [&](std::string_view v) { read_pair(v, e.fshift); });
  has("Delay", [&](std::string_view v) { read_pair(v, e.delay); });
  has("Control", [&](std::string_view v) { e.control = words(v); });
  has("Attack", [&](std::string_view v) { read_int(v, e.attack); });
  has("Decay", [&](std::string_view v) { read_int(v, e.decay); });
  has("Type", [&](std::string_view v) { e.type = words(v); });
}

}  // namespace

Sounds Sounds::load(const Ini& ini) {
  Sounds s;
  s.ini_ = &ini;
  overlay(ini, kDefaultsSection, s.defaults_);
  return s;
}

SoundEntry Sounds::entry(std::string_view name) const {
  SoundEntry e = defaults_;
  // A default-constructed object has no INI and answers with the built-in field values.
  if (ini_ != nullptr && ini_->has(name)) overlay(*ini_, name, e);
  return e;
}

}  // namespace qv7assets

/*
 * Reads the infantry sequences, behaviour flags and warhead death kinds from the rules and art
 * texts into a World. For each listed type, enable_live_infantry_anims finds its image, then the
 * image's sequence section, and read_table turns that section into a table with the help of
 * read_sequence. Texts pass through clean_ini_value before they are interpreted, so comments and
 * stray blanks do not reach the number and flag readers. Tables are stored under the image name
 * and also under the upper-cased type name.
 */
#include "game/rules/live_infantry_anims.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "assets/ini_number.h"
#include "engine/world/inf_anim.h"

namespace qv7engine {

namespace {

constexpr double kDefaultIdleFrequency = 0.15;
constexpr const char* kDefaultNukeWarhead = "NUKE";
// The position in this list is the stored facing: N is 0, E is 2 and NW is 7, so the order must
// not change.
constexpr std::array<std::string_view, 8> kFacings = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Only the letters a to z change, whatever the locale.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::int32_t decimal_int(std::string_view text) { return qv7assets::leading_int(text).value_or(0); }

// A decimal real number leading the text (sign, digits, fraction, exponent); 0 when none does.
// Only decimal: "inf", "nan" and hexadecimal forms read as no number.
double decimal_real(std::string_view text) {
  // Gives the index of the first character from i on that is not a digit, which is i itself when
  // there is no digit there.
  auto digits = [&](std::size_t i) {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i;
  };
  std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  const std::size_t int_end = digits(i);
  std::size_t end = int_end;
  bool any = int_end > i;
  if (end < text.size() && text[end] == '.') {
    const std::size_t frac_end = digits(end + 1);
    any = any || frac_end > end + 1;
    end = frac_end;
  }
  // One digit on either side of the point is enough: ".5" and "5." are numbers, a lone sign or
  // point is not.
  if (!any) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t j = end + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exp_end = digits(j);
    // The exponent counts only when it has a digit: "2e-1" reads as 0.2, but "2e+" stops after the
    // 2.
    if (exp_end > j) end = exp_end;
  }
  // Only the checked prefix is converted, so "0x10" is cut to "0" and cannot be taken as
  // hexadecimal.
  return qv7assets::leading_double(text.substr(0, end)).value_or(0);
}

// Gives at least one field, even for an empty text, which is why read_sequence may use fields[0]
// unchecked. Empty fields are kept so that later ones hold their place: "8,,6" gives three.
std::vector<std::string> split_commas(std::string_view text) {
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    // At the last field comma is npos, and the oversized length is cut by substr to the rest of
    // the text.
    fields.push_back(clean_ini_value(std::string(text.substr(at, comma - at))));
    if (comma == std::string_view::npos) return fields;
    at = comma + 1;
  }
}

// Reads start, count, facing stride and an optional facing name. "8,6,6,E" gives start 8, count 6,
// stride 6 and facing 2; an empty value returns a sequence not marked as defined.
InfSeq read_sequence(const std::string& value) {
  InfSeq seq{0, 1, 0, -1, false};
  if (value.empty()) return seq;
  const std::vector<std::string> fields = split_commas(value);
  seq.defined = true;
  seq.start = decimal_int(fields[0]);
  // A negative count becomes 0, while a missing field leaves the count as initialised above.
  if (fields.size() >= 2) seq.count = std::max(0, decimal_int(fields[1]));
  seq.facing_stride = fields.size() >= 3 ? decimal_int(fields[2]) : 0;
  if (fields.size() >= 4) {
    const std::string facing = upper(fields[3]);
    const auto it = std::find(kFacings.begin(), kFacings.end(), facing);
    // An unknown facing name is ignored and leaves the initial facing in place.
    if (it != kFacings.end()) seq.facing = static_cast<std::int32_t>(it - kFacings.begin());
  }
  return seq;
}

// Crawls belongs to the image and is read from the art, true unless denied; the other three flags
// belong to the type, are read from the rules and are false unless set.
InfTable read_table(const qv7assets::Ini& rules, const qv7assets::Ini& art, const std::string& type,
                    const std::string& image, const std::string& sequence) {
  InfTable table;
  for (int n = 0; n < kInfSequenceCount; ++n) {
    const std::string value = clean_ini_value(art.get(sequence, inf_seq_name(n)));
    table.seqs[static_cast<std::size_t>(n)] = read_sequence(value);
  }
  table.crawls = ini_flag(art, image, "Crawls", true);
  table.fearless = ini_flag(rules, type, "Fearless", false);
  table.fraidycat = ini_flag(rules, type, "Fraidycat", false);
  table.not_human = ini_flag(rules, type, "NotHuman", false);
  return table;
}

}  // namespace

std::string clean_ini_value(std::string text) {
  const std::size_t semicolon = text.find(';');
  // The comment goes first, so that blanks standing before the semicolon are trimmed too: " Yes ;
  // note" becomes "Yes".
  if (semicolon != std::string::npos) text.erase(semicolon);
  std::size_t end = text.size();
  while (end > 0 && is_blank(text[end - 1])) --end;
  text.erase(end);
  std::size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  text.erase(0, start);
  return text;
}

bool ini_flag(const qv7assets::Ini& ini, std::string_view section, std::string_view key, bool fallback) {
  const std::string value = clean_ini_value(ini.get(section, key, ""));
  if (value.empty()) return fallback;
  const char c = value[0];
  // Any other first character means false, even when the fallback is true, so "no" and "0" both
  // switch a flag off.
  return c == 'y' || c == 'Y' || c == 't' || c == 'T' || c == '1';
}

std::int32_t warhead_inf_death(const qv7assets::Ini& rules, std::string_view warhead) {
  // A name that holds only blanks or a comment counts as no warhead.
  const std::string name = clean_ini_value(std::string(warhead));
  if (name.empty()) return -1;
  const std::string value = clean_ini_value(rules.get(name, "InfDeath", ""));
  return value.empty() ? 0 : decimal_int(value);
}

void enable_live_infantry_anims(World& world, const qv7assets::Ini& rules, const qv7assets::Ini& art,
                                std::int32_t house) {
  int tables = 0;
  for (const auto& [key, value] : rules.section("InfantryTypes")) {
    const std::string type = clean_ini_value(std::string(value));
    if (type.empty()) continue;
    std::string image = clean_ini_value(rules.get(type, "Image", ""));
    // A type without an Image key uses its own name as its image.
    if (image.empty()) image = type;
    const std::string sequence = clean_ini_value(art.get(image, "Sequence", ""));
    if (sequence.empty()) continue;
    const InfTable table = read_table(rules, art, type, image, sequence);
    // Types that share an image write to the same key, so the last one read decides this entry,
    // its rules flags included.
    world.inf_tables_.tables[image] = table;
    const std::string type_key = upper(type);
    // The comparison is exact: type "e1" without an Image is stored under both "e1" and "E1",
    // while "E1" is stored once.
    if (type_key != image) world.inf_tables_.tables[type_key] = table;
    ++tables;
  }

  std::string nuke = clean_ini_value(rules.get("General", "NukeWarhead", ""));
  // Only the nuclear warhead has a fallback name; with no LightningWarhead the storm's death kind
  // is -1.
  if (nuke.empty()) nuke = kDefaultNukeWarhead;
  const std::string lightning = clean_ini_value(rules.get("General", "LightningWarhead", ""));
  world.rad_inf_death_ = warhead_inf_death(rules, rules.get("Radiation", "RadSiteWarhead", ""));
  world.nuke_inf_death_ = warhead_inf_death(rules, nuke);
  world.storm_inf_death_ = warhead_inf_death(rules, lightning);

  const std::string frequency = clean_ini_value(rules.get("AudioVisual", "IdleActionFrequency", ""));
  world.inf_anims_ = true;
  world.inf_tables_.friendly_house = house;
  // The default covers an empty value only; text that does not begin with a number gives 0.
  world.inf_tables_.idle_scale = frequency.empty() ? kDefaultIdleFrequency : decimal_real(frequency);
  SDL_Log("[inf-anim] tables=%d", tables);
}

}  // namespace qv7engine

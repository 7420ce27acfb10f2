/*
 * Builds the crate settings by reading the general numbers and laying the listed powerup lines
 * over a built-in table. Built-in rows and lines from the rules go through the same parse_powerup,
 * so both obey one syntax.
 */
#include "game/rules/crate_rules.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/world/crate.h"
#include "game/rules/rules_trunc.h"

namespace qv7engine {
namespace {

// Row i belongs to powerup number i, the index powerup_name takes, so the order must not change.
constexpr std::array<const char*, kPowerupCount> kDefaultLines = {
    "20,MONEY,yes,2000", "20,<none>,no",   "10,HEALALL,yes",     "0,CLOAK,yes",
    "0,<none>,yes,500",  "0,<none>,no,600", "0,<none>,no",       "0,SHROUDX,yes",
    "10,REVEAL,yes",     "10,ARMOR,yes,1.5", "10,SPEED,yes,1.2", "10,FIREPOWR,yes,2.0",
    "0,CHEMISLE,yes",    "0,ARMOR,yes,1.0", "20,VETERAN,yes,1",  "0,<none>,yes",
    "0,<none>,yes,100",  "0,<none>,no",     "0,<none>,no",
};

bool c_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The leading integer as atoi reads it, held at the int range instead of overflowing.
int leading_int(const std::string& text) {
  // Where long is wider than int, 3000000000 would not fit; it is held at INT_MAX.
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

std::string trim(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && c_space(text[b])) ++b;
  while (e > b && c_space(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

PowerupDef parse_powerup(std::string_view line) {
  PowerupDef p;
  // A line without a second field thus yields an empty animation, not the default of PowerupDef.
  p.anim.clear();
  // Drops a trailing comment; without a semicolon the whole line stays.
  line = line.substr(0, line.find(';'));
  std::vector<std::string> fields;
  // Pushes at least one field even for an empty line, which makes fields[0] valid below. Empty
  // fields keep their place.
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(trim(line.substr(start, comma == std::string_view::npos ? comma
                                                                              : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (!fields[0].empty()) p.share = leading_int(fields[0]);
  if (fields.size() > 1) p.anim = fields[1];
  if (fields.size() > 2 && !fields[2].empty()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(fields[2][0])));
    p.water = c == 'y' || c == 't' || c == '1';
  }
  if (fields.size() > 3 && !fields[3].empty()) {
    // For "50%" strtod stops at the sign and gives 50, which is then scaled to 0.5.
    p.argument = std::strtod(fields[3].c_str(), nullptr);
    if (fields[3].find('%') != std::string::npos) p.argument *= 0.01;
  }
  return p;
}

std::array<PowerupDef, kPowerupCount> default_powerups() {
  std::array<PowerupDef, kPowerupCount> rows;
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = parse_powerup(kDefaultLines[i]);
  return rows;
}

CrateRules resolve_crate_rules(const qv7assets::Rules& rules) {
  CrateRules c;
  c.min_crates = rules_trunc_i32(rules.section_double("CrateRules", "CrateMinimum", 1));
  c.max_crates = rules_trunc_i32(rules.section_double("CrateRules", "CrateMaximum", 255));
  // Cells become 256ths of a cell: the default 3.0 gives 768.
  c.radius = rules_trunc_i32(256.0 * rules.section_double("CrateRules", "CrateRadius", 3.0));
  c.regen = rules.section_double("CrateRules", "CrateRegen", 3.0);
  c.powerups = default_powerups();
  for (int i = 0; i < kPowerupCount; ++i) {
    const std::string line = rules.section_string("Powerups", powerup_name(i), "");
    // The row is replaced whole: fields the line omits take the PowerupDef defaults, not the
    // built-in row's values.
    if (!line.empty()) c.powerups[static_cast<std::size_t>(i)] = parse_powerup(line);
  }
  return c;
}

}  // namespace qv7engine

/*
 * Turns mission and superweapon state into what a timer line shows: the time text, the label and
 * the flash colour. The functions keep no state between calls. A caller must test the -1 of
 * sw_timer_seconds before formatting it, because countdown_text would show it as 00:00.
 */
#include "game/campaign/mission_timers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/campaign/camp_text.h"
#include "game/rules/player_rules.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Reads the leading decimal integer of `s` (after blanks), moving `s` past it and one comma.
bool timer_flash_take_int(std::string_view& s, std::int32_t& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  std::size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const std::size_t digits = i;
  std::int64_t v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // Clamping at every digit keeps v far below the 64-bit limit however long the number is, so an
    // oversized value ends as INT32_MAX.
    v = std::min<std::int64_t>(v * 10 + (s[i] - '0'), INT32_MAX);
    ++i;
  }
  // Without a digit, `out` keeps what the caller put there, which is how a default survives.
  if (i == digits) return false;
  out = static_cast<std::int32_t>(negative ? -v : v);
  s.remove_prefix(i);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  if (s.empty() || s.front() != ',') {
    // Anything but a comma ends the list: emptying `s` makes the caller stop, so "25 x,9" yields
    // 25 alone.
    s = {};
    return true;
  }
  s.remove_prefix(1);
  return true;
}

}  // namespace

std::string countdown_text(std::int64_t seconds) {
  const long s = static_cast<long>(std::max<std::int64_t>(seconds, 0));
  char text[48];
  if (s > 3599)
    std::snprintf(text, sizeof text, "  %ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "  %02ld:%02ld", s / 60, s % 60);
  return text;
}

std::int64_t sw_timer_seconds(const HouseSuperweapon& state) {
  // Ready is tested before the charge, so a ready weapon shows 0 whatever its charge holds.
  if (state.ready) return 0;
  if (state.charge <= 0) return -1;
  // With recharge 300 and charge 0.5 this gives 299; a charge past the recharge time gives 0
  // instead of a negative, which would read as "no line".
  return static_cast<std::int64_t>(std::trunc(std::max(0.0, state.recharge - state.charge)));
}

std::string sw_timer_label(const qv7assets::Rules& rules, const std::vector<BuildingTypeDef>& types,
                           SuperweaponType type, const std::string& data_dir) {
  for (const BuildingTypeDef& t : types) {
    const std::string section = rp_building_classic_sw(rules, t.name);
    if (section.empty()) continue;
    if (rp_sw_type_of(pres_upper(rules.section_string(section, "Type", ""))) != static_cast<std::int32_t>(type))
      continue;
    // The first matching building decides even when its timer is hidden; later buildings are not
    // tried.
    if (!rp_flag(rules, section, "ShowTimer")) return "";
    const std::string ui_name = rules.section_string(section, "UIName", "");
    return ui_name.empty() ? section : camp::csf_text(data_dir, ui_name);
  }
  return "";
}

Hsv timer_flash_hsv(const qv7assets::Ini& rules_ini) {
  Hsv hsv = kTimerFlashDefault;
  const qv7assets::IniSection colours = rules_ini.section("Colors");
  if (colours.empty()) return hsv;
  std::string_view value = colours[0].second;
  // The order of these pointers is the order of the numbers in the entry. "40,200" sets hue and
  // saturation and leaves the default value.
  std::int32_t* fields[3] = {&hsv.hue, &hsv.sat, &hsv.val};
  for (std::int32_t* f : fields)
    if (value.empty() || !timer_flash_take_int(value, *f)) break;
  return hsv;
}

}  // namespace qv7engine

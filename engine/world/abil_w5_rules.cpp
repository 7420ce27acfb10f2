// Building abilities read from a type's rules section.
#include "engine/world/abil_w5_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "assets/ini_text.h"
#include "assets/rules.h"
#include "engine/world/om.h"

namespace qv7engine {
namespace {

using qv7assets::Rules;

// A rules integer: the number truncated toward zero, 0 when it does not fit an int.
int rules_int(const Rules& rules, std::string_view section, std::string_view key) {
  const double v = rules.section_double(section, key, 0.0);
  // The open bounds admit fractions just past the int limits, since 2147483647.9 truncates to
  // 2147483647. NaN fails the negated test and gives 0.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
  return static_cast<int>(om::ftol(v));
}

// The [AI] "BuildTech" names, trimmed of blanks and upper-cased.
std::vector<std::string> build_tech_names(const Rules& rules) {
  std::vector<std::string> names;
  const std::string list = rules.section_string("AI", "BuildTech", "");
  std::size_t start = 0;
  // With no comma left, min turns npos into the list's size, so the last item is taken and start
  // then passes the end. An empty list makes one pass and adds nothing; "a, ,b" yields A and B.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item =
        qv7assets::trim(std::string_view(list).substr(start, comma - start));
    if (!item.empty()) names.push_back(qv7assets::to_upper(item));
    start = comma + 1;
  }
  return names;
}

// A missing or out-of-range side reads as 0 and so lands in the first case; negative sides and
// those above 1 take the default.
int steal_tech_purpose(const Rules& rules, std::string_view section) {
  switch (rules_int(rules, section, "AIBasePlanningSide")) {
    case 0:
      return kInfiltrateStealAlliedTech;
    case 1:
      return kInfiltrateStealSovietTech;
    default:
      return kInfiltrateStealThirdTech;
  }
}

// The first matching test decides, so the order is a priority: a radar building with Power 200
// gives kInfiltrateReshroud, not kInfiltrateBlackout. The name in upper must already be
// upper-cased, because it is compared exactly with the upper-cased BuildTech names.
int infiltrate_purpose(const Rules& rules, std::string_view section, const std::string& upper,
                       bool radar) {
  if (radar) return kInfiltrateReshroud;
  if (rules_int(rules, section, "Power") >= 1) return kInfiltrateBlackout;
  const std::vector<std::string> tech = build_tech_names(rules);
  if (std::find(tech.begin(), tech.end(), upper) != tech.end())
    return steal_tech_purpose(rules, section);
  if (!rules.section_string(section, "SuperWeapon", "").empty())
    return kInfiltrateResetSuperweapon;
  if (rules_int(rules, section, "Storage") > 0) return kInfiltrateStealMoney;
  const std::string factory = qv7assets::to_upper(rules.section_string(section, "Factory", ""));
  if (factory == "UNITTYPE" || factory == "INFANTRYTYPE") return kInfiltrateVeteranUnits;
  return kInfiltrateNone;
}

}  // namespace

void fill_building_abilities(const Rules& rules, std::string_view section, BldTypeW5& out) {
  const std::string upper = qv7assets::to_upper(section);
  out.radar = rules.section_flag(section, "Radar", false);
  out.can_c4 = rules.section_flag(section, "CanC4", true);
  // Needs out.radar from above, as radar outranks the other purposes.
  out.ai_category = infiltrate_purpose(rules, section, upper, out.radar);
  // Without the empty check, an empty section name would match a missing PrismType.
  out.prism_tower = !upper.empty() && upper == qv7assets::to_upper(rules.general_string("PrismType", ""));
  out.overpowerable = rules.section_flag(section, "Overpowerable", false);
  // The radius counts only while its flag is set; otherwise 0 is stored even if the section gives
  // a radius. The sensor sight below follows the same rule.
  out.gap_radius = rules.section_flag(section, "GapGenerator", false)
                       ? rules_int(rules, section, "GapRadiusInCells")
                       : 0;
  out.infantry_self_heal = rules_int(rules, section, "InfantryGainSelfHeal");
  out.units_self_heal = rules_int(rules, section, "UnitsGainSelfHeal");
  out.cloning = rules.section_flag(section, "Cloning", false);
  out.psychic_detection_radius = rules_int(rules, section, "PsychicDetectionRadius");
  out.sensors_sight =
      rules.section_flag(section, "SensorArray", false) ? rules_int(rules, section, "SensorsSight")
                                                        : 0;
}

}  // namespace qv7engine

/*
 * Reads the game-wide veterancy numbers and turns ability keyword lists into bit masks. The two
 * functions are independent and keep no state.
 */
#include "game/rules/veterancy_rules.h"

#include <string>

#include "assets/ini_text.h"
#include "engine/world/om.h"

namespace qv7engine {

VeterancyRules resolve_veterancy_rules(const qv7assets::Rules& r) {
  // An untouched record supplies the fallbacks, so the defaults are kept in VeterancyRules alone.
  const VeterancyRules d;
  VeterancyRules v;
  v.veteran_ratio = r.general_double("VeteranRatio", d.veteran_ratio);
  v.veteran_combat = r.general_double("VeteranCombat", d.veteran_combat);
  v.veteran_speed = r.general_double("VeteranSpeed", d.veteran_speed);
  v.veteran_sight = r.general_double("VeteranSight", d.veteran_sight);
  v.veteran_armor = r.general_double("VeteranArmor", d.veteran_armor);
  v.veteran_rof = r.general_double("VeteranROF", d.veteran_rof);
  v.veteran_cap = r.general_double("VeteranCap", d.veteran_cap);
  v.repair_rate = r.general_double("RepairRate", d.repair_rate);
  v.elite_flash_timer = static_cast<std::int32_t>(
      om::ftol(r.general_double("EliteFlashTimer", d.elite_flash_timer)));
  return v;
}

std::uint32_t parse_abilities(std::string_view text) {
  text = text.substr(0, text.find(';'));
  std::uint32_t mask = 0;
  std::size_t pos = 0;
  // The last token ends at the text's end, which puts pos one past it and stops the loop; empty
  // text makes one pass with an empty token.
  while (pos <= text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string token = qv7assets::to_upper(qv7assets::trim(text.substr(pos, comma - pos)));
    // The bit is the keyword's index in kAbilityNames, so reordering that table changes masks:
    // index 3 sets 8.
    for (int bit = 0; bit < kAbilityCount; ++bit) {
      if (token == kAbilityNames[bit]) mask |= 1u << bit;
    }
    pos = comma + 1;
  }
  return mask;
}

}  // namespace qv7engine

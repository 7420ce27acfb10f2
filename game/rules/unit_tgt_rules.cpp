/*
 * Reads one type's rules section key by key into a targeting record. Each key has its own
 * fallback, so a section that sets only a few of them still gives a filled record.
 */
#include "game/rules/unit_tgt_rules.h"

#include <cstdint>

#include "assets/ini_text.h"
#include "engine/world/om.h"

namespace qv7engine {

UnitTypeTgt resolve_unit_w6(const qv7assets::Rules& r, std::string_view type) {
  UnitTypeTgt t;
  t.name = qv7assets::to_upper(type);
  t.insignificant = r.section_flag(type, "Insignificant", false) ? 1 : 0;
  // Unlike the other flags here this one falls back to true: a type that leaves the key out can be
  // targeted.
  t.legal_target = r.section_flag(type, "LegalTarget", true);
  t.immune_to_psionics = r.section_flag(type, "ImmuneToPsionics", false);
  t.guard_range = r.section_double(type, "GuardRange", 0.0);
  t.default_to_guard_area = r.section_flag(type, "DefaultToGuardArea", false);
  t.opportunity_fire = r.section_flag(type, "OpportunityFire", false);
  t.selectable_combatant = r.section_flag(type, "IsSelectableCombatant", false);
  t.to_protect = r.section_flag(type, "ToProtect", false);
  // Read as a double and cut to a whole number, so 12.9 gives 12.
  t.threat_posed =
      static_cast<std::int32_t>(om::ftol(r.section_double(type, "ThreatPosed", 0.0)));
  t.special_threat_value = r.section_double(type, "SpecialThreatValue", 0.0);
  t.attack_cursor_on_friendlies = r.section_flag(type, "AttackCursorOnFriendlies", false);
  t.prevent_attack_move = r.section_flag(type, "PreventAttackMove", false);
  t.cost = r.cost(type);
  return t;
}

}  // namespace qv7engine

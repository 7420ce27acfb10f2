// The rules flags of building types as the presentation reads them: what a building does on
// screen (rubble, gates, garrisons), read once per type name and kept for the layer's life.
#include <string>

#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

// A value beginning with y, t or 1 (either case) is set; anything else, or none, is not.
bool rules_yes(std::string_view v) {
  if (v.empty()) return false;
  const char c = qv7assets::ascii_upper(v.front());
  return c == 'Y' || c == 'T' || c == '1';
}

}  // namespace

const PresFx::BldRules& PresFx::building_rules(const std::string& name) {
  if (auto it = bld_rules_.find(name); it != bld_rules_.end()) return it->second;
  BldRules f;
  f.refinery = rules_yes(rget(rules_, name, "Refinery"));
  f.unit_repair = rules_yes(rget(rules_, name, "UnitRepair"));
  f.construction_yard = rules_yes(rget(rules_, name, "ConstructionYard"));
  f.can_be_occupied = rules_yes(rget(rules_, name, "CanBeOccupied"));
  f.gate = rules_yes(rget(rules_, name, "Gate"));
  f.leave_rubble = rules_yes(rget(rules_, name, "LeaveRubble"));
  f.naval_factory = rules_yes(rget(rules_, name, "Naval")) && !rget(rules_, name, "Factory").empty();
  f.storage = qv7assets::leading_int(rget(rules_, name, "Storage")).value_or(0);
  f.destroy_anim = rget(rules_, name, "DestroyAnim");
  return bld_rules_.emplace(name, std::move(f)).first->second;
}

}  // namespace qv7engine

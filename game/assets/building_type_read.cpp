/*
 * Fills a building's type record from two sources: the rules section named by the id, and the art
 * section named by the image that the rules give for that id. Plain numbers pass through one
 * helper that asks for 0 as the default, while the facing and factory values go through converters
 * that can also be called alone. The full cost has to be read before the cost net of a free unit,
 * which starts from it.
 */
#include "game/assets/building_type_read.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/world/armor.h"
#include "engine/world/om.h"
#include "game/rules/rules_trunc.h"

namespace qv7engine {
namespace {

// An upper cap only: a Sight of 14 is stored as 10, while a negative one stays as read.
constexpr std::int32_t kMaxSight = 10;

std::int32_t number(const qv7assets::Rules& r, std::string_view id, std::string_view key) {
  return rules_section_i32(r, id, key, 0);
}

}  // namespace

std::int32_t deploy_facing_of(const qv7assets::Rules& rules, std::string_view id) {
  // Unsigned so that a negative whole number wraps around the circle instead of shifting a
  // negative value.
  const auto whole = static_cast<std::uint64_t>(om::ftol(rules.section_double(id, "DeployFacing", 4)));
  // Multiplies by 32 and keeps one byte: the default 4 gives 128, 9 gives 288 and so 32, and -1
  // gives 224.
  return static_cast<std::int32_t>((whole << 5) & 0xFF);
}

std::int32_t factory_kind(std::string_view factory, bool naval) {
  if (factory == "InfantryType") return 1;
  // The naval flag matters for this value alone; the other kinds ignore it.
  if (factory == "UnitType") return naval ? 3 : 2;
  if (factory == "AircraftType") return 4;
  return 0;
}

BuildingTypeDef read_building_type(const qv7assets::Rules& r, const qv7assets::Art& art,
                                   std::string_view id) {
  BuildingTypeDef d;
  const std::string image = r.image(id);
  d.name = std::string(id);
  art.foundation(image, d.foundation_w, d.foundation_h);
  d.foundation_w = std::min(d.foundation_w, kMaxFoundationSide);
  d.foundation_h = std::min(d.foundation_h, kMaxFoundationSide);
  d.strength = number(r, id, "Strength");
  d.sight = std::min(number(r, id, "Sight"), kMaxSight);
  d.spy_sat = r.section_flag(id, "SpySat", false);
  d.armor = armor_index(r.armor(id));
  d.cost = number(r, id, "Cost");
  d.own_cost = d.cost;
  if (const std::string free_unit = r.free_unit(id); !free_unit.empty()) {
    // In 64 bits: both prices may sit at the ends of the int32 range.
    const std::int64_t left = std::int64_t{d.cost} - number(r, free_unit, "Cost");
    // A cost of 2000 with a free unit at 1400 leaves 600, and a unit dearer than the building
    // leaves 0. The upper bound matters when the unit's Cost is negative, since the difference
    // then exceeds the building's own cost.
    d.own_cost = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
  }
  d.power = number(r, id, "Power");
  d.adjacent = number(r, id, "Adjacent");
  d.tech_level = number(r, id, "TechLevel");
  d.construction_yard = r.section_flag(id, "ConstructionYard", false);
  d.prerequisites = r.prerequisite(id);
  d.image = image;
  d.buildup = art.buildup(image);
  d.cameo = art.cameo(image);
  d.explosion = r.explosion_first(id);
  d.produce_cash_startup = number(r, id, "ProduceCashStartup");
  d.produce_cash_amount = number(r, id, "ProduceCashAmount");
  d.produce_cash_delay = number(r, id, "ProduceCashDelay");
  d.unsellable = r.section_flag(id, "Unsellable", false);
  // The one flag read here that counts as set when the key is absent.
  d.click_repairable = r.section_flag(id, "ClickRepairable", true);
  d.crewed = r.section_flag(id, "Crewed", false);
  d.soylent = number(r, id, "Soylent");
  d.ore_purifier = r.section_flag(id, "OrePurifier", false);
  d.wall = r.section_flag(id, "Wall", false);
  d.insignificant = r.section_flag(id, "Insignificant", false);
  d.capturable = r.section_flag(id, "Capturable", false);
  d.spyable = r.section_flag(id, "Spyable", false);
  d.unit_repair = r.section_flag(id, "UnitRepair", false);
  d.factory_kind = factory_kind(r.section_string(id, "Factory", ""), r.section_flag(id, "Naval", false));
  d.deploy_facing = deploy_facing_of(r, id);
  // A yard that names the vehicle it packs into may pack up when it is sold.
  d.undeploys = !r.section_string(id, "UndeploysInto", "").empty();
  return d;
}

}  // namespace qv7engine

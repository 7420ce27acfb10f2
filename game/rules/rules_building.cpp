/*
 * Builds a structure type and its art from a rules key and appends them to a match's building
 * tables. The type record and the art are read separately and meet in append_building_type, which
 * extends the parallel tables together so that one index serves them all. Neither reader touches
 * the tables, so a caller can inspect the results before appending.
 */
#include "game/rules/rules_building.h"

#include <algorithm>
#include <utility>

#include "engine/world/armor.h"
#include "engine/world/weapon_resolve.h"
#include "game/assets/building_type_read.h"
#include "game/assets/game_data_access.h"

namespace qv7engine {

BuildingTypeDef rules_building_type(const qv7assets::Rules& rules, const qv7assets::Art& art, const std::string& key) {
  BuildingTypeDef def;
  def.name = key;
  // Resolved first because the footprint, cameo and wall damage levels are looked up in the art by
  // image, not by key.
  def.image = rules.image(key);
  int w = 1, h = 1;
  art.foundation(def.image, w, h);
  // The art may name any size; a footprint outside the map's is never placeable.
  def.foundation_w = std::clamp(w, 1, kMaxFoundationSide);
  def.foundation_h = std::clamp(h, 1, kMaxFoundationSide);
  def.strength = std::max(1, rules.strength(key));
  def.sight = rules.sight(key);
  def.armor = armor_index(rules.armor(key));
  def.cost = rules.cost(key);
  def.own_cost = def.cost;
  def.power = rules.power(key);
  def.adjacent = rules.adjacent(key);
  def.tech_level = rules.tech_level(key);
  def.cameo = art.cameo(def.image);
  def.explosion = rules.explosion_first(key);
  def.unsellable = rules.section_flag(key, "Unsellable", false);
  // This flag alone defaults to true: a building that does not mention it can be repaired by
  // clicking.
  def.click_repairable = rules.section_flag(key, "ClickRepairable", true);
  def.capturable = rules.section_flag(key, "Capturable", false);
  def.spyable = rules.section_flag(key, "Spyable", false);
  def.unit_repair = rules.section_flag(key, "UnitRepair", false);
  fill_building_weapons(rules, key, def);
  def.wall = rules.section_flag(key, "Wall", false);
  // The wall flag must be read before this; other buildings get 0 levels whatever their art says.
  def.damage_levels = def.wall ? art.damage_levels(def.image) : 0;
  return def;
}

BuildingArt rules_building_art(const qv7assets::Rules& rules, const qv7assets::Art& art, const std::string& key,
                               const std::string& image) {
  BuildingArt out;
  out.has_main = asset_building_shp(image, out.main_shp, false);
  if (out.has_main) {
    out.palette = asset_art_palette(art.palette(image));
    out.invisible = rules.section_flag(key, "InvisibleInGame", false);
  }
  return out;
}

// A table added to BuildingAssets with one entry per type needs a push here as well, or its
// indices fall out of step with the types.
int append_building_type(BuildingAssets& tables, BuildingTypeDef def, BuildingArt art) {
  tables.types.push_back(std::move(def));
  tables.art.push_back(std::move(art));
  tables.combat.push_back(0);
  tables.is_wall.push_back(0);
  tables.is_naval.push_back(0);
  tables.water_bound.push_back(0);
  tables.factory_of.emplace_back();
  tables.wall_fill.push_back(0);
  tables.docks.emplace_back();
  return static_cast<int>(tables.types.size()) - 1;
}

}  // namespace qv7engine

// The map's dressing for a match: lighting, turrets, terrain objects, smudges, overlays and tile
// animations, the walls, ore mines and neutral structures they imply for the World, and the
// module pointers the drawing code reads. Everything here is optional: a failure is logged and
// the match goes on with what was set up before it.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/world/building_placement.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/assets/match_map_ini.h"
#include "game/paint/ore_pass.h"
#include "game/presentation/pres_radar.h"
#include "game/rules/depth_setup.h"
#include "game/rules/live_infantry_anims.h"
#include "game/scene/game_scene.h"
#include "render/house_draw.h"
#include "render/map_pals.h"
#include "render/pres_fx.h"
#include "render/pres_light.h"
#include "render/pres_state.h"
#include "render/pres_walk_rates.h"
#include "render/terrain_palettes.h"

namespace qv7engine {

// Reads the match map's ini once, fills the scene's light, turret and dressing members from it,
// then carries what they imply into the World. The order matters: walls and mines are read from
// the loaded dressing, and map units come after structures and walls because their cells are
// tested against both. Structures and units are placed only without a campaign map, under the
// first non-combatant house; with no such house the index is -1 and neither is placed. The drawing
// globals point into this scene's own members, so clear_presentation_pointers must run before the
// scene is destroyed.
int GameScene::map_neutral_house() const {
  for (int h = 0; h < world_.house_count(); ++h)
    if (!world_.house_combatant(h)) return h;
  return -1;
}

void GameScene::init_map_dressing() {
  try {
    const std::optional<qv7assets::Ini> read = read_match_map_ini(install_dir_, config_);
    if (!read) return;
    const qv7assets::Ini& map_ini = *read;

    light_.load(map_ini, assets_.iso_palette);
    g_light = &light_;
    turrets_.load(main_mix_, install_dir_, rules_ini_, building_assets_, building_assets_.unit_palette);
    g_turrets = &turrets_;
    set_terrain_level_palettes(light_.active_ ? &light_.level_palettes_ : nullptr);

    map_dressing_.load(main_mix_, map_ini, rules_ini_, art_ini_, assets_.map);
    map_dressing_.tile_anims_.clear();
    for (const qv7assets::MapCell& c : assets_.map.cells) {
      const auto* a = assets_.theater.tile_anim(c.tile);
      // A tile can cover several cells, and each of them finds the same animation; only the cell
      // with the matching sub-tile adds it, or a four-cell tile would play it four times.
      if (!a || a->attaches_to != c.sub_tile) continue;
      map_dressing_.tile_anims_.push_back({c.x, c.y, c.level, a->x_offset, a->y_offset, a->name});
    }
    std::string anims = "[map-dressing] tile anims=" + std::to_string(map_dressing_.tile_anims_.size());
    for (std::size_t i = 0; i < map_dressing_.tile_anims_.size() && i < 4; ++i) {
      const PresMap::TileAnim& t = map_dressing_.tile_anims_[i];
      anims += " " + t.anim + "@" + std::to_string(t.x) + "," + std::to_string(t.y);
    }
    SDL_Log("%s", anims.c_str());

    if (config_.campaign_map.empty()) {
      const int neutral = map_neutral_house();
      // The callback returns true only once the World holds the structure. Each refusal comes
      // before a building exists, so false leaves no half-made one behind.
      map_dressing_.place_structures(map_ini, [&](const std::string& type, int x, int y, int strength) {
        if (neutral < 0) return false;
        int index = roster_index(building_assets_, type);
        // A structure the World must simulate (garrisons, bridge huts, engineer captures) joins
        // the building tables; any other unknown type stays dressing.
        if (index < 0 && depth_world_building(rules_, type))
          index = depth_register_building(building_assets_, main_mix_, rules_, art_, type);
        if (index < 0) return false;
        // Looked up after the registration above, since a reference taken earlier could dangle if
        // the table grew.
        const BuildingTypeDef& t = building_assets_.types[std::size_t(index)];
        const PlacementArea area{&world_.passable_, world_.grid_w_, world_.grid_h_};
        if (!placement_check(x, y, t.foundation_w, t.foundation_h, neutral, t.adjacent, area, world_.occ_,
                             world_.buildings(), true, nullptr, nullptr, nullptr)
                 .ok)
          return false;
        const int b = world_.add_building(index, x, y, t.foundation_w, t.foundation_h, neutral, t.strength, t.armor,
                                          0.0, true, t.sight, false);
        if (b < 0) return false;
        // Map strength counts in 256ths of the type's: 128 with a type strength of 400 gives 51200
        // >> 8 = 200. A result of 0 is raised to 1, and values outside 1 to 255 keep the full
        // strength passed to add_building.
        if (strength >= 1 && strength <= 255)
          world_.buildings_[std::size_t(b)].strength = std::max(1, (strength * t.strength) >> 8);
        if (t.produce_cash_amount > 0 && t.produce_cash_delay > 0)
          world_.register_tech_income(b, t.produce_cash_amount, t.produce_cash_delay);
        return true;
      });
      // The callback may have added types, so the World gets the grown table once, after the last
      // structure.
      world_.refresh_building_types(building_assets_.types);
    }

    const std::size_t cells = world_.passable_.size();
    const auto inside = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < world_.grid_w_ && y < world_.grid_h_ && cells != 0;
    };
    for (const auto& [key, overlay] : map_dressing_.walls_) {
      // The key packs a cell as y * 1000 + x: 42017 is x 17, y 42.
      const int x = key % 1000, y = key / 1000;
      if (overlay >= 0 && std::size_t(overlay) < map_dressing_.overlay_names_.size()) {
        const std::string& type = map_dressing_.overlay_names_[std::size_t(overlay)];
        const bool wood = to_lower(rules_.armor(type)) == "wood";
        world_.mark_wall_overlay(x, y, static_cast<int>(rules_.section_double(type, "Strength", 1.0)),
                                 art_.damage_levels(type), wood);
      }
      if (!inside(x, y)) continue;
      const std::size_t at = std::size_t(y) * std::size_t(world_.grid_w_) + std::size_t(x);
      // Sized at the first wall inside the grid; later walls find the size right and keep the
      // marks already made.
      if (world_.wall_leak_.size() != cells) world_.wall_leak_.assign(cells, 0);
      if (world_.crush_wall_.size() != cells) world_.crush_wall_.assign(cells, 0);
      // A cell already at 2 keeps its passability and leak flag, and the step below raises only 0
      // to 1, so a 2 is never overwritten here.
      if (world_.crush_wall_[at] != 2) {
        world_.passable_[at] = 0;
        world_.wall_leak_[at] = 1;
      }
      if (map_dressing_.crushable_.count(key) && world_.crush_wall_[at] == 0) world_.crush_wall_[at] = 1;
    }

    for (const PresMap::Obj& o : map_dressing_.terrain_) {
      if (!o.shp || o.key.rfind("terr:", 0) != 0) continue;
      const std::string type = o.key.substr(5);
      const std::string spawns = to_lower(clean_ini_value(rules_ini_.get(type, "SpawnsVeviziri", "")));
      if (spawns.empty() || spawns[0] != 'y') continue;
      // Half the file's frames are used, so 20 gives 10; a file of three or fewer counts as one.
      const int frames = o.shp->frame_count() <= 3 ? 1 : o.shp->frame_count() / 2;
      const std::string rate = clean_ini_value(rules_ini_.get(type, "AnimationRate", ""));
      const std::string chance = clean_ini_value(rules_ini_.get(type, "AnimationProbability", ""));
      // The defaults stand in only for empty values; text that is no number becomes 0.
      world_.ore_.add_mine(o.x, o.y, frames, rate.empty() ? 3 : std::atoi(rate.c_str()),
                           chance.empty() ? 0.003 : std::atof(chance.c_str()));
    }
    if (config_.campaign_map.empty()) place_map_units(map_ini);

    // The ore palette falls back to the terrain one, so no entry is null.
    g_map_pals = {&assets_.iso_palette, ore_art_.pal_ok ? &ore_art_.pal : &assets_.iso_palette,
                  &building_assets_.unit_palette};
    // Positions are rounded to the nearest cell, so x 12.6 tests cell 13. The on_map test must
    // come first, as it guards the index into the water grid.
    g_smudge_hook = [this](bool kind, double x, double y) {
      const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
      if (world_.on_map(cx, cy) && !world_.water_passable_.empty() &&
          world_.water_passable_[std::size_t(cy) * std::size_t(world_.grid_w_) + std::size_t(cx)])
        return;
      map_dressing_.add_smudge(kind, x, y);
    };
    // Set last, so an exception in any step above leaves the drawing code without a half-filled
    // dressing.
    g_map_dressing = &map_dressing_;
  } catch (const std::exception& e) {
    SDL_Log("[map-dressing] unavailable: %s", e.what());
  }
}

void GameScene::update_light_sources() {
  // The qualified name selects the free function; unqualified, the lookup would stop at this
  // method.
  qv7engine::update_light_sources(light_, world_, rules_ini_, building_assets_, assets_.map, &map_dressing_,
                                  light_types_);
}

// The drawing code must not reach into a scene that is going away.
void GameScene::clear_presentation_pointers() {
  // Pointers are cleared only while they still point at this scene, so one that another scene has
  // since set survives.
  if (g_light == &light_) g_light = nullptr;
  if (g_turrets == &turrets_) g_turrets = nullptr;
  if (g_map_dressing == &map_dressing_) g_map_dressing = nullptr;
  // The first entry speaks for all three, which are always set together.
  if (g_map_pals[0] == &assets_.iso_palette) g_map_pals = {};
  if (g_radar == &radar_) g_radar = nullptr;
  if (g_walk_rules == &rules_ini_) g_walk_rules = nullptr;
  // The world painter publishes the World and assets it drew; a later drawing without a match
  // must not read the ended one's.
  if (g_color_world == &world_) set_color_world(nullptr);
  if (g_pres_assets == &assets_) g_pres_assets = nullptr;
  // The hook holds this scene's address and cannot be compared like the pointers, so it is dropped
  // unconditionally.
  g_smudge_hook = nullptr;
  set_terrain_level_palettes(nullptr);
}

}  // namespace qv7engine

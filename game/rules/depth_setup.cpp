/*
 * Prepares the World's terrain, combat and disguise rules, and the building types that need
 * registering. depth_set_terrain starts from the land of the bare tiles, lays bridges and overlays
 * over it, and passes the results to the World, keeping the untouched tile land aside for what
 * lies under a bridge. depth_arm_rules copies rule values into the World and marks them armed. The
 * two building functions decide whether a type matters here and add it to the roster once.
 */
#include "game/rules/depth_setup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini_text.h"
#include "assets/tmp.h"
#include "engine/world/bridges.h"
#include "engine/world/building.h"
#include "engine/world/om.h"
#include "game/assets/building_roster.h"
#include "game/rules/rules_building.h"
#include "game/rules/rules_trunc.h"

namespace qv7engine {

namespace {

using qv7assets::LandType;

constexpr const char* kCombatDamage = "CombatDamage";
constexpr const char* kMultiplayerDialog = "MultiplayerDialogSettings";

// Cells an overlay's land type yields to a cliff: a neighbour here standing more than
// kCliffRise levels above turns the overlay's cell into rock.
constexpr int kOverlayCliffNeighbours[6][2] = {{0, -1}, {-1, 0}, {2, 2},
                                               {1, 1},  {1, -1}, {-1, 1}};
constexpr int kCliffRise = 3;

// A key of the general rules and the unit type used when the key is absent.
struct Disguise {
  const char* key;
  const char* fallback;
};
constexpr Disguise kDisguises[3] = {
    {"AlliedDisguise", "E1"}, {"SovietDisguise", "E2"}, {"ThirdDisguise", "INIT"}};
constexpr std::size_t kSides = 3;

bool is_high_bridge_overlay(int id) {
  return std::find(std::begin(kHighBridgeIds), std::end(kHighBridgeIds), id) !=
         std::end(kHighBridgeIds);
}

// The ramp type of a cell's tile image; 0 when the template or its image cannot be read.
std::uint8_t ramp_of(Theater& theater, const qv7assets::MapCell& c) {
  const qv7assets::TmpFile* tmp = theater.tmp_for_tile(c.tile);
  if (tmp == nullptr || c.sub_tile >= tmp->cell_count()) return 0;
  // An unreadable image counts as flat ground, so one bad tile does not stop the match from being
  // set up.
  try {
    const qv7assets::TmpImageHeader* h = tmp->image_header(c.sub_tile);
    return h != nullptr ? h->ramp_type : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// Row-by-row indexing of the grid: with width 10, cell (3, 2) is index 23. The at method does not
// check its arguments, so map cells and neighbours have to pass inside first.
class Cells {
 public:
  Cells(int w, int h) : w_(w), h_(h) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  std::size_t at(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
  }
  std::size_t count() const { return static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_); }

 private:
  int w_;
  int h_;
};

// Overlays that impose their land, the exclusion grids and the buildable grid.
void overlay_land_and_buildable(World& world, Assets& assets, const Cells& cells,
                                std::vector<LandType>& land) {
  // Cells the map does not list keep these starting values: level 0, no ramp, no overlay, not
  // blocked.
  const std::size_t n = cells.count();
  std::vector<int> level(n, 0);
  std::vector<std::uint8_t> ramp(n, 0);
  std::vector<int> overlay(n, -1);
  std::vector<std::uint8_t> blocked(n, 0);
  const std::vector<OverlayLand>& table = assets.overlay_land;
  for (const qv7assets::MapCell& c : assets.map.cells) {
    if (!cells.inside(c.x, c.y)) continue;
    const std::size_t i = cells.at(c.x, c.y);
    level[i] = c.level;
    ramp[i] = ramp_of(assets.theater, c);
    const int id = assets.map.overlay_at(c.x, c.y);
    overlay[i] = id;
    // Structures stand only on overlays that give way to them: ore.
    const bool builds_on = id >= 0 && static_cast<std::size_t>(id) < table.size() &&
                           table[static_cast<std::size_t>(id)].veviziri;
    // An overlay id beyond the table blocks building too, since nothing says it gives way.
    blocked[i] = id >= 0 && !builds_on ? 1 : 0;
  }
  // A second pass is needed because the cliff test looks at neighbours, whose levels must all be
  // known by then.
  for (int y = 0; y < world.grid_h_; ++y) {
    for (int x = 0; x < world.grid_w_; ++x) {
      const std::size_t i = cells.at(x, y);
      const int id = overlay[i];
      // Low bridges are left out so that the road, or the tile land of a destroyed one, set by the
      // caller survives.
      if (id < 0 || static_cast<std::size_t>(id) >= table.size() || is_low_bridge_overlay(id))
        continue;
      const std::int32_t imposed = table[static_cast<std::size_t>(id)].land;
      // A land number outside the enum's range imposes nothing, which also keeps the cast below
      // valid.
      if (imposed < 0 || imposed >= qv7assets::kLandTypeCount) continue;
      bool below_cliff = false;
      for (const auto& [dx, dy] : kOverlayCliffNeighbours) {
        // With the cell at level 1, a neighbour at level 5 makes it rock, as 5 > 4; one at level 4
        // does not.
        if (cells.inside(x + dx, y + dy) && level[cells.at(x + dx, y + dy)] > level[i] + kCliffRise)
          below_cliff = true;
      }
      land[i] = below_cliff ? LandType::Rock : static_cast<LandType>(imposed);
    }
  }
  // Taken after the loop so that the buildable grid sees the imposed land, not the bare tiles.
  std::vector<std::uint8_t> land_bytes(n);
  for (std::size_t i = 0; i < n; ++i) land_bytes[i] = static_cast<std::uint8_t>(land[i]);
  world.build_static_ = buildable_static(land_bytes, blocked, ramp, {}, assets.buildable.data());
}

}  // namespace

void depth_set_terrain(World& world, Assets& assets) {
  // A negative grid size is held at 0; cast to size_t unchanged, it would give a huge cell count.
  const Cells cells(std::max(world.grid_w_, 0), std::max(world.grid_h_, 0));
  std::vector<LandType> land =
      resolve_land_types(assets.map, assets.theater, world.grid_w_, world.grid_h_);
  // Ensures one entry per cell for the indexing below; cells without a resolved land become clear.
  land.resize(cells.count(), LandType::Clear);
  // Copied before any overlay changes the land, because both bridge steps need the ground beneath
  // the deck.
  const std::vector<LandType> tile_land = land;
  const qv7assets::MapFile& map = assets.map;
  const bool overlays = !map.overlay.empty();

  std::vector<int> low_bridges(cells.count(), -1);
  bool any_low = false;
  if (overlays) {
    for (const qv7assets::MapCell& c : map.cells) {
      if (!cells.inside(c.x, c.y)) continue;
      const int id = map.overlay_at(c.x, c.y);
      if (!is_low_bridge_overlay(id)) continue;
      const std::size_t i = cells.at(c.x, c.y);
      low_bridges[i] = id;
      any_low = true;
      // An intact low bridge is driven on as road; a destroyed one leaves the tile's land showing.
      if (!low_bridge_destroyed(id)) land[i] = LandType::Road;
    }
  }

  // Runs after the bridge pass and edits land in place, so it must come before the land is handed
  // to the World. With an empty overlay table, build_static_ is left as it was.
  if (!assets.overlay_land.empty()) overlay_land_and_buildable(world, assets, cells, land);
  world.set_land_terrain(land);
  if (any_low) world.set_bridges(low_bridges, tile_land);

  if (!overlays) return;
  std::vector<std::uint8_t> decks(cells.count(), 0);
  bool any_high = false;
  for (const qv7assets::MapCell& c : map.cells) {
    if (!cells.inside(c.x, c.y) || !is_high_bridge_overlay(map.overlay_at(c.x, c.y))) continue;
    const std::size_t i = cells.at(c.x, c.y);
    const LandType under = tile_land[i];
    // Over water, rock or a wall only the deck carries units.
    const bool deck_only =
        under == LandType::Water || under == LandType::Rock || under == LandType::Wall;
    // 0 means no high bridge, 1 a cell passable on the deck alone, 2 a cell where the ground below
    // can be used as well.
    decks[i] = deck_only ? 1 : 2;
    any_high = true;
  }
  if (any_high) world.set_high_bridges(std::move(decks));
}

void depth_arm_rules(World& world, const qv7assets::Rules& rules) {
  DepthRules& d = world.depth_rules_;
  d.occupy_damage_multiplier = rules.section_double(kCombatDamage, "OccupyDamageMultiplier", 1);
  d.occupy_rof_multiplier = rules.section_double(kCombatDamage, "OccupyROFMultiplier", 1);
  d.occupy_weapon_range = rules_trunc_i32(rules.section_double(kCombatDamage, "OccupyWeaponRange", 0));
  d.bridge_strength = rules_trunc_i32(rules.section_double(kCombatDamage, "BridgeStrength", 1500));
  // The lobby's switch counts only where the rules let bridges fall at all.
  d.destroyable_bridges = rules.section_flag(kCombatDamage, "DestroyableBridges", true) &&
                          rules.section_flag(kMultiplayerDialog, "BridgeDestruction", true);
  d.armed = true;

  // One name per side: a table shorter than the three sides would lose the later ones.
  if (world.side_disguise_.size() < kSides) world.side_disguise_.resize(kSides);
  for (std::size_t k = 0; k < kSides; ++k) {
    // The side's disguise is stored as the image name of the named type, or as the type name
    // itself when it has no image.
    const std::string v = rules.general_string(kDisguises[k].key, kDisguises[k].fallback);
    const std::string image = rules.image(v);
    world.side_disguise_[k] = image.empty() ? v : image;
  }
  world.infantry_blink_disguise_ =
      rules_trunc_i32(rules.section_double("General", "InfantryBlinkDisguiseTime", 20));
}

// A building qualifies if it can be occupied, repairs bridges, or is captured by an engineer;
// Capturable without NeedsEngineer is not enough.
bool depth_world_building(const qv7assets::Rules& rules, const std::string& type) {
  if (rules.section_flag(type, "CanBeOccupied", false)) return true;
  if (rules.section_flag(type, "BridgeRepairHut", false)) return true;
  return rules.section_flag(type, "Capturable", false) &&
         rules.section_flag(type, "NeedsEngineer", false);
}

int depth_register_building(BuildingAssets& assets, const qv7assets::MixFile& /*archive*/,
                            const qv7assets::Rules& rules, const qv7assets::Art& art, const std::string& type) {
  // Upper case gives one key for every spelling of a type, so "cabhut" and "CABHUT" do not become
  // two entries.
  const std::string key = qv7assets::to_upper(type);
  const int known = roster_index(assets, key);
  // Registering a type again is harmless to the roster: the existing index comes back and nothing
  // is appended.
  if (known >= 0) return known;
  BuildingTypeDef def = rules_building_type(rules, art, key);
  // Reads def.image, so it has to happen before def is moved away in the next step.
  BuildingArt sprite = rules_building_art(rules, art, key, def.image);
  return append_building_type(assets, std::move(def), std::move(sprite));
}

}  // namespace qv7engine

#include "tests/gamedata/showcase_scene.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "assets/map.h"
#include "game/assets/building_roster.h"
#include "game/rules/unit_resolve.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

using qv7engine::Unit;
using qv7engine::World;

constexpr int kHome = 0, kEnemy = 1;

struct PlacedBuilding {
  std::string_view id;
  int x, y, owner;
};

// The north bank belongs to house 0, the south bank to house 1; the bridge joins them.
constexpr PlacedBuilding kBases[] = {
    {"GACNST", kShowcaseYard.x, kShowcaseYard.y, kHome},
    {"GAPOWR", 47, 65, kHome},
    {"GAPILE", 52, 58, kHome},
    {"GAWEAP", 52, 64, kHome},
    {"GAREFN", 56, 60, kHome},
    {"GAPILL", 60, 62, kHome},
    {"GATOW", 58, 64, kHome},
    {"GAWALL", 46, 62, kHome},
    {"GAWALL", 46, 63, kHome},
    {"GAWALL", 46, 64, kHome},
    {"NACNST", 76, 64, kEnemy},
    {"NAPOWR", kShowcaseHiddenPower.x, kShowcaseHiddenPower.y, kEnemy},
    {"NAHAND", 74, 68, kEnemy},
    {"NAWEAP", 79, 67, kEnemy},
    {"NAREFN", kShowcaseFoggedRefinery.x, kShowcaseFoggedRefinery.y, kEnemy},
    {"TESLA", 69, 65, kEnemy},
    {"NALASR", 74, 60, kEnemy},
};
// A lab of house 0 that a raid has destroyed: it lies as rubble.
constexpr PlacedBuilding kRuin{"GATECH", 50, 67, kHome};

struct PlacedUnit {
  std::string_view id;
  int x, y, owner;
  int facing;    // 65536 a turn
  int altitude;  // leptons above the ground; above 0 only for what flies
};

// Infantry, tracked and wheeled vehicles, harvesters on ore, a hovercraft and ships on the
// river, jumpjets in the air and a plane in flight.
constexpr PlacedUnit kUnits[] = {
    {"MTNK", 62, 62, kHome, 16384, 0},    // at the north end of the bridge
    {"MTNK", 60, 63, kHome, 20000, 0},
    {"GGI", 59, 64, kHome, 16384, 0},
    {"E1", 53, 61, kHome, 24576, 0},
    {"E1", 54, 62, kHome, 16384, 0},
    {"E1", 55, 63, kHome, 8192, 0},
    {"JUMPJET", 57, 64, kHome, 16384, 300},
    {"CMIN", 53, 69, kHome, 40000, 0},
    {"LCRF", 60, 68, kHome, 8192, 0},
    {"DEST", 56, 72, kHome, 57344, 0},
    {"ORCA", 56, 58, kHome, 12000, 700},
    {"HTNK", 66, 66, kEnemy, 49152, 0},   // at the south end of the bridge
    {"HTNK", 67, 65, kEnemy, 45000, 0},
    {"E2", 67, 66, kEnemy, 49152, 0},
    {"E2", 68, 67, kEnemy, 40960, 0},
    {"DOG", 66, 68, kEnemy, 57344, 0},
    {"DTRUCK", 70, 68, kEnemy, 53248, 0},
    {"HARV", 72, 64, kEnemy, 32768, 0},
    {"SCHP", 69, 61, kEnemy, 49152, 400},
    {"HYD", 70, 58, kEnemy, 40960, 0},
};
constexpr const char* kSpriteTypes[] = {"E1", "E2", "GGI", "JUMPJET", "DOG"};
constexpr const char* kVoxelTypes[] = {"MTNK", "CMIN", "LCRF", "DEST", "ORCA",
                                      "HTNK", "DTRUCK", "HARV", "SCHP", "HYD"};
enum : int { kLeadTank, kTank, kHalberdier, kRifle0, kRifle1, kRifle2, kJumper, kSkimmer,
             kRaft, kSkiff, kPlane, kEnemyTank, kEnemyTank2 };

int add_building(World& w, const qv7engine::BuildingAssets& b, const PlacedBuilding& p) {
  const int type = qv7engine::roster_index(b, p.id);
  const qv7engine::BuildingTypeDef& t = b.types[static_cast<size_t>(type)];
  return w.add_building(type, p.x, p.y, t.foundation_w, t.foundation_h, p.owner, t.strength,
                        t.armor, 0.0, true, t.sight, false);
}

void add_unit(World& w, const qv7assets::Rules& rules, const PlacedUnit& p) {
  qv7engine::UnitCombat c = qv7engine::resolve_combat_unit(rules, p.id).combat;
  c.rot = rules.rot(p.id);
  const bool harvester = p.id == "CMIN" || p.id == "HARV";
  Unit& u = harvester ? w.add_harvester(p.x, p.y, p.owner, c, p.id == "CMIN", rules.storage(p.id))
                      : w.add_combat_unit(p.x, p.y, p.owner, c);
  u.body_facing = u.turret_facing = p.facing;
  if (p.altitude > 0) {
    u.flier = true;
    u.altitude = p.altitude;
  }
}

// A field around (cx, cy) on open ground, densest in the middle, with gems on its east side.
void seed_ore(World& w, int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
      const qv7assets::MapCell* c = w.map_->at(cx + dx, cy + dy);
      if (d > 2 || !c || (c->tile != kTileClear && c->tile != kTileRough)) continue;
      const bool gems = dx == 2 || (dx == 1 && dy == 1);
      w.ore_.set(cx + dx, cy + dy, gems ? qv7engine::kOreGems : qv7engine::kOreOre, 11 - 3 * d,
                 (cx + dx + cy + dy) % qv7engine::kOreVariants);
    }
}

qv7engine::Projectile shot(int launcher, double x, double y, int z, double vx, double vy, double vz) {
  qv7engine::Projectile p;
  p.kind = 1;
  p.shooter = launcher;
  p.x = static_cast<int>(x * 256), p.y = static_cast<int>(y * 256), p.z = z;
  p.vx = vx, p.vy = vy, p.vz = vz;
  return p;
}

// House 0 sees around its base and the bridge, remembers the rest of its bank and one corner
// of the enemy base (under fog there), and has never looked further.
void set_view(World& w) {
  w.enable_shroud(true);
  w.fog_of_war_ = true;
  std::vector<std::uint8_t>& explored = w.explored_[kHome];
  for (int y = 0; y < w.grid_h_; ++y)
    for (int x = 0; x < w.grid_w_; ++x)
      if (x + y <= 124) explored[static_cast<size_t>(y * w.grid_w_ + x)] = 1;
  w.reveal_source(kHome, 75, 66, 5);
  std::fill(w.visible_[kHome].begin(), w.visible_[kHome].end(), 0);
  w.reveal_source(kHome, 52, 64, 11);
  w.reveal_source(kHome, kShowcaseCentre.x, kShowcaseCentre.y, 9);
}

}  // namespace

std::vector<std::string> showcase_vehicle_types() {
  return {std::begin(kVoxelTypes), std::end(kVoxelTypes)};
}

std::vector<std::string> showcase_infantry_types() {
  return {std::begin(kSpriteTypes), std::end(kSpriteTypes)};
}

qv7engine::PainterInput populate_showcase(World& w, const qv7engine::BuildingAssets& b,
                                   const qv7assets::Rules& rules) {
  w.set_house(kHome, qv7engine::HouseRec{0, 5, "", -1, true, true});
  w.set_house(kEnemy, qv7engine::HouseRec{1, 3, "", -1, true, false});
  w.refresh_building_types(b.types);
  for (const PlacedBuilding& p : kBases) add_building(w, b, p);
  qv7engine::Building& power = w.buildings_[1];
  power.strength = power.max_strength * 2 / 5;  // under the yellow condition
  qv7engine::Building& ruin = w.buildings_[static_cast<size_t>(add_building(w, b, kRuin))];
  ruin.strength = 0;
  ruin.state = qv7engine::kBuildingDestroyed;
  ruin.death_timer = 5.0;

  seed_ore(w, 54, 70);
  seed_ore(w, 72, 64);
  for (const PlacedUnit& p : kUnits) add_unit(w, rules, p);
  w.units_[kTank].strength = w.units_[kTank].max_strength * 3 / 5;
  w.units_[kEnemyTank2].strength = w.units_[kEnemyTank2].max_strength / 5;
  w.units_[kLeadTank].rank = 1;
  w.units_[kHalberdier].rank = 2;

  // Shots over the bridge: shells both ways, a rocket at the rotor, a beam post's bolt and a
  // shell falling straight down, the last two without a launcher unit.
  w.projectiles_.push_back(shot(kLeadTank, 64.0, 63.6, 100, 30, 30, 0));
  w.projectiles_.push_back(shot(kEnemyTank, 63.4, 63.0, 80, -30, -30, 0));
  w.projectiles_.push_back(shot(kHalberdier, 64.0, 62.5, 350, 40, -12, 8));
  w.projectiles_.push_back(shot(-1, 66.5, 65.0, 120, -20, -10, 0));
  qv7engine::Projectile falling = shot(-1, 61.0, 60.0, 600, 0, 0, -20);
  falling.kind = 2;
  w.projectiles_.push_back(falling);

  w.crates_any_ = true;
  w.crates_.push_back(qv7engine::Crate{62, 58, -1, 0, 0});
  set_view(w);

  qv7engine::PainterInput in;
  in.selected.assign(w.units_.size(), 0);
  in.team.assign(w.units_.size(), 0);
  for (int i : {kLeadTank, kTank, kHalberdier, kRifle1, kSkimmer, kPlane, kEnemyTank})
    in.selected[static_cast<size_t>(i)] = 1;
  in.team[kLeadTank] = in.team[kTank] = 1;
  return in;
}

}  // namespace qv7gamedata

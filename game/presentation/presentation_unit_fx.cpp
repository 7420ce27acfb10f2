// The unit effects pass: each step it compares every unit with the step before and shows
// infantry death animations and bodies, death sounds, vehicle explosions and water splashes,
// crash impacts and the "unit lost" announcement; each shot runs the weapon fire step.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "assets/ini_text.h"
#include "engine/world/rocket.h"
#include "game/paint/unit_painter.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"
#include "render/pres_state.h"
#include "render/pres_view.h"

namespace qv7engine {

namespace {

// Equal to 36.74 / 256, the factor the step pass applies to projectile heights.
constexpr double kUnitFxLeptonLift = 0.143515625;
// Sequences that end an infantry unit without a body: WetDie1, WetDie2 and the air deaths.
constexpr int kUnitFxNoBodySequences[] = {20, 21, 34, 35, 36};
// The aircraft height below which a dying vehicle's debris may land in water.
constexpr double kUnitFxWaterHeight = 11;

// Maps a death kind to the rules key that names its animation. A null result means the kind has no
// key. Kind 5 is not here because infantry_death_anim gives it a fixed name.
const char* unit_fx_death_key(int kind) {
  switch (kind) {
    case 3: return "InfantryExplode";
    case 4: return "FlamingInfantry";
    case 6: return "InfantryHeadPop";
    case 7: return "InfantryNuked";
    case 8: return "InfantryVirus";
    case 10: return "InfantryBrute";
    default: return nullptr;
  }
}

int unit_fx_nearest(double v) { return int(std::lround(v)); }

// Tests the nearest cell in the row-by-row water grid. The map test comes first, since a negative
// coordinate would turn into a huge index. A missing world or a position off the map counts as not
// water.
bool unit_fx_water(const World* world, double x, double y) {
  if (!world) return false;
  const int cx = unit_fx_nearest(x), cy = unit_fx_nearest(y);
  if (!world->on_map(cx, cy)) return false;
  const std::size_t i = std::size_t(cy) * std::size_t(world->grid_w_) + std::size_t(cx);
  return i < world->water_passable_.size() && world->water_passable_[i] != 0;
}

bool unit_fx_rocket(const Unit& u) { return u.air_naval.an_type.missile_spawn; }

// The victim was run over: by a crushing vehicle still beside it.
bool unit_fx_crushed(const World& world, const Unit& u) {
  constexpr double kCrushReach = 1.6;  // cells, on each axis
  if (!world.valid_unit(u.crushed_by) || !u.crushable) return false;
  const Unit& by = world.units()[std::size_t(u.crushed_by)];
  return by.vehicle && by.crusher && std::abs(by.pos_x - u.pos_x) <= kCrushReach &&
         std::abs(by.pos_y - u.pos_y) <= kCrushReach;
}

// The height level of the map cell nearest to (x, y), 0 off the map.
int unit_fx_cell_level(const World& world, double x, double y) {
  const int cx = unit_fx_nearest(x), cy = unit_fx_nearest(y);
  return world.on_map(cx, cy) ? world.cell_level(cx, cy) : 0;
}

// The unit flies with the flying locomotor (a balloon hovers instead).
bool unit_fx_fly_loco(const Unit& u) { return u.flier && !u.balloon_hover; }

}  // namespace

// An empty result tells infantry_death_fx that no special animation applies, which lets an
// ordinary body appear later. The AudioVisual section takes precedence over General.
std::string Presentation::infantry_death_anim(int kind) const {
  if (kind == 5) return "ELECTRO";
  const char* key = unit_fx_death_key(kind);
  if (!key) return {};
  std::string name = rules_value("AudioVisual", key);
  return name.empty() ? rules_value("General", key) : name;
}

// Changes are found by comparing each unit with fx_seen_ and fx_alive_ from the step before, so
// both are written after the code that needs their old values. Shots come after the loop, from the
// tick_fired_ list filled by logic_tick.
void Presentation::unit_fx_tick(const World& world) {
  const std::vector<Unit>& units = world.units();
  fx_seen_.resize(units.size(), FxSeen{});
  fx_alive_.resize(units.size(), 1);
  const int me = g_local_house;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    const UnitVoices& v = voices_at(units, i);
    // True on one step per death: the clock has started, but the stored value is still negative.
    const bool starts_dying = u.death_clock >= 0 && fx_seen_[i].death_time < 0;
    if (u.infantry && !u.vehicle && !u.flier && u.carrier < 0 &&
        (u.house == me || world.object_visible_at(me, u.cell_x, u.cell_y)))
      infantry_death_fx(world, int(i), starts_dying);
    // infantry_death_fx has to run before this line, because it looks for the step on which a
    // living unit stops being alive.
    fx_alive_[i] = u.alive ? 1 : 0;
    if (starts_dying) unit_death_start(world, int(i), v);
    // Shows the impact that unit_death_start put off. The stored death time is still that of the
    // previous step, so a crash cannot land on the step in which the death begins. Both the
    // crashing flag and the altitude must have run out.
    if (i < fx_crash_pending_.size() && fx_crash_pending_[i] && !u.air_naval.crashing &&
        u.altitude <= 0 && fx_seen_[i].death_time >= 0) {
      // Cleared before the visibility test, so a crash out of sight is not shown later when the
      // place comes into view.
      fx_crash_pending_[i] = 0;
      if (world.object_visible_at(me, u.cell_x, u.cell_y)) {
        // A unit with the flying locomotor, or a balloon, tries its death weapon first and falls
        // back to the ordinary explosion.
        if (!unit_fx_fly_loco(u) && !u.balloon_hover) {
          vehicle_death_fx(world, u, i);
        } else {
          const std::string& s = u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
          std::string weapon = rules_value(s, "DeathWeapon");
          if (weapon.empty()) weapon = rules_value(s, "Primary");
          // A missing Damage value reads as 0. The modifier is a factor and the product is cut to
          // a whole number: 75 with 0.5 gives 37.
          int damage = std::atoi(rules_value(weapon, "Damage").c_str());
          const std::string modifier = rules_value(s, "DeathWeaponDamageModifier");
          if (!modifier.empty()) damage = int(damage * std::atof(modifier.c_str()));
          if (!death_weapon_fx(weapon, damage, u.pos_x, u.pos_y, u.height))
            vehicle_death_fx(world, u, i);
        }
        ++event_counts_["crash impact"];
      }
    }
    fx_seen_[i] = {0, u.death_clock};
  }
  // Units inside a carrier show no fire effect here.
  for (const World::FireEvent& e : tick_fired_)
    if (world.valid_unit(e.shooter) && units[std::size_t(e.shooter)].carrier < 0)
      fire_fx(world, units[std::size_t(e.shooter)], voices_at(units, std::size_t(e.shooter)));
}

// Has two separate outcomes. A death kind with an animation plays it when dying starts and leaves
// no body. A kind without one waits for the step on which the unit stops being alive and may then
// leave a body.
void Presentation::infantry_death_fx(const World& world, int index, bool starts_dying) {
  const Unit& u = world.units()[std::size_t(index)];
  const int level = level_at(world, u.pos_x, u.pos_y) + (pres_on_high_deck(world, u) ? 4 : 0);
  // The kind the killing blow gave it, not the one its own weapon deals.
  const std::string anim = infantry_death_anim(u.anim.death_kind);
  if (starts_dying && !anim.empty()) {
    if (const FxAnimType* t = fx_.spawn(anim, u.pos_x, u.pos_y, level, 0, u.house)) {
      fx_.mark_last(PresFx::kRoleDeath);
      audio_.play_at(t->start_sound, u.pos_x, u.pos_y, "infantry death anim");
    }
    return;
  }
  const std::size_t i = std::size_t(index);
  // The body needs the change from alive to not alive, which fx_alive_ makes visible for one step.
  // Crushed units leave none.
  if (u.alive || !fx_alive_[i] || (i < fx_crushed_.size() && fx_crushed_[i]) || u.death_clock < 0 ||
      !anim.empty())
    return;
  for (int seq : kUnitFxNoBodySequences)
    if (u.anim.seq == seq) return;
  // The target type's name is preferred as the rules section, with the unit's own type name as the
  // fallback.
  const std::string& s = u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
  std::string list = rules_value(s, "DeadBodies");
  if (list.empty()) {
    auto t = world.inf_tables_.tables.find(u.type_name);
    // The general list is used when the type sets no bodies of its own, unless its table marks it
    // as not human. A type with no table is treated as human.
    if (t == world.inf_tables_.tables.end() || !t->second.not_human) list = rules_value("General", "DeadBodies");
  }
  const std::vector<std::string> bodies = w5_split(list);
  if (bodies.empty()) return;
  // The seed advances only when there is a body to choose, and the low eight bits are dropped
  // before the remainder is taken.
  body_seed_ = body_seed_ * 1664525u + 1013904223u;
  if (fx_.spawn(bodies[(body_seed_ >> 8) % bodies.size()], u.pos_x, u.pos_y, level, 0, -1))
    fx_.mark_last(PresFx::kRoleCorpse);
}

// Called once per death, on the step where the clock starts. It picks the sound, then either
// explodes the unit now or leaves that to a later crash or sinking, and last decides on the
// announcement.
void Presentation::unit_death_start(const World& world, int index, const UnitVoices& v) {
  const Unit& u = world.units()[std::size_t(index)];
  const std::size_t i = std::size_t(index);
  const int me = g_local_house;
  if (unit_fx_crushed(world, u)) {
    audio_.play_at(v.crush_sound, u.pos_x, u.pos_y, "crushed");
    if (fx_crushed_.size() < world.units().size()) fx_crushed_.resize(world.units().size(), 0);
    // This mark keeps infantry_death_fx from leaving a body on a later step.
    fx_crushed_[i] = 1;
    if (g_pres_crushed.size() <= i) g_pres_crushed.resize(i + 1, 0);
    g_pres_crushed[i] = 1;
  } else {
    audio_.play_at(v.die, u.pos_x, u.pos_y, "die");
  }
  const bool rocket = unit_fx_rocket(u);
  const bool visible = world.object_visible_at(me, u.cell_x, u.cell_y);
  if (rocket && visible) rocket_end_fx(world, u);
  bool crash = false;
  // A flier that dies in the air does not explode here. The pending flag makes unit_fx_tick show
  // the impact once it is down.
  if (u.flier && u.altitude > 0 && !rocket &&
      (u.air_naval.an_type.crashable || unit_fx_fly_loco(u))) {
    if (fx_crash_pending_.size() < world.units().size()) fx_crash_pending_.resize(world.units().size(), 0);
    fx_crash_pending_[i] = 1;
    crash = true;
  }
  // A surface ship of at least the sinking weight goes down instead of exploding. Lighter ones go
  // on to the explosion test.
  const bool sinks = u.naval && !u.air_naval.an_type.underwater &&
                     u.air_naval.an_type.weight >= world.an_.params.ship_sinking_weight;
  // Rockets have had their own effect above, and units already crashing or sinking are left out.
  // The explosion also needs the unit's cell to be visible.
  if (!crash && !sinks && u.vehicle && !rocket && !u.air_naval.crashing && !u.air_naval.sinking &&
      visible)
    vehicle_death_fx(world, u, i);
  if (u.house != me) return;
  // Rockets and units launched by another unit are counted but not announced as losses.
  if (v.spawned || u.air_naval.spawner >= 0 || rocket) {
    ++event_counts_["spawned no unit lost"];
    return;
  }
  // The line is spoken only when radar_event accepts the event.
  if (radar_event(7, u.pos_x, u.pos_y)) audio_.eva("EVA_UnitLost");
}

// Separates two endings. A rocket that was shot down uses its type's explosions. Otherwise its
// warhead decides, with a water splash tried first.
void Presentation::rocket_end_fx(const World& world, const Unit& u) {
  // Keeps the block index within 0 to 2: a negative kind becomes 1 and a kind above 2 becomes 2.
  const int kind =
      u.air_naval.an_type.rocket_kind < 0 ? 1 : std::min(u.air_naval.an_type.rocket_kind, 2);
  const RocketBlock& block = world.an_.params.rockets.blocks[std::size_t(kind)];
  const int damage = u.air_naval.rocket_elite ? block.elite_damage : block.damage;
  const std::string& warhead =
      u.air_naval.rocket_elite ? block.elite_warhead.name : block.warhead.name;
  const double z = u.altitude * kUnitFxLeptonLift;
  const double x = u.pos_x, y = u.pos_y;
  if (u.air_naval.rocket_state == 2 || (u.air_naval.rocket_state == 0 && u.alive)) {
    const std::string& s = u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
    const std::vector<std::string>& list = fx_.explosions(s);
    if (list.empty()) return;
    // The choice is mixed from the cell and the tick and uses no running seed, so the same place
    // and tick give the same entry.
    const std::uint32_t mixed = ((std::uint32_t(u.cell_x) * 131u + std::uint32_t(u.cell_y)) * 2654435761u) ^
                                (std::uint32_t(g_pres_tick) * 40503u);
    if (const FxAnimType* t = fx_.spawn(list[(mixed >> 7) % list.size()], x, y, unit_fx_cell_level(world, x, y), z, -1))
      audio_.play_at(t->start_sound, x, y, "rocket shot down");
    return;
  }
  // world_ is set by the frame update, so no splash can appear before the first one. A burst at a
  // drawn height of 30 or more is too high for a splash.
  if (!effects_.splash_list_.empty() && world_ && unit_fx_water(world_, x, y) && z < 30) {
    const std::size_t n = effects_.splash_list_.size();
    // Each 35 points of damage move one entry along, capped at the last. With three entries,
    // damage 80 gives index 2, and damage 500 is cut to 104, which also gives 2. Negative damage
    // counts as 0.
    const std::size_t index = std::size_t(std::min<long long>(static_cast<long long>(n) * 35 - 1, std::max(damage, 0)) / 35);
    if (const FxAnimType* t = fx_.spawn(effects_.splash_list_[index], x, y, level_at(world, x, y), 0, -1)) {
      ++effects_.splashes_started_;
      audio_.play_at(t->start_sound, x, y, "splash");
      return;
    }
  }
  // Also reached over water when the splash could not be spawned.
  const std::vector<std::string> anims = w5_split(rules_value(pres_upper(warhead), "AnimList"));
  if (anims.empty()) return;
  // Each 25 points of damage move one entry along. With four entries, damage 60 gives index 2, and
  // damage 200 gives 8, which is cut to 3.
  const std::size_t index = std::min<std::size_t>(std::size_t(std::max(damage, 0) / 25), anims.size() - 1);
  if (const FxAnimType* t = fx_.spawn(anims[index], x, y, unit_fx_cell_level(world, x, y), z, -1))
    audio_.play_at(t->start_sound, x, y, "rocket explosion");
}

// Shows either a water burst or an explosion, then throws debris in both cases. The seed is the
// unit's slot, which lets units dying on the same tick get different explosions.
void Presentation::vehicle_death_fx(const World& world, const Unit& u, std::uint64_t seed) {
  const double g = u.flier ? u.altitude : 0;
  const int deck = pres_on_high_deck(world, u) ? 4 : 0;
  const std::string& s = u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
  // The water burst is for units on or close above a water cell. A unit on a deck over water
  // explodes as on land, and a sinking one gets no burst.
  if (!u.air_naval.sinking && (!u.flier || g < kUnitFxWaterHeight) &&
      world.cell_is_water(u.cell_x, u.cell_y) && u.on_deck == 0) {
    const std::string wake = rules_value("General", "Wake");
    if (!wake.empty() && fx_.spawn(wake, u.pos_x, u.pos_y, u.height, 0, -1)) ++effects_.wakes_started_;
    if (!effects_.splash_list_.empty()) {
      if (const FxAnimType* t = fx_.spawn(effects_.splash_list_.back(), u.pos_x, u.pos_y, u.height,
                                          5 * kUnitFxLeptonLift, -1)) {
        ++effects_.splashes_started_;
        audio_.play_at(t->start_sound, u.pos_x, u.pos_y, "water explosion");
        ++event_counts_["water explosion"];
      }
    }
  } else if (const std::vector<std::string>& list = fx_.explosions(s); !list.empty()) {
    const std::uint32_t mixed = (std::uint32_t(seed) * 2654435761u) ^ (std::uint32_t(g_pres_tick) * 40503u);
    std::size_t index = (mixed >> 7) % list.size();
    // Recognised by its first letter after lowering: 1, t or y.
    const std::string explodes = qv7assets::to_lower(rules_value(s, "Explodes"));
    const std::string ammo = rules_value(s, "Ammo");
    // The last explosion in the list is forced for such a type, unless it has limited ammunition
    // and has used it up. With Ammo=6 and none left the mixed pick stands, while a missing or
    // negative Ammo forces the last entry.
    if (!explodes.empty() && (explodes[0] == '1' || explodes[0] == 't' || explodes[0] == 'y') &&
        (ammo.empty() || std::atoi(ammo.c_str()) < 0 || u.air_naval.ammo > 0))
      index = list.size() - 1;
    if (const FxAnimType* t =
            fx_.spawn(list[index], u.pos_x, u.pos_y, u.height + deck, kUnitFxLeptonLift * g, -1)) {
      fx_.mark_last(PresFx::kRoleVehicleExplosion);
      audio_.play_at(t->start_sound, u.pos_x, u.pos_y, "explosion");
    }
  }
  // Position is passed at 256 units per cell and height at 104 per level. A unit at level 2 on a
  // high deck gives (2 + 4) * 104 = 624, plus its altitude.
  effects_.spawn_debris(s, 256 * u.pos_x, 256 * u.pos_y, (u.height + deck) * 104 + g,
                        unit_fx_water(world_, u.pos_x, u.pos_y) && g < kUnitFxWaterHeight);
}

}  // namespace qv7engine

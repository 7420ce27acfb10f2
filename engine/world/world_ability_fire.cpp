// A shot of a special weapon turned into its effect: a parasite climbs in, a temporal beam
// starts erasing, a bomb or a C4 charge is planted, a suicide attacker goes off.
#include <algorithm>

#include "engine/world/abilities.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

void drop_targets(Unit& u) {
  u.target_unit = -1;
  u.target_building = -1;
  u.attack_ordered = false;
}

}  // namespace

void World::ability_fire_event(int attacker) {
  if (!valid_unit(attacker)) return;
  Unit& a = units_[static_cast<std::size_t>(attacker)];
  const int tu = a.ability_unit;
  const int tb = a.ability_building;
  a.ability_unit = -1;
  a.ability_building = -1;
  if (!ability_in_play(a)) return;
  const std::int64_t now = static_cast<std::int64_t>(ability_frame_);
  const WeaponSpecial kind = a.ability.primary_special;
  auto suicide = [&](int target, bool on_building) {
    ability_event(AbilityEventKind::SuicideFired, attacker, target, 0, 0, on_building);
    // Its own weapon's death kind is already the one it plays.
    ability_kill_unit(attacker, -1);
  };

  if (valid_building(tb)) {
    Building& b = buildings_[static_cast<std::size_t>(tb)];
    if (!b.alive || b.state == kBuildingDestroyed) return;
    const std::vector<BuildingTypeDef>& types = building_types();
    const bool typed = b.type >= 0 && static_cast<std::size_t>(b.type) < types.size();
    switch (kind) {
      case WeaponSpecial::None:
        if (a.ability.c4) {
          const bool refused =
              std::find(no_c4_types_.begin(), no_c4_types_.end(), b.type) != no_c4_types_.end() ||
              (typed && !types[static_cast<std::size_t>(b.type)].w5.can_c4);
          if (!refused && !b.selling && !b.delayed_kill && b.invulnerable_frames <= 0) {
            b.delayed_kill = true;
            b.c4_planter = attacker;
            b.delayed_kill_frame = now + c4_delay_frames(ability_rules_.c4_delay);
            ability_event(AbilityEventKind::C4Planted, attacker, tb,
                          static_cast<int>(b.delayed_kill_frame), 0, true);
          }
        }
        a.target_building = -1;
        break;
      case WeaponSpecial::IvanBomb:
        if (b.bomb_frame < 0 && ability_counts_as_infantry(a)) {
          b.bomb_planter = attacker;
          b.bomb_house = a.house;
          b.bomb_frame = now + ability_rules_.ivan_timed_delay;
          ability_event(AbilityEventKind::BombPlanted, attacker, tb,
                        static_cast<int>(b.bomb_frame), 0, true);
        }
        a.target_building = -1;
        break;
      case WeaponSpecial::Temporal:
        if (b.invulnerable_frames <= 0) {
          if (b.warp_remaining == 0) {
            b.warp_remaining = warp_remaining_init(b.max_strength);
            b.warping = true;
          }
          a.warp_building = tb;
          a.warp_unit = -1;
          ability_event(AbilityEventKind::EraseStarted, attacker, tb, b.warp_remaining, 0, true);
        }
        break;
      case WeaponSpecial::Suicide:
        suicide(tb, true);
        break;
      default:
        a.target_building = -1;
        break;
    }
    return;
  }

  if (!valid_unit(tu) || !ability_in_play(units_[static_cast<std::size_t>(tu)])) return;
  ability_bind_unit(tu);
  Unit& t = units_[static_cast<std::size_t>(tu)];
  switch (kind) {
    case WeaponSpecial::Parasite:
      if (t.parasite < 0 && t.ability.parasiteable && !t.flier && t.air_naval.curtain_frames <= 0 &&
          t.warp_remaining <= 0 && verses_allows(a.verses, t.armor)) {
        occ_.release_all_of(attacker, -1, -1);
        a.path.clear();
        a.path_step = 0;
        a.carrier = tu;
        drop_targets(a);
        a.parasite_tick_frame = now;
        a.suppressed_until = -1;
        t.parasite = attacker;
        t.infected_strength = t.strength;
        parasite_release_request(t) = 0;
        parasite_kill_request(t) = false;
        ability_event(AbilityEventKind::ParasiteAttached, attacker, tu, 0, 0, false);
      } else {
        a.target_unit = -1;
      }
      break;
    case WeaponSpecial::Temporal:
      if (!t.ability.warpable) break;
      if (t.air_naval.curtain_frames > 0) {
        a.target_unit = -1;
        break;
      }
      if (t.warp_remaining == 0) t.warp_remaining = warp_remaining_init(t.max_strength);
      a.warp_unit = tu;
      a.warp_building = -1;
      t.frozen = true;
      t.path.clear();
      t.path_step = 0;
      drop_targets(t);
      ability_event(AbilityEventKind::EraseStarted, attacker, tu, t.warp_remaining, 0, false);
      break;
    case WeaponSpecial::IvanBomb:
      if (t.bomb_frame < 0 && ability_counts_as_infantry(a)) {
        t.bomber = attacker;
        t.bomb_house = a.house;
        t.bomb_frame = now + ability_rules_.ivan_timed_delay;
        ability_event(AbilityEventKind::BombPlanted, attacker, tu, static_cast<int>(t.bomb_frame),
                      0, false);
      }
      a.target_unit = -1;
      break;
    case WeaponSpecial::Suicide:
      suicide(tu, false);
      break;
    default:
      break;
  }
}

}  // namespace qv7engine

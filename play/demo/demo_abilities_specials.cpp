// The abilities demo's last five stages: a teleport and an erase, C4 on a power plant, a timed
// bomb with its splash, a suicide bomb and an IFV whose weapon follows its passenger; then the
// end image.
#include <cstdint>
#include <vector>

#include "engine/world/repair_sell.h"
#include "game/assets/building_roster.h"
#include "play/demo/demo_abilities_run.h"

namespace qv7engine {

namespace {

// These caps only stop a stage that never reaches its goal; the expected counts are lower, such as
// 53 frozen frames against 300 here and a 451-frame bomb delay against 900.
constexpr int kChronoFrozenCap = 300;
constexpr int kChronoEraseFrames = 400;
constexpr int kC4Frames = 600;
constexpr int kIvanFrames = 900;
constexpr int kTerrorFrames = 200;
constexpr int kIfvBoardFrames = 200;
constexpr int kIfvUnloadFrames = 100;

void specials_target_unit(Unit& attacker, int target) {
  attacker.target_unit = target;
  attacker.attack_ordered = true;
}

// Steps while `waiting` holds, at most `cap` frames, then one frame more.
template <typename Pred>
void specials_step_while(AbilityDemo& d, int cap, Pred waiting) {
  // Reaching the cap is not reported here; the caller's checks on the values it reads afterwards
  // must catch it. The extra step gives the World one frame with the new cargo before those values
  // are read.
  for (int i = 0; i < cap && waiting(); ++i) d.step();
  d.step();
}

}  // namespace

void ability_stage_cleg(AbilityDemo& d) {
  d.begin_stage(false);
  bool teleport_immediate = false, erased_not_killed = false;
  int frozen = 0;
  std::int64_t attach = -1, erase = -1;
  if (d.found()) {
    const int x = d.x(), y = d.y();
    const int cleg = d.spawn_unit("CLEG", x, y + 2, 0, false);
    d.step();
    d.world().order_unit_move(cleg, x + 10, y + 2);
    // Read with no step after the order, so it is true only if the order itself moved the unit.
    teleport_immediate = d.unit(cleg).cell_x == x + 10;
    // Counts the frames spent frozen: ten cells are 2560 units, and 2560 / 48 cut to an integer is
    // 53.
    while (d.unit(cleg).frozen && frozen < kChronoFrozenCap) {
      d.step();
      ++frozen;
    }
    // Drops events left from the teleport so that the erase loop sees only its own.
    d.take_events();
    // Spawned after the thaw, three cells beyond the arrival cell; column x + 13 still lies inside
    // the 16-cell area.
    const int gi = d.spawn_unit("E1", x + 13, y + 2, 1, true);
    specials_target_unit(d.unit(cleg), gi);
    for (int i = 0; i < kChronoEraseFrames && erase < 0; ++i) {
      const std::int64_t f = d.step();
      for (const AbilityEvent& e : d.take_events()) {
        // Keeps the first start only, so a repeated start event cannot shorten the measured time.
        if (ability_event_is(e, AbilityEventKind::EraseStarted) && attach < 0) attach = f;
        if (ability_event_is(e, AbilityEventKind::Erased)) erase = f;
      }
    }
    // An erased unit is no longer alive yet never entered the death sequence, which a negative
    // death_clock shows.
    erased_not_killed = !d.unit(gi).alive && d.unit(gi).death_clock < 0;
  }
  // Counts both end frames: a difference of 156, from 125 * 10 / 8 = 156.25 cut down, gives 157.
  // With neither event seen this prints 1, and the check on the plain difference fails.
  const std::int64_t frames = erase - attach + 1;
  d.end_stage(
      "[ab] stage4 CLEG: teleport_immediate=%s frozen=%d attach=%lld erase=%lld frames=%lld "
      "erased_not_killed=%s",
      ability_demo_yes(teleport_immediate), frozen, static_cast<long long>(attach), static_cast<long long>(erase),
      static_cast<long long>(frames), ability_demo_yes(erased_not_killed));
  d.wedge_if(!teleport_immediate || frozen != 53, "10-cell teleport is not immediate + 53 frozen frames (2560/48)");
  d.wedge_if(erase - attach != 156 || !erased_not_killed, "E1 not erased in 157 frames (125*10/8) without dying");
}

void ability_stage_c4(AbilityDemo& d) {
  // The only stage that wires the economy; it is also the only one that places a building and
  // tries to sell it.
  d.begin_stage(true);
  const BuildingAssets& assets = *d.inputs().buildings;
  const int napowr = roster_index(assets, "NAPOWR");
  // Both an open area and a roster entry are needed, since a negative index must not reach the
  // type and art tables below.
  const bool staged = d.found() && napowr >= 0;
  std::int64_t plant = -1, blast = -1;
  bool sellable_before = false, sell_refused = false, dead = false;
  if (staged) {
    const int x = d.x(), y = d.y();
    const BuildingTypeDef& type = assets.types[static_cast<std::size_t>(napowr)];
    const BuildingArt& art = assets.art[static_cast<std::size_t>(napowr)];
    const int b = d.world().add_building(napowr, x + 8, y + 1, type.foundation_w, type.foundation_h, 1,
                                         type.strength, type.armor, art.buildup_seconds, true, type.sight,
                                         type.spy_sat);
    const int tany = d.spawn_unit("TANY", x, y + 2, 0, false);
    // Asked before the attack order, to show that the later refusal comes from the planted charge
    // and not from the building type.
    sellable_before = can_be_sold(d.world().buildings_[static_cast<std::size_t>(b)], type, false);
    d.unit(tany).target_building = b;
    d.unit(tany).attack_ordered = true;
    for (int i = 0; i < kC4Frames && blast < 0; ++i) {
      const std::int64_t f = d.step();
      for (const AbilityEvent& e : d.take_events()) {
        if (ability_event_is(e, AbilityEventKind::C4Planted)) {
          plant = f;
          // This is a real sale request, not a query: if it were accepted, the building would
          // start selling and the rest of the stage would change. It has to be made between the
          // plant and the blast, 27 frames apart.
          sell_refused = !d.world().begin_sell(b, 1, false);
        }
        if (ability_event_is(e, AbilityEventKind::C4Blast)) blast = f;
      }
    }
    dead = d.world().buildings_[static_cast<std::size_t>(b)].state == kBuildingDestroyed;
  }
  const std::int64_t delay = blast - plant;
  d.end_stage("[ab] stage5 c4: plant=%lld blast=%lld delay=%lld sellable_before=%s sell_refused=%s dead=%s",
              static_cast<long long>(plant), static_cast<long long>(blast), static_cast<long long>(delay),
              ability_demo_yes(sellable_before), ability_demo_yes(sell_refused), ability_demo_yes(dead));
  d.wedge_if(napowr < 0, "NAPOWR not in the building roster");
  // The plant < 0 test is needed because the -1 default can imitate a correct delay: a blast at
  // frame 26 without a plant would give 26 - (-1) = 27.
  d.wedge_if(!staged || delay != 27 || plant < 0 || !dead,
             "C4 did not destroy the building 27 frames after the plant (ftol(.03*900))");
  d.wedge_if(!staged || !sellable_before || !sell_refused, "a C4'd building was sellable");
}

void ability_stage_ivan(AbilityDemo& d) {
  d.begin_stage(false);
  std::int64_t plant = -1, blast = -1;
  // target_standing starts as true so that a stage which never ran fails its check, while
  // target_dead starts as false for the log.
  bool target_dead = false, fire_once = false, target_standing = true;
  int neighbor_hp = -1;
  if (d.found()) {
    const int x = d.x(), y = d.y();
    const int ivan = d.spawn_unit("IVAN", x, y + 2, 0, false);
    const int target = d.spawn_unit("HTNK", x + 3, y + 2, 1, true);
    const int neighbor = d.spawn_unit("HTNK", x + 4, y + 2, 1, true);
    specials_target_unit(d.unit(ivan), target);
    for (int i = 0; i < kIvanFrames && blast < 0; ++i) {
      const std::int64_t f = d.step();
      for (const AbilityEvent& e : d.take_events()) {
        if (ability_event_is(e, AbilityEventKind::BombPlanted)) plant = f;
        if (ability_event_is(e, AbilityEventKind::BombBlast)) blast = f;
      }
    }
    target_standing = d.unit(target).alive_not_dying();
    target_dead = !target_standing;
    // The bomber's target was set by the order above, so -1 here means it was dropped after
    // planting. This is logged and hashed, not checked.
    fire_once = d.unit(ivan).target_unit == -1;
    neighbor_hp = d.unit(neighbor).strength;
  }
  const std::int64_t delay = blast - plant;
  d.end_stage("[ab] stage6 ivan: plant=%lld blast=%lld delay=%lld target_dead=%s neighbor_hp=%d fire_once=%s",
              static_cast<long long>(plant), static_cast<long long>(blast), static_cast<long long>(delay),
              ability_demo_yes(target_dead), neighbor_hp, ability_demo_yes(fire_once));
  // Like the C4 check, this rejects a missing plant, since a blast at frame 450 minus -1 would
  // also be 451.
  d.wedge_if(delay != 451 || plant < 0, "IVAN bomb did not detonate on plant+451");
  // Both tanks start with 400: the centre damage of 450 kills the target, and 225 one cell away
  // leaves the neighbour 400 - 225 = 175.
  d.wedge_if(neighbor_hp != 175 || target_standing,
             "the IVAN bomb's splash drifted (450 at the center, 225 one cell out)");
}

void ability_stage_terror(AbilityDemo& d) {
  d.begin_stage(false);
  int suicides = 0, death_weapons = 0, tank_hp = -1, gi_hp = -1;
  if (d.found()) {
    const int x = d.x(), y = d.y();
    const int terror = d.spawn_unit("TERROR", x, y + 2, 0, false);
    const int tank = d.spawn_unit("HTNK", x + 3, y + 2, 1, true);
    const int gi = d.spawn_unit("E2", x + 3, y + 3, 1, true);
    specials_target_unit(d.unit(terror), tank);
    // Runs its full length without stopping at the first blast, so a weapon that fired twice would
    // show up as a count of 2.
    for (int i = 0; i < kTerrorFrames; ++i) {
      d.step();
      for (const AbilityEvent& e : d.take_events()) {
        // The comparison's bool adds 0 or 1. The two counters separate the attack that kills the
        // unit from the weapon its death sets off, and each must reach exactly 1.
        suicides += ability_event_is(e, AbilityEventKind::SuicideFired);
        death_weapons += ability_event_is(e, AbilityEventKind::DeathWeaponFired);
      }
    }
    tank_hp = d.unit(tank).strength;
    gi_hp = d.unit(gi).strength;
  }
  d.end_stage("[ab] stage7 TERROR: suicides=%d death_weapons=%d tank_hp=%d gi_hp=%d", suicides, death_weapons,
              tank_hp, gi_hp);
  d.wedge_if(suicides != 1 || death_weapons != 1,
             "TERROR did not die by his Suicide weapon and fire his death weapon once");
  // The tank starts at 400, so the loss of a single point is enough; the infantryman's strength is
  // only logged.
  d.wedge_if(d.found() && tank_hp > 399, "the TERROR death weapon did not damage the tank");
}

// Boards one passenger, unloads it and boards another on the same vehicle, reading the weapon
// after each change. Modes count from zero, so 0, 2 and 9 stand for Weapon1, Weapon3 and Weapon10.
void ability_stage_ifv(AbilityDemo& d) {
  d.begin_stage(false);
  int gi_mode = -1, gi_rof = -1, empty_mode = -1, deso_mode = -1, deso_dmg = -1;
  if (d.found()) {
    const int x = d.x(), y = d.y();
    const int ifv = d.spawn_unit("FV", x, y + 2, 0, false);
    const int gi = d.spawn_unit("E1", x + 2, y + 2, 0, false);
    const int deso = d.spawn_unit("DESO", x + 2, y + 4, 0, false);
    World& w = d.world();
    w.group_enter_transport(0, {gi}, ifv);
    // A carrier of -1 means the passenger is still on foot.
    specials_step_while(d, kIfvBoardFrames, [&] { return d.unit(gi).carrier == -1; });
    gi_mode = d.unit(ifv).ifv_weapon;
    gi_rof = d.unit(ifv).rof;
    w.group_unload(0, {ifv});
    // The vehicle must be empty before the second passenger boards, or the weapon read next would
    // not be the empty one.
    specials_step_while(d, kIfvUnloadFrames, [&] { return !d.unit(ifv).cargo.empty(); });
    empty_mode = d.unit(ifv).ifv_weapon;
    w.group_enter_transport(0, {deso}, ifv);
    specials_step_while(d, kIfvBoardFrames, [&] { return d.unit(deso).carrier == -1; });
    deso_mode = d.unit(ifv).ifv_weapon;
    deso_dmg = d.unit(ifv).damage;
    d.take_events();
  }
  d.end_stage("[ab] stage8 ifv: gi_mode=%d gi_rof=%d empty_mode=%d deso_mode=%d deso_dmg=%d", gi_mode, gi_rof,
              empty_mode, deso_mode, deso_dmg);
  d.wedge_if(gi_mode != 2 || gi_rof != 15, "E1 in an IFV does not fire Weapon3 (IFVMode 2, ROF 15)");
  d.wedge_if(empty_mode != 0, "an empty IFV did not return to Weapon1");
  d.wedge_if(deso_mode != 9 || deso_dmg != 175, "DESO in an IFV does not fire Weapon10 (175)");
  // Taken after the stage has been hashed but before finish releases the World. Without an open
  // area the origin is (0, 0), so the camera still gets a defined cell.
  d.capture(d.x() + 2, d.y() + 2, d.inputs().end_png);
}

}  // namespace qv7engine

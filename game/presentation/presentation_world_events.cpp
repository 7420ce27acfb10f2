// The world-event reactions: crates, ability events and garrison changes of a frame, the
// building reactions of each step (attacks, destruction, sales, construction options) and the
// superweapon events. They show and announce; the World is never changed.
#include <algorithm>
#include <cmath>

#include "engine/world/production.h"
#include "engine/world/rocket.h"
#include "engine/world/superweapon.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Crate powerups with a sound: the index into crate_sounds_ (-1 the heal sound), the reason and
// the announcement for the collecting local house.
struct WorldEventsCrate {
  // Matched against the applied value of a crate event; a value without a row stays silent.
  std::int32_t kind;
  std::int32_t sound;
  const char* why;
  // Null means that the crate has a sound but no announcement.
  const char* eva;
};
constexpr WorldEventsCrate kWorldEventsCrates[] = {
    {0, 0, "crate money", nullptr},
    {1, 5, "crate unit", nullptr},
    {2, -1, "crate heal", nullptr},
    {8, 1, "crate reveal", nullptr},
    {9, 3, "crate armor", "EVA_UnitArmorUpgraded"},
    {10, 4, "crate speed", "EVA_UnitSpeedUpgraded"},
    {11, 2, "crate firepower", "EVA_UnitFirePowerUpgraded"},
    {14, 6, "crate promote", nullptr},
};

// Prefers the name in the unit's target type data and falls back to its type name. The result
// refers into the unit, so it must not outlive it.
const std::string& world_events_section(const Unit& u) {
  return u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
}

bool world_events_airborne(const Unit& u) { return u.flier && u.altitude > 0; }

}  // namespace

// Handles the three event lists one after the other. Unit and building indices are checked against
// the world's current sizes, and events that no longer fit are dropped.
void Presentation::on_world_events(const World& world, const BuildingAssets&,
                                   const std::vector<World::CrateEvent>& crates,
                                   const std::vector<World::AbilityEvent>& abilities,
                                   const std::vector<World::GarrisonEvent>& garrisons) {
  w5_init_once();
  for (const World::CrateEvent& c : crates) {
    for (const WorldEventsCrate& k : kWorldEventsCrates) {
      if (k.kind != c.applied) continue;
      // The sound is played for a crate collected by any house; only the announcement is limited
      // to the local one.
      const std::string& sound = k.sound < 0 ? heal_crate_sound_ : crate_sounds_[std::size_t(k.sound)];
      audio_.play_at(sound, c.cell_x, c.cell_y, k.why);
      if (k.eva && c.house == g_local_house) audio_.eva(k.eva);
    }
  }
  const int units = int(world.units().size());
  for (const World::AbilityEvent& e : abilities) {
    // For a parasite tick the sparks belong on the other unit of the event, not on the one that
    // caused it.
    const int who = e.kind == int(AbilityEventKind::ParasiteTick) ? e.other : e.unit;
    if (who < 0 || who >= units) continue;
    const Unit& u = world.units()[std::size_t(who)];
    switch (AbilityEventKind(e.kind)) {
      case AbilityEventKind::ParasiteTick:
        if (u.vehicle && world.object_visible_at(g_local_house, u.cell_x, u.cell_y)) {
          const std::string spark = rules_ini_ ? pres_clean(rules_ini_->get("General", "DefaultSparkSystem")) : "";
          // Positions are scaled by 256 per cell and 104 per height level, plus 60 to start above
          // the ground: height 2 gives 268.
          if (!spark.empty())
            effects_.spawn_system(spark, u.pos_x * 256, u.pos_y * 256, u.height * 104 + 60, {});
          ++event_counts_["drone sparks"];
        }
        break;
      case AbilityEventKind::Teleported: {
        const std::string& name = world_events_section(u);
        // The unit's own sound wins; the general AudioVisual entry is used only when that is
        // empty.
        const std::string& out = w5_bld_key(name, "ChronoOutSound").empty()
                                     ? w5_bld_key("AudioVisual", "ChronoOutSound")
                                     : w5_bld_key(name, "ChronoOutSound");
        // The unit already stands at its destination, so the departure sound uses the last
        // position remembered in its cues. Without a remembered position, both sounds play at the
        // destination.
        double ox = u.pos_x, oy = u.pos_y;
        if (std::size_t(who) < unit_cues_.size() && unit_cues_[std::size_t(who)].seen) {
          ox = unit_cues_[std::size_t(who)].last_x;
          oy = unit_cues_[std::size_t(who)].last_y;
        }
        w6_play(out, ox, oy, "chrono out");
        const std::string& in = w5_bld_key(name, "ChronoInSound").empty()
                                    ? w5_bld_key("AudioVisual", "ChronoInSound")
                                    : w5_bld_key(name, "ChronoInSound");
        w6_play(in, u.pos_x, u.pos_y, "chrono in");
        break;
      }
      case AbilityEventKind::DeathWeaponFired: {
        const std::string& name = world_events_section(u);
        const bool visible = world.object_visible_at(g_local_house, u.cell_x, u.cell_y);
        // An airborne unit that can crash, or whose rocket is not idle, gets no death weapon
        // effect here. The log line is written before that decision, so it also records skipped
        // events.
        const bool falls = world_events_airborne(u) && (u.air_naval.an_type.crashable ||
                                                        u.air_naval.rocket.phase != kRocketIdle);
        pres_log(frame_, "death weapon event " + name + (falls ? " (falls)" : "") +
                             (visible ? "" : " (unseen)"));
        if (falls || !visible) break;
        // Tries DeathWeapon first, then Primary, then Weapon1. If all are empty, death_weapon_fx
        // receives an empty name.
        std::string weapon = rules_value(name, "DeathWeapon");
        if (weapon.empty()) weapon = rules_value(name, "Primary");
        if (weapon.empty()) weapon = rules_value(name, "Weapon1");
        death_weapon_fx(weapon, e.value_a, u.pos_x, u.pos_y, u.height);
        break;
      }
      case AbilityEventKind::DeployFired: {
        const std::string& name = world_events_section(u);
        const std::string mode = rules_value(name, "DeployFireWeapon");
        // A missing mode or 1 means the secondary weapon. Any other value means the primary,
        // including text without a number, which atoi reads as 0.
        const char* key = mode.empty() || std::atoi(mode.c_str()) == 1 ? "Secondary" : "Primary";
        const std::string weapon = rules_value(name, key);
        w6_play(pick_report(fx_.rget(weapon, "Report")), u.pos_x, u.pos_y, "eruption");
        break;
      }
      case AbilityEventKind::DeployToggled: {
        const UnitVoices& v = voices_of(u);
        if (e.value_a != 0) audio_.play_at(v.deploy_sound, u.pos_x, u.pos_y, "deploy");
        else audio_.play_at(v.undeploy_sound, u.pos_x, u.pos_y, "undeploy");
        break;
      }
      default:
        break;
    }
  }
  const int buildings = int(world.buildings().size());
  for (const World::GarrisonEvent& g : garrisons) {
    if (g.building < 0 || g.building >= buildings) continue;
    const Building& b = world.buildings()[std::size_t(g.building)];
    // The middle of the footprint in cell coordinates: a building at cell 10 with width 3 gives
    // 11, with width 2 gives 10.5.
    const double cx = b.cell_x + (b.width - 1) / 2.0, cy = b.cell_y + (b.height - 1) / 2.0;
    if (g.kind == 1 && g.house == g_local_house) {
      audio_.eva("EVA_StructureGarrisoned");
      audio_.play_at(building_garrisoned_sound_, cx, cy, "garrisoned");
    } else if (g.kind == 2 && g.house == g_local_house) {
      // The announcement depends on the radar event being accepted, whereas the garrisoned one
      // above is unconditional.
      if (radar_event(15, cx, cy)) audio_.eva("EVA_StructureAbandoned");
    }
    // The frame is stored for every valid event, whatever its kind or house.
    garrison_changes_[g.building] = frame_;
  }
}

// Compares each building with what was remembered on the previous call and reacts to the
// differences. Memory is matched by index and only grows.
void Presentation::building_events(const World& world, const BuildingAssets& assets) {
  const std::vector<Building>& all = world.buildings();
  if (building_memory_.size() < all.size()) building_memory_.resize(all.size());
  const int me = g_local_house;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Building& b = all[i];
    BuildingMemory& m = building_memory_[i];
    const bool dying = b.state == kBuildingDestroyed;
    // A building met for the first time is only recorded, so damage, a sale or destruction that
    // already happened causes no reaction.
    if (!m.seen) {
      m = {true, b.strength, b.house, dying, b.selling};
      continue;
    }
    const double cx = b.cell_x + (b.width - 1) / 2.0, cy = b.cell_y + (b.height - 1) / 2.0;
    const int o = b.house;
    // Both the present and the remembered owner must be the local house, so a strength change in
    // the same step as a change of hands is not reported as an attack.
    if (o == me && m.owner == me && b.strength < m.strength && !dying) {
      if (radar_event(3, cx, cy)) {
        audio_.eva("EVA_OurBaseIsUnderAttack");
        audio_.play(base_attack_sound_, "base under attack");
      }
      const double half = b.max_strength * 0.5;
      // Plays only on the step that crosses the half mark. With a maximum of 1000, going from 501
      // to 500 plays it, but going from 500 to 450 does not. It does not depend on the radar
      // event.
      if (m.strength > half && half >= b.strength)
        audio_.play_at(building_damage_sound_, cx, cy, "half strength");
    }
    // The radar event is tested last, so it is raised only once an allied building is known to
    // have lost strength.
    if (o != me && m.owner == o && o >= 0 && world.allied_with(me, o) && b.strength < m.strength &&
        !dying && radar_event(16, cx, cy)) {
      audio_.eva("EVA_OurAllyIsUnderAttack");
      audio_.play(base_attack_sound_, "ally under attack");
    }
    // Runs once, on the change to destroyed; a building that was sold is left out.
    if (dying && !m.dying && !building_sold(b)) building_destroyed(world, assets, b);
    if (b.selling && !m.selling && o == me) {
      audio_.play_at(sell_sound_, cx, cy, "sell");
      audio_.eva("EVA_StructureSold");
    }
    // The memory is updated only after all comparisons, since each of them needs the previous
    // values.
    m.owner = o;
    m.dying = dying;
    m.strength = b.strength;
    m.selling = b.selling;
  }
  // Without loaded assets the old count is kept, so the next comparison is made against the last
  // real one.
  if (!assets.loaded) return;
  std::uint32_t count = 0;
  const OwnedTypes owned(all, assets.types, me);
  for (const BuildingTypeDef& t : assets.types)
    if (t.tech_level > 0 && owned.prerequisites_met(t.prerequisites, assets.prereq_groups)) ++count;
  // Only a rise in the number of available types is announced. A drop from 5 to 3 is silent, and a
  // later return to 5 is announced again; a swap of one type for another is not.
  if (buildable_count_ < count) audio_.eva("EVA_NewConstructionOptions");
  buildable_count_ = count;
}

// The sound comes first and needs no type data. Explosions and debris depend on whether the local
// house can know the place, but the destruction animation further down does not.
void Presentation::building_destroyed(const World& world, const BuildingAssets& assets,
                                      const Building& b) {
  const double cx = b.cell_x + (b.width - 1) / 2.0, cy = b.cell_y + (b.height - 1) / 2.0;
  audio_.play_at(building_die_sound_, cx, cy, "building die");
  if (!assets.loaded || b.type < 0 || std::size_t(b.type) >= assets.types.size()) return;
  const std::string& name = assets.types[std::size_t(b.type)].name;
  const int me = g_local_house;
  // A building of the local house, or a world without shroud, counts as seen at once. Otherwise
  // one explored cell of the footprint is enough.
  bool seen = b.house == me || !world.shroud_any_;
  for (int j = 0; j < b.height && !seen; ++j)
    for (int i = 0; i < b.width && !seen; ++i)
      seen = world.explored_at(me, b.cell_x + i, b.cell_y + j);
  const int level = level_at(world, b.cell_x, b.cell_y);
  if (seen) {
    const std::vector<std::string>& list = fx_.explosions(name);
    if (!list.empty()) {
      std::size_t k = 0;
      // Puts one explosion on every footprint cell, cycling through the list and through lifts of
      // 10, 16 and 22. On a 2 by 2 building with three entries, the fourth cell reuses the first
      // entry at lift 10. Only the first cell makes a sound, so a large building does not play
      // many at once.
      for (int j = 0; j < b.height; ++j) {
        for (int i = 0; i < b.width; ++i, ++k) {
          const FxAnimType* t = fx_.spawn(list[k % list.size()], b.cell_x + i, b.cell_y + j, level,
                                          double(k % 3) * 6 + 10, -1);
          if (k == 0 && t)
            audio_.play_at(t->start_sound, b.cell_x + i, b.cell_y + j, "building explosion");
        }
      }
    }
    effects_.spawn_debris(name, cx * 256, cy * 256, level * 104, false);
  }
  // The rules are looked up by the upper-case name, unlike the explosions above.
  const PresFx::BldRules& r = fx_.building_rules(pres_upper(name));
  if (r.destroy_anim.empty()) return;
  const FxAnimType* t = fx_.theater_type(r.destroy_anim);
  if (!t || t->frames < 1) return;
  PresFx::Anim a;
  a.type = t;
  // Whole coordinates are cell centres, so half a cell is taken off to reach the corner of the
  // building's first cell.
  a.x = b.cell_x - 0.5;
  a.y = b.cell_y - 0.5;
  a.level = level_at(world, b.cell_x, b.cell_y);
  a.house = b.house;
  a.rate = t->rate;
  a.hold_last = true;
  // The art list may be shorter than the type list, so the index is checked again; without an
  // entry the default palette stays.
  if (std::size_t(b.type) < assets.art.size()) a.palette = assets.art[std::size_t(b.type)].palette;
  fx_.anims.push_back(std::move(a));
}

// Moves the mark past every event the world already holds, so superweapon_events does not replay
// them. Taking the maximum keeps the mark from moving backwards.
void Presentation::resume_marks(const World& world) {
  for (const SwEvent& e : world.an_.sw_events) sw_event_seq_ = std::max(sw_event_seq_, e.seq);
  effects_.damage_resync_ = true;
}

// The events stay in the world's list, so the sequence mark decides which are new. An event must
// have a higher number than those handled before it, or it is skipped.
void Presentation::superweapon_events(const World& world) {
  const int me = g_local_house;
  for (const SwEvent& e : world.an_.sw_events) {
    if (e.seq <= sw_event_seq_) continue;
    sw_event_seq_ = e.seq;
    switch (e.kind) {
      case 1: {
        // Detection is announced only for enemies of the local house; its own and allied
        // superweapons stay silent.
        if (e.house == me || !world.is_enemy(me, e.house)) break;
        static const char* const kDetected[] = {nullptr, "EVA_NuclearSiloDetected", "EVA_IronCurtainDetected",
                                                "EVA_WeatherDeviceReady", "EVA_ChronosphereDetected"};
        if (e.type >= 1 && e.type <= 4) audio_.eva(kDetected[e.type]);
        break;
      }
      case 2: {
        if (e.house != me) break;
        static const char* const kReady[] = {nullptr, "EVA_NuclearMissileReady", "EVA_IronCurtainReady",
                                             "EVA_LightningStormReady", "EVA_ChronosphereReady", nullptr,
                                             "EVA_ReinforcementsReady", "EVA_ReinforcementsReady"};
        // The range check guards the table, and the null test keeps type 5 silent. Types 6 and 7
        // share one announcement.
        if (e.type >= 1 && e.type <= 7 && kReady[e.type]) audio_.eva(kReady[e.type]);
        break;
      }
      case 3:
        // The take-off is shown at the event's second cell, and every house hears the launch
        // announced.
        fx_.spawn(gen_s("NukeTakeOff"), e.cell2_x, e.cell2_y, level_at(world, e.cell2_x, e.cell2_y),
                  20, -1);
        audio_.eva("EVA_NuclearMissileLaunched");
        pres_log(frame_, "fx superweapon launch");
        break;
      case 5: {
        std::string warhead = gen_s("NukeWarhead");
        if (warhead.empty()) warhead = "NUKE";
        std::string anim = rules_value(pres_upper(warhead), "AnimList");
        // Only the first animation of the list is used: "A,B" gives "A". Without a comma, find
        // returns npos and substr keeps the whole text.
        anim = pres_clean(anim.substr(0, anim.find(',')));
        const int level = level_at(world, e.cell_x, e.cell_y);
        if (const FxAnimType* t = fx_.spawn(anim, e.cell_x, e.cell_y, level, 0, -1))
          audio_.play_at(t->start_sound, e.cell_x, e.cell_y, "nuke detonation");
        pres_log(frame_, "fx superweapon " + anim);
        break;
      }
      case 6:
        if (e.type == 2) {
          fx_.spawn(gen_s("IronCurtainInvokeAnim"), e.cell_x, e.cell_y,
                    level_at(world, e.cell_x, e.cell_y), 0, -1);
          audio_.eva("EVA_IronCurtainActivated");
        } else if (e.type == 4 || e.type == 5) {
          // Types 4 and 5 show both ends of the transfer: one blast at the first cell and another
          // at the second.
          fx_.spawn(gen_s("ChronoBlast"), e.cell_x, e.cell_y, level_at(world, e.cell_x, e.cell_y), 0,
                    -1);
          fx_.spawn(gen_s("ChronoBlastDest"), e.cell2_x, e.cell2_y,
                    level_at(world, e.cell2_x, e.cell2_y), 0, -1);
          audio_.eva("EVA_ChronosphereActivated");
        } else if (e.type == 3) {
          fx_.spawn(gen_s("WeatherConClouds"), e.cell_x, e.cell_y,
                    level_at(world, e.cell_x, e.cell_y), 60, -1);
          audio_.eva("EVA_LightningStormCreated");
        }
        // Logged for every type, including those that match none of the branches above.
        pres_log(frame_, std::string("fx superweapon activated ") + superweapon_type_name(e.type));
        break;
      case 7: {
        const int level = level_at(world, e.cell_x, e.cell_y);
        if (const FxAnimType* t =
                fx_.spawn(gen_s("WeatherConBolts"), e.cell_x, e.cell_y, level, 0, -1))
          audio_.play_at(t->start_sound, e.cell_x, e.cell_y, "bolt");
        // The explosion is spawned even if the bolt was not, and the general lightning sound plays
        // in addition to the bolt's own start sound.
        fx_.spawn(gen_s("WeatherConBoltExplosion"), e.cell_x, e.cell_y, level, 0, -1);
        audio_.play_at(gen_s("LightningSounds"), e.cell_x, e.cell_y, "bolt");
        break;
      }
      case 8:
        if (e.house == me) audio_.eva("EVA_ReinforcementsHaveArrived");
        break;
      default:
        break;
    }
  }
}

}  // namespace qv7engine

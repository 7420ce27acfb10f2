// The general cue names and the unit half of the event-cue pass: infiltration lines, infantry
// sequence sounds, creation, complaints, repairs, sinking, crashing, turrets, bombs, flight and
// water, each from the difference between a unit now and at the last step.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/world/inf_anim.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_effects.h"
#include "render/pres_layers.h"
#include "render/pres_log.h"
#include "render/pres_state.h"

namespace qv7engine {

namespace {

// The [AudioVisual] keys of crate_sounds_, in its order.
constexpr const char* kCueCrateKeys[] = {"CrateMoneySound", "CrateRevealSound", "CrateFireSound",
                                         "CrateArmourSound", "CrateSpeedSound", "CrateUnitSound",
                                         "CratePromoteSound"};
// The land class of a beach in the World's land speed table.
constexpr int kCueBeachLand = 6;

// The infiltrator lines are spoken in list order; a null owner means the building's owner hears
// nothing.
struct CueInfiltrationLines {
  std::vector<const char*> infiltrator;
  const char* owner;
};

// Any purpose without a case of its own, 3 among them, gives the infiltrator the plain line and
// leaves owner null.
CueInfiltrationLines cue_infiltration_lines(int purpose) {
  switch (purpose) {
    case 1: return {{"EVA_BuildingInfCashStolen"}, "EVA_CashStolen"};
    case 2: return {{"EVA_BuildingInfiltrated", "EVA_EnemyBasePoweredDown"}, "EVA_PowerSabotaged"};
    case 4: return {{"EVA_BuildingInfiltrated"}, "EVA_TechnologyStolen"};
    case 5: return {{"EVA_BuildingInfRadarSabotaged"}, "EVA_RadarSabotaged"};
    case 6:
    case 7:
    case 8: return {{"EVA_BuildingInfiltrated", "EVA_NewTechnologyAcquired"}, "EVA_TechnologyStolen"};
    default: return {{"EVA_BuildingInfiltrated"}, nullptr};
  }
}

// A death clock of zero or more is running, and alive can still be true meanwhile, which is why
// cue_live tests both.
bool cue_dying(const Unit& u) { return u.death_clock >= 0; }
bool cue_live(const Unit& u) { return u.alive && !cue_dying(u); }

// Cells by which (x, y) lies outside the foundation of b, the larger of the two axes.
int cue_chebyshev(const Building& b, int x, int y) {
  // Zero inside the foundation. With cell_x 10 and width 3 the building covers 10 to 12, so x = 14
  // gives 2 and x = 9 gives 1.
  const int dx = x < b.cell_x                 ? b.cell_x - x
                 : x > b.cell_x + b.width - 1 ? x - (b.cell_x + b.width - 1)
                                              : 0;
  const int dy = y < b.cell_y                  ? b.cell_y - y
                 : y > b.cell_y + b.height - 1 ? y - (b.cell_y + b.height - 1)
                                               : 0;
  return std::max(dx, dy);
}

// The flier test comes first, so a unit flagged both flier and vehicle is matched as a flier;
// factory kind 2 serves both.
bool cue_factory_fits(const Unit& u, int factory) {
  if (u.flier) return factory == 4 || factory == 2;
  if (u.vehicle) return factory == 2 || factory == 3;
  return factory == 1;
}

}  // namespace

// Called on each tick, but it does its work once and only after rules_ini_ is set; until then
// cues_loaded_ stays false and the next tick tries again.
void Presentation::w5_init_once() {
  if (cues_loaded_ || !rules_ini_) return;
  cues_loaded_ = true;
  auto av = [&](const char* key) { return pres_clean(rules_ini_->get("AudioVisual", key, "")); };
  cheer_sound_ = av("CheerSound");
  building_repaired_sound_ = av("BuildingRepairedSound");
  building_garrisoned_sound_ = av("BuildingGarrisonedSound");
  for (std::size_t i = 0; i < crate_sounds_.size(); ++i) crate_sounds_[i] = av(kCueCrateKeys[i]);
  heal_crate_sound_ = av("HealCrateSound");
  // The key is also accepted in the General section, read only when AudioVisual gives nothing.
  if (heal_crate_sound_.empty()) heal_crate_sound_ = pres_clean(rules_ini_->get("General", "HealCrateSound", ""));
  sinking_sound_ = av("SinkingSound");
  repair_bridge_sound_ = av("RepairBridgeSound");
  // The count keeps the full length of the list although only the first two names are stored, so
  // it can exceed the two slots and must not be used to index them.
  const std::vector<std::string> ticks = w5_split(av("CreditTicks"));
  credit_tick_count_ = std::int32_t(ticks.size());
  if (!ticks.empty()) credit_tick_sounds_[0] = ticks[0];
  if (ticks.size() >= 2) credit_tick_sounds_[1] = ticks[1];
  yellow_ratio_ = fx_condition(*rules_ini_, "ConditionYellow", 0.5);
  for (const std::string* s : {&cheer_sound_, &building_repaired_sound_, &building_garrisoned_sound_,
                               &heal_crate_sound_, &sinking_sound_, &repair_bridge_sound_,
                               &credit_tick_sounds_[0], &credit_tick_sounds_[1]})
    audio_.ensure_sound(*s);
  for (const std::string& s : crate_sounds_) audio_.ensure_sound(s);
  // The callback reads world_ and the local house when a sound is tested, not now, so a later
  // change of either takes effect by itself. Without a world everything is audible; with fog of
  // war a cell must be visible at present, otherwise having been explored is enough.
  audio_.audible_ = [this](int x, int y) {
    if (!world_) return true;
    return world_->fog_of_war_ ? world_->visible_at(g_local_house, x, y)
                               : world_->explored_at(g_local_house, x, y);
  };
}

// Sounds of one infantry sequence, parsed on first request and then kept under a key such as
// "E1#4". An empty list is stored too, so a type without sequence sounds is not parsed again at
// every step change.
const std::vector<Presentation::SeqSound>& Presentation::seq_sounds(const std::string& type,
                                                                     int sequence) {
  const std::string key = type + "#" + std::to_string(sequence);
  if (auto it = seq_sounds_.find(key); it != seq_sounds_.end()) return it->second;
  std::vector<SeqSound> list;
  const std::string seq = art_value(type, "Sequence");
  if (!seq.empty()) {
    // The art value is read as pairs of step and sound separated by blanks, two pairs at most: "3
    // StepA 7 StepB" gives StepA at step 3 and StepB at step 7. A step with no sound after it is
    // dropped.
    std::istringstream tokens(art_value(seq, std::string(inf_seq_name(sequence)) + "Sounds"));
    std::string frame, sound;
    while (list.size() < 2 && tokens >> frame >> sound) {
      list.push_back({std::atoi(frame.c_str()), sound});
      audio_.ensure_sound(sound);
    }
  }
  return seq_sounds_.emplace(key, std::move(list)).first->second;
}

// Steps every unit once per tick and then the buildings. unit_cues_ runs parallel to world.units()
// by index and only grows, so a unit has to keep its index for its remembered state to stay its
// own.
void Presentation::w5_tick(const World& world, const BuildingAssets& assets) {
  if (!audio_system_) return;
  w5_init_once();
  const std::vector<Unit>& units = world.units();
  if (unit_cues_.size() < units.size()) unit_cues_.resize(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) unit_cue_step(world, assets, int(i));
  building_cue_pass(world, assets);
}

// Compares the unit with what its UnitCue recorded a step ago, then overwrites the record. The
// first sight of a unit only seeds the transition state, apart from a possible creation sound;
// later sights go through unit_cue_changes.
void Presentation::unit_cue_step(const World& world, const BuildingAssets& assets, int index) {
  const Unit& u = world.units()[std::size_t(index)];
  UnitCue& c = unit_cues_[std::size_t(index)];
  const double x = u.pos_x, y = u.pos_y;
  // The name used for the rules lookups is the target type's name when it has one, otherwise the
  // plain type name.
  const std::string& n = u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
  const bool live = cue_live(u);
  const int me = g_local_house;
  const int buildings = int(world.buildings().size());

  // A unit that was alive a step ago and is now gone without a death clock, while it had an enter
  // target, counts as having gone into the building. The target and purpose are those of the last
  // step, so this has to run before they are overwritten below.
  if (c.seen && c.infiltrating >= 0 && !u.alive && !cue_dying(u) && c.was_alive &&
      c.infiltrating < buildings) {
    pres_log(frame_, "infiltrated b" + std::to_string(c.infiltrating) + " purpose=" + std::to_string(c.purpose));
    const CueInfiltrationLines lines = cue_infiltration_lines(c.purpose);
    // The two house tests are independent: the local player hears the owner line, the infiltrator
    // lines or neither, depending on which side is his.
    if (world.buildings()[std::size_t(c.infiltrating)].house == me && lines.owner)
      audio_.eva(lines.owner);
    if (u.house == me)
      for (const char* line : lines.infiltrator) audio_.eva(line);
  }
  const int seq = u.anim.seq, frame = u.anim.seq_step;
  // Sounds are looked up only when the sequence or its step has changed, so a unit holding one
  // step over several ticks does not repeat them.
  if (u.infantry && u.anim.has_sequences && u.alive && seq >= 0 &&
      (seq != c.last_sequence || frame != c.last_frame)) {
    const std::vector<SeqSound>& list = seq_sounds(u.type_name, seq);
    if (!list.empty()) {
      // The step is reduced modulo the sequence length, so a looping sequence sounds again on each
      // round: with 6 frames, step 8 matches a sound set for frame 2. The floor of 1 avoids a
      // modulo by zero, and with a length of 1 only sounds for frame 0 can match.
      int count = 1;
      if (auto t = world.inf_tables_.tables.find(u.type_name); t != world.inf_tables_.tables.end() &&
                                                               seq < kInfSequenceCount)
        count = std::max(1, t->second.seqs[std::size_t(seq)].count);
      for (const SeqSound& s : list)
        if (s.frame == frame % count) audio_.play_at(s.sound, x, y, "sequence sound");
    }
  }
  c.last_sequence = seq;
  c.last_frame = frame;
  c.was_alive = u.alive;
  c.infiltrating = u.enter_target;
  c.purpose = u.infiltrate_purpose;

  if (!c.seen) {
    c.seen = true;
    // Units first seen before cue_pass_ready_ is set appear silently, so those already present do
    // not all sound as if just built.
    if (cue_pass_ready_ && live && assets.loaded) {
      for (const Building& b : world.buildings()) {
        if (!b.alive || b.state == kBuildingDestroyed || b.house != u.house) continue;
        if (b.type < 0 || std::size_t(b.type) >= assets.types.size()) continue;
        if (!cue_factory_fits(u, assets.types[std::size_t(b.type)].factory_kind)) continue;
        // A new unit counts as produced when it stands within two cells of a standing building of
        // its own house whose factory kind suits it. The break after the first such building keeps
        // it to one sound.
        if (cue_chebyshev(b, u.cell_x, u.cell_y) > 2) continue;
        std::string sound = w5_bld_key(n, "CreateSound");
        if (sound.empty())
          sound = w6_av(u.flier     ? "CreateAircraftSound"
                        : u.vehicle ? "CreateUnitSound"
                                    : "CreateInfantrySound");
        w6_play(sound, x, y, "create");
        break;
      }
    }
    // Seeded from the current state, so a unit first seen with a bomb, in the air or in water does
    // not sound as if that had just happened.
    c.bomb_attached = u.bomb_frame >= 0;
    c.airborne = u.flier && u.altitude > 0 && live && !u.air_naval.crashing;
    c.in_water = u.alive && !u.flier && !u.vehicle && u.carrier < 0 && u.on_deck == 0 &&
                 unit_in_water(world, u);
  } else {
    unit_cue_changes(world, assets, index);
  }
  // Stored only after unit_cue_changes, which needs the values of the previous step to detect its
  // edges.
  c.last_strength = u.strength;
  c.was_sinking = u.air_naval.sinking;
  c.was_crashing = u.air_naval.crashing;
  c.last_turret = u.turret_facing;
  c.last_x = x;
  c.last_y = y;
}

// Beach cells count as water as well, but only when the World's land speed table is armed.
bool Presentation::unit_in_water(const World& world, const Unit& u) const {
  if (world.cell_is_water(u.cell_x, u.cell_y)) return true;
  return world.land_speed_armed_ && world.speed_land_at(u.cell_x, u.cell_y) == kCueBeachLand;
}

void Presentation::unit_cue_changes(const World& world, const BuildingAssets& assets, int index) {
  const Unit& u = world.units()[std::size_t(index)];
  UnitCue& c = unit_cues_[std::size_t(index)];
  const double x = u.pos_x, y = u.pos_y;
  const std::string& n = u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
  const bool live = cue_live(u);
  const int me = g_local_house;
  const UnitVoices& v = voices_at(world.units(), std::size_t(index));

  // Sounds when strength falls from above the yellow ratio to it or below. With a ratio of 0.5 and
  // a maximum of 100, a drop from 60 to 50 qualifies and one from 50 to 40 does not; a killing hit
  // is excluded by the strength test.
  if (u.house == me && live && u.max_strength > 0 && u.strength > 0 &&
      u.strength < c.last_strength && !v.feedback.empty() &&
      double(c.last_strength) / u.max_strength > yellow_ratio_ &&
      yellow_ratio_ >= double(u.strength) / u.max_strength) {
    // Advances a linear congruential generator and speaks in about 30 of 100 cases. The shift
    // drops the low bits, which repeat with short periods in such a generator.
    feedback_seed_ = feedback_seed_ * 1103515245u + 12345u;
    if ((feedback_seed_ >> 8) % 100 < 30) audio_.play_at(pick_report(v.feedback), x, y, "feedback");
  }
  // Reaching full strength counts as a repair only for a local vehicle within one cell of a unit
  // repair building of its house; healing elsewhere is silent. The line is spoken only if
  // radar_event accepts the event.
  if (u.house == me && live && u.strength >= u.max_strength && c.last_strength > 0 &&
      c.last_strength < u.max_strength && u.vehicle && assets.loaded) {
    for (const Building& b : world.buildings()) {
      if (!b.alive || b.state == kBuildingDestroyed || b.house != me) continue;
      if (b.type < 0 || std::size_t(b.type) >= assets.types.size()) continue;
      if (!assets.types[std::size_t(b.type)].unit_repair || cue_chebyshev(b, u.cell_x, u.cell_y) > 1) continue;
      if (radar_event(8, x, y)) audio_.eva("EVA_UnitRepaired");
      break;
    }
  }
  // On the first step of sinking, the position, facings, house and type are recorded for the
  // sinking hull.
  if (u.air_naval.sinking && !c.was_sinking) {
    g_pres_sinkers.push_back(
        {index, g_pres_tick, x, y, u.height, u.body_facing, u.turret_facing, u.house, u.type_name});
    ++event_counts_["sinking hull"];
    audio_.play_at(v.voice_sinking, x, y, "voice sinking");
    c.wreck_loop = w5_loop(v.sinking_sound.empty() ? sinking_sound_ : v.sinking_sound, x, y, "sinking");
  }
  if (u.air_naval.crashing && !c.was_crashing) {
    audio_.play_at(v.voice_crashing, x, y, "voice crashing");
    c.wreck_loop = w5_loop(v.crashing_sound, x, y, "crashing");
  }
  // Sinking and crashing share one loop handle, with 0 meaning none. It follows the unit while it
  // is alive and going down, and is stopped once that ends; a loop that can no longer be updated
  // is forgotten.
  if (c.wreck_loop != 0) {
    if (u.alive && (u.air_naval.sinking || u.air_naval.crashing)) {
      if (!audio_.update_loop(c.wreck_loop, x, y)) c.wreck_loop = 0;
    } else {
      audio_.stop_loop(c.wreck_loop);
      c.wreck_loop = 0;
    }
  }
  // The small tolerance keeps rounding noise in the facing from counting as rotation.
  if (!v.turret_rotate_sound.empty())
    w5_turret(c.turret_loop, live && std::fabs(u.turret_facing - c.last_turret) > 0.000001,
              v.turret_rotate_sound, x, y);
  // The impact comes when a unit that was crashing a step ago has died or ceased to crash. The
  // latch is needed because a dead unit may keep its crashing flag and would otherwise sound at
  // every step.
  if (c.was_crashing && !c.impact_played && (!u.alive || !u.air_naval.crashing)) {
    c.impact_played = true;
    const bool water = world.cell_is_water(u.cell_x, u.cell_y);
    const char* key = water ? "ImpactWaterSound" : "ImpactLandSound";
    const std::string& own = w5_bld_key(n, key);
    w6_play(own.empty() ? w6_av(key) : own, x, y, water ? "impact water" : "impact land");
  }
  w6_bomb(c.bomb_attached, c.bomb_loop, live && u.bomb_frame >= 0, x, y);
  // airborne remembers the last step, giving a take off edge, a stretch in which the loop follows
  // the unit, and an edge on leaving flight. Starting to crash also ends flight.
  if (u.flier) {
    const bool flying = u.altitude > 0 && live && !u.air_naval.crashing;
    if (flying && !c.airborne) {
      w6_play(w5_bld_key(n, "AuxSound1"), x, y, "take off");
      const std::string& move = w5_bld_key(n, "MoveSound");
      // A loop is started only when none is held, as overwriting the handle would leave the old
      // one with nothing to stop it.
      if (!move.empty() && c.flight_loop == 0) {
        pres_log(frame_, "sound " + move + " (flight loop)");
        ++event_counts_["flight loop"];
        c.flight_loop = audio_.loop_at(move, x, y);
      }
      c.airborne = true;
    } else if (flying) {
      if (c.flight_loop != 0 && !audio_.update_loop(c.flight_loop, x, y)) c.flight_loop = 0;
    } else if (c.airborne) {
      // Only a live unit that reached the ground makes the landing sound; one that died or began
      // to crash just loses its loop.
      if (u.altitude <= 0 && live && !u.air_naval.crashing)
        w6_play(w5_bld_key(n, "AuxSound2"), x, y, "landing");
      if (c.flight_loop != 0) audio_.stop_loop(c.flight_loop);
      c.flight_loop = 0;
      c.airborne = false;
    }
  }
  // A carried unit is skipped and keeps its old in_water value, so after unloading it is compared
  // with the state before boarding: boarded on land and put down in water, it plays the enter
  // sound.
  if (u.carrier < 0) {
    if (!u.alive) {
      c.in_water = false;
    } else if (u.flier || u.vehicle || u.on_deck != 0) {
      // Covers a unit that climbs from water onto a bridge deck, where the cell below may still be
      // water.
      if (c.in_water && !cue_dying(u)) w6_play(w5_bld_key(n, "LeaveWaterSound"), x, y, "leave water");
      c.in_water = false;
    } else {
      // A dying unit updates its state without a sound.
      const bool water = unit_in_water(world, u);
      if (water != c.in_water && !cue_dying(u))
        w6_play(w5_bld_key(n, water ? "EnterWaterSound" : "LeaveWaterSound"), x, y,
                water ? "enter water" : "leave water");
      c.in_water = water;
    }
  }
}

}  // namespace qv7engine

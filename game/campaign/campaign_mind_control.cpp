// In a campaign mission the runtime, not the World, completes a mind-control capture: the
// World's combat only marks the unit a controller's shot hit. The runtime decides whether the
// capture takes place, remembers the first owner, hands units back when their controller is
// lost, and lets a computer house decide what a unit it captured does.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/mind_control.h"
#include "engine/world/world.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

// Tracks and teams use -1 for "none", so every stored index passes through this test before it is
// used.
bool mind_control_index(std::size_t size, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

// A parachute is not a holder: the unit hanging from it stays under control.
bool mind_control_in_holder(const Unit& u) {
  return u.carrier >= 0 && u.carrier != World::kParachuteCarrier;
}

// The text after the value, such as a trailing comment in the rules, is cut off before the callers
// turn it into numbers.
std::string mind_control_general(const qv7assets::Ini* rules, const char* key, const char* fallback) {
  return camp::trim_comment(rules ? rules->get("General", key, fallback) : std::string(fallback));
}

// The added comma lets the last number end like the others. Empty fields are skipped rather than
// counted as zero, so "75,,5" gives two weights, 75 and 5, and later decisions move up by one.
std::vector<int> mind_control_weights(const std::string& list) {
  std::vector<int> weights;
  const std::string text = list + ",";
  std::size_t from = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', from)) {
    if (comma > from) weights.push_back(std::atoi(text.substr(from, comma - from).c_str()));
    from = comma + 1;
  }
  return weights;
}

// The same capture in a replay gives the same roll: it hangs only on the frame and the unit.
int mind_control_roll(int frame, int unit) {
  // Unsigned arithmetic wraps around by definition, so the mix gives the same value on every
  // platform. The remainder plus one keeps the roll between 1 and 100.
  std::uint32_t x = (static_cast<std::uint32_t>(frame) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(unit) * 0x9E37u) ^
                    0x9E3779B9u;
  x = (x ^ (x >> 15)) * 0x2C1B3C6Du;
  x = x ^ (x >> 12);
  return static_cast<int>(x % 100u) + 1;
}

// The first weights are cumulative bounds on the roll; the last one takes the rest.
int mind_control_decision(const std::vector<int>& weights, int roll) {
  if (weights.empty()) return 0;
  int sum = 0;
  for (std::size_t i = 0;; ++i) {
    if (i + 1 >= weights.size()) return static_cast<int>(i + 1);
    sum += weights[i];
    // A longer list still ends at decision 6, whatever the roll.
    if (i + 1 == 6 || sum >= roll) return static_cast<int>(i + 1);
  }
}

}  // namespace

// Ends one hold from both sides: the controller's list and the unit's own link. The unit then
// returns to its first owner if it is alive and one is recorded. With decide set, a computer
// owner's unit also gets a new task; a swap for a fresh capture passes false.
void CampaignRuntime::mc_free(int controller, int unit, bool decide) {
  World& world = *world_;
  if (world.valid_unit(controller))
    std::erase(world.units_[static_cast<std::size_t>(controller)].w7.controlled, unit);
  if (!mind_control_index(unit_tracks_.size(), unit)) return;
  Unit& u = world.units_[static_cast<std::size_t>(unit)];
  // A list entry can be out of date. If another controller holds the unit by now, its link and
  // first owner must stay as they are.
  if (mind_controller_of(u) != controller) return;
  mind_controller_of(u) = -1;
  Track& track = unit_tracks_[static_cast<std::size_t>(unit)];
  const int owner = track.prior_owner;
  // Cleared before the early return, so a later capture records its own first owner instead of
  // finding this one.
  track.prior_owner = -1;
  if (owner < 0 || !u.alive_not_dying()) return;
  world.set_unit_owner(unit, owner);
  if (!decide || world.human_commanded(owner) || !mind_control_index(unit_tracks_.size(), controller)) return;
  // The old team must forget the unit before it is given a new task, or it would be a member and a
  // hunter at once.
  if (mind_control_index(teams_.size(), track.team)) std::erase(teams_[static_cast<std::size_t>(track.team)].members, unit);
  track.team = -1;
  track.hunting = false;
  decide_unit_fate(controller, unit, false);
}

// Used for a fresh capture and for a unit that was just handed back. The state of the controller's
// house chooses the weight list, the roll picks from it, and the controller's team may override
// the result. Money is tested first, then power, then the unit's health, so a poor house uses the
// low-money list even when its power is low too.
void CampaignRuntime::decide_unit_fate(int controller, int unit, bool captured) {
  World& world = *world_;
  if (!world.valid_unit(controller) || !world.valid_unit(unit)) return;
  const int house = world.units_[static_cast<std::size_t>(controller)].house;
  const double money = world.ai_enabled(house) ? world.ai_credits(house) : world.credits(house);
  const Unit& u = world.units_[static_cast<std::size_t>(unit)];
  const char* key = "AICaptureNormal";
  const char* fallback = "75,5,5,15";
  // The mark itself is not low: with the default of 2000, a house holding 1999 is short of money
  // and one holding 2000 is not.
  if (money < std::atof(mind_control_general(rules_ini_, "AICaptureLowMoneyMark", "2000").c_str())) {
    key = "AICaptureLowMoney";
    fallback = "15,75,5,5";
  } else if (world.house_low_power(house)) {
    key = "AICaptureLowPower";
    // The maximum is tested first because it is the divisor. With the default mark of .25, a unit
    // at 49 of 200 counts as wounded and one at 50 does not.
    fallback = "15,5,75,5";
  } else if (u.max_strength > 0 &&
             static_cast<double>(u.strength) / static_cast<double>(u.max_strength) <
                 std::atof(
                     mind_control_general(rules_ini_, "AICaptureWoundedMark", ".25").c_str())) {
    key = "AICaptureWounded";
    fallback = "15,40,40,5";
  }
  const int roll = mind_control_roll(frame_, unit);
  int decision = mind_control_decision(mind_control_weights(mind_control_general(rules_ini_, key, fallback)), roll);

  const int team = mind_control_index(unit_tracks_.size(), controller) ? unit_tracks_[static_cast<std::size_t>(controller)].team : -1;
  const bool has_team = mind_control_index(teams_.size(), team);
  if (has_team) {
    const int type = teams_[static_cast<std::size_t>(team)].type;
    if (mind_control_index(teams_data_.teams.size(), type)) {
      const std::string& section = teams_data_.teams[static_cast<std::size_t>(type)].id;
      // A nonzero MindControlDecision in the team's map section replaces the rolled decision.
      // Zero, a missing key or text that is no number keeps the roll.
      if (const int m = std::atoi(map_ini_.get(section, "MindControlDecision", "0").c_str()); m != 0) decision = m;
    }
  }

  // Decision 5 leaves the unit without a task, and 1 puts it into the controller's team. That
  // needs a fresh capture and an existing team; a released unit that rolls 1 hunts, as it does for
  // the other decisions.
  const char* word = "hunt";
  Track* track = mind_control_index(unit_tracks_.size(), unit) ? &unit_tracks_[static_cast<std::size_t>(unit)] : nullptr;
  if (decision == 5) {
    word = "none";
  } else if (decision == 1 && captured && has_team) {
    teams_[static_cast<std::size_t>(team)].members.push_back(unit);
    if (track) track->team = team;
    word = "team";
  } else if (track) {
    track->hunting = true;
  }
  char line[120];
  std::snprintf(line, sizeof line, "[camp] f%ld capture fate unit=%d roll=%d decision=%d -> %s", static_cast<long>(frame_),
                unit, roll, decision, word);
  log_.emplace_back(line);
}

// For each unit this first cleans its list of held units, then either lets it act as a controller
// or, when it is dead, carried or warped, ends its holds. The cleaning comes first so that the
// capacity test in control_step counts only units that are really held.
void CampaignRuntime::poll_mind_control() {
  World& world = *world_;
  for (std::size_t k = 0; k < unit_tracks_.size(); ++k) {
    const int self = static_cast<int>(k);
    // Held units that died, or went where the controller cannot follow.
    const std::vector<std::int32_t> held = world.units_[k].w7.controlled;
    // The loop runs over a copy because mc_free and the erase below change the live list.
    for (const std::int32_t c : held) {
      if (!world.valid_unit(c)) continue;
      Unit& held_unit = world.units_[static_cast<std::size_t>(c)];
      if (held_unit.alive_not_dying() && mind_controller_of(held_unit) == self) {
        if (mind_control_in_holder(held_unit) || held_unit.garrisoned >= 0) mc_free(self, c, true);
        continue;
      }
      std::erase(world.units_[k].w7.controlled, c);
      // Alive but linked elsewhere: only this stale entry goes, while the records of the current
      // hold remain.
      if (held_unit.alive_not_dying()) continue;
      if (mind_control_index(unit_tracks_.size(), c)) unit_tracks_[static_cast<std::size_t>(c)].prior_owner = -1;
      if (mind_controller_of(held_unit) == self) mind_controller_of(held_unit) = -1;
    }
    Track& track = unit_tracks_[k];
    const std::vector<std::int32_t>& list = world.units_[k].w7.controlled;
    // The track mirrors the newest captive only, or -1 for none; mind_control_pairs reads it.
    track.controlled = list.empty() ? -1 : list.back();

    const Unit& w = world.units_[k];
    if (w.alive_not_dying() && !mind_control_in_holder(w) && w.warp_remaining <= 0) {
      // A controller marked as gone makes no new captures, yet it keeps the units it already
      // holds.
      if (!track.gone) control_step(k);
      continue;
    }
    // The hold ends: every held unit goes back to its first owner.
    const std::vector<std::int32_t> released = world.units_[k].w7.controlled;
    // The same steps as mc_free with decide set, again over a copy. The owner is read before it is
    // cleared, and set_unit_owner comes before the fate so that the unit already belongs to its
    // old house when the task is set.
    for (const std::int32_t e : released) {
      std::erase(world.units_[k].w7.controlled, e);
      if (!mind_control_index(unit_tracks_.size(), e)) continue;
      Unit& freed = world.units_[static_cast<std::size_t>(e)];
      if (mind_controller_of(freed) != self) continue;
      mind_controller_of(freed) = -1;
      Track& freed_track = unit_tracks_[static_cast<std::size_t>(e)];
      const int owner = freed_track.prior_owner;
      freed_track.prior_owner = -1;
      if (owner < 0 || !freed.alive_not_dying()) continue;
      world.set_unit_owner(e, owner);
      // A person's unit goes back without a task, since its player commands it.
      if (world.human_commanded(owner)) continue;
      if (mind_control_index(teams_.size(), freed_track.team))
        std::erase(teams_[static_cast<std::size_t>(freed_track.team)].members, e);
      freed_track.hunting = false;
      freed_track.team = -1;
      decide_unit_fate(self, e, false);
    }
    world.units_[k].w7.controlled.clear();
    unit_tracks_[k].controlled = -1;
    // A hit still waiting here is dropped, so it cannot turn into a capture when the controller
    // becomes active again.
    world.units_[k].w7.psionic_target = -1;
  }
}

// One pair of controller and unit at most for each controller: one holding three units appears
// once, with the last captured.
std::vector<std::pair<int, int>> CampaignRuntime::mind_control_pairs() const {
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t k = 0; k < unit_tracks_.size(); ++k)
    if (unit_tracks_[k].controlled >= 0) pairs.emplace_back(static_cast<int>(k), unit_tracks_[k].controlled);
  return pairs;
}

// Runs once per poll for an active unit. It tells the World whether the unit is a controller,
// drops targets it cannot take, and then turns the hit the combat marked into a capture.
void CampaignRuntime::control_step(std::size_t k) {
  World& world = *world_;
  const int self = static_cast<int>(k);
  Unit& w = world.units_[k];
  // The World's combat hands a controller's primary shots over as captures only when it knows
  // the unit for one; the rules say so only here.
  w.mind_control = mind_controller(unit_tracks_[k].type);
  if (!w.mind_control) return;
  // A capacity of zero or less counts as one.
  const bool full = !w.w7.type_w7.infinite_mind_control &&
                    w.w7.controlled.size() >=
                        static_cast<std::size_t>(std::max(w.w7.type_w7.mind_control_capacity, 1));

  // A target that cannot be taken over is dropped; so is an uncommitted one while full.
  if (const int t = w.target_unit; t >= 0) {
    if (world.valid_unit(t) &&
        (!world.psionic_target_ok(t) ||
         world.units_[static_cast<std::size_t>(t)].air_naval.curtain_frames > 0 ||
         (mind_controller_of(world.units_[static_cast<std::size_t>(t)]) != self &&
          mind_controller_of(world.units_[static_cast<std::size_t>(t)]) >= 0))) {
      w.target_unit = -1;
      w.attack_ordered = false;
    } else if (full && !w.attack_ordered) {
      // An ordered target stays even while full, which lets a controller with room for one
      // exchange its captive.
      w.target_unit = -1;
    }
  }

  const int c = w.w7.psionic_target;
  // The mark is used up whatever happens next, so one hit gives one attempt.
  w.w7.psionic_target = -1;
  if (!world.valid_unit(c)) return;
  {
    const Unit& target = world.units_[static_cast<std::size_t>(c)];
    // Checked again because the unit may have died, boarded something or changed hands since the
    // shot.
    if (!target.alive_not_dying() || mind_control_in_holder(target) || target.house == w.house ||
        target.flier || !world.psionic_target_ok(c) || target.air_naval.curtain_frames > 0 ||
        mind_controller_of(target) >= 0)
      return;
  }
  if (full) {
    // With room for two or more, a full controller refuses the new unit. With room for one, the
    // old captive is released first and without a new task.
    if (w.w7.type_w7.mind_control_capacity >= 2) return;
    mc_free(self, world.units_[k].w7.controlled.front(), false);
  }

  const int house = world.units_[k].house;
  const int prior = world.units_[static_cast<std::size_t>(c)].house;
  Track* captured = mind_control_index(unit_tracks_.size(), c) ? &unit_tracks_[static_cast<std::size_t>(c)] : nullptr;
  if (captured) {
    // An owner already recorded is kept, so the unit returns to its first house and not to one
    // that held it in between.
    if (captured->prior_owner < 0) captured->prior_owner = prior;
    raise_attacked(*captured, prior, house);
  }
  world.set_unit_owner(c, house);
  if (captured) {
    if (mind_control_index(teams_.size(), captured->team))
      std::erase(teams_[static_cast<std::size_t>(captured->team)].members, c);
    captured->team = -1;
    captured->hunting = false;
  }
  // The link is written on both sides, here and in the controller's list below. poll_mind_control
  // removes list entries whose unit does not point back.
  mind_controller_of(world.units_[static_cast<std::size_t>(c)]) = self;
  Unit& controller = world.units_[k];
  controller.w7.controlled.push_back(c);
  unit_tracks_[k].controlled = c;
  controller.target_unit = -1;
  controller.attack_ordered = false;
  char line[120];
  std::snprintf(line, sizeof line, "[camp] f%ld mind control unit=%d %s house %d -> %d", static_cast<long>(frame_), c,
                captured ? captured->type.c_str() : "", prior, house);
  log_.emplace_back(line);
  if (!world.human_commanded(house)) decide_unit_fate(self, c, true);
}

}  // namespace qv7engine

// The computer houses' team step: member upkeep, team creation by autocreation and AI
// triggers, recruiting, the team steps with their commands and stuck recovery, and the close of
// finished teams; with the two snapshots the pure decisions read.
#include <algorithm>

#include "engine/ai/ai_quarry.h"
#include "engine/world/cargo.h"
#include "engine/world/factory.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Limit on the summed dt a team may go without a new smallest distance to its target while members
// still move. A team whose live members have all stopped short of the target does not wait for it.
constexpr double kAiStallSeconds = 10;

bool ai_teams_listed(const std::vector<std::int32_t>& list, std::int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// Counts completed buildings only, so a factory still going up does not keep a queue running. An
// empty type list gives false.
bool World::ai_owns_active(int house, const std::vector<std::int32_t>& types) const {
  for (const Building& b : buildings_)
    if (b.alive && b.house == house && b.state == kBuildingComplete &&
        ai_teams_listed(types, b.type))
      return true;
  return false;
}

const std::vector<TeamInstance>* World::ai_team_state(int house) const {
  return ai_enabled(house) ? &ai_houses_[static_cast<std::size_t>(house)].teams : nullptr;
}

// A house without computer control gives -1, which keeps it apart from a house that has created 0
// teams.
std::int32_t World::ai_teams_created(int house) const {
  return ai_enabled(house) ? ai_houses_[static_cast<std::size_t>(house)].teams_created : -1;
}

const AiTriggerState* World::ai_trigger_state(int house) const {
  return ai_enabled(house) ? &ai_houses_[static_cast<std::size_t>(house)].triggers : nullptr;
}

// Sends the finished unit of one queue out of a factory and hands it to a team. When it returns
// false for want of a factory or because the launch failed, the item stays ready in the queue and
// the next step tries again.
bool World::ai_launch_unit_ready(int house, HouseAiRec& rec, int cat) {
  ProductionState& q = econ_slot(house).queues[cat];
  if (!q.ready) return false;
  const AiTeamConfig& tc = rec.config->team;
  // An item outside the roster launches nothing, but once a factory is found it still reaches
  // placed() below, so it does not hold up the queue.
  const bool valid = q.item >= 0 && static_cast<std::size_t>(q.item) < tc.unit_types.size();
  // Declared out here because the factories pointer may be set to it and is read after the branch
  // that fills it.
  std::vector<std::int32_t> airfields;
  const std::vector<std::int32_t>* factories = &tc.vehicle_factories;
  if (cat == 2) {
    factories = &tc.infantry_factories;
  } else if (valid) {
    const UnitTypeDef& def = tc.unit_types[static_cast<std::size_t>(q.item)];
    if (def.aircraft) {
      const auto& types = building_types();
      for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i].factory_kind == kFactoryAircraft) airfields.push_back(static_cast<std::int32_t>(i));
      factories = &airfields;
    } else if (def.naval) {
      factories = &tc.naval_factories;
    }
  }
  const int f = primary_factory(buildings_, *factories, house);
  if (f < 0) return false;
  if (valid) {
    const UnitTypeDef& def = tc.unit_types[static_cast<std::size_t>(q.item)];
    const int u = launch_unit(f, buildings_[static_cast<std::size_t>(f)].type, def.combat);
    if (u < 0) return false;
    Unit& unit = units_[static_cast<std::size_t>(u)];
    unit.roster_id = def.name;
    // Units that deploy into a building and harvesters are tested first, so neither is given to a
    // team here.
    if (unit.deploys_into >= 0) {
      order_deploy_mcv(u);
    } else if (def.harvester) {
      unit.harvester = true;
      unit.chrono_miner = def.teleport_harvester;
      unit.bale_capacity = def.storage > 0 ? def.storage : 20;
      unit.harvest_state = 1;
    } else {
      // The first forming or gathering team in list order that still lacks this type takes the
      // unit, and the break keeps it out of a second one. If a force asks for 3 and the team has
      // 2, the need is 1 and the unit joins; with 3 the need is 0 and the next team is tried.
      for (TeamInstance& t : rec.teams) {
        if ((t.state != kTeamForming && t.state != kTeamGathering) || ai_team_need(t, tc.aimd, q.item) <= 0) continue;
        t.members.push_back(u);
        // Kept index for index with members: ai_team_need counts this list, and the upkeep of dead
        // members erases the same position from both.
        t.member_types.push_back(q.item);
        // A gathering team may have had its move order already, so the newcomer is sent to the
        // meeting cell by itself.
        if (t.state == kTeamGathering) order_unit_move(u, t.target_x, t.target_y);
        break;
      }
    }
  }
  placed(econ_slot(house).queues[cat]);
  return true;
}

// Gathers what step_team needs to know of one team. It expects a fresh view: all_aboard is only
// ever cleared here, and the site and script fields are written only when the current step calls
// for them.
void World::ai_fill_team_view(int house, const HouseAiRec& rec, const TeamInstance& team, const BaseView& base,
                              TeamView& view) const {
  (void)house;
  view.members.reserve(team.members.size());
  for (std::int32_t m : team.members) {
    TeamMemberView mv;
    mv.unit = m;
    // An invalid unit still gets an entry with its default values, so view.members keeps the order
    // and length of team.members.
    if (valid_unit(m)) {
      const Unit& u = units_[static_cast<std::size_t>(m)];
      mv.live = u.alive_not_dying();
      mv.x = u.cell_x;
      mv.y = u.cell_y;
      // A carried unit is reported at its carrier's cell.
      if (valid_unit(u.carrier)) {
        mv.x = units_[static_cast<std::size_t>(u.carrier)].cell_x;
        mv.y = units_[static_cast<std::size_t>(u.carrier)].cell_y;
      }
      mv.idle = u.path_step >= static_cast<std::int64_t>(u.path.size()) && !ai_has_attack_target(u);
    }
    view.members.push_back(mv);
  }
  view.waypoints = rec.config->team.waypoints;
  const int transport = ai_team_transport(team);
  if (transport >= 0) {
    for (std::int32_t m : team.members) {
      if (m == transport || !unit_alive_not_dying(m)) continue;
      const Unit& u = units_[static_cast<std::size_t>(m)];
      // A member that cannot be loaded does not hold the transport back. One that can, but is
      // elsewhere, clears all_aboard; boarding is asked for only if it is neither inside another
      // carrier nor already on its way to this one.
      if (u.carrier == transport || !can_load(units_, transport, m, nullptr)) continue;
      view.all_aboard = false;
      if (u.carrier < 0 && u.boarding != transport) view.boarding_needed = true;
    }
  }
  view.base_x = base.base_x;
  view.base_y = base.base_y;
  view.enemy_x = base.enemy_x;
  view.enemy_y = base.enemy_y;
  const AimdData& aimd = rec.config->team.aimd;
  // Only a running team has a script step to look up. A step past the end of the script, as a skip
  // in ai_team_stuck_check can leave it, also stops here with the script fields untouched.
  if (team.state != kTeamRunning || team.type < 0 || static_cast<std::size_t>(team.type) >= aimd.team_types.size())
    return;
  const ScriptType& script =
      aimd.script_types[static_cast<std::size_t>(aimd.team_types[static_cast<std::size_t>(team.type)].script)];
  if (team.script_step < 0 || static_cast<std::size_t>(team.script_step) >= script.actions.size())
    return;
  const ScriptAction& act = script.actions[static_cast<std::size_t>(team.script_step)];
  // Searches for buildings start from the first live member in list order, or from the base when
  // no member is alive.
  int rx = base.base_x;
  int ry = base.base_y;
  for (const TeamMemberView& mv : view.members)
    if (mv.live) {
      rx = mv.x;
      ry = mv.y;
      break;
    }
  // Only the fact the current operation depends on is worked out, since each of these lookups is a
  // search of its own.
  switch (classify_op(act.action)) {
    case 0: view.quarry_present = ai_quarry_exists(house, rec, act.argument); break;
    case 1: view.quarry_present = ai_find_typed_building(house, rec, act.argument, true, rx, ry) >= 0; break;
    case 18: view.superweapon_state = ai_team_sw_state(house, rec, SuperweaponType::IronCurtain); break;
    case 19: view.superweapon_state = ai_team_sw_state(house, rec, SuperweaponType::ChronoSphere); break;
    case 4:
    case 5: {
      const int b = ai_find_typed_building(house, rec, act.argument, classify_op(act.action) == 4, rx, ry);
      if (b >= 0) {
        view.site_found = true;
        view.site_x = buildings_[static_cast<std::size_t>(b)].cell_x;
        view.site_y = buildings_[static_cast<std::size_t>(b)].cell_y;
      }
      break;
    }
    default: break;
  }
}

// Counts units and buildings by type for the trigger conditions. The unit lists are indexed by
// roster position and the building lists by building type; without a neutral house the two neutral
// lists stay empty.
void World::ai_fill_trigger_view(int house, const HouseAiRec& rec, TriggerView& view) const {
  const AiHouseConfig& cfg = rec.config;
  const std::size_t nu = cfg.team.unit_types.size();
  const std::size_t nb = cfg.building_types.size();
  view.own_units.assign(nu, 0);
  view.enemy_units.assign(nu, 0);
  view.own_buildings.assign(nb, 0);
  view.enemy_buildings.assign(nb, 0);
  view.neutral_units.clear();
  view.neutral_buildings.clear();
  const int neutral = neutral_house();
  if (neutral >= 0) {
    view.neutral_units.assign(nu, 0);
    view.neutral_buildings.assign(nb, 0);
  }
  // With a chosen enemy house only that house's things count as the enemy's. Without one every
  // hostile house counts, and while no houses are configured every owner but this house does.
  auto enemy_owner = [&](int owner) {
    if (rec.enemy_house >= 0) return owner == rec.enemy_house;
    if (owner == house) return false;
    return !houses_configured_ || is_enemy(house, owner);
  };
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    // Units riding in a carrier are left out of the counts, own and enemy alike.
    if (!u.alive_not_dying() || u.carrier >= 0) continue;
    const int type = ai_unit_type_of(rec, static_cast<int>(i));
    if (type < 0) continue;
    const auto k = static_cast<std::size_t>(type);
    if (u.house == house)
      ++view.own_units[k];
    else if (neutral >= 0 && u.house == neutral)
      ++view.neutral_units[k];
    else if (enemy_owner(u.house))
      ++view.enemy_units[k];
  }
  for (const Building& b : buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || b.type < 0 ||
        static_cast<std::size_t>(b.type) >= nb)
      continue;
    const auto k = static_cast<std::size_t>(b.type);
    if (b.house == house)
      ++view.own_buildings[k];
    else if (neutral >= 0 && b.house == neutral)
      ++view.neutral_buildings[k];
    else if (enemy_owner(b.house))
      ++view.enemy_buildings[k];
  }
  view.credits = ai_wallet(house);
  // Turns the difficulty scale round: 0 becomes 2, 1 stays 1 and 2 becomes 0.
  view.difficulty = 2 - cfg.difficulty;
  view.house_name = cfg.team.country;
  view.side = cfg.team.trigger_side;
  view.tech_level = cfg.team.house_level;
  view.charge_threshold = cfg.rules.minor_super_ready;
  // Stays at -1 when the house has no such superweapon, which differs from one that is present
  // with a charge of 0.
  view.iron_curtain_charge = -1;
  view.chronosphere_charge = -1;
  for (SuperweaponType t : sw_types(house)) {
    if (t == SuperweaponType::IronCurtain) view.iron_curtain_charge = sw_charge_fraction(house, t);
    if (t == SuperweaponType::ChronoSphere) view.chronosphere_charge = sw_charge_fraction(house, t);
  }
}

void World::step_ai_teams(double dt) {
  for (std::size_t k = 0; k < ai_houses_.size(); ++k) {
    if (!ai_houses_[k].enabled || !ai_houses_[k].config->team.enabled) continue;
    ai_step_teams_of(static_cast<int>(k), dt);
  }
}

// One house's step, in an order that matters: the dead leave before needs are counted, finished
// units join before idle ones are recruited, and production is asked only for what is lacking
// after that. Then every team is stepped.
void World::ai_step_teams_of(int house, double dt) {
  econ_slot(house);
  HouseAiRec& rec = ai_houses_[static_cast<std::size_t>(house)];
  const AiTeamConfig& tc = rec.config->team;
  const AimdData& aimd = tc.aimd;

  // Runs from the back so that an erase does not shift the positions still to be visited.
  for (TeamInstance& t : rec.teams)
    for (std::size_t i = t.members.size(); i-- > 0;)
      if (!unit_alive_not_dying(t.members[i])) {
        t.members.erase(t.members.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < t.member_types.size()) t.member_types.erase(t.member_types.begin() + static_cast<std::ptrdiff_t>(i));
      }

  for (int cat : {2, 3}) {
    HouseEcon& e = econ_slot(house);
    ProductionState& q = e.queues[cat];
    // A busy queue whose kind of factory is gone is cancelled. Each queue holds its own credits
    // figure, so the wallet that cancel returns is written to all of them.
    if (!q.busy() || ai_owns_active(house, cat == 2 ? tc.infantry_factories : tc.vehicle_factories)) continue;
    const double wallet = cancel(q);
    for (ProductionState& other : e.queues.q) other.credits = wallet;
  }
  ai_take_wallet(house);
  ai_launch_unit_ready(house, rec, 2);
  ai_launch_unit_ready(house, rec, 3);

  // The timer gains 15 per unit of dt, so a team_delay of 300 lets the house think once every 20
  // units. Time beyond the delay is dropped at the reset.
  rec.team_timer += 15 * dt;
  if (rec.team_timer >= tc.team_rules.team_delay) {
    rec.team_timer = 0;
    ai_team_think(house, rec);
  }

  // Taken after the launches and the thinking, so units that just joined a team are absent and
  // teams just created can recruit at once.
  std::vector<IdleUnitView> idle = ai_idle_units(house, rec);
  for (TeamInstance& t : rec.teams) {
    if (t.state != kTeamForming || idle.empty()) continue;
    const std::size_t before = t.members.size();
    recruit_idle(t, aimd, idle);
    // Recruits are appended, so those from index before onward are new. They leave the idle list,
    // or a later team could take the same unit.
    for (std::size_t i = before; i < t.members.size(); ++i)
      std::erase_if(idle, [&](const IdleUnitView& v) { return v.unit == t.members[i]; });
  }

  // Starting production changes only the money of what the view holds.
  BaseView base = make_ai_base_view(house, rec);
  ai_produce_for_teams(house, rec, base);
  // Without a team nothing below runs: the quarry list, a pass over every unit, is not made.
  if (rec.teams.empty()) return;
  // Production may have spent money since the base view was made.
  base.credits = ai_wallet(house);
  const AiQuarryIndex quarry_units(ai_quarry_units(house));
  // The index moves on only when the team stays: after an erase the next team already stands at i.
  // The state is read after the command has run, so a team that finishes in this step is closed in
  // this step.
  for (std::size_t i = 0; i < rec.teams.size();) {
    TeamInstance& t = rec.teams[i];
    TeamView view;
    ai_fill_team_view(house, rec, t, base, view);
    const TeamCommand cmd = step_team(t, view, aimd, rec.team_rng, dt, tc.team_rules.release_unfilled);
    ai_execute_team_command_with(house, rec, t, cmd, &quarry_units);
    if (t.state == kTeamGathering || t.state == kTeamRunning) {
      ai_team_stuck_check(t, base, rec.team_rng, dt);
      ++i;
    } else if (t.state == kTeamFinished) {
      ai_close_team(rec, t);
      rec.teams.erase(rec.teams.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// Decides which team types can be filled now, then may add one team by autocreation and up to two
// by a trigger.
void World::ai_team_think(int house, HouseAiRec& rec) {
  const AiHouseConfig& cfg = rec.config;
  const AiTeamConfig& tc = cfg.team;
  const AimdData& aimd = tc.aimd;
  std::vector<bool> buildable(tc.unit_types.size(), false);
  const OwnedTypes owned(buildings_, cfg.building_types, house);
  for (std::size_t k = 0; k < tc.unit_types.size(); ++k) {
    const UnitTypeDef& u = tc.unit_types[k];
    buildable[k] = u.tech_level > 0 && owned.prerequisites_met(u.prerequisites, cfg.prerequisite_groups);
  }
  // A type the house cannot build still counts as obtainable while an idle unit of it is at hand.
  for (const IdleUnitView& v : ai_idle_units(house, rec))
    if (v.unit_type >= 0 && static_cast<std::size_t>(v.unit_type) < buildable.size())
      buildable[static_cast<std::size_t>(v.unit_type)] = true;
  std::vector<bool> enabled(aimd.team_types.size(), true);
  for (std::size_t i = 0; i < aimd.team_types.size(); ++i) {
    const std::int32_t tf = aimd.team_types[i].task_force;
    if (tf < 0 || static_cast<std::size_t>(tf) >= aimd.task_forces.size()) {
      enabled[i] = false;
      continue;
    }
    // One unobtainable type is enough to rule out the whole team type.
    for (const TaskForceMember& m : aimd.task_forces[static_cast<std::size_t>(tf)].members)
      if (m.unit_type < 0 || static_cast<std::size_t>(m.unit_type) >= buildable.size() ||
          !buildable[static_cast<std::size_t>(m.unit_type)])
        enabled[i] = false;
  }

  auto add_team = [&](std::int32_t type) {
    TeamInstance t;
    t.type = type;
    rec.teams.push_back(t);
    ++rec.teams_created;
  };
  // This runs once per team_delay, so adding the delay keeps the timer in the same units as
  // team_timer. With a delay of 300 and an autocreate_time of 2 the limit is 1800, reached at the
  // sixth call. The timer restarts even if no team type is chosen.
  rec.autocreate_timer += tc.team_rules.team_delay;
  if (rec.autocreate_timer >= tc.team_rules.autocreate_time * 900) {
    rec.autocreate_timer = 0;
    const std::int32_t type =
        select_autocreate_team(aimd, tc.country, rec.teams, ai_wallet(house), tc.team_rules, rec.team_rng, &enabled);
    if (type >= 0) add_team(type);
  }

  // Tested after autocreation, so a team added just above counts towards the cap.
  if (!tc.triggers_enabled || aimd.ai_trigger_types.empty() ||
      static_cast<std::int64_t>(rec.teams.size()) >= tc.team_rules.team_cap)
    return;
  TriggerView view;
  ai_fill_trigger_view(house, rec, view);
  view.team_enabled = enabled;
  const TriggerChoice choice = select_trigger(aimd, rec.triggers.weights, rec.teams, view, rec.triggers.rng);
  if (choice.team1 < 0) return;
  add_team(choice.team1);
  // The first team is already in the list and counts towards both limits: with a cap of 10 and 9
  // teams before the trigger, the second is left out.
  if (choice.team2 >= 0 && static_cast<std::int64_t>(rec.teams.size()) < tc.team_rules.team_cap &&
      static_cast<std::size_t>(choice.team2) < aimd.team_types.size()) {
    const auto have = static_cast<std::uint32_t>(std::count_if(
        rec.teams.begin(), rec.teams.end(), [&](const TeamInstance& t) { return t.type == choice.team2; }));
    if (have < static_cast<std::uint32_t>(aimd.team_types[static_cast<std::size_t>(choice.team2)].max))
      add_team(choice.team2);
  }
  ++rec.triggers.fired;
  rec.triggers.last_fired = choice.trigger;
}

// Watches a team under a move order and steps in when it no longer gets closer. It runs after the
// team's command, and clearing order_given is how it asks for a new order.
void World::ai_team_stuck_check(TeamInstance& t, const BaseView& base, std::uint32_t& rng, double dt) {
  if (!t.order_given) {
    t.stall_retries = 0;
    t.best_distance = -1;
    t.stall_time = 0;
    return;
  }
  int live = 0;
  for (std::int32_t m : t.members)
    if (unit_alive_not_dying(m)) ++live;
  const double r = team_arrival_radius(live, t.state == kTeamGathering ? 2.0 : 2.25);
  bool moving = false;
  // Stays true only if every live member is inside the arrival radius.
  bool near = true;
  std::int64_t sum = 0;
  for (std::int32_t m : t.members) {
    if (!unit_alive_not_dying(m)) continue;
    const Unit& u = units_[static_cast<std::size_t>(m)];
    if (!u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size())) moving = true;
    // Widened to 64 bits before subtracting, so that the squares and their sum do not overflow.
    const std::int64_t dx = std::int64_t{u.cell_x} - t.target_x;
    const std::int64_t dy = std::int64_t{u.cell_y} - t.target_y;
    const std::int64_t d = dx * dx + dy * dy;
    sum += d;
    if (static_cast<double>(d) > r * r) near = false;
  }
  bool stalled = false;
  // Progress means a new smallest sum, and -1 means nothing is measured yet. For sums of 100, 90
  // and 95 the third adds dt to the stall time, though it is below the first.
  if (t.best_distance < 0 || sum < t.best_distance) {
    t.best_distance = sum;
    t.stall_time = 0;
  } else {
    t.stall_time += dt;
    stalled = t.stall_time >= kAiStallSeconds;
  }
  // A team with nobody alive, one that has arrived, or one on the move and not stalled needs no
  // help, and its retry count starts over.
  if (live == 0 || (moving && !stalled) || near) {
    t.stall_retries = 0;
    return;
  }
  t.best_distance = -1;
  t.stall_time = 0;
  // A gathering team is given another meeting cell near the base, drawn with the house's random
  // state.
  if (t.state == kTeamGathering) {
    const Cellxy c = base_gather_cell(base.base_x, base.base_y, rng);
    t.target_x = c.x;
    t.target_y = c.y;
    t.order_given = false;
  } else if (t.stall_retries == 0) {
    t.order_given = false;
    t.stall_retries = 1;
  } else {
    ++t.script_step;
    t.order_given = false;
    t.stall_retries = 0;
  }
}

// Must run before the team is erased, as it reads the team's result and members. Every trigger
// whose first team is of this type has its weight adjusted, whichever trigger created the team.
void World::ai_close_team(HouseAiRec& rec, const TeamInstance& t) {
  const AimdData& aimd = rec.config->team.aimd;
  if (rec.config->team.triggers_enabled)
    for (std::size_t i = 0; i < aimd.ai_trigger_types.size(); ++i)
      if (aimd.ai_trigger_types[i].team1 == t.type)
        adjust_weight(rec.triggers, aimd, static_cast<std::int32_t>(i), t.succeeded);
  for (std::int32_t m : t.members) {
    if (!unit_alive_not_dying(m)) continue;
    Unit& u = units_[static_cast<std::size_t>(m)];
    // The survivor gives up all the cells it holds and takes back just the one it stands on. With
    // its path emptied it can count as idle again and be recruited.
    occ_.release_all_of(m, u.cell_x, u.cell_y);
    occ_.set(u.cell_x, u.cell_y, m, -1);
    u.path.clear();
    u.path_step = 0;
  }
}

}  // namespace qv7engine

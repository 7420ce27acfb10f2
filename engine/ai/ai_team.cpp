// Team decisions: the team step through its states and script, autocreation and recruiting.
#include "engine/ai/ai_team.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/ai/ai_base.h"
#include "engine/world/om.h"

namespace qv7engine {

namespace {

// Class of each action code 0 to 58.
constexpr std::array<std::int8_t, 59> kTeamActionClass = [] {
  std::array<std::int8_t, 59> c{};
  // The fill comes first so that a code without a line of its own below, such as 2 or 7, keeps the
  // skip class; without it such a code would read as class 0, an attack.
  c.fill(ai_team_limits::kClassSkip);
  c[0] = 0;
  c[46] = 1;
  c[1] = c[3] = c[16] = 2;
  c[4] = 3;
  c[47] = 4;
  c[58] = 5;
  c[53] = 6;
  c[54] = 7;
  c[5] = 8;
  c[11] = 9;
  c[21] = 10;
  c[6] = 11;
  c[49] = 12;
  c[14] = 14;
  c[43] = 15;
  c[8] = 16;
  c[9] = 17;
  c[55] = 18;
  c[56] = c[57] = 19;
  return c;
}();

// The forming, gathering and running steps index team_types with team.type unchecked, so step_team
// must make this test before it calls them.
bool team_type_valid(const TeamInstance& team, const AimdData& aimd) {
  return team.type >= 0 && static_cast<std::size_t>(team.type) < aimd.team_types.size();
}

// Null stands for a bad team type as well as a bad task force index. Forming then finds nothing to
// fill and goes on to gather, while recruiting adds nobody.
const TaskForce* team_force(const TeamInstance& team, const AimdData& aimd) {
  if (!team_type_valid(team, aimd)) return nullptr;
  const std::int32_t tf = aimd.team_types[static_cast<std::size_t>(team.type)].task_force;
  if (tf < 0 || static_cast<std::size_t>(tf) >= aimd.task_forces.size()) return nullptr;
  return &aimd.task_forces[static_cast<std::size_t>(tf)];
}

// Counts the roster, not the live members: a lost unit fills its place for as long as it stays in
// member_types.
std::int32_t team_count_of(const TeamInstance& team, std::int32_t unit_type) {
  return static_cast<std::int32_t>(std::count(team.member_types.begin(), team.member_types.end(), unit_type));
}

// The first line the members do not fill, or null.
const TaskForceMember* team_short_line(const TeamInstance& team, const TaskForce& tf) {
  // Lines are tested one by one against the whole roster, so two lines of the same unit type share
  // its members: lines asking for 2 and 3 are both filled by 3 members, not 5.
  for (const TaskForceMember& m : tf.members)
    if (team_count_of(team, m.unit_type) < m.count) return &m;
  return nullptr;
}

std::int32_t team_live_count(const TeamView& view) {
  return static_cast<std::int32_t>(
      std::count_if(view.members.begin(), view.members.end(), [](const TeamMemberView& m) { return m.live; }));
}

bool team_arrived(const TeamView& view, std::int32_t tx, std::int32_t ty, double floor_radius) {
  const double r = team_arrival_radius(team_live_count(view), floor_radius);
  for (const TeamMemberView& m : view.members) {
    if (!m.live) continue;
    const double dx = static_cast<double>(m.x) - tx;
    const double dy = static_cast<double>(m.y) - ty;
    if (dx * dx + dy * dy > r * r) return false;
  }
  return true;
}

Cellxy team_centroid(const TeamView& view) {
  std::int64_t sx = 0;
  std::int64_t sy = 0;
  std::int64_t n = 0;
  for (const TeamMemberView& m : view.members) {
    if (!m.live) continue;
    sx += m.x;
    sy += m.y;
    ++n;
  }
  // Avoids a division by zero when no member is live; the base cell stands in.
  if (n == 0) return {view.base_x, view.base_y};
  // Integer division drops the fraction, so members at x 3 and 4 give 3.
  return {static_cast<std::int32_t>(sx / n), static_cast<std::int32_t>(sy / n)};
}

TeamCommand team_cmd(std::int32_t kind, std::int32_t x = 0, std::int32_t y = 0) {
  TeamCommand c;
  c.kind = kind;
  c.x = x;
  c.y = y;
  return c;
}

// The frame count and the order flag belong to a single action. A flag left set would make a
// following move action skip its order and go straight to the arrival test.
void team_advance(TeamInstance& team) {
  ++team.script_step;
  team.step_frames = 0;
  team.order_given = false;
}

// Spread over several steps: the first call sends the order and sets the flag, later calls return
// no command, and the one that finds the team arrived moves the script on. The cell matters only
// on the first call.
TeamCommand team_move_and_arrive(TeamInstance& team, const TeamView& view, Cellxy cell) {
  if (!team.order_given) {
    team.order_given = true;
    return team_cmd(kTeamCmdMove, cell.x, cell.y);
  }
  if (team_arrived(view, team.target_x, team.target_y, ai_team_limits::kScriptRadius)) team_advance(team);
  return {};
}

// The cell is drawn once here and stored, so the later move order and the arrival test use the
// same one. The clock restarts because gather_time has been counting the forming time until now.
void team_start_gathering(TeamInstance& team, const TeamView& view, std::uint32_t& rng) {
  team.state = kTeamGathering;
  team.gather_time = 0;
  const Cellxy c = base_gather_cell(view.base_x, view.base_y, rng);
  team.target_x = c.x;
  team.target_y = c.y;
  team.order_given = false;
}

// Draws from rng only on the step that leaves forming, by way of team_start_gathering; a team that
// is still waiting leaves the stream untouched.
TeamCommand team_forming(TeamInstance& team, const TeamView& view, const AimdData& aimd, std::uint32_t& rng,
                         double dt, bool dissolve_unfilled) {
  team.gather_time += dt;
  const TeamType& type = aimd.team_types[static_cast<std::size_t>(team.type)];
  if (const TaskForce* tf = team_force(team, aimd)) {
    if (const TaskForceMember* short_line = team_short_line(team, *tf)) {
      // A type marked full waits until its lines are filled; another sets off with one live
      // member. A line with a negative unit type ends the wait too, since no unit type index can
      // match it.
      const bool stop = short_line->unit_type < 0 || (!type.full && team_live_count(view) >= 1);
      if (!stop) {
        // gather_time is in seconds and the limit in frames, at 15 frames a second: 5000 frames
        // are about 333 seconds of forming.
        if (dissolve_unfilled && team.gather_time * 15 >= ai_team_limits::kDissolveFrames)
          team.state = kTeamFinished;
        return {};
      }
    }
  }
  team_start_gathering(team, view, rng);
  return {};
}

TeamCommand team_gathering(TeamInstance& team, const TeamView& view, const AimdData& aimd, double dt) {
  const TeamType& type = aimd.team_types[static_cast<std::size_t>(team.type)];
  const TaskForce* tf = team_force(team, aimd);
  const TaskForceMember* short_line = tf != nullptr ? team_short_line(team, *tf) : nullptr;
  // A full type that has lost a member from its roster goes back to forming. The timer restarts
  // and the order flag is cleared, so the next gathering gets a new cell and sends a new order.
  if (type.full && short_line != nullptr && short_line->unit_type >= 0) {
    team.state = kTeamForming;
    team.gather_time = 0;
    team.order_given = false;
    return {};
  }
  if (!team.order_given) {
    team.order_given = true;
    return team_cmd(kTeamCmdMove, team.target_x, team.target_y);
  }
  // The step that sent the order has already returned, so the wait counts from the step after it.
  team.gather_time += dt;
  // Only types not marked full get here with a fillable line still short. They wait out the time
  // even when the present members have arrived; after it, arrival alone decides.
  if (short_line != nullptr && short_line->unit_type >= 0 && team.gather_time < ai_team_limits::kGatherWaitSeconds)
    return {};
  if (team_arrived(view, team.target_x, team.target_y, ai_team_limits::kGatherRadius)) {
    team.state = kTeamRunning;
    team.script_step = 0;
    team.step_frames = 0;
    team.order_given = false;
  }
  return {};
}

// A nearly charged weapon holds the script on this action. In the other states the script moves on
// first, so a ready weapon gets its command once and one that is not ready is passed over.
TeamCommand team_superweapon(TeamInstance& team, const TeamView& view, std::int32_t kind, std::int32_t argument,
                             std::int32_t building_type) {
  if (view.superweapon_state == 2) return team_cmd(kTeamCmdWait);
  team_advance(team);
  if (view.superweapon_state != 1) return {};
  TeamCommand c = team_cmd(kind);
  c.quarry = argument;
  c.building_type = building_type;
  return c;
}

TeamCommand team_running(TeamInstance& team, const TeamView& view, const AimdData& aimd, std::uint32_t& rng,
                         double dt) {
  const TeamType& type = aimd.team_types[static_cast<std::size_t>(team.type)];
  const ScriptType& script = aimd.script_types[static_cast<std::size_t>(type.script)];
  // The normal end of a script: advancing past the last action, or jumping there, leaves
  // script_step at the action count and finishes the team on the next step.
  if (team.script_step < 0 || static_cast<std::size_t>(team.script_step) >= script.actions.size()) {
    team.state = kTeamFinished;
    return {};
  }
  const ScriptAction& act = script.actions[static_cast<std::size_t>(team.script_step)];
  const std::int32_t arg = act.argument;
  const double frames = dt * 15;
  const std::int32_t cls = classify_op(act.action);
  switch (cls) {
    case 0:
    case 1: {
      // The attack order is sent again on each step while a quarry is present, without
      // order_given; the action ends only when none is left.
      if (!view.quarry_present) {
        team_advance(team);
        return {};
      }
      TeamCommand c = team_cmd(kTeamCmdAttack);
      // Class 1 aims at a building type: quarry is fixed at 2 and the argument goes into
      // building_type. Class 0 passes its argument as the quarry kind.
      c.quarry = cls == 0 ? arg : 2;
      c.building_type = cls == 0 ? -1 : arg;
      return c;
    }
    case 2: {
      const bool known = arg >= 0 && static_cast<std::size_t>(arg) < view.waypoints.size();
      // A waypoint number outside the list falls back to the enemy position instead of failing the
      // action.
      const Cellxy cell = known ? view.waypoints[static_cast<std::size_t>(arg)] : Cellxy{view.enemy_x, view.enemy_y};
      return team_move_and_arrive(team, view, cell);
    }
    case 3:
      // The argument packs a cell as y * 128 + x: 1290 is 10 * 128 + 10, so x 10 and y 10.
      return team_move_and_arrive(team, view, {arg % 128, arg / 128});
    case 4:
    case 5:
      // Tested on every step, so a site that is lost on the way also ends the action.
      if (!view.site_found) {
        team_advance(team);
        return {};
      }
      return team_move_and_arrive(team, view, {view.site_x, view.site_y});
    case 6:
      // The cell is drawn only while the order is still to be given. Drawing on later steps would
      // use up the house's stream in each frame of the march; the empty cell passed then is
      // ignored.
      if (!team.order_given) return team_move_and_arrive(team, view, gather_cell(view.enemy_x, view.enemy_y, rng));
      return team_move_and_arrive(team, view, {});
    case 7:
      return team_move_and_arrive(team, view, {view.base_x, view.base_y});
    case 8: {
      team.step_frames += frames;
      // The argument is in seconds: 4 holds the guard for 60 frames, and 0 ends the action on its
      // first step.
      if (team.step_frames >= static_cast<double>(arg) * 15) {
        team_advance(team);
        return {};
      }
      const Cellxy c = team_centroid(view);
      return team_cmd(kTeamCmdGuard, c.x, c.y);
    }
    case 9: {
      // Advancing before the order is returned makes this a single order, unlike the timed guard
      // of class 8.
      team_advance(team);
      if (arg == 15) {
        TeamCommand c = team_cmd(kTeamCmdAttack);
        c.quarry = 1;
        return c;
      }
      const Cellxy c = team_centroid(view);
      return team_cmd(kTeamCmdGuard, c.x, c.y);
    }
    case 10: {
      team_advance(team);
      const Cellxy c = team_centroid(view);
      TeamCommand cmd = team_cmd(kTeamCmdMove, c.x, c.y);
      cmd.scatter = true;
      return cmd;
    }
    case 11: {
      const auto lines = static_cast<std::int64_t>(script.actions.size());
      // Arguments count actions from 1, so 1 jumps to step 0. The subtraction is done in 64 bits
      // to keep the lowest argument from overflowing. In a script of 6 actions an argument of 9 is
      // clamped to 6, one past the last, and the team finishes on its next step.
      team.script_step = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{arg} - 1, 0, lines));
      team.step_frames = 0;
      team.order_given = false;
      return {};
    }
    case 12:
      // Only marks the team; the script runs on with the next action.
      team.succeeded = true;
      team_advance(team);
      return {};
    case 14:
      if (view.boarding_needed) return team_cmd(kTeamCmdLoad);
      team_advance(team);
      return {};
    case 15:
      team.step_frames += frames;
      // The time limit keeps a passenger that cannot board from holding the team for good: 900
      // frames are 60 seconds.
      if (view.all_aboard || team.step_frames >= ai_team_limits::kBoardWaitFrames) {
        team_advance(team);
        return {};
      }
      return team_cmd(kTeamCmdWait);
    case 16:
      team_advance(team);
      return team_cmd(kTeamCmdUnload);
    case 17:
      team_advance(team);
      return team_cmd(kTeamCmdDeploy);
    case 18:
      return team_superweapon(team, view, kTeamCmdIronCurtain, arg, -1);
    case 19:
      // Codes 56 and 57 share this class, but only 56 names a building type; 57 sends -1.
      return team_superweapon(team, view, kTeamCmdChronosphere, arg, act.action == 56 ? arg : -1);
    default:
      // An unhandled code takes one step and returns a skip command, not an empty one, so the
      // caller can tell the two apart.
      team_advance(team);
      return team_cmd(kTeamCmdSkip);
  }
}

}  // namespace

std::int32_t classify_op(std::int32_t action) {
  if (action < 0 || static_cast<std::size_t>(action) >= kTeamActionClass.size()) return ai_team_limits::kClassSkip;
  return kTeamActionClass[static_cast<std::size_t>(action)];
}

Cellxy gather_cell(std::int32_t x, std::int32_t y, std::uint32_t& rng) {
  const std::uint32_t r = ai_rand(rng);
  // The draw divided by 2 to the 32nd gives a share of a full turn, below 1. A draw of 1073741824
  // is a quarter turn, which lands 20 cells up the y axis from the centre. A coordinate that
  // ai_round32 rejects keeps the centre's value.
  const double angle = static_cast<double>(r) * (1.0 / 4294967296.0) * 6.283185307179586;
  Cellxy c{x, y};
  std::int32_t d = 0;
  if (ai_round32(om::cos(angle) * 20, d)) c.x = static_cast<std::int32_t>(std::int64_t{x} + d);
  if (ai_round32(om::sin(angle) * 20, d)) c.y = static_cast<std::int32_t>(std::int64_t{y} + d);
  return c;
}

Cellxy base_gather_cell(std::int32_t x, std::int32_t y, std::uint32_t& rng) {
  const std::uint32_t r1 = ai_rand(rng);
  const std::uint32_t r2 = ai_rand(rng);
  // The remainder by 7 runs from 0 to 6, and taking 3 off centres it: a draw of 12 leaves 5 and
  // gives +2. The first draw goes to x.
  return {x + static_cast<std::int32_t>(r1 % 7) - 3, y + static_cast<std::int32_t>(r2 % 7) - 3};
}

double team_arrival_radius(std::int32_t live, double floor_radius) {
  // Pi with these fourteen decimals, as the radius has always been computed.
  const double grown = 1 + om::sqrt(2.0 * live / 3.14159265358979);
  return std::max(floor_radius, grown);
}

bool house_matches(std::string_view team_house, std::string_view house_name) {
  if (team_house.empty()) return true;
  auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  auto equal_upper = [&](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char p, char q) { return up(p) == up(q); });
  };
  return equal_upper(team_house, "<NONE>") || equal_upper(team_house, house_name);
}

// Returns at most one command a step. The type test comes first because the state functions index
// by it. Forming is exempt from the live member test, since a new team starts out empty.
TeamCommand step_team(TeamInstance& team, const TeamView& view, const AimdData& aimd, std::uint32_t& rng,
                      double dt, bool dissolve_unfilled) {
  if (!team_type_valid(team, aimd)) {
    team.state = kTeamFinished;
    return {};
  }
  if (team.state != kTeamForming) {
    if (view.members.empty() || team_live_count(view) == 0) {
      team.state = kTeamFinished;
      return {};
    }
  }
  switch (team.state) {
    case kTeamForming:
      return team_forming(team, view, aimd, rng, dt, dissolve_unfilled);
    case kTeamGathering:
      return team_gathering(team, view, aimd, dt);
    case kTeamRunning:
      return team_running(team, view, aimd, rng, dt);
    default:
      return {};
  }
}

// Takes one draw, and only when some type qualifies; a return of -1 leaves the stream as it was.
std::int32_t select_autocreate_team(const AimdData& aimd, std::string_view country,
                                    const std::vector<TeamInstance>& teams, double credits,
                                    const AiTeamRules& rules, std::uint32_t& rng,
                                    const std::vector<bool>* enabled) {
  if (credits < rules.credit_reserve || static_cast<std::int64_t>(teams.size()) >= rules.team_cap) return -1;
  std::vector<std::int32_t> qualifying;
  for (std::size_t i = 0; i < aimd.team_types.size(); ++i) {
    const TeamType& t = aimd.team_types[i];
    if (!t.autocreate || t.base_defense || !house_matches(t.house, country)) continue;
    // Types beyond the end of a short list count as enabled.
    if (enabled != nullptr && i < enabled->size() && !(*enabled)[i]) continue;
    // A max of zero or less sets no limit here, whereas trigger_team_full treats zero as already
    // full.
    if (t.max >= 1) {
      const auto made = std::count_if(teams.begin(), teams.end(),
                                      [&](const TeamInstance& x) { return x.type == static_cast<std::int32_t>(i); });
      if (made >= t.max) continue;
    }
    qualifying.push_back(static_cast<std::int32_t>(i));
  }
  if (qualifying.empty()) return -1;
  std::int32_t best = std::numeric_limits<std::int32_t>::min();
  for (std::int32_t i : qualifying) best = std::max(best, aimd.team_types[static_cast<std::size_t>(i)].priority);
  std::erase_if(qualifying, [&](std::int32_t i) { return aimd.team_types[static_cast<std::size_t>(i)].priority != best; });
  // Only the types sharing the top priority remain, with equal chances. Of priorities 5, 9 and 9
  // two are left, and a draw of 7 takes the second of them.
  return qualifying[ai_rand(rng) % qualifying.size()];
}

std::int32_t recruit_idle(TeamInstance& team, const AimdData& aimd, const std::vector<IdleUnitView>& idle) {
  const TaskForce* tf = team_force(team, aimd);
  if (tf == nullptr || idle.empty()) return 0;
  std::vector<bool> taken(idle.size(), false);
  std::int32_t joined = 0;
  for (const TaskForceMember& line : tf->members) {
    std::int32_t have = team_count_of(team, line.unit_type);
    for (std::size_t i = 0; i < idle.size() && have < line.count; ++i) {
      // The taken marks matter when two lines name the same unit type with different counts;
      // without them the second line could add a unit that the first has already taken.
      if (taken[i] || idle[i].unit_type != line.unit_type) continue;
      taken[i] = true;
      team.members.push_back(idle[i].unit);
      // members and member_types are parallel lists and must grow together.
      team.member_types.push_back(idle[i].unit_type);
      ++have;
      ++joined;
    }
  }
  return joined;
}

bool build_slowdown_blocks(const AiTeamRules& rules, bool has_spare) { return rules.build_slowdown && has_spare; }

// A result of -1 can mean a filled team as well as one without a valid task force.
std::int32_t team_shortfall_type(const TeamInstance& team, const AimdData& aimd) {
  const TaskForce* tf = team_force(team, aimd);
  if (tf == nullptr) return -1;
  const TaskForceMember* line = team_short_line(team, *tf);
  return line != nullptr ? line->unit_type : -1;
}

std::int32_t next_produce_type(const std::vector<TeamInstance>& teams, const AimdData& aimd, double credits,
                               double cost_multiplier, const std::vector<UnitTypeDef>& unit_types,
                               const AiTeamRules& rules) {
  for (const TeamInstance& team : teams) {
    if (team.state != kTeamForming) continue;
    const TaskForce* tf = team_force(team, aimd);
    if (tf == nullptr) continue;
    const TaskForceMember* line = team_short_line(team, *tf);
    if (line == nullptr) continue;
    const std::int32_t k = line->unit_type;
    // A type that cannot be looked up passes the turn to the next team.
    if (k < 0 || static_cast<std::size_t>(k) >= unit_types.size()) continue;
    const UnitTypeDef& u = unit_types[static_cast<std::size_t>(k)];
    // Infantry needs only credits above its own reserve, and its cost is not looked at; at or
    // below that reserve it must pass the general test that follows.
    if (u.kind == kUnitKindInfantry && credits > rules.infantry_reserve) return k;
    // The first forming team with a known missing type decides alone: if it cannot be afforded the
    // answer is -1, and later teams are not tried. A cost of 500 at a multiplier of 1.2 with a
    // reserve of 400 needs 1000 credits.
    return credits >= u.cost * cost_multiplier + rules.credit_reserve ? k : -1;
  }
  return -1;
}

}  // namespace qv7engine

// The World orders of a map team's script steps that take more than a line: moving (with the
// attack-move watch), attacking, scattering, unloading and going home, loading, facing,
// following and changing team.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/logging.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_rings.h"
#include "game/campaign/campaign_runtime.h"
#include "game/campaign/campaign_team_units.h"

namespace qv7engine {

namespace {

bool team_steps_index(std::size_t size, int index) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// A cell counts as free only if it can be walked on and holds neither a unit nor a building.
bool team_steps_free_cell(const World& world, int x, int y) {
  return world.walkable(x, y) && world.unit_at_cell(x, y) < 0 && world.building_at_cell(x, y) < 0;
}

}  // namespace

// Does two jobs. On the first frame of a step it finds the destination and sends everybody there.
// On later frames only action 16 has work to do, namely watching for enemies and stragglers; for
// several of the other moves look_at_team does the re-sending.
void CampaignRuntime::team_move(Team& team, const TeamLook& look, const MapTeamStep& step) {
  World& world = *world_;
  const int a = step.argument;
  if (step.action == 16 && !step.first) {
    // Attack-move: fight what comes into range on the way, re-send members that stalled.
    bool fighting = false, stirring = false, all_near = true;
    for (const int m : team.members) {
      const Unit& u = world.units_[static_cast<std::size_t>(m)];
      if (team_unit_inside(u)) continue;
      fighting = fighting || u.target_unit >= 0 || u.target_building >= 0;
      stirring = stirring || team_unit_moving(u) || team_unit_airborne_busy(u);
      if (team.dest_x >= 0) all_near = all_near && team_cell_distance2(u.cell_x, u.cell_y, team.dest_x, team.dest_y) * 16 <= 81;
    }
    if (look.leader < 0) return;
    // Restamping the order frame during a fight keeps look_at_team from treating the team as
    // settled, so a unit that stands still to shoot is not mistaken for one that has arrived.
    if (fighting) {
      team.order_frame = frame_;
      return;
    }
    const Unit& leader = world.units_[static_cast<std::size_t>(look.leader)];
    // The enemy search runs on every fifteenth frame only, because it need not be repeated more
    // often to catch something coming into range.
    if (frame_ % 15 == 0) {
      bool is_building = false;
      const int e = nearest_enemy(team.house, leader.cell_x, leader.cell_y, 1, is_building);
      if (e >= 0) {
        const int ex = is_building ? world.buildings_[static_cast<std::size_t>(e)].cell_x
                                   : world.units_[static_cast<std::size_t>(e)].cell_x;
        const int ey = is_building ? world.buildings_[static_cast<std::size_t>(e)].cell_y
                                   : world.units_[static_cast<std::size_t>(e)].cell_y;
        // The leader's range is rounded down and one cell is added, then compared as squares: a
        // range of 5.75 gives 6, so an enemy 4 cells off on both axes (32 <= 36) is attacked. The
        // other members attack too, whatever their own range.
        const std::int64_t reach = static_cast<std::int64_t>(std::floor(leader.range)) + 1;
        if (team_cell_distance2(leader.cell_x, leader.cell_y, ex, ey) <= reach * reach) {
          for (const int m : team.members)
            if (!team_unit_inside(world.units_[static_cast<std::size_t>(m)])) team_order_attack(world, m, e, is_building);
          team.order_frame = frame_;
          return;
        }
      }
    }
    // Only when no member outside is moving and one is still too far away is the whole team sent
    // on again. The new stamp restarts the waiting time.
    if (!stirring && !all_near && team.dest_x >= 0) {
      for (const int m : team.members)
        if (!team_unit_inside(world.units_[static_cast<std::size_t>(m)])) team_order_move(world, m, team.dest_x, team.dest_y);
      team.order_frame = frame_;
    }
    return;
  }
  if (!step.first || look.leader < 0) return;

  const Unit& leader = world.units_[static_cast<std::size_t>(look.leader)];
  int x = -1, y = -1;
  bool found = false;
  if (step.kind == MapTeamStepKind::MoveToCell) {
    // The cell is packed as y * 128 + x, so 1290 is x 10, y 10.
    x = a % 128;
    y = a / 128;
    found = true;
  } else if (step.action == 47 || step.action == 58) {
    const int b = find_team_building(team, a, leader.cell_x, leader.cell_y, step.action == 58);
    if (b >= 0) {
      x = world.buildings_[static_cast<std::size_t>(b)].cell_x;
      y = world.buildings_[static_cast<std::size_t>(b)].cell_y;
      found = true;
    }
  } else if (step.action == 53) {
    bool is_building = false;
    const int e = nearest_enemy(team.house, leader.cell_x, leader.cell_y, 2, is_building);
    // The search can also return a unit; its index must not be used in the building list, so that
    // case counts as not found.
    if (e >= 0 && is_building) {
      x = world.buildings_[static_cast<std::size_t>(e)].cell_x;
      y = world.buildings_[static_cast<std::size_t>(e)].cell_y;
      found = true;
    }
  } else if (step.action == 54) {
    // The leader's own cell is the destination, so the others gather around it.
    x = leader.cell_x;
    y = leader.cell_y;
    found = true;
  } else {
    found = waypoint_cell(a, x, y);
  }
  team.order_frame = frame_;
  if (!found) {
    // Without a destination look_at_team finds nobody far away and reports arrival, so the script
    // is not stuck on a target that does not exist.
    team.dest_x = team.dest_y = -1;
    return;
  }
  team.dest_x = x;
  team.dest_y = y;
  if (x < 0) return;
  for (const int m : team.members)
    if (!team_unit_inside(world.units_[static_cast<std::size_t>(m)])) team_order_move(world, m, x, y);
}

// Every member looks for its own target, so a team may split up. Clearing dest_x ends the watch
// over the previous move, which would otherwise call attackers back to the old cell.
void CampaignRuntime::team_attack(Team& team, const MapTeamStep& step) {
  World& world = *world_;
  const int a = step.argument;
  team.order_frame = frame_;
  team.dest_x = -1;
  for (const int m : team.members) {
    const Unit& u = world.units_[static_cast<std::size_t>(m)];
    if (team_unit_inside(u)) continue;
    const bool controls = team_steps_index(unit_tracks_.size(), m) && unit_tracks_[static_cast<std::size_t>(m)].controlled >= 0;
    // When the step is repeated, members that have a target, are moving or control another unit
    // keep what they are doing. On the first frame all of them get new orders.
    if (!step.first && (u.target_unit >= 0 || u.target_building >= 0 || team_unit_moving(u) || controls)) continue;
    if (step.kind == MapTeamStepKind::AttackWaypoint) {
      int x = -1, y = -1;
      if (!waypoint_cell(a, x, y)) continue;
      // If a building and a unit share the cell, the building is attacked.
      if (const int b = world.building_at_cell(x, y); b >= 0) {
        team_order_attack(world, m, b, true);
      } else if (const int t = world.unit_at_cell(x, y); t >= 0) {
        team_order_attack(world, m, t, false);
      }
    } else if (step.kind == MapTeamStepKind::AttackBuilding) {
      // The search starts from the member's own cell, not the leader's, so members far apart can
      // pick different buildings.
      const int b = find_team_building(team, a, u.cell_x, u.cell_y, false);
      if (step.first && std::getenv("QV7_CAMP_DEBUG")) {
        LogLine() << "[camp-debug] f" << frame_ << " team 46 arg " << a << " type " << building_type_id(a & 0xFFFF)
                  << " -> b" << b << " occ=" << (b < 0 ? -1 : world.can_occupy(m, b) ? 1 : 0) << "\n";
      }
      if (b < 0) continue;
      // The order of the tests matters: capture comes before occupying, and attacking is what
      // remains. An engineer commanded by a human is not sent to capture and goes on to the next
      // test.
      if (world.unit_is_engineer(m) && !world.human_commanded(u.house)) {
        // An engineer already on its way to this building is left alone, so the order is not
        // restarted on each call.
        if (u.capture_target != b) world.order_engineer_capture(m, b);
      } else if (world.can_occupy(m, b)) {
        world.order_occupy(m, b);
      } else {
        team_order_attack(world, m, b, true);
      }
    } else {
      bool is_building = false;
      const int e = nearest_enemy(team.house, u.cell_x, u.cell_y, a, is_building);
      if (e >= 0) team_order_attack(world, m, e, is_building);
    }
  }
}

void CampaignRuntime::team_scatter(const Team& team) {
  World& world = *world_;
  for (const int m : team.members) {
    const Unit& u = world.units_[static_cast<std::size_t>(m)];
    if (team_unit_inside(u) || team_unit_moving(u)) continue;
    int x = -1, y = -1;
    // The search is centred one cell diagonally from the unit, so the unit is pushed off its
    // place. If no free cell turns up within the radius of 2, it stays where it is.
    if (campaign_ring_search(world, u.cell_x + 1, u.cell_y + 1, 2, x, y,
                             [&](int cx, int cy) { return team_steps_free_cell(world, cx, cy); }))
      world.order_unit_move(m, x, y);
  }
}

// Splits the team after unloading. The members that stay are collected in kept and put back at the
// end, because the loop is still reading the old list.
void CampaignRuntime::team_unloaded(Team& team, const TeamLook& look, int mode) {
  World& world = *world_;
  const bool go_home = team_steps_index(teams_data_.teams.size(), team.type) &&
                       teams_data_.teams[static_cast<std::size_t>(team.type)].transports_return_on_unload;
  std::vector<std::int32_t> kept;
  for (const int m : team.members) {
    const bool transport = team_transport(look, m);
    // Mode 1 lets the passengers go, mode 2 the transports and mode 3 both; with any other mode
    // everybody stays. If the team type sends its transports home, they leave in every mode, so
    // mode 1 then empties the team as well.
    const bool leaves = transport ? go_home || mode == 2 || mode == 3 : mode == 1 || mode == 3;
    if (!leaves) {
      kept.push_back(m);
      continue;
    }
    if (team_steps_index(unit_tracks_.size(), m)) unit_tracks_[static_cast<std::size_t>(m)].team = -1;
    // Passengers, and transports whose team type does not send them home, are just let go without
    // an order.
    if (!transport || !go_home) continue;
    // Home: the nearest building of the transport's own house.
    const Unit& u = world.units_[static_cast<std::size_t>(m)];
    int home = -1;
    std::int64_t best = 0;
    for (std::size_t b = 0; b < world.buildings_.size(); ++b) {
      const Building& building = world.buildings_[b];
      if (!building.alive || building.state == kBuildingDestroyed || building.house != u.house)
        continue;
      const std::int64_t d =
          team_cell_distance2(building.cell_x, building.cell_y, u.cell_x, u.cell_y);
      // The strict comparison keeps the building with the lower index when two are equally far.
      // The home < 0 test lets the first candidate in, whatever its distance.
      if (home < 0 || d < best) {
        home = static_cast<int>(b);
        best = d;
      }
    }
    if (home < 0) continue;
    const Building& building = world.buildings_[static_cast<std::size_t>(home)];
    int x = -1, y = -1;
    // Ships need a water cell near the building and the others a free land cell, both within 8. If
    // there is none, the transport has left the team but gets no order.
    const bool found = u.naval ? free_water_near(building.cell_x, building.cell_y, x, y, 8)
                               : campaign_ring_search(world, building.cell_x, building.cell_y, 8, x,
                                                      y, [&](int cx, int cy) {
                                                        return team_steps_free_cell(world, cx, cy);
                                                      });
    if (found) world.order_unit_move(m, x, y);
  }
  team.members = std::move(kept);
  char line[120];
  std::snprintf(line, sizeof line, "[camp] f%ld team %s unloaded mode=%d members=%d", static_cast<long>(frame_),
                team_type_field(team, &MapTeamType::name).c_str(), mode, static_cast<int>(team.members.size()));
  log_.emplace_back(line);
}

// Fills one carrier per call, the first with a place left. When that one is full, the next call
// finds the next.
void CampaignRuntime::team_load(Team& team, const TeamLook& look) {
  World& world = *world_;
  int carrier = -1;
  for (const int m : team.members) {
    const Unit& u = world.units_[static_cast<std::size_t>(m)];
    if (!team_unit_inside(u) && team_transport(look, m) && static_cast<int>(u.cargo.size()) < u.passengers) {
      carrier = m;
      break;
    }
  }
  if (carrier < 0) return;
  // The loop runs over a copy, because a refused boarding erases from team.members.
  const std::vector<std::int32_t> members = team.members;
  for (const int m : members) {
    const Unit& u = world.units_[static_cast<std::size_t>(m)];
    // Members already boarding this carrier are skipped, so repeated calls do not restart their
    // order.
    if (m == carrier || team_unit_inside(u) || team_transport(look, m) || u.boarding == carrier)
      continue;
    if (world.order_board(m, carrier)) continue;
    // A refused boarding drops the unit from the team; the rest wait for the next frame.
    if (team_steps_index(unit_tracks_.size(), m)) unit_tracks_[static_cast<std::size_t>(m)].team = -1;
    std::erase(team.members, m);
    return;
  }
}

void CampaignRuntime::team_face(const Team& team, int argument) {
  World& world = *world_;
  // The argument counts eighths of a turn, and the mask wraps it: 2 gives 16384, a quarter turn,
  // and 8 gives 0 again. A quarter turn then becomes the direction (1, 0) for the sprite facing,
  // with y pointing down and 0 facing up.
  const int facing = static_cast<int>((static_cast<std::uint32_t>(argument) << 13) & 0xFFFFu);
  const double turn = facing * om::kTwoPi / 65536.0;
  const int sprite = facing_from_delta(om::sin(turn), -om::cos(turn));
  for (const int m : team.members) {
    Unit& u = world.units_[static_cast<std::size_t>(m)];
    if (team_unit_inside(u)) continue;
    if (u.vehicle || u.flier || u.naval) {
      u.body_facing = u.turret_facing = facing;
    } else if (sprite >= 0) {
      u.facing = sprite;
    }
  }
}

void CampaignRuntime::team_follow(Team& team, const TeamLook& look, int n, bool first) {
  // After the first call the target is chosen again every 30 frames: an order at frame 100 is
  // followed by the next at 130.
  if (look.leader < 0 || (!first && frame_ - team.order_frame <= 29)) return;
  World& world = *world_;
  team.order_frame = frame_;
  const Unit& leader = world.units_[static_cast<std::size_t>(look.leader)];
  int followed = -1;
  std::int64_t best = 0;
  for (std::size_t k = 0; k < world.units_.size(); ++k) {
    const Unit& u = world.units_[k];
    if (!u.alive_not_dying() || team_unit_inside(u) || !world.are_allied(team.house, u.house))
      continue;
    // The team's own members are allied and close by, so without this test the team would follow
    // itself. The size test covers units that have no track yet.
    if (k < unit_tracks_.size() && unit_tracks_[k].team == n) continue;
    const std::int64_t d = team_cell_distance2(u.cell_x, u.cell_y, leader.cell_x, leader.cell_y);
    if (followed < 0 || d < best) {
      followed = static_cast<int>(k);
      best = d;
    }
  }
  // Within two cells of the followed unit (squared distance 4) the team stays put.
  if (followed < 0 || best <= 4) return;
  const int x = world.units_[static_cast<std::size_t>(followed)].cell_x;
  const int y = world.units_[static_cast<std::size_t>(followed)].cell_y;
  for (const int m : team.members) {
    const Unit& u = world.units_[static_cast<std::size_t>(m)];
    if (!team_unit_inside(u) && !team_unit_moving(u)) world.order_unit_move(m, x, y);
  }
}

// Moves the members into a new team of another type and marks the old one done. The old list is
// emptied, so its last step releases nobody. add_team must stay last: it may move the storage of
// teams_, and old would then refer to freed memory.
void CampaignRuntime::team_change(int n, int type) {
  if (!team_steps_index(teams_data_.teams.size(), type)) return;
  Team& old = teams_[static_cast<std::size_t>(n)];
  Team team;
  team.type = type;
  team.script = teams_data_.find_script(teams_data_.teams[static_cast<std::size_t>(type)].script);
  team.house = old.house;
  team.members = old.members;
  team.recruit_frame = frame_;
  old.members.clear();
  old.state.done = true;
  add_team(std::move(team));
}

}  // namespace qv7engine

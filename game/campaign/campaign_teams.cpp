// The map's live teams come into being here: recruited from units already on the map, or
// brought in as reinforcements at a waypoint (on foot, aboard the team's own carriers, or aboard
// a drop plane). A team tops itself up later through recruit, and its members carry the team
// type's trigger tag.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/map.h"
#include "assets/ini_text.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

// Rejects negative indexes as well as ones past the end, so the -1 that stands for no team, no
// script or no house fails the same test as an index that is too large.
bool campaign_team_index(std::size_t size, int index) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// The result stays squared and is only good for comparing: offsets of 3 and 4 cells give 25, not
// 5. The products are taken in 64 bits so that large offsets do not overflow.
std::int64_t campaign_team_distance2(int ax, int ay, int bx, int by) {
  const std::int64_t dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

// A tag field that names a tag: not empty and not "<none>".
std::string campaign_team_tag(const std::string& tag) {
  return tag.empty() || qv7assets::to_upper(tag) == "<NONE>" ? std::string() : tag;
}

struct CampaignTeamStep {
  int dx, dy;
};

// One step towards the house's map edge, by the house's Edge value.
constexpr CampaignTeamStep kDir[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

// The result indexes kDir, so the two must keep the same order. The name must already be upper
// case. NORTH, an empty value and an unknown name all give 0, the step (-1, -1).
int campaign_team_edge(const std::string& edge) {
  if (edge == "EAST") return 1;
  if (edge == "SOUTH") return 2;
  if (edge == "WEST") return 3;
  return 0;
}

}  // namespace

// The first waypoint with the number wins. On failure x and y are left as they were, so callers
// set them to -1 beforehand or reset them afterwards.
bool CampaignRuntime::waypoint_cell(int number, int& x, int& y) const {
  if (!world_ || !world_->map_) return false;
  for (const qv7assets::MapWaypoint& w : world_->map_->waypoints) {
    if (w.number != number) continue;
    x = w.x;
    y = w.y;
    return true;
  }
  return false;
}

// Adds up the counts of the task force lines whose type resolves to a unit profile. Lines of 3 and
// 2 known units and 4 of an unknown type give 5, so a team is not left waiting for units that
// cannot exist. Negative counts add nothing.
int CampaignRuntime::team_strength(const Team& team) {
  if (!campaign_team_index(teams_data_.teams.size(), team.type) || !types_) return 0;
  const std::vector<MapTaskMember>* force =
      teams_data_.taskforce(teams_data_.teams[static_cast<std::size_t>(team.type)].task_force);
  if (!force) return 0;
  int total = 0;
  for (const MapTaskMember& line : *force)
    if (types_->unit(line.type)) total += std::max(line.count, 0);
  return total;
}

// The team must be in teams_ before adopt runs, because adopt writes its index there into each
// member's record. The push may move the stored teams, so references into teams_ taken before this
// call must not be used after it.
void CampaignRuntime::add_team(Team team) {
  teams_.push_back(std::move(team));
  const int index = static_cast<int>(teams_.size()) - 1;
  adopt(teams_.back(), index);
  ++teams_created_;
}

// Makes a live team of the named type, either from units on the map or as reinforcements. Each way
// out leaves its result in team_note_. Nothing is stored in teams_ until add_team, so a failed
// call leaves no half-made team behind.
bool CampaignRuntime::create_team(const std::string& id, bool reinforce, int waypoint) {
  const int type_index = teams_data_.find_team(id);
  if (type_index < 0) {
    team_note_ = "[team not found]";
    return false;
  }
  const MapTeamType& type = teams_data_.teams[static_cast<std::size_t>(type_index)];
  Team team;
  team.type = type_index;
  team.script = teams_data_.find_script(type.script);
  team.house = engine_house_of_name(type.house);
  team.recruit_frame = frame_;
  if (team.house < 0) {
    team_note_ = "[no house]";
    return false;
  }
  char note[160];

  // A recruited team is created even when nobody could join. One recruit call takes at most one
  // unit per task force line, so a force of 3 and 2 starts with no more than 2 members and stays
  // marked as recruiting.
  if (!reinforce) {
    recruit(team);
    team.recruiting = static_cast<int>(team.members.size()) < team_strength(team);
    std::snprintf(note, sizeof note, "[house=%d recruited=%d]", team.house, static_cast<int>(team.members.size()));
    team_note_ = note;
    add_team(std::move(team));
    return true;
  }

  // A negative argument means that the caller has no waypoint of its own, and the team type's
  // waypoint is used.
  const int number = waypoint < 0 ? type.waypoint : waypoint;
  int wx = -1, wy = -1;
  if (!waypoint_cell(number, wx, wy)) {
    team_note_ = "[no waypoint]";
    return false;
  }
  // Units that cannot be placed at the waypoint head for the script's first attack waypoint.
  int tx = -1, ty = -1;
  if (campaign_team_index(teams_data_.scripts.size(), team.script)) {
    for (const auto& [action, argument] : teams_data_.scripts[static_cast<std::size_t>(team.script)].steps) {
      if (action != 3) continue;
      if (!waypoint_cell(argument, tx, ty)) tx = ty = -1;
      break;
    }
  }
  const std::string tag = campaign_team_tag(type.tag);
  team_units_skipped_ = 0;
  // Level 2 becomes rank 1, level 3 and above becomes rank 2, and the rest rank 0. The value is
  // shared state that add_passenger reads while units are being made, so both delivery paths set
  // it back to 0 before they return.
  placing_veterancy_ = type.veteran_level == 2 ? 1 : type.veteran_level >= 3 ? 2 : 0;
  const std::vector<Member> members = reinforcement_members(type);
  if (type.droppod) return deliver_droppod(team, members, number, wx, wy, tag);

  int px = wx, py = wy;
  int placed = 0, aboard = 0, failed = 0;
  // Following members are placed beside a unit that had to go far from the placement cell.
  const auto place = [&](const Member& m, bool follow) {
    const int unit = place_unit(m.type, team.house, px, py, 256, tag, "Guard", true, tx, ty, -1);
    if (unit < 0) {
      ++failed;
      return -1;
    }
    ++placed;
    team.members.push_back(unit);
    const Unit& u = world_->units_[static_cast<std::size_t>(unit)];
    // The distance is the larger of the two axis offsets. With px at 50, a unit that landed at
    // column 62 leaves the placement cell alone, while one at 63 moves it there for the members
    // that follow. Naval units never move it.
    if (follow && !reinforcement_naval(m.type) && std::max(std::abs(u.cell_x - px), std::abs(u.cell_y - py)) >= 13) {
      px = u.cell_x;
      py = u.cell_y;
    }
    return unit;
  };
  const bool carriers = std::any_of(members.begin(), members.end(), [](const Member& m) { return m.carrier; });
  const bool others = std::any_of(members.begin(), members.end(), [](const Member& m) { return !m.carrier; });
  if (carriers && others) {
    // Carriers are placed first because passengers need a unit to board. If several carriers are
    // placed, the last one takes all the passengers. If none could be placed, the passengers are
    // put on the map one by one.
    int carrier = -1;
    for (const Member& m : members)
      if (m.carrier)
        if (const int unit = place(m, true); unit >= 0) carrier = unit;
    if (carrier >= 0 && world_->units_[static_cast<std::size_t>(carrier)].flier)
      world_->units_[static_cast<std::size_t>(carrier)].air_naval.drop_plane = true;
    for (const Member& m : members) {
      if (m.carrier) continue;
      if (carrier < 0) {
        place(m, false);
        continue;
      }
      const int unit = add_passenger(carrier, m.type, team.house, tag);
      if (unit < 0) {
        ++failed;
        continue;
      }
      ++aboard;
      team.members.push_back(unit);
    }
  } else {
    for (const Member& m : members) place(m, true);
  }
  placing_veterancy_ = 0;
  std::snprintf(note, sizeof note, "[house=%d wp=%d(%d,%d) placed=%d aboard=%d skipped=%d]", team.house, number, px, py,
                placed, aboard, team_units_skipped_ + failed);
  team_note_ = note;
  // Somebody can be aboard only if a carrier was placed and counted, so placed alone tells whether
  // anything arrived.
  if (placed == 0) return false;
  add_team(std::move(team));
  return true;
}

// Only the first letter of the value counts, in either case: "yes", "true" and "1" make a type
// naval. A missing key reads as "no", and so do missing rules.
bool CampaignRuntime::reinforcement_naval(const std::string& type) const {
  if (!rules_ini_) return false;
  const std::string value = qv7assets::to_upper(camp::trim_comment(rules_ini_->get(qv7assets::to_upper(type), "Naval", "no")));
  return !value.empty() && (value[0] == '1' || value[0] == 'T' || value[0] == 'Y');
}

// Expands the task force into one entry per unit and marks which of them carry the others. Types
// without a profile are left out and added to team_units_skipped_, which create_team resets
// beforehand.
std::vector<CampaignRuntime::Member> CampaignRuntime::reinforcement_members(const MapTeamType& type) {
  std::vector<Member> members;
  const std::vector<MapTaskMember>* force = teams_data_.taskforce(type.task_force);
  if (!force || !types_) {
    if (force)
      for (const MapTaskMember& line : *force) team_units_skipped_ += std::max(line.count, 0);
    return members;
  }
  // The whole force is scanned first, because whether one line may carry depends on the other
  // lines.
  bool air_carrier = false, naval = false;
  for (const MapTaskMember& line : *force) {
    const UnitCombat* profile = types_->unit(line.type);
    if (!profile) continue;
    air_carrier = air_carrier || (profile->flier && profile->passengers > 0);
    naval = naval || reinforcement_naval(line.type);
  }
  for (const MapTaskMember& line : *force) {
    const UnitCombat* profile = types_->unit(line.type);
    if (!profile) {
      team_units_skipped_ += std::max(line.count, 0);
      continue;
    }
    // With a flying transport in the force only fliers carry, so a truck with seats becomes cargo
    // itself. Otherwise the carrier must be a listed vehicle that does not fly. Once any line is
    // naval, only naval types may carry. Without the type's full flag nobody carries and all are
    // placed singly.
    const bool carries = air_carrier ? profile->flier : !profile->flier && camp::index_of(vehicle_types_, line.type) >= 0;
    const bool carrier = type.full && profile->passengers > 0 && carries && (!naval || reinforcement_naval(line.type));
    for (int i = 0; i < line.count; ++i) members.push_back({line.type, carrier});
  }
  return members;
}

// Picks a start point, extends the line through the drop point to the far side and loads the
// members into the plane. If no plane could be spawned, the members are placed around the waypoint
// instead. The caller has already checked the waypoint and set the veterancy.
bool CampaignRuntime::deliver_droppod(Team& team, const std::vector<Member>& members, int waypoint, int wx, int wy,
                                      const std::string& tag) {
  const MapTeamType& type = teams_data_.teams[static_cast<std::size_t>(team.type)];
  const World& world = *world_;
  const int width = world.grid_w_, height = world.grid_h_;
  int sx = wx, sy = wy;
  int ox = -1, oy = -1;
  if (type.use_transport_origin && waypoint_cell(type.transport_waypoint, ox, oy) && ox >= 0) {
    sx = ox;
    sy = oy;
  } else {
    CampaignTeamStep step = kDir[0];
    if (campaign_team_index(house_names_.size(), team.house)) {
      const std::string edge = qv7assets::to_upper(
          camp::trim_comment(map_ini_.get(house_names_[static_cast<std::size_t>(team.house)], "Edge", "")));
      step = kDir[campaign_team_edge(edge)];
    }
    // Walks diagonally from the waypoint to the last cell inside the grid. With step (1, -1) on a
    // 100 by 80 grid, a waypoint at (10, 10) gives a start at (20, 0).
    while (sx + step.dx >= 0 && sx + step.dx < width && sy + step.dy >= 0 && sy + step.dy < height) {
      sx += step.dx;
      sy += step.dy;
    }
  }
  // The plane flies on over the drop point and leaves by the far side.
  double hx = wx - sx, hy = wy - sy;
  // The heading is scaled to length 1 for the walk below. When start and drop point are the same
  // cell there is no heading to scale, and dividing by zero is avoided by flying along (1, 1).
  const double length = om::sqrt(hx * hx + hy * hy);
  if (length < 0.5) {
    hx = hy = 1.0;
  } else {
    hx /= length;
    hy /= length;
  }
  double ex = wx, ey = wy;
  // Keeps the last point inside the grid. From (20, 0) over (10, 10) the walk takes 14 steps to
  // about (0.1, 19.9), and the exit is rounded to (0, 20). The step limit is far more than a
  // crossing needs and only bounds the loop.
  for (int i = 0; i < (width + height) * 4; ++i) {
    const double nx = ex + hx, ny = ey + hy;
    if (nx < 0 || nx > width - 1 || ny < 0 || ny > height - 1) break;
    ex = nx;
    ey = ny;
  }
  const int plane = world_->spawn_drop_plane("PDPLANE", team.house, sx, sy, wx, wy, static_cast<int>(std::round(ex)),
                                             static_cast<int>(std::round(ey)));
  int placed = 0, aboard = 0;
  if (plane >= 0) {
    // The plane needs its record at once. With placing_ set, sync_tracks does not count it as
    // something the house has built.
    placing_ = true;
    sync_tracks();
    placing_ = false;
    if (campaign_team_index(unit_tracks_.size(), plane)) unit_tracks_[static_cast<std::size_t>(plane)].type = "PDPLANE";
    for (const Member& m : members) {
      const int unit = add_passenger(plane, m.type, team.house, tag);
      if (unit < 0) continue;
      ++aboard;
      team.members.push_back(unit);
    }
  } else {
    for (const Member& m : members) {
      const int unit = place_unit(m.type, team.house, wx, wy, 256, tag, "Guard", true, -1, -1, -1);
      if (unit < 0) continue;
      ++placed;
      team.members.push_back(unit);
    }
  }
  placing_veterancy_ = 0;
  char note[160];
  std::snprintf(note, sizeof note, "[house=%d wp=%d(%d,%d) droppod plane=%d placed=%d aboard=%d skipped=%d]", team.house,
                waypoint, wx, wy, plane, placed, aboard, team_units_skipped_);
  team_note_ = note;
  if (placed + aboard == 0) return false;
  // Set only when a plane carries the members. Members placed on the ground are ready at once.
  team.dropping = plane >= 0;
  add_team(std::move(team));
  return true;
}

// Looks for at most one new unit per task force line and returns whether any joined. It only
// extends team.members. The caller must run adopt afterwards, as add_team does, to give the new
// members their team index and tag.
bool CampaignRuntime::recruit(Team& team) {
  const bool typed = campaign_team_index(teams_data_.teams.size(), team.type);
  const MapTeamType* type = typed ? &teams_data_.teams[static_cast<std::size_t>(team.type)] : nullptr;
  const std::vector<MapTaskMember>* force = type ? teams_data_.taskforce(type->task_force) : nullptr;
  if (!force) return false;
  // One task force line: how many units are still missing and the best unit found so far. The key
  // orders candidates, smaller being better, and means nothing while candidate is -1.
  struct Need {
    std::string type;
    int count;
    int candidate = -1;
    std::int64_t key = 0;
  };
  std::vector<Need> needs;
  for (const MapTaskMember& line : *force) needs.push_back({qv7assets::to_upper(line.type), line.count});
  const World& world = *world_;
  // Members already in the team are taken off the counts first: a line of 3 with two members
  // present still needs 1.
  for (const int member : team.members) {
    if (!campaign_team_index(unit_tracks_.size(), member)) continue;
    const std::string& member_type = unit_tracks_[static_cast<std::size_t>(member)].type;
    for (Need& need : needs) {
      if (need.count < 1 || need.type != member_type) continue;
      --need.count;
      break;
    }
  }

  // Candidates are ranked by distance from the first living member. If there is none, or it has no
  // cell on the map, the team type's waypoint serves. With neither, the unit index is the key and
  // the oldest record wins.
  bool anchored = false;
  int ax = -1, ay = -1;
  for (const int member : team.members) {
    if (!world.valid_unit(member) || !world.units_[static_cast<std::size_t>(member)].alive_not_dying()) continue;
    ax = world.units_[static_cast<std::size_t>(member)].cell_x;
    ay = world.units_[static_cast<std::size_t>(member)].cell_y;
    anchored = ax >= 0;
    break;
  }
  if (!anchored) anchored = waypoint_cell(type->waypoint, ax, ay);

  for (std::size_t k = 0; k < unit_tracks_.size() && k < world.units_.size(); ++k) {
    const Track& track = unit_tracks_[k];
    if (track.gone) continue;
    // A unit in another team can be taken if that team is done, or if its type is recruitable and
    // has strictly lower priority. A priority 5 team may take from 4 but not from 5, so equal
    // teams cannot pull a unit back and forth.
    if (campaign_team_index(teams_.size(), track.team)) {
      const Team& other = teams_[static_cast<std::size_t>(track.team)];
      if (&other == &team) continue;
      if (!other.state.done) {
        if (!campaign_team_index(teams_data_.teams.size(), other.type)) continue;
        const MapTeamType& other_type = teams_data_.teams[static_cast<std::size_t>(other.type)];
        if (!other_type.recruitable || other_type.priority >= type->priority) continue;
      }
    }
    const Unit& u = world.units_[k];
    if (!u.alive_not_dying() || u.house != team.house || u.carrier >= 0 || !u.cargo.empty())
      continue;
    if (track.hunting || track.hold != 0 || track.prior_owner >= 0) continue;
    if (u.harvester || u.capture_target >= 0 || u.occupy_target >= 0 || u.enter_target >= 0)
      continue;
    // Types are compared in upper case on both sides. When two lines name the same type, the first
    // one still short gets the candidate, and the second waits for a later call.
    const auto need = std::find_if(needs.begin(), needs.end(), [&](const Need& n) { return n.count >= 1 && n.type == track.type; });
    if (need == needs.end()) continue;
    const std::int64_t key = anchored ? campaign_team_distance2(u.cell_x, u.cell_y, ax, ay) : static_cast<std::int64_t>(k);
    if (need->candidate < 0 || key < need->key) {
      need->candidate = static_cast<int>(k);
      need->key = key;
    }
  }

  bool added = false;
  // The unit leaves its old team's list before it joins this one, so that it is never a member of
  // two teams.
  for (const Need& need : needs) {
    if (need.candidate < 0) continue;
    Track& track = unit_tracks_[static_cast<std::size_t>(need.candidate)];
    if (campaign_team_index(teams_.size(), track.team)) {
      std::erase(teams_[static_cast<std::size_t>(track.team)].members, need.candidate);
      track.team = -1;
    }
    team.members.push_back(need.candidate);
    added = true;
  }
  return added;
}

// Points each member's record at the team and swaps its tag for the team type's. If the type has
// no tag, or the tag is not found, the members keep the tags they had.
void CampaignRuntime::adopt(Team& team, int index) {
  int tag = -1;
  if (campaign_team_index(teams_data_.teams.size(), team.type)) {
    const std::string name = campaign_team_tag(teams_data_.teams[static_cast<std::size_t>(team.type)].tag);
    if (!name.empty()) tag = trigger_data_.find_tag(name);
  }
  for (const int member : team.members) {
    if (!campaign_team_index(unit_tracks_.size(), member)) continue;
    Track& track = unit_tracks_[static_cast<std::size_t>(member)];
    track.team = index;
    // Units created with this tag are already attached, and skipping them keeps attach and detach
    // calls in balance.
    if (tag < 0 || !triggers_ || track.tag == tag) continue;
    if (track.tag >= 0) triggers_->detach_tag(track.tag);
    track.tag = tag;
    triggers_->attach_tag(tag);
  }
}

// Returns the new unit's index, or -1 if the type is unknown or the transport did not take it. The
// profile is copied because the rank is set for this unit alone and must not change the shared
// type.
int CampaignRuntime::add_passenger(int carrier, const std::string& type, int house, const std::string& tag) {
  const UnitCombat* resolved = types_ ? types_->unit(type) : nullptr;
  if (!resolved) return -1;
  UnitCombat profile = *resolved;
  if (placing_veterancy_ > 0) profile.initial_rank = placing_veterancy_;
  const int unit = world_->add_unit_in_transport(carrier, house, profile);
  if (unit < 0) return -1;
  placing_ = true;
  sync_tracks();
  placing_ = false;
  if (!campaign_team_index(unit_tracks_.size(), unit)) return unit;
  Track& track = unit_tracks_[static_cast<std::size_t>(unit)];
  track.type = qv7assets::to_upper(type);
  track.scripted = true;
  // With no cell recorded, the first poll that sees the unit on a map cell counts as entering that
  // cell and raises the cell events there.
  track.x = track.y = -1;
  track.strength = world_->units_[static_cast<std::size_t>(unit)].strength;
  track.tag = tag.empty() ? -1 : trigger_data_.find_tag(tag);
  if (track.tag >= 0 && triggers_) triggers_->attach_tag(track.tag);
  return unit;
}

// The low 16 bits of packed are the index into building_types and the high bits choose the
// ranking. For example 196620 is 3 * 65536 + 12: type 12, the farthest from (x, y). Returns -1 if
// the type is unknown or no building fits.
int CampaignRuntime::find_team_building(const Team& team, int packed, int x, int y, bool friendly) const {
  const int index = static_cast<int>(static_cast<std::uint32_t>(packed) & 0xFFFFu);
  const int choice = static_cast<int>(static_cast<std::uint32_t>(packed) >> 16);
  if (!campaign_team_index(trigger_data_.building_types.size(), index)) return -1;
  const std::string id = qv7assets::to_upper(trigger_data_.building_types[static_cast<std::size_t>(index)]);
  if (id.empty()) return -1;
  const World& world = *world_;
  int best = -1;
  std::int64_t best_value = 0;
  for (std::size_t b = 0; b < world.buildings_.size() && b < building_tracks_.size(); ++b) {
    const Building& building = world.buildings_[b];
    if (!building.alive || building.state == kBuildingDestroyed || building_tracks_[b].type != id)
      continue;
    const bool allied = world.are_allied(team.house, building.house);
    if (friendly && !allied) continue;
    // A search for hostile buildings still accepts an allied one if its house is passive or not a
    // combatant.
    if (!friendly && allied) {
      const bool passive = campaign_team_index(world.passive_houses_.size(), building.house) &&
                           world.passive_houses_[static_cast<std::size_t>(building.house)] != 0;
      if (world.house_combatant(building.house) && !passive) continue;
    }
    const std::int64_t d = campaign_team_distance2(building.cell_x, building.cell_y, x, y);
    // Smaller is better: strength for the weakest, the negated value for the strongest and
    // farthest, the distance for the nearest.
    const std::int64_t value = choice == 0 ? building.strength : choice == 1 ? -std::int64_t{building.strength} : choice == 3 ? -d : d;
    // The strict comparison leaves a tie with the building that has the lower index.
    if (best < 0 || value < best_value) {
      best = static_cast<int>(b);
      best_value = value;
    }
  }
  return best;
}

}  // namespace qv7engine

// The runtime's mutable state in and out of a saved game's HOST section. What the constructor
// derives from the map and the rules is not saved: a load builds a fresh runtime for the same
// map, loads the World and the triggers, and only then restores this state over it.
#include <algorithm>

#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

// Packs a track's five booleans and its damage_bits into one byte, the damage bits from
// kHostTrackDamageShift upwards. The cast keeps eight bits, so damage bits that land past bit 7
// are dropped. powered_off has no place in this byte and is saved in a column of its own.
std::uint8_t checkpoint_track_flags(const CampaignRuntime::Track& t) {
  return static_cast<std::uint8_t>((t.gone ? kHostTrackGone : 0) | (t.discovered ? kHostTrackDiscovered : 0) |
                                   (t.selected ? kHostTrackSelected : 0) | (t.hunting ? kHostTrackHunting : 0) |
                                   (t.scripted ? kHostTrackScripted : 0) | (t.damage_bits << kHostTrackDamageShift));
}

// The inverse of checkpoint_track_flags(), and the two must change together: a flag packed there
// but not unpacked here would be lost on a load. The shift drops the flag bits and leaves the
// damage bits at the bottom.
void checkpoint_set_track_flags(CampaignRuntime::Track& t, std::uint8_t flags) {
  t.gone = (flags & kHostTrackGone) != 0;
  t.discovered = (flags & kHostTrackDiscovered) != 0;
  t.selected = (flags & kHostTrackSelected) != 0;
  t.hunting = (flags & kHostTrackHunting) != 0;
  t.scripted = (flags & kHostTrackScripted) != 0;
  t.damage_bits = static_cast<std::uint8_t>(flags >> kHostTrackDamageShift);
}

// Reads a column that a record may hold short or not at all: with 3 entries, index 5 gives the
// fallback. restore() uses it for the columns it leaves out of its length check.
template <class T>
T checkpoint_at_or(const std::vector<T>& column, std::size_t i, T fallback) {
  return i < column.size() ? column[i] : fallback;
}

// The sign is tested first, so the cast never turns a negative value into a huge index. With a
// count of 0 every value is refused.
bool checkpoint_index_ok(std::int64_t value, std::size_t count) {
  return value >= 0 && static_cast<std::uint64_t>(value) < count;
}

bool checkpoint_index_or_none(std::int64_t value, std::size_t count) {
  return value == -1 || checkpoint_index_ok(value, count);
}

// Each column may not be shorter than `n`, the length of its group's first column.
template <class... Columns>
bool checkpoint_columns_cover(std::size_t n, const Columns&... columns) {
  return ((columns.size() >= n) && ...);
}

}  // namespace

// Writes each group as parallel columns: entry i of every unit column describes unit i, and
// likewise for buildings and teams. restore() relies on that order when it pairs the entries with
// the World's objects by index.
CampaignHostSave CampaignRuntime::capture() const {
  CampaignHostSave s;
  const std::size_t units = unit_tracks_.size();
  for (auto* column : {&s.unit_tags, &s.unit_cell_x, &s.unit_cell_y, &s.unit_strength, &s.unit_team,
                       &s.unit_controlled, &s.unit_prior_owner})
    column->reserve(units);
  s.unit_types.reserve(units);
  s.unit_flags.reserve(units);
  s.unit_hold.reserve(units);
  for (const Track& t : unit_tracks_) {
    s.unit_tags.push_back(t.tag);
    s.unit_cell_x.push_back(t.x);
    s.unit_cell_y.push_back(t.y);
    s.unit_strength.push_back(t.strength);
    s.unit_team.push_back(t.team);
    s.unit_types.push_back(t.type);
    s.unit_flags.push_back(checkpoint_track_flags(t));
    s.unit_controlled.push_back(t.controlled);
    s.unit_prior_owner.push_back(t.prior_owner);
    s.unit_hold.push_back(t.hold);
  }
  // Buildings save fewer fields than units; after a load the rest of their track, such as the cell
  // and the team, is whatever a new Track holds.
  for (const Track& t : building_tracks_) {
    s.building_tags.push_back(t.tag);
    s.building_strength.push_back(t.strength);
    s.building_types.push_back(t.type);
    s.building_flags.push_back(checkpoint_track_flags(t));
    s.building_power_off.push_back(t.powered_off ? 1 : 0);
  }
  for (const Team& team : teams_) {
    s.team_types.push_back(team.type);
    s.team_scripts.push_back(team.script);
    s.team_houses.push_back(team.house);
    s.team_steps.push_back(team.state.step);
    s.team_dest_x.push_back(team.dest_x);
    s.team_dest_y.push_back(team.dest_y);
    s.team_members.push_back(team.members);
    s.team_wait_until.push_back(team.state.wait_until);
    s.team_order_frame.push_back(team.order_frame);
    s.team_recruit_frame.push_back(team.recruit_frame);
    s.team_flags.push_back(static_cast<std::uint8_t>(
        (team.state.started ? kHostTeamStarted : 0) | (team.state.done ? kHostTeamDone : 0) |
        (team.recruiting ? kHostTeamRecruiting : 0) | (team.dropping ? kHostTeamDropping : 0)));
  }
  s.destroyed_units = destroyed_units_;
  s.destroyed_buildings = destroyed_buildings_;
  // Four numbers a house, in the order building, vehicle, infantry, aircraft: house 2 takes
  // entries 8 to 11.
  for (const LastBuilt& b : last_built_)
    s.last_built.insert(s.last_built.end(), {b.building, b.vehicle, b.infantry, b.aircraft});
  for (const Objective& o : objectives_) {
    s.objective_frames.push_back(o.frame);
    s.objective_texts.push_back(o.text);
  }
  s.outcome = end_.outcome;
  s.outcome_frame = end_.frame;
  s.runtime_frame = frame_;
  s.frame_time = frame_clock_;
  s.log_read = log_read_;
  s.teams_created = teams_created_;
  s.object_events = raised_;
  s.preferred_target = preferred_target_;
  s.fire_sale = fire_sale_;
  s.left_map_teams = lost_team_types_;
  // Filled only when a local size has been set; restore() tests for the leading 1 and the count of
  // five.
  if (local_size_set_)
    s.local_size = {1, local_size_.local_x, local_size_.local_y, local_size_.local_width, local_size_.local_height};
  return s;
}

// Works in two passes: everything that can refuse the record comes first, and members are
// overwritten only after that, so a false return leaves the runtime as it was. The World must
// already hold the loaded units and buildings, because their counts have to equal those of the
// record.
bool CampaignRuntime::restore(const CampaignHostSave& s) {
  if (world_ == nullptr) return false;
  const std::size_t units = world_->units_.size();
  const std::size_t buildings = world_->buildings_.size();
  if (s.unit_tags.size() != units || s.building_tags.size() != buildings) return false;

  // A record is checked whole before anything is taken: columns that fall short of their group,
  // or an index that points outside this mission, refuse it.
  const std::size_t teams = s.team_types.size();
  // These columns are indexed directly below, hence the test. unit_controlled, unit_prior_owner,
  // unit_hold and building_power_off are not listed because they are read with a fallback.
  if (!checkpoint_columns_cover(units, s.unit_cell_x, s.unit_cell_y, s.unit_strength, s.unit_team, s.unit_types,
                                s.unit_flags) ||
      !checkpoint_columns_cover(buildings, s.building_strength, s.building_types, s.building_flags) ||
      !checkpoint_columns_cover(teams, s.team_scripts, s.team_houses, s.team_steps, s.team_dest_x, s.team_dest_y,
                                s.team_members, s.team_wait_until, s.team_order_frame, s.team_recruit_frame,
                                s.team_flags))
    return false;
  const std::size_t tags = trigger_data_.tags.size();
  const std::size_t houses = house_names_.size();
  for (std::size_t i = 0; i < units; ++i) {
    // A unit's team is checked against the teams of this same record, since teams_ is rebuilt from
    // it; the controlled index refers to units, the prior owner to houses.
    if (!checkpoint_index_or_none(s.unit_tags[i], tags) || !checkpoint_index_or_none(s.unit_team[i], teams) ||
        !checkpoint_index_or_none(checkpoint_at_or(s.unit_controlled, i, -1), units) ||
        !checkpoint_index_or_none(checkpoint_at_or(s.unit_prior_owner, i, -1), houses))
      return false;
  }
  for (std::size_t b = 0; b < buildings; ++b)
    if (!checkpoint_index_or_none(s.building_tags[b], tags)) return false;
  // Unlike a unit's indices, a team's type, script and house may not be -1, and every member has
  // to be an existing unit.
  for (std::size_t k = 0; k < teams; ++k) {
    if (!checkpoint_index_ok(s.team_types[k], teams_data_.teams.size()) ||
        !checkpoint_index_ok(s.team_scripts[k], teams_data_.scripts.size()) ||
        !checkpoint_index_ok(s.team_houses[k], houses))
      return false;
    for (const std::int32_t m : s.team_members[k])
      if (!checkpoint_index_ok(m, units)) return false;
  }

  // Starting from fresh tracks gives the fields that are not in the record their defaults instead
  // of values from before the load.
  unit_tracks_.assign(units, Track{});
  for (std::size_t i = 0; i < units; ++i) {
    Track& t = unit_tracks_[i];
    t.tag = s.unit_tags[i];
    t.x = s.unit_cell_x[i];
    t.y = s.unit_cell_y[i];
    t.strength = s.unit_strength[i];
    t.team = s.unit_team[i];
    t.type = s.unit_types[i];
    checkpoint_set_track_flags(t, s.unit_flags[i]);
    t.controlled = checkpoint_at_or(s.unit_controlled, i, -1);
    t.prior_owner = checkpoint_at_or(s.unit_prior_owner, i, -1);
    t.hold = checkpoint_at_or<std::uint8_t>(s.unit_hold, i, 0);
  }
  building_tracks_.assign(buildings, Track{});
  for (std::size_t b = 0; b < buildings; ++b) {
    Track& t = building_tracks_[b];
    t.tag = s.building_tags[b];
    t.strength = s.building_strength[b];
    t.type = s.building_types[b];
    checkpoint_set_track_flags(t, s.building_flags[b]);
    t.powered_off = checkpoint_at_or<std::uint8_t>(s.building_power_off, b, 0) != 0;
  }
  teams_.assign(teams, Team{});
  for (std::size_t k = 0; k < teams; ++k) {
    Team& team = teams_[k];
    team.type = s.team_types[k];
    team.script = s.team_scripts[k];
    team.house = s.team_houses[k];
    team.state.step = s.team_steps[k];
    team.dest_x = s.team_dest_x[k];
    team.dest_y = s.team_dest_y[k];
    team.members = s.team_members[k];
    team.state.wait_until = static_cast<std::int32_t>(s.team_wait_until[k]);
    team.order_frame = static_cast<std::int32_t>(s.team_order_frame[k]);
    team.recruit_frame = static_cast<std::int32_t>(s.team_recruit_frame[k]);
    const std::uint8_t flags = s.team_flags[k];
    team.state.started = (flags & kHostTeamStarted) != 0;
    team.state.done = (flags & kHostTeamDone) != 0;
    team.recruiting = (flags & kHostTeamRecruiting) != 0;
    team.dropping = (flags & kHostTeamDropping) != 0;
  }

  destroyed_units_ = s.destroyed_units;
  destroyed_buildings_ = s.destroyed_buildings;
  // Stops at the shorter side and takes only whole groups of four: 10 numbers fill houses 0 and 1,
  // as house 2 would need entry 11. Houses past the end keep their present values.
  for (std::size_t h = 0; h < last_built_.size() && 4 * h + 3 < s.last_built.size(); ++h)
    last_built_[h] = LastBuilt{s.last_built[4 * h], s.last_built[4 * h + 1], s.last_built[4 * h + 2],
                               s.last_built[4 * h + 3]};
  objectives_.clear();
  for (std::size_t i = 0; i < std::min(s.objective_frames.size(), s.objective_texts.size()); ++i)
    objectives_.push_back(Objective{static_cast<std::int32_t>(s.objective_frames[i]), s.objective_texts[i]});

  // Reset first because flag() runs only for a saved outcome: without one, the end stays at
  // outcome 0 and frame -1.
  end_.outcome = 0;
  end_.frame = -1;
  if (s.outcome != 0) end_.flag(s.outcome, static_cast<std::int32_t>(s.outcome_frame));
  frame_ = static_cast<std::int32_t>(s.runtime_frame);
  frame_clock_ = s.frame_time;
  log_read_ = s.log_read;
  teams_created_ = s.teams_created;
  raised_ = s.object_events;

  preferred_target_ = s.preferred_target;
  fire_sale_ = s.fire_sale;
  lost_team_types_ = s.left_map_teams;
  local_size_set_ = s.local_size.size() == 5 && s.local_size[0] == 1;
  if (local_size_set_) {
    // The map supplies the fields of the size that are not saved; the four saved numbers then
    // replace its local rectangle.
    local_size_ = parse_map_local_size(map_ini_);
    local_size_.local_x = s.local_size[1];
    local_size_.local_y = s.local_size[2];
    local_size_.local_width = s.local_size[3];
    local_size_.local_height = s.local_size[4];
  }
  ++playfield_changes_;
  // On a map with cell tags the emptied list differs from them in length, so the next
  // scan_bridges() takes its first-pass branch: bridges already down in the loaded World are noted
  // and raise no event.
  bridge_broken_.clear();
  return true;
}

}  // namespace qv7engine

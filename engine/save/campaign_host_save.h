// The campaign runtime's mutable state as a saved game's HOST section carries it: parallel
// columns, entry i of every column of a group belonging to the same unit track, building track
// or team. The runtime fills it (capture) and takes it back (restore); the columns and their
// order are the section's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/archive.h"

namespace qv7engine {

struct CampaignHostSave {
  // One entry per unit track.
  std::vector<std::int32_t> unit_tags;  // trigger tag instance, -1 none
  std::vector<std::int32_t> unit_x;     // last known cell
  std::vector<std::int32_t> unit_y;
  std::vector<std::int32_t> unit_strengths;  // last seen strength
  std::vector<std::int32_t> unit_teams;      // team index, -1 none
  std::vector<std::string> unit_types;       // rules id, upper case
  std::vector<std::uint8_t> unit_flags;      // kTrack* bits, damage latches in bits 5 to 7
  std::vector<std::int32_t> unit_controlled;    // unit held under mind control, -1 none
  std::vector<std::int32_t> unit_prior_owners;  // owner before mind control, -1 none
  std::vector<std::uint8_t> unit_holds;         // 0 none, 1 asleep, 2 harmless
  // One entry per building track.
  std::vector<std::int32_t> building_tags;
  std::vector<std::int32_t> building_strengths;
  std::vector<std::string> building_types;
  std::vector<std::uint8_t> building_flags;
  // One entry per live map team.
  std::vector<std::int32_t> team_types;
  std::vector<std::int32_t> team_scripts;
  std::vector<std::int32_t> team_houses;
  std::vector<std::int32_t> team_script_lines;
  std::vector<std::int32_t> team_dest_x;  // below 0: none
  std::vector<std::int32_t> team_dest_y;
  std::vector<std::vector<std::int32_t>> team_members;  // World unit indices
  std::vector<std::int64_t> team_wait_frames;           // -1 none
  std::vector<std::int64_t> team_order_frames;
  std::vector<std::int64_t> team_recruit_frames;
  std::vector<std::uint8_t> team_flags;  // kTeam* bits
  // Per house.
  std::vector<std::int32_t> destroyed_units;
  std::vector<std::int32_t> destroyed_buildings;
  std::vector<std::int32_t> last_built;  // four per house: building, vehicle, infantry, aircraft
  // Per objective.
  std::vector<std::int64_t> objective_frames;
  std::vector<std::string> objective_texts;
  std::int32_t outcome = 0;  // 0 none, 1 won, 2 lost
  std::int64_t outcome_frame = 0;
  std::int64_t frame = 0;
  double frame_clock = 0;  // time gathered toward the next runtime frame
  std::int64_t log_read = 0;  // trigger-log lines already read back
  std::int32_t teams_created = 0;
  std::int32_t events_raised = 0;
  std::vector<std::uint8_t> building_powered_off;  // per building track
  std::vector<std::int32_t> preferred_targets;     // per house
  std::vector<std::uint8_t> fire_sales;            // per house
  std::vector<std::string> lost_team_types;
  std::vector<std::int32_t> playfield;  // empty, or 1 and the rectangle's x, y, width, height

  friend bool operator==(const CampaignHostSave&, const CampaignHostSave&) = default;
};

// Bits of a track's flag byte; the damage latches take the three bits above them.
inline constexpr std::uint8_t kTrackGone = 1u << 0;
inline constexpr std::uint8_t kTrackDiscovered = 1u << 1;
inline constexpr std::uint8_t kTrackSelected = 1u << 2;
inline constexpr std::uint8_t kTrackHunting = 1u << 3;
inline constexpr std::uint8_t kTrackScripted = 1u << 4;
inline constexpr int kTrackDamageShift = 5;
// Bits of a team's flag byte.
inline constexpr std::uint8_t kTeamStarted = 1u << 0;
inline constexpr std::uint8_t kTeamDone = 1u << 1;
inline constexpr std::uint8_t kTeamRecruiting = 1u << 2;
inline constexpr std::uint8_t kTeamDropping = 1u << 3;

// The run-time playfield rectangle is on only for exactly five entries led by a 1.
bool host_playfield_set(const CampaignHostSave& h);

// Whether a record read from a save can be restored without indexing past a column: every
// column of a group as long as the group's first (the controlled, prior-owner and hold columns
// may be shorter), every team member one of the World's `unit_count` units, and the
// playfield column empty or five long. False gives the failing column's name in `reason`.
bool host_save_consistent(const CampaignHostSave& h, std::size_t unit_count, std::string* reason);

}  // namespace qv7engine

namespace qv7engine::save {

template <class A>
void fields(A& ar, CampaignHostSave& h);

}  // namespace qv7engine::save

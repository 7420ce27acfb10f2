// The HOST section of a campaign save: the campaign runtime's own mutable state as parallel
// columns. The unit columns hold one entry per unit track, the building columns one per building
// track, the team columns one per map team and the objective columns one per objective; the
// runtime's capture fills them and its restore checks them against the loaded World.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/archive.h"

namespace qv7engine {

// Bits of the unit and building flag bytes; the top three bits hold the damage latches.
inline constexpr std::uint8_t kHostTrackGone = 1;
inline constexpr std::uint8_t kHostTrackDiscovered = 2;
inline constexpr std::uint8_t kHostTrackSelected = 4;
inline constexpr std::uint8_t kHostTrackHunting = 8;
inline constexpr std::uint8_t kHostTrackScripted = 16;
inline constexpr int kHostTrackDamageShift = 5;
// Bits of the team flag bytes.
inline constexpr std::uint8_t kHostTeamStarted = 1;
inline constexpr std::uint8_t kHostTeamDone = 2;
inline constexpr std::uint8_t kHostTeamRecruiting = 4;
inline constexpr std::uint8_t kHostTeamDropping = 8;

struct CampaignHostSave {
  std::vector<std::int32_t> unit_tags;
  std::vector<std::int32_t> unit_cell_x;
  std::vector<std::int32_t> unit_cell_y;
  std::vector<std::int32_t> unit_strength;
  std::vector<std::int32_t> unit_team;
  std::vector<std::string> unit_types;
  std::vector<std::uint8_t> unit_flags;
  std::vector<std::int32_t> unit_controlled;
  std::vector<std::int32_t> unit_prior_owner;
  std::vector<std::uint8_t> unit_hold;
  std::vector<std::int32_t> building_tags;
  std::vector<std::int32_t> building_strength;
  std::vector<std::string> building_types;
  std::vector<std::uint8_t> building_flags;
  std::vector<std::int32_t> team_types;
  std::vector<std::int32_t> team_scripts;
  std::vector<std::int32_t> team_houses;
  std::vector<std::int32_t> team_steps;
  std::vector<std::int32_t> team_dest_x;
  std::vector<std::int32_t> team_dest_y;
  std::vector<std::vector<std::int32_t>> team_members;
  std::vector<std::int64_t> team_wait_until;
  std::vector<std::int64_t> team_order_frame;
  std::vector<std::int64_t> team_recruit_frame;
  std::vector<std::uint8_t> team_flags;
  std::vector<std::int32_t> destroyed_units;
  std::vector<std::int32_t> destroyed_buildings;
  std::vector<std::int32_t> last_built;  // four per house: building, vehicle, infantry, aircraft
  std::vector<std::int64_t> objective_frames;
  std::vector<std::string> objective_texts;
  std::int32_t outcome = 0;
  std::int64_t outcome_frame = -1;
  std::int64_t runtime_frame = 0;
  double frame_time = 0;
  std::int64_t log_read = 0;
  std::int32_t teams_created = 0;
  std::int32_t object_events = 0;
  std::vector<std::uint8_t> building_power_off;
  std::vector<std::int32_t> preferred_target;
  std::vector<std::uint8_t> fire_sale;
  std::vector<std::string> left_map_teams;
  std::vector<std::int32_t> local_size;  // empty, or 1, x, y, width, height
  friend bool operator==(const CampaignHostSave&, const CampaignHostSave&) = default;
};

namespace save {

template <class A>
void fields(A& ar, CampaignHostSave& h);

Bytes save_host(const CampaignHostSave& host);
// True only when every byte was read; `host` is left as it was otherwise.
bool load_host(const Bytes& bytes, CampaignHostSave& host);

}  // namespace save

}  // namespace qv7engine

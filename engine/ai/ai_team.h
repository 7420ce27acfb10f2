// The pure decisions of a computer player's teams: which team type to create, which idle units
// join a team, and, one logic frame at a time, what a team does next. They see the World only
// through a `TeamView` and draw only from the house's team random state, in a fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ai/aimd.h"
#include "engine/world/ai_house_config.h"
#include "engine/world/cellxy.h"

namespace qv7engine {

inline constexpr std::int32_t kTeamForming = 0;
inline constexpr std::int32_t kTeamGathering = 1;
inline constexpr std::int32_t kTeamRunning = 2;
inline constexpr std::int32_t kTeamFinished = 3;

// One live team of a computer house.
struct TeamInstance {
  std::int32_t type = -1;  // index into the team types
  std::int32_t state = kTeamForming;
  std::vector<std::int32_t> members;       // unit indices, in joining order
  std::vector<std::int32_t> member_types;  // roster type of each member
  std::int32_t script_step = 0;            // script action being run
  double step_frames = 0;                  // frames on the current action
  double gather_time = 0;                  // seconds forming, or gathering since the order
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  bool order_given = false;
  std::int32_t stall_retries = 0;
  std::int64_t best_distance = -1;
  double stall_time = 0;   // seconds without progress
  bool succeeded = false;  // the script ran its success action
  friend bool operator==(const TeamInstance&, const TeamInstance&) = default;
};

struct TeamMemberView {
  std::int32_t unit = -1;
  bool live = false;
  std::int32_t x = 0;  // its cell, or its transport's
  std::int32_t y = 0;
  bool idle = false;  // no path left and no attack target
};

// What one team step sees of the World.
struct TeamView {
  std::vector<TeamMemberView> members;  // one per member, in member order
  std::vector<Cellxy> waypoints;
  std::int32_t base_x = 0;
  std::int32_t base_y = 0;
  std::int32_t enemy_x = 0;
  std::int32_t enemy_y = 0;
  bool quarry_present = false;
  bool site_found = false;
  std::int32_t site_x = 0;
  std::int32_t site_y = 0;
  bool all_aboard = true;
  bool boarding_needed = false;
  std::int32_t superweapon_state = 0;  // 1 ready and powered, 2 nearly charged, 0 otherwise
};

enum TeamCommandKind : std::int32_t {
  kTeamCmdNone = 0,
  kTeamCmdMove = 1,
  kTeamCmdAttack = 2,
  kTeamCmdGuard = 3,
  kTeamCmdWait = 4,
  kTeamCmdSkip = 5,
  kTeamCmdLoad = 6,
  kTeamCmdUnload = 7,
  kTeamCmdDeploy = 8,
  kTeamCmdIronCurtain = 9,
  kTeamCmdChronosphere = 10,
};

// The order one team step returns.
struct TeamCommand {
  std::int32_t kind = kTeamCmdNone;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t quarry = 0;
  bool scatter = false;
  std::int32_t building_type = -1;
  friend bool operator==(const TeamCommand&, const TeamCommand&) = default;
};

struct IdleUnitView {
  std::int32_t unit = -1;
  std::int32_t unit_type = -1;
};

namespace ai_team_limits {
// Frames a full team may stay unfilled before it dissolves (a fixed limit).
inline constexpr double kDissolveFrames = 5000;
// Seconds a gathering team waits for missing members once its gather order is out.
inline constexpr double kGatherWaitSeconds = 60;
// Frames a team waits for its passengers to board.
inline constexpr double kBoardWaitFrames = 900;
inline constexpr double kGatherRadius = 2.0;
inline constexpr double kScriptRadius = 2.25;
// A script action class for the codes the team step does not handle.
inline constexpr std::int32_t kClassSkip = 13;
}  // namespace ai_team_limits

// The action class of a script action code (13 for codes it does not handle).
std::int32_t classify_op(std::int32_t action);

// A cell on a circle of radius 20 around (x, y); one draw.
Cellxy gather_cell(std::int32_t x, std::int32_t y, std::uint32_t& rng);
// A cell within three cells of (x, y) each way; two draws.
Cellxy base_gather_cell(std::int32_t x, std::int32_t y, std::uint32_t& rng);

// The arrival radius of a team of n live members: F or more, growing with the team.
double team_arrival_radius(std::int32_t live, double floor_radius);

// Whether a team type's house text names the house ("<none>" and an empty text name every house).
bool house_matches(std::string_view team_house, std::string_view house_name);

TeamCommand step_team(TeamInstance& team, const TeamView& view, const AimdData& aimd, std::uint32_t& rng,
                      double dt, bool dissolve_unfilled);

// A team type to autocreate, or -1. `enabled` may be null (every type enabled).
std::int32_t select_autocreate_team(const AimdData& aimd, std::string_view country,
                                    const std::vector<TeamInstance>& teams, double credits,
                                    const AiTeamRules& rules, std::uint32_t& rng,
                                    const std::vector<bool>* enabled);

// Adds the idle units the team's task force lacks; returns how many joined.
std::int32_t recruit_idle(TeamInstance& team, const AimdData& aimd, const std::vector<IdleUnitView>& idle);

bool build_slowdown_blocks(const AiTeamRules& rules, bool has_spare);

// The unit type of the first task-force line the team does not fill yet, or -1.
std::int32_t team_shortfall_type(const TeamInstance& team, const AimdData& aimd);

// A simple production rule for forming teams: the unit type to produce next, or -1.
std::int32_t next_produce_type(const std::vector<TeamInstance>& teams, const AimdData& aimd, double credits,
                               double cost_multiplier, const std::vector<UnitTypeDef>& unit_types,
                               const AiTeamRules& rules);

}  // namespace qv7engine

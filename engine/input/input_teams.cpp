// Numbered teams, type selection and the orders that need no target.
#include <algorithm>
#include <cstddef>
#include <set>
#include <string>

#include "engine/input/input.h"
#include "engine/input/unit_facts.h"
#include "engine/world/mission.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// The same team key again within this many milliseconds centres the view on the team.
constexpr uint32_t kTeamsDoublePressMs = 799;

}  // namespace

// Team numbers are stored by unit index, with 0 for no team. The list only grows here, so after
// this call each index below the unit count can be read and numbers already given are kept.
void Input::sync_groups() {
  const std::size_t n = world_.units().size();
  if (teams_.size() < n) teams_.resize(n, 0);
}

// A unit holds a single number, so a selected commandable unit leaves its former team, while an
// old member of team n that is not selected drops to 0. With nothing selected, team n loses all
// its commandable units.
void Input::group_create(int n) {
  sync_groups();
  selection_.prune(world_);
  const std::vector<Unit>& units = world_.units();
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!commandable(units[i])) continue;
    if (teams_[i] == n) teams_[i] = 0;
    if (selection_.selected(static_cast<int>(i))) teams_[i] = n;
  }
}

// Adds the team to whatever is already selected; callers that want the team alone clear the
// selection first.
void Input::group_add_select(int n) {
  clear_cursor_modes();
  sync_groups();
  const std::vector<Unit>& units = world_.units();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (teams_[i] == n && commandable(u) && input_unit_usable(u) && !input_unit_carried(u))
      selection_.set(static_cast<int>(i), true);
  }
  if (lowest_selected() < 0) return;
  selected_building_ = -1;
  ack_selection();
}

void Input::group_select(int n, uint32_t time_ms) {
  clear_cursor_modes();
  sync_groups();
  // A stored time of 0 means no press is waiting. After a press at 1000, the same key at 1799
  // centres the view, while at 1800 it counts as a new first press.
  if (n == last_team_ && last_team_time_ != 0 && time_ms - last_team_time_ <= kTeamsDoublePressMs) {
    // Forgetting the press makes a third quick one start over as a first press.
    last_team_time_ = 0;
    selection_.clear();
    selected_building_ = -1;
    group_add_select(n);
    center_on_selection();
    return;
  }
  last_team_ = n;
  // A press at time 0 is stored as 1, since 0 would read as no press waiting.
  last_team_time_ = time_ms == 0 ? 1 : time_ms;
  const std::vector<Unit>& units = world_.units();
  bool any = false;
  for (std::size_t i = 0; i < units.size() && !any; ++i) any = teams_[i] == n && input_unit_usable(units[i]);
  // A team whose units are all gone leaves the selection alone.
  if (!any) return;
  selection_.clear();
  selected_building_ = -1;
  group_add_select(n);
}

void Input::group_center(int n) {
  clear_cursor_modes();
  sync_groups();
  selection_.clear();
  selected_building_ = -1;
  group_add_select(n);
  center_on_selection();
}

bool Input::type_select() {
  // Pruning cuts the flags to the unit count, which keeps the indices used below inside the unit
  // list.
  selection_.prune(world_);
  if (!selection_.any()) return false;
  const std::vector<Unit>& units = world_.units();
  std::set<std::string> types;
  for (int i : selection_.ids()) {
    const Unit& u = units[static_cast<std::size_t>(i)];
    if (commandable(u) && input_unit_usable(u)) types.insert(u.type_name);
  }
  auto candidate = [&](const Unit& u) {
    return commandable(u) && input_unit_usable(u) && !input_unit_carried(u) && types.count(u.type_name) != 0;
  };
  auto on_canvas = [&](const Unit& u) {
    int sx = 0, sy = 0;
    unit_ground_px(u, sx, sy);
    return sx >= 0 && sx < canvas_w_ && sy >= 0 && sy < canvas_h_;
  };
  // A second press, with every such unit on screen selected already, reaches the whole map.
  bool screen_complete = true;
  // Decided before anything is added, or the units selected below would count as already selected.
  // With five matching units, three on screen and one selected, the first press selects three and
  // the second all five. With none on screen the flag stays true and the first press takes the
  // whole map.
  for (std::size_t i = 0; i < units.size() && screen_complete; ++i) {
    if (candidate(units[i]) && on_canvas(units[i]) && !selection_.selected(static_cast<int>(i))) screen_complete = false;
  }
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (candidate(units[i]) && (screen_complete || on_canvas(units[i]))) selection_.set(static_cast<int>(i), true);
  }
  selected_building_ = -1;
  const int lowest = lowest_selected();
  if (lowest >= 0) actions_.ack_unit = lowest;
  return lowest >= 0;
}

void Input::stop_selected() {
  selection_.prune(world_);
  if (selection_.any()) emit(make_whom(world_, EventType::Idle, selection_.ids()));
}

void Input::scatter_selected() {
  selection_.prune(world_);
  if (selection_.any()) emit(make_whom(world_, EventType::Scatter, selection_.ids()));
}

void Input::guard_selected() {
  selection_.prune(world_);
  if (selection_.any())
    emit(make_mega(world_, selection_.ids(), static_cast<std::int8_t>(kMissionAreaGuard), Target{}, Target{}));
}

}  // namespace qv7engine

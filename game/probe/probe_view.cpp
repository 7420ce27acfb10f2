// What the player sees and what state the match is in: the mission timer lines, the own forces
// and the explored map on screen, the view's centre, the interface and touch modes, the outcome,
// the match's set-up, the banner and the map.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"
#include "game/paint/world_painter.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// The distance scripts read when the player has nothing left: a 9999 by 9999 diagonal.
constexpr double kProbeViewNoOwnDist = 14140.721410168577;

const char* probe_view_outcome(int result, bool campaign) {
  if (result == 0) return "RUNNING";
  if (campaign) return result == 1 ? "WON" : "LOST";
  return result > 0 ? "WON" : "LOST";
}

}  // namespace

void GameScene::probe_timer_lines(qv7play::Probe& probe) {
  build_timer_stack();
  probe.nums["timer_lines"] = static_cast<double>(timer_lines_.size());
  for (std::size_t i = 0; i < timer_lines_.size(); ++i)
    probe.texts["timer_line(" + std::to_string(i) + ")"] = timer_lines_[i].text;
  if (campaign_)
    probe.texts["timer_text"] = campaign_->triggers_ ? campaign_->triggers_->timer_text_ : std::string();
}

void GameScene::probe_view(qv7play::Probe& probe) const {
  // Objects outside the usable area, or where the local player cannot see them in a mission,
  // are not what the player has in view.
  const bool area = play_area_.has_local;
  const bool seen_test = campaign_ && campaign_->triggers_;
  auto shown = [&](int x, int y) {
    if (area && !within_usable_area(play_area_, x, y, map_level_at(x, y))) return false;
    return !seen_test || world_.object_visible_at(local_house_, x, y);
  };

  int own_on_screen = 0, ctl_units = 0, ctl_on_screen = 0;
  double own_sum_x = 0, own_sum_y = 0;
  int own_count = 0;
  for (const Unit& u : world_.units()) {
    if (!u.alive_not_dying() || u.carrier >= 0) continue;
    if (u.house == local_house_) {
      own_sum_x += u.cell_x;
      own_sum_y += u.cell_y;
      ++own_count;
    }
    if (!shown(u.cell_x, u.cell_y)) continue;
    const bool in_view = on_screen(u.pos_x, u.pos_y);
    if (u.house == local_house_ && in_view) ++own_on_screen;
    if (world_.can_command(local_house_, u.house)) {
      ++ctl_units;
      if (in_view) ++ctl_on_screen;
    }
  }
  for (const Building& b : world_.buildings()) {
    if (!b.alive || b.house != local_house_) continue;
    own_sum_x += b.cell_x;
    own_sum_y += b.cell_y;
    ++own_count;
    if (shown(b.cell_x, b.cell_y) && on_screen(b.cell_x + b.width * 0.5, b.cell_y + b.height * 0.5))
      ++own_on_screen;
  }
  probe.nums["own_on_screen"] = own_on_screen;

  int explored = 0, explored_on_screen = 0;
  if (world_.shroud_any_) {
    // The grid row by row, as explored_at reads it (no grid: every cell explored).
    const std::vector<std::uint8_t>* grid = world_.explored_grid(local_house_);
    const std::size_t w = static_cast<std::size_t>(std::max(world_.grid_w_, 0));
    for (int y = 0; y < world_.grid_h_; ++y) {
      const std::uint8_t* row = nullptr;
      int row_cells = world_.grid_w_;
      if (grid != nullptr) {
        // Cells past the grid's end read unexplored.
        const std::size_t start = std::min(static_cast<std::size_t>(y) * w, grid->size());
        row = grid->data() + start;
        row_cells = static_cast<int>(std::min(w, grid->size() - start));
      }
      for (int x = 0; x < row_cells; ++x) {
        if (row != nullptr && row[x] == 0) continue;
        ++explored;
        const int sx = (x - y) * 30 + 30 + camera_.x;
        const int sy = (x + y) * 15 + 15 + camera_.y;
        if (sx >= 0 && sx < view_w_ && sy >= 0 && sy < kWinH) ++explored_on_screen;
      }
    }
  }
  probe.nums["local_explored"] = explored;
  probe.nums["local_explored_on_screen"] = explored_on_screen;
  // What the last drawn frame's ground pass put on screen; a frame not drawn leaves it as it was.
  probe.nums["terrain_drawn"] = g_terrain_drawn;

  const double cx = (view_w_ * 0.5 - 30 - camera_.x) / 30;
  const double cy = (kWinH * 0.5 - 15 - camera_.y) / 15;
  const double cam_cell_x = (cx + cy) * 0.5, cam_cell_y = (cy - cx) * 0.5;
  probe.nums["cam_cell_x"] = cam_cell_x;
  probe.nums["cam_cell_y"] = cam_cell_y;
  const double own_cx = own_count > 0 ? own_sum_x / own_count : -1;
  const double own_cy = own_count > 0 ? own_sum_y / own_count : -1;
  probe.nums["own_cx"] = own_cx;
  probe.nums["own_cy"] = own_cy;
  const double dx = cam_cell_x - own_cx, dy = cam_cell_y - own_cy;
  probe.nums["cam_own_dist"] = own_count > 0 ? std::sqrt(dx * dx + dy * dy) : kProbeViewNoOwnDist;
  probe.nums["ctl_units"] = ctl_units;
  probe.nums["ctl_on_screen"] = ctl_on_screen;
}

void GameScene::probe_interface(qv7play::Probe& probe) const {
  probe.nums["input_locked"] = input_locked_ ? 1 : 0;
  if (campaign_) probe.nums["view_resized"] = campaign_->playfield_changes_;
  probe.nums["touch_ui"] = touch_mode_ ? 1 : 0;
  probe.nums["touch_bar_open"] = touch_panel_open_ ? 1 : 0;
  probe.nums["touch_banner"] = touch_banner_visible() ? 1 : 0;
  // The touch bar numbers its modes its own way: sell 1 and repair 2.
  int touch = 0;
  if (input_.place_type_ >= 0)
    touch = 3;
  else if (input_.sw_mode_)
    touch = 4;
  else if (input_.base_mode_ == Input::BaseMode::sell)
    touch = 1;
  else if (input_.base_mode_ == Input::BaseMode::repair)
    touch = 2;
  probe.nums["touch_mode"] = touch;
  // A finger's first tap only aims: at the own building a second tap repairs or sells (-1 for
  // none), or at the cell an armed superweapon would strike.
  probe.nums["touch_aim"] = touch_mark_building_;
  probe.nums["touch_aim_sw"] = touch_mark_cell_set_ ? 1 : 0;
  probe.nums["cameo_menu"] = cameo_menu_buttons().empty() ? 0 : 1;
  probe.nums["touch_box"] = touch_box_mode_ ? 1 : 0;
  probe.nums["touch_page2"] = touch_panel_alt_ ? 1 : 0;
  probe.nums["tooltip_up"] = tooltip_now().empty() ? 0 : 1;
  // The share of the canvas's width that the map view takes, left of the sidebar.
  probe.nums["view_frac"] = kWinW > 0 ? static_cast<double>(view_w_) / kWinW : 1.0;
  if (campaign_) {
    probe.nums["view_cx"] = probe.nums["cam_cell_x"];
    probe.nums["view_cy"] = probe.nums["cam_cell_y"];
    probe_campaign_home(probe);
  } else {
    probe.nums["view_cx"] = 0;
    probe.nums["view_cy"] = 0;
  }
}

// The mission's title and its home waypoint: the cell, and how far its middle lies from the
// middle of the map view in screen pixels (-1 for both when the map has no such waypoint).
void GameScene::probe_campaign_home(qv7play::Probe& probe) const {
  probe.texts["mission_title"] = mission_title_;
  probe.nums["home_cell_x"] = -1;
  probe.nums["home_cell_y"] = -1;
  probe.nums["home_off_px"] = -1;
  for (const qv7assets::MapWaypoint& p : assets_.map.waypoints) {
    if (p.number != campaign_->basic_.home_cell) continue;
    const qv7assets::MapCell* cell = assets_.map.at(p.x, p.y);
    const int level = cell != nullptr ? cell->level : 0;
    const double sx = (p.x - p.y) * 30 + 30 + camera_.x, sy = (p.x + p.y - level) * 15 + 15 + camera_.y;
    probe.nums["home_cell_x"] = p.x;
    probe.nums["home_cell_y"] = p.y;
    probe.nums["home_off_px"] = std::max(std::fabs(sx - view_w_ * 0.5), std::fabs(sy - kWinH * 0.5));
    break;
  }
}

void GameScene::probe_outcome(qv7play::Probe& probe) const {
  probe.texts["outcome"] =
      campaign_ ? probe_view_outcome(campaign_->end_.outcome, true) : probe_view_outcome(match_result_, false);
  std::string world_outcome = "RUNNING";
  if (world_.victory_enabled_) {
    const std::size_t h = static_cast<std::size_t>(local_house_);
    if (world_.house_defeated(local_house_))
      world_outcome = "LOST";
    else if (local_house_ >= 0 && h < world_.house_outcome_.size() && world_.house_outcome_[h] > 0)
      world_outcome = "WON";
  }
  probe.texts["world_outcome"] = world_outcome;
  probe.nums["victory_enabled"] = world_.victory_enabled_ ? 1 : 0;
  probe.nums["winning_team"] = world_.winning_team();
  int speed = -1;
  if (config_.game_speed >= 0)
    speed = config_.game_speed;
  else if (g_user_settings != nullptr)
    speed = g_user_settings->GameSpeed;
  probe.nums["game_speed"] = speed;
  probe.nums["mcv_redeploys"] = world_.mcv_redeploys_ ? 1 : 0;
  probe.nums["sw_allowed"] = config_.superweapons ? 1 : 0;
  probe.nums["short_game"] = config_.short_game ? 1 : 0;
  probe.nums["crates_on"] = config_.crates ? 1 : 0;
  int crates = 0;
  for (const Crate& c : world_.crates_)
    if (c.cell_x >= 0) ++crates;
  probe.nums["crates_live"] = crates;
  probe.nums["unit_count_cfg"] = config_.unit_count;
  probe.nums["start_cash"] = config_.credits;
}

void GameScene::probe_banner_map(qv7play::Probe& probe) const {
  std::string banner;
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    if (it->expiry > hud_clock_) {
      banner = it->text;
      break;
    }
  probe.texts["banner"] = banner;
  if (!campaign_) {
    probe.texts["map"] = config_.use_map_file ? config_.map_file : config_.map_name;
    return;
  }
  probe.texts["map"] = config_.campaign_map;
  probe.nums["campaign_frame"] = campaign_->frame_;
  probe.nums["objectives"] = static_cast<double>(campaign_->objectives_.size());
  probe.nums["triggers_fired"] = campaign_->triggers_ ? campaign_->triggers_->fires_ : 0;
  probe.nums["campaign_outcome"] = campaign_->end_.outcome;
  probe.nums["briefing_open"] = user_paused_ ? 1 : 0;
  const std::vector<std::string>& log = campaign_->log_;
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    if (it->find(" fire ") != std::string::npos) {
      probe.texts["last_fired"] = *it;
      break;
    }
}

}  // namespace qv7engine

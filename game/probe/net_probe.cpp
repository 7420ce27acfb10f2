// What a play script reads of a network match: the lockstep session's pace, the match's end,
// chat, diplomacy, beacons and observing. Outside network play nothing is written, so that a
// script tells the two kinds of match apart by the key "net".
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "game/interface/operational_radar.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

std::string net_probe_key(const char* family, int house) { return std::string(family) + "(" + std::to_string(house) + ")"; }

double net_probe_flag(bool on) { return on ? 1.0 : 0.0; }

}  // namespace

void GameScene::net_probe(qv7play::Probe& probe) const {
  if (!net_ || !net_->game) return;
  const qv7::net::NetGame& game = *net_->game;
  const qv7::net::LockstepSession& session = game.session();
  auto& nums = probe.nums;
  auto& texts = probe.texts;

  nums["net"] = 1;
  nums["sim_frame"] = logic_frame_;
  nums["net_frame"] = session.frame();
  nums["net_stalled"] = net_probe_flag(net_stalled_);
  nums["net_stalls"] = sync_stalls_;
  nums["net_players"] = game.connected_players();
  nums["net_max_ahead"] = session.max_ahead();
  nums["net_fsr"] = session.frame_send_rate();
  nums["net_left"] = net_probe_flag(net_left_);
  nums["net_exiting"] = net_probe_flag(net_exit_done_);
  nums["net_end"] = net_probe_flag(net_ended_);
  texts["mode_rules"] = config_.mode_rules_file;
  texts["rule(GAREFN.TechLevel)"] = rules_ini_.get("GAREFN", "TechLevel");
  texts["net_end_title"] = net_end_title_;
  nums["net_oos_frame"] = session.desync().frame;
  nums["net_chat_open"] = net_probe_flag(chat_open_);
  nums["text_input_active"] = net_probe_flag(SDL_IsTextInputActive() == SDL_TRUE);
  nums["cam_x"] = camera_.x;
  nums["cam_y"] = camera_.y;
  nums["mouse_present"] = net_probe_flag(pointer_known_);
  nums["net_away"] = away_notices_;
  nums["net_hash"] = game.last_crc();
  nums["net_hash_avg_us"] = sync_hashes_ > 0 ? 1000.0 * sync_hash_ms_total_ / sync_hashes_ : 0.0;

  const std::vector<std::int32_t>& outcome = world_.house_outcome_;
  const auto outcome_of = [&outcome](int house) {
    return house >= 0 && static_cast<std::size_t>(house) < outcome.size() ? outcome[std::size_t(house)] : 0;
  };
  for (const NetPlayer& p : net_->players) nums[net_probe_key("net_house_out", p.house)] = outcome_of(p.house);

  nums["observer"] = net_probe_flag(observer_);
  nums["game_over"] = net_probe_flag(world_.game_over_);
  nums["allies_allowed"] = net_probe_flag(world_.allies_allowed_);
  nums["ally_change_allowed"] = net_probe_flag(world_.ally_change_allowed_);
  nums["dip_events"] = dip_events_;
  texts["dip_last"] = dip_last_;

  // Observing is offered while the local player still plays and another human does too.
  bool can_observe = !world_.house_defeated(local_house_) && outcome_of(local_house_) == 0 && !observer_;
  if (can_observe) {
    int playing = 0;
    for (const NetPlayer& p : net_->players)
      if (!p.computer && !world_.house_defeated(p.house) &&
          std::find(houses_out_.begin(), houses_out_.end(), p.house) == houses_out_.end())
        ++playing;
    can_observe = playing >= 2;
  }
  nums["can_observe"] = net_probe_flag(can_observe);

  nums["chat_mode"] = chat_mode_;
  nums["chat_sent"] = chat_sent_;
  nums["chat_blocked"] = chat_blocked_;
  nums["chat_last_to"] = static_cast<double>(chat_last_to_.size());
  nums["beacon_placing"] = net_probe_flag(beacon_placing_);
  nums["beacon_sel"] = beacon_sel_;
  nums["beacon_events"] = beacon_events_;
  nums["radar_on"] =
      net_probe_flag(g_observer_radar || house_owns_operational_radar(world_, building_assets_, local_house_));

  const int w = world_.grid_w_, h = world_.grid_h_;
  const double explored = world_.explored_cells(local_house_);
  nums["explored_pct"] = w > 0 && h > 0 ? explored * 100.0 / (static_cast<double>(w) * static_cast<double>(h)) : 0.0;

  for (const NetPlayer& p : net_->players) {
    const int house = p.house;
    const bool slot = house >= 0 && house < static_cast<int>(beacons_.size());
    texts[net_probe_key("player_name", house)] = net_->name_of(house);
    nums[net_probe_key("ally_view", house)] = net_probe_flag(world_.allied_with(local_house_, house));
    nums[net_probe_key("ally_of_me", house)] = net_probe_flag(world_.allied_with(house, local_house_));
    nums[net_probe_key("defeated", house)] = net_probe_flag(world_.house_defeated(house));
    const bool listens = house >= 0 && static_cast<std::size_t>(house) < listeners_.size() && house < 8 &&
                         listeners_[std::size_t(house)] != 0;
    nums[net_probe_key("listener", house)] = net_probe_flag(listens);
    int placed = 0;
    if (slot)
      for (const Beacon& b : beacons_[std::size_t(house)])
        if (b.active) ++placed;
    nums[net_probe_key("beacons", house)] = placed;
    const bool visible = house == local_house_ || (world_.allied_with(local_house_, house) &&
                                                   world_.allied_with(house, local_house_) &&
                                                   !world_.house_defeated(house));
    nums[net_probe_key("beacon_visible", house)] = net_probe_flag(visible);
    if (!slot) continue;
    for (std::size_t s = 0; s < beacons_[std::size_t(house)].size(); ++s) {
      const Beacon& b = beacons_[std::size_t(house)][s];
      if (b.active) texts["beacon_text(" + std::to_string(house) + "," + std::to_string(s) + ")"] = b.text;
    }
  }
}

}  // namespace qv7engine

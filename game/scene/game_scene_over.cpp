// The end of a skirmish: defeated houses announced, the local result recorded, a short savour
// delay and the score screen with the match's statistics.
#include "game/scene/game_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "game/campaign/camp_text.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/front_end.h"
#include "game/scene/defer_game_scene.h"
#include "game/interface/operational_radar.h"
#include "game/skirmish/skirmish_result_scene.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// How long the last defeat of an offline match stays on screen.
constexpr std::uint32_t kGfDefeatBannerMs = 2500;

// A unit that left play without being destroyed (deployed, flew off, lost with its spawner)
// counts for nobody. The death pass marks every dead unit it has handled, so its mark says
// nothing about how the unit left.
bool gf_unit_removed(const Unit& u) { return u.quiet_removed || u.remove_pending; }

bool gf_unit_dead(const Unit& u) { return !u.alive || u.death_clock >= 0; }

bool gf_building_destroyed(const Building& b) {
  return !building_sold(b) && !b.erased && (!b.alive || b.state == kBuildingDestroyed);
}

// The name a house is shown under offline: its slot's country, else its side's default.
std::string gf_house_name(const SkirmishConfig& config, int house) {
  if (house < 0 || house >= static_cast<int>(config.slots.size())) return "Computer";
  const SkirmishSlot& s = config.slots[std::size_t(house)];
  if (!s.country.empty()) return s.country;
  return s.side == kSovietSide ? "Russians" : "Americans";
}

}  // namespace

void GameScene::gf_update(int frames) {
  for (const DeployEvent& e : world_.take_deploy_events())
    if (e.house == local_house_ && e.kind == 1) gf_eva("EVA_CannotDeployHere");
  if (!config_.campaign_map.empty()) {
    campaign_end_step();
    return;
  }
  match_frames_ += frames;
  if (!world_.victory_enabled_) return;

  const int houses = world_.house_count() > 0 ? world_.house_count() : World::kDefaultHouseCount;
  if (static_cast<int>(defeat_announced_.size()) != houses) defeat_announced_.assign(std::size_t(houses), 0);
  for (int h = 0; h < houses; ++h) gf_announce_defeat(h);

  if (match_result_ != 0) {
    if (--savour_frames_ <= 0 && !next_scene_)
      next_scene_ = gf_make_skirmish_result_scene(no_audio_, config_, match_result_, match_frames_, gf_stats());
    return;
  }
  if (local_house_ < 0 || static_cast<std::size_t>(local_house_) >= world_.house_outcome_.size()) return;
  const int outcome = world_.house_outcome_[std::size_t(local_house_)];
  if (outcome == 0) return;
  if (outcome < 0 && net_ != nullptr && !world_.game_over_) {
    // A beaten player of a network game stays in the match and watches the others play on.
    gf_become_observer();
    return;
  }
  match_result_ = outcome;
  // The savour delay is given in minutes of game time.
  savour_frames_ = static_cast<int>(rules_.general_double("SavourDelay", 0.1) * 60 * 15);
  const char* title = outcome > 0 ? "TXT_VICTORIOUS" : "TXT_LOST";
  result_title_ = camp::csf_text(install_dir_, title);
  if (result_title_ == title) result_title_.clear();
}

// Offline only other houses are announced, and none once the local house is beaten; online
// every player's defeat is, the local one's included.
void GameScene::gf_announce_defeat(int house) {
  const bool online = net_ != nullptr;
  if ((house == local_house_ && !online) || defeat_announced_[std::size_t(house)] || !world_.house_defeated(house))
    return;
  defeat_announced_[std::size_t(house)] = 1;
  if (match_result_ != 0 || (!online && world_.house_defeated(local_house_))) return;
  if (house != local_house_) gf_eva("EVA_PlayerDefeated");
  std::string text = camp::csf_text(install_dir_, "TXT_PLAYER_DEFEATED");
  if (text.empty() || text == "TXT_PLAYER_DEFEATED") text = "%s has been defeated.";
  const std::string name = online ? net_->name_of(house) : gf_house_name(config_, house);
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  if (online) {
    const std::uint32_t argb = house_text_color(house);
    post_message(text, -1, SDL_Color{std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 255});
    SDL_Log("[net] defeated: %s (frame %u)", text.c_str(), logic_frame_);
    return;
  }
  post_message(text);
  defeat_banner_ = text;
  defeat_banner_until_ms_ = ticks_now() + kGfDefeatBannerMs;
}

void GameScene::gf_become_observer() {
  if (observer_) return;
  observer_ = true;
  g_observer_radar = true;
  listeners_.assign(8, 1);
  input_.selection_.clear();
  beacon_placing_ = false;
  SDL_Log("[net] observer: house %d defeated at frame %u, watching on", local_house_, logic_frame_);
  pres_log(pres_.frame_, "mp observer");
}

GfSkirmishStats GameScene::gf_stats() const {
  GfSkirmishStats s;
  s.local_house = local_house_;
  s.network = net_ != nullptr;
  s.counts = net_ == nullptr || !net_->unrecorded;
  // The score screen leads back to the page the match came from, the LAN page or the online
  // one; the network kind of the running game says which (4: through the game server).
  s.lan = net_ != nullptr && net_->game != nullptr && net_->game->mode() != 4;
  s.game_number = net_ != nullptr ? g_mp_games_played : 0;
  int houses = world_.house_count() > 0 ? world_.house_count() : World::kDefaultHouseCount;
  if (!config_.slots.empty()) houses = std::min(houses, static_cast<int>(config_.slots.size()));
  s.rows.resize(std::size_t(std::max(houses, 0)));
  const bool campaign = !config_.campaign_map.empty();
  for (int h = 0; h < houses; ++h) {
    GfSkirmishStats::Row& r = s.rows[std::size_t(h)];
    r.shown = config_.slots.empty() || config_.slots[std::size_t(h)].combatant;
    r.hostile = h != local_house_ && !world_.are_allied(h, local_house_);
    if (campaign) {
      // A mission's houses are told apart by the side they fight for; the neutral side is no
      // one's enemy.
      const int side = world_.house_side(h);
      r.name = side == 0 ? tt_csf("GUI:Allies", "Allies")
               : side == 1 ? tt_csf("GUI:Soviets", "Soviets")
               : side == 2 ? "Drem"
                           : "Neutral";
      if (side == 3) r.hostile = false;
      continue;
    }
    if (net_ != nullptr) {
      r.name = net_->name_of(h);
      continue;
    }
    const std::string name = gf_house_name(config_, h);
    const std::string label = "Name:" + name;
    const std::string shown = camp::csf_text(install_dir_, label);
    r.name = shown.empty() || shown == label ? name : shown;
  }
  auto in_table = [&](int h) { return h >= 0 && h < houses; };
  const std::vector<Unit>& units = world_.units();

  // The unit credited with a death is the one that hit it last. Its house takes the kill of a
  // house of the table, and the worth of any enemy's.
  auto credit = [&](int by, int victim_house, std::int64_t worth) {
    if (by < 0 || static_cast<std::size_t>(by) >= units.size()) return;
    const int killer = units[std::size_t(by)].house;
    if (!in_table(killer) || killer == victim_house) return;
    GfSkirmishStats::Row& r = s.rows[std::size_t(killer)];
    if (in_table(victim_house)) r.kills += 1;
    if (worth > 0 && !world_.are_allied(killer, victim_house))
      r.score = static_cast<std::int32_t>(std::min<std::int64_t>(r.score + worth, INT32_MAX));
  };

  // The units and buildings a house started with (a campaign map's, a skirmish's starting force)
  // count only as losses and kills.
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (gf_unit_removed(u)) continue;
    if (!gf_unit_dead(u)) {
      if (in_table(u.house) && i >= map_units_) s.rows[std::size_t(u.house)].built += 1;
      continue;
    }
    const bool dont_score = rules_.section_flag(u.type_name, "DontScore", false);
    if (!dont_score) (u.house == local_house_ ? s.own_units_lost : s.enemy_units_lost) += 1;
    if (in_table(u.house)) {
      GfSkirmishStats::Row& r = s.rows[std::size_t(u.house)];
      if (i >= map_units_) r.built += 1;
      r.losses += 1;
    }
    // Veterans are worth twice their cost, elite units three times.
    const std::int64_t worth =
        dont_score ? 0 : std::int64_t(u.vet.vet_value) * (vet_rank(u.vet.veterancy) + 1);
    credit(u.vet.killer, u.house, worth);
  }
  const std::vector<Building>& buildings = world_.buildings();
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const Building& b = buildings[i];
    const bool lost = gf_building_destroyed(b);
    if (lost) (b.house == local_house_ ? s.own_buildings_lost : s.enemy_buildings_lost) += 1;
    if (in_table(b.house)) {
      GfSkirmishStats::Row& r = s.rows[std::size_t(b.house)];
      if (i >= map_buildings_) r.built += 1;
      if (lost) r.losses += 1;
    }
    if (!lost) continue;
    const bool typed = b.type >= 0 && static_cast<std::size_t>(b.type) < world_.building_types().size();
    credit(b.killer, b.house, typed ? world_.building_types()[std::size_t(b.type)].cost : 0);
  }

  // Survivors get a bonus of about their own score again, drawn from the match's length.
  std::uint32_t seed = static_cast<std::uint32_t>(match_frames_) * 2654435761u + 377061u;
  for (int h = 0; h < houses; ++h) {
    GfSkirmishStats::Row& r = s.rows[std::size_t(h)];
    r.house = h;
    r.alive = !world_.house_defeated(h);
    if (!r.alive || r.score <= 0) continue;
    seed = seed * 1103515245u + 12345u;
    const std::uint32_t sc = static_cast<std::uint32_t>(r.score);
    r.score = static_cast<std::int32_t>(sc + 2 * (sc / 2) + ((seed >> 8) % (sc - sc / 2 + 1)));
  }
  std::stable_sort(s.rows.begin(), s.rows.end(),
                   [](const GfSkirmishStats::Row& a, const GfSkirmishStats::Row& b) { return a.score > b.score; });
  return s;
}

void GameScene::gf_abort_answer(int answer) {
  if (answer < 0) return;
  if (resign_confirm_) {
    // The network Quit's popup: OK gives the match up, Cancel goes back to it.
    resign_confirm_ = false;
    if (answer != 0) return;
    const bool playing = static_cast<std::size_t>(local_house_) >= world_.house_outcome_.size() ||
                         world_.house_outcome_[std::size_t(local_house_)] == 0;
    if (net_ && !world_.house_defeated(local_house_) && playing && !observer_ && !net_->ai_takeover) mp_destruct();
    menu_.close();
    if (!next_scene_) {
      if (match_result_ == 0) match_result_ = -1;
      next_scene_ = gf_make_skirmish_result_scene(no_audio_, config_, match_result_, match_frames_, gf_stats());
    }
    return;
  }
  if (answer == 0) {
    menu_.close();
    if (net_ == nullptr) {
      next_scene_ = make_main_menu_scene(no_audio_);
      if (!next_scene_) quit_ = true;
      return;
    }
    if (match_result_ == 0) match_result_ = -1;
    if (!next_scene_)
      next_scene_ = gf_make_skirmish_result_scene(no_audio_, config_, match_result_, match_frames_, gf_stats());
    return;
  }
  if (answer == 1) {
    menu_.close();
    if (campaign_ == nullptr) return;
    // The mission starts over from its loading screen, with the set-up it was started with.
    if (!config_.campaign_map.empty())
      next_scene_ = std::make_unique<CampaignLoadScene>(no_audio_, config_);
    else
      next_scene_ = defer_game_scene(no_audio_, config_);
    return;
  }
  if (answer == 2 && campaign_ != nullptr) menu_.close();
}

void GameScene::gf_eva(const std::string& name) {
  if (no_audio_ || !presentation_ready()) return;
  pres_.audio_.eva(name);
}

}  // namespace qv7engine

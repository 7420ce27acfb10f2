// A campaign mission in the scene: the hand-over to the campaign runtime, the starting money,
// the camera over the mission's home or its playable area, the mission's title and briefing,
// and the rules lists that trigger effects index into.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/deferred_scene.h"
#include "assets/ini_text.h"
#include "assets/mix.h"
#include "game/assets/match_map_ini.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_text.h"
#include "game/rules/live_infantry_anims.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

// A section's values cut at ";", trimmed and upper-cased, each once, in file order.
void game_scene_campaign_list(const qv7assets::Ini& ini, std::string_view section, std::vector<std::string>& out) {
  for (const auto& entry : ini.section(section)) {
    std::string v = clean_ini_value(std::string(entry.second));
    for (char& c : v) c = qv7assets::ascii_upper(c);
    if (v.empty() || std::find(out.begin(), out.end(), v) != out.end()) continue;
    out.push_back(std::move(v));
  }
}

}  // namespace

void GameScene::setup_campaign(const SkirmishConfig& config) {
  load_progress("CAMPAIGN MISSION");
  const camp::Launch launch{config.campaign_map, config.campaign_side, config.campaign_difficulty};
  campaign_.reset();
  campaign_ = std::make_unique<CampaignRuntime>(launch, install_dir_, main_mix_, language_mix_, world_, assets_,
                                                unit_assets_, building_assets_, rules_, art_, rules_ini_);
  campaign_->scene_roster_ = &ai_roster_.types;
  // The drawing and the later art loaders find the vehicles the map's own objects brought in.
  for (const std::unique_ptr<VehicleAssets>& art : campaign_->types_->vehicle_art) prewarm_vehicles_.push_back(art.get());
  load_unloading_classes();
  for (const auto& [image, seq] : unit_assets_.anims) world_.set_anim(image, seq);
  world_.set_wallet(0, campaign_->player_credits_);
  shown_credits_ = world_.credits(local_house_);

  // A trigger of the runtime may have set the playable area already; else the map's own.
  play_area_ = campaign_->local_size_set_ ? campaign_->local_size_ : parse_map_local_size(campaign_->map_ini_);
  play_area_version_ = campaign_->playfield_changes_;
  const bool area = apply_campaign_play_area();
  const int W = play_area_.width, x = play_area_.local_x, y = play_area_.local_y, w = play_area_.local_width,
            h = play_area_.local_height;
  const int home = campaign_->basic_.home_cell;
  bool centred = false;
  for (const qv7assets::MapWaypoint& p : assets_.map.waypoints) {
    if (p.number != home) continue;
    const qv7assets::MapCell* cell = assets_.map.at(p.x, p.y);
    input_.center_on_cell(p.x, p.y, cell ? cell->level : 0);
    centred = true;
    break;
  }
  if (!centred && area) {
    // The middle of the local area, which may fall on a half cell.
    const double A = W + 2 * y + h, B = w + 2 * x - W;
    input_.center_on_cell((A + 1 + B) / 2, (A + 1 - B) / 2, 0);
  }

  // The mission's entry of "mission.ini" names its title and briefing; the map's own briefing
  // serves when the entry has none.
  std::string ui_name, briefing;
  try {
    const MissionInfo mission = camp::load_tables(main_mix_).mission(config.campaign_map);
    ui_name = mission.ui_name;
    briefing = mission.briefing;
  } catch (const std::exception& e) {
    SDL_Log("[campaign] mission.ini unavailable: %s", e.what());
  }
  if (!ui_name.empty()) mission_title_ = camp::csf_text(install_dir_, ui_name);
  if (briefing.empty()) briefing = campaign_->basic_.briefing;
  if (!briefing.empty()) {
    const std::string text = camp::csf_text(install_dir_, briefing);
    mission_text_ = text.empty() ? briefing : text;
  }
  if (!ui_name.empty() && mission_title_.empty()) mission_title_ = ui_name;
}

bool GameScene::apply_campaign_play_area() {
  const bool area = play_area_.has_local && play_area_.width > 0 && play_area_.local_width > 0 &&
                    play_area_.local_height > 0;
  if (!area) return false;
  // The playable diamond in pixels; panning by nothing clamps the camera into it.
  const int W = play_area_.width, x = play_area_.local_x, y = play_area_.local_y, w = play_area_.local_width,
            h = play_area_.local_height;
  const int top = (W - 5 + 2 * y) * 15;
  input_.set_view_limits((2 * x - W + 1) * 30, top, (2 * (x + w) - W + 1) * 30, top + 135 + 30 * h);
  input_.pan(0, 0);
  return true;
}

void GameScene::campaign_frame_step() {
  if (!campaign_) return;
  campaign_->frame();
  if (campaign_->playfield_changes_ == play_area_version_) return;
  // A trigger moved the playable area: the camera's limits follow it.
  play_area_version_ = campaign_->playfield_changes_;
  if (campaign_->local_size_set_) play_area_ = campaign_->local_size_;
  apply_campaign_play_area();
}

void GameScene::camp_load_lists() {
  if (trig_lists_loaded_) return;
  trig_lists_loaded_ = true;
  try {
    game_scene_campaign_list(camp::load_qv7_local_ini(main_mix_, "rules.ini"), "Animations", trig_anim_types_);
  } catch (const std::exception& e) {
    SDL_Log("[campaign] rules.ini unavailable: %s", e.what());
  }
  // The runtime's base rules are the match's until the runtime reads its own.
  game_scene_campaign_list(rules_ini_, "ParticleSystems", trig_particle_types_);
}

}  // namespace qv7engine

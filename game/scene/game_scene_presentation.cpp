// A match's presentation from its data: map dressing, pip thresholds, cameo labels, the radar's
// base image, the infantry animation tables, the Presentation itself and the music list, and a
// mission's announcer fallback and theme.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/deferred_scene.h"
#include "app/settings.h"
#include "assets/ini_text.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_text.h"
#include "game/campaign/campaign_runtime.h"
#include "game/rules/live_infantry_anims.h"
#include "game/scene/game_scene.h"
#include "render/pip_art.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "render/sidebar_inputs.h"
#include "render/sidebar_mix.h"

namespace qv7engine {

namespace {

// The string table's text of `label`, or `fallback` when the table lacks it.
std::string game_scene_pres_text(const std::string& dir, const char* label, const char* fallback) {
  const std::string t = camp::csf_text(dir, label);
  return t.empty() || t == label ? fallback : t;
}

}  // namespace

void GameScene::init_presentation() {
  load_progress("PRESENTATION");
  g_detail_level = g_user_settings ? g_user_settings->DetailLevel : 2;
  init_map_dressing();
  pips_load(main_mix_);
  // The pips take the health conditions as every other reader does: "50%" and "0.5" alike.
  g_pip_yellow = fx_condition(rules_ini_, "ConditionYellow", 0.5);
  g_pip_red = fx_condition(rules_ini_, "ConditionRed", 0.25);
  menu_.can_restart = campaign_ != nullptr;
  g_txt_ready = game_scene_pres_text(install_dir_, "TXT_READY", "Ready");
  g_txt_hold = game_scene_pres_text(install_dir_, "TXT_HOLD", "On Hold");

  // The radar's base image: each cell in the average of its tile's two radar colours.
  radar_.set_map(assets_.map, world_.grid_w_, world_.grid_h_);
  if (!assets_.map.cells.empty()) {
    for (const qv7assets::MapCell& c : assets_.map.cells) {
      if (c.x < 0 || c.y < 0 || c.x >= radar_.map_w_ || c.y >= radar_.map_h_) continue;
      PresRadar::Rgba colour{40, 40, 40, 255};
      const qv7assets::TmpFile* tmp = assets_.theater.tmp_for_tile(c.tile);
      if (tmp && c.sub_tile < tmp->cell_count()) {
        if (const qv7assets::TmpImageHeader* h = tmp->image_header(c.sub_tile)) {
          for (int k = 0; k < 3; ++k)
            colour[std::size_t(k)] = std::uint8_t((unsigned(h->radar_left[k]) + unsigned(h->radar_right[k])) >> 1);
        }
      }
      radar_.base_[std::size_t(c.y) * std::size_t(radar_.map_w_) + std::size_t(c.x)] = colour;
    }
    radar_.ready_ = true;
  }
  g_radar = &radar_;

  for (const auto& [image, seq] : unit_assets_.anims) world_.set_anim(image, seq);
  enable_live_infantry_anims(world_, rules_ini_, art_ini_, 0);

  const int side = world_.house_side(local_house_);
  pres_.init(install_dir_, main_mix_, &audio_, audio_.ok, rules_, rules_ini_, art_ini_,
             {&player_roster_.types, &ai_roster_.types}, side == 1 || side == 2 ? side : 0);

  theme_ids_.clear();
  std::vector<std::string> names;
  try {
    const qv7assets::MixFile local = main_mix_.open_nested("local.mix");
    if (const qv7assets::MixEntry* e = local.find("theme.ini")) {
      const qv7assets::Ini themes = qv7assets::Ini::parse(local.read(*e));
      for (const auto& entry : themes.section("Themes")) {
        const std::string id = clean_ini_value(std::string(entry.second));
        if (id.empty() || !themes.has(id)) continue;
        std::string normal = clean_ini_value(themes.get(id, "Normal", "yes"));
        if (!normal.empty() && (normal[0] == 'n' || normal[0] == 'N')) continue;
        const std::string name = clean_ini_value(themes.get(id, "Name", ""));
        names.push_back(name.empty() ? id : camp::csf_text(install_dir_, name));
        theme_ids_.push_back(id);
      }
    }
  } catch (const std::exception& e) {
    SDL_Log("[menu] theme.ini unavailable: %s", e.what());
  }
  menu_.tracks.rows = std::move(names);
}

void GameScene::start_campaign_audio() {
  if (!campaign_) return;
  // From here on the mission's trigger requests reach the speakers.
  campaign_audio_ready_ = true;
  // A mission names announcements of the base game that the expansion's table may lack.
  qv7assets::Ini eva = qv7assets::Ini::parse("");
  try {
    eva = camp::load_qv7_local_ini(main_mix_, "eva.ini");
  } catch (const std::exception& e) {
    SDL_Log("[campaign] eva.ini unavailable: %s", e.what());
  }
  pres_.audio_.add_eva_fallback(eva);
  const std::string theme = camp::trim_comment(campaign_->map_ini_.get("Basic", "Theme", ""));
  if (theme.empty()) return;
  if (qv7assets::to_upper(theme) == "NO THEME")
    pres_.audio_.music_stop();
  else
    pres_.audio_.jukebox_play(theme);
}

}  // namespace qv7engine

// What a campaign mission's triggers ask of the screen and the speakers: once per logic step the
// scene takes the runtime's queued audio and visual requests and turns each into sounds,
// announcements, music, movies, animations, particle systems, camera glides, the input lock,
// flashes and the sidebar tab. Requests that name nothing usable are dropped: a trigger of a
// map from another player must never stop the match.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "assets/ini_text.h"
#include "assets/mix.h"
#include "engine/world/building_lookup.h"
#include "game/paint/unit_painter.h"
#include "game/rules/live_infantry_anims.h"
#include "game/scene/game_scene.h"
#include "render/pres_log.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "render/sidebar_inputs.h"

namespace qv7engine {

namespace {

// Glide progress per logic step by the request's speed 0 to 4: the slowest crosses in about
// 44 s, the fastest in about 1.1 s.
constexpr double kGlideRate[5] = {0.0015, 0.003, 0.0075, 0.03, 0.06};

// Input locked longer than this many World frames (two minutes) is released for safety.
constexpr std::int64_t kInputLockSafetyFrames = 1800;

// The cell of a map waypoint, which the trigger requests name their places by.
std::optional<Cellxy> campaign_pump_cell(const CampaignRuntime& runtime, int number) {
  Cellxy c;
  if (!runtime.waypoint_cell(number, c.x, c.y)) return std::nullopt;
  return c;
}

}  // namespace

int GameScene::campaign_cell_level(int x, int y) const {
  const qv7assets::MapCell* cell = assets_.map.at(x, y);
  return cell != nullptr ? cell->level : 0;
}

std::string GameScene::campaign_theme_name(int position) {
  try {
    const qv7assets::MixFile local_mix = main_mix_.open_nested("local.mix");
    const qv7assets::MixEntry* e = local_mix.find("theme.ini");
    if (e == nullptr) return {};
    const qv7assets::Ini themes = qv7assets::Ini::parse(local_mix.read(*e));
    int seen = 0;
    for (const auto& entry : themes.section("Themes")) {
      std::string name = clean_ini_value(std::string(entry.second));
      if (name.empty()) continue;
      if (seen++ == position) return name;
    }
  } catch (const std::exception& e) {
    SDL_Log("[campaign] theme.ini unavailable: %s", e.what());
  }
  return {};
}

void GameScene::campaign_audio_pump() {
  if (!campaign_ || !campaign_audio_ready_) return;
  const std::vector<CampaignRuntime::AudioReq> requests = std::move(campaign_->audio_);
  campaign_->audio_.clear();
  PresAudio& audio = pres_.audio_;
  for (const CampaignRuntime::AudioReq& r : requests) {
    switch (r.action) {
      case 19:  // PlaySoundEffect
        if (!r.name.empty()) audio.play(r.name, "trigger sound");
        break;
      case 99:  // PlaySoundAtWaypoint
        if (r.name.empty()) break;
        if (const std::optional<Cellxy> w = campaign_pump_cell(*campaign_, r.waypoint))
          audio.play_at(r.name, w->x, w->y, "trigger sound at waypoint");
        else
          audio.play(r.name, "trigger sound");
        break;
      case 21:  // PlaySpeech
        if (!r.name.empty()) audio.eva(r.name);
        break;
      case 20: {  // PlayMusicTheme
        const std::string track = r.name.empty() ? campaign_theme_name(r.value) : r.name;
        if (!track.empty()) audio.jukebox_play(track);
        break;
      }
      case 10:    // PlayMovie
      case 100:   // PlayIngameMovie
      case 116:   // PlayMovieAndPause
        if (r.name.empty()) break;
        pres_log(pres_.frame_, "movie-request " + r.name + " (action " + std::to_string(r.action) + ")");
        g_movie_mixer = audio_.output.is_open() ? audio_.mixer.get() : nullptr;
        movie_.start(r.name);
        break;
      default:
        break;
    }
  }
}

void GameScene::campaign_glide_step() {
  if (!glide_active_) return;
  const bool untouched = camera_.x == glide_last_camera_[0] && camera_.y == glide_last_camera_[1];
  if (glide_stepped_ && !input_locked_ && !untouched) {
    glide_active_ = false;  // the player took the camera
    return;
  }
  glide_t_ = std::min(glide_t_ + glide_step_, 1.0);
  input_.center_on_cell(glide_from_[0] + (glide_to_[0] - glide_from_[0]) * glide_t_,
                        glide_from_[1] + (glide_to_[1] - glide_from_[1]) * glide_t_, 0);
  glide_stepped_ = true;
  glide_last_camera_ = {camera_.x, camera_.y};
  if (glide_t_ >= 1.0) glide_active_ = false;
}

void GameScene::campaign_visuals_pump() {
  if (!campaign_) return;
  const std::int64_t now = painter_frame(world_);
  if (input_locked_) {
    const MissionEnd& end = campaign_->end_;
    const bool savoured = end.outcome != 0 && campaign_->frame_ - end.frame >= end.borrowed_frames;
    if (now - input_lock_frame_ > kInputLockSafetyFrames || savoured) {
      input_locked_ = false;
      pres_log(long(now), "input lock released (safety)");
    }
  }
  campaign_glide_step();

  const std::vector<VisualRequest> requests = std::move(campaign_->visuals_);
  campaign_->visuals_.clear();
  for (const VisualRequest& r : requests) {
    switch (r.action) {
      case 41:  // PlayAnimAt
      case 42:  // an explosion at a waypoint
        campaign_anim_request(r, now);
        break;
      case 46:  // LockInput
        input_locked_ = true;
        input_.dragging_ = false;
        input_.right_dragging_ = false;
        input_lock_frame_ = now;
        pres_log(long(now), "trigger LockInput");
        break;
      case 47:  // UnlockInput
        if (!input_locked_) break;
        pres_log(long(now), "trigger UnlockInput");
        input_locked_ = false;
        break;
      case 48:  // MoveCameraToWaypoint
        if (const std::optional<Cellxy> w = campaign_pump_cell(*campaign_, r.waypoint)) {
          // The cell at the centre of the map view, from the camera's screen offset.
          const double u = ((view_w_ / 2 - camera_.x) - 30) / 30.0;
          const double v = ((kWinH / 2 - camera_.y) - 15) / 15.0;
          glide_active_ = true;
          glide_stepped_ = false;
          glide_t_ = 0;
          glide_from_ = {(u + v) / 2, (v - u) / 2};
          glide_to_ = {double(w->x), double(w->y)};
          glide_step_ = kGlideRate[std::clamp(r.value, 0, 4)];
        }
        break;
      case 112:  // CenterCamera
        if (const std::optional<Cellxy> w = campaign_pump_cell(*campaign_, r.waypoint)) {
          glide_active_ = false;
          input_.center_on_cell(w->x, w->y, 0);
        }
        break;
      case 55:  // CreateRadarEvent
        if (const std::optional<Cellxy> w = campaign_pump_cell(*campaign_, r.waypoint))
          pres_.radar_event(std::clamp(r.value, 0, 16), w->x, w->y);
        break;
      case 88:  // a particle system at a waypoint
        camp_load_lists();
        if (r.value < 0 || std::size_t(r.value) >= trig_particle_types_.size()) break;
        if (const std::optional<Cellxy> w = campaign_pump_cell(*campaign_, r.waypoint)) {
          const std::string& type = trig_particle_types_[std::size_t(r.value)];
          const double x = 256.0 * w->x, y = 256.0 * w->y, z = 104.0 * campaign_cell_level(w->x, w->y);
          const std::int32_t id = pres_.effects_.spawn_system(type, x, y, z, PresEffects::Owner{});
          if (id != 0) trig_fx_.push_back(TrigFx{type, x, y, z, id});
        }
        break;
      case 104:  // FlashTeam
        campaign_flash_team(r, now);
        break;
      case 131: {  // FlashBuildingsOfType
        const std::string type = r.value >= 0 ? qv7assets::to_upper(campaign_->building_type_id(r.value)) : "";
        const std::vector<Building>& buildings = world_.buildings();
        for (std::size_t b = 0; b < buildings.size() && !type.empty(); ++b) {
          const Building& bld = buildings[b];
          if (!building_standing(bld) || bld.type < 0 || std::size_t(bld.type) >= world_.building_types().size())
            continue;
          if (qv7assets::to_upper(world_.building_types()[std::size_t(bld.type)].name) == type)
            g_flash_buildings[std::int32_t(b)] = now + 60;
        }
        break;
      }
      case 115: {  // FlashCameo
        std::string type = qv7assets::to_upper(r.text);
        if (type.empty() && r.value >= 0) type = qv7assets::to_upper(campaign_->building_type_id(r.value));
        if (!type.empty()) g_cameo_flash[type] = int(g_pres_tick + std::max(r.value, 1));
        break;
      }
      case 113: {  // MakeHouseCheer: the house is the trigger's business, not the screen's
        const std::string cheer = clean_ini_value(rules_ini_.get("AudioVisual", "CheerSound", ""));
        if (!cheer.empty()) pres_.audio_.play(cheer, "cheer");
        break;
      }
      case 114:  // SetTabTo
        if (r.value >= 0 && r.value <= 3 && r.value != current_tab_) {
          current_tab_ = r.value;
          tab_items_ = tab_buildable(current_tab_);
        }
        break;
      default:
        break;
    }
  }
}

// Actions 41 and 42: an SHP animation at a waypoint, by the rules' animation list or by the
// damage-graded AnimList of a warhead section.
void GameScene::campaign_anim_request(const VisualRequest& r, std::int64_t now) {
  std::string type;
  if (r.action == 41) {
    camp_load_lists();
    if (r.value < 0 || std::size_t(r.value) >= trig_anim_types_.size()) return;
    type = trig_anim_types_[std::size_t(r.value)];
  }
  const std::optional<Cellxy> w = campaign_pump_cell(*campaign_, r.waypoint);
  if (!w) return;
  if (r.action == 42) {
    const std::vector<std::string> anims = PresFx::split(clean_ini_value(rules_ini_.get(r.text, "AnimList", "")));
    if (anims.empty()) return;
    // Each 25 points of damage select the next entry; large values take the last.
    const int count = int(anims.size());
    type = anims[std::size_t(std::min(std::max(r.value, 0), 25 * count - 1) / 25)];
  }
  const int level = campaign_cell_level(w->x, w->y);
  const FxAnimType* spawned = pres_.fx_.spawn(type, w->x, w->y, level, 0, -1);
  if (spawned == nullptr && r.action == 41 && pres_.fx_.theater_type(type) != nullptr)
    spawned = pres_.fx_.spawn(type, w->x, w->y, level, 0, -1);
  if (spawned != nullptr && !spawned->start_sound.empty())
    pres_.audio_.play_at(spawned->start_sound, w->x, w->y, r.action == 41 ? "trigger anim" : "trigger explosion");
  if (r.action == 41)
    pres_log(long(now), "trigger anim " + type + (spawned != nullptr ? "" : " (no art)"));
  else
    pres_log(long(now), "trigger explosion " + type);
}

// Action 104: every member of the unfinished teams of one map team type flashes.
void GameScene::campaign_flash_team(const VisualRequest& r, std::int64_t now) {
  const std::string wanted = qv7assets::to_upper(r.team);
  int type = -1;
  const std::vector<MapTeamType>& types = campaign_->teams_data_.teams;
  for (std::size_t t = 0; t < types.size() && type < 0; ++t)
    if (qv7assets::to_upper(types[t].id) == wanted) type = int(t);
  if (type < 0) return;
  for (const CampaignRuntime::Team& team : campaign_->teams_) {
    if (team.type != type || team.state.done) continue;
    for (const std::int32_t unit : team.members) g_flash_units[unit] = now + std::max(r.value, 1);
  }
}

}  // namespace qv7engine

// Saving a running match and continuing a saved one.
#include "game/scene/game_scene.h"

#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/save/archive.h"
#include "engine/save/host_section.h"
#include "engine/save/record_fields.h"
#include "engine/save/save_access.h"
#include "engine/save/save_slots.h"
#include "engine/save/setup_agreement.h"
#include "engine/save/trigger_section.h"
#include "game/campaign/camp_text.h"
#include "game/campaign/campaign_runtime.h"
#include "game/scene/scene_sections.h"

namespace qv7engine {

bool g_play_poison_next_load = false;

namespace {

// A save whose set-up (CONF) is out of range or disagrees with its World (WRLD) is refused by
// its name: the FAILED line, then the loading error with the save's name and the reason.
[[noreturn]] void refuse_resume(const save::SaveFile& file, const std::string& why) {
  g_play_poison_next_load = false;
  SDL_Log("[saveload] load FAILED frame=%" PRId64 " desc=%s", file.frame, file.description.c_str());
  SDL_Log("[saveload] the set-up of \"%s\" is refused: %s", file.description.c_str(), why.c_str());
  std::string text = camp::csf_text(game_scene_install_dir(), "TXT_ERROR_LOADING_GAME");
  if (text.empty()) text = "TXT_ERROR_LOADING_GAME";
  throw std::runtime_error(text + ": the set-up of \"" + file.description + "\" is refused: " + why);
}

// The set-up a save was made with; a missing or damaged CONF leaves the default one, and the
// map check that follows decides. A set-up that reads but lies out of range is refused here,
// before a match is built from it.
SkirmishConfig resume_setup_of(const save::SaveFile& file) {
  SkirmishConfig cfg;
  const auto it = file.sections.find(save::kTagConfig);
  if (it == file.sections.end()) return cfg;
  SkirmishConfig read;
  if (save::from_bytes(it->second, read) && setup_names_are_entries(read)) {
    if (const std::string fault = save::setup_range_fault(read); !fault.empty()) refuse_resume(file, fault);
    cfg = std::move(read);
  }
  return cfg;
}

}  // namespace

bool GameScene::save_game(const std::string& path, const std::string& description) const {
  save::SaveFile file;
  file.description = save::clean_description(description);
  file.campaign = campaign_ ? 1 : 0;
  file.map_file = config_.map_file;
  file.map_name = campaign_ ? config_.campaign_map : config_.map_name;
  file.map_width = assets_.map.width;
  file.map_height = assets_.map.height;
  file.map_cells = static_cast<std::int32_t>(assets_.map.cells.size());
  file.frame = static_cast<std::int64_t>(world_.vet_frame_);
  file.saved_at = static_cast<std::int64_t>(std::time(nullptr));
  file.sections[save::kTagConfig] = save::to_bytes(config_);
  file.sections[save::kTagWorld] = save::save_world(world_);
  file.sections[save::kTagScene] = save::to_bytes(scene_record());
  const std::string audio = pres_.audio_.track_id_ + "\n" + (pres_.audio_.music_on_ ? "1" : "0") + "\n";
  file.sections[save::kTagAudio] = save::Bytes(audio.begin(), audio.end());
  if (campaign_) {
    std::string pfx;
    for (const TrigFx& fx : trig_fx_) pfx += save::particle_line(fx.type, fx.x, fx.y, fx.z);
    if (!pfx.empty()) file.sections[save::kTagParticles] = save::Bytes(pfx.begin(), pfx.end());
    if (campaign_->triggers_) file.sections[save::kTagTriggers] = save::save_triggers(*campaign_->triggers_);
    file.sections[save::kTagHost] = save::save_host(campaign_->capture());
  }
  return save::write_file(path, save::encode_save(file));
}

GameScene::GameScene(bool no_audio, const save::SaveFile& file) : GameScene(no_audio, resume_setup_of(file)) {
  // From here on a failure destroys the built match through the destructor.
  if (!apply_save(file)) {
    g_play_poison_next_load = false;
    SDL_Log("[saveload] load FAILED frame=%" PRId64 " desc=%s", file.frame, file.description.c_str());
    std::string text = camp::csf_text(install_dir_, "TXT_ERROR_LOADING_GAME");
    if (text.empty()) text = "TXT_ERROR_LOADING_GAME";
    throw std::runtime_error(text);
  }
  SDL_Log("[saveload] load ok frame=%" PRId64 " desc=%s", file.frame, file.description.c_str());
  if (cmd_log_) {
    SDL_Log("[record] a loaded game is not recorded (replays start from the map)");
    cmd_log_.reset();
  }
}

bool GameScene::apply_save(const save::SaveFile& file) {
  const auto world = file.sections.find(save::kTagWorld);
  if (file.map_width != assets_.map.width || file.map_height != assets_.map.height ||
      file.map_cells != static_cast<std::int32_t>(assets_.map.cells.size()) || world == file.sections.end())
    return false;
  const auto scene = file.sections.find(save::kTagScene);
  save::SceneSave saved;
  if (scene == file.sections.end() || !save::from_bytes(scene->second, saved)) return false;
  const bool world_read = save::load_world(world_, world->second);
  // A script's poisoned load fails here, after the World was read, as a damaged World would.
  if (g_play_poison_next_load) {
    g_play_poison_next_load = false;
    return false;
  }
  if (!world_read) return false;
  if (const std::string fault = save::setup_world_fault(config_, world_); !fault.empty()) refuse_resume(file, fault);
  if (campaign_ && !apply_campaign_save(file)) return false;

  camera_.x = saved.view_x;
  camera_.y = saved.view_y;
  switch_tab(saved.sidebar_tab >= 0 && saved.sidebar_tab <= 3 ? saved.sidebar_tab : 0);
  shown_credits_ = saved.shown_credits;
  place_category_ = saved.placing_queue;
  free_unit_buildings_ = saved.opening_states;

  const int houses = world_.house_count() > 0 ? world_.house_count() : World::kDefaultHouseCount;
  for (int h = 0; h < houses; ++h)
    if (world_.player_economy(h)) world_.set_player_econ_rules(h, make_econ_rules(h));
  world_.local_house_ = local_house_;

  AudioSection music;
  if (const auto audio = file.sections.find(save::kTagAudio);
      audio != file.sections.end() && read_audio_section(audio->second, music)) {
    if (music.playing) {
      if (!music.track.empty()) pres_.audio_.jukebox_play(music.track);
    } else {
      pres_.audio_.music_stop();
    }
    loaded_track_ = music.track;
    loaded_audio_ = true;
  }

  pres_.resume_marks(world_);

  // Trigger-started particle systems run again where they were.
  trig_fx_.clear();
  if (const auto pfx = file.sections.find(save::kTagParticles); pfx != file.sections.end() && presentation_ready()) {
    for (const ParticleEntry& e : read_particle_section(pfx->second)) {
      const std::int32_t id = pres_.effects_.spawn_system(e.type, e.x, e.y, e.z, PresEffects::Owner{});
      if (id != 0) trig_fx_.push_back(TrigFx{e.type, e.x, e.y, e.z, id});
    }
  }
  return true;
}

bool GameScene::apply_campaign_save(const save::SaveFile& file) {
  // The mission was built afresh for the same map; its triggers and the runtime's own state come
  // from the save. Both records are checked before either is taken, so a refused one leaves the
  // mission as it was built.
  const auto trig = file.sections.find(save::kTagTriggers);
  const auto host = file.sections.find(save::kTagHost);
  if (trig == file.sections.end() || host == file.sections.end() || !campaign_->triggers_) return false;
  CampaignHostSave record;
  if (!save::load_host(host->second, record)) return false;
  MapTriggerSystem triggers = *campaign_->triggers_;
  if (!save::load_triggers(triggers, trig->second)) return false;
  if (!campaign_->restore(record)) return false;
  *campaign_->triggers_ = std::move(triggers);
  return true;
}

}  // namespace qv7engine

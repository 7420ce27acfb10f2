// The scene-level keys: what the view follows, what the last frame showed, the saving and
// hotkey counters, the music, the credits and the camera.
#include <string>

#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "render/pres_state.h"

namespace qv7engine {

void GameScene::probe_scene_keys(qv7play::Probe& probe) const {
  probe.nums["follow_unit"] = follow_unit_;
  probe.nums["hidden_marked"] = hidden_markers_.hidden_count_;
  // The skirmish loading screen draws its progress frame and no art of its own.
  probe.texts["load_art"] = "";
  probe.texts["screencap"] = last_capture_path_;
  probe.nums["hotkeys_version"] = hotkeys_version_;
  probe.nums["saves_indicated"] = save_indicators_;
  probe.texts["music_track"] = pres_.audio_.track_id_;
  probe.texts["loaded_track"] = loaded_track_;
  probe.nums["loaded_audio"] = loaded_audio_ ? 1 : 0;
  probe.nums["credits"] = world_.credits(local_house_);
  probe.nums["credits_shown"] = shown_credits_;
  probe.texts["tooltip"] = tooltip_now();
  probe.nums["playfield_w"] = view_w_;
  probe.nums["cam_x"] = camera_.x;
  probe.nums["cam_y"] = camera_.y;
  probe.nums["anim_tick"] = static_cast<double>(g_pres_tick);
}

}  // namespace qv7engine

// The mouse cursor of a match: the repair and sell cursors over the map, else the cursor of the
// action a click would perform, drawn by the presentation. The system cursor is hidden while
// the scene draws its own, and shown again for touch input.
#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "engine/world/building_lookup.h"
#include "engine/world/repair_sell.h"
#include "game/scene/game_scene.h"
#include "render/local_house.h"

namespace qv7engine {

namespace {

void game_scene_show_system_cursor(bool& hidden, bool hide) {
  if (hidden == hide) return;
  SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  hidden = hide;
}

}  // namespace

void GameScene::draw_mouse_cursor(SDL_Renderer* r, TextureCache& cache) {
  if (input_locked_) {
    game_scene_show_system_cursor(system_cursor_hidden_, true);
    return;
  }
  if (!pointer_known_) {
    game_scene_show_system_cursor(system_cursor_hidden_, false);
    return;
  }
  const bool over = sidebar_shown_ && sidebar_layout_.panel.contains(pointer_x_, pointer_y_);
  if (!over && draw_base_mode_cursor(r, cache)) return;
  const int action = over ? 0 : static_cast<int>(input_.action_at(pointer_x_, pointer_y_));
  const bool drawn = pres_.draw_cursor(r, cache, cursor_, world_, painter_input_, pointer_x_, pointer_y_, over,
                                       view_w_, kWinW, kWinH, action);
  game_scene_show_system_cursor(system_cursor_hidden_, drawn);
}

// The animated repair and sell cursors of the full cursor sprite: which frame depends on
// whether the building under the pointer may be repaired or sold. False when the mode is off
// or the frame is missing, so the action cursor is drawn instead.
bool GameScene::draw_base_mode_cursor(SDL_Renderer* r, TextureCache& cache) {
  const bool repair = input_.base_mode_ == Input::BaseMode::repair;
  const bool sell = input_.base_mode_ == Input::BaseMode::sell;
  if (!building_assets_.loaded || !cursor_many_frames_ || !cursor_.loaded || (!repair && !sell)) return false;
  const int a = static_cast<int>((world_.repair_frame() / 4) % 20);
  const int b = a % 10;
  const int picked = input_.pick_building(pointer_x_, pointer_y_, input_.mod_touch_);
  int frame = repair ? a + 170 : b + 139;
  if (picked >= 0 && static_cast<std::size_t>(picked) < world_.buildings().size()) {
    const Building& bld = world_.buildings()[static_cast<std::size_t>(picked)];
    const BuildingTypeDef* type = building_type_of(world_, bld);
    if (bld.house == g_local_house && type != nullptr) {
      if (repair)
        frame = !bld.selling && can_be_click_repaired(bld, *type) ? a + 150 : 190;
      else
        frame = can_be_sold(bld, *type, false) ? b + 129 : 149;
    } else {
      frame = repair ? 190 : 149;
    }
  }
  if (frame >= cursor_.shp.frame_count()) return false;
  const qv7assets::ShpFrame& fr = cursor_.shp.frame_info(frame);
  if (fr.width <= 0 || fr.height <= 0) return false;
  const std::string key = "mouse:" + std::to_string(frame);
  SDL_Texture* t = cache.peek(key);
  if (t == nullptr) {
    const std::vector<std::uint8_t> px = cursor_.shp.decode_indexed(frame);
    t = cache.get(key, px.data(), fr.width, fr.height, cursor_.palette);
  }
  if (t == nullptr) return false;
  const SDL_Rect dst{pointer_x_ - cursor_.shp.width() / 2 + fr.x, pointer_y_ - cursor_.shp.height() / 2 + fr.y,
                     fr.width, fr.height};
  SDL_RenderCopy(r, t, nullptr, &dst);
  game_scene_show_system_cursor(system_cursor_hidden_, true);
  return true;
}

}  // namespace qv7engine

// Drawing of the in-game frame: the world with its markers, the sidebar and production chrome,
// then the overlays the player opened, each pass over the ones before it.
#include <SDL.h>

#include <chrono>

#include "app/platform.h"
#include "app/settings.h"
#include "app/texture_cache.h"
#include "game/game_scene.h"
#include "game/production_chrome.h"
#include "game/sidebar_draw.h"
#include "game/world_painter.h"
#include "render/local_house.h"

namespace qv7engine {

// Each pass paints over the earlier ones, so the order of the calls is the stacking order.
void GameScene::render(Platform& platform, TextureCache& cache) {
  const auto start = std::chrono::steady_clock::now();
  SDL_Renderer* r = platform.renderer();
  // The radar gets the camera position and view size anew each frame, before anything is drawn.
  radar_.cam_x_ = camera_.x;
  radar_.cam_y_ = camera_.y;
  radar_.view_w_ = view_w_;
  radar_.view_h_ = kWinH;

  // Cleared first, so that no old unit stays marked when the pointer is unknown, input is locked,
  // or the pointer is at or beyond view_w_.
  g_hover_unit = -1;
  if (pointer_known_ && pointer_x_ < view_w_ && !input_locked_) g_hover_unit = input_.unit_under(pointer_x_, pointer_y_);

  // Must come before render_world and draw_production_chrome, which both take painter_input_.
  fill_painter_input();
  render_world(r, cache, assets_, unit_assets_, world_, camera_, kWinW, kWinH, &painter_input_,
               &player_roster_.vehicles, building_assets_.loaded ? &building_assets_ : nullptr,
               ore_art_.any_ok ? &ore_art_ : nullptr);
  hidden_markers_.draw(r, cache, world_, building_assets_, camera_, view_w_, kWinH,
                       g_user_settings != nullptr && g_user_settings->ShowHidden);

  if (sidebar_shown_) {
    const ProductionQueues& queues = local_queues();
    // Tabs 0, 1 and 2 use the queue of the same number, and higher tabs share queue 3.
    const int queue = current_tab_ < 2 ? current_tab_ : current_tab_ == 2 ? 2 : 3;
    const int mode = input_.base_mode_ == Input::BaseMode::repair ? kSidebarRepairMode
                     : input_.base_mode_ == Input::BaseMode::sell ? kSidebarSellMode
                                                                   : 0;
    // At 15 logic frames a second, frame 45 is passed as 3.0 seconds. The roster goes along only
    // for tabs 2 and up.
    draw_sidebar(r, cache, building_assets_, sidebar_layout_, queues[queue], world_,
                 static_cast<int>(shown_credits_), logic_frame_ / 15.0, current_tab_,
                 current_tab_ >= 2 ? &player_roster_ : nullptr, true, mode);
  }
  draw_production_chrome(r, world_, painter_input_, assets_, camera_, view_w_, &cache);

  // One clock reading serves both overlays, so they agree on the time within a frame.
  const std::uint32_t now = SDL_GetTicks();
  if (menu_.open) menu_.render(r, cache, now);
  if (save_dialog_.is_open) save_dialog_.render(r, cache, now, false);
  // Covers all the passes above, overlays included.
  render_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace qv7engine

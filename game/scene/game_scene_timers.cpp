// The scene's countdown lines: the campaign's mission timer and every superweapon's charge, each
// in its house's colour, a ready weapon's line flashing; and their pass of the frame.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/texture_cache.h"
#include "game/campaign/camp_text.h"
#include "game/scene/game_scene.h"
#include "render/hud_font.h"
#include "render/hud_text.h"

namespace qv7engine {

namespace {

// Rebuilds the list of countdown lines on each draw and paints it as a right-aligned stack growing
// up from the bottom of the window. The mission line goes in first, then the superweapon lines
// house by house, so the order of timer_lines_ is the order on screen, lowest line first. Every
// colour is one fixed entry of a palette remapped for a house or for the flash.
SDL_Color game_scene_timer_colour(const qv7assets::Palette& palette) {
  const qv7assets::Palette::Color c = palette[kTimerColourEntry];
  return SDL_Color{c.r, c.g, c.b, 255};
}

}  // namespace

// Returns the number of houses, not of lines; draw_timers ignores it.
int GameScene::build_timer_stack() {
  timer_lines_.clear();
  const qv7assets::Palette& base = building_assets_.unit_palette;
  // A start frame of -1 means no mission timer is running.
  if (campaign_ && campaign_->triggers_ && campaign_->triggers_->timer_start_ != -1) {
    const MapTriggerSystem& t = *campaign_->triggers_;
    // Start 300, length 900 and current frame 750 leave 450 frames, shown as 30 seconds; an
    // overdue timer stays at 0.
    const std::int64_t frames = std::max<std::int64_t>(
        0, std::int64_t{t.timer_start_} + t.timer_length_ - t.frame_);
    std::string label = t.timer_text_.empty() ? std::string() : camp::csf_text(install_dir_, t.timer_text_);
    if (label.empty()) {
      label = camp::csf_text(install_dir_, "GUI:TimeRemaining");
      // Getting the key back means the string table has no such text.
      if (label == "GUI:TimeRemaining") label = "Time Remaining:";
    }
    timer_lines_.push_back({label + countdown_text(frames / 15), game_scene_timer_colour(world_.house_palette(base, 0))});
  }
  const int houses = world_.house_count();
  // True while the whole part of the clock is odd: 2.7 gives the house colour, 3.2 the flash.
  const bool flash_second = static_cast<std::int64_t>(std::floor(hud_clock_)) % 2 != 0;
  for (int h = 0; h < houses; ++h) {
    for (const SuperweaponType type : world_.sw_types(h)) {
      auto label = sw_timer_labels_.find(type);
      if (label == sw_timer_labels_.end())
        label = sw_timer_labels_.emplace(type, sw_timer_label(rules_, building_assets_.types, type, install_dir_)).first;
      // An empty label is kept in the map too, so that type stays without a line.
      if (label->second.empty()) continue;
      const HouseSuperweapon* state = world_.sw_state(h, type);
      if (state == nullptr) continue;
      const std::int64_t seconds = sw_timer_seconds(*state);
      if (seconds < 0) continue;
      SDL_Color colour = game_scene_timer_colour(world_.house_palette(base, h));
      if (seconds == 0 && flash_second) {
        const Hsv hsv = timer_flash_hsv(rules_ini_);
        colour = game_scene_timer_colour(pal_for_hsv(base, hsv.hue, hsv.sat, hsv.val));
      }
      timer_lines_.push_back({label->second + countdown_text(seconds), colour});
    }
  }
  return houses;
}

void GameScene::draw_timers(SDL_Renderer* r, TextureCache& cache) {
  build_timer_stack();
  const bool touch = hud_touch_scale();
  const double s = touch ? 1.5 : 1.0;
  const int size = touch ? 16 : 11;
  // A line height of 12 gives a step of 11, or 16 (16.5 cut) at touch scale.
  const int step = g_hud_font != nullptr ? static_cast<int>(std::trunc((g_hud_font->line_height() - 1) * s)) : size;
  for (std::size_t k = 0; k < timer_lines_.size(); ++k) {
    const int y = kWinH - static_cast<int>(k + 1) * step;
    hud_text(r, cache, timer_lines_[k].text, view_w_ - 3, y, timer_lines_[k].colour, kHudAlignRight, false, s);
  }
}

}  // namespace qv7engine

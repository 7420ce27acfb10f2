// The panel that tells a player who has just touched the screen for the first time how the
// gestures work. It shows for a while after that first touch; the time runs only while the
// player can act, so a locked scripted moment does not use it up.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "app/block_font.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

constexpr int kTouchHintMaxW = 568;
constexpr int kTouchHintH = 66;
constexpr std::array<std::string_view, 3> kTouchHintLines = {"DRAG: SCROLL    TAP: SELECT / ORDER",
                                                             "DOUBLE TAP: ALL OF TYPE    HOLD + DRAG: BOX",
                                                             "HOLD: CANCEL MODE    TWO-FINGER TAP: DESELECT"};

}  // namespace

void GameScene::touch_mode_begin() {
  if (touch_mode_) return;
  touch_mode_ = true;
  touch_hint_left_ = kTouchHintSeconds;
}

void GameScene::touch_hint_tick(double dt) {
  if (touch_mode_ && !input_locked_ && touch_hint_left_ > 0) touch_hint_left_ -= dt;
}

bool GameScene::touch_hint_shown() const {
  return touch_mode_ && !input_locked_ && touch_hint_left_ > 0 && !menu_.open && !save_dialog_.is_open;
}

void GameScene::draw_touch_hint(SDL_Renderer* r) const {
  if (!touch_hint_shown()) return;
  const int w = std::min(view_w_ - 16, kTouchHintMaxW);
  const int x = (view_w_ - w) / 2;
  const int y = kWinH - (touch_banner_visible() ? 132 : 72);
  const SDL_Rect panel{x, y, w, kTouchHintH};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 10, 12, 16, 176);
  SDL_RenderFillRect(r, &panel);
  for (std::size_t line = 0; line < kTouchHintLines.size(); ++line) {
    const std::string_view text = kTouchHintLines[line];
    const int length = static_cast<int>(text.size());
    const int scale = 12 * length - 2 < w - 7 ? 2 : 1;
    draw_text(r, text, x + (w + scale - 6 * scale * length) / 2, y + 5 + 20 * static_cast<int>(line), scale, 235,
              225, 200);
  }
}

}  // namespace qv7engine

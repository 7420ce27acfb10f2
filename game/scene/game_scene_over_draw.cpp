// The end of a match on screen: a mission's outcome, the pause panel of a mission with its
// briefing and its Return button, the match's result line and the last defeat announced.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "app/shell_widgets.h"
#include "app/texture_cache.h"
#include "game/campaign/camp_text.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_shell_art.h"
#include "game/scene/game_scene.h"
#include "render/fnt_text.h"
#include "render/hud_text.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

// The pause panel on the 640 by 480 menu canvas.
constexpr SDL_Rect kPauseReturn{484, 409, 156, 42};
constexpr SDL_Rect kPauseTitleBox{24, 56, 423, 26};
constexpr SDL_Rect kPauseTextBox{24, 92, 423, 340};
constexpr int kPauseWrapWidth = 407;
constexpr int kPauseLines = 20;
constexpr int kPauseLineX = 32, kPauseLineY = 100, kPauseLineH = 16;
// The menu shell's in-game look of its top strip.
constexpr int kPauseTopVariant = 1;

// The result line sits a little above the middle of the map view; the last defeat above it.
constexpr int kResultLift = 14;
constexpr int kDefeatBannerLift = 56;
constexpr double kResultScale = 2.0;

}  // namespace

SDL_Rect GameScene::pause_return_rect() { return ui_dev(kPauseReturn); }

void GameScene::draw_campaign_texts(SDL_Renderer* r, TextureCache& cache) const {
  if (!campaign_) return;
  const int outcome = campaign_->end_.outcome;
  if (outcome != 0) {
    const std::string text = camp::csf_text(install_dir_, outcome == 1 ? "TXT_SCENARIO_WON" : "TXT_SCENARIO_LOST");
    if (!text.empty())
      hud_text(r, cache, text, view_w_ / 2, kWinH / 2 - kResultLift, hud_ui_color(), kHudAlignCentre, true,
               kResultScale);
  }
  if (user_paused_) draw_pause_panel(r, cache);
}

void GameScene::draw_pause_panel(SDL_Renderer* r, TextureCache& cache) const {
  const ShellXform xf = ui_xform();
  const bool hover = point_in(pause_return_rect(), pause_hover_x_, pause_hover_y_);
  const std::vector<ShellButton> buttons{
      ShellButton{kPauseReturn.x, kPauseReturn.y, kPauseReturn.w, kPauseReturn.h, gf_csf("GUI:Return", "Return"), true, 1}};
  draw_shell(r, &cache, g_shell_art, xf, buttons, hover ? 0 : -1, -1, gf_csf("GUI:Briefing", "Briefing"), "", -1,
             nullptr, kPauseTopVariant, nullptr);
  const ShellPainter p{r, &cache, g_shell_art, xf};
  p.text(mission_title_, kPauseTitleBox.x, kPauseTitleBox.y, kPauseTitleBox.w, kPauseTitleBox.h, kAlignCentre,
         ShellTone::heading, "oph:", 14);
  p.shade(kPauseTextBox, SDL_Color{0, 0, 0, 150});
  p.outline(kPauseTextBox, SDL_Color{255, 0, 0, 255});

  const std::string text = mission_text_.empty() ? gf_csf("Brief:Error", "No briefing available.") : mission_text_;
  const std::vector<std::string> lines = shell_wrap(p, text, kPauseWrapWidth);
  const auto* menu = dynamic_cast<const MenuShellArt*>(g_shell_art);
  const qv7assets::Palette* pal = menu ? menu->tone_palette(ShellTone::bright, "opy:") : nullptr;
  const int count = std::min(kPauseLines, static_cast<int>(lines.size()));
  for (int j = 0; j < count; ++j) {
    const std::string& line = lines[std::size_t(j)];
    const int y = kPauseLineY + kPauseLineH * j;
    if (menu == nullptr || menu->art().font == nullptr || pal == nullptr) {
      // Without the menu's font the shell's block letters show the briefing.
      p.text(line, kPauseLineX, y, kPauseWrapWidth, kPauseLineH, kAlignLeft, ShellTone::bright, "opy:", 12);
      continue;
    }
    const qv7assets::Font& font = *menu->art().font;
    const int scale = std::max(1, static_cast<int>(std::lround(xf.s * 12 / 16)));
    const double top = xf.oy + y * xf.s + (kPauseLineH * xf.s - font.height() * scale) / 2;
    draw_fnt_text_f(r, cache, font, *pal, line, xf.ox + kPauseLineX * xf.s, top, "opy:", scale);
  }
  if (hover) {
    const std::string tip = gf_csf("STT:BriefingButtonReturn", "");
    if (!tip.empty())
      p.text(tip, kShellStatusBox.x, kShellStatusBox.y, kShellStatusBox.w, kShellStatusBox.h, kAlignLeft,
             ShellTone::bright, "opy:", 12);
  }
}

void GameScene::draw_match_result(SDL_Renderer* r, TextureCache& cache) const {
  if (!defeat_banner_.empty() && ticks_now() < defeat_banner_until_ms_)
    hud_text(r, cache, defeat_banner_, view_w_ / 2, kWinH / 2 - kDefeatBannerLift, hud_ui_color(), kHudAlignCentre,
             true, kResultScale);
  if (match_result_ != 0 && !result_title_.empty())
    hud_text(r, cache, result_title_, view_w_ / 2, kWinH / 2 - kResultLift, hud_ui_color(), kHudAlignCentre, true,
             kResultScale);
}

// While paused the panel takes every event; a press or a move is where its button highlights.
bool GameScene::pause_panel_event(const InputEvent& ev) {
  if (ev.kind == kEvMouseDown || ev.kind == kEvMouseMove) {
    pause_hover_x_ = ev.x;
    pause_hover_y_ = ev.y;
  }
  if (ev.kind == kEvKey) return ev.key == kKeyEscape;
  if (ev.kind != kEvMouseDown) return false;
  return ev.touch || (ev.button == 0 && point_in(pause_return_rect(), ev.x, ev.y));
}

}  // namespace qv7engine

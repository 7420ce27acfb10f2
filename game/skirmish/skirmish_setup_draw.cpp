// How the skirmish setup page draws itself and what its hover line says.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/platform.h"
#include "app/settings.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "app/texture_cache.h"
#include "game/frontend/menu_art.h"
#include "game/skirmish/skirmish_setup_scene.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

constexpr const char* kSkpVersion = "v1.006";
// The preview frame in canvas units. tooltip_at repeats it as inclusive corners, 486 + 144 - 1 =
// 629 and 37 + 112 - 1 = 148, so the two have to change together.
constexpr SDL_Rect kSkpPreviewBox{486, 37, 144, 112};
// The order is the one the checks and labels arrays in render follow. handle_mouse_down keeps its
// own copy of the first four rectangles, so a box moved here has to move there too.
constexpr SDL_Rect kSkpCheckRects[5] = {
    {52, 235, 150, 16}, {52, 263, 150, 16}, {52, 290, 150, 16}, {52, 320, 154, 16}, {219, 318, 249, 17}};
constexpr int kSkpSliderRowsY[3] = {235, 263, 290};

// Both corners count as inside, so callers pass the right and bottom edges as start + size - 1.
bool skp_draw_in(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && y >= y0 && x <= x1 && y <= y1; }

// A down-pointing arrow whose device lines narrow towards its tip.
void skp_draw_arrow(SDL_Renderer* r, const ShellXform& xf, int x, int y, SDL_Color c) {
  const SDL_Rect d = xf.dev(x, y, 10, 6);
  const int h = d.h, w = d.w;
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  for (int k = 0; k < h; ++k) {
    // The inset stays below half the width, so the two ends never cross. At 15 by 9 device pixels
    // the last line has an inset of 8 * 15 / 18 = 6 and is 3 pixels long.
    const int inset = k * w / (2 * h);
    SDL_RenderDrawLine(r, d.x + inset, d.y + k, d.x + w - 1 - inset, d.y + k);
  }
}

}  // namespace

// Takes the map's picture from the texture cache, or decodes it from the archive the first time,
// and centres it in the preview box. Without a catalogue or a valid index it draws nothing and the
// black box filled by render remains.
void SkirmishSetupScene::draw_preview(SDL_Renderer* r, TextureCache& cache, const ShellXform& xf) {
  const std::vector<MapEntry>& list = maps();
  // In the chooser the picture follows the highlighted row before it is accepted. The row number
  // can serve as a map index because open_chooser adds its rows in the order of maps().
  const int index = choosing_map_ ? map_list_.selected : map_index_;
  if (!catalog_ || index < 0 || index >= static_cast<int>(list.size())) return;
  const std::string& file = list[static_cast<size_t>(index)].file;
  const std::string key = "skp:prev:" + file;
  SDL_Texture* tex = cache.peek(key);
  auto known = preview_sizes_.find(file);
  // A file that already has an entry in preview_sizes_ is not read again, so a broken map does not
  // cost a decode on every frame.
  if (!tex && known == preview_sizes_.end()) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (const qv7assets::MixEntry* e = catalog_->archive.find(file)) {
      try {
        const std::vector<std::uint8_t> bytes = catalog_->archive.read(*e);
        skp::decode_preview(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), w, h,
                            pixels);
      } catch (const std::exception&) {
        // An unreadable map shows no preview.
      }
    }
    // Stored even when the file was missing or unreadable, because this entry is what prevents the
    // next attempt.
    known = preview_sizes_.emplace(file, std::make_pair(w, h)).first;
    if (w >= 1 && h >= 1 && !pixels.empty()) tex = cache.get_rgba(key, pixels.data(), w, h);
  }
  if (!tex) return;
  int w = 0, h = 0;
  if (known != preview_sizes_.end()) {
    w = known->second.first;
    h = known->second.second;
  } else {
    // Reached when the cache already holds the texture but this scene has recorded no size for the
    // file.
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  }
  if (w <= 0 || h <= 0) return;
  // The smaller ratio keeps the proportions and leaves at least one unit of border inside the 144
  // by 112 box. A 284 by 110 picture gets min(0.5, 1.0) = 0.5, becomes 142 by 55 and lands at x
  // 486 + 1, y 37 + 28.
  const double s = std::min(142.0 / w, 110.0 / h);
  const int dw = std::max(1, static_cast<int>(w * s));
  const int dh = std::max(1, static_cast<int>(h * s));
  const SDL_Rect dst = xf.dev(kSkpPreviewBox.x + (144 - dw) / 2, kSkpPreviewBox.y + (112 - dh) / 2, dw, dh);
  // Colour modulation is stored in the texture and outlasts a draw, so it is set back to neutral
  // first.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_RenderCopy(r, tex, nullptr, &dst);
}

const std::string& SkirmishSetupScene::row_country_label(int row) const {
  const LobbyRow& r = state_.rows[static_cast<size_t>(row)];
  // An inactive row reads as random even if it still holds a country, and so does an index that is
  // negative or too large.
  if (lobby_row_active(state_, row) && r.country >= 0 && r.country < static_cast<int>(text_.country_names.size()))
    return text_.country_names[static_cast<size_t>(r.country)];
  return text_.random_ex;
}

void SkirmishSetupScene::draw_rows(const ShellPainter& p) const {
  for (int i = 0; i < shown_rows(); ++i) {
    // Row 2, for example, starts at 17 + 52 = 69. handle_mouse_down, tooltip_at and targets each
    // work out the same positions for themselves.
    const int y = 17 + 26 * i;
    const LobbyRow& row = state_.rows[static_cast<size_t>(i)];
    const bool active = lobby_row_active(state_, i);
    // Row 0 is the player's own and has a name field in place of the AI list. The last argument is
    // true during the first half of each second of clock_, which update advances.
    if (i == 0)
      p.edit({52, 17, 150, 19}, state_.handle, editing_, clock_ - std::floor(clock_) < 0.5);
    else
      p.combo({52, y, 150, 19}, text_.ai_label(row.ai), true, combo_ == Combo::Ai && combo_row_ == i);
    // Image 9 stands in for an inactive row and for a country outside 0 to 8, so flag_images needs
    // at least ten entries.
    const int flag = active && row.country >= 0 && row.country < 9 ? row.country : 9;
    if (const qv7assets::PcxImage* img = art_.flag_images[static_cast<size_t>(flag)])
      p.pcx("skp:flag" + std::to_string(flag), *img,
            p.xf.dev(214, y - 2, img->width, img->height), true);
    p.combo({270, y, 117, 19}, row_country_label(i), active, combo_ == Combo::Country && combo_row_ == i);
    const SDL_Rect box{396, y, 52, 19};
    if (combo_ == Combo::Color && combo_row_ == i) p.fill(box, 60, 0, 0);
    p.outline(box, active ? kShellEdge : kShellEdgeDim);
    const ShellTone tone = active ? ShellTone::bright : ShellTone::dim;
    // The range check protects the index into color_abbrevs. A colour outside 0 to 7 gets no
    // swatch, and its text starts further left and may be wider.
    if (active && row.color >= 0 && row.color < 8) {
      std::uint8_t cr = 0, cg = 0, cb = 0;
      lobby_color_rgb(row.color, cr, cg, cb);
      p.fill({399, y + 4, 5, 11}, cr, cg, cb);
      p.text12(p.fit(text_.color_abbrevs[static_cast<size_t>(row.color)], 25), 406, y, 26, 19, kAlignLeft, tone);
    } else {
      p.text12(p.fit(text_.random_as_symbols, 31), 400, y, 32, 19, kAlignLeft, tone);
    }
    skp_draw_arrow(p.renderer, p.xf, 433, y + 6, active ? kShellEdge : kShellEdgeDim);
  }
}

// Paints from back to front: shell, preview, the page or the chooser, an open list, the hover line
// and last the message box. Moving a step changes what covers what.
void SkirmishSetupScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  const ShellXform xf = kShellXform;
  const ShellPainter p{r, &cache, g_shell_art, xf};
  int cx = 0, cy = 0;
  pointer_canvas(cx, cy);
  const std::vector<ShellButton> bs = buttons();
  int hover = -1;
  for (size_t i = 0; i < bs.size() && hover < 0; ++i)
    if (bs[i].enabled && cx >= bs[i].x && cy >= bs[i].y && cx < bs[i].x + bs[i].w && cy < bs[i].y + bs[i].h)
      hover = static_cast<int>(i);
  // The pressed look follows the pointer, so a button loses it when the pointer slides off with
  // the mouse button still down.
  const int pressed = pointer_down_ ? hover : -1;
  draw_shell(r, &cache, g_shell_art, xf, bs, hover, pressed, choosing_map_ ? text_.choose_map : text_.skirmish_game,
             kSkpVersion, -1, nullptr, 1, nullptr);
  p.fill(kSkpPreviewBox, 0, 0, 0);
  draw_preview(r, cache, xf);

  const std::vector<MapEntry>& list = maps();
  if (!choosing_map_) {
    p.text12(list.empty() ? text_.none : text_.battle, 490, 167, 135, 16, kAlignCentre, ShellTone::bright);
    const std::string title =
        map_index_ >= 0 && map_index_ < static_cast<int>(list.size()) ? list[static_cast<size_t>(map_index_)].title
                                                                       : text_.none;
    size_t split = std::string::npos;
    // Text width comes in device pixels, and dividing by 1.5 gives canvas units. A title of 240
    // pixels is 160 units wide, more than the 135 available, so a split is tried.
    if (g_shell_art && g_shell_art->has_font() && p.text_width_px(title) / 1.5 > 135) {
      // The search runs backwards from just past the middle. A 30-character title breaks at the
      // last space at or before index 21; without one it stays on one line and goes through fit.
      const size_t limit = title.size() / 2 + 6;
      const size_t space = title.rfind(' ', limit);
      if (space != std::string::npos) split = space;
    }
    if (split == std::string::npos) {
      p.text12(p.fit(title, 135), 490, 196, 135, 16, kAlignCentre, ShellTone::bright);
    } else {
      p.text12(p.fit(title.substr(0, split), 135), 490, 188, 135, 16, kAlignCentre, ShellTone::bright);
      p.text12(p.fit(title.substr(split + 1), 135), 490, 204, 135, 16, kAlignCentre, ShellTone::bright);
    }
    draw_rows(p);
    const bool checks[5] = {state_.short_game, state_.mcv_repacks, state_.crates, state_.super_weapons,
                            state_.build_off_ally};
    const std::string* labels[5] = {&text_.short_game_label, &text_.mcv_repacks_label, &text_.crates_label,
                                    &text_.super_weapons_label, &text_.build_off_ally_label};
    // The fifth box differs in its last argument, in line with handle_mouse_down, which toggles
    // only the first four.
    for (int k = 0; k < 5; ++k) p.checkbox(kSkpCheckRects[k], checks[k], *labels[k], k != 4);
    const std::string* slider_labels[3] = {&text_.game_speed_label, &text_.credits_label, &text_.unit_count_label};
    // The speed is shown as its slider position, so a stored game_speed of 0 reads 6. The other
    // two show the stored value.
    const int values[3] = {6 - state_.game_speed, state_.credits, state_.unit_count};
    for (int s = 0; s < 3; ++s) {
      const int y = kSkpSliderRowsY[s];
      p.text12(*slider_labels[s], 219, y, 90, 16, kAlignLeft, ShellTone::bright);
      p.trackbar({321, y, 127, 21}, slider_pos(s), slider_range(s), true, std::to_string(values[s]), true);
    }
    // The list hangs over the rows, boxes and sliders below it, so it comes after them and gets a
    // black background first.
    if (combo_ != Combo::None) {
      p.fill({combo_list_.x, combo_list_.y, combo_list_.w, combo_list_.h}, 0, 0, 0);
      combo_list_.draw(p, true);
    }
  } else {
    p.text(text_.select_engagement, 34, 32, 385, 19, kAlignLeft, ShellTone::heading, "oph:", 14);
    p.text12(text_.game_type, 30, 97, 195, 16, kAlignLeft, ShellTone::bright);
    p.text12(text_.game_map, 252, 97, 195, 16, kAlignLeft, ShellTone::bright);
    type_list_.draw(p, false);
    map_list_.draw(p, false);
  }
  // Tips are shown when no user settings are loaded; only a loaded setting can turn them off.
  if (!g_user_settings || g_user_settings->ToolTips)
    p.text12(p.fit(tooltip_at(cx, cy), 454), 15, 458, 454, 19, kAlignLeft, ShellTone::bright);
  confirm_.render(r, &cache, false);
}

// The first match wins, so the order of the tests decides between overlapping areas. The chooser
// has a tip for the preview alone, and an empty string means that no tip applies.
std::string SkirmishSetupScene::tooltip_at(int x, int y) const {
  if (choosing_map_) return skp_draw_in(x, y, 486, 37, 629, 148) ? text_.tip("STT:SkirmishMapThumbnail") : "";
  for (const ShellButton& b : buttons()) {
    if (!b.enabled || x < b.x || y < b.y || x >= b.x + b.w || y >= b.y + b.h) continue;
    if (b.id == kSkpStart) return text_.tip("STT:SkirmishButtonStartGame");
    if (b.id == kSkpChooseMap) return text_.tip("STT:SkirmishButtonChooseMap");
    return text_.tip("STT:SkirmishButtonBack");
  }
  if (skp_draw_in(x, y, 486, 37, 629, 148)) return text_.tip("STT:SkirmishMapThumbnail");
  // An open AI list is asked before the controls it covers. Its values array turns the row into
  // the AI code, since the rows are not in code order. Country and colour lists have no tips of
  // their own.
  if (combo_ == Combo::Ai) {
    const int row = combo_list_.hit(x, y);
    if (row >= 0) {
      switch (combo_list_.values[static_cast<size_t>(row)]) {
        case -1: return text_.tip("STT:PlayerNone");
        case 0: return text_.tip("STT:PlayerGeniusAI");
        case 1: return text_.tip("STT:PlayerSmartAI");
        case 2: return text_.tip("STT:PlayerDumbAI");
        default: break;
      }
    }
  }
  if (skp_draw_in(x, y, 490, 167, 624, 182)) return text_.tip("STT:SkirmishLabelGameType");
  if (skp_draw_in(x, y, 490, 188, 624, 219)) return text_.tip("STT:SkirmishLabelScenario");
  if (x >= 486) {
    // Rows and check boxes lie left of the preview column.
  } else {
    if (skp_draw_in(x, y, 52, 17, 201, 35)) return text_.tip("STT:SkirmishEditPlayer");
    for (int i = 0; i < shown_rows(); ++i) {
      // Row 1 covers y 43 to 61, and the seven units down to the next row belong to neither.
      // Unlike clicks, the tips do not depend on whether the row is active.
      if (y < 17 + 26 * i || y > 35 + 26 * i) continue;
      if (i >= 1 && x >= 52 && x <= 201) return text_.tip("STT:SkirmishComboAIPlayer");
      if (x >= 214 && x <= 261) return text_.tip("STT:SkirmishPictureFlag");
      if (x >= 270 && x <= 386) return text_.tip("STT:SkirmishComboCountry");
      if (x >= 396 && x <= 447) return text_.tip("STT:SkirmishComboColor");
    }
    const char* const check_tips[4] = {"STT:SkirmishCBoxShortGame", "STT:SkirmishCBoxRedeploys",
                                       "STT:SkirmishCBoxCrates", "STT:SkirmishCBoxSWAllowed"};
    // Only the four boxes of the left column are tested here. The fifth lies under the sliders and
    // has its own test below.
    for (int k = 0; k < 4; ++k) {
      const SDL_Rect& c = kSkpCheckRects[k];
      if (x >= c.x && y >= c.y && x < c.x + c.w && y < c.y + c.h) return text_.tip(check_tips[k]);
    }
  }
  if (skp_draw_in(x, y, 219, 318, 467, 334)) return text_.tip("STT:SkirmishCBoxBuildOffAlly");
  if (skp_draw_in(x, y, 321, 235, 447, 255)) return text_.tip("STT:SkirmishSliderSpeed");
  if (skp_draw_in(x, y, 321, 263, 447, 283)) return text_.tip("STT:SkirmishSliderCredits");
  if (skp_draw_in(x, y, 321, 290, 447, 310)) return text_.tip("STT:SkirmishSliderUnit");
  return "";
}

}  // namespace qv7engine

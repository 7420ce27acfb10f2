// The Campaign page of the shell: the three wells, the campaign list, the difficulty slider and
// their drawing.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/settings.h"
#include "app/shell_geometry.h"
#include "app/shell_ui.h"
#include "app/shell_widgets.h"
#include "app/texture_cache.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "play/probe.h"
#include "render/shp_blit.h"

namespace qv7engine {

// Runs the Campaign page: mouse events come in frame pixels, are turned into canvas coordinates,
// and are tried against the slider, the list and then the wells. List row, well and slider all
// feed two values, campaign_list_.selected and difficulty_, which drawing, tooltips and the probe
// read back. A start, by double click here or by the Load button in press(), goes through
// campaign_start, which fills next_scene_. campaign_build must run before the page is used,
// because it gives the list its rows and geometry. Row numbers index this table directly, so its
// order is the list order.
const CampaignEntry CampaignPageState::entry[3] = {
    {"TUT1", "DIZ", "DESC:TUT1", "Boot Camp", 1},
    {"ALL1", "DIZ", "DESC:ALL1", "Allied Campaign", 0},
    {"SOV1", "Vuv", "DESC:SOV1", "Soviet Campaign", 2},
};

// Wells stand in a different order from the entries, so the two index fields must stay inverse to
// each other. Well 0 names entry 1, and entry 1 names well 0. If one table is reordered alone, a
// press would select one campaign and outline another.
const CampaignWell CampaignPageState::well[3] = {
    {{24, 16, 426, 115}, "STT:CampaignAnimAllied", "allied", 1},
    {{61, 138, 348, 91}, "STT:CampaignAnimTutorial", "tutorial", 0},
    {{78, 235, 318, 115}, "STT:CampaignAnimSoviet", "soviet", 2},
};

namespace {

constexpr uint32_t kCampaignDoubleClickMs = 399;
constexpr SDL_Rect kCampaignTipBox{15, 458, 454, 19};

// Rounds towards minus infinity for positive b, where plain division would round towards zero.
// With a = -1 and b = 3 it gives -1 instead of 0, so points just left of the canvas do not land on
// column 0.
int campaign_floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The canvas starts 160 frame pixels in and is drawn at 1.5 times its size. Frame point (960, 600)
// becomes (1600 / 3, 1200 / 3), which is (533, 400).
void campaign_canvas(int px, int py, int& x, int& y) {
  x = campaign_floor_div((px - 160) * 2, 3);
  y = campaign_floor_div(py * 2, 3);
}

bool campaign_in(const SDL_Rect& r, int x, int y) { return point_in(r, x, y); }

}  // namespace

void ShellScene::campaign_build() {
  campaign_list_.x = 477;
  campaign_list_.y = 247;
  campaign_list_.w = 160;
  campaign_list_.h = 159;
  campaign_list_.visible = 9;
  campaign_list_.row_h = 17;
  campaign_list_.arrow_w = 12;
  campaign_list_.first = 0;
  campaign_list_.rows.clear();
  for (const CampaignEntry& e : CampaignPageState::entry) campaign_list_.rows.push_back(gf_csf(e.desc_key, e.fallback));
  // Row 1 is the Allied entry, so its well starts out outlined.
  campaign_list_.selected = 1;
  // Forces the stored value into 0 to 2: -3 becomes 0, 5 becomes 2, and missing settings give 1.
  difficulty_ = !g_user_settings ? 1 : g_user_settings->Difficulty <= 1 ? std::max(0, g_user_settings->Difficulty) : 2;
}

// Takes a canvas x, not a frame x. The setting changes in memory only; press() writes it to disk
// when the Load button starts a campaign.
void ShellScene::campaign_set_difficulty(int x) {
  const SDL_Rect& s = CampaignPageState::kSlider;
  difficulty_ = trackbar_pos_from_x(x - s.x, 2, s.w, 0);
  if (g_user_settings) g_user_settings->Difficulty = difficulty_;
}

// Indexes the table without a check, so callers must pass 0 to 2. Setting next_scene_ directly
// skips the leave animation that change_page can run.
void ShellScene::campaign_start(int entry) {
  const CampaignEntry& e = CampaignPageState::entry[entry];
  next_scene_ = make_campaign_start_scene(no_audio_, e.name, e.side, difficulty_);
}

bool ShellScene::campaign_handle(const InputEvent& ev) {
  int x = 0, y = 0;
  campaign_canvas(ev.x, ev.y, x, y);
  // An active drag comes before the other tests, so the slider keeps following the pointer when it
  // strays over a well or the list. The release position is applied before the drag ends.
  if (dragging_difficulty_ && (ev.kind == kEvMouseMove || ev.kind == kEvMouseUp)) {
    campaign_set_difficulty(x);
    if (ev.kind == kEvMouseUp) dragging_difficulty_ = false;
    return true;
  }
  if (ev.kind != kEvMouseDown || ev.button != 0) return false;
  // These inclusive bounds are kSlider spelled out: 135 + 210 - 1 = 344 and 406 + 21 - 1 = 426.
  // Moving the slider means changing them here, in campaign_tooltip and in the probe.
  if (y >= 406 && y <= 426 && x >= 135 && x <= 344) {
    campaign_set_difficulty(x);
    dragging_difficulty_ = true;
    return true;
  }
  ShellList& list = campaign_list_;
  if (int row = list.hit(x, y); row >= 0) {
    list.selected = row;
    return true;
  }
  // A touch inside the list box that hit no row picks the visible row with the nearest centre. The
  // centres of the three rows are at 256, 273 and 290, so a tap at y = 350 selects row 2.
  if (ev.touch && campaign_in(SDL_Rect{list.x, list.y, list.w, list.h}, x, y) && !list.rows.empty()) {
    int best = -1, best_d = 0;
    const int shown = std::min(static_cast<int>(list.rows.size()) - list.first, list.visible);
    for (int i = 0; i < shown; ++i) {
      const int centre = list.y + 1 + list.row_h / 2 + list.row_h * i;
      const int d = std::abs(centre - y);
      // The comma keeps both assignments under the if, so best_d changes only together with best.
      if (best < 0 || d < best_d) best = list.first + i, best_d = d;
    }
    list.selected = best;
    return true;
  }
  for (int w = 0; w < 3; ++w) {
    if (!campaign_in(CampaignPageState::well[w].rect, x, y)) continue;
    const int e = CampaignPageState::well[w].entry;
    // Both presses must fall on the same well. A first press at 1000 ms pairs with one at 1399 but
    // not with one at 1400, which merely selects and restarts the wait.
    if (last_well_ == w && ev.time - last_well_time_ <= kCampaignDoubleClickMs) {
      last_well_time_ = ev.time;
      list.selected = e;
      campaign_start(e);
    } else {
      last_well_ = w;
      list.selected = e;
      last_well_time_ = ev.time;
    }
    return true;
  }
  return false;
}

std::string ShellScene::campaign_tooltip() const {
  int x = 0, y = 0;
  // Uses the position last stored by handle(). Its initial (-1, -1) maps to canvas (-108, -1),
  // which lies outside all the controls, so no tip shows before the mouse moves.
  campaign_canvas(mouse_x_, mouse_y_, x, y);
  for (const CampaignWell& w : CampaignPageState::well)
    if (campaign_in(w.rect, x, y)) return gf_csf(w.tooltip, "");
  const ShellList& l = campaign_list_;
  if (campaign_in(SDL_Rect{l.x, l.y, l.w, l.h}, x, y)) return gf_csf("STT:CampaignList", "");
  if (y >= 406 && y <= 426 && x >= 135 && x <= 344) return gf_csf("STT:CampaignSliderDifficulty", "");
  return {};
}

void ShellScene::campaign_render(SDL_Renderer* r, TextureCache& cache) {
  const ShellPainter p{r, &cache, g_shell_art, xf()};
  if (art_.fsbkgdsm && art_.fsscrn_pal && art_.fsbkgdsm->frame_count() > 0) {
    if (SDL_Texture* t = shp_frame_tex(cache, "shell:fsbkgd", *art_.fsbkgdsm, 0, *art_.fsscrn_pal)) {
      const SDL_Rect d = xf().dev(0, 0, 472, 448);
      SDL_RenderCopy(r, t, nullptr, &d);
    }
  }
  int mx = 0, my = 0;
  campaign_canvas(mouse_x_, mouse_y_, mx, my);
  // Translates the selected row into a well number; with no valid row, -1 matches no well and
  // nothing is outlined.
  const int selected_well =
      campaign_list_.selected >= 0 && campaign_list_.selected < 3 ? CampaignPageState::entry[campaign_list_.selected].well : -1;
  for (int w = 0; w < 3; ++w) {
    const SDL_Rect& wr = CampaignPageState::well[w].rect;
    if (campaign_in(wr, mx, my)) {
      const SDL_Rect d = xf().dev(wr);
      // Additive blending brightens the hovered well by 40 per channel, so 100 becomes 140. The
      // mode is put back afterwards because renderer state carries over to later drawing.
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
      SDL_SetRenderDrawColor(r, 40, 40, 40, 255);
      SDL_RenderFillRect(r, &d);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    if (w == selected_well) p.outline(wr, SDL_Color{255, 0, 0, 255});
  }
  campaign_list_.draw(p, false);
  p.text(gf_csf("GUI:Difficulty", "Difficulty"), 135, 380, 97, 24, kAlignLeft, ShellTone::bright, "opy:", 12);
  p.text(gf_csf("GUI:Harder", "Harder"), 232, 380, 113, 24, kAlignRight, ShellTone::bright, "opy:", 12);
  p.trackbar(CampaignPageState::kSlider, difficulty_, 2, false, "", true);
  const std::string tip = campaign_tooltip();
  if (!tip.empty()) {
    const SDL_Rect& b = kCampaignTipBox;
    p.text(tip, b.x, b.y, b.w, b.h, kAlignLeft, ShellTone::bright, "opy:", 12);
  }
}

void ShellScene::campaign_probe(qv7play::Probe& probe) const {
  const ShellXform ui = ui_xform();
  auto rect = [&](const SDL_Rect& c) {
    const SDL_Rect d = ui.dev(c);
    return qv7play::Rect{d.x, d.y, d.w, d.h};
  };
  for (const CampaignWell& w : CampaignPageState::well) probe.targets[std::string("well:") + w.script_name] = rect(w.rect);
  const ShellList& l = campaign_list_;
  const int shown = std::min(static_cast<int>(l.rows.size()), l.visible);
  // The second bound stops the loop at the last row when fewer than a full page remain below the
  // first visible one.
  for (int i = l.first; i < l.first + shown && i < static_cast<int>(l.rows.size()); ++i) {
    const int w = l.w - 2 - (l.scrolls() ? l.arrow_w : 0);
    // Row i sits one pixel inside the border: with first = 0, row 2 starts at 247 + 1 + 34 = 282.
    // The width is 158, or 146 when the arrows take their 12 pixels.
    probe.targets["campaign:" + std::to_string(i)] = rect(SDL_Rect{l.x + 1, l.y + 1 + l.row_h * (i - l.first), w, l.row_h});
  }
  const int size = static_cast<int>(std::lround(ui.s));
  for (int v = 0; v <= 2; ++v) {
    int first = -1, last = -1;
    // Finds the pixels that select v by asking the same function the slider uses, then aims at
    // their middle. If offsets 60 to 120 gave v, the point would be at 135 + 90 = 225. A value no
    // pixel reaches falls back to the left edge.
    for (int k = 0; k < CampaignPageState::kSlider.w; ++k) {
      if (trackbar_pos_from_x(k, 2, CampaignPageState::kSlider.w, 0) != v) continue;
      if (first < 0) first = k;
      last = k;
    }
    const SDL_Rect d = ui.dev(135 + (first < 0 ? 0 : (first + last) / 2), 416, 0, 0);
    probe.targets["slider:difficulty=" + std::to_string(v)] = {d.x, d.y, size, size};
  }
  probe.nums["campaign_sel"] = l.selected;
  probe.texts["campaign_battle"] = l.selected >= 0 && l.selected < 3 ? CampaignPageState::entry[l.selected].name : "";
  probe.nums["difficulty"] = difficulty_;
}

}  // namespace qv7engine

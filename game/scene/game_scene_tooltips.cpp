// The sidebar's tooltips, the marks over the selected building, and the scene's small screen
// helpers (a cell's window point, a house's text colour, whether a unit is in view).
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/platform.h"
#include "app/settings.h"
#include "app/texture_cache.h"
#include "engine/world/building.h"
#include "engine/world/production.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_text.h"
#include "game/interface/tooltips.h"
#include "game/paint/selected_building.h"
#include "game/scene/game_scene.h"
#include "render/hud_font.h"
#include "render/hud_text.h"
#include "render/pip_art.h"
#include "render/pres_log.h"
#include "render/shp_blit.h"

namespace qv7engine {

namespace {

// Finds the tooltip for a point of the sidebar and draws it, marks the selected building, and
// converts cells and units to window points. draw_tooltip asks tooltip_now whether a tooltip is
// due; that asks tooltip_at what lies under the pointer or finger, and an empty string means no
// tooltip at each stage. The map helpers share one projection: a step along a cell axis moves 30
// pixels across and 15 down, a level lifts by 15, and the camera offset is added last.
struct TooltipKey {
  const char* key;
  const char* fallback;
};

// Indexed by the result of tab_at, so the order must follow the tabs of the layout.
constexpr std::array<TooltipKey, 4> kTabTips = {{{"TIP:TAB1", "Structures Tab"},
                                                 {"TIP:TAB2", "Armory Tab"},
                                                 {"TIP:TAB3", "Infantry Tab"},
                                                 {"TIP:TAB4", "Vehicles Tab"}}};
constexpr TooltipKey kRepairTip{"TXT_REPAIR_MODE", "Repair Mode"};
constexpr TooltipKey kSellTip{"TXT_SELL_MODE", "Sell Mode"};
constexpr TooltipKey kScrollUpTip{"TIP:SCROLLUP", "Up Scroll Arrow"};
constexpr TooltipKey kScrollDownTip{"TIP:SCROLLDOWN", "Down Scroll Arrow"};
constexpr TooltipKey kOptionsTip{"TIP:OPTIONSBUTTON", "Options Button"};
constexpr TooltipKey kDiplomacyTip{"TIP:DIPLOMACYBUTTON", "Diplomacy Button"};
// The two numbers are filled in by power_tooltip_text, output first and drain second; a changed
// fallback must keep both places in that order.
constexpr TooltipKey kPowerTip{"TXT_POWER_DRAIN", "Power = %d \n Drain = %d"};

// A sidebar button where the layout puts it, as large as its chrome sprite.
bool tooltip_button_hit(const SbRect& at, const qv7assets::ShpFile& chrome, int x, int y) {
  // Each dimension falls back to the layout's own when the sprite reports zero, so a button
  // without art still has an area to hit.
  const SbRect r{at.x, at.y, chrome.width() > 0 ? chrome.width() : at.w, chrome.height() > 0 ? chrome.height() : at.h};
  return r.contains(x, y);
}

int tooltip_line_height() { return g_hud_font != nullptr ? g_hud_font->line_height() - kHudSkipRows : kHudFallbackPitch; }

}  // namespace

// A lookup that returns the key itself counts as missing and gives the fallback.
std::string GameScene::tt_csf(const std::string& key, const std::string& fallback) const {
  std::string text = camp::csf_text(install_dir_, key);
  return text == key ? fallback : text;
}

// The UIName entry is itself a string table key, cleaned of any trailing comment first. A type
// without one shows its internal name; unlike tt_csf, a key the table lacks gets no fallback here.
std::string GameScene::tt_ui_name(const std::string& type) const {
  const std::string value = camp::trim_comment(rules_ini_.get(type, "UIName", ""));
  return value.empty() ? type : camp::csf_text(install_dir_, value);
}

// With no settings object tooltips count as switched on. An open menu or save dialog suppresses
// them.
std::string GameScene::tooltip_now() const {
  if (g_user_settings != nullptr && !g_user_settings->ToolTips) return "";
  if (menu_.open || save_dialog_.is_open) return "";
  // Once a pointer is known, touch is not asked at all: the result is the pointer's tooltip or
  // nothing.
  if (pointer_known_) return hover_time_ >= kTooltipDelay ? tooltip_at(pointer_x_, pointer_y_) : std::string();
  // The platform tells how far a held finger is towards its long press; the tooltip waits for
  // the full hold.
  int x = 0, y = 0;
  float progress = 0;
  if (g_platform != nullptr && g_platform->touch_hold(x, y, progress) && progress >= 1.0f) return tooltip_at(x, y);
  return "";
}

// The first hit wins, in the order cameo, tab, buttons, power bar. Points outside the panel give
// nothing.
std::string GameScene::tooltip_at(int x, int y) const {
  const SidebarLayout& l = sidebar_layout_;
  const BuildingAssets& a = building_assets_;
  if (!sidebar_shown_ || !a.sidebar_ok || !l.panel.contains(x, y)) return "";
  const int slot = l.cameo_at(x, y);
  // A hit on a slot ends the search even when the slot is empty, since each path below returns.
  if (slot >= 0) {
    const int item = l.slots[static_cast<std::size_t>(slot)].item;
    // The slot's item is an index whose table depends on the tab: building types for tabs 0 and 1,
    // the player's unit roster for the rest. Mixing them up would name the wrong thing, and the
    // range checks would not notice.
    if (current_tab_ < 2) {
      if (item < 0 || static_cast<std::size_t>(item) >= a.types.size()) return "";
      const BuildingTypeDef& t = a.types[static_cast<std::size_t>(item)];
      return cameo_tooltip_text(tt_ui_name(t.name), t.cost);
    }
    if (item < 0 || static_cast<std::size_t>(item) >= player_roster_.types.size()) return "";
    const UnitTypeDef& t = player_roster_.types[static_cast<std::size_t>(item)];
    return cameo_tooltip_text(tt_ui_name(t.name), t.cost);
  }
  const int tab = l.tab_at(x, y);
  if (tab >= 0) return tt_csf(kTabTips[static_cast<std::size_t>(tab)].key, kTabTips[static_cast<std::size_t>(tab)].fallback);
  const auto tip = [this](const TooltipKey& k) { return tt_csf(k.key, k.fallback); };
  // Each group of buttons is tested only when its flag is set; otherwise the point falls through
  // to the later tests.
  if (a.has_repair_sell) {
    if (tooltip_button_hit(l.repair, a.sb_repair, x, y)) return tip(kRepairTip);
    if (tooltip_button_hit(l.sell, a.sb_sell, x, y)) return tip(kSellTip);
  }
  if (a.has_scroll) {
    if (tooltip_button_hit(l.scroll_up, a.sb_scroll_up, x, y)) return tip(kScrollUpTip);
    if (tooltip_button_hit(l.scroll_down, a.sb_scroll_down, x, y)) return tip(kScrollDownTip);
  }
  if (a.has_opt_diplo) {
    if (tooltip_button_hit(l.options, a.sb_options, x, y)) return tip(kOptionsTip);
    if (tooltip_button_hit(l.diplomacy, a.sb_diplomacy, x, y)) return tip(kDiplomacyTip);
  }
  if (l.power.contains(x, y)) {
    const PowerTotals p = power_totals(world_.buildings(), world_.building_types(), local_house_);
    return power_tooltip_text(tip(kPowerTip), p.output, p.drain);
  }
  return "";
}

// The tooltip box follows the pointer; a held finger gets it above the finger.
void GameScene::draw_tooltip(SDL_Renderer* r, TextureCache& cache) const {
  const std::string text = tooltip_now();
  if (text.empty()) return;
  const bool over = sidebar_shown_ && sidebar_layout_.panel.contains(pointer_x_, pointer_y_);
  if (!pointer_known_ && g_platform != nullptr) {
    int tx = 0, ty = 0;
    float progress = 0;
    if (g_platform->touch_hold(tx, ty, progress)) {
      // The box grows with its line breaks, so the lines are counted to know how far to lift it.
      const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      const double s = touch_mode_ ? 1.5 : 1.0;
      // Box height plus a gap of 44 above the finger, kept inside the top edge. Two lines with a
      // line height of 14 at scale 1.5 take 49 pixels (49.5 cut), so a finger at 300 puts the box
      // at 207.
      const int y = std::max(0, ty - static_cast<int>(std::trunc(((lines - 1) * tooltip_line_height() + 19) * s)) - 44);
      draw_tooltip_box(r, cache, text, tx, y, kWinW, kWinH, true, s);
      return;
    }
  }
  draw_tooltip_box(r, cache, text, pointer_x_, pointer_y_, kWinW, kWinH, over, 1.0);
}

// Cells off the map count as level 0, so callers may ask for corners just past the edge.
int GameScene::map_level_at(int cx, int cy) const {
  const qv7assets::MapCell* c = assets_.map.at(cx, cy);
  return c != nullptr ? c->level : 0;
}

// Without the pip art it draws plain corner lines and a health bar and returns; with it, only the
// pips are drawn.
void GameScene::draw_selected_building(SDL_Renderer* r) const {
  const int sel = input_.selected_building_;
  if (sel < 0 || !world_.valid_building(sel)) return;
  const Building& b = world_.buildings()[static_cast<std::size_t>(sel)];
  if (!b.alive || b.state == kBuildingDestroyed) return;
  // Gives the top corner of a cell's diamond. Cell (10, 8) at level 2 with the camera at 0 lands
  // on (90, 240).
  const auto corner = [this](int cx, int cy, int& sx, int& sy) {
    sx = (cx - cy + 1) * 30 + camera_.x;
    sy = (cx + cy - map_level_at(cx, cy)) * 15 + camera_.y;
  };
  int tx = 0, ty = 0, lx = 0, ly = 0, rx = 0, ry = 0, bx = 0, by = 0;
  corner(b.cell_x, b.cell_y, tx, ty);
  // The other three corners of the footprint are the top corners of cells just beyond it, each
  // with that cell's own level. On flat ground at level 0, a 2 by 2 building at (10, 8) gives top
  // (90, 270), left (30, 300), right (150, 300) and bottom (90, 330).
  corner(b.cell_x, b.cell_y + b.height, lx, ly);
  corner(b.cell_x + b.width, b.cell_y, rx, ry);
  corner(b.cell_x + b.width, b.cell_y + b.height, bx, by);
  if (g_pips == nullptr) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 230);
    const SDL_Point top[3] = {{tx - 10, ty + 5}, {tx, ty}, {tx + 10, ty + 5}};
    const SDL_Point bottom[3] = {{bx - 10, by - 5}, {bx, by}, {bx + 10, by - 5}};
    SDL_RenderDrawLines(r, top, 3);
    SDL_RenderDrawLines(r, bottom, 3);
    SDL_RenderDrawLine(r, lx, ly - 5, lx, ly + 5);
    SDL_RenderDrawLine(r, rx, ry - 5, rx, ry + 5);
    // The bar is as wide as the footprint on screen, 120 pixels for a 2 by 2 building.
    // ConditionRed is read as a percentage and passed as a fraction, 25 becoming 0.25.
    const BuildingHealthBar bar =
        building_health_bar(tx, ty, rx - lx, b.strength, b.max_strength, building_assets_.condition_yellow,
                            rules_.general_double("ConditionRed", 25) / 100.0);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 200);
    SDL_RenderFillRect(r, &bar.back);
    SDL_SetRenderDrawColor(r, bar.colour.r, bar.colour.g, bar.colour.b, bar.colour.a);
    SDL_RenderFillRect(r, &bar.fill);
    return;
  }
  if (b.max_strength <= 0 || hud_cache_ == nullptr) return;
  int column = 30;
  if (b.type >= 0 && static_cast<std::size_t>(b.type) < building_assets_.types.size()) {
    const BuildingTypeDef& t = building_assets_.types[static_cast<std::size_t>(b.type)];
    // The art section is named by the type's image, or by the type itself when it has none. A
    // Height of 4 makes a column of 60 pixels; without the entry it stays 30.
    const std::string height = pres_clean(art_ini_.get(t.image.empty() ? t.name : t.image, "Height", ""));
    if (!height.empty()) column = std::atoi(height.c_str()) * 15;
  }
  for (const BuildingPip& p : building_pips(tx, ty, column, b.height, b.strength, b.max_strength, g_pip_yellow, g_pip_red)) {
    // The frame number is part of the cache key, which keeps the textures of different pips apart.
    SDL_Texture* tex = shp_frame_tex(*hud_cache_, "pipb:" + std::to_string(p.frame), g_pips->pips, p.frame, g_pips->pal);
    if (tex == nullptr) continue;
    const qv7assets::ShpFrame& f = g_pips->pips.frame_info(p.frame);
    // The pip's point is the middle of its sprite, so half the size is taken off.
    const SDL_Rect dst{p.x - f.width / 2, p.y - f.height / 2, f.width, f.height};
    SDL_RenderCopy(r, tex, nullptr, &dst);
  }
}

// Gives the middle of the cell, 15 pixels below its top corner. A standing high bridge adds 4
// levels: cell (10, 8) at level 2 has wy 255 with the camera at 0, and 195 on the bridge. The
// return value repeats wy.
int GameScene::cell_to_window(int cx, int cy, int& wx, int& wy) const {
  int z = map_level_at(cx, cy);
  if (world_.high_bridge_cell(cx, cy) && !world_.high_bridge_destroyed(cx, cy)) z += 4;
  wx = (cx - cy + 1) * 30 + camera_.x;
  wy = (cx + cy - z + 1) * 15 + camera_.y;
  return wy;
}

// Packs an opaque colour as alpha, red, green, blue from the highest byte down, from the same
// palette entry as the countdown lines: 255, 128, 0 becomes 0xFFFF8000.
std::uint32_t GameScene::house_text_color(int house) const {
  const qv7assets::Palette::Color c = world_.house_palette(building_assets_.unit_palette, house)[kTimerColourEntry];
  return 0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

// An index out of range counts as not in view. Only the unit's single window point is tested, so a
// sprite reaching in from outside does not count.
bool GameScene::unit_on_screen(int unit) const {
  if (unit < 0 || static_cast<std::size_t>(unit) >= world_.units().size()) return false;
  int sx = 0, sy = 0;
  unit_to_window(world_.units()[static_cast<std::size_t>(unit)], sx, sy);
  return sx >= 0 && sx < view_w_ && sy >= 0 && sy < kWinH;
}

// Uses the unit's own height instead of the map level. At cell (10, 8) and height 2 this gives
// (90, 255), the point cell_to_window finds for that cell at level 2.
void GameScene::unit_to_window(const Unit& u, int& sx, int& sy) const {
  sx = (u.cell_x - u.cell_y) * 30 + camera_.x + 30;
  sy = (u.cell_x + u.cell_y) * 15 + camera_.y + 15 - u.height * 15;
}

}  // namespace qv7engine

/*
 * Paints the whole sidebar in layers from back to front. draw_sidebar fills the panel, lays the
 * chrome sprites over it and hands the radar, power bar, cameos and superweapons to their own
 * functions, with SidebarLayout giving the positions. The helpers here draw the credits, the
 * repair and sell buttons, the tabs and the strip background. Sprite textures are cached by key,
 * so each different frame needs a key of its own.
 */
#include "game/paint/sidebar_draw.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "app/block_font.h"
#include "game/paint/sidebar_parts.h"
#include "render/fnt_text.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "render/shp_blit.h"
#include "render/sidebar_inputs.h"
#include "render/sidebar_mix.h"

namespace qv7engine {

namespace {

constexpr SDL_Color kPanelFill{24, 24, 28, 255};
constexpr int kCreditsCentre = 84;  // the number is centred on this column of the credits bar
constexpr int kDigitScale = 2;


// The block-font digits stand in while the game font is not loaded: white, twice the size.
void draw_block_digits(SDL_Renderer* r, const std::string& digits, int x0, int y0) {
  // `digits` must hold the characters 0 to 9 and nothing else, since each one indexes kDigits
  // directly. draw_credits keeps a minus sign out.
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[i] - '0';
    for (int row = 0; row < kBlockGlyphH; ++row) {
      // The glyphs lie one after another, kBlockGlyphH bytes each, with one byte per row.
      const std::uint8_t bits = kDigits[static_cast<std::size_t>(d * kBlockGlyphH + row)];
      for (int col = 0; col < kBlockGlyphW; ++col) {
        // Bit 0x10 is the leftmost column and each further column tests the next lower bit.
        if (!(bits & (0x10 >> col))) continue;
        // Each digit advances 12 pixels, which draw_credits relies on for centring, and each set
        // bit becomes a 2 by 2 square.
        const SDL_Rect px{x0 + 12 * static_cast<int>(i) + col * kDigitScale,
                          y0 + row * kDigitScale, kDigitScale, kDigitScale};
        SDL_RenderFillRect(r, &px);
      }
    }
  }
}

void draw_credits(SDL_Renderer* r, TextureCache& cache, const SbRect& bar, int credits) {
  if (g_game_font && g_game_font_pal) {
    const std::string text = std::to_string(credits);
    int width = 0;
    // The text is centred by hand, so its width is summed first. A character the font gives no
    // width counts as half the font's height.
    for (const char c : text) {
      const int advance = g_game_font->width(static_cast<unsigned char>(c));
      width += advance ? advance : g_game_font->height() / 2;
    }
    // Compares the text of the name, not the pointer. A null mix name counts as not side 1 and
    // takes the yellow tint.
    const bool side1 = g_sidebar_mix && std::strcmp(g_sidebar_mix, kSidebarMix1) == 0;
    const SDL_Color tint = side1 ? SDL_Color{164, 210, 255, 255} : SDL_Color{255, 255, 0, 255};
    hud_text_rgb(r, cache, *g_game_font, text, bar.x + kCreditsCentre - width / 2, bar.y + 1,
                 tint.r, tint.g, tint.b);
    return;
  }
  // The block font has no minus sign, so a debt shows as 0 here, while the game font above writes
  // the negative number.
  const std::string digits = std::to_string(credits < 0 ? 0 : credits);
  const int n = static_cast<int>(digits.size());
  // Half of 12 pixels per digit is 6, so four digits start 24 pixels left of the centre column, at
  // bar.x + 60.
  draw_block_digits(r, digits, bar.x + kCreditsCentre - 6 * n, bar.y + 2);
}

void draw_buttons(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& a,
                  const SidebarLayout& l, int mode) {
  // One flag covers both sprites, so the two buttons appear or vanish together.
  if (!a.has_repair_sell) return;
  const qv7assets::Palette& pal = a.sidebar_palette;
  // Frame 1 is the button of the mode in use. As `mode` holds a single value, the two buttons
  // cannot both be shown as active.
  if (mode == kSidebarRepairMode)
    blit_shp(r, cache, "sb:rep1", a.sb_repair, 1, pal, l.repair.x, l.repair.y);
  else
    blit_shp(r, cache, "sb:rep", a.sb_repair, pal, l.repair.x, l.repair.y);
  if (mode == kSidebarSellMode)
    blit_shp(r, cache, "sb:sell1", a.sb_sell, 1, pal, l.sell.x, l.sell.y);
  else
    blit_shp(r, cache, "sb:sell", a.sb_sell, pal, l.sell.x, l.sell.y);
}

void draw_tabs(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& a,
               const SidebarLayout& l, int active) {
  // Changes every 10 presentation ticks: off for ticks 0 to 9, on for 10 to 19. Flashing tabs
  // share it and so blink in step.
  const bool blink_on = (g_pres_tick / 10) % 2 != 0;
  // The layout sets the count, so sb_tabs, g_tab_has and g_tab_flash must each have an entry for
  // every tab in it.
  for (std::size_t t = 0; t < l.tabs.size(); ++t) {
    const qv7assets::ShpFile& sprite = a.sb_tabs[t];
    int frame = 2;  // the tab has nothing to offer
    if (g_tab_has[t]) {
      frame = static_cast<int>(t) == active ? 1 : 0;
      // The flashing frames sit three after the plain ones: 0 becomes 3 and the active tab's 1
      // becomes 4. A sprite with fewer than 5 frames does not flash, and neither does a tab with
      // nothing to offer.
      if (g_tab_flash[t] && blink_on && sprite.frame_count() >= 5) frame += 3;
    }
    const std::string key = "sb:tab" + std::to_string(t) + ":" + std::to_string(frame);
    blit_shp(r, cache, key, sprite, frame, a.sidebar_palette, l.tabs[t].x, l.tabs[t].y);
  }
}

void draw_strip_chrome(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& a,
                       const SidebarLayout& l) {
  const qv7assets::Palette& pal = a.sidebar_palette;
  const int x = l.panel.x;
  // One background piece per cameo row, at a fixed step of 50 pixels.
  for (int row = 0; row < l.rows; ++row)
    blit_shp(r, cache, "sb:side2", a.sb_side2, pal, x, l.strip_top + 50 * row);
  // `y` runs on below the last row: with strip_top 200 and 4 rows it is 400. It moves down by
  // side3's height when that is drawn, so the addon closes up under the rows when side3 is
  // missing.
  int y = l.strip_top + 50 * l.rows;
  if (a.has_side3) {
    blit_shp(r, cache, "sb:side3", a.sb_side3, pal, x, y);
    y += a.sb_side3.height();
  }
  if (a.has_addon) blit_shp(r, cache, "sb:addon", a.sb_addon, pal, x, y);
  if (a.has_scroll) {
    blit_shp(r, cache, "sb:rdn", a.sb_scroll_down, pal, l.scroll_down.x, l.scroll_down.y);
    blit_shp(r, cache, "sb:rup", a.sb_scroll_up, pal, l.scroll_up.x, l.scroll_up.y);
  }
}

}  // namespace

bool conyard_alive(const World& world, const BuildingAssets& assets, int house) {
  for (const Building& b : world.buildings()) {
    // A yard still being built, or in any state other than complete, does not count.
    if (!b.alive || b.state != kBuildingComplete || b.house != house) continue;
    // The type is checked against the list before use, so a building of unknown type is passed
    // over.
    if (b.type >= 0 && static_cast<std::size_t>(b.type) < assets.types.size() &&
        assets.types[static_cast<std::size_t>(b.type)].construction_yard)
      return true;
  }
  return false;
}

void draw_sidebar(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                  const SidebarLayout& layout, const ProductionState& queue, const World& world,
                  int credits, double time, int tab, const UnitRoster* roster,
                  bool factory_available, int mode) {
  const qv7assets::Palette& pal = assets.sidebar_palette;
  // Fills follow the renderer's blend mode. Without blending, the translucent boxes used for
  // dimmed and missing cameos would come out solid black.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  fill_sb_rect(r, layout.panel, kPanelFill);
  blit_shp(r, cache, "sb:credits", assets.sb_credits, pal, layout.credits.x, layout.credits.y);
  draw_credits(r, cache, layout.credits, credits);
  blit_shp(r, cache, "sb:top", assets.sb_top, pal, layout.top.x, layout.top.y);
  if (assets.has_opt_diplo) {
    blit_shp(r, cache, "sb:optb", assets.sb_options, pal, layout.options.x, layout.options.y);
    blit_shp(r, cache, "sb:dipb", assets.sb_diplomacy, pal, layout.diplomacy.x,
             layout.diplomacy.y);
  }
  // The radar comes before the superweapon cameos, which are placed from the same radar rectangle
  // and would otherwise be hidden beneath it.
  draw_sidebar_radar(r, cache, assets, layout, world);
  blit_shp(r, cache, "sb:side1", assets.sb_side1, pal, layout.side1.x, layout.side1.y);
  draw_buttons(r, cache, assets, layout, mode);
  draw_tabs(r, cache, assets, layout, tab);
  draw_strip_chrome(r, cache, assets, layout);
  draw_sidebar_power(r, cache, assets, layout, world, time);
  // Must follow draw_strip_chrome, whose row pieces would otherwise cover the cameos.
  draw_sidebar_cameos(r, cache, assets, layout, queue, world, tab, roster, factory_available);
  draw_sidebar_superweapons(r, cache, assets, layout, world);
}

}  // namespace qv7engine

// The boxed "primary" label over the selected primary factory, in its owner's colour.
#include <string>

#include "app/paths.h"
#include "game/campaign/camp_text.h"
#include "game/paint/production_chrome.h"
#include "render/fnt_text.h"
#include "render/pres_fx.h"

namespace qv7engine {
namespace {

constexpr const char* kPrimaryLabel = "TXT_PRIMARY";
constexpr const char* kPrimaryFallback = "Primary";

// Holds the text between calls; empty means not looked up yet, which is how reset_primary_label
// forces a new lookup.
std::string& label_text() {
  static std::string text;
  return text;
}

const std::string& primary_text() {
  std::string& text = label_text();
  // A lookup that returns nothing or the key itself counts as failed. The fallback is stored like
  // a found text, so the lookup is not repeated on every draw.
  if (text.empty()) {
    text = camp::csf_text(env_install_dir(), kPrimaryLabel);
    if (text.empty() || text == kPrimaryLabel) text = kPrimaryFallback;
  }
  return text;
}

// A glyph without a width advances by half the font height, 8 pixels for a height of 16.
int advance(const qv7assets::Font& font, unsigned char c) {
  const int adv = font.width(c);
  return adv > 0 ? adv : font.height() / 2;
}

}  // namespace

void reset_primary_label() { label_text().clear(); }

void pres_draw_primary_label(SDL_Renderer* r, TextureCache& cache, const World& world,
                             const Building& b, int x, int y, int view_w) {
  if (g_fx == nullptr || g_game_font == nullptr) return;
  const qv7assets::Font& font = *g_game_font;
  const std::string& text = primary_text();
  int width = 0;
  for (char c : text) width += advance(font, static_cast<unsigned char>(c));
  if (!text.empty()) x -= width / 2;
  const int fh = font.height();
  // For a text 50 wide and 16 high centred on (200, 100), x is now 175 and the box is 58 by 20 at
  // (171, 90).
  const SDL_Rect box{x - 4, y - fh / 2 - 2, width + 8, fh + 4};
  if (box.x + box.w <= 0 || box.x >= view_w) return;

  const SDL_Color colour = chrome_house_colour(world, b.house);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderFillRect(r, &box);
  SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, 255);
  SDL_RenderDrawRect(r, &box);
  // Blending was off for the opaque box and is turned on again before the text.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  hud_text_rgb(r, cache, font, text, box.x + 4, box.y + 2, colour.r, colour.g, colour.b);
}

}  // namespace qv7engine

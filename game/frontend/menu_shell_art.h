// The shell widgets' drawing hooks over the loaded menu art: sprites with the palette each
// piece of the frame takes, the check box and trackbar pictures, and the classic font in the
// three text palettes.
#pragma once

#include "app/shell_art.h"
#include "game/frontend/menu_art.h"

namespace qv7engine {

class MenuShellArt : public ShellArt {
 public:
  explicit MenuShellArt(const MenuArt& art) : art_(art) {}

  bool has_font() const override;
  int text_width(std::string_view text) const override;
  void draw_text(SDL_Renderer* r, TextureCache* cache, std::string_view text, double x, double y,
                 ShellTone tone, std::string_view key_prefix, double scale) const override;
  int font_height() const override;
  int frames(std::string_view sprite) const override;
  bool draw_frame(SDL_Renderer* r, TextureCache* cache, std::string_view sprite, int frame,
                  const SDL_Rect& dst, SDL_Color mod) const override;

  const MenuArt& art() const { return art_; }
  // The palette of a text tone; glyphs under "shf:" take the label palette whatever the tone.
  const qv7assets::Palette* tone_palette(ShellTone tone, std::string_view key_prefix) const;

 private:
  const MenuArt& art_;
};

}  // namespace qv7engine

#include "tests/gamedata/sidebar_art.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "tests/gamedata/canvas.h"
#include "tests/gamedata/font_glyphs.h"
#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

namespace {

// The cameo size of the sidebar, as the unit cameos have it.
constexpr int kCameoW = 60;
constexpr int kCameoH = 48;

// A superweapon cameo: a framed tile with a mark of its own in the middle.
Canvas sw_cameo(Ramp ramp, int mark) {
  Canvas c(kCameoW, kCameoH);
  c.fill_rect(0, 0, kCameoW, kCameoH, shade(ramp, 4));
  c.frame_rect(0, 0, kCameoW, kCameoH, shade(ramp, 10));
  const uint8_t ink = shade(ramp, 14);
  switch (mark) {
    case 0:  // a burst
      c.fill_ellipse(30, 24, 12, 12, ink);
      c.fill_ellipse(30, 24, 5, 5, shade(kFire, 15));
      break;
    case 1:  // a shield
      c.fill_diamond(30, 24, 14, 16, ink);
      break;
    case 2:  // a bolt
      c.line(36, 6, 24, 24, ink);
      c.line(24, 24, 36, 24, ink);
      c.line(36, 24, 24, 42, ink);
      break;
    case 3:  // a ring
      c.fill_ellipse(30, 24, 14, 14, ink);
      c.fill_ellipse(30, 24, 9, 9, shade(ramp, 4));
      break;
    default:  // a canopy over a drop line
      c.fill_ellipse(30, 16, 14, 7, ink);
      c.line(30, 22, 30, 40, ink);
      break;
  }
  return c;
}

// The places of the buttons on the sidebar, as its layout gives them.
constexpr int kTabW = 28, kTabH = 27;
constexpr int kModeW = 64, kModeH = 31;
constexpr int kTopButtonW = 72, kTopButtonH = 18;
constexpr int kScrollW = 46, kScrollH = 25;

// A button's face: filled, with a light edge above and left and a dark one below and right
// (the other way round when pressed in).
Canvas button_face(int w, int h, Ramp ramp, int level, bool pressed_in) {
  Canvas c(w, h);
  c.fill_rect(0, 0, w, h, shade(ramp, level));
  const uint8_t light = shade(ramp, level + 5), dark = shade(ramp, level - 3);
  c.fill_rect(0, 0, w, 1, pressed_in ? dark : light);
  c.fill_rect(0, 0, 1, h, pressed_in ? dark : light);
  c.fill_rect(0, h - 1, w, 1, pressed_in ? light : dark);
  c.fill_rect(w - 1, 0, 1, h, pressed_in ? light : dark);
  return c;
}

// Capital letters of the fonts' shapes, centred on the picture.
void letters(Canvas& c, std::string_view text, uint8_t ink) {
  const int width = static_cast<int>(text.size()) * (kFontGlyphW + 1) - 1;
  const int x0 = (c.w - width) / 2, y0 = (c.h - kFontBodyRows) / 2;
  for (size_t i = 0; i < text.size(); ++i) {
    const FontShape shape = font_shape(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < kFontBodyRows; ++row)
      for (int col = 0; col < kFontGlyphW; ++col)
        if (shape[size_t(kFontMarkRows + row)] & (0x10 >> col))
          c.dot(x0 + static_cast<int>(i) * (kFontGlyphW + 1) + col, y0 + row, ink);
  }
}

// The mark of production tab `tab`, centred on the tab.
void tab_mark(Canvas& c, int tab, uint8_t ink, uint8_t shadow) {
  const int cx = c.w / 2, cy = c.h / 2;
  switch (tab) {
    case 0:  // a building: a block under a roof
      c.iso_block(cx, cy + 5, 9, 4, 8, shadow, ink, ink);
      break;
    case 1:  // a tower: a shaft with a gun on top
      c.fill_rect(cx - 3, cy - 4, 6, 13, ink);
      c.fill_rect(cx - 6, cy - 8, 12, 5, ink);
      c.line(cx + 5, cy - 6, cx + 10, cy - 9, ink);
      c.fill_rect(cx - 1, cy, 2, 5, shadow);
      break;
    case 2:  // a soldier: a head over a body
      c.fill_ellipse(cx, cy - 7, 3, 3, ink);
      c.fill_ellipse(cx, cy + 3, 5, 7, ink);
      c.line(cx + 4, cy - 2, cx + 9, cy - 7, shadow);
      break;
    default:  // a tank: a hull, a turret and a gun
      c.fill_rect(cx - 10, cy + 1, 20, 7, ink);
      c.fill_rect(cx - 5, cy - 4, 10, 5, ink);
      c.line(cx + 4, cy - 2, cx + 12, cy - 4, ink);
      c.fill_rect(cx - 9, cy + 6, 18, 2, shadow);
      break;
  }
}

// A wrench lying across the button, or a coin with its mark.
void mode_mark(Canvas& c, bool sell, uint8_t ink, uint8_t shadow) {
  const int cx = c.w / 2, cy = c.h / 2;
  if (sell) {
    c.fill_ellipse(cx, cy, 10, 10, ink);
    c.fill_ellipse(cx, cy, 7, 7, shadow);
    c.fill_rect(cx - 1, cy - 6, 2, 12, ink);
    c.fill_rect(cx - 4, cy - 4, 8, 2, ink);
    c.fill_rect(cx - 4, cy + 2, 8, 2, ink);
    return;
  }
  for (int d = -1; d <= 1; ++d) c.line(cx - 12, cy + 8 + d, cx + 6, cy - 6 + d, ink);
  c.fill_ellipse(cx + 9, cy - 8, 5, 5, ink);
  c.fill_ellipse(cx + 11, cy - 10, 2, 2, shadow);
}

}  // namespace

std::vector<NamedFile> sidebar_buttons(Ramp ramp) {
  std::vector<NamedFile> out;
  for (int tab = 0; tab < 4; ++tab) {
    // Idle, active, empty, then idle and active in the house colour for the flashing.
    struct Look {
      Ramp ramp;
      int level;
      bool active;
      int ink;
    };
    const Look looks[5] = {{ramp, 5, false, 13}, {ramp, 8, true, 15}, {ramp, 2, false, 6},
                           {kHouse, 6, false, 15}, {kHouse, 9, true, 15}};
    std::vector<Canvas> frames;
    for (const Look& l : looks) {
      Canvas c = button_face(kTabW, kTabH, l.ramp, l.level, l.active);
      tab_mark(c, tab, shade(kLight, l.ink), shade(l.ramp, l.level - 3));
      frames.push_back(std::move(c));
    }
    char name[32];
    std::snprintf(name, sizeof name, "tab%02d.shp", tab);
    out.push_back({name, shp_of(frames)});
  }
  for (const bool sell : {false, true}) {
    std::vector<Canvas> frames;
    for (int f = 0; f < 3; ++f) {
      Canvas c = button_face(kModeW, kModeH, ramp, f == 1 ? 9 : 5, f == 2);
      mode_mark(c, sell, f == 1 ? shade(kOre, 14) : shade(kLight, 13), shade(ramp, f == 1 ? 6 : 3));
      frames.push_back(std::move(c));
    }
    out.push_back({sell ? "sell.shp" : "repair.shp", shp_of(frames)});
  }
  for (const bool up : {true, false}) {
    // An arrow pointing the way the cameo strip moves.
    std::vector<Canvas> frames;
    for (int f = 0; f < 2; ++f) {
      Canvas c = button_face(kScrollW, kScrollH, ramp, 5, f == 1);
      for (int row = 0; row < 8; ++row)
        c.fill_rect(kScrollW / 2 - row, up ? 8 + row : 16 - row, 2 * row + 1, 1, shade(kLight, 13));
      frames.push_back(std::move(c));
    }
    out.push_back({up ? "r-up.shp" : "r-dn.shp", shp_of(frames)});
  }
  for (const bool diplomacy : {false, true}) {
    std::vector<Canvas> frames;
    for (int f = 0; f < 3; ++f) {
      Canvas c = button_face(kTopButtonW, kTopButtonH, ramp, f == 1 ? 8 : 5, f == 2);
      letters(c, diplomacy ? "DIPLOMACY" : "OPTIONS", shade(kLight, f == 1 ? 15 : 13));
      frames.push_back(std::move(c));
    }
    out.push_back({diplomacy ? "diplobtn.shp" : "optbtn.shp", shp_of(frames)});
  }
  return out;
}

std::vector<NamedFile> cameo_extras() {
  std::vector<NamedFile> out;
  {
    // Every other pixel dark: laid over a cameo it halves the picture's brightness.
    Canvas c(kCameoW, kCameoH);
    for (int y = 0; y < kCameoH; ++y)
      for (int x = (y % 2); x < kCameoW; x += 2) c.dot(x, y, kShadow);
    out.push_back({"darken.shp", shp_of({c})});
  }
  out.push_back({"nukeicon.shp", shp_of({sw_cameo(kFire, 0)})});
  out.push_back({"ircricon.shp", shp_of({sw_cameo(kRed, 1)})});
  out.push_back({"bolticon.shp", shp_of({sw_cameo(kCyan, 2)})});
  out.push_back({"chroicon.shp", shp_of({sw_cameo(kViolet, 3)})});
  out.push_back({"paraicon.shp", shp_of({sw_cameo(kOlive, 4)})});
  out.push_back({"aparicon.shp", shp_of({sw_cameo(kSteel, 4)})});
  return out;
}

}  // namespace qv7gamedata

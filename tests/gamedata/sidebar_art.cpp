#include "tests/gamedata/sidebar_art.h"

#include <string>

#include "tests/gamedata/canvas.h"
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

}  // namespace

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

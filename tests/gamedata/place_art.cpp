#include "tests/gamedata/place_art.h"

#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

std::vector<NamedFile> place_sprites() {
  std::vector<Canvas> frames;
  for (int f = 0; f < kPlaceFrames; ++f) {
    Canvas c(60, 30);
    // Every frame its own shade, so that the frame drawn shows on screen.
    c.fill_diamond(30, 15, 29, 14, f == 0 ? shade(kGrass, 12) : shade(kRed, 4 + f));
    frames.push_back(std::move(c));
  }
  return {{"place.shp", shp_of(frames)}};
}

}  // namespace qv7gamedata

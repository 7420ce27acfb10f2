/*
 * Draws each small pip on a 5 by 5 canvas in palette ink and packs the canvases into one named
 * sprite file. The loop index is both the frame number and the pip kind, so each pass must push
 * exactly one frame, or the later kinds would shift.
 */
#include "tests/gamedata/unit_pip_art.h"

#include "tests/gamedata/canvas.h"
#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

namespace {

// A 3 by 3 pip in a 5 by 5 canvas; an empty one is its rim only.
Canvas pip(uint8_t ink, bool filled) {
  Canvas c(5, 5);
  if (filled)
    c.fill_rect(1, 1, 3, 3, ink);
  else
    c.frame_rect(1, 1, 3, 3, ink);
  return c;
}

// A small standing figure: head over body.
Canvas person(uint8_t ink) {
  Canvas c(5, 5);
  c.fill_rect(2, 0, 1, 1, ink);
  c.fill_rect(1, 2, 3, 3, ink);
  return c;
}

}  // namespace

std::vector<NamedFile> expansion_small_pips() {
  std::vector<Canvas> frames;
  for (int k = 0; k < kSmallPipFrames; ++k) {
    switch (k) {
      case 0: frames.push_back(pip(shade(kGrey, 9), false)); break;
      case 1: frames.push_back(pip(shade(kGrass, 12), true)); break;
      case 2: frames.push_back(pip(shade(kOre, 13), true)); break;
      case 3: frames.push_back(pip(shade(kLight, 15), true)); break;
      case 4: frames.push_back(pip(shade(kRed, 11), true)); break;
      case 5: frames.push_back(pip(shade(kCyan, 12), true)); break;
      case 7: frames.push_back(person(shade(kGrass, 12))); break;
      case 8: frames.push_back(person(shade(kOre, 13))); break;
      case 13: frames.push_back(pip(shade(kOlive, 12), true)); break;
      case 14: frames.push_back(pip(shade(kOlive, 6), false)); break;
      default:
        // Frames 15 to 19 climb one fire shade each, from shade 6 at k = 15 to shade 10 at k = 19.
        // The remaining numbers, 6 and 9 to 12, get a dark grey filler so that the later frames
        // keep their places.
        frames.push_back(k >= 15 ? pip(shade(kFire, 6 + k - 15), true) : pip(shade(kGrey, 6), true));
        break;
    }
  }
  return {{"pips2.shp", shp_of(frames)}};
}

}  // namespace qv7gamedata

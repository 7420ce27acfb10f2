/*
 * Draws small sprites in code and packs them as named SHP files. Each function fills a list of
 * canvases and hands it to shp_of. A canvas's place in the list is its frame number, so the order
 * of the pushes matters.
 */
#include "tests/gamedata/ore_pip_art.h"

#include <cstdio>
#include <string>

#include "tests/gamedata/canvas.h"
#include "tests/gamedata/frames.h"
#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

namespace {

// A chevron pointing down, `rows` deep, in a 12 by 10 frame.
Canvas chevrons(int rows, uint8_t ink) {
  Canvas c(12, 10);
  for (int k = 0; k < rows; ++k) {
    // Each chevron sits 3 rows below the last; the second one's tip is at row 7, and a third would
    // reach row 10, past the frame's last row, 9.
    c.line(1, 1 + k * 3, 6, 4 + k * 3, ink);
    c.line(6, 4 + k * 3, 11, 1 + k * 3, ink);
  }
  return c;
}

// A plus sign in a 12 by 10 frame.
Canvas heal_mark(uint8_t ink) {
  Canvas c(12, 10);
  c.fill_rect(5, 2, 2, 6, ink);
  c.fill_rect(3, 4, 6, 2, ink);
  return c;
}

}  // namespace

std::vector<NamedFile> gem_sprites() {
  std::vector<NamedFile> out;
  for (int k = 1; k <= 12; ++k) {
    std::vector<Canvas> frames;
    for (int density = 0; density < 12; ++density) {
      Canvas c(kCellW, kCellH);
      // Density d draws d + 1 diamonds, and their places do not depend on d, so a denser frame
      // adds to the thinner one. For k = 1 the first lies at (19, 11) in violet shade 9.
      for (int i = 0; i <= density; ++i)
        c.fill_diamond(12 + (i * 13 + k * 7) % 36, 8 + (i * 5 + k * 3) % 14, 3, 2,
                       shade(k % 2 ? kViolet : kCyan, 8 + (i + k) % 8));
      frames.push_back(std::move(c));
    }
    char name[32];
    std::snprintf(name, sizeof name, "gem%02d.tem", k);
    out.push_back({name, shp_of(frames)});
  }
  return out;
}

std::vector<NamedFile> crate_sprites() {
  Canvas crate(kCellW, kCellH);
  crate.iso_block(30, 18, 10, 5, 8, shade(kTan, 7), shade(kTan, 10), shade(kTan, 13));
  return {{"crate.tem", shp_of({crate, crate.silhouette(kShadow)})}};
}

std::vector<NamedFile> expansion_pip_sprites() {
  std::vector<Canvas> frames;
  for (int i = 0; i < kExpansionPipFrames; ++i) {
    if (i == 14 || i == 15) {
      // Frame 14 gets one chevron, frame 15 two.
      frames.push_back(chevrons(i - 13, shade(kLight, 14)));
      continue;
    }
    if (i == 13 || i == 20) {
      frames.push_back(heal_mark(shade(i == 13 ? kGrass : kCyan, 13)));
      continue;
    }
    Canvas c(12, 10);
    c.fill_rect(3, 3, 5, 4, shade(i % 2 ? kGrass : kOre, 10));
    frames.push_back(std::move(c));
  }
  return {{"pips.shp", shp_of(frames)}};
}

}  // namespace qv7gamedata

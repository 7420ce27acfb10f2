// The expansion's pip sprite (veterancy chevrons), the game palette and the theater's crate
// sprite for the world painter. A missing file only leaves its flag false.
#pragma once

#include <string>

#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/shp.h"

namespace qv7engine {

struct P5Art {
  qv7assets::ShpFile pips;  // "pips.shp", the expansion's when it has one; frames 14 and 15 are the chevrons
  bool pips_ok = false;
  qv7assets::Palette palette{};  // "palette.pal" of "cache.mix"
  bool palette_ok = false;       // false: the chevrons use the unit palette
  qv7assets::ShpFile crate;      // the crate sprite of the art chain's theater
  bool crate_ok = false;

  P5Art() = default;
  P5Art(P5Art&&) = default;
  P5Art& operator=(P5Art&&) = default;
  P5Art(const P5Art&) = delete;
  P5Art& operator=(const P5Art&) = delete;
};

// The art set in use, null when none; set by the match that owns it. Main thread.
extern const P5Art* g_p5_art;

// Loads the pips, palette and crate from the game folder `data_dir` (ending in a separator) and
// its opened main archive "qv7.mix". Never throws for a missing or damaged file; writes one
// "[p5-art] ..." line to stderr.
P5Art load_p5_art(const std::string& data_dir, const qv7assets::MixFile& main);

}  // namespace qv7engine

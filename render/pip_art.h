#pragma once
// The game's pip sprites for the marks over units: health bar pips and selection brackets, the
// small pips of cargo, ammunition and docked craft, the expansion's self-heal marks and the bomb
// countdown icons. Loaded once per process; the world painter draws its plain marks while
// g_pips is null.
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/shp.h"

namespace qv7engine {

struct PipArt {
  qv7assets::ShpFile pipbrd;  // frame 0 the large selection bracket, frame 1 the small one
  qv7assets::ShpFile pips;    // the base game's: frames 15, 16, 17 the green, yellow, red pips
  qv7assets::Palette pal{};   // every pip sprite is drawn with it
  bool ok = false;
  qv7assets::ShpFile bomb;
  bool bomb_ok = false;
  qv7assets::ShpFile pips2;  // frame n is small pip kind n
  bool pips2_ok = false;
  qv7assets::ShpFile pips_df;  // the expansion's: frames 13 and 20 the self-heal marks
  bool pips_df_ok = false;
};

// The loaded art while its `ok` holds, else null. Main thread.
extern const PipArt* g_pips;

// The yellow and red condition ratios the world painter passes to draw_unit_pips.
extern double g_pip_yellow;
extern double g_pip_red;

// Loads the art from the game's main archive "qv7.mix" and the expansion archive of the game
// folder, unless it is loaded already, and sets g_pips. A failure of the base game's files
// writes "[pips] unavailable: <why>" to stderr and leaves g_pips null; a later call tries again.
// Never throws a standard exception.
void pips_load(const qv7assets::MixFile& main);

// Empties the art and clears g_pips, so that the next pips_load reads the files again (tests).
void pips_reset();

}  // namespace qv7engine

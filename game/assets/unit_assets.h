// The infantry art of a match: the sprites and animation sets of the two infantry types every
// match starts with, the unit palette and their resolved rules. Built before the World exists
// and owned by whoever builds the match.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "assets/art.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/shp.h"
#include "engine/world/anim_seq.h"
#include "game/rules/unit_resolve.h"

namespace qv7engine {

inline constexpr const char* kUnitSpriteArchive = "tarrock.mix";
inline constexpr const char* kUnitSpriteExpansionArchive = "tarrmd.mix";
inline constexpr const char* kUnitPaletteArchive = "cache.mix";

struct UnitAssets {
  std::map<std::string, qv7assets::ShpFile> shps;  // by image name as the rules spell it
  qv7assets::Palette pal;                          // the unit palette of the art theater
  ResolvedUnit e1;
  ResolvedUnit e2;
  AnimSeqMap anims;  // the four-sequence set of each image in `shps`
};

// `data_dir` is the game folder ending in a separator; `main_archive` the open "qv7.mix".
// Throws a runtime error when the rules or art, the sprite or palette archive, a sprite or the
// unit palette cannot be had.
UnitAssets load_unit_assets(const std::string& data_dir, const qv7assets::MixFile& main_archive);

// The sprite "<image>.shp": from the art theater's archive set, else from `fallback` (the
// loaders pass "tarrock.mix"), else from the expansion's "tarrmd.mix". Writes one "[shp]" line.
// Throws "unit SHP not found in qv7.mix/tarrock.mix: <image>.shp" when no archive holds it, and
// the decoder's error for a damaged sprite of the first two places.
// Main thread only: the expansion archive it keeps is not guarded.
qv7assets::ShpFile load_unit_shp(const qv7assets::MixFile& fallback, std::string_view image);

// Forgets the expansion archive load_unit_shp keeps open, so that the next call opens it again.
void reset_unit_shp_expansion();

// The ready, walk, fire-up and death sequences of an image; defaults for whatever is missing.
// Writes one "[anim]" line.
UnitAnimSeq anim_from_art(const qv7assets::Art& art, std::string_view image);

}  // namespace qv7engine

// The ore and gem overlay sprites of the match's theater with the theater palette, for the
// painter's ore pass. A missing file only leaves its flag false.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/shp.h"

namespace qv7engine {

inline constexpr int kOreSlots = 20;
inline constexpr int kOreSprites = 20;  // "tib01" to "tib20"
inline constexpr int kGemSprites = 12;  // "gem01" to "gem12"

struct OreArt {
  std::array<qv7assets::ShpFile, kOreSlots> tib;  // slot i holds "tib" i + 1
  std::array<qv7assets::ShpFile, kOreSlots> gem;  // slots 12 to 19 stay empty
  std::array<bool, kOreSlots> tib_ok{};
  std::array<bool, kOreSlots> gem_ok{};
  qv7assets::Palette pal{};
  bool pal_ok = false;  // false: the painters use the map's own palette
  bool any_ok = false;  // at least one sprite loaded; the ore pass runs only then

  OreArt() = default;
  OreArt(OreArt&&) = default;
  OreArt& operator=(OreArt&&) = default;
  OreArt(const OreArt&) = delete;
  OreArt& operator=(const OreArt&) = delete;
};

// The archives nested in the main archive that one ore load has opened, by name; an archive
// that failed to open is remembered empty and not tried again.
struct OreArchives {
  const qv7assets::MixFile& main;
  std::map<std::string, std::optional<qv7assets::MixFile>, std::less<>> opened;
};

// Fills `sprite` from the first of the theater's candidate files of `base` (theater extension
// first, then ".shp") and returns true; false when none holds it or the one found does not read
// or decode (`sprite` is then unchanged).
bool load_ore_sprite(OreArchives& archives, std::string_view base, qv7assets::ShpFile& sprite);

// The ore art of the art chain's theater from the game's main archive "qv7.mix". Never throws
// for a missing or damaged file; writes one "[ore] ..." line to stderr.
OreArt load_ore_art(const qv7assets::MixFile& main);

}  // namespace qv7engine

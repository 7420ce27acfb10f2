#pragma once
// The theaters and the names of their archives, palettes and art files.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv7assets {

struct TheaterChain {
  std::string_view name;  // upper case
  char letter;            // art code
  std::string_view iso_mix;
  std::string_view theater_mix;
  std::string_view theater_ini;
  std::string_view iso_pal;
  std::string_view theater_pal;
  std::string_view unit_pal;
  std::string_view extension;
  bool expansion_only;
  bool multiplayer;
};

// The six theaters in their fixed order.
std::span<const TheaterChain> theater_chains();

// The theater of that name (without regard to case), or null.
const TheaterChain* theater_chain(std::string_view name);

// (archive name, file name) pairs where a theater-dependent art file may be stored, in the
// order to try them: for each name variant, the tile archive and then the theater archive.
std::vector<std::pair<std::string, std::string>> theater_candidates(
    std::string_view base, char letter, std::string_view tile_mix, std::string_view theater_mix,
    std::string_view extension);

// The lower-case base names under which a theater-dependent image may be stored: for a name
// whose first letter is c, g, n or y and second t or a, the variant with the theater's letter
// and then the generic one (second letter g); any other name as itself.
std::vector<std::string> art_base_names(std::string_view image, char letter);

}  // namespace qv7assets

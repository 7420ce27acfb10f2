/*
 * Holds a constant table of theaters and derives the file names under which theater-dependent art
 * may be stored. Name lookup compares without regard to case and hands out pointers into the
 * table. One helper makes the name variants; the art base names are its direct result, while the
 * candidate list pairs each variant with two archives.
 */
#include "assets/theater_name.h"

#include <array>

namespace qv7assets {

namespace {

// Rows are filled by position, so their values must follow the field order of the struct. The
// views refer to string literals and stay valid for the whole run.
constexpr std::array<TheaterChain, 6> kTheaters = {{
    {"TEMPERATE", 'T', "isotemp.mix", "temperat.mix", "temperat.ini", "isotem.pal", "temperat.pal",
     "unittem.pal", "tem", false, true},
    {"SNOW", 'A', "isosnow.mix", "snow.mix", "snowmd.ini", "isosno.pal", "snow.pal", "unitsno.pal",
     "sno", false, true},
    {"URBAN", 'U', "isourb.mix", "urban.mix", "urbanmd.ini", "isourb.pal", "urban.pal",
     "uniturb.pal", "urb", false, true},
    {"NEWURBAN", 'N', "isoubn.mix", "urbann.mix", "urbannmd.ini", "isoubn.pal", "urbann.pal",
     "unitubn.pal", "ubn", true, true},
    {"DESERT", 'D', "isodes.mix", "desert.mix", "desertmd.ini", "isodes.pal", "desert.pal",
     "unitdes.pal", "des", true, true},
    {"LUNAR", 'L', "isolun.mix", "lunar.mix", "lunarmd.ini", "isolun.pal", "lunar.pal",
     "unitlun.pal", "lun", true, false},
}};

// Changes ASCII letters only and ignores the locale; other bytes pass through as they are.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string to_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

bool equal_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The name variants of a theater-dependent file, lower-cased.
std::vector<std::string> name_variants(std::string_view base, char letter) {
  // Lower-casing comes first because the letter tests below compare with lower-case letters only.
  std::string name = to_lower(base);
  const bool themed = name.size() >= 2 && std::string_view("cgny").find(name[0]) != std::string_view::npos &&
                      (name[1] == 't' || name[1] == 'a');
  if (!themed) return {name};
  std::string own = name, generic = name;
  // Only the second letter is replaced: "GAPOWR" with letter 'U' gives "gupowr" and then "ggpowr".
  own[1] = lower(letter);
  generic[1] = 'g';
  return {own, generic};
}

}  // namespace

std::span<const TheaterChain> theater_chains() { return kTheaters; }

// The pointer refers to the static table, so it never needs freeing.
const TheaterChain* theater_chain(std::string_view name) {
  for (const auto& t : kTheaters)
    if (equal_ci(t.name, name)) return &t;
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> theater_candidates(
    std::string_view base, char letter, std::string_view tile_mix, std::string_view theater_mix,
    std::string_view extension) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& v : name_variants(base, letter)) {
    // The extension is appended as given, without adding a dot; the table's own extensions have
    // none.
    std::string file = v + std::string(extension);
    // The order is the search order, variant before archive: a themed name gives four pairs, with
    // both archives for its own variant ahead of the generic one, and any other name gives two.
    out.emplace_back(std::string(tile_mix), file);
    out.emplace_back(std::string(theater_mix), file);
  }
  return out;
}

std::vector<std::string> art_base_names(std::string_view image, char letter) {
  return name_variants(image, letter);
}

}  // namespace qv7assets

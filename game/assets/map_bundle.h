// The map and theater bundle of a match: the parsed map, its theater's tileset, archives and
// tile palette, and the land rules the expansion's rules give overlays and land types.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"
#include "assets/land_type.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/theater.h"
#include "assets/theater_name.h"

namespace qv7engine {

// The expansion's local archive.
inline constexpr const char* kExpansionLocalArchive = "localmd.mix";

// The map a skirmish plays when none is chosen.
inline constexpr const char* kDefaultMapArchive = "mapsmd03.mix";
inline constexpr uint32_t kDefaultMapId = 0x133a0cb2;

inline constexpr const char* kBaseMainArchive = "qv7.mix";
inline constexpr const char* kGenericArchive = "generic.mix";
inline constexpr const char* kBundleRulesName = "rulesmd.ini";

// Which map to load.
struct MapSelection {
  std::string archive;  // file name in the game folder
  uint32_t id = 0;      // archive id of the map entry, used when `entry` is empty
  std::string entry;    // file name inside the archive; empty: select by `id`
};

// A map that is in its archive but cannot be played: its text does not parse, or it names a
// theater the game cannot load. The fault is the map's, not its archive's, so what() names the
// map and what is wrong with it: "THE MAP <map> CANNOT BE PLAYED: <reason>."
class MapFileError : public std::runtime_error {
 public:
  MapFileError(std::string map, std::string reason);

  const std::string& map() const { return map_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string map_;
  std::string reason_;
};

// The land type an overlay type imposes on its cell.
struct OverlayLand {
  int32_t land = -1;  // a LandType value, or -1: the cell keeps its own
  bool veviziri = false;  // the overlay is ore
};

// Structures may be placed on clear ground, roads and rough ground unless the rules say else.
inline constexpr std::array<bool, qv7assets::kLandTypeCount> kDefaultBuildable = {
    true, true, false, false, false, false, false, true, false, false, false, false};

// One match's map and theater. Movable, not copyable (the theater owns open archives).
struct Assets {
  qv7assets::MapFile map;
  qv7assets::Palette iso_palette;  // the theater's tile palette
  // The tileset; its extra archives are the theater archive and the generic one, as far as
  // they could be opened.
  Theater theater;
  const qv7assets::TheaterChain* chain = nullptr;  // static, not owned
  std::vector<OverlayLand> overlay_land;           // by overlay type id
  std::array<bool, qv7assets::kLandTypeCount> buildable = kDefaultBuildable;  // by LandType
};

// A value of a rules section by key: (section, key) -> value, empty when absent.
using RulesLookup = std::function<std::string(std::string_view section, std::string_view key)>;

// Loads the selected map and its theater from the game folder `data_dir` (ending in a
// separator); `main_archive` is the base game's main archive (kBaseMainArchive), already open.
// Throws a MapFileError when the map's text does not parse or names no theater that can be
// loaded, and a GameFileError naming the game file (the map's archive, or the main archive the
// theater's files are nested in) when the map's archive, the tile palette, the theater INI or
// the tile archive cannot be had; a missing theater or generic archive is skipped.
Assets load_assets(const std::string& data_dir, const qv7assets::MixFile& main_archive, const MapSelection& selection);

// Fills the overlay land table and the buildable flags from the expansion's rules. Never throws:
// without readable rules the table stays empty and the flags keep what they hold.
void place_load_overlay_rules(const std::string& data_dir, Assets& assets);

// The overlay land table and the buildable flags of a parsed rules file: the overlay types
// listed in [OverlayTypes] in order, and each land type section's "Buildable" where it is set.
void read_overlay_rules(const qv7assets::Ini& rules, std::vector<OverlayLand>& overlay_land,
                        std::array<bool, qv7assets::kLandTypeCount>& buildable);

// The land entry of each overlay type name, in the order given.
std::vector<OverlayLand> overlay_land_table(const std::vector<std::string>& names, const RulesLookup& lookup);

// A land type name with its white space removed, any case ("Rail Road" is railroad); 0 (Clear)
// for an empty or unknown name.
int32_t overlay_land_from_name(std::string_view name);

// The land type of every cell of a `width` by `height` map, row by row (y * width + x): each
// cell record's template image's terrain, else its tileset's class; then clear, water, beach
// and ice cells below a cliff become rock.
std::vector<qv7assets::LandType> resolve_land_types(const qv7assets::MapFile& map, Theater& theater, int width,
                                                    int height);

}  // namespace qv7engine

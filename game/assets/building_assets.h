// The building tables of a match: the fixed building roster with one type record and one art
// record per entry, the per-building side tables the scene and the World set-up read by roster
// index, the building-wide repair, refund and survivor values, and the sidebar chrome and cameo
// extras with the palettes they are drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/art.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/rules.h"
#include "assets/shp.h"
#include "engine/world/air_pads.h"
#include "engine/world/building.h"

namespace qv7engine {

// The building roster: a type's index here is its index in every table below, in the World's
// type list and in production and the computer players. The first two letters are the side;
// ids of other prefixes load like the rest but never appear on a building tab.
inline constexpr std::array<const char*, 41> kRoster = {
    "GACNST", "GAPOWR", "GAPILE", "GAWEAP", "NACNST", "NAPOWR", "NAHAND", "NAWEAP", "GAREFN",
    "NAREFN", "GAPILL", "GATOW",  "NALASR", "NABNKR", "TESLA",  "NAFLAK", "NAWALL", "NARADR",
    "GATECH", "CAOILD", "NANRCT", "ATESLA", "NASAM",  "GAAIRC", "GAYARD", "NAYARD", "GAWALL",
    "GADEPT", "NADEPT", "NATECH", "NAIRON", "NAMISL", "GACSPH", "GAGAP",  "GAOREP", "GTGCAN",
    "AMRADR", "GAWEAT", "NAINDP", "GASPYSAT", "GAROBO"};

// The art of one roster building.
struct BuildingArt {
  qv7assets::ShpFile main_shp;
  qv7assets::ShpFile buildup_shp;  // empty when the type has none
  qv7assets::ShpFile cameo_shp;    // empty when not found
  double buildup_seconds = 0;      // 0 without a build-up sprite of more than one frame
  bool has_buildup = false;
  bool has_cameo = false;
  bool has_main = false;
  // The building's own palette; null when its image names none or the file is missing, and
  // the building is then drawn with the unit palette. Never shared between buildings.
  std::shared_ptr<qv7assets::Palette> palette;
  bool invisible = false;
};

struct BuildingAssets {
  std::vector<BuildingTypeDef> types;  // roster order
  std::vector<BuildingArt> art;        // parallel to types
  std::vector<std::uint8_t> combat;    // on the second building tab
  qv7assets::Palette unit_palette;
  qv7assets::Palette cameo_palette;
  // The sidebar chrome of the local side's sidebar archive, drawn with sidebar_palette.
  qv7assets::ShpFile sb_top;
  qv7assets::ShpFile sb_side1;
  qv7assets::ShpFile sb_side2;
  std::array<qv7assets::ShpFile, 4> sb_tabs;
  qv7assets::ShpFile sb_power;
  qv7assets::ShpFile sb_credits;
  qv7assets::ShpFile sb_clock;
  qv7assets::ShpFile nuke_cameo;
  bool has_nuke_cameo = false;
  std::map<int, qv7assets::ShpFile> sw_cameos;  // by superweapon kind, 1 to 7
  // Optional chrome: each piece is empty unless its flag (or its pair's flag) says otherwise,
  // though one sprite of a pair may be loaded while the pair's flag stays false.
  qv7assets::ShpFile sb_radar;
  qv7assets::ShpFile sb_side3;
  qv7assets::ShpFile sb_addon;
  qv7assets::ShpFile sb_scroll_up;
  qv7assets::ShpFile sb_scroll_down;
  qv7assets::ShpFile sb_repair;
  qv7assets::ShpFile sb_sell;
  qv7assets::ShpFile sb_options;
  qv7assets::ShpFile sb_diplomacy;
  bool has_radar = false;
  bool has_side3 = false;
  bool has_addon = false;
  bool has_scroll = false;
  bool has_repair_sell = false;
  bool has_opt_diplo = false;
  qv7assets::Palette sidebar_palette;  // cameo.pal until the sidebar archive brings its own
  qv7assets::ShpFile darken;
  bool has_darken = false;
  bool sidebar_ok = false;
  std::unique_ptr<qv7assets::ShpFile> twlt;  // the collapse sprite; null when absent
  qv7assets::Palette anim_palette;           // the collapse sprite's palette
  // (group key, member ids) of "POWER", "BARRACKS", "PROC", "FACTORY", "RADAR", "TECH".
  std::vector<std::pair<std::string, std::vector<std::string>>> prereq_groups;
  bool loaded = false;  // at least one roster entry loaded
  double condition_yellow = 0.5;
  std::int32_t repair_step = 8;
  double repair_percent = 0.15;
  double repair_rate = 0.016;
  double refund_percent = 0.5;
  double unit_repair_rate = 0.016;
  std::int32_t allied_survivor_divisor = 500;
  std::int32_t soviet_survivor_divisor = 250;
  std::int32_t third_survivor_divisor = 750;
  // The side tables below have one entry per entry of `types`; code that registers further
  // structure types appends to every one of them.
  std::vector<std::uint8_t> is_wall;      // Wall is "true" or "yes", whole word
  std::vector<std::uint8_t> is_naval;     // Naval, the same way
  std::vector<std::uint8_t> water_bound;  // WaterBound, the same way
  std::vector<std::string> factory_of;    // the raw Factory value
  std::vector<std::int32_t> wall_fill;    // whole cells a wall line may be filled over
  std::vector<std::vector<LeptonXY>> docks;  // docking offsets in leptons
};

// The most docking offsets read for one building: a count beyond it in a rules file would
// otherwise allocate without bound.
inline constexpr int kMaxDocks = 255;

// Builds the tables from the opened "qv7.mix" and "language.mix" of the game folder and the
// match's rules and art. Throws a runtime error when a required file is missing or fails to
// decode; nothing is caught.
BuildingAssets load_building_assets(const qv7assets::MixFile& main_archive,
                                    const qv7assets::MixFile& language_archive,
                                    const qv7assets::Rules& rules, const qv7assets::Art& art);

// The second half of the building art load: the HUD font, the sidebar chrome of the archive
// g_sidebar_mix names, cameo extras, the collapse sprite and the prerequisite groups, with the
// summary lines. `cache` is the opened "cache.mix" and `loaded_count` the number of roster
// entries loaded. Throws when the sidebar archive, "cameo.mix" or "tarrock.mix" is missing,
// when a required chrome piece is missing, and on decode errors of the pieces it reads.
void load_sidebar_chrome(BuildingAssets& assets, const qv7assets::MixFile& main_archive,
                         const qv7assets::MixFile& language_archive, const qv7assets::MixFile& cache,
                         const qv7assets::Rules& rules, int loaded_count);

// The building-wide values as the loader reads them: the general section's numbers over the
// defaults, percentages divided by 100, counts truncated.
void read_building_repair_values(const qv7assets::Rules& rules, BuildingAssets& assets);

// The side-table entries of one more building type (rules section `id`, art image `image`):
// the sidebar tab, Wall, Naval, WaterBound, Factory, the wall fill range and the docks.
void append_building_side_tables(BuildingAssets& assets, const qv7assets::Rules& rules,
                                 const qv7assets::Art& art, std::string_view id, const std::string& image);

// The six prerequisite groups ("POWER" ... "TECH") with their member ids, replacing any read.
void read_prereq_groups(const qv7assets::Rules& rules, BuildingAssets& assets);

}  // namespace qv7engine

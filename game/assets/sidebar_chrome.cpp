// The sidebar half of the building art: chrome pieces of the local side's sidebar archive, the
// cameo extras, the building collapse sprite and the prerequisite groups.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/assets/building_assets.h"
#include "render/hud_font.h"
#include "render/sidebar_mix.h"

namespace qv7engine {
namespace {

using qv7assets::MixEntry;
using qv7assets::MixFile;
using qv7assets::ShpFile;

// Superweapon kind and the base name of its cameo; both chrono kinds share one picture.
struct SwCameo {
  int kind;
  const char* name;
};
constexpr std::array<SwCameo, 7> kSwCameos = {{
    {1, "nukeicon"},
    {2, "ircricon"},
    {3, "bolticon"},
    {4, "chroicon"},
    {5, "chroicon"},
    {6, "paraicon"},
    {7, "aparicon"},
}};

// Group key and the name after "Prerequisite" in the general section.
constexpr std::array<std::pair<const char*, const char*>, 6> kPrereqGroups = {{
    {"POWER", "Power"},
    {"BARRACKS", "Barracks"},
    {"PROC", "Proc"},
    {"FACTORY", "Factory"},
    {"RADAR", "Radar"},
    {"TECH", "Tech"},
}};

ShpFile required_piece(const MixFile& sidebar, const char* name) {
  const MixEntry* e = sidebar.find(name);
  if (e == nullptr) throw std::runtime_error(std::string("sidebar SHP missing: ") + name);
  return ShpFile::load(sidebar.read(*e));
}

// Chrome the sidebar can do without: a piece that is missing or does not decode leaves `out`
// as it was.
bool optional_piece(const MixFile& sidebar, const char* name, ShpFile& out) {
  const MixEntry* e = sidebar.find(name);
  if (e == nullptr) return false;
  try {
    out = ShpFile::load(sidebar.read(*e));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void load_required_chrome(const MixFile& sidebar, BuildingAssets& a) {
  a.sb_top = required_piece(sidebar, "top.shp");
  a.sb_side1 = required_piece(sidebar, "side1.shp");
  a.sb_side2 = required_piece(sidebar, "side2.shp");
  const std::array<const char*, 4> tabs = {"tab00.shp", "tab01.shp", "tab02.shp", "tab03.shp"};
  for (std::size_t i = 0; i < tabs.size(); ++i) a.sb_tabs[i] = required_piece(sidebar, tabs[i]);
  a.sb_power = required_piece(sidebar, "powerp.shp");
  a.sb_credits = required_piece(sidebar, "credits.shp");
  a.sb_clock = required_piece(sidebar, "gclock2.shp");
  a.sidebar_ok = true;
}

void load_optional_chrome(const MixFile& sidebar, BuildingAssets& a) {
  a.has_radar = optional_piece(sidebar, "radar.shp", a.sb_radar);
  a.has_side3 = optional_piece(sidebar, "side3.shp", a.sb_side3);
  a.has_addon = optional_piece(sidebar, "addon.shp", a.sb_addon);
  // Both of a pair are tried, so that one may load while the pair counts as missing.
  const bool up = optional_piece(sidebar, "r-up.shp", a.sb_scroll_up);
  const bool down = optional_piece(sidebar, "r-dn.shp", a.sb_scroll_down);
  a.has_scroll = up && down;
  const bool repair = optional_piece(sidebar, "repair.shp", a.sb_repair);
  const bool sell = optional_piece(sidebar, "sell.shp", a.sb_sell);
  a.has_repair_sell = repair && sell;
  const bool options = optional_piece(sidebar, "optbtn.shp", a.sb_options);
  const bool diplomacy = optional_piece(sidebar, "diplobtn.shp", a.sb_diplomacy);
  a.has_opt_diplo = options && diplomacy;
}

void load_sidebar_archive(const MixFile& main_archive, BuildingAssets& a) {
  // A scene that never picked a side gets the first chrome rather than a null name.
  const std::string name = g_sidebar_mix != nullptr ? g_sidebar_mix : kSidebarMix1;
  const MixFile sidebar = main_archive.open_nested(name);
  if (const MixEntry* e = sidebar.find("sidebar.pal"))
    a.sidebar_palette = qv7assets::Palette::load(sidebar.read(*e));
  else
    SDL_Log("[building] %s/sidebar.pal missing; chrome uses cameo.pal",
            name.c_str());
  load_required_chrome(sidebar, a);
  load_optional_chrome(sidebar, a);
  if (!a.has_radar)
    SDL_Log("[building] radar.shp missing \xE2\x80\x94 radar area will be blank");
}

// A cameo sprite of the archive, decoded; false when the archive has no such file.
bool cameo_sprite(const MixFile& cameos, const std::string& name, ShpFile& out) {
  const MixEntry* e = cameos.find(name);
  if (e == nullptr) return false;
  out = ShpFile::load(cameos.read(*e));
  return true;
}

void load_cameo_extras(const MixFile& language_archive, BuildingAssets& a) {
  a.has_nuke_cameo = false;
  {
    const MixFile cameos = language_archive.open_nested("cameo.mix");
    if (cameo_sprite(cameos, "darken.shp", a.darken)) a.has_darken = a.darken.frame_count() > 0;
    if (cameo_sprite(cameos, "nukeicon.shp", a.nuke_cameo))
      a.has_nuke_cameo = a.nuke_cameo.frame_count() > 0;
  }
  SDL_Log("[sw] NukeIcon cameo %s", a.has_nuke_cameo ? "loaded" : "absent");

  const MixFile cameos = language_archive.open_nested("cameo.mix");
  for (const SwCameo& c : kSwCameos) {
    ShpFile sprite;
    if (cameo_sprite(cameos, std::string(c.name) + ".shp", sprite) && sprite.frame_count() > 0)
      a.sw_cameos[c.kind] = std::move(sprite);
  }
  SDL_Log("[sw] SW cameos loaded=%zu", a.sw_cameos.size());
}

// The collapse sprite brings its own palette; without the sprite the palette is not read.
void load_collapse_sprite(const MixFile& main_archive, const MixFile& cache, BuildingAssets& a) {
  a.anim_palette = a.unit_palette;
  const MixFile sprites = main_archive.open_nested("tarrock.mix");
  const MixEntry* e = sprites.find("twlt070.shp");
  if (e == nullptr) return;
  a.twlt = std::make_unique<ShpFile>(ShpFile::load(sprites.read(*e)));
  if (const MixEntry* pal = cache.find("anim.pal"))
    a.anim_palette = qv7assets::Palette::load(cache.read(*pal));
}

}  // namespace

void read_prereq_groups(const qv7assets::Rules& rules, BuildingAssets& a) {
  a.prereq_groups.clear();
  for (const auto& [key, group] : kPrereqGroups) a.prereq_groups.emplace_back(key, rules.prerequisite_group(group));
}

void load_sidebar_chrome(BuildingAssets& a, const MixFile& main_archive,
                         const MixFile& language_archive, const MixFile& cache,
                         const qv7assets::Rules& rules, int loaded_count) {
  hud_font_load(main_archive);
  load_sidebar_archive(main_archive, a);
  load_cameo_extras(language_archive, a);
  load_collapse_sprite(main_archive, cache, a);
  read_prereq_groups(rules, a);
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[building] roster=%zu ok=%d sidebar=%s", a.types.size(), loaded_count,
               a.sidebar_ok ? "ok" : "missing");
}

}  // namespace qv7engine

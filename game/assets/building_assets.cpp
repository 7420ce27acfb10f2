/*
 * Turns the match's rules, art and archives into the building tables. load_building_assets reads
 * the global values and shared palettes, then walks kRoster once and appends a type record, an art
 * record and side-table entries for each id, so one index fits them all; the sidebar chrome comes
 * last. A missing shared palette or building sprite throws and ends the whole load, while a
 * missing cameo sprite or own palette file only leaves its slot empty. Own palettes are looked up
 * through asset_fs and art_chain, global state that must be set up before the call.
 */
#include "game/assets/building_assets.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/deferred_scene.h"
#include "engine/world/om.h"
#include "engine/world/wall_layout.h"
#include "engine/world/weapon_resolve.h"
#include "game/assets/building_type_read.h"
#include "game/assets/game_data_access.h"
#include "game/rules/rules_trunc.h"
#include "render/pres_effects.h"

namespace qv7engine {
namespace {

using qv7assets::Art;
using qv7assets::MixFile;
using qv7assets::Rules;

// In minutes: 0.06 is 3.6 seconds, or 54 logic frames at 15 a second.
constexpr double kDefaultBuildupTime = 0.06;

// These palettes are required, so a missing one throws, where own_palette returns null.
qv7assets::Palette cache_palette(const MixFile& cache, const std::string& name) {
  const qv7assets::MixEntry* e = cache.find(name);
  if (e == nullptr) throw std::runtime_error(name + " not found in qv7.mix/cache.mix");
  return qv7assets::Palette::load(cache.read(*e));
}

// The sprite through the theater variants of its name, first in the archives ahead of the
// expansion, then in all of them.
qv7assets::ShpFile building_sprite(const std::string& name) {
  qv7assets::ShpFile sprite;
  if (!asset_building_shp(name, sprite, true) && !asset_building_shp(name, sprite, false))
    throw std::runtime_error("no theater candidate resolved for " + name);
  return sprite;
}

// The building's own palette file, null when the file is not there; a file that is there but
// does not decode throws.
std::shared_ptr<qv7assets::Palette> own_palette(const std::string& name) {
  // Only the name is lowercased; the theater extension is appended directly, so "Foo" with
  // extension "tem" gives "footem.pal".
  const std::string file = to_lower(name) + std::string(art_chain()->extension) + ".pal";
  std::vector<std::uint8_t> bytes;
  if (!asset_fs().read(file, bytes)) return nullptr;
  return std::make_shared<qv7assets::Palette>(qv7assets::Palette::load(bytes));
}

// The build-up plays the sprite's first half (the second holds the shadows), each frame for
// a whole number of logic frames, at least one.
double buildup_seconds(int frame_count, double buildup_time) {
  // With no half to play there is no build-up; this also keeps the division below from dividing by
  // zero.
  if (frame_count <= 1) return 0;
  const int half = frame_count / 2;
  // 900 is the logic frames in a minute. At 0.06 a sprite of 50 frames has a half of 25, and 54 /
  // 25 = 2.16 gives 2 logic frames each, 50 in all or 3.33 seconds. With 200 frames 0.54 would
  // truncate to 0, so the minimum of 1 applies.
  const std::int32_t per = std::max(1, rules_trunc_i32(900 * buildup_time / half));
  return static_cast<double>(per) * half / 15;
}

void load_cameo(const MixFile& language_archive, const std::string& cameo, BuildingArt& a) {
  const MixFile cameos = language_archive.open_nested("cameo.mix");
  const qv7assets::MixEntry* e = cameos.find(to_lower(cameo) + ".shp");
  if (e == nullptr) return;
  a.cameo_shp = qv7assets::ShpFile::load(cameos.read(*e));
  // Set only after the sprite has loaded, so the flag vouches for cameo_shp.
  a.has_cameo = true;
}

// Only the full words count, in any letter case: "Yes" is true, "y" and "1" are false.
bool whole_word_true(const Rules& r, std::string_view id, std::string_view key) {
  const std::string v = to_lower(r.section_string(id, key, ""));
  return v == "true" || v == "yes";
}

std::vector<LeptonXY> docking_offsets(const Rules& r, const Art& art, std::string_view id,
                                      const std::string& image) {
  // A zero or negative count skips the loop and gives an empty list.
  const std::int32_t n = std::min(rules_section_i32(r, id, "NumberOfDocks", 0), kMaxDocks);
  std::vector<LeptonXY> docks;
  for (int k = 0; k < n; ++k) {
    // Reset for each dock, so no offset carries over from the one before; the third value is read
    // but not kept.
    std::array<int, 3> xyz{0, 0, 0};
    art.docking_offset(image, k, xyz);
    docks.push_back({xyz[0], xyz[1]});
  }
  return docks;
}

// Called before the weapons, damage levels and powered unit are filled in, so it can report none
// of them.
void log_entry(const BuildingTypeDef& d, const BuildingArt& a) {
  std::string prereq;
  for (const std::string& p : d.prerequisites) prereq += (prereq.empty() ? "" : ",") + p;
  const auto yn = [](bool b) { return b ? "y" : "n"; };
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION,
               "[building] %s fnd=%dx%d str=%d cost=%d power=%d adj=%d tech=%d conyard=%s "
               "buildup=%s cameo=%s ok=y prereq=[%s]",
               d.name.c_str(), d.foundation_w, d.foundation_h, d.strength, d.cost, d.power, d.adjacent, d.tech_level,
               yn(d.construction_yard), yn(a.has_buildup), yn(a.has_cameo), prereq.c_str());
}

}  // namespace

void read_building_repair_values(const Rules& r, BuildingAssets& t) {
  t.condition_yellow = fx_condition_value(r.section_string("AudioVisual", "ConditionYellow", ""), 0.5);
  t.repair_step = rules_trunc_i32(r.general_double("RepairStep", 8));
  t.repair_percent = r.general_double("RepairPercent", 15) / 100;
  t.repair_rate = r.general_double("RepairRate", 0.016);
  t.refund_percent = r.general_double("RefundPercent", 50) / 100;
  t.unit_repair_rate = r.general_double("URepairRate", 0.016);
  t.allied_survivor_divisor = rules_trunc_i32(r.general_double("AlliedSurvivorDivisor", 500));
  t.soviet_survivor_divisor = rules_trunc_i32(r.general_double("SovietSurvivorDivisor", 250));
  t.third_survivor_divisor = rules_trunc_i32(r.general_double("ThirdSurvivorDivisor", 750));
}

BuildingAssets load_building_assets(const MixFile& main_archive, const MixFile& language_archive,
                                    const Rules& rules, const Art& art) {
  load_progress("BUILDING ART");
  BuildingAssets out;
  const double buildup_time = rules.general_double("BuildupTime", kDefaultBuildupTime);
  read_building_repair_values(rules, out);

  const MixFile cache = main_archive.open_nested("cache.mix");
  out.unit_palette = cache_palette(cache, std::string(art_chain()->unit_pal));
  out.cameo_palette = cache_palette(cache, "cameo.pal");
  // A starting value that load_sidebar_chrome may replace, so it has to be set before that call.
  out.sidebar_palette = out.cameo_palette;

  out.types.reserve(kRoster.size());
  out.art.reserve(kRoster.size());
  int loaded_count = 0;
  for (const char* id : kRoster) {
    BuildingTypeDef def = read_building_type(rules, art, id);
    const std::string image = def.image;  // a copy: def moves into the table below
    BuildingArt a;
    a.main_shp = building_sprite(image);
    a.has_main = true;
    if (const std::string name = art.palette(image); !name.empty()) a.palette = own_palette(name);
    a.invisible = rules.section_flag(id, "InvisibleInGame", false);
    // Reached only when the main sprite loaded, since a failure throws out of the loop.
    ++loaded_count;
    if (!def.buildup.empty()) {
      a.buildup_shp = building_sprite(def.buildup);
      a.has_buildup = true;
      a.buildup_seconds = buildup_seconds(a.buildup_shp.frame_count(), buildup_time);
    }
    if (!def.cameo.empty()) load_cameo(language_archive, def.cameo, a);
    log_entry(def, a);

    // The last fields of def must be filled here, before it is moved into the table.
    fill_building_weapons(rules, id, def);
    // Walls alone take their damage levels from the art; other buildings get 0.
    def.damage_levels = def.wall ? art.damage_levels(image) : 0;
    if (const std::string powers = rules.section_string(id, "PowersUnit", ""); !powers.empty())
      def.powers_unit_image = rules.image(powers);

    // def and a are spent after these moves, which is why the side tables are given id and image
    // instead.
    out.types.push_back(std::move(def));
    out.art.push_back(std::move(a));
    // Exactly one call per pushed type keeps the side tables parallel to types.
    append_building_side_tables(out, rules, art, id, image);
  }
  out.loaded = loaded_count > 0;

  load_sidebar_chrome(out, main_archive, language_archive, cache, rules, loaded_count);
  return out;
}

void append_building_side_tables(BuildingAssets& out, const Rules& rules, const Art& art, std::string_view id,
                                 const std::string& image) {
  // Each push here must happen for every type, with 0 or an empty value where nothing applies; a
  // skipped one would shift the entries of all later buildings.
  out.combat.push_back(rules.is_buildcat_combat(id) ? 1 : 0);
  out.is_wall.push_back(whole_word_true(rules, id, "Wall") ? 1 : 0);
  out.is_naval.push_back(whole_word_true(rules, id, "Naval") ? 1 : 0);
  out.water_bound.push_back(whole_word_true(rules, id, "WaterBound") ? 1 : 0);
  out.factory_of.push_back(rules.section_string(id, "Factory", ""));
  out.wall_fill.push_back(wall_fill_range(rules.section_double(id, "GuardRange", 0)));
  out.docks.push_back(docking_offsets(rules, art, id, image));
}

}  // namespace qv7engine

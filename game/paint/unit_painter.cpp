/*
 * Turns one unit of the World into one picture: it settles the tint, checks whether the local
 * house may see the unit, then tries the sources of art in a fixed order and stops at the first
 * that serves. That order is the mirage object, loaded voxel art, voxel art built on demand, and
 * last a sprite, fetched from the archive if need be. draw_world_unit drives this, and the
 * functions above it answer its questions from the Unit, its UnitLooks and the presentation
 * globals. Art built on demand sits in one process-wide cache that also remembers failures.
 */
#include "game/paint/unit_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <set>

#include "app/paths.h"
#include "engine/world/bridges.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "game/assets/map_bundle.h"
#include "render/pres_log.h"
#include "game/paint/vehicle_draw.h"
#include "game/paint/vehicle_facing_cache.h"
#include "render/obj_sprites.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "render/pres_walk_rates.h"
#include "render/voxel_raster.h"

namespace qv7engine {

std::map<std::string, ShpVehicleArt, std::less<>> g_shp_vehicles;
std::map<std::string, const VehicleAssets*, std::less<>> g_unloading_class;

namespace {

constexpr int kDeckLevels = 4;
constexpr std::uint8_t kHalfAlpha = 128;
constexpr int kHarvesterUnloading = 6;
constexpr int kDockedStages = 3;
constexpr int kMaxHouseBits = 32;

// Each image is tried once for the whole process, failures included: a missing model must not
// cost a load every frame.
struct PainterCaches {
  // Keyed by image name. A null entry means the image was tried and gave nothing, so the painter
  // goes straight on to the sprites.
  std::map<std::string, std::unique_ptr<VehicleAssets>, std::less<>> on_demand;
  std::unique_ptr<qv7assets::MixFile> base;
  std::set<std::string, std::less<>> tried_sprites;
  std::unique_ptr<qv7assets::MixFile> nested;
};

PainterCaches& caches() {
  static PainterCaches c;
  return c;
}

// Opened on the first call and kept, so the reference holds until reset_unit_painter_caches. Both
// callers sit inside a try block; if opening throws, base stays empty and the next call tries
// again.
const qv7assets::MixFile& base_archive() {
  PainterCaches& c = caches();
  if (!c.base)
    c.base = std::make_unique<qv7assets::MixFile>(
        qv7assets::MixFile::open_path(env_install_dir() + kBaseMainArchive));
  return *c.base;
}

// Only the list values are cleaned and put in upper case, so `type` must already be in that form
// to match.
bool listed_vehicle(const qv7assets::Ini& rules, const std::string& type) {
  for (const char* list : {"VehicleTypes", "AircraftTypes"})
    for (const auto& [key, value] : rules.section(list))
      if (pres_upper(pres_clean(value)) == type) return true;
  return false;
}

// Clears the object tint however the painter leaves.
struct TintScope {
  ~TintScope() { set_obj_tint(nullptr); }
};

}  // namespace

// Copies just the curtain frames and the carrier. The other looks keep their defaults, which mean
// no effect, so a caller that knows more passes its own UnitLooks to the second draw_world_unit.
UnitLooks unit_looks(const Unit& u) {
  UnitLooks k;
  k.iron = u.air_naval.curtain_frames;
  k.host = u.carrier;
  return k;
}

std::int64_t painter_frame(const World& w) { return static_cast<std::int64_t>(w.ability_frame_); }

namespace {

// A unit that stands, neither afloat, aloft nor carried, on a cell the dressing draws a deck
// layer over.
bool pres_under_deck_layer(const Unit& u) {
  if (!g_map_dressing || !g_map_dressing->deck_layers_) return false;
  if (u.naval || (u.flier && u.altitude > 0) || u.carrier >= 0) return false;
  // The dressing keys its deck cells by x + 1000 * y, so cell (12, 7) is looked up as 7012.
  return g_map_dressing->deck_cells.count(u.cell_x + 1000 * u.cell_y) != 0;
}

}  // namespace

bool pres_on_high_deck(const World& w, const Unit& u) {
  if (!pres_under_deck_layer(u)) return false;
  const int x = u.cell_x, y = u.cell_y;
  if (w.high_bridge_destroyed(x, y)) return false;
  const std::size_t cells = std::size_t(std::max(w.grid_w_, 0)) * std::size_t(std::max(w.grid_h_, 0));
  // With a land grid that fits the map, the unit's own on_deck flag tells a unit on the bridge
  // from one passing beneath it. Without one, a unit on a high bridge cell counts as being on the
  // deck.
  if (w.land_speed_armed_ && !w.speed_land_.empty() && w.speed_land_.size() == cells)
    return u.on_deck != 0;
  return w.on_map(x, y) && w.high_bridge_cell(x, y);
}

bool pres_on_low_bridge(const World& w, const Unit& u) {
  if (!pres_under_deck_layer(u)) return false;
  const int x = u.cell_x, y = u.cell_y;
  // High bridge cells belong to pres_on_high_deck, so the two answers are never both true for a
  // unit.
  if (!w.on_map(x, y) || w.high_bridge_cell(x, y)) return false;
  const int piece = w.bridge_overlay_at(x, y);
  return piece < 0 || !low_bridge_destroyed(piece);
}

// 256 leaves the light as it is and 512 doubles it. The start rises from 256 at a = 0 to 512 at a
// = 6, then falls to 51 by a = 30; the last 30 frames climb from 51 at b = 30 back to 512, then
// settle to 256 at b = 0. The branches on b come first, so the ending wins over the opening when
// the whole effect is short.
long pres_iron_f256(long a, long b) {
  if (b > 30) {
    if (a < 6) return (a + 6) * 256 / 6;
    if (a <= 9) return 512;
    if (a < 30) return (30 - a) * 461 / 20 + 51;
    if (b < 54) return 51;
    // The middle part pulses every 24 frames: it rises from 51 at c = 0 to 128 at c = 8, then
    // sinks more slowly to 55 at c = 23. With fewer than 54 frames left no new pulse shows, and
    // the value rests at 51 until the ending.
    const long c = (a - 30) % 24;
    return c < 8 ? (c * 77 + 408) / 8 : (1848 - c * 77) / 16 + 51;
  }
  if (b > 24) return (14136 - b * 461) / 6;
  if (b > 20) return 512;
  return (b + 20) * 256 / 20;
}

const VehicleAssets* va_for_image(const std::vector<VehicleAssets>* list, const std::string& image) {
  if (!list) return nullptr;
  // The result points into the list, so it is good only while the list is left unchanged.
  for (const VehicleAssets& va : *list)
    if (va.ok && va.combat.image == image) return &va;
  return nullptr;
}

int unit_sprite_size(const std::vector<VehicleAssets>* list, const Unit& u) {
  const VehicleAssets* va = va_for_image(list, u.type_name);
  if (!va) return 0;
  const FacingSet* set = vxl_set(*va, 0, u.house);
  const int i = facing_to_index(u.body_facing, kVehicleFacings);
  if (!set || i < 0 || std::size_t(i) >= set->size()) return 0;
  return (*set)[std::size_t(i)].w;
}

std::optional<ObjTint> unit_obj_tint(const World& w, const Unit& u, const UnitLooks& k, int index,
                                     bool on_deck) {
  const bool cloak_shimmer = k.cloaked && g_map_dressing;
  // The light, flash and iron globals describe g_state_world. For another World they would tint
  // the wrong units, so only the cloak's translucency is kept.
  if (g_state_world != &w) {
    if (!cloak_shimmer) return std::nullopt;
    ObjTint t;
    t.alpha = kHalfAlpha;
    return t;
  }
  long light = 1000;
  bool tinted = false;
  if (g_light && g_light->active_) {
    // The deck's levels are added here, so `u` must be the unit at its own height; a unit already
    // lifted would be lit four levels too high.
    const double rel = g_light->object_rel(u.height + kDeckLevels * (on_deck ? 1 : 0));
    if (std::fabs(rel - 1.0) > 0.001) {
      light = std::lround(rel * 1000);
      tinted = true;
    }
  }
  if (k.iron > 0) {
    const long f = pres_iron_f256(std::max<long>(0, long(g_iron_frames) - k.iron), k.iron);
    // The light is in thousandths and capped at twice normal: 1000 with f = 512 gives 512000 and
    // so 2000, while f = 51 gives 199.
    light = light * f >= 512000 ? 2000 : light * f / 256;
    tinted = true;
  }
  const std::int64_t now = painter_frame(w);
  std::int64_t flash = k.flash;
  if (auto it = g_flash_units.find(index); it != g_flash_units.end())
    flash = std::max(flash, it->second - now);
  ObjTint t;
  // Bit 1 of the countdown makes the unit blink, two frames on and two off: 7 and 6 show the
  // flash, 5 and 4 do not. A unit already lit above 1500 is darkened to about half instead, since
  // white would hardly stand out on it.
  if (flash > 0 && (flash & 2)) {
    const std::uint8_t mul = light <= 1500 ? 255 : 127;
    const std::uint8_t add = light <= 1500 ? 255 : 0;
    t.mul_r = t.mul_g = t.mul_b = mul;
    t.add_r = t.add_g = t.add_b = add;
    tinted = true;
  } else {
    t = light_tint(light);
  }
  const bool half = k.fade > 0 || k.effect > 0 || (k.until_frame >= 0 && k.until_frame > now) ||
                    cloak_shimmer;
  if (half) t.alpha = kHalfAlpha;
  if (!half && !tinted) return std::nullopt;
  return t;
}

bool unit_in_view(const World& w, const Unit& u, const UnitLooks& k) {
  if (u.house != g_local_house && !w.object_visible_at(g_local_house, u.cell_x, u.cell_y))
    return false;
  if (k.spawned && k.launch_state == 0 && k.launch_stage < kDockedStages) return false;
  // The bound on the house number keeps the shift below within the 32 bits of revealed_to.
  if (k.cloaked && u.house != g_local_house && g_local_house < kMaxHouseBits) {
    // A negative house has no bit: it has detected nothing.
    return g_local_house >= 0 && ((k.revealed_to >> g_local_house) & 1u) != 0;
  }
  return true;
}

bool unit_seen(const World& w, const Unit& u, const UnitLooks& k, int index) {
  if (!unit_in_view(w, u, k) || k.anim_hidden) return false;
  // A crushed mark counts only while the death clock runs, so a stale mark does not hide a living
  // unit.
  if (u.death_clock >= 0 && index >= 0 && std::size_t(index) < g_pres_crushed.size() &&
      g_pres_crushed[std::size_t(index)] != 0)
    return false;
  return true;
}

std::string mirage_object_name(const World& w, const Unit& u, const UnitLooks& k) {
  if (u.house == g_local_house || !w.is_enemy(g_local_house, u.house) || !g_map_dressing) return {};
  if (!u.disguised || k.mirage_reveal > 0) return {};
  // A chosen name wins over the environment, which is read only when the name is empty and
  // mirage_from_env is set.
  if (!k.mirage_name.empty() || !k.mirage_from_env) return k.mirage_name;
  const char* env = std::getenv("QV7_PRES_MIRAGE");
  return env ? std::string(env) : std::string();
}

int shp_vehicle_frame(const ShpVehicleArt& art, const Unit& u, const UnitLooks& k, int index,
                      int frame_count) {
  int dir = 0;
  if (art.facings == 8) {
    // The angle is cut into 16 sectors, rounded to 8 and turned on by one: 16384 gives sector 4,
    // then 2, then direction 3. The final mask wraps the top sector, 15, round to direction 1, the
    // same as sector 0.
    dir = k.facing_is_angle
              ? static_cast<int>((((((om::ftol(u.body_facing) >> 12) & 15) + 1) >> 1) + 1) & 7)
              : (u.facing & 7);
  }
  const std::int32_t stage =
      index >= 0 && std::size_t(index) < g_walk_stage.size() ? g_walk_stage[std::size_t(index)] : 0;
  const std::int64_t walk = art.walk_frames;
  std::int64_t f;
  // Firing comes before standing and walking, and its animation moves on one frame every two
  // presentation ticks.
  if (k.firing > 0 && art.firing_frames > 0) {
    f = dir * std::int64_t{art.firing_frames} + art.start_firing_frame +
        (g_pres_tick / 2) % art.firing_frames;
  } else if ((u.path.empty() || u.path_step >= std::int64_t(u.path.size())) &&
             pres_walk_rates(u.type_name).second <= 0) {
    f = art.standing_frames != 0 ? dir * std::int64_t{art.standing_frames} + art.start_stand_frame
                                 : dir * walk + art.start_walk_frame;
  } else {
    f = dir * walk + stage % std::max<std::int64_t>(1, walk) + art.start_walk_frame;
  }
  // Frames are taken from the first half of the sheet only: with 96 frames the highest is 47. An
  // empty sheet gives 0.
  return static_cast<int>(std::clamp<std::int64_t>(f, 0, std::max(0, frame_count / 2 - 1)));
}

void UnitPainter::draw_world_unit(int index) const {
  if (!world || !world->valid_unit(index)) {
    // This way out never reaches the TintScope of the other overload, so the tint is cleared by
    // hand.
    set_obj_tint(nullptr);
    return;
  }
  draw_world_unit(index, unit_looks(world->units()[std::size_t(index)]));
}

void UnitPainter::draw_world_unit(int index, const UnitLooks& k) const {
  TintScope clear_tint;
  if (!world || !world->valid_unit(index) || !r || !cache) return;
  const Unit& wu = world->units()[std::size_t(index)];
  const bool deck = pres_on_high_deck(*world, wu);
  // The World's unit is const and must not move, so a unit on the deck is drawn from a raised
  // copy.
  Unit lifted;
  if (deck) {
    lifted = wu;
    lifted.height += kDeckLevels;
  }
  const Unit& u = deck ? lifted : wu;

  // Takes the unlifted unit, because the deck is passed separately.
  const std::optional<ObjTint> tint = unit_obj_tint(*world, wu, k, index, deck);
  set_obj_tint(tint ? &*tint : nullptr);
  if (!unit_seen(*world, u, k, index)) return;

  const std::string mirage = mirage_object_name(*world, u, k);
  if (!mirage.empty()) {
    // An object whose sprite was not found is cached too, with a null shp; the unit is then drawn
    // as itself further down.
    auto it = g_map_dressing->mirage_cache.find(mirage);
    if (it == g_map_dressing->mirage_cache.end()) {
      PresMap::Obj obj;
      const std::string upper = pres_upper(mirage);
      obj.shp = g_map_dressing->art_shp(upper);
      obj.key = "terr:" + upper;
      it = g_map_dressing->mirage_cache.emplace(mirage, std::move(obj)).first;
    }
    if (it->second.shp) {
      PresMap::Obj copy = it->second;
      copy.x = u.cell_x;
      copy.y = u.cell_y;
      copy.level = u.height;
      g_map_dressing->draw(r, *cache, *world, copy, cam, w, h);
      return;
    }
  }

  const std::string& art = u.disguised ? u.disguise_name : u.type_name;
  auto draw_voxel = [&](const VehicleAssets& va) {
    // The vehicle drawing reads this index for the walk stage and the jumpjet sway, so it must be
    // set before the call.
    g_draw_unit_idx = index;
    const VehicleAssets* use = &va;
    if (u.harvester && u.harvest_state == kHarvesterUnloading)
      if (auto it = g_unloading_class.find(art); it != g_unloading_class.end() && it->second) use = it->second;
    draw_vehicle_unit(r, *cache, u, *use, cam, w, h);
  };
  if (const VehicleAssets* va = va_for_image(vehicles, art)) {
    draw_voxel(*va);
    return;
  }

  const std::string& type = u.tgt.tgt_type.name;
  if (!u.disguised && g_map_dressing && !type.empty()) {
    auto& od = caches().on_demand;
    auto it = od.find(art);
    if (it == od.end()) {
      std::unique_ptr<VehicleAssets> got;
      // An image that already has a sprite is not tried as a voxel. Whatever the outcome, the
      // entry is stored below, so this runs once per image.
      if (g_walk_rules && listed_vehicle(*g_walk_rules, type) && units &&
          !units->shps.count(art)) {
        try {
          VehicleAssets v = load_vehicle_assets(env_install_dir(), base_archive(), units->pal, type);
          // The type's rules may name another image than the one asked for; such art would be
          // filed under the wrong key, so it is dropped.
          if (v.ok && v.combat.image == art) got = std::make_unique<VehicleAssets>(std::move(v));
        } catch (const std::exception&) {
          got.reset();
        }
        SDL_Log("[render] on-demand voxel %s image=%s %s", type.c_str(),
                art.c_str(), got ? "ok" : "unavailable");
      }
      it = od.emplace(art, std::move(got)).first;
    }
    if (it->second) {
      draw_voxel(*it->second);
      return;
    }
  }

  if (!units) return;
  auto sprite = units->shps.find(art);
  // The insert comes last in the test, so an image is marked as tried only when a fetch really
  // follows, and a second miss does not open the archive again.
  if (sprite == units->shps.end() && g_map_dressing && caches().tried_sprites.insert(art).second) {
    try {
      PainterCaches& c = caches();
      if (!c.nested)
        c.nested = std::make_unique<qv7assets::MixFile>(base_archive().open_nested(kUnitSpriteArchive));
      units->shps.emplace(art, load_unit_shp(*c.nested, art));
    } catch (const std::exception&) {
    }
    sprite = units->shps.find(art);
  }
  if (sprite == units->shps.end()) {
    SDL_Log("[render] no SHP loaded for image=%s (unit %d); skipping", art.c_str(),
            index);
    return;
  }

  auto shp_vehicle = g_shp_vehicles.find(art);
  // A dying unit skips this branch and keeps its own anim_frame, which the walk or firing frame
  // would overwrite.
  if (shp_vehicle != g_shp_vehicles.end() && u.death_clock < 0) {
    Unit copy = u;
    copy.anim_frame =
        shp_vehicle_frame(shp_vehicle->second, u, k, index, sprite->second.frame_count());
    g_draw_unit_idx = index;
    draw_unit(r, *cache, copy, sprite->second, units->pal, cam, w, h);
    return;
  }
  draw_unit(r, *cache, u, sprite->second, units->pal, cam, w, h);
}

void reset_unit_painter_caches() {
  PainterCaches& c = caches();
  c.on_demand.clear();
  c.base.reset();
  c.tried_sprites.clear();
  c.nested.reset();
}

}  // namespace qv7engine

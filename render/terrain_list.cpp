/*
 * Turns a map's cells into placed ground items that share image slots, kept between frames in one
 * global list. terrain_list compares the list's recorded identity with its arguments and rebuilds
 * on a mismatch; rebuild walks the records in map_index order, and place_item positions an item
 * and finds or adds its slot. Tile textures are made on demand through slot_texture or ahead of
 * time by prewarm_terrain, while extra images are made during the build because their sizes are
 * needed there.
 */
#include "render/terrain_list.h"

#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/world/iso_project.h"
#include "render/terrain_index.h"
#include "render/terrain_palettes.h"

namespace qv7engine {
namespace {

TerrainList g_list;

constexpr const char* kExtraPrefix = "tmp_extra:";

// The palette a slot is drawn with, and its key's level suffix when that is a level palette.
const qv7assets::Palette& slot_palette(const TerrainSlot& slot, const qv7assets::Palette& palette,
                                       std::string& key) {
  // A slot without a usable level palette is drawn with the tile palette, and its key stays
  // without a suffix.
  if (slot.level_pal < 0 || g_level_pals == nullptr ||
      g_level_pals->size() <= static_cast<std::size_t>(slot.level_pal))
    return palette;
  // The hash in the suffix keeps textures coloured by an earlier palette set from being taken for
  // this one's. The longest text, 29 characters and the end mark, fits the buffer.
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, "@%d:%llx", slot.level_pal,
                static_cast<unsigned long long>(g_level_sum));
  key += suffix;
  return (*g_level_pals)[static_cast<std::size_t>(slot.level_pal)];
}

std::string slot_key(const Theater& theater, const TerrainSlot& slot, const char* prefix) {
  return prefix + theater.filename_for_tile(static_cast<unsigned>(slot.tile)) + "#" +
         std::to_string(unsigned{slot.sub_tile});
}

// Makes (or finds) one of a slot's two images; `extra` picks the extra one.
SDL_Texture* make_slot_image(TextureCache& cache, Theater& theater, const qv7assets::Palette& palette,
                             const TerrainSlot& slot, bool extra) {
  std::string key = slot_key(theater, slot, extra ? kExtraPrefix : "");
  const qv7assets::Palette& pal = slot_palette(slot, palette, key);
  // Looking in the cache first avoids decoding the image again; a texture found there is pinned
  // just like a new one.
  SDL_Texture* t = cache.peek(key);
  if (t == nullptr) {
    const qv7assets::TmpFile* tmp = theater.tmp_for_tile(static_cast<unsigned>(slot.tile));
    if (tmp == nullptr) return nullptr;
    const qv7assets::TmpImage& img = extra ? tmp->decode_extra(slot.sub_tile) : tmp->decode(slot.sub_tile);
    if (extra && (img.width <= 0 || img.height <= 0)) return nullptr;
    t = cache.get(key, img.pixels.data(), img.width, img.height, pal);
  }
  cache.pin(key);
  return t;
}

// Clamps, because a plain cast would wrap: 40000 becomes 32767 and not -25536.
int16_t to_i16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

uint16_t to_u16(int64_t v) {
  return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<uint16_t>::max()));
}

// Fills the item of record `r`; returns false when the record gets the fallback tile.
bool place_item(TextureCache& cache, Theater& theater, const qv7assets::Palette& palette,
                const qv7assets::MapCell& r, TerrainItem& item, TerrainList& list,
                std::unordered_map<uint64_t, int32_t>& slot_of) {
  // The position is filled in before the tile lookup, so a cell without even a fallback tile still
  // has its place, with slot left at -1.
  item.cell_x = static_cast<int16_t>(r.x);
  item.cell_y = static_cast<int16_t>(r.y);
  item.level = r.level;
  const ScreenPos at = cell_to_screen(r.x, r.y, r.level, kCellScreenW, kCellScreenH, kLevelScreenH);
  item.x = at.first;
  item.y = at.second;

  uint32_t tile = r.tile;
  int sub = r.sub_tile;
  const qv7assets::TmpFile* tmp = theater.tmp_for_tile(tile);
  bool fallback = false;
  // An unknown template or a sub-tile past its end becomes tile 0, sub-tile 0; the item still gets
  // a slot, and the false result lets rebuild count it.
  if (tmp == nullptr || sub >= tmp->cell_count()) {
    fallback = true;
    tile = 0;
    sub = 0;
    tmp = theater.tmp_for_tile(0);
    if (tmp == nullptr || tmp->cell_count() <= 0) return false;
  }
  item.tile_w = to_u16(tmp->pixel_width());
  item.tile_h = to_u16(tmp->pixel_height());

  int32_t level_pal = -1;
  // Levels above the highest palette use the last one: level 12 with 10 palettes gives index 9.
  if (g_level_pals != nullptr)
    level_pal = std::min<int32_t>(r.level, static_cast<int32_t>(g_level_pals->size()) - 1);
  // Wide fields, so that no level palette index can run into the sub-tile's bits.
  const uint64_t key = uint64_t{tile} << 24 | uint64_t(sub) << 16 | static_cast<uint64_t>(level_pal + 1);
  // The stored value is the index the new slot is about to take, so the push must follow before
  // anything else grows the vector.
  auto [it, added] = slot_of.try_emplace(key, static_cast<int32_t>(list.slots.size()));
  if (added) {
    TerrainSlot s;
    s.tile = static_cast<int32_t>(tile);
    s.sub_tile = static_cast<uint8_t>(sub);
    s.level_pal = level_pal;
    list.slots.push_back(s);
  }
  item.slot = it->second;

  bool has_extra_size = false;
  if (tmp->has_extra(sub)) {
    item.extra_dx = to_i16(int64_t{tmp->extra_x(sub)} - tmp->tile_x(sub));
    item.extra_dy = to_i16(int64_t{tmp->extra_y(sub)} - tmp->tile_y(sub));
    // The reference holds because no slot is added while it is in use. extra_texture stores its
    // result in the slot, so later cells sharing the slot reuse it.
    TerrainSlot& slot = list.slots[static_cast<std::size_t>(item.slot)];
    if (SDL_Texture* e = extra_texture(cache, theater, palette, slot)) {
      int w = 0, h = 0;
      SDL_QueryTexture(e, nullptr, nullptr, &w, &h);
      item.extra_w = to_u16(w);
      item.extra_h = to_u16(h);
      has_extra_size = item.extra_w > 0 && item.extra_h > 0;
    }
  }
  // An extra image with extra_dy -20 and height 60 takes pad_top to -20 or lower and needs a
  // pad_bottom of at least 40.
  list.pad_top = std::min<int32_t>(list.pad_top, has_extra_size ? item.extra_dy : 0);
  list.pad_bottom = std::max<int32_t>(list.pad_bottom, item.tile_h);
  if (has_extra_size) list.pad_bottom = std::max<int32_t>(list.pad_bottom, item.extra_dy + item.extra_h);
  return !fallback;
}

void rebuild(TerrainList& list, TextureCache& cache, const qv7assets::MapFile& map, Theater& theater,
             const qv7assets::Palette& palette, uint64_t palette_key) {
  list.items.clear();
  list.slots.clear();
  ++g_terrain_builds;
  list.pad_top = 0;
  list.pad_bottom = kCellScreenH;
  list.fallbacks = 0;
  list.textures_made = false;
  list.map = &map;
  list.count = map.cells.size();
  list.base = map.cells.empty() ? nullptr : map.cells.data();
  list.theater = &theater;
  // Recorded before the extra images are made, so if making them moves the generation on, the next
  // terrain_list call rebuilds.
  list.generation = cache.generation();
  list.palette_key = palette_key;

  const MapIndex& idx = map_index(map);
  list.items.assign(idx.order.size(), TerrainItem{});
  std::unordered_map<uint64_t, int32_t> slot_of;  // looked up only, never walked
  for (std::size_t i = 0; i < idx.order.size(); ++i) {
    const qv7assets::MapCell& r = map.cells[idx.order[i]];
    TerrainItem& item = list.items[i];
    if (!place_item(cache, theater, palette, r, item, list, slot_of)) ++list.fallbacks;
  }
  g_terrain_fallbacks = list.fallbacks;
  if (list.fallbacks != 0)
    SDL_Log("[terrain] %" PRId32 " cells have no tile image: drawn as clear ground",
            list.fallbacks);
}

}  // namespace

int32_t g_terrain_fallbacks = 0;
uint64_t g_terrain_builds = 0;

TerrainList& terrain_list(TextureCache& cache, const qv7assets::MapFile& map, Theater& theater,
                          const qv7assets::Palette& palette) {
  const uint64_t palette_key = terrain_palette_hash(palette) ^ g_level_sum;
  const qv7assets::MapCell* base = map.cells.empty() ? nullptr : map.cells.data();
  TerrainList& l = g_list;
  // The cache generation belongs to this test because the slots hold bare texture pointers, which
  // a rebuild throws away.
  if (l.map != &map || l.count != map.cells.size() || l.base != base || l.theater != &theater ||
      l.generation != cache.generation() || l.palette_key != palette_key)
    rebuild(l, cache, map, theater, palette, palette_key);
  return l;
}

SDL_Texture* slot_texture(TextureCache& cache, Theater& theater, const qv7assets::Palette& palette,
                          TerrainSlot& slot) {
  // A failed image leaves the pointer null, so the next call tries again.
  if (slot.texture == nullptr) slot.texture = make_slot_image(cache, theater, palette, slot, false);
  return slot.texture;
}

SDL_Texture* extra_texture(TextureCache& cache, Theater& theater, const qv7assets::Palette& palette,
                           TerrainSlot& slot) {
  if (slot.extra == nullptr) slot.extra = make_slot_image(cache, theater, palette, slot, true);
  return slot.extra;
}

void prewarm_terrain(TextureCache& cache, const qv7assets::MapFile& map, Theater& theater,
                     const qv7assets::Palette& palette) {
  TerrainList& l = terrain_list(cache, map, theater, palette);
  // The build has already asked for the extra images, so just the tile images remain.
  for (TerrainSlot& s : l.slots) slot_texture(cache, theater, palette, s);
  l.textures_made = true;
}

int32_t terrain_fallback_cells() { return g_terrain_fallbacks; }

// Frees no texture, since the slots merely point at what the cache owns.
void reset_terrain_list() { g_list = TerrainList{}; }

}  // namespace qv7engine

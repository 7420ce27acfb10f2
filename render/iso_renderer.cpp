#include "render/iso_renderer.h"

#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr uint8_t kFogAlpha = 128;

bool overlaps_view(int64_t x, int64_t y, int64_t w, int64_t h, int32_t view_w, int32_t view_h) {
  return x + w > 0 && x < view_w && y + h > 0 && y < view_h;
}

// Inside the view (tested first), so every value fits an int.
SDL_Rect rect_of(int64_t x, int64_t y, int64_t w, int64_t h) {
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

int32_t draw_terrain(SDL_Renderer* renderer, TextureCache& cache, const qv7assets::MapFile& map,
                     Theater& theater, const qv7assets::Palette& palette, Camera camera, int32_t view_w,
                     int32_t view_h, const World* world, int32_t house) {
  TerrainList& list = terrain_list(cache, map, theater, palette);
  // A new list starts with empty slots: find or make every tile texture before the first draw.
  // Keyed on the list rather than on this call's rebuild, so that a list someone else built
  // is filled in too.
  if (!list.textures_made) {
    for (TerrainSlot& s : list.slots) slot_texture(cache, theater, palette, s);
    list.textures_made = true;
  }
  const MapIndex& idx = map_index(map);
  if (list.items.empty()) return 0;

  const bool shroud = world != nullptr && world->shroud_any_;
  const bool fog = shroud && world->fog_of_war_;
  int64_t first = 0, last = 0;
  if (!visible_diagonals(idx, camera, view_h, -int64_t{list.pad_top}, list.pad_bottom, first, last)) return 0;

  int32_t drawn = 0;
  bool fog_colour_set = false;
  for (int64_t i = first; i <= last; ++i) {
    const auto from = static_cast<std::size_t>(idx.start[static_cast<std::size_t>(i)]);
    const auto to = static_cast<std::size_t>(idx.start[static_cast<std::size_t>(i) + 1]);
    for (std::size_t p = from; p < to; ++p) {
      const TerrainItem& item = list.items[p];
      if (item.slot < 0) continue;
      const int64_t x = int64_t{item.x} + camera.x;
      const int64_t y = int64_t{item.y} + camera.y;
      const bool tile_in = overlaps_view(x, y, item.tile_w, item.tile_h, view_w, view_h);
      const int64_t ex = x + item.extra_dx;
      const int64_t ey = y + item.extra_dy;
      // A face that rises into the view is drawn even when its own cell lies just below it.
      const bool extra_in = item.extra_w > 0 && item.extra_h > 0 &&
                            overlaps_view(ex, ey, item.extra_w, item.extra_h, view_w, view_h);
      if (!tile_in && !extra_in) continue;
      if (shroud && !world->explored_at(house, item.cell_x, item.cell_y)) continue;
      TerrainSlot& slot = list.slots[static_cast<std::size_t>(item.slot)];
      if (slot.texture == nullptr) continue;
      if (tile_in) {
        const SDL_Rect tile_rect = rect_of(x, y, item.tile_w, item.tile_h);
        SDL_RenderCopy(renderer, slot.texture, nullptr, &tile_rect);
        ++drawn;
      }
      if (extra_in) {
        if (SDL_Texture* e = extra_texture(cache, theater, palette, slot)) {
          const SDL_Rect extra_rect = rect_of(ex, ey, item.extra_w, item.extra_h);
          SDL_RenderCopy(renderer, e, nullptr, &extra_rect);
        }
      }

      if (tile_in && fog && !world->visible_at(house, item.cell_x, item.cell_y)) {
        if (!fog_colour_set) {
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(renderer, 0, 0, 0, kFogAlpha);
          fog_colour_set = true;
        }
        const SDL_Rect tile_rect = rect_of(x, y, item.tile_w, item.tile_h);
        SDL_RenderFillRect(renderer, &tile_rect);
      }
    }
  }
  return drawn;
}

void reset_terrain_caches() {
  reset_map_index();
  reset_terrain_list();
  set_terrain_level_palettes(nullptr);
}

}  // namespace qv7engine

#pragma once
// The map dressing as the painters read it: its objects and high-bridge deck pieces, the
// high-deck cells and the cache of objects that mirage units pose as. The presentation owns the live dressing and
// publishes it in g_map_dressing; it overrides the sprite lookup and the object drawing.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "assets/shp.h"
#include "engine/world/iso_project.h"

namespace qv7engine {

class World;

class PresMap {
 public:
  // One dressing object: a terrain object, overlay or animation at a cell.
  struct Obj {
    std::string name;
    std::shared_ptr<const qv7assets::ShpFile> sprite;
    std::string key;  // texture key prefix
    std::int32_t x = 0, y = 0;
    std::int32_t level = 0;
    std::int32_t fw = 1, fh = 1;  // footprint in cells
    std::vector<std::int32_t> frames;  // per-instance frame lists
    std::vector<std::int32_t> frame_ticks;
    std::int32_t anim_state = 0;
  };

  virtual ~PresMap() = default;

  // The sprite of an upper-case image name; null when the dressing has none.
  virtual std::shared_ptr<const qv7assets::ShpFile> art_shp(const std::string& name);
  // Draws one object with its shadow.
  virtual void draw(SDL_Renderer* r, TextureCache& cache, const World& world, const Obj& obj,
                    const Camera& cam, int w, int h);
  // Draws the ground-level dressing (smudges, flat animations) under every object.
  virtual void draw_ground(SDL_Renderer* r, TextureCache& cache, const World& world,
                           const Camera& cam, int w, int h);

  std::vector<Obj> objects;       // terrain objects, overlays and animations
  std::vector<Obj> deck_pieces;   // the high-bridge deck pieces
  std::vector<std::int32_t> deck_list;  // indices into deck_pieces, in drawing order
  const qv7assets::MapFile* map = nullptr;  // the map the dressing was loaded for
  bool high_decks = false;
  std::set<std::int32_t> deck_cells;  // keyed x + 1000 * y
  std::map<std::string, Obj, std::less<>> mirage_cache;
};

}  // namespace qv7engine

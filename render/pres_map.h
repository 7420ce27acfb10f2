#pragma once
// The map dressing: what is drawn on the map but is neither a unit nor a live building (terrain
// objects, smudges, overlays, civilian structures, animated theater tiles) and the structures
// that emit light. It never changes the World; the blocked cells, walls and crushable walls it
// learns are read by the in-game scene, which feeds them into the World. The scene owns one per
// match and publishes it in g_map_dressing. Main thread.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/texture_cache.h"
#include "assets/ini.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/shp.h"
#include "engine/world/iso_project.h"

namespace qv7engine {

class World;

class PresMap {
 public:
  // One drawable dressing object.
  struct Obj {
    std::shared_ptr<const qv7assets::ShpFile> shp;
    std::int32_t x = 0, y = 0;  // for structures the top corner of the foundation
    std::int32_t w = 1, h = 1;  // footprint in cells
    std::int32_t level = 0;
    std::int32_t frame = 0;     // overlay data byte, or a wall's connection mask
    std::int32_t pal = 0;       // slot of g_map_pals used while `palette` is null
    std::string key;            // texture key prefix
    std::shared_ptr<const qv7assets::Palette> palette;
    std::int32_t kind = 0;      // vertical anchor: 0 terrain object, 1 flat, 2 overlay
    std::int32_t yoff = 0;
    std::int32_t overlay = -1;
    bool shadow = false;        // the second half of the frames are its shadows
    std::int32_t lift = 0;
    bool animated = false;
    std::int32_t anim_rate = 1;
    double anim_prob = 0;
    std::int32_t anim_frame = -1;
    std::int32_t anim_count = 0;
    std::uint32_t seed = 0;
    // Texture caches, filled while drawing through a constant object.
    mutable std::vector<SDL_Texture*> tex;
    mutable std::vector<SDL_Texture*> shadow_tex;
    mutable std::uint64_t cache_id = 0;
    std::string bld;            // civilian structures: the image whose building animations show
    bool bridge = false;
  };

  struct LightSpot {
    std::string type;
    std::int32_t x = 0, y = 0, w = 1, h = 1;
  };

  struct TileAnim {
    std::int32_t x = 0, y = 0, level = 0, dx = 0, dy = 0;
    std::string anim;
  };

  // The scene's callback of place_structures: (type, x, y, strength), true when it made a World
  // building of the entry.
  using StructureFn = std::function<bool(const std::string&, int, int, int)>;

  virtual ~PresMap() = default;

  // Rebuilds the dressing of one map; the art sprites already looked up, the tile animations,
  // the dynamic smudge state and the invisible count are kept.
  void load(const qv7assets::MixFile& main, const qv7assets::Ini& map_ini,
            const qv7assets::Ini& rules, const qv7assets::Ini& art, const qv7assets::MapFile& map);
  // The [Structures] entries: World buildings where `make` accepts them, else dressing.
  template <class Fn>
  void place_structures(const qv7assets::Ini& map_ini, Fn&& make) {
    place_structures_with(map_ini, StructureFn(std::forward<Fn>(make)));
  }
  void place_structures_with(const qv7assets::Ini& map_ini, const StructureFn& make);
  // A crater (true) or scorch mark at a position in cells; one per cell for the match.
  void add_smudge(bool crater, double x, double y);
  // The sprite of a dressing type, cached with its misses; null when absent.
  virtual std::shared_ptr<const qv7assets::ShpFile> art_shp(const std::string& name);
  // Reads the sprite of an image name; returns where it was found, empty when nowhere. The game
  // layer installs its archive lookup when it loads a map.
  using SpriteReader = std::function<std::string(std::string_view image, qv7assets::ShpFile& sprite)>;
  SpriteReader read_sprite_;
  // A rules value cut at ';' and trimmed; empty when absent.
  std::string rget(std::string_view section, std::string_view key) const;

  // Draws one object with its shadow.
  virtual void draw(SDL_Renderer* r, TextureCache& cache, const World& world, const Obj& obj,
                    const Camera& cam, int w, int h);
  // Advances the terrain animations, then draws smudges, ground overlays and tile animations.
  virtual void draw_ground(SDL_Renderer* r, TextureCache& cache, const World& world,
                           const Camera& cam, int w, int h);

  const qv7assets::Ini* rules_ = nullptr;
  const qv7assets::Ini* art_ = nullptr;
  const qv7assets::MapFile* map_ = nullptr;
  std::map<std::string, std::shared_ptr<const qv7assets::ShpFile>, std::less<>> shp_cache_;
  std::vector<Obj> terrain_;   // [Terrain] objects, then civilian structures
  std::vector<Obj> smudges_;   // [Smudge] entries, then craters and scorch marks
  std::vector<Obj> overlays_;  // in the map's cell order
  std::vector<std::int32_t> decks_;  // indices into overlays_ of bridge pieces, ascending
  bool deck_layers_ = true;    // bridge pieces are drawn among the objects, not on the ground
  std::vector<std::string> overlay_names_;
  std::map<std::int32_t, std::int32_t> walls_;  // cell key to overlay id
  std::set<std::int32_t> crushable_;
  std::vector<std::pair<std::int32_t, std::int32_t>> blocked_;
  std::int32_t missing_art_ = 0;
  std::int32_t neutral_world_ = 0;
  std::int32_t civilian_dressing_ = 0;
  std::int32_t invisible_ = 0;
  std::vector<LightSpot> lights_;
  std::int64_t last_tick_ = 0;
  std::vector<TileAnim> tile_anims_;
  std::set<std::int32_t> smudged_;
  std::vector<std::string> craters_, burns_;
  bool smudge_types_read_ = false;
  std::uint32_t smudge_seed_ = 0;

  // Cells of the high-bridge decks units may stand on, keyed x + 1000 * y.
  std::set<std::int32_t> deck_cells;
  // The objects mirage units pose as, by their name.
  std::map<std::string, Obj, std::less<>> mirage_cache;

 private:
  // Advances one animated terrain object by one presentation tick.
  static void advance_anim(Obj& o);
  void draw_overlay_ground(SDL_Renderer* r, TextureCache& cache, const World& world,
                           const Camera& cam, int w, int h);
  void draw_tile_anims(SDL_Renderer* r, TextureCache& cache, const World& world,
                       const Camera& cam, int w, int h);
  void draw_structure_anims(SDL_Renderer* r, TextureCache& cache, const Obj& o, int ax, int ay,
                            int w, int h);
};

// A cell key of the dressing: y * 1000 + x.
inline std::int32_t pres_map_cell_key(std::int32_t x, std::int32_t y) { return y * 1000 + x; }

}  // namespace qv7engine

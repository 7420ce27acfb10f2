// The placement cursor: the footprint under the mouse, each cell marked free or blocked.
#include "game/interface/placement_cursor.h"

#include <cstddef>
#include <exception>
#include <memory>

#include "app/logging.h"
#include "game/assets/p5_art.h"
#include "render/local_house.h"
#include "render/pres_fx.h"

namespace qv7engine {
namespace {

constexpr int kFreeFrame = 0;
constexpr int kBlockedFrame = 2;

// `loaded` records that a lookup was made, not that it succeeded: with it set and `shp` null, the
// sprite is known to be missing.
struct PlaceSprite {
  bool loaded = false;
  std::shared_ptr<const qv7assets::ShpFile> shp;
};

PlaceSprite& place_sprite() {
  static PlaceSprite sprite;
  return sprite;
}

// Needs g_fx, which pres_draw_place_grid checks before calling. The returned pointer stays owned
// by the shared holder and must not be kept across reset_place_grid.
const qv7assets::ShpFile* load_place_sprite() {
  PlaceSprite& s = place_sprite();
  if (!s.loaded) {
    // Set before the lookup so that a missing sprite is searched for and logged once, not on every
    // drawn frame.
    s.loaded = true;
    s.shp = g_fx->projectile_shp("place");
    if (s.shp) LogLine() << "[place] PLACE.SHP " << s.shp->frame_count() << " frames";
    else LogLine() << "[place] PLACE.SHP missing";
  }
  return s.shp.get();
}

// `i` counts footprint cells in the order of foundation_cells, and check.cells is read by the same
// index. Too far from the base blocks the whole footprint, and a cell without an entry in the
// check counts as blocked.
bool cell_free(const PlacementCheck& check, std::size_t i) {
  return check.near_base && i < check.cells.size() && check.cells[i];
}

// A cell outside the map is projected at level 0, so a footprint hanging over the edge still gets
// a position.
ScreenPos on_screen(Assets& assets, const Cellxy& c) {
  const qv7assets::MapCell* m = assets.map.at(c.x, c.y);
  return cell_to_screen(c.x, c.y, m != nullptr ? m->level : 0, kCellScreenW, kCellScreenH,
                        kLevelScreenH);
}

// Outlines a cell 60 wide and 30 high whose bounding box starts at (o, t); the fifth point repeats
// the first to close the line.
void draw_diamond(SDL_Renderer* r, int o, int t) {
  const SDL_Point d[] = {{o + 30, t}, {o + 60, t + 15}, {o + 30, t + 30}, {o, t + 15}, {o + 30, t}};
  SDL_RenderDrawLines(r, d, 5);
}

}  // namespace

void reset_place_grid() { place_sprite() = PlaceSprite{}; }

int place_cell_ramp(Assets& assets, int x, int y) {
  const qv7assets::MapCell* c = assets.map.at(x, y);
  if (c == nullptr) return 0;
  const qv7assets::TmpFile* tmp = assets.theater.tmp_for_tile(c->tile);
  if (tmp == nullptr || c->sub_tile >= tmp->cell_count()) return 0;
  // An image header that cannot be read counts as flat ground, so a bad tile does not stop the
  // cursor from being drawn.
  try {
    const qv7assets::TmpImageHeader* h = tmp->image_header(c->sub_tile);
    return h != nullptr ? h->ramp_type : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

bool pres_draw_place_grid(SDL_Renderer* r, TextureCache& cache, Assets& assets,
                          const std::vector<Cellxy>& cells, const PlacementCheck& check,
                          Camera camera, int view_w, int view_h) {
  if (g_fx == nullptr) return false;
  const qv7assets::ShpFile* shp = load_place_sprite();
  if (shp == nullptr || shp->frame_count() == 0) return false;
  const bool own_palette = g_p5_art != nullptr && g_p5_art->palette_ok;
  const qv7assets::Palette* palette = own_palette ? &g_p5_art->palette : nullptr;
  // The key differs with the palette, which keeps frames coloured one way apart from those
  // coloured the other.
  const char* key = own_palette ? "place:p" : "place:a";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int frame = kFreeFrame;
    if (!cell_free(check, i)) {
      // Blocked cells pick their frame by slope: ramp 0 gives frame 2 and ramp 3 gives frame 5. A
      // sprite without that many frames falls back to the flat blocked one.
      frame = kBlockedFrame + place_cell_ramp(assets, cells[i].x, cells[i].y);
      if (frame >= shp->frame_count()) frame = kBlockedFrame;
    }
    const ScreenPos p = on_screen(assets, cells[i]);
    g_fx->blit(r, cache, *shp, key, frame, p.first + camera.x + 30, p.second + camera.y + 14, 255,
               view_w, view_h, palette);
  }
  return true;
}

void draw_placement_cursor(SDL_Renderer* r, TextureCache& cache, const World& world,
                           const BuildingAssets& buildings, const PainterInput& input, Assets& assets,
                           Camera camera, int view_w, int view_h,
                           const std::optional<PlacementCheck>& check) {
  const int type = input.placing_type;
  if (type < 0 || static_cast<std::size_t>(type) >= buildings.types.size()) return;
  const Cellxy at = input.placement_cell();
  const BuildingTypeDef& t = buildings.types[static_cast<std::size_t>(type)];
  // A check passed in is used as it is and must belong to this type and cell; otherwise the world
  // is asked for each drawn cursor.
  const PlacementCheck legal = check ? *check : world.econ_placement(g_local_house, type, at.x, at.y);

  // The diamond colours have an alpha of 160, which has an effect only with blending on.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  const std::vector<Cellxy> cells = foundation_cells(at.x, at.y, t.foundation_w, t.foundation_h);
  // The diamonds are the fallback: the sprite grid returns false only before it has drawn
  // anything, so the two never mix.
  if (pres_draw_place_grid(r, cache, assets, cells, legal, camera, view_w, view_h)) return;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const SDL_Color c = cell_free(legal, i) ? kPlaceFree : kPlaceBlocked;
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    const ScreenPos p = on_screen(assets, cells[i]);
    draw_diamond(r, p.first + camera.x, p.second + camera.y);
  }
}

}  // namespace qv7engine

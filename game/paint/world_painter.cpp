/*
 * Composes a battlefield frame by running its passes in a fixed order, each drawing over the ones
 * before, so moving a call changes what covers what. render_world packs its arguments into one
 * PaintFrame that the painter's own steps share, and publishes the world and assets through
 * globals before the first pass. Buildings, map objects and units go through a single ordered list
 * whose items hold just a kind and an index; draw_item turns these back into the matching draw
 * call.
 */
#include "game/paint/world_painter.h"

#include <algorithm>
#include <optional>

#include "engine/world/world.h"
#include "game/assets/p5_art.h"
#include "game/paint/building_draw.h"
#include "game/paint/building_tint.h"
#include "game/paint/draw_order.h"
#include "game/paint/hull_chute_layers.h"
#include "game/paint/ore_pass.h"
#include "game/paint/p5_chevrons.h"
#include "game/paint/production_chrome.h"
#include "game/paint/shroud_pass.h"
#include "game/paint/unit_painter.h"
#include "game/paint/world_painter_steps.h"
#include "render/house_draw.h"
#include "render/iso_renderer.h"
#include "render/local_house.h"
#include "render/obj_marks.h"
#include "render/obj_tint.h"
#include "render/pres_fx.h"
#include "render/pres_layers.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/pres_turrets.h"
#include "render/pres_view.h"
#include "render/terrain_index.h"
#include "render/unit_pips.h"

namespace qv7engine {

std::int32_t g_terrain_drawn = 0;
std::vector<std::uint8_t> g_demo_selection;

// The flag list may be shorter than the unit list; units past its end count as unselected.
bool PaintFrame::selected(std::size_t index) const {
  const std::vector<std::uint8_t>& flags = input ? input->selected : g_demo_selection;
  return index < flags.size() && flags[index] != 0;
}

namespace {

void draw_one_building(const PaintFrame& f, int index) {
  const Building& b = f.world->buildings_[static_cast<std::size_t>(index)];
  const std::optional<ObjTint> tint = building_obj_tint(*f.world, b, index);
  // The tint is shared drawing state that covers both the building and its turret. Without the
  // reset at the end, the next item drawn would inherit it.
  set_obj_tint(tint ? &*tint : nullptr);
  const int level = chrome_cell_level(*f.assets, b.cell_x, b.cell_y);
  draw_building(f.r, *f.cache, b, *f.buildings, level, f.buildings->condition_yellow, f.cam, f.w,
                f.h, &f.world->buildings_);
  // Drawn after the building so that the turret sits on top of it. The range check comes first
  // because the type indexes the art table for the name.
  if (g_turrets && b.type >= 0 && std::size_t(b.type) < f.buildings->types.size())
    g_turrets->draw(f.r, *f.cache, *f.world, b, f.buildings->types[std::size_t(b.type)].name,
                    level, f.cam, f.w, f.h);
  set_obj_tint(nullptr);
}

void draw_item(const PaintFrame& f, const UnitPainter& painter, const DrawItem& item) {
  const auto i = static_cast<std::size_t>(item.index);
  switch (item.kind) {
    case kDrawDeck: {
      // The pointer is dereferenced untested, so deck and object items may only be listed while
      // g_map_dressing is set; paint_objects hands the same pointer to the list builder.
      const PresMap& d = *g_map_dressing;
      if (i >= d.overlays_.size()) return;
      const PresMap::Obj& piece = d.overlays_[i];
      if (!f.world->high_bridge_destroyed(piece.x, piece.y))
        g_map_dressing->draw(f.r, *f.cache, *f.world, piece, f.cam, f.w, f.h);
      return;
    }
    case kDrawObject:
      if (i < g_map_dressing->terrain_.size())
        g_map_dressing->draw(f.r, *f.cache, *f.world, g_map_dressing->terrain_[i], f.cam, f.w, f.h);
      return;
    case kDrawBuilding:
      draw_one_building(f, item.index);
      return;
    default:
      painter.draw_world_unit(item.index);
  }
}

// Every building, map object and ground unit back to front, then what flies over them.
void paint_objects(const PaintFrame& f) {
  const UnitPainter painter{f.world, f.r, f.cache, f.cam, f.w, f.h, f.vehicles, f.units};
  const std::vector<std::int32_t> order = unit_draw_order(f.world->units_);
  // The same flag goes to the list builder and controls the second pass below, so both have to
  // agree on which units are airborne; otherwise a flier could be drawn twice or not at all.
  const bool hold_airborne = f.buildings && g_map_dressing;
  const PresMap* dressing = f.buildings ? g_map_dressing : nullptr;
  for (const DrawItem& item : object_pass_items(*f.world, f.buildings, dressing, order, hold_airborne))
    draw_item(f, painter, item);
  if (!hold_airborne) return;
  std::vector<DrawItem> flying;
  for (const std::int32_t i : order) {
    const Unit& u = f.world->units_[static_cast<std::size_t>(i)];
    // The key is the depth on the isometric screen, where a larger x + y lies further down: a
    // flier at (10, 12) has key 22 and is drawn before one at (15, 9) with key 24.
    if (u.flier && u.altitude > 0) flying.push_back({u.pos_x + u.pos_y, kDrawUnit, i});
  }
  // Stable, so fliers with equal keys keep the order unit_draw_order gave them.
  std::stable_sort(flying.begin(), flying.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  for (const DrawItem& item : flying) painter.draw_world_unit(item.index);
}

void paint_shroud(const PaintFrame& f) {
  const World& world = *f.world;
  // This flag gates the fog as well: fog is drawn only when both it and fog_of_war_ are set.
  if (!world.shroud_any_) return;
  const ShroudPass shroud{false, &world, f.cache, g_shroud_shp, f.r};
  for_each_visible_cell(f.assets->map, f.cam, f.w, f.h, kShroudPassMargin, shroud);
  if (!world.fog_of_war_) return;
  const ShroudPass fog{true, &world, f.cache, g_fog_shp, f.r};
  for_each_visible_cell(f.assets->map, f.cam, f.w, f.h, kShroudPassMargin, fog);
}

}  // namespace

void render_world(SDL_Renderer* r, TextureCache& cache, Assets& assets, UnitAssets& units,
                  const World& world, const Camera& cam, int w, int h, const PainterInput* input,
                  const std::vector<VehicleAssets>* vehicles, const BuildingAssets* buildings,
                  const OreArt* ore) {
  const PaintFrame f{r, &cache, &assets, &units, &world, cam, w, h, input, vehicles, buildings, ore};
  set_color_world(&world);
  g_pres_assets = &assets;
  cache.next_frame();

  g_terrain_drawn = draw_terrain(r, cache, assets.map, assets.theater, assets.iso_palette, cam, w,
                                 h, &world, g_local_house);
  paint_ground_layers(f);
  paint_under_marks(f);
  paint_objects(f);

  draw_sinking_hulls(r, cache, assets, units, world, cam, w, h, vehicles);
  draw_parachutes(r, cache, assets, units, world, cam, w, h, vehicles);
  draw_world_projectiles(r, cache, assets, units, world, cam, w, h, vehicles);
  // g_fx is drawn in three parts each frame: layer 0 with the ground, layer 1 here under the light
  // pass, and layer 2 after the light, so that the light does not cover it.
  if (g_fx) g_fx->draw(r, cache, cam, w, h, 1);
  if (g_fx3) g_fx3->draw(r, cache, cam, w, h);
  if (g_light) g_light->pass(r, w, h, cam);
  if (g_fx && g_fx->top_layer_used) g_fx->draw(r, cache, cam, w, h, 2);
  // Comes after the effects and the light so that unexplored cells hide those too.
  paint_shroud(f);

  // Marks are drawn over the shroud and are not hidden by it, so paint_unit_marks has to test each
  // unit's visibility itself.
  paint_unit_marks(f);
  draw_bomb_icons(r, cache, world, world.units_, cam);
  draw_p5_chevrons(r, cache, world, units.pal, cam, w, h);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (input && input->selection_box(x0, y0, x1, y1)) draw_selection_box(r, x0, y0, x1, y1);
}

}  // namespace qv7engine

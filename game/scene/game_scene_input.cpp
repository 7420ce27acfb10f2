// The scene's side of the mouse model: the hooks it installs in `input_` when a match is built,
// and the copy of the input state that the world painter and its overlays read each frame.
#include <cstddef>
#include <utility>

#include "engine/world/building.h"
#include "game/interface/shp_frame_opaque.h"
#include "game/paint/building_draw.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

// A unit that turns into a building may be deployed; buildings are picked by their art when
// the match has building art; orders leave through `issue` once the match is wired. The click
// rules learn which structures take harvesters (refineries) and rally points (factories of
// units, aircraft and ships).
void GameScene::install_input_hooks() {
  input_.deploy_test_ = [](const Unit& u) { return u.deploys_into >= 0; };
  input_.refinery_types_.assign(world_.refinery_types_.begin(), world_.refinery_types_.end());
  input_.factory_types_.clear();
  for (std::size_t i = 0; i < building_assets_.types.size(); ++i)
    if (building_assets_.types[i].factory_kind > 0) input_.factory_types_.push_back(static_cast<int>(i));
  if (building_assets_.loaded)
    input_.art_hit_test_ = [this](int b, int x, int y) { return building_art_opaque(b, x, y); };
}

// Whether a screen point falls on a drawn pixel of building `building`, with the sprite and
// frame the building shows now (build-up while it rises or is sold, else its main sprite).
bool GameScene::building_art_opaque(int building, int x, int y) {
  const std::vector<Building>& buildings = world_.buildings();
  if (building < 0 || static_cast<std::size_t>(building) >= buildings.size()) return false;
  const Building& b = buildings[static_cast<std::size_t>(building)];
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= building_assets_.art.size()) return false;
  const BuildingArt& art = building_assets_.art[static_cast<std::size_t>(b.type)];
  if (!art.has_main || art.invisible) return false;
  const qv7assets::MapCell* cell = assets_.map.at(b.cell_x, b.cell_y);
  const ScreenPos v = cell_top_vertex(b.cell_x, b.cell_y, cell != nullptr ? cell->level : 0);
  const double ratio = building_assets_.condition_yellow;
  const BuildingSprite sprite = building_draw_sprite(b, building_assets_, ratio, &buildings);
  return shp_frame_opaque(*sprite.shp, sprite.frame, camera_.x + v.first, camera_.y + v.second, x, y,
                          opaque_masks_);
}

// What the painters read of the player's input, copied from the mouse model.
void GameScene::fill_painter_input() {
  PainterInput& p = painter_input_;
  p.selected = input_.selection_.flags();
  p.team.assign(input_.teams_.begin(), input_.teams_.end());
  p.selected_building = input_.selected_building_;
  p.placing_type = input_.place_type_;
  int cx = 0, cy = 0;
  if (input_.place_type_ >= 0) input_.placement_cell(cx, cy);
  p.cursor_cell = Cellxy{cx, cy};
  p.sw_armed = input_.sw_mode_;
  p.sw_type = input_.sw_type_;
  p.pick_by_art = static_cast<bool>(input_.art_hit_test_);
  if (!p.pick_building)
    p.pick_building = [this](int px, int py, bool by_art) { return input_.pick_building(px, py, by_art); };
  p.dragging = input_.selection_box(p.drag_x0, p.drag_y0, p.drag_x1, p.drag_y1);
}

}  // namespace qv7engine

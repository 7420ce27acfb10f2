// The game-flow self-check's view on a cell: the camera the player would scroll to.
#include "engine/world/iso_project.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

void GameScene::gf_center_cell(int x, int y) {
  const qv7assets::MapCell* cell = assets_.map.at(x, y);
  const ScreenPos p = qv7engine::cell_to_screen(x, y, cell != nullptr ? cell->level : 0, 60, 30, 15);
  camera_.x = view_w_ / 2 - p.first - 30;
  camera_.y = kWinH / 2 - p.second - 15;
}

}  // namespace qv7engine

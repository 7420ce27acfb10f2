// The scene's voxel pre-render worker: started once the match's vehicle art list is complete,
// stopped and joined first thing at teardown.
#include "game/paint/vxl_prewarm_start.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

void GameScene::start_vxl_prewarm() {
  if (prewarm_thread_.joinable()) return;
  prewarm_thread_ = start_vxl_prewarm_worker(world_, prewarm_vehicles_, prewarm_stop_);
}

}  // namespace qv7engine

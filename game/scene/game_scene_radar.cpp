// The sidebar's radar panel as the player uses it: when it is live, which map cell a point of it
// shows, and what a press on it does.
#include <cstddef>
#include <vector>

#include "engine/commands/command.h"
#include "engine/world/mission.h"
#include "game/interface/operational_radar.h"
#include "game/interface/radar_panel.h"
#include "game/presentation/pres_radar.h"
#include "game/scene/game_scene.h"
#include "render/pres_state.h"

namespace qv7engine {

// The panel's sprite still plays its opening frames after the radar came online.
bool GameScene::radar_panel_opening() const {
  return qv7engine::radar_panel_opening(building_assets_.sb_radar.frame_count(), building_assets_.has_radar,
                                        g_radar != nullptr, g_pres_tick, g_radar_online_since);
}

bool GameScene::radar_active() const {
  if (!world_.shroud_any_) return false;
  if (!house_owns_operational_radar(world_, building_assets_, local_house_)) return false;
  return !radar_panel_opening();
}

bool GameScene::radar_cell_at(int x, int y, int& cx, int& cy) const {
  if (g_radar != nullptr && g_radar->ready_) return radar_minimap_cell(*g_radar, x, y, cx, cy);
  return radar_grid_cell(sidebar_layout_.radar, world_.grid_w_, world_.grid_h_, x, y, cx, cy);
}

bool GameScene::radar_click(const InputEvent& ev) {
  if (!sidebar_layout_.radar.contains(ev.x, ev.y)) return false;
  if (!world_.shroud_any_) return true;
  if (!house_owns_operational_radar(world_, building_assets_, local_house_)) return true;
  if (radar_panel_opening()) return true;
  int cx = 0, cy = 0;
  if (!radar_cell_at(ev.x, ev.y, cx, cy)) return true;
  bool order = false;
  const std::vector<Unit>& units = world_.units();
  for (std::size_t i = 0; i < units.size() && !order; ++i) {
    const Unit& u = units[i];
    order = input_.selection_.selected(static_cast<int>(i)) &&
            world_.can_command(world_.local_house_, u.house) && u.alive_not_dying();
  }
  // On a touch screen a tap on the radar looks there; only the MOVE mode sends units.
  if (order && ev.touch) {
    order = touch_sticky_alt_;
    touch_sticky_alt_ = false;
  }
  if (order) {
    issue(make_mega(world_, input_.selection_.ids(), static_cast<std::int8_t>(kMissionMove), Target{},
                    Target::cell(cx, cy)));
    return true;
  }
  if (ev.touch) touch_sticky_alt_ = false;
  input_.center_on_cell(cx, cy, 0);
  return true;
}

// A two-finger pan over the live radar moves the view to the cell under the fingers.
void GameScene::radar_pan(const InputEvent& ev) {
  int cx = 0, cy = 0;
  if (sidebar_layout_.radar.contains(ev.x, ev.y) && radar_active() && radar_cell_at(ev.x, ev.y, cx, cy))
    input_.center_on_cell(cx, cy, 0);
}

}  // namespace qv7engine

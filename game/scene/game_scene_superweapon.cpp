// Firing a superweapon takes two steps of the local player: a ready button of the sidebar arms
// it, the next target click on the map fires it. The leap gate takes two target clicks, the
// cell whose units move and the cell they arrive at.
#include <utility>

#include "game/scene/game_scene.h"

namespace qv7engine {

void GameScene::w2_arm_sw(SuperweaponType type) {
  armed_sw_ = type;
  sw_source_x_ = sw_source_y_ = -1;
  input_.sw_mode_ = true;
  input_.sw_type_ = static_cast<int>(type);
  input_.sw_phase_ = 0;
  interface_eva("EVA_SelectTarget");
}

// No readiness check here: a shot of a weapon that lost its charge is refused when applied.
void GameScene::w2_sw_target(int x, int y) {
  SuperweaponType kind = armed_sw_;
  if (kind == SuperweaponType::None) {
    const HouseSuperweapon* first = world_.sw_state(local_house_);
    if (first == nullptr) return;
    kind = first->type;
  }
  Command c;
  c.type = EventType::SpecialPlace;
  c.value = static_cast<std::int32_t>(kind);
  if (kind == SuperweaponType::ChronoSphere) {
    if (sw_source_x_ == -1 && sw_source_y_ == -1) {
      sw_source_x_ = x;
      sw_source_y_ = y;
      input_.sw_mode_ = true;
      input_.sw_type_ = static_cast<int>(armed_sw_);
      input_.sw_phase_ = 1;
      return;
    }
    c.cells = {static_cast<std::int16_t>(sw_source_x_), static_cast<std::int16_t>(sw_source_y_),
               static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  } else {
    c.cells = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), -1, -1};
  }
  issue(std::move(c));
  armed_sw_ = SuperweaponType::None;
  sw_source_x_ = sw_source_y_ = -1;
}

}  // namespace qv7engine

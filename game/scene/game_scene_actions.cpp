// What the mouse model gathered during a frame that becomes orders: a delayed deploy, repair,
// power and sell clicks on the player's structures, the placement of a finished structure and a
// superweapon's target. Taken once per rendered frame after the logic frames.
#include <cstddef>
#include <utility>

#include "engine/world/building_lookup.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

constexpr Rtti kActionsBuildingType = 7;

}  // namespace

void GameScene::take_interface_actions() {
  actions_ = std::exchange(input_.actions_, InputActions{});
  int own = 0;
  for (const Building& b : world_.buildings())
    if (b.house == local_house_ && building_standing(b)) ++own;
  input_.own_buildings_ = own;
  if (own == 0) {
    input_.set_repair_mode(0);
    input_.set_sell_mode(0);
  }
  const InputActions& a = actions_;
  const std::vector<Building>& buildings = world_.buildings();
  if (a.deploy_now) deploy_selected();
  if (a.repair_click) issue(make_building_event(EventType::Repair, a.repair_building));
  if (a.power_click && a.power_building >= 0 && static_cast<std::size_t>(a.power_building) < buildings.size()) {
    const bool off = buildings[static_cast<std::size_t>(a.power_building)].powered_down;
    issue(make_building_event(off ? EventType::PowerOn : EventType::PowerOff, a.power_building));
  }
  if (a.sell_click) issue(make_building_event(EventType::Sell, a.sell_building));
  if (a.place_click) {
    // Only the structure that is finished in its queue goes down, and only where it may stand.
    const int type = input_.place_type_;
    const HouseEcon* e = world_.econ(local_house_);
    const ProductionState* lq = e != nullptr ? &e->queues[place_category_ == 1 ? QueueCat::Defense : QueueCat::Structure]
                                             : nullptr;
    if (type >= 0 && static_cast<std::size_t>(type) < building_assets_.types.size() && lq != nullptr &&
        lq->item == type && lq->ready && world_.econ_placement(local_house_, type, a.place_x, a.place_y).ok) {
      Command c = make_type_event(EventType::Place, kActionsBuildingType, type, 0);
      c.cells[0] = static_cast<std::int16_t>(a.place_x);
      c.cells[1] = static_cast<std::int16_t>(a.place_y);
      issue(std::move(c));
      input_.cancel_placement();
      if (!no_audio_ && audio_.mixer) (void)audio_.mixer->play("PlaceBuilding", 0.0);
    }
  }
  if (a.sw_target_set) w2_sw_target(a.sw_target_x, a.sw_target_y);
}

}  // namespace qv7engine

// The scene's command host: production and placement orders of any house reach the World's
// economy through the queue of their item, the local player's selection notices are kept for
// the campaign runtime; and the two scene operations that make such commands.
#include <cstddef>
#include <utility>

#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

constexpr Rtti kCmdHostBuildingType = 7;
constexpr Rtti kCmdHostAircraftType = 3;
constexpr Rtti kCmdHostVehicleType = 40;
constexpr Rtti kCmdHostInfantryType = 16;

QueueCat cmd_host_building_queue(const BuildingAssets& assets, int index) {
  const auto i = static_cast<std::size_t>(index);
  return i < assets.combat.size() && assets.combat[i] != 0 ? QueueCat::Defense : QueueCat::Structure;
}

}  // namespace

QueueCat unit_production_queue(const UnitTypeDef& t) {
  if (t.aircraft) return QueueCat::Aircraft;
  if (t.naval) return QueueCat::Naval;
  if (t.kind == kUnitKindVehicle) return QueueCat::Vehicle;
  return QueueCat::Infantry;
}

// The queue an item of `house` is built in; false for an index outside its table.
bool GameScene::cmd_host_queue_of(int house, Rtti rtti, int index, QueueCat& queue) {
  if (index < 0) return false;
  if (rtti == kCmdHostBuildingType) {
    if (static_cast<std::size_t>(index) >= building_assets_.types.size()) return false;
    queue = cmd_host_building_queue(building_assets_, index);
    return true;
  }
  const UnitRoster& roster = roster_of_house(house);
  if (static_cast<std::size_t>(index) >= roster.types.size()) return false;
  queue = unit_production_queue(roster.types[static_cast<std::size_t>(index)]);
  return true;
}

// The local player's roster, else the house's own, loaded on its first use.
UnitRoster& GameScene::roster_of_house(int house) {
  if (house == local_house_) return player_roster_;
  for (auto& [h, roster] : extra_rosters_)
    if (h == house) return roster;
  return load_extra_roster(house);
}

// Whether `index` is the item being built in `queue` of a house that has an economy.
bool GameScene::cmd_host_is_current(int house, QueueCat queue, int index) const {
  const HouseEcon* e = world_.econ(house);
  return e != nullptr && e->queues[queue].item == index;
}

const OrderRules* GameScene::SceneCmdHost::order_rules() { return &scene_.input_.order_rules_; }

void GameScene::SceneCmdHost::produce(int house, Rtti rtti, int index, bool) {
  QueueCat q{};
  if (scene_.cmd_host_queue_of(house, rtti, index, q)) (void)scene_.world_.econ_produce(house, q, index);
}

void GameScene::SceneCmdHost::suspend(int house, Rtti rtti, int index, bool) {
  QueueCat q{};
  if (scene_.cmd_host_queue_of(house, rtti, index, q) && scene_.cmd_host_is_current(house, q, index))
    (void)scene_.world_.econ_suspend(house, q);
}

void GameScene::SceneCmdHost::abandon(int house, Rtti rtti, int index, bool) {
  QueueCat q{};
  if (scene_.cmd_host_queue_of(house, rtti, index, q)) (void)scene_.world_.econ_abandon(house, q, index, false);
}

void GameScene::SceneCmdHost::abandon_all(int house, Rtti rtti, int index, bool) {
  QueueCat q{};
  if (scene_.cmd_host_queue_of(house, rtti, index, q)) (void)scene_.world_.econ_abandon(house, q, index, true);
}

// The class is not consulted: only buildings are placed.
void GameScene::SceneCmdHost::place(int house, Rtti, int index, int x, int y) {
  QueueCat q{};
  if (scene_.cmd_host_queue_of(house, kCmdHostBuildingType, index, q) && scene_.cmd_host_is_current(house, q, index))
    (void)scene_.world_.econ_place(house, q, x, y);
}

// Ids come from logs and peers: one beyond the unit table names no unit and must not grow the
// list without bound.
void GameScene::SceneCmdHost::selection_notify(int house, const std::vector<std::int32_t>& ids) {
  if (house != scene_.local_house_) return;
  Selection& sel = scene_.notified_selection_;
  sel.clear();
  const std::size_t units = scene_.world_.units().size();
  for (const std::int32_t id : ids)
    if (id >= 0 && static_cast<std::size_t>(id) < units) sel.set(id, true);
}

void GameScene::SceneCmdHost::diplomacy(int house, int other, AllyChange change) {
  scene_.mp_on_diplomacy(house, other, change);
}

void GameScene::SceneCmdHost::destructed(int) {}

void GameScene::issue_type_event(EventType kind, bool building, int index) {
  Rtti rtti = kCmdHostVehicleType;
  int flag = 0;
  if (building) {
    rtti = kCmdHostBuildingType;
  } else if (index >= 0 && static_cast<std::size_t>(index) < player_roster_.types.size()) {
    const UnitTypeDef& t = player_roster_.types[static_cast<std::size_t>(index)];
    flag = t.combat.naval ? 1 : 0;
    rtti = t.aircraft ? kCmdHostAircraftType : t.kind == kUnitKindVehicle ? kCmdHostVehicleType : kCmdHostInfantryType;
  }
  issue(make_type_event(kind, rtti, index, flag));
}

void GameScene::select_notify_tick() {
  if (!campaign_ || replaying_) return;
  input_.selection_.prune(world_);
  std::vector<int> ids = input_.selection_.ids();
  if (ids == sent_selection_) return;
  sent_selection_ = ids;
  Command c;
  c.type = EventType::SelectNotify;
  c.ids.assign(ids.begin(), ids.end());
  issue(std::move(c));
}

}  // namespace qv7engine

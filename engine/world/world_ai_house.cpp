// Computer houses: enabling one with its configuration, seeding its plan from the map's base
// nodes, handing plan links over on capture, and what other subsystems ask about them.
#include "engine/world/world.h"

namespace qv7engine {

namespace {

constexpr std::uint32_t kAiSeedDefault = 0x2545F491u;

// Returns the squared distance, which is enough for comparing and needs no root. Widening before
// the subtraction keeps the difference of two far-apart coordinates from overflowing 32 bits.
std::int64_t ai_house_dist2(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  const std::int64_t dx = std::int64_t{x0} - x1;
  const std::int64_t dy = std::int64_t{y0} - y1;
  return dx * dx + dy * dy;
}

}  // namespace

// Calling this again for an enabled house starts its computer state afresh: plan, teams, timers
// and both random streams. Money and queues are reset only if the economy was not yet active.
void World::enable_ai_house(int house, AiHouseConfig config) {
  if (house < 0) return;
  const std::size_t k = static_cast<std::size_t>(house);
  // The list may be resized here, so the record is looked up only afterwards. For the same reason
  // a pointer from ai_state should not be kept across this call.
  if (ai_houses_.size() <= k) ai_houses_.resize(k + 1);
  HouseAiRec& rec = ai_houses_[k];
  rec.config = std::move(config);
  rec.enabled = true;

  AiBaseState& base = rec.base;
  base.difficulty = 1;
  base.think_timer = 0;
  base.think_interval = 0;
  base.nodes.clear();
  base.repair_timer = 0;
  base.queue_node = {-1, -1};
  base.next_node_id = 0;
  base.money_building = -1;
  base.money_unit = -1;
  rec.teams.clear();
  rec.team_timer = 0;
  rec.autocreate_timer = 0;
  rec.teams_created = 0;

  const auto stream = static_cast<std::uint32_t>(house);
  // The two streams take different numbers, 3 and 103 for house 2, so plan draws and team draws do
  // not follow the same sequence. The same house always gets the same seeds.
  base.rng = session_stream_seed(kAiSeedDefault, stream + 1);
  rec.team_rng = session_stream_seed(kAiSeedDefault, stream + 101);
  rec.triggers = make_trigger_state(rec.config->team.aimd);
  base.difficulty = rec.config->difficulty;

  HouseEcon& econ = econ_slot(house);
  // An economy already running keeps its wallet and its production; only an inactive one receives
  // the starting credits and empty queues.
  if (!econ.active) {
    for (ProductionState& q : econ.queues.q) q = ProductionState{};
    econ.wallet = rec.config->start_credits;
    for (auto& items : econ.waiting) items.clear();
    econ.held = 0;
  }
  // Each queue carries its own credits field, so all of them must be brought level with the
  // wallet, whichever way the wallet was set.
  for (ProductionState& q : econ.queues.q) q.credits = econ.wallet;
  ai_any_ = true;
}

// Replaces the plan and ties standing buildings to it. An empty list is ignored and leaves the
// present plan alone. Incoming ids and links are overwritten: the id becomes the index, and new
// ids continue from the plan's size.
void World::set_ai_base_nodes(int house, const std::vector<PlannedNode>& nodes) {
  if (!ai_enabled(house) || nodes.empty()) return;
  AiBaseState& base = ai_houses_[static_cast<std::size_t>(house)].base;
  base.nodes = nodes;
  for (std::size_t i = 0; i < base.nodes.size(); ++i) {
    base.nodes[i].id = static_cast<std::int32_t>(i);
    base.nodes[i].building = -1;
    base.nodes[i].rebuild = false;
  }
  base.next_node_id = static_cast<std::int32_t>(base.nodes.size());
  // Buildings claim nodes in index order, each taking the nearest free node of its type. With
  // nodes at (10,10) and (20,10), a building at (18,10) compares 64 with 4, takes the second and
  // moves it to (18,10).
  for (std::size_t b = 0; b < buildings_.size(); ++b) {
    const Building& s = buildings_[b];
    if (!s.alive || s.state == kBuildingDestroyed || s.house != house) continue;
    PlannedNode* best = nullptr;
    std::int64_t best_d = 0;
    for (PlannedNode& n : base.nodes) {
      if (n.type != s.type || n.building != -1) continue;
      const std::int64_t d = ai_house_dist2(n.x, n.y, s.cell_x, s.cell_y);
      // The strict comparison leaves a tie with the node that comes first in the plan.
      if (best == nullptr || d < best_d) {
        best = &n;
        best_d = d;
      }
    }
    if (best == nullptr) continue;
    best->building = static_cast<std::int32_t>(b);
    best->x = s.cell_x;
    best->y = s.cell_y;
  }
}

const AiBaseState* World::ai_state(int house) const {
  return ai_enabled(house) ? &ai_houses_[static_cast<std::size_t>(house)].base : nullptr;
}

double World::ai_credits(int house) const {
  if (!ai_enabled(house) || static_cast<std::size_t>(house) >= econ_.size()) return 0;
  return econ_[static_cast<std::size_t>(house)].wallet;
}

// Only 0 and 1 are accepted, the first two queues. A return of -1 also covers a bad argument or a
// house that is not enabled.
int World::ai_producing(int house, int which) const {
  if (which != 0 && which != 1) return -1;
  if (!ai_enabled(house) || static_cast<std::size_t>(house) >= econ_.size()) return -1;
  return econ_[static_cast<std::size_t>(house)].queues[which].item;
}

// Shifts by two to reach the unit queues: 0 asks for the infantry queue, 1 for the one
// ai_start_unit uses for all other units.
int World::ai_unit_producing(int house, int which) const {
  if (which != 0 && which != 1) return -1;
  if (!ai_enabled(house) || static_cast<std::size_t>(house) >= econ_.size()) return -1;
  return econ_[static_cast<std::size_t>(house)].queues[2 + which].item;
}

bool World::ai_counted_building(const Building& b, int house) const {
  return b.alive && b.house == house && b.state != kBuildingDestroyed && !building_insignificant(b);
}

bool World::ai_house_alive(int house) const {
  for (const Building& b : buildings_)
    if (ai_counted_building(b, house)) return true;
  for (const Unit& u : units_)
    if (u.house == house && u.alive_not_dying()) return true;
  return false;
}

// A construction yard wins wherever it stands in the list; otherwise the first counted building is
// used, and a unit only when no building counts. On false, x and y are left as they were.
bool World::ai_base_centre(int house, int& x, int& y) const {
  const auto& types = building_types();
  const Building* first = nullptr;
  for (const Building& b : buildings_) {
    if (!ai_counted_building(b, house)) continue;
    if (b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
        types[static_cast<std::size_t>(b.type)].construction_yard) {
      first = &b;
      break;
    }
    if (first == nullptr) first = &b;
  }
  if (first != nullptr) {
    x = first->cell_x;
    y = first->cell_y;
    return true;
  }
  for (const Unit& u : units_) {
    if (u.house != house || !u.alive_not_dying()) continue;
    x = u.cell_x;
    y = u.cell_y;
    return true;
  }
  return false;
}

// A house number outside the range counts as out. With victory checking off, the answer rests on
// whether the house still has a counted building or a living unit.
bool World::ai_house_out(int house) const {
  if (house < 0 || house >= house_count()) return true;
  if (!victory_enabled_) return !ai_house_alive(house);
  return house_defeated(house);
}

void World::ai_resync_captured_building(int building, int old_owner, int new_owner) {
  if (!valid_building(building)) return;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  for (std::size_t h = 0; h < ai_houses_.size(); ++h) {
    HouseAiRec& rec = ai_houses_[h];
    if (!rec.enabled) continue;
    const int house = static_cast<int>(h);
    if (house == old_owner) {
      // There is no early exit, so every node linked to the building is released and marked for
      // rebuilding.
      for (PlannedNode& n : rec.base.nodes)
        if (n.building == building) {
          n.building = -1;
          n.rebuild = true;
        }
    } else if (house == new_owner) {
      // The new owner takes the first free node of the type in plan order, not the nearest. If
      // none is free, its plan stays unchanged.
      for (PlannedNode& n : rec.base.nodes) {
        if (n.type != b.type || n.building != -1) continue;
        n.building = building;
        n.rebuild = false;
        n.x = b.cell_x;
        n.y = b.cell_y;
        break;
      }
    }
  }
}

}  // namespace qv7engine

// The numeric probe map: a flat census of the match (units and buildings per house and type,
// the selection, the local queues, credits, outcomes, art problems) and of the interface state.
// The driver adds its entries only under keys the probe itself did not write, so this map is
// the fallback for old scripts and never overrides the probe. Counting keys start from the
// map's 0 and so are absent when nothing was counted.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

bool probe_map_live(const Unit& u) { return u.alive && u.death_clock < 0; }

bool probe_map_moving(const Unit& u) {
  return !u.path.empty() && u.path_step >= 0 && static_cast<std::size_t>(u.path_step) < u.path.size();
}

// Credits as scripts compare them: rounded to the nearest integer, halves away from zero.
std::int64_t probe_map_credits(double credits) { return std::llround(credits); }

std::string probe_map_key(const char* prefix, int number) { return prefix + std::to_string(number); }

}  // namespace

void GameScene::probe(std::map<std::string, std::int64_t>& values) {
  const std::vector<Unit>& units = world_.units();
  const std::vector<Building>& buildings = world_.buildings();
  const Selection& selection = input_.selection_;
  const int local = local_house_;

  // The interface.
  values["scene.game"] = 1;
  values["credits"] = probe_map_credits(world_.credits(local));
  values["local_house"] = local;
  values["tab"] = current_tab_;
  values["mode"] = static_cast<int>(input_.base_mode_);
  values["placing"] = input_.place_type_ >= 0 ? 1 : 0;
  values["sw_armed"] = input_.sw_mode_ ? 1 : 0;
  values["menu"] = menu_.open ? 1 : 0;
  values["dialog"] = save_dialog_.is_open ? 1 : 0;
  values["selb"] = input_.selected_building_;
  const bool over_sidebar = sidebar_shown_ && sidebar_layout_.panel.contains(pointer_x_, pointer_y_);
  values["cursor"] = over_sidebar ? 0 : static_cast<int>(input_.action_at(pointer_x_, pointer_y_));
  values["radar"] = radar_active() ? 1 : 0;
  values["cam_x"] = camera_.x;
  values["cam_y"] = camera_.y;

  // Units.
  std::int64_t selected = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!probe_map_live(u)) continue;
    const bool moving = probe_map_moving(u);
    if (selection.selected(static_cast<int>(i))) {
      ++selected;
      if (moving) ++values["sel.moving"];
    }
    std::string owner = probe_map_key("units.", u.house);
    ++values[owner];
    owner += '.';
    owner += u.type_name;
    ++values[owner];
    if (moving) ++values[probe_map_key("moving.", u.house)];
  }
  values["sel"] = selected;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!selection.selected(static_cast<int>(i)) || !probe_map_live(units[i])) continue;
    values["sel.cx"] = units[i].cell_x;
    values["sel.cy"] = units[i].cell_y;
    break;
  }
  for (const Unit& u : units) {
    if (!probe_map_live(u) || u.carrier >= 0 || u.house != local) continue;
    values["own.cx"] = u.cell_x;
    values["own.cy"] = u.cell_y;
    break;
  }

  // Standing buildings.
  const std::vector<BuildingTypeDef>& types = world_.building_types();
  for (const Building& b : buildings) {
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    std::string owner = probe_map_key("bld.", b.house);
    ++values[owner];
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    owner += '.';
    owner += types[static_cast<std::size_t>(b.type)].name;
    ++values[owner];
  }

  // Outcomes and the local house's production.
  const int houses = world_.house_count();
  for (int h = 0; h < houses; ++h)
    if (world_.house_defeated(h)) values[probe_map_key("defeated.", h)] = 1;
  values["win_team"] = world_.winning_team();
  const HouseEcon* econ = world_.econ(local);
  if (econ != nullptr) {
    const ProductionQueues& q = econ->queues;
    values["q.structure"] = q[QueueCat::Structure].item;
    values["q.structure.ready"] = q[QueueCat::Structure].ready ? 1 : 0;
    values["q.infantry"] = q[QueueCat::Infantry].item;
    values["q.vehicle"] = q[QueueCat::Vehicle].item;
    values["q.structure.stage"] = q[QueueCat::Structure].step;
    values["q.infantry.stage"] = q[QueueCat::Infantry].step;
    values["held"] = econ->held;
    for (int c = 0; c < kQueueCount; ++c)
      values[probe_map_key("backlog.", c)] = static_cast<std::int64_t>(econ->waiting[static_cast<std::size_t>(c)].size());
  } else {
    values["q.structure"] = -1;
    values["q.structure.ready"] = 0;
    values["q.infantry"] = -1;
    values["q.vehicle"] = -1;
    values["q.structure.stage"] = 0;
    values["q.infantry.stage"] = 0;
    values["held"] = 0;
  }

  // Every house's credits, queue readiness and outcome.
  for (int h = 0; h < houses; ++h) {
    values[probe_map_key("credits.", h)] = probe_map_credits(world_.credits(h));
    if (const HouseEcon* e = world_.econ(h)) {
      values[probe_map_key("qready.", h)] = e->queues[QueueCat::Structure].ready ? 1 : 0;
      values[probe_map_key("qinf.", h)] = e->queues[QueueCat::Infantry].item;
    }
    const std::vector<std::int32_t>& outcomes = world_.house_outcome_;
    if (static_cast<std::size_t>(h) < outcomes.size() && outcomes[static_cast<std::size_t>(h)] != 0)
      values[probe_map_key("outcome.", h)] = outcomes[static_cast<std::size_t>(h)];
  }

  // The first own building, dying or not: a script that just destroyed it still finds where it
  // stood.
  for (const Building& b : buildings) {
    if (!b.alive || b.house != local) continue;
    values["bld0.cx"] = b.cell_x;
    values["bld0.cy"] = b.cell_y;
    break;
  }
  if (campaign_) values["campaign.outcome"] = campaign_->end_.outcome;

  // Art problems.
  const std::vector<BuildingArt>& art = building_assets_.art;
  for (const Building& b : buildings) {
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= art.size()) continue;
    const BuildingArt& a = art[static_cast<std::size_t>(b.type)];
    if (a.invisible)
      ++values["art.invisible"];
    else if (!a.has_main)
      ++values["art.missing"];
  }
  values["art.dressing_missing"] = map_dressing_.missing_art_;

  // Units by image, and those of them in the air.
  for (const Unit& u : units) {
    if (!probe_map_live(u)) continue;
    std::string key = "img." + u.type_name;
    ++values[key];
    if (u.flier && u.altitude > 0) {
      key += ".air";
      ++values[key];
    }
  }
}

}  // namespace qv7engine

// The game-flow self-check's base building: the player's construction vehicle deployed with two
// clicks, and a power plant built from the sidebar and placed beside the yard.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/world/building_placement.h"
#include "engine/world/world.h"
#include "game/scene/game_scene.h"
#include "play/gf_play_steps.h"
#include "render/sidebar_layout.h"

namespace gfplay {

namespace {

constexpr int kGfDeployFrames = 900;
constexpr int kGfBuildFrames = 3000;
constexpr int kGfSiteRings = 8;

// The sidebar slot showing the building type of that rules name, or null.
const qv7engine::CameoSlot* gf_deploy_cameo(qv7engine::GameScene& scene, const std::string& type) {
  const auto& types = scene.building_assets().types;
  for (const qv7engine::CameoSlot& slot : scene.sidebar_layout().slots) {
    if (slot.item < 0 || static_cast<std::size_t>(slot.item) >= types.size()) continue;
    if (types[static_cast<std::size_t>(slot.item)].name == type) return &slot;
  }
  return nullptr;
}

// The structure queue of the local house holds a finished item waiting for its site.
bool gf_deploy_structure_ready(const qv7engine::GameScene& scene) {
  const qv7engine::HouseEcon* econ = scene.world().econ(scene.local_house());
  if (econ == nullptr) return false;
  const qv7engine::ProductionState& q = econ->queues[0];
  return q.item >= 0 && q.ready;
}

// The building tables' last type of that rules name, or -1.
int gf_deploy_type_index(const qv7engine::World& world, const std::string& name) {
  const auto& types = world.building_types();
  int found = -1;
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i].name == name) found = static_cast<int>(i);
  return found;
}

void gf_deploy_line(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// The tab of the structures, listed afresh.
void gf_deploy_refresh_tab(qv7engine::GameScene& scene) { scene.switch_tab(0); }

// Tries the sites in square rings around the cell right of the yard; true once a click there
// placed the plant.
bool gf_deploy_place(qv7engine::GameScene& scene, const qv7engine::Building& yard, int type,
                     const std::string& name) {
  qv7engine::World& world = scene.world();
  const qv7engine::BuildingTypeDef& def = world.building_types()[static_cast<std::size_t>(type)];
  const int before = count_buildings(world, name);
  const int ox = yard.cell_x + yard.width + 1;
  const int oy = yard.cell_y;
  for (int r = 0; r <= kGfSiteRings; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const int x = ox + dx, y = oy + dy;
        if (!world.econ_placement(0, type, x, y).ok) continue;
        click_cell(scene, x + def.foundation_w / 2, y + def.foundation_h / 2);
        if (count_buildings(world, name) > before) {
          gf_deploy_line("gf_play placed " + name + " near (" + std::to_string(x) + "," + std::to_string(y) + ")\n");
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

int deploy_player_mcv(Ctx& ctx, qv7engine::GameScene& scene) {
  qv7engine::World& world = scene.world();
  int mcv = -1;
  for (std::size_t i = 0; i < world.units().size(); ++i) {
    const qv7engine::Unit& u = world.units()[i];
    // Live and not dying: a deployed vehicle's record stays behind, dead, in its slot.
    if (u.house == 0 && u.alive && u.death_clock < 0 && world.is_mcv(static_cast<int>(i))) {
      mcv = static_cast<int>(i);
      break;
    }
  }
  if (!ctx.check(mcv >= 0, "player has an MCV")) return -1;
  const int cx = world.units()[static_cast<std::size_t>(mcv)].cell_x;
  const int cy = world.units()[static_cast<std::size_t>(mcv)].cell_y;
  click_cell(scene, cx, cy);
  ctx.check(scene.input().selection_.selected(mcv), "click selects the MCV");
  run_updates(scene, 10);
  click_cell(scene, cx, cy);
  // A unit record keeps its slot when it dies, yet the list is checked before each read.
  const bool gone = static_cast<std::size_t>(mcv) >= world.units().size() ||
                    !world.units()[static_cast<std::size_t>(mcv)].alive;
  ctx.check(gone || world.unit_mission(mcv) != 0, "clicking the selected MCV orders the deploy");
  for (int f = 0; f < kGfDeployFrames; ++f) {
    scene.update(kFrameSeconds);
    if (f % 60 == 0 && static_cast<std::size_t>(mcv) < world.units().size()) {
      const qv7engine::Unit& u = world.units()[static_cast<std::size_t>(mcv)];
      const bool moving = u.path_step >= 0 && static_cast<std::size_t>(u.path_step) < u.path.size();
      char line[256];
      std::snprintf(line, sizeof line,
                    "gf_play mcv f=%d alive=%d mission=%d cell=(%d,%d) facing=%d moving=%d frozen=%d "
                    "buildings0=%d\n",
                    f, u.alive ? 1 : 0, world.unit_mission(mcv), u.cell_x, u.cell_y, u.facing, moving ? 1 : 0,
                    u.frozen ? 1 : 0, count_buildings(world));
      gf_deploy_line(line);
    }
    const int yard = find_yard(world, 0);
    if (yard >= 0) {
      const qv7engine::Building& b = world.buildings()[static_cast<std::size_t>(yard)];
      gf_deploy_line("gf_play deployed f=" + std::to_string(f) + " conyard=" +
                     world.building_types()[static_cast<std::size_t>(b.type)].name + " at (" +
                     std::to_string(b.cell_x) + "," + std::to_string(b.cell_y) + ")\n");
      return yard;
    }
  }
  return -1;
}

void build_power_plant(Ctx& ctx, qv7engine::GameScene& scene, int yard_index) {
  qv7engine::World& world = scene.world();
  const std::string plant = world.house_side(0) == 1 ? "NAPOWR" : "GAPOWR";
  bool placed = false;
  if (scene.current_tab() != 0) gf_deploy_refresh_tab(scene);
  const qv7engine::CameoSlot* cameo = gf_deploy_cameo(scene, plant);
  if (cameo == nullptr) {
    ctx.check(false, plant + " cameo on the sidebar");
  } else {
    click_sidebar(scene, cameo->rect.x, cameo->rect.y, cameo->rect.w, cameo->rect.h);
    int n = 0;
    while (!gf_deploy_structure_ready(scene) && n < kGfBuildFrames) {
      scene.update(kFrameSeconds);
      ++n;
    }
    if (ctx.check(gf_deploy_structure_ready(scene), plant + " finished building (f=" + std::to_string(n) + ")")) {
      gf_deploy_refresh_tab(scene);
      if (const qv7engine::CameoSlot* again = gf_deploy_cameo(scene, plant))
        click_sidebar(scene, again->rect.x, again->rect.y, again->rect.w, again->rect.h);
      const int type = gf_deploy_type_index(world, plant);
      // The yard is copied: a placement may grow the building list under a reference.
      if (type >= 0 && static_cast<std::size_t>(yard_index) < world.buildings().size()) {
        const qv7engine::Building yard = world.buildings()[static_cast<std::size_t>(yard_index)];
        placed = gf_deploy_place(scene, yard, type, plant);
      }
      if (!placed) ctx.check(false, plant + " placed on the map");
    }
  }
  ctx.check(placed, "ConYard builds a power plant from the sidebar");
  run_updates(scene, 60);
  if (static_cast<std::size_t>(yard_index) < world.buildings().size()) {
    const qv7engine::Building& yard = world.buildings()[static_cast<std::size_t>(yard_index)];
    scene.gf_center_cell(yard.cell_x + 2, yard.cell_y + 1);
  }
  ctx.shot(scene, "gf_built.png");
}

}  // namespace gfplay

/*
 * Builds a skirmish from the command line, steps it in fixed frames and writes a PNG at each
 * requested match time. The run function owns the platform, the scene and the loop; the stage
 * functions place units, give orders and find points to look at. The loop and centre_on_player
 * share a remembered camera, which is put back into the scene after each update once the action
 * has started. The base script is driven by build_step, called once a frame, with its progress
 * kept in a static counter.
 */
#include "play/pres_harness.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <memory>
#include <string>

#include "app/capture.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/production.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/assets/startup_load.h"
#include "game/scene/game_scene.h"
#include "play/pres_stage.h"
#include "render/pres_log.h"
#include "render/pres_map.h"
#include "render/pres_state.h"

namespace qv7engine {

int PresHarness::cam_x_ = 0;
int PresHarness::cam_y_ = 0;
int PresHarness::step_ = 0;

namespace {

constexpr double kShotFrame = 1.0 / 15;
constexpr double kShotStart = 0.5;  // the staged action starts at this match time
constexpr int kShotPeekRadius = 9;
constexpr int kShotViewRadius = 10;

// The dressing object to peek at: the first overlay, or the first civilian structure ("civ"), or
// the first terrain object (any other kind); null when there is none.
const PresMap::Obj* peek_target(const PresMap& dressing, const std::string& kind) {
  // The pointer leads into the dressing's own list, so the loop in run looks it up again on each
  // frame.
  if (kind == "overlay") return dressing.overlays_.empty() ? nullptr : &dressing.overlays_.front();
  const std::string prefix = kind == "civ" ? "civ:" : "terr:";
  for (const PresMap::Obj& o : dressing.terrain_)
    if (o.key.rfind(prefix, 0) == 0) return &o;
  return nullptr;
}

// Sets every index, passing false for dead units and those of other houses, so they drop out of
// the selection when this is run again each frame.
void select_own_units(GameScene& scene) {
  const std::vector<Unit>& units = scene.world().units();
  for (std::size_t i = 0; i < units.size(); ++i)
    scene.input().selection_.set(int(i), units[i].house == 0 && units[i].alive);
}

}  // namespace

void PresHarness::centre_on_player(GameScene& scene, double k) {
  const World& world = scene.world();
  StagePoint own, enemy;
  // Without a point for house 0 the remembered camera stays as it was. Without an enemy the target
  // is house 0's own point, whatever k is. With own at (10,20), enemy at (30,40) and k = 0.5, the
  // target is (20,30).
  if (!stage_house_point(world, 0, -1, own)) return;
  StagePoint target = own;
  if (stage_house_point(world, -1, 0, enemy))
    target = {own.x + (enemy.x - own.x) * k, own.y + (enemy.y - own.y) * k};
  const StageCamera cam = stage_look_at(scene, target.x, target.y);
  cam_x_ = cam.x;
  cam_y_ = cam.y;
  std::fprintf(stderr, "[scene-shot] camera on cell (%g,%g) cam=%d,%d\n", target.x, target.y, cam.x, cam.y);
}

// Works as a small state machine over many frames. An idle queue gets the current type; a finished
// item of that type is placed; in other cases the call just waits. The counter moves on only when
// placement succeeds, so a failed attempt is repeated on the next frame. A type missing from the
// roster is skipped.
void PresHarness::build_step(GameScene& scene) {
  if (step_ >= int(std::size(kOrder))) return;
  const int type = roster_index(scene.building_assets(), kOrder[step_]);
  if (type < 0) {
    ++step_;
    return;
  }
  World& world = scene.world();
  const int house = scene.local_house();
  const HouseEcon* econ = world.econ(house);
  const ProductionState queue = econ ? econ->queues[QueueCat::Structure] : ProductionState{};
  if (!queue.busy()) {
    world.econ_produce(house, QueueCat::Structure, type);
  } else if (queue.item == type && queue.ready && stage_place_ready(scene, type)) {
    ++step_;
  }
}

void PresHarness::run(int argc, char** argv, int pos) {
  const SceneShotOptions o = parse_scene_shot_options(argc, argv, pos);
  cam_x_ = cam_y_ = step_ = 0;
  const std::string data_dir = with_trailing_slash(env_install_dir());
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data_dir, kRulesIniName);
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);

  Platform platform;
  platform.create("qv7engine --scene-shot", kSceneCanvasW, kSceneCanvasH, false);
  TextureCache cache(platform.renderer());

  const SkirmishConfig cfg = scene_shot_config(o, rules);
  g_pres_log_on = true;
  auto scene = std::make_unique<GameScene>(!o.audio, cfg);
  std::fprintf(stderr, "[scene-shot] map=%s houses=%zu script=%s\n", o.map.c_str(), cfg.slots.size(),
               o.script.c_str());
  for (const std::string& name : o.give) stage_give(*scene, name);
  std::vector<double> secs = o.secs;
  // The loop compares the time with the next entry only, so the times must rise. Given "5,2"
  // unsorted, the shot for 2 would be taken after the one for 5.
  std::sort(secs.begin(), secs.end());

  const bool fight = o.script == "fight", tanks = o.script == "tanks", build = o.script == "build";
  double t = 0;
  bool started = false;
  std::size_t next = 0;
  while (next < secs.size()) {
    // Runs once. After seven frames t is about 0.467 and after eight about 0.533, so staging
    // happens just before the ninth update. Shots due earlier show the match without the staged
    // action.
    if (t >= kShotStart && !started) {
      started = true;
      if (fight || tanks) {
        if (tanks) stage_spawn_tanks(*scene);
        stage_attack_orders(scene->world());
        centre_on_player(*scene, 0.5);
      } else {
        centre_on_player(*scene, 0);
      }
    }
    if (build) build_step(*scene);
    scene->update(kShotFrame);
    // Written after the update so that the held camera wins over any scrolling done in it. The
    // peek and view options come later in the frame and aim the view again, with view last.
    if (started) scene->input().camera_ = Camera{cam_x_, cam_y_};

    if (o.mouse_x >= 0) scene->set_pointer(o.mouse_x, o.mouse_y);
    if (!o.peek.empty() && g_map_dressing)
      if (const PresMap::Obj* obj = peek_target(*g_map_dressing, o.peek)) {
        scene->world().reveal_source(0, obj->x, obj->y, kShotPeekRadius);
        stage_look_at(*scene, obj->x, obj->y);
      }
    if (o.reveal) scene->world().reveal_all_house(0);
    if (o.view_x >= 0) {
      scene->world().reveal_source(0, o.view_x, o.view_y, kShotViewRadius);
      stage_look_at(*scene, o.view_x, o.view_y);
    }
    t += kShotFrame;
    if (o.select) select_own_units(*scene);

    // The small margin absorbs rounding: thirty additions of 1/15 may end just under 2.0, and the
    // shot would then slip by a frame. At most one shot is taken per frame, so equal times are
    // served on successive frames, and a time of 0 is served after the first update.
    if (t + 1e-9 >= secs[next]) {
      if (fight || tanks) {
        int n = 0;
        const StagePoint c = stage_action_centroid(scene->world(), n);
        std::fprintf(stderr, "[scene-shot] action centroid n=%d (%g,%g)\n", n, c.x, c.y);
        // With nothing to average, the camera stays where it was. Otherwise the new position is
        // also kept for the following frames.
        if (n > 0) {
          const StageCamera cam = stage_look_at(*scene, c.x, c.y);
          cam_x_ = cam.x;
          cam_y_ = cam.y;
        }
      }
      g_ui_w = scene->logical_width();
      g_ui_h = scene->logical_height();
      platform.set_logical_size(g_ui_w, g_ui_h);
      // Both passes draw the same match state, as no update runs between them.
      for (int pass = 0; pass < 2; ++pass) {
        platform.begin_frame();
        scene->render(platform, cache);
        platform.present();
      }
      const std::string name = scene_shot_name(o.prefix, secs[next]);
      capture_png(platform.renderer(), name);
      std::fprintf(stderr, "[scene-shot] wrote %s t=%g\n", name.c_str(), t);
      ++next;
    }
  }
  for (const std::string& line : g_pres_log) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  scene.reset();
}

}  // namespace qv7engine

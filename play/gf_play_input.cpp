// The game-flow self-check's gestures: what a player's mouse does on a page, the map and the
// sidebar, as input events with every field zero but the kind and the position.
#include <string>

#include "app/scene.h"
#include "engine/input/input_event.h"
#include "game/scene/game_scene.h"
#include "play/gf_play_steps.h"
#include "play/probe.h"

namespace gfplay {

namespace {

void gf_input_send(qv7engine::Scene& scene, int kind, int x, int y) {
  qv7engine::InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  scene.handle(ev);
}

}  // namespace

void press_point(qv7engine::Scene& scene, int x, int y) { gf_input_send(scene, qv7engine::kEvMouseDown, x, y); }

void click_point(qv7engine::Scene& scene, int x, int y) {
  gf_input_send(scene, qv7engine::kEvMouseDown, x, y);
  gf_input_send(scene, qv7engine::kEvMouseUp, x, y);
}

bool target_point(qv7engine::Scene& scene, const std::string& name, int& x, int& y) {
  qv7play::Probe probe;
  scene.play_probe(probe);
  const auto it = probe.targets.find(name);
  if (it == probe.targets.end()) return false;
  x = it->second.x + it->second.w / 2;
  y = it->second.y + it->second.h / 2;
  return true;
}

bool click_target(qv7engine::Scene& scene, const std::string& name) {
  int x = 0, y = 0;
  if (!target_point(scene, name, x, y)) return false;
  click_point(scene, x, y);
  return true;
}

void click_cell(qv7engine::GameScene& scene, int x, int y) {
  // The centring puts the cell in the middle of the canvas.
  scene.gf_center_cell(x, y);
  const int mx = scene.logical_width() / 2;
  const int my = scene.logical_height() / 2;
  gf_input_send(scene, qv7engine::kEvMouseMove, mx, my);
  click_point(scene, mx, my);
  scene.update(kFrameSeconds);
}

void click_sidebar(qv7engine::GameScene& scene, int x, int y, int w, int h) {
  const int cx = x + w / 2;
  const int cy = y + h / 2;
  gf_input_send(scene, qv7engine::kEvMouseMove, cx, cy);
  click_point(scene, cx, cy);
}

void run_updates(qv7engine::GameScene& scene, int n) {
  for (int i = 0; i < n; ++i) scene.update(kFrameSeconds);
}

}  // namespace gfplay

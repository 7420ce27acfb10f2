// The camera the input model moves: its limits, panning and centring.
#include <cmath>
#include <cstddef>

#include "engine/input/input.h"
#include "engine/input/unit_facts.h"
#include "engine/world/world.h"

namespace qv7engine {

void Input::clamp_camera() {
  if (camera_.x < cam_min_x_) {
    camera_.x = cam_min_x_;
  } else if (camera_.x > cam_max_x_) {
    camera_.x = cam_max_x_;
  }
  if (camera_.y < cam_min_y_) {
    camera_.y = cam_min_y_;
  } else if (camera_.y > cam_max_y_) {
    camera_.y = cam_max_y_;
  }
}

// The step is applied first and cut back afterwards, so a pan past the edge ends exactly on the
// limit.
void Input::pan(int dx, int dy) {
  camera_.x += dx;
  camera_.y += dy;
  clamp_camera();
}

void Input::set_view_limits(int x0, int y0, int x1, int y1) {
  // An area narrower than the canvas is centred; a wider one may scroll edge to edge.
  if (x1 - x0 < canvas_w_) {
    // Both limits get the same value, which pins the camera on this axis. Canvas 800 wide, area 0
    // to 600: (800 - 600 - 0) / 2 = 100, so the area is drawn from 100 to 700.
    cam_min_x_ = cam_max_x_ = (canvas_w_ - x1 - x0) / 2;
  } else {
    // Canvas 800, area -500 to 1000: the camera runs from -200, where the right edge lands on 800,
    // to 500, where the left edge lands on 0.
    cam_min_x_ = canvas_w_ - x1;
    cam_max_x_ = -x0;
  }
  if (y1 - y0 < canvas_h_) {
    cam_min_y_ = cam_max_y_ = (canvas_h_ - y1 - y0) / 2;
  } else {
    cam_min_y_ = canvas_h_ - y1;
    cam_max_y_ = -y0;
  }
  clamp_camera();
}

void Input::set_viewport(int w, int h) {
  canvas_w_ = w;
  canvas_h_ = h;
  // The limits depend on the canvas size, so the new size must be stored before they are worked
  // out again. Without map cells the old limits stay.
  if (world_.map_ && !world_.map_->cells.empty()) reset_camera_limits();
  clamp_camera();
}

void Input::center_on_cell(double cx, double cy, int level) {
  // Solves the cell's screen position for the camera. Canvas 1280, cell (10, 4): 640 - 180 - 30 =
  // 430, and drawing the cell at 180 + 30 + 430 gives 640 again.
  camera_.x = static_cast<int>(std::round(canvas_w_ * 0.5 - (cx - cy) * 30.0 - 30.0));
  camera_.y = static_cast<int>(std::round(canvas_h_ * 0.5 - (cx + cy) * 15.0 - 15.0 + level * 15.0));
  clamp_camera();
}

void Input::center_on_selection() {
  const std::vector<Unit>& units = world_.units();
  std::vector<const Unit*> live;
  for (int i : selection_.ids()) {
    if (static_cast<std::size_t>(i) >= units.size()) break;
    const Unit& u = units[static_cast<std::size_t>(i)];
    if (u.alive && u.death_clock < 0) live.push_back(&u);
  }
  if (live.empty()) return;
  auto mean = [&](const Unit* skip, double& mx, double& my) {
    double sx = 0, sy = 0;
    int n = 0;
    for (const Unit* u : live) {
      if (u == skip) continue;
      sx += u->pos_x;
      sy += u->pos_y;
      ++n;
    }
    mx = sx / n;
    my = sy / n;
  };
  double mx = 0, my = 0;
  mean(nullptr, mx, my);
  // Two units lie equally far from their mean, so dropping one would be arbitrary. With x of 0, 2
  // and 40 and equal y the mean is 14, the unit at 40 is farthest, and the view goes to 1.
  if (live.size() > 2) {
    // One straggler does not pull the view away from the rest.
    const Unit* far = nullptr;
    double far_d = -1;
    for (const Unit* u : live) {
      const double dx = u->pos_x - mx, dy = u->pos_y - my;
      const double d = dx * dx + dy * dy;
      if (d > far_d) {
        far = u;
        far_d = d;
      }
    }
    mean(far, mx, my);
  }
  center_on_cell(mx, my, 0);
}

}  // namespace qv7engine

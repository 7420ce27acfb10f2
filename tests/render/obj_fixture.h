#pragma once
// A software canvas with a texture cache for the object primitives, and a unit placed so that
// its anchor lands on a chosen pixel. Every test leaves the primitives' process-wide state as it
// found it.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "engine/world/unit.h"
#include "render/house_draw.h"
#include "render/obj_bars.h"
#include "render/obj_tint.h"
#include "tests/app/soft_canvas.h"

namespace qv7rendertest {

// The camera that puts the anchor of cell (0, 0) at level 0 on (x, y).
inline qv7engine::Camera anchor_camera(int x, int y) { return {x - 30, y - 15}; }

// A unit of the given strength standing on cell (0, 0).
inline qv7engine::Unit unit_at_origin(int health = 1, int strength = 1) {
  qv7engine::Unit u;
  u.strength = health;
  u.max_strength = strength;
  return u;
}

inline bool near(qv7test::Rgb a, qv7test::Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class ObjCanvas : public testing::Test {
 protected:
  ObjCanvas() : canvas_(160, 120), cache_(canvas_.renderer()) { canvas_.clear(0, 0, 0); }
  ~ObjCanvas() override {
    qv7engine::set_obj_tint(nullptr);
    qv7engine::set_color_world(nullptr);
    qv7engine::set_health_conditions(0.5, 0.25);
  }
  SDL_Renderer* r() const { return canvas_.renderer(); }
  int view_w() const { return canvas_.width(); }
  int view_h() const { return canvas_.height(); }

  qv7test::SoftCanvas canvas_;
  qv7engine::TextureCache cache_;
};

}  // namespace qv7rendertest

// The process-wide state the unit painter and its layers read, put back to "no match running"
// around each test.
#pragma once

#include "game/paint/unit_painter.h"
#include "game/paint/vehicle_draw.h"
#include "render/obj_tint.h"
#include "render/pres_fx.h"
#include "render/pres_layers.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "render/pres_walk_rates.h"

namespace qv7gamedata {

inline void clear_painter_state() {
  using namespace qv7engine;
  reset_unit_painter_caches();
  g_shp_vehicles.clear();
  g_unloading_class.clear();
  g_local_house = 0;
  g_state_world = nullptr;
  g_light = nullptr;
  g_flash_units.clear();
  g_pres_crushed.clear();
  g_iron_frames = 750;
  g_pres_sinkers.clear();
  g_chutes.clear();
  g_fx3 = nullptr;
  g_fx = nullptr;
  g_map_dressing = nullptr;
  g_walk_rules = nullptr;
  g_walk_stage.clear();
  g_pres_tick = 0;
  g_draw_unit_idx = -1;
  g_sink_drop_px = 0;
  reset_walk_rates();
  set_obj_tint(nullptr);
}

// A light model of one fixed factor.
class FixedLight : public qv7engine::PresLight {
 public:
  explicit FixedLight(double f) : f_(f) { active_ = true; }
  double object_rel(int level) const override {
    last_level = level;
    return f_;
  }
  mutable int last_level = -1;

 private:
  double f_;
};

}  // namespace qv7gamedata

/*
 * Sets up an fx layer, an effects layer and turrets of its own over an existing frame and puts
 * them in the drawing globals, g_fx included, which the frame had pointed at its own layer. The
 * constructor only loads and binds; stage then starts the effects around the bridge's centre and
 * steps them so that they are under way when drawn. The layers point at the frame's World and unit
 * palette, so the frame has to outlive this object.
 */
#include "tests/gamedata/showcase_live.h"

#include "assets/mix.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "render/pres_layers.h"
#include "tests/gamedata/fx_building_lookup.h"
#include "tests/gamedata/showcase_scene.h"

namespace qv7gamedata {

using namespace qv7engine;

ShowcaseLive::ShowcaseLive(ShowcaseFrame& frame, const std::string& folder) : frame_(frame) {
  rules_ = load_ini_from_qv7md(folder, "rulesmd.ini");
  art_ = load_ini_from_qv7md(folder, "artmd.ini");
  // Relies on the art chain that the frame's constructor put in place.
  fs_ = qv7assets::AssetFS(folder, *art_chain());
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder + "qv7.mix");
  const qv7assets::Palette& unit_palette = frame.buildings().unit_palette;
  fx_.rules_ = &rules_;
  fx_.art_ = &art_;
  fx_.fs_ = &fs_;
  fx_.palette_ = &unit_palette;
  qv7gamedata::use_building_lookup(fx_, fs_, art_chain()->letter);
  fx_.loaded = fx_.top_layer_used = true;
  fx_.bind(&unit_palette, &frame.world());
  // Takes fx_, so the fx layer is filled in and bound first.
  effects_.init(fx_, rules_, main, folder);
  effects_.world = &frame.world();
  effects_.unit_palette_ = &unit_palette;
  g_fx = &fx_;
  g_fx3 = &effects_;
  turrets_.load(main, folder, rules_, frame.buildings(), unit_palette);
  g_turrets = &turrets_;
}

// Each global is cleared only if it still points at this object's layer. g_fx becomes null; it
// does not go back to the frame's own layer.
ShowcaseLive::~ShowcaseLive() {
  if (g_turrets == &turrets_) g_turrets = nullptr;
  if (g_fx3 == &effects_) g_fx3 = nullptr;
  if (g_fx == &fx_) g_fx = nullptr;
}

void ShowcaseLive::stage() {
  World& w = frame_.world();
  const double cx = kShowcaseCentre.x, cy = kShowcaseCentre.y;
  const int level = w.cell_level(kShowcaseCentre.x, kShowcaseCentre.y);
  const char* anims[] = {"FXLOOP", "FXPONG", "FXREV",   "FXRAND",  "FXNORM",   "FXSHAD",
                         "FXFADE", "FXGLASS", "FXHOUSE", "FXCHAIN", "FXCRATER", "FXSCORCH"};
  // Lays the animations out in four columns and three rows, 1.5 cells apart: i = 6 is column 2,
  // row 1, at (cx, cy - 1.5).
  for (int i = 0; i < 12; ++i) fx_.spawn(anims[i], cx - 3 + (i % 4) * 1.5, cy - 3 + (i / 4) * 1.5, level, 10, i % 3);
  const char* beams[] = {"PrismShot", "ArcGun", "RadEruption", "WarpRay", "FlakShard", "BeamGun"};
  for (int k = 0; k < 6; ++k)
    fx_.add_beam(cx - 4 + k, cy + 2, level, 40, cx - 2 + k, cy + 4, level, 8, fx_.weapon_def(beams[k]), 255, 60, 0, 0);
  for (int i = 0; i < 3; ++i) fx_.tick();
  // The effects layer takes finer units than the fx layer's cells: 256 to a cell and 104 to a
  // level, so level 2 is 208 high.
  const double lx = cx * 256, ly = cy * 256, lz = level * 104.0;
  effects_.spawn_system("SmokeSys", lx - 512, ly - 256, lz, {});
  effects_.spawn_system("GasSys", lx - 256, ly + 512, lz, {});
  effects_.spawn_system("FireSys", lx + 256, ly - 512, lz, {});
  effects_.spawn_system("SparkSys", lx + 512, ly + 256, lz + 200, {});
  effects_.spawn_system("RailSys", lx - 768, ly + 768, lz + 100, {}, lx + 768, ly + 256, lz + 100);
  effects_.spawn_debris("HTNK", lx, ly, lz, false);
  PresEffects::LineTrail trail;
  trail.color = {255, 200, 0, 255};
  // The points run from (lx - 900, ly + 900) to (lx - 20, ly + 460) while the last value falls
  // from 255 to 145.
  for (int p = 0; p < 12; ++p) trail.points.push_back({lx - 900 + p * 80, ly + 900 - p * 40, lz + 100 + p * 10, 255 - p * 10});
  effects_.line_trails_[-1] = trail;
  for (int t = 0; t < 6; ++t) {
    // The tick advances before the steps, so systems and debris are stepped under the new count.
    ++effects_.tick_;
    for (PresEffects::Sys& s : effects_.systems_) effects_.step_system(w, s);
    effects_.step_debris();
    effects_.step_voxel_debris();
  }
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    // Only the first unit whose weapon 0 is this one fires; without such a unit no projectile is
    // added.
    if (effects_.weapon_of(w.units_[i].type_name, 0) != "LightCannon") continue;
    Projectile p;
    p.shooter = static_cast<int>(i);
    p.x = static_cast<int>(lx) + 300;
    p.y = static_cast<int>(ly) - 300;
    p.z = 150;
    p.vx = 20;
    p.vy = -10;
    p.vz = 4;
    w.projectiles_.push_back(p);
    break;
  }
}

}  // namespace qv7gamedata

#pragma once
// The presentation's layers live over the showcase frame: animations of each way of playing,
// beams of each kind, particle systems of each behaviour, debris, a line trail and a projectile
// drawn by its weapon's art, placed around the middle of the bridge, and the voxel turrets of the
// defences. For the effects frame test and the painter's benchmark.
#include <memory>
#include <string>

#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "render/pres_turrets.h"
#include "tests/gamedata/showcase_frame.h"

namespace qv7gamedata {

class ShowcaseLive {
 public:
  // Sets the layers up from the folder's rules and art over `frame` and publishes them; loading
  // writes the loaders' lines to stderr.
  ShowcaseLive(ShowcaseFrame& frame, const std::string& folder);
  // Withdraws the layers it published.
  ~ShowcaseLive();
  ShowcaseLive(const ShowcaseLive&) = delete;
  ShowcaseLive& operator=(const ShowcaseLive&) = delete;

  // Starts every effect and lets the layers run a few logic ticks; adds one projectile to the
  // frame's World.
  void stage();

  qv7engine::PresFx& fx() { return fx_; }
  qv7engine::PresEffects& effects() { return effects_; }

 private:
  ShowcaseFrame& frame_;
  qv7assets::Ini rules_, art_;
  qv7assets::AssetFS fs_;
  qv7engine::PresFx fx_;
  qv7engine::PresEffects effects_;
  qv7engine::PresTurrets turrets_;
};

}  // namespace qv7gamedata

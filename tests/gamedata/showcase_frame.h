#pragma once
// One frame of the showcase scene as a match draws it: every table the world painter takes,
// loaded from a written synthetic game folder, the World with the scene in it, the selection,
// and the process-wide drawing state a match publishes. For the frame tests, the PNG tool and
// the painter's benchmark.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"
#include "game/assets/ore_art.h"
#include "game/assets/p5_art.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"
#include "game/interface/ingame_input.h"
#include "render/pres_fx.h"

namespace qv7gamedata {

// The size of the match's canvas.
inline constexpr int kShowcaseW = 1280, kShowcaseH = 720;

class ShowcaseFrame {
 public:
  // `folder` holds the synthetic game folder and ends in a separator. Loading writes the
  // loaders' lines to stderr. Only one frame may exist at a time: it publishes the drawing
  // state for itself.
  explicit ShowcaseFrame(const std::string& folder);
  // Puts the process-wide drawing state back to "no match running".
  ~ShowcaseFrame();
  ShowcaseFrame(const ShowcaseFrame&) = delete;
  ShowcaseFrame& operator=(const ShowcaseFrame&) = delete;

  // The camera that puts the middle of the bridge at the middle of a w by h canvas.
  qv7engine::Camera camera(int w, int h) const;
  // Draws the frame with the world painter into the renderer's target, w by h.
  void render(SDL_Renderer* r, qv7engine::TextureCache& cache, int w, int h);

  qv7engine::World& world() { return *world_; }
  qv7engine::PainterInput& input() { return input_; }
  qv7engine::Assets& assets() { return *assets_; }
  qv7engine::UnitAssets& units() { return units_; }
  const std::vector<qv7engine::VehicleAssets>& vehicles() const { return vehicles_; }
  const qv7engine::BuildingAssets& buildings() const { return buildings_; }
  const qv7engine::OreArt& ore() const { return ore_; }

 private:
  void publish();

  std::string saved_dir_;
  qv7assets::Ini rules_ini_, art_ini_;
  qv7assets::AssetFS fs_;
  std::unique_ptr<qv7engine::Assets> assets_;
  qv7engine::UnitAssets units_;
  std::vector<qv7engine::VehicleAssets> vehicles_;
  qv7engine::BuildingAssets buildings_;
  qv7engine::OreArt ore_;
  qv7engine::P5Art p5_;
  qv7engine::PresFx fx_;
  std::unique_ptr<qv7engine::World> world_;
  qv7engine::PainterInput input_;
};

}  // namespace qv7gamedata

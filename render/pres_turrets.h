#pragma once
// The voxel turrets (and barrels) of structures with a rotating gun, loaded once per match and
// drawn over each building at the facing the World says it aims, in its owner's colours. The
// scene owns one per match and publishes it in g_turrets; the world painter skips turrets while
// it is null. Main thread.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/texture_cache.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "engine/world/building.h"
#include "engine/world/iso_project.h"
#include "render/voxel_models.h"
#include "render/voxel_raster.h"

namespace qv7engine {

class World;
struct BuildingAssets;

class PresTurrets {
 public:
  struct Type {
    std::int32_t anim_x = 0, anim_y = 0;  // screen offset of the turret in pixels
    std::shared_ptr<VoxelModels> src;     // turret and barrel, lighting table, unit palette
    bool has_barrel = false;
    // Per house drawing key: the 32 facings of the turret (0) and of the barrel (1).
    std::map<std::int32_t, std::shared_ptr<std::array<FacingSet, 2>>> sets;
  };

  virtual ~PresTurrets() = default;

  // Rebuilds the turret types of the roster's building types from "local.mix" in `main`, then
  // "localmd.mix" in `data_dir` + "qv7md.mix".
  void load(const qv7assets::MixFile& main, const std::string& data_dir,
            const qv7assets::Ini& rules, const BuildingAssets& buildings,
            const qv7assets::Palette& unit_palette);
  // Draws the turret and barrel of `b`, of type `type_id`, standing on a cell of `level`.
  virtual void draw(SDL_Renderer* r, TextureCache& cache, const World& world, const Building& b,
                    const std::string& type_id, int level, const Camera& cam, int w, int h);

  std::map<std::string, Type, std::less<>> types_;
};

// Null when no presentation runs. Main thread.
extern PresTurrets* g_turrets;

}  // namespace qv7engine

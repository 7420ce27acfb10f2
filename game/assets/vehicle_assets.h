// The voxel art of the vehicle types a match shows: each type's hull, turret and barrel models
// with their animations, pre-rendered in the two fallback house colourings, its art settings,
// its death explosion and its combat profile; and the fixed bundles of the two ore miners and
// of the transport the cargo gestures use. A bundle that failed to load is still handed back,
// marked not ok, and the match goes on without that vehicle's art.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/hva.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/rules.h"
#include "assets/shp.h"
#include "assets/vpl.h"
#include "assets/vxl.h"
#include "engine/world/unit_combat.h"
#include "render/voxel_models.h"
#include "render/facing_set_cache.h"
#include "render/voxel_raster.h"

namespace qv7engine {

inline constexpr int kVehicleFacings = 32;

struct VehicleAssets {
  using VoxelSrc = VoxelModels;

  VehicleAssets() = default;
  VehicleAssets(const VehicleAssets&) = delete;
  VehicleAssets& operator=(const VehicleAssets&) = delete;
  VehicleAssets(VehicleAssets&&) = default;
  VehicleAssets& operator=(VehicleAssets&&) = default;

  // Houses 0 and 1; never null (the empty ring for a part the art lacks).
  std::array<SharedFacingSet, 2> body{empty_facing_set(), empty_facing_set()};
  std::array<SharedFacingSet, 2> turret{empty_facing_set(), empty_facing_set()};
  std::array<SharedFacingSet, 2> barrel{empty_facing_set(), empty_facing_set()};
  bool has_turret = false;
  bool has_barrel = false;
  UnitCombat combat;
  std::array<std::int32_t, 3> fire_flh{};  // forward, lateral, height
  std::int32_t turret_offset = 0;
  std::int32_t hva_frames = 1;
  std::string explosion;
  std::unique_ptr<qv7assets::ShpFile> explosion_shp;
  qv7assets::Palette anim_palette;
  bool ok = false;
  std::int32_t shadow_index = 0;
  std::shared_ptr<const VoxelSrc> src;
  // Filled on demand by the facing cache, also through a read-only bundle, under g_vxl_mu.
  mutable std::map<int, std::shared_ptr<std::array<SharedFacingSet, 3>>> colour_sets;  // by colour key
  mutable std::shared_ptr<FacingSet> shadows;
};

// The two ore miners and their Storage values.
struct MinerAssets {
  VehicleAssets harv;
  VehicleAssets cmin;
  std::int32_t harv_storage = 40;
  std::int32_t cmin_storage = 20;
};

struct TransportAssets {
  VehicleAssets art;
  std::string id;
  bool available = false;
};

// One vehicle type's bundle. `data_dir` is the game folder ending in a separator, `main_mix`
// the open base archive, `type` a rules section. Reads the rules and art INIs of the game
// folder as they are on disk at the call (parsed once while the archive is unchanged). Never
// throws for a missing or damaged file: the bundle comes back with `ok` false and a
// "[vehicle] assets unavailable" line. Main thread.
VehicleAssets load_vehicle_assets(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                  const qv7assets::Palette& unit_palette, const std::string& type);

// "HARV" and "CMIN" with their storages from `rules` (40 and 20 when not above 0).
MinerAssets load_miner_assets(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                              const qv7assets::Palette& unit_palette, const qv7assets::Rules& rules);

// The first of "HTK" and "FV" that loads and carries passengers; `available` false when
// neither does.
TransportAssets load_transport_assets(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                      const qv7assets::Palette& unit_palette);

}  // namespace qv7engine

#pragma once
// The light sources of a match: live World buildings and lit dressing structures whose rules
// type has a LightIntensity, gathered every rendered frame; the lit cells are recomputed only
// when the gathered list changed. Main thread.
#include <map>
#include <string>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "render/pres_light.h"
#include "render/pres_map.h"

namespace qv7engine {

// The light of one structure type; the source's position is filled in per structure.
struct LightType {
  bool active = false;  // the type has a non-zero LightIntensity
  PresLight::Src src;
};

// The light of a rules type, read once and kept in `cache` for the match.
const LightType& light_type(std::map<std::string, LightType, std::less<>>& cache,
                            const qv7assets::Ini& rules, const std::string& name);

// Gathers the sources and, when they changed, rebuilds the lit cells and their drawing order
// in `light`. Does nothing unless g_light is `light`.
void update_light_sources(PresLight& light, const World& world, const qv7assets::Ini& rules,
                          const BuildingAssets& buildings, const qv7assets::MapFile& map,
                          const PresMap* dressing,
                          std::map<std::string, LightType, std::less<>>& cache);

}  // namespace qv7engine

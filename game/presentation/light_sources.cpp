/*
 * Turns lit structures into light sources for the renderer. Each pass walks the buildings and then
 * the dressing, looks up the light of each type through the shared cache, and places a copy of it
 * at the structure's centre. The finished list goes to the PresLight, whose answer decides whether
 * cells and drawing order are rebuilt, in that sequence.
 */
#include "game/presentation/light_sources.h"

#include <cmath>
#include <cstdlib>

#include "render/pres_log.h"

namespace qv7engine {

namespace {

double light_source_key(const qv7assets::Ini& rules, const std::string& name, const char* key,
                        double fallback) {
  const std::string v = pres_clean(rules.get(name, key));
  return v.empty() ? fallback : std::atof(v.c_str());
}

PresLight::Src light_source_at(const LightType& t, int x, int y, int w, int h) {
  PresLight::Src s = t.src;
  // Positions are in 1/256 of a cell, at the footprint's centre: x 10 with width 2 gives 2560 +
  // 256 = 2816, which is cell 11.0.
  s.x = double(x) * 256 + double(w) * 128;
  s.y = double(y) * 256 + double(h) * 128;
  return s;
}

}  // namespace

const LightType& light_type(std::map<std::string, LightType, std::less<>>& cache,
                            const qv7assets::Ini& rules, const std::string& name) {
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  LightType t;
  const double intensity = light_source_key(rules, name, "LightIntensity", 0);
  t.active = intensity != 0;
  if (t.active) {
    // Intensity and tints become whole thousandths, so 0.5 is stored as 500 and a missing tint as
    // 1000; visibility is kept unscaled.
    t.src.intensity = std::int32_t(std::trunc(intensity * 1000));
    t.src.visibility = std::int32_t(std::trunc(light_source_key(rules, name, "LightVisibility", 5000)));
    t.src.red = std::int32_t(std::trunc(light_source_key(rules, name, "LightRedTint", 1) * 1000));
    t.src.green = std::int32_t(std::trunc(light_source_key(rules, name, "LightGreenTint", 1) * 1000));
    t.src.blue = std::int32_t(std::trunc(light_source_key(rules, name, "LightBlueTint", 1) * 1000));
  }
  // Unlit types are cached too, so their rules are not read again. The returned reference survives
  // later insertions, as std::map never moves its nodes.
  return cache.emplace(name, t).first->second;
}

void update_light_sources(PresLight& light, const World& world, const qv7assets::Ini& rules,
                          const BuildingAssets& buildings, const qv7assets::MapFile& map,
                          const PresMap* dressing,
                          std::map<std::string, LightType, std::less<>>& cache) {
  if (g_light != &light) return;
  std::vector<PresLight::Src> srcs;
  for (const Building& b : world.buildings()) {
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    // A type outside the asset table has no name to look up and gives no light.
    if (b.type < 0 || std::size_t(b.type) >= buildings.types.size()) continue;
    const LightType& t = light_type(cache, rules, buildings.types[std::size_t(b.type)].name);
    if (t.active) srcs.push_back(light_source_at(t, b.cell_x, b.cell_y, b.width, b.height));
  }
  if (dressing) {
    for (const PresMap::LightSpot& spot : dressing->lights_) {
      const LightType& t = light_type(cache, rules, spot.type);
      if (t.active) srcs.push_back(light_source_at(t, spot.x, spot.y, spot.w, spot.h));
    }
  }
  if (!light.set_sources(std::move(srcs)) || light.srcs_.empty()) return;
  light.rebuild(map);
  light.build_order(map);
}

}  // namespace qv7engine

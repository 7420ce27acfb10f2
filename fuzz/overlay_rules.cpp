// The overlay rules on arbitrary rules text: the land table of the listed overlay types and the
// buildable flags of the land types.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/ini.h"
#include "game/assets/map_bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<qv7engine::OverlayLand> table;
  std::array<bool, qv7assets::kLandTypeCount> buildable = qv7engine::kDefaultBuildable;
  qv7engine::read_overlay_rules(rules, table, buildable);
  // Grids are indexed by the land an overlay imposes: it must be a land type or "none".
  for (const qv7engine::OverlayLand& entry : table)
    if (entry.land < -1 || entry.land >= qv7assets::kLandTypeCount) __builtin_trap();
  return 0;
}

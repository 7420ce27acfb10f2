// The stolen-technology requirements of unit types.
#include "engine/world/stolen_tech.h"

#include "assets/rules.h"

namespace qv7engine {

// Each flag sets its own bit, so a section with the Allied and Third flags yields 1 | 4 = 5; 0
// means no stolen technology is required.
std::uint8_t requires_stolen_bits(const qv7assets::Rules& rules, std::string_view section) {
  std::uint8_t bits = 0;
  if (rules.section_flag(section, "RequiresStolenAlliedTech", false)) bits |= kStolenAlliedTech;
  if (rules.section_flag(section, "RequiresStolenSovietTech", false)) bits |= kStolenSovietTech;
  if (rules.section_flag(section, "RequiresStolenThirdTech", false)) bits |= kStolenThirdTech;
  return bits;
}

}  // namespace qv7engine

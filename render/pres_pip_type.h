#pragma once
// The pip settings of a unit type, read from its section of the presentation's rules once per
// type name and kept for the life of the process.
#include <cstdint>
#include <string_view>

namespace qv7engine {

// Values of PipScale=.
enum PipScale : std::int32_t {
  kPipScaleNone = 0,
  kPipScaleAmmo = 1,
  kPipScaleHarvest = 2,
  kPipScalePassengers = 3,
  kPipScalePower = 4,
  kPipScaleMindControl = 5,
};

struct PresPipType {
  std::int32_t scale = kPipScaleNone;
  std::int32_t wrap = 0;
  std::int32_t ammo = -1;  // -1 when Ammo= is empty
  std::int32_t spawns = 0;
  std::int32_t pip = 1;  // the small pip kind the type shows as a passenger
  std::int32_t bracket_delta = 0;  // pixels the health bar moves down
  double storage = 0.0;
  bool organic = false;
};

// The record of `name`, read from g_walk_rules on first use. While g_walk_rules is null the
// defaults are returned without being kept, so the type's own settings are read once the
// rules are there. The reference stays valid until reset_pres_pip_types.
const PresPipType& pres_pip_type(std::string_view name);

// The small pip kind a Pip= value names (already cleaned and lower-cased); 1 for anything else.
std::int32_t pip_kind_of(std::string_view value);

// Forgets every kept record (tests).
void reset_pres_pip_types();

}  // namespace qv7engine

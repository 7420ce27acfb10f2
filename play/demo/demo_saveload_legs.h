#pragma once
// What the save/load demo's driver shares with its trigger leg: the leg's result, the folder its
// save files go to, and the leg as the driver starts it on the data it loaded.
#include <cstdint>
#include <optional>
#include <string>

namespace qv7assets {
class Ini;
}

namespace qv7engine {

struct Assets;
struct UnitAssets;
struct BuildingAssets;
struct UnitRoster;

// One leg's outcome: the unbroken run's hash (A), the saved, loaded and continued run's (B), the
// verdict and the line the driver prints.
struct SlTriggerResult {
  std::uint64_t hash_a = 0;
  std::uint64_t hash_b = 0;
  bool ok = false;
  std::string line;
};

// The folder for the demo's save files: the temporary folder (TMPDIR, else /tmp) and
// "qv7_demo_saveload", created if missing; a failure to create it is left for the writes to meet.
std::string sl_save_dir();

// What the driver has loaded that the trigger leg reads.
struct SlTriggerInputs {
  const std::string& data_dir;
  const Assets& assets;
  const UnitAssets& unit_assets;
  const qv7assets::Ini& rules_ini;
  const BuildingAssets& buildings;
  const UnitRoster& units;
  const UnitRoster& soviet_units;
};

// Sets up the trigger map's data and tables and runs the leg. Empty when the map's entry is not in
// its archive; "[demo-saveload] FAILED: gate map entry not found" has then been written to the
// error stream.
std::optional<SlTriggerResult> sl_trigger_leg(const SlTriggerInputs& in);

}  // namespace qv7engine

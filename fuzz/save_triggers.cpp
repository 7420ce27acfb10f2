// A saved game's TRIG section read into a trigger engine built for a fixed map: whatever loads
// must fit the map, run a tick, and save and load again to the same state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/save/trigger_section.h"

namespace {

// Gives fixed answers and accepts each effect without acting on it, so what a tick does depends
// only on the loaded state and the map.
struct FuzzTriggerHost final : qv7engine::TriggerHost {
  bool house_exists(int house) const override { return house >= 0 && house < 2; }
  // House 5 is listed although house_exists accepts only 0 and 1, so a caller can meet an id that
  // fails that check.
  std::vector<int> house_instances() const override { return {0, 1, 5}; }
  int player_house_type() const override { return 0; }
  int house_buildings(int) const override { return 1; }
  int house_vehicles(int) const override { return 1; }
  int house_infantry(int) const override { return 0; }
  int house_building_type_count(int, int) const override { return 0; }
  int house_credits(int) const override { return 100; }
  double house_power_ratio(int) const override { return 1.0; }
  bool house_has_factory(int) const override { return true; }
  int techno_count(const std::string&) const override { return 1; }
  bool apply(const qv7engine::TriggerEffect&) override { return true; }
};

// The triggers hold two, one and no entries in their second-to-last braced list, so saved state is
// fitted to differing lengths, an empty list included.
qv7engine::MapTriggerData fuzz_trigger_map() {
  qv7engine::MapTriggerData d;
  d.house_types = {"Americans", "Russians"};
  d.triggers.resize(3);
  d.triggers[0] = {"t0", "", 0, 1, true, {true, true, true}, {{13, 1, ""}, {9, 1, ""}}, {{22, 0, {}, -1, -1, 1, -1, ""}}, true};
  d.triggers[1] = {"t1", "", 1, 0, true, {true, true, true}, {{27, 3, ""}}, {{1, 0, {}, -1, -1, -1, -1, ""}}, true};
  d.triggers[2] = {"t2", "", -1, -1, true, {true, true, true}, {}, {{12, 0, {}, -1, -1, 0, -1, ""}}, true};
  d.tags = {{"g0", 0, 0}, {"g1", 2, 1}, {"g2", 1, 2}};
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qv7engine::MapTriggerData map = fuzz_trigger_map();
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::MapTriggerSystem triggers{map, 1, 0};
  if (!qv7engine::save::load_triggers(triggers, bytes)) return 0;
  qv7engine::MapTriggerSystem again{map, 1, 0};
  // The copy is made and compared before the first tick, while triggers still holds what was
  // loaded; ticking first could change the state being compared.
  if (!qv7engine::save::load_triggers(again, qv7engine::save::save_triggers(triggers))) __builtin_trap();
  if (!(again == triggers)) __builtin_trap();
  FuzzTriggerHost host;
  // No result is checked after these ticks; they only have to run on the loaded state without
  // crashing.
  for (int i = 0; i < 9; ++i) triggers.tick(host);
  return 0;
}

#pragma once
// The presentation's animation state of each building: which art animations run and since which
// tick. The presentation's logic tick creates and advances the records; painters only read them.
#include <array>
#include <cstdint>
#include <map>

#include "render/pres_fx.h"

namespace qv7engine {

struct BldEventState {
  int door_tick = -1;  // -1 while no door (or roof) animation runs
  bool door_roof = false;
  int super_tick = -1;
  int super_phase = -1;  // superweapon stage: -1 none, else 0 or 2
  struct Slot {
    int tick = -1;
    bool on = false;
  };
  std::array<Slot, PresFx::kBldSlots> slots{};
  bool started = false;  // the record has had its first look
  bool trace = false;    // slot starts are written to the log
  int fill_index = -1;   // storage fill stage shown, 0 to 3
  int depot_phase = 0;   // 0 idle, 1 SpecialAnim, 2 SpecialAnimTwo, 3 SpecialAnimThree
  bool docked = false;   // a unit is docked at the refinery
  int gate_stage = 0;
  int last_near = -100000;  // last tick an allied unit stood at the gate
};

// The key of a building's record: from its footprint's origin cell and its type index.
constexpr int64_t bld_event_key(int32_t x, int32_t y, int32_t type) {
  return (int64_t(x) << 32) ^ (int64_t(y) << 16) ^ int64_t(type);
}

// Records by bld_event_key; cleared when a presentation is set up. Main thread.
extern std::map<int64_t, BldEventState> g_bld_events;

}  // namespace qv7engine

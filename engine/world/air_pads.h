// Airfield aircraft on their own: the points of a structure's landing pads and one sortie's
// round of reload, take-off, climb, attack run, return and landing. The match's air layer
// owns the aircraft of a World; these give the same pad points and sortie rules in plain
// form for callers that fly a sortie directly.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/cellxy.h"
#include "engine/world/unit.h"

namespace qv7engine {

struct LeptonXY {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const LeptonXY&, const LeptonXY&) = default;
};

enum SortieState : std::int32_t {
  kSortieDocked = 0,
  kSortieTakeOff = 1,
  kSortieCruise = 2,
  kSortieReturn = 3,
  kSortieLanding = 4,
};

// What one sortie step did.
enum SortieEvent : int {
  kSortieNone = 0,
  kSortieTookOff = 1,
  kSortieAtCruise = 2,
  kSortieFired = 3,
  kSortieReturnBegun = 4,
  kSortieLanded = 5,
  kSortieReloaded = 6,
};

struct Sortie {
  std::int32_t state = kSortieDocked;
  double pos_x = 0, pos_y = 0;
  std::int32_t altitude = 0;
  std::int32_t ammo = 0;
  std::int32_t max_ammo = 0;
  std::int32_t pad_x = 0, pad_y = 0;
  bool mission = false;
  std::int32_t target_x = 0, target_y = 0;
  double speed = 0;
  std::int32_t cruise_altitude = 0;
  std::int32_t climb = 0;
  std::int32_t fire_range = 0;
  std::int32_t reload_count = 0;
  std::int32_t shots_fired = 0;
  bool returning = false;
  friend bool operator==(const Sortie&, const Sortie&) = default;
};

std::string_view sortie_state_name(int state);

LeptonXY building_center_leptons(const Building& b);
// The centre plus the offset of pad `pad`; the centre when there is no such pad.
LeptonXY dock_pad_leptons(const Building& b, int pad, const std::vector<LeptonXY>& pad_offsets);
// The cell of a point, rounding toward minus infinity.
Cellxy lepton_cell(LeptonXY p);
// A reload time in minutes as logic frames, at least 1.
int reload_cycle_frames(double minutes);
// The first pad without an occupant (negative), or -1.
int first_free_pad(const std::vector<std::int32_t>& occupants);

// One step of a sortie; `reload_frames` is the time one shot takes to reload while docked.
int step_sortie(Sortie& s, int reload_frames);

}  // namespace qv7engine

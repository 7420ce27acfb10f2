// Pad points and the sortie state machine.
#include "engine/world/air_pads.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

constexpr double kFramesPerMinute = 900.0;
constexpr std::array<std::string_view, 5> kSortieNames = {"Docked", "TakeOff", "Cruise", "Return",
                                                          "Landing"};

// Moves (x, y) toward (tx, ty) by `speed`; true once it stands on the point.
bool fly_toward(double& x, double& y, double tx, double ty, double speed) {
  const double dx = tx - x;
  const double dy = ty - y;
  const double d = om::sqrt(dx * dx + dy * dy);
  // Snapping within one step avoids overshooting; the zero test keeps the division below from 0 /
  // 0 when the speed is negative.
  if (d <= speed || d == 0) {
    x = tx;
    y = ty;
    return true;
  }
  x += dx / d * speed;
  y += dy / d * speed;
  return false;
}

std::int32_t clamp_i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Reloading comes before any launch: a mission waits until the magazine is full, then takes off on
// the step after the last shot came in. With `reload_frames` 3, two steps count and the third adds
// a shot.
int step_docked(Sortie& s, int reload_frames) {
  if (s.ammo < s.max_ammo) {
    if (s.reload_count + 1 >= std::max(reload_frames, 1)) {
      s.reload_count = 0;
      ++s.ammo;
      return kSortieReloaded;
    }
    ++s.reload_count;
    return kSortieNone;
  }
  s.reload_count = 0;
  if (s.mission && s.ammo > 0) {
    s.state = kSortieTakeOff;
    return kSortieTookOff;
  }
  return kSortieNone;
}

int step_cruise(Sortie& s) {
  const double dx = s.target_x - s.pos_x;
  const double dy = s.target_y - s.pos_y;
  // In range the aircraft holds its place and fires one shot per step; altitude plays no part in
  // the distance. The last shot clears the mission, so the caller must set it again for another
  // sortie.
  if (s.fire_range >= om::sqrt(dx * dx + dy * dy)) {
    ++s.shots_fired;
    --s.ammo;
    if (s.ammo <= 0) {
      s.ammo = 0;
      s.mission = false;
      s.state = kSortieReturn;
    }
    return kSortieFired;
  }
  fly_toward(s.pos_x, s.pos_y, s.target_x, s.target_y, s.speed);
  return kSortieNone;
}

int step_return(Sortie& s) {
  // The flag lets the event out on the first step only; landing clears it for the next sortie.
  const int event = s.returning ? kSortieNone : kSortieReturnBegun;
  s.returning = true;
  if (fly_toward(s.pos_x, s.pos_y, s.pad_x, s.pad_y, s.speed)) s.state = kSortieLanding;
  return event;
}

}  // namespace

std::string_view sortie_state_name(int state) {
  if (state < 0 || static_cast<std::size_t>(state) >= kSortieNames.size()) return "?";
  return kSortieNames[static_cast<std::size_t>(state)];
}

LeptonXY building_center_leptons(const Building& b) {
  // Half a cell is counted per foundation cell, so a width of 3 puts the centre one and a half
  // cells in.
  return {b.cell_x * kLeptonsPerCell + b.width * (kLeptonsPerCell / 2),
          b.cell_y * kLeptonsPerCell + b.height * (kLeptonsPerCell / 2)};
}

LeptonXY dock_pad_leptons(const Building& b, int pad, const std::vector<LeptonXY>& pad_offsets) {
  const LeptonXY c = building_center_leptons(b);
  if (pad < 0 || static_cast<std::size_t>(pad) >= pad_offsets.size()) return c;
  const LeptonXY& o = pad_offsets[static_cast<std::size_t>(pad)];
  return {c.x + o.x, c.y + o.y};
}

// The shift keeps -1 in cell -1, where a division by 256 would give 0.
Cellxy lepton_cell(LeptonXY p) { return {p.x >> 8, p.y >> 8}; }

int reload_cycle_frames(double minutes) {
  const double frames = minutes * kFramesPerMinute;
  // Written as a negated range test so that NaN also ends in 1, and checked before narrowing to
  // int.
  if (!(frames > -2147483649.0 && frames < 2147483648.0)) return 1;
  return std::max(1, static_cast<int>(om::ftol(frames)));
}

int first_free_pad(const std::vector<std::int32_t>& occupants) {
  for (std::size_t i = 0; i < occupants.size(); ++i)
    if (occupants[i] < 0) return static_cast<int>(i);
  return -1;
}

int step_sortie(Sortie& s, int reload_frames) {
  switch (s.state) {
    case kSortieDocked:
      return step_docked(s, reload_frames);
    case kSortieTakeOff: {
      // Summed in 64 bits so a large climb cannot wrap; the uncapped sum then decides whether
      // cruise height is reached.
      const std::int64_t up = std::int64_t{s.altitude} + s.climb;
      s.altitude = clamp_i32(std::min<std::int64_t>(s.cruise_altitude, up));
      if (up < s.cruise_altitude) return kSortieNone;
      s.state = kSortieCruise;
      return kSortieAtCruise;
    }
    case kSortieCruise:
      return step_cruise(s);
    case kSortieReturn:
      return step_return(s);
    case kSortieLanding:
      // Needs a positive climb to reach 0 from above.
      s.altitude = clamp_i32(std::max<std::int64_t>(0, std::int64_t{s.altitude} - s.climb));
      if (s.altitude != 0) return kSortieNone;
      s.state = kSortieDocked;
      s.reload_count = 0;
      s.returning = false;
      return kSortieLanded;
    default:
      return kSortieNone;
  }
}

}  // namespace qv7engine

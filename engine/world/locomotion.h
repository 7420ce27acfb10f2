// The fixed data of vehicle movement: the drive tracks that carry a vehicle from cell centre
// to cell centre, the turn table that picks a track for a pair of directions, and the speed
// and hover-throttle arithmetic of the movement step. Pure functions of their arguments.
#pragma once

#include <cstdint>

namespace qv7engine {

// One point of a drive track: leptons from the centre of the cell where the track ends, and
// the vehicle's track facing (256 per turn) there.
struct TrackPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t facing = 0;
};

struct RawTrack {
  const TrackPoint* points = nullptr;
  std::int32_t count = 0;
  // From this point on a vehicle on a two-cell track stands in the intermediate cell; -1 for
  // the one-cell tracks.
  std::int32_t cell_at = -1;
};

// Transform flags of a turn entry.
inline constexpr int kTrackSwapXY = 1;
inline constexpr int kTrackMirrorX = 2;
inline constexpr int kTrackMirrorY = 4;
inline constexpr int kTrackTwoCell = 8;

struct TurnEntry {
  std::uint8_t track = 0;  // 0: no track for this turn
  std::uint8_t end_facing = 0;
  std::uint8_t flags = 0;
};

inline constexpr int kTrackSlots = 16;

// Slot 0 and slots 7..15 are empty; numbers outside 0..15 give slot 0.
const RawTrack& raw_track(int track);
// Only the low three bits of each direction are used.
const TurnEntry& turn_track(int from, int to);
// The 16-bit facing at the point (also stored in facing); all outputs 0 for an index outside
// the track.
int track_point(int track, int index, int flags, int& x, int& y, int& facing);
// 0..7 clockwise from -y; -1 for a step outside -1..1 or no step at all.
int dir8_of_step(int dx, int dy);
std::int64_t leptons_per_frame(double speed_cps);
std::int64_t apply_speed_pct(int lpf, double fraction);
int infantry_speed(int lpf, bool prone, bool crawls);
double hover_target_fraction(int turn_left, int dist_left, bool straight, double boost);
double hover_ramp(double throttle, double target, double acceleration, double brake);

// The locomotion kind of a locomotor class id (0 tracked ground, 3 naval, 5 jumpjet, 6 fly, 7
// any other); case and leading blanks do not matter. A null, empty or blank id gives the
// fallback: 1 for infantry, else 0.
int loco_kind_from_clsid(const char* clsid, bool fallback);

}  // namespace qv7engine

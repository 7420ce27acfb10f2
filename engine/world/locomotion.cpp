/*
 * Supplies the tables and arithmetic that move vehicles, hovering units and infantry. For a move,
 * turn_track picks a track number and flags from the old and new directions, raw_track gives that
 * track's points, and track_point reflects one point and its facing according to the flags, so
 * that six stored tracks serve all eight directions. Point offsets run towards (0, 0), the end of
 * the move. The speed helpers turn rules values into per-frame steps and fractions, and a class id
 * is mapped to a kind number. Nothing here keeps state: callers hold the track index and the
 * throttle.
 */
#include "engine/world/locomotion.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "assets/ini_text.h"
#include "engine/world/om.h"

namespace qv7engine {
namespace {

// Each point is one 7-lepton step of travel. The few points that break the regular spacing
// (the 16th of track 2 and so on) are kept as they are: replays and peers depend on them.
constexpr TrackPoint kTrack1[] = {{0, 245, 0}, {0, 234, 0}, {0, 223, 0}, {0, 212, 0}, {0, 201, 0},
                                  {0, 190, 0}, {0, 179, 0}, {0, 168, 0}, {0, 157, 0}, {0, 146, 0},
                                  {0, 135, 0}, {0, 124, 0}, {0, 113, 0}, {0, 102, 0}, {0, 91, 0},
                                  {0, 80, 0},  {0, 69, 0},  {0, 58, 0},  {0, 47, 0},  {0, 36, 0},
                                  {0, 25, 0},  {0, 14, 0},  {0, 3, 0}};
// Straight diagonal: x rises and y falls by equal amounts, which is direction 1, so the facing
// stays at 32 on all 31 points.
constexpr TrackPoint kTrack2[] = {
    {-248, 248, 32}, {-240, 240, 32}, {-232, 232, 32}, {-224, 224, 32}, {-216, 216, 32},
    {-208, 208, 32}, {-200, 200, 32}, {-192, 192, 32}, {-184, 184, 32}, {-176, 176, 32},
    {-168, 168, 32}, {-160, 160, 32}, {-152, 152, 32}, {-144, 144, 32}, {-136, 136, 32},
    {-129, 129, 32}, {-120, 120, 32}, {-112, 112, 32}, {-104, 104, 32}, {-96, 96, 32},
    {-88, 88, 32},   {-80, 80, 32},   {-72, 72, 32},   {-64, 64, 32},   {-56, 56, 32},
    {-48, 48, 32},   {-40, 40, 32},   {-32, 32, 32},   {-24, 24, 32},   {-16, 16, 32},
    {-8, 8, 32}};
// Bends from facing 0 to 32. It starts about one column left of the end and two rows below it,
// curves between, and finishes on the same diagonal points as track 2.
constexpr TrackPoint kTrack3[] = {
    {-256, 501, 0},  {-256, 490, 0},  {-256, 479, 0},  {-256, 468, 0},  {-256, 457, 0},
    {-256, 446, 0},  {-256, 435, 0},  {-256, 424, 0},  {-256, 413, 0},  {-256, 402, 0},
    {-256, 391, 0},  {-256, 383, 0},  {-256, 373, 0},  {-256, 363, 0},  {-254, 352, 1},
    {-252, 341, 3},  {-250, 332, 4},  {-248, 321, 5},  {-245, 311, 7},  {-241, 302, 8},
    {-237, 292, 9},  {-233, 282, 11}, {-229, 272, 12}, {-225, 263, 13}, {-220, 252, 15},
    {-216, 243, 16}, {-212, 236, 17}, {-206, 224, 19}, {-202, 215, 20}, {-195, 207, 21},
    {-190, 198, 23}, {-183, 186, 24}, {-179, 176, 25}, {-168, 168, 27}, {-160, 160, 28},
    {-152, 152, 29}, {-144, 144, 31}, {-136, 136, 32}, {-129, 129, 32}, {-120, 120, 32},
    {-112, 112, 32}, {-104, 104, 32}, {-96, 96, 32},   {-88, 88, 32},   {-80, 80, 32},
    {-72, 72, 32},   {-64, 64, 32},   {-56, 56, 32},   {-48, 48, 32},   {-40, 40, 32},
    {-32, 32, 32},   {-24, 24, 32},   {-16, 16, 32},   {-8, 8, 32}};
// Quarter turn from facing 0 to 64, starting one cell left and one below the end, and levelling
// out at y 0.
constexpr TrackPoint kTrack4[] = {
    {-256, 245, 0}, {-256, 235, 0},  {-256, 224, 0}, {-256, 213, 0}, {-255, 203, 0}, {-253, 192, 0},
    {-251, 181, 1}, {-249, 171, 1},  {-246, 160, 2}, {-243, 149, 3}, {-240, 139, 4}, {-236, 127, 5},
    {-232, 117, 8}, {-228, 109, 12}, {-222, 99, 16}, {-219, 90, 20}, {-213, 82, 23}, {-206, 72, 27},
    {-201, 64, 32}, {-195, 56, 36},  {-186, 48, 39}, {-177, 43, 43}, {-168, 36, 47}, {-160, 32, 51},
    {-147, 27, 54}, {-135, 23, 57},  {-126, 20, 60}, {-113, 17, 62}, {-104, 13, 63}, {-94, 9, 64},
    {-84, 6, 64},   {-75, 4, 66},    {-64, 3, 64},   {-53, 2, 64},   {-43, 1, 64},   {-32, 0, 64},
    {-21, 0, 64},   {-11, 0, 64}};
// Quarter turn between two diagonals, from facing 32 to 96. The path climbs to y -213 at x -256,
// half-way, and comes down again to the end.
constexpr TrackPoint kTrack5[] = {
    {-504, -8, 32},   {-496, -16, 32},  {-488, -24, 32},  {-480, -32, 32},  {-472, -40, 32},
    {-464, -48, 32},  {-456, -56, 32},  {-448, -64, 32},  {-440, -72, 32},  {-432, -80, 32},
    {-424, -88, 32},  {-416, -96, 32},  {-408, -104, 32}, {-400, -112, 32}, {-392, -120, 32},
    {-385, -127, 32}, {-376, -136, 32}, {-368, -143, 32}, {-361, -150, 32}, {-353, -158, 32},
    {-344, -166, 32}, {-336, -173, 35}, {-329, -181, 38}, {-322, -188, 41}, {-316, -194, 44},
    {-306, -199, 47}, {-296, -204, 50}, {-288, -208, 53}, {-277, -211, 56}, {-267, -212, 59},
    {-256, -213, 62}, {-245, -212, 66}, {-235, -211, 69}, {-225, -208, 72}, {-216, -204, 75},
    {-208, -199, 78}, {-198, -194, 81}, {-188, -188, 84}, {-181, -181, 87}, {-176, -173, 90},
    {-168, -166, 93}, {-160, -158, 96}, {-152, -150, 96}, {-144, -143, 96}, {-136, -136, 96},
    {-129, -129, 96}, {-120, -120, 96}, {-112, -112, 96}, {-104, -104, 96}, {-96, -96, 96},
    {-88, -88, 96},   {-80, -80, 96},   {-72, -72, 96},   {-64, -64, 96},   {-56, -56, 96},
    {-48, -48, 96},   {-40, -40, 96},   {-32, -32, 96},   {-24, -24, 96},   {-16, -16, 96},
    {-8, -8, 96}};
// Leaves a diagonal for a straight line: facing 32 turns to 64 while y shrinks from 256 to 0, and
// the last points move along x alone.
constexpr TrackPoint kTrack6[] = {
    {-512, 256, 32}, {-504, 248, 32}, {-496, 240, 32}, {-488, 232, 32}, {-480, 224, 32},
    {-472, 216, 32}, {-464, 208, 32}, {-456, 200, 32}, {-448, 192, 32}, {-440, 184, 32},
    {-432, 176, 32}, {-424, 168, 32}, {-416, 160, 32}, {-408, 152, 32}, {-400, 144, 32},
    {-392, 136, 32}, {-385, 129, 32}, {-376, 120, 32}, {-368, 112, 32}, {-360, 104, 32},
    {-352, 96, 32},  {-344, 88, 32},  {-338, 85, 32},  {-328, 78, 35},  {-320, 72, 37},
    {-311, 66, 40},  {-302, 59, 43},  {-294, 55, 45},  {-285, 50, 48},  {-277, 43, 51},
    {-267, 38, 53},  {-258, 34, 56},  {-248, 28, 59},  {-238, 25, 61},  {-229, 21, 64},
    {-218, 17, 64},  {-208, 14, 64},  {-199, 11, 64},  {-189, 9, 64},   {-178, 7, 64},
    {-169, 5, 64},   {-158, 3, 64},   {-147, 1, 64},   {-137, 0, 64},   {-129, 0, 64},
    {-117, 0, 64},   {-107, 0, 64},   {-96, 0, 64},    {-85, 0, 64},    {-75, 0, 64},
    {-64, 0, 64},    {-53, 0, 64},    {-43, 0, 64},    {-32, 0, 64},    {-21, 0, 64},
    {-11, 0, 64}};

// N is deduced from the array, so the stored count follows the table when points are added or
// removed.
template <std::size_t N>
constexpr RawTrack track_of(const TrackPoint (&points)[N], int cell_at) {
  return RawTrack{points, static_cast<std::int32_t>(N), cell_at};
}

// Slot 0 is an empty track, shared by the 0 entries of kTurn and by numbers that raw_track
// rejects. The straight tracks 1 and 2 pass -1 as cell_at; the curved ones pass a number below
// their point count.
constexpr RawTrack kRaw[kTrackSlots] = {RawTrack{},
                                        track_of(kTrack1, -1),
                                        track_of(kTrack2, -1),
                                        track_of(kTrack3, 22),
                                        track_of(kTrack4, 19),
                                        track_of(kTrack5, 31),
                                        track_of(kTrack6, 27),
                                        RawTrack{},
                                        RawTrack{},
                                        RawTrack{},
                                        RawTrack{},
                                        RawTrack{},
                                        RawTrack{},
                                        RawTrack{},
                                        RawTrack{},
                                        RawTrack{}};

// [from][to]: track, end facing (32 per direction), flags. Turns of 135 degrees or more have
// no track: the vehicle turns in place first.
constexpr TurnEntry kTurn[8][8] = {
    {{1, 0, 0},
     {3, 32, 8},
     {4, 64, 8},
     {0, 96, 0},
     {0, 128, 0},
     {0, 160, 0},
     {4, 192, 10},
     {3, 224, 10}},
    {{6, 0, 15},
     {2, 32, 0},
     {6, 64, 8},
     {5, 96, 8},
     {0, 128, 0},
     {0, 160, 0},
     {0, 192, 0},
     {5, 224, 15}},
    {{4, 0, 15},
     {3, 32, 15},
     {1, 64, 3},
     {3, 96, 11},
     {4, 128, 11},
     {0, 160, 0},
     {0, 192, 0},
     {0, 224, 0}},
    {{0, 0, 0},
     {5, 32, 12},
     {6, 64, 12},
     {2, 96, 4},
     {6, 128, 11},
     {5, 160, 11},
     {0, 192, 0},
     {0, 224, 0}},
    {{0, 0, 0},
     {0, 32, 0},
     {4, 64, 12},
     {3, 96, 12},
     {1, 128, 4},
     {3, 160, 14},
     {4, 192, 14},
     {0, 224, 0}},
    {{0, 0, 0},
     {0, 32, 0},
     {0, 64, 0},
     {5, 96, 9},
     {6, 128, 9},
     {2, 160, 1},
     {6, 192, 14},
     {5, 224, 14}},
    {{4, 0, 13},
     {0, 32, 0},
     {0, 64, 0},
     {0, 96, 0},
     {4, 128, 9},
     {3, 160, 9},
     {1, 192, 1},
     {3, 224, 13}},
    {{6, 0, 13},
     {5, 32, 13},
     {0, 64, 0},
     {0, 96, 0},
     {0, 128, 0},
     {5, 160, 10},
     {6, 192, 10},
     {2, 224, 2}},
};

// Indexed by row, then column, each step shifted from -1..1 to 0..2. Direction 0 is dy -1 and the
// numbers go round clockwise on screen with y pointing down; the centre, no step at all, is -1.
constexpr int kDir[9] = {7, 0, 1, 6, -1, 2, 5, 4, 3};

}  // namespace

// An unknown number yields the empty slot 0 instead of failing, so the reference can be used
// without a check, and it stays valid because the table is static.
const RawTrack& raw_track(int track) {
  if (track < 0 || track >= kTrackSlots) return kRaw[0];
  return kRaw[track];
}

// Masking wraps directions round the circle: 8 becomes 0 and -1 becomes 7. A track of 0 means
// there is no curve, yet the end facing is still filled in: from 0 to 3 gives track 0 with facing
// 96.
const TurnEntry& turn_track(int from, int to) { return kTurn[from & 7][to & 7]; }

int track_point(int track, int index, int flags, int& x, int& y, int& facing) {
  const RawTrack& t = raw_track(track);
  if (index < 0 || index >= t.count) {
    // The zero returned here is also a valid facing, so a caller has to compare its index with the
    // track's count to notice the end.
    x = y = facing = 0;
    return 0;
  }
  const TrackPoint& p = t.points[index];
  int px = p.x;
  int py = p.y;
  int f = p.facing;
  // The swap must come before the mirrors, which act on the axes as swapped. Track 1's first point
  // (0, 245) with facing 0 becomes (245, 0) with 192; mirroring X gives (-245, 0) with -192, which
  // wraps to 16384, or 64 * 256: travel along positive x.
  if ((flags & kTrackSwapXY) != 0) {
    const int s = px;
    px = py;
    py = s;
    f = 192 - f;
  }
  if ((flags & kTrackMirrorX) != 0) {
    px = -px;
    f = -f;
  }
  if ((flags & kTrackMirrorY) != 0) {
    py = -py;
    f = 128 - f;
  }
  x = px;
  y = py;
  // Negative track facings wrap through the low 16 bits.
  facing = static_cast<int>(static_cast<std::uint32_t>(f * 256) & 0xFFFFu);
  return facing;
}

int dir8_of_step(int dx, int dy) {
  // Without this range test a step of 2 would pick an entry from a neighbouring row of kDir or
  // read outside it.
  if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return -1;
  return kDir[(dy + 1) * 3 + (dx + 1)];
}

std::int64_t leptons_per_frame(double speed_cps) {
  // The negated comparison makes NaN give 0, as zero and negative speeds do.
  if (!(speed_cps > 0)) return 0;
  // A cell is 256 leptons and a second 15 frames, so 3.75 cells per second is 64 leptons per
  // frame. The tiny addend lifts a product that floating point leaves just short of a whole number
  // before it is converted.
  return om::ftol(speed_cps * 256.0 / 15.0 + 0.000001);
}

// The fraction is not clamped here: above 1 it speeds the unit up, and a negative one gives a
// negative step.
std::int64_t apply_speed_pct(int lpf, double fraction) {
  return om::ftol(static_cast<double>(lpf) * fraction);
}

int infantry_speed(int lpf, bool prone, bool crawls) {
  if (!prone) return lpf;
  // Integer division drops the remainder before it is applied: at 10 leptons a crawler gets 10 - 3
  // = 7, and a type that does not crawl gets 10 + 5 = 15, faster than upright.
  return crawls ? lpf - lpf / 3 : lpf + lpf / 2;
}

double hover_target_fraction(int turn_left, int dist_left, bool straight, double boost) {
  // A full circle is 65536, so 8192 is 45 degrees. Beyond that the unit is to stop and turn;
  // exactly 8192 still lets it move.
  if (turn_left > 8192 || turn_left < -8192) return 0.0;
  const double base = dist_left <= 256 ? 0.5 : 1.0;
  if (!straight) return base;
  // Boost raises only straight travel and cannot exceed full throttle: a boost of 1.5 makes 0.75
  // within one cell of the goal, but 1.0 rather than 1.5 farther away.
  const double boosted = base * boost;
  return boosted < 1.0 ? boosted : 1.0;
}

double hover_ramp(double throttle, double target, double acceleration, double brake) {
  // The rules give minutes from standstill to full throttle; a minute is 900 frames.
  if (throttle < target) {
    // With an acceleration of 0.01 minutes the step is 1/9, nine frames from 0 to 1. A rate of
    // zero or less would break the division, so it uses a step of 1.0 and covers the whole range
    // at once.
    const double step = acceleration > 0 ? 1.0 / (acceleration * 900.0) : 1.0;
    const double next = throttle + step;
    // Stopping at the target keeps the throttle from overshooting and then swinging around it on
    // later frames.
    return next < target ? next : target;
  }
  if (throttle > target) {
    const double step = brake > 0 ? 1.0 / (brake * 900.0) : 1.0;
    const double next = throttle - step;
    return next > target ? next : target;
  }
  return throttle;
}

// Compares only the brace and the first eight digits, ignoring case and leading blanks; the rest
// of the id is not checked. Null or blank text gives 1 or 0 depending on fallback, while text that
// matches no entry gives 7, so callers can tell the two cases apart.
int loco_kind_from_clsid(const char* clsid, bool fallback) {
  struct Prefix {
    std::string_view id;
    int kind;
  };
  // Checked in this order; every id is exactly nine characters.
  static constexpr Prefix kPrefixes[] = {
      {"{4A582741", 0}, {"{4A582742", 2}, {"{4A582744", 1}, {"{4A582746", 6},
      {"{4A582747", 4}, {"{2BEA74E1", 3}, {"{92612C46", 5},
  };
  constexpr std::size_t kIdLength = 9;
  const int none = fallback ? 1 : 0;
  if (clsid == nullptr) return none;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::string_view text(clsid);
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  if (text.empty()) return none;
  std::string head;
  // Stops at a blank too, so an id cut short stays under nine characters and matches nothing.
  for (std::size_t i = 0; i < text.size() && i < kIdLength && !blank(text[i]); ++i)
    head.push_back(qv7assets::ascii_upper(text[i]));
  for (const Prefix& p : kPrefixes) {
    if (head == p.id) return p.kind;
  }
  return 7;
}

}  // namespace qv7engine

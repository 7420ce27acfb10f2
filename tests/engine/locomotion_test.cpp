#include "engine/world/locomotion.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/world/facing.h"

namespace qv7engine {
namespace {

struct PointCase {
  int track, index, flags;
  int x, y, facing;
};

TEST(Locomotion, TrackPointTransforms) {
  const PointCase cases[] = {
      {2, 0, 0, -248, 248, 8192},   // diagonal track as stored
      {1, 0, 3, -245, 0, 16384},    // swap then mirror x: runs along +x
      {1, 0, 4, 0, -245, 32768},    // mirror y: runs along +y
      {1, 22, 0, 0, 3, 0},          // last point of the straight track
      {2, 15, 0, -129, 129, 8192},  // the irregular point is kept
      {5, 15, 0, -385, -127, 8192}, {6, 16, 0, -385, 129, 8192},
      {3, 38, 0, -129, 129, 8192},  {1, 0, 2, 0, 245, 0},  // mirror x of facing 0 stays 0
      {2, 0, 2, 248, 248, 57344},  // negative track facing wraps through 16 bits
      {1, 23, 0, 0, 0, 0},         // past the end
      {1, -1, 0, 0, 0, 0},          {16, 0, 0, 0, 0, 0},  // outside the slots: the empty track
      {-1, 0, 0, 0, 0, 0},          {7, 0, 0, 0, 0, 0},   // never-driven slot
  };
  for (const PointCase& c : cases) {
    int x = 7, y = 7, f = 7;
    const int r = track_point(c.track, c.index, c.flags, x, y, f);
    EXPECT_EQ(x, c.x) << c.track << "/" << c.index << "/" << c.flags;
    EXPECT_EQ(y, c.y) << c.track << "/" << c.index << "/" << c.flags;
    EXPECT_EQ(f, c.facing) << c.track << "/" << c.index << "/" << c.flags;
    EXPECT_EQ(r, c.facing);
  }
}

TEST(Locomotion, TrackShapes) {
  const int counts[] = {0, 23, 31, 54, 38, 61, 56, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const int cell_at[] = {-1, -1, -1, 22, 19, 31, 27};
  for (int t = 0; t < kTrackSlots; ++t) {
    EXPECT_EQ(raw_track(t).count, counts[t]) << t;
    if (t < 7) {
      EXPECT_EQ(raw_track(t).cell_at, cell_at[t]) << t;
    }
  }
  // Every track ends near the centre of its end cell and moves at most 12 leptons a point.
  for (int t = 1; t <= 6; ++t) {
    const RawTrack& r = raw_track(t);
    EXPECT_LE(std::abs(r.points[r.count - 1].x) + std::abs(r.points[r.count - 1].y), 16) << t;
    for (int i = 1; i < r.count; ++i) {
      EXPECT_LE(std::abs(r.points[i].x - r.points[i - 1].x), 13) << t << ":" << i;
      EXPECT_LE(std::abs(r.points[i].y - r.points[i - 1].y), 13) << t << ":" << i;
    }
  }
}

TEST(Locomotion, TurnTable) {
  for (int from = 0; from < 8; ++from) {
    for (int to = 0; to < 8; ++to) {
      const TurnEntry& e = turn_track(from, to);
      EXPECT_EQ(e.end_facing, 32 * to);
      const int diff = (to - from + 8) % 8;
      if (diff == 0) {
        EXPECT_EQ(e.track, from % 2 == 0 ? 1 : 2);
      }
      if (diff >= 3 && diff <= 5) {
        EXPECT_EQ(e.track, 0) << from << "->" << to;
      }
      if (e.track >= 3) {
        EXPECT_NE(e.flags & kTrackTwoCell, 0);
      }
      if (e.track == 0) continue;
      // The last point of every track faces the end direction.
      int x, y, f;
      track_point(e.track, raw_track(e.track).count - 1, e.flags, x, y, f);
      EXPECT_EQ(f, to * 8192) << from << "->" << to;
      // And the first point faces the start direction.
      track_point(e.track, 0, e.flags, x, y, f);
      EXPECT_EQ(f, from * 8192) << from << "->" << to;
    }
  }
  EXPECT_EQ(&turn_track(9, 10), &turn_track(1, 2));
  EXPECT_EQ(turn_track(1, 2).track, 6);
  EXPECT_EQ(turn_track(1, 2).flags, 8);
  EXPECT_EQ(turn_track(2, 2).track, 1);
  EXPECT_EQ(turn_track(2, 2).flags, 3);
}

TEST(Locomotion, DirectionsOfSteps) {
  const int expect[3][3] = {{7, 0, 1}, {6, -1, 2}, {5, 4, 3}};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(dir8_of_step(dx, dy), expect[dy + 1][dx + 1]);
  EXPECT_EQ(dir8_of_step(2, 0), -1);
  EXPECT_EQ(dir8_of_step(0, -2), -1);
}

TEST(Locomotion, Speeds) {
  EXPECT_EQ(leptons_per_frame(6), 102);
  EXPECT_EQ(leptons_per_frame(15), 256);
  EXPECT_EQ(leptons_per_frame(0), 0);
  EXPECT_EQ(leptons_per_frame(-3), 0);
  EXPECT_EQ(leptons_per_frame(1e30), 0);  // does not fit: 0, not a wrapped value
  EXPECT_EQ(apply_speed_pct(102, 0.5), 51);
  EXPECT_EQ(apply_speed_pct(101, 0.5), 50);
  EXPECT_EQ(infantry_speed(100, false, true), 100);
  EXPECT_EQ(infantry_speed(100, true, true), 67);
  EXPECT_EQ(infantry_speed(100, true, false), 150);
  EXPECT_EQ(infantry_speed(-7, true, false), -10);  // division truncates toward zero
  // A 6 cells-per-second vehicle drives the 23-point straight track, 7 leptons a point, in
  // two frames.
  const auto lpf = leptons_per_frame(6);
  EXPECT_EQ((raw_track(1).count * 7 + lpf - 1) / lpf, 2);
}

TEST(Locomotion, Hover) {
  EXPECT_EQ(hover_target_fraction(8192, 300, false, 1.5), 1.0);
  EXPECT_EQ(hover_target_fraction(8193, 300, true, 1.5), 0.0);
  EXPECT_EQ(hover_target_fraction(-8193, 300, true, 1.5), 0.0);
  EXPECT_EQ(hover_target_fraction(0, 256, true, 1.5), 0.75);
  EXPECT_EQ(hover_target_fraction(0, 257, true, 1.5), 1.0);
  EXPECT_EQ(hover_ramp(0, 1, 0.02, 0.03), 1.0 / 18.0);
  EXPECT_EQ(hover_ramp(0.5, 0.2, 0.03, 0), 0.2);
  EXPECT_EQ(hover_ramp(0.99, 1.0, 0.02, 0.03), 1.0);
  EXPECT_EQ(hover_ramp(0.4, 0.4, 0.02, 0.03), 0.4);
}

TEST(Facing, SpriteFacings) {
  struct Case {
    double dx, dy;
    int facing;
  };
  const Case cases[] = {{-1, -1, 0}, {-1, 0, 1}, {-1, 1, 2}, {0, 1, 3}, {1, 1, 4},
                        {1, 0, 5},   {1, -1, 6}, {0, -1, 7}, {0, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(facing_from_delta(c.dx, c.dy), c.facing) << c.dx << "," << c.dy;
}

TEST(Facing, SixteenBitFacings) {
  EXPECT_EQ(facing_u16_from_delta(0, -1), 0.0);
  EXPECT_NEAR(facing_u16_from_delta(1, 0), 16384.0,
              0.01);  // the table arctangent is close, not exact
  EXPECT_NEAR(facing_u16_from_delta(0, 1), 32768.0,
              0.01);  // the table arctangent is close, not exact
  EXPECT_NEAR(facing_u16_from_delta(-1, 0), 49152.0,
              0.01);  // the table arctangent is close, not exact
  for (double dx = -3; dx <= 3; dx += 0.5)
    for (double dy = -3; dy <= 3; dy += 0.5) {
      const double f = facing_u16_from_delta(dx, dy);
      EXPECT_GE(f, 0.0);
      EXPECT_LT(f, 65536.0);
    }
}

TEST(Facing, TurnToward) {
  struct Case {
    double facing, wanted, step, result;
  };
  const Case cases[] = {
      {65000, 500, 2000, 500},  // the short way across 0
      {0, 32768, 100, 100},     // an exact half turn keeps the raw difference's sign
      {32768, 0, 100, 32668},  {100, 65000, 50, 50},   // backwards across 0
      {10, 65500, 30, 65516},                          // wraps below 0
      {1000, 1000, 5, 1000},   {1000, 1003, 5, 1003},  // reaches the wanted facing exactly
  };
  for (const Case& c : cases)
    EXPECT_EQ(turn_toward(c.facing, c.wanted, c.step), c.result) << c.facing << "->" << c.wanted;
}

}  // namespace
}  // namespace qv7engine

/*
 * Advances the infantry animation state by hand, one tick per call, and checks the sequence, frame
 * and fear that result. The synthetic table makes frame numbers easy to read: the hundreds give
 * the sequence, the rest the facing and step. Tests that need a running unit start from a state
 * that has already ticked once, so their own tick counts begin after that tick.
 */
#include "engine/world/inf_anim.h"

#include <gtest/gtest.h>

namespace qv7engine {
namespace {

// Every sequence present with four frames, facings eight apart, sequence n starting at 100 n.
InfTable full_table() {
  InfTable t;
  for (int n = 0; n < kInfSequenceCount; ++n)
    t.seqs[static_cast<std::size_t>(n)] = {100 * n, 4, 8, -1, true};
  return t;
}

// The two temperament flags are copied from the table once, so a test that changes them in the
// table must do so before this call.
InfAnimState live_state(const InfTable& t) {
  InfAnimState s;
  s.has_sequences = true;
  s.fearless = t.fearless;
  s.panicky = t.fraidycat;
  int facing = 0;
  inf_anim_tick(s, t, facing, InfTickCtx{});
  return s;
}

TEST(InfAnim, NamesAndControl) {
  EXPECT_EQ(inf_seq_name(0), "Ready");
  EXPECT_EQ(inf_seq_name(41), "SecondaryProne");
  EXPECT_EQ(inf_seq_name(42), "Nothing");
  EXPECT_EQ(inf_seq_name(-1), "Nothing");
  EXPECT_EQ(inf_do_control(3).ticks, 3);
  EXPECT_FALSE(inf_do_control(11).interruptible);
  // A value outside the table yields a default that can be interrupted and lasts zero ticks,
  // unlike 11, which refuses interruption.
  EXPECT_TRUE(inf_do_control(99).interruptible);
  EXPECT_EQ(inf_do_control(99).ticks, 0);
}

TEST(InfAnim, FrameFromFacingAndClamp) {
  InfTable t = full_table();
  InfAnimState s;
  s.seq = kInfWalk;
  s.seq_step = 9;
  // Facing 10 wraps to 2 and adds 16, walk starts at 300, and step 9 is held to 3, the last of
  // four frames.
  EXPECT_EQ(inf_anim_frame(s, t, 10), 2 * 8 + 300 + 3);
  s.seq = -1;
  // Sequence -1 reads as sequence 0. With a single frame, step 9 falls back to 0, so only facing 1
  // contributes, adding 8.
  t.seqs[0].count = 1;
  EXPECT_EQ(inf_anim_frame(s, t, 1), 8);
}

TEST(InfAnim, ProneDamage) {
  InfAnimState s;
  s.has_sequences = true;
  s.prone = true;
  EXPECT_EQ(inf_prone_damage(s, 10, 0.5), 5);
  // A tenth of one point is raised to 1, so lying down never removes the damage entirely.
  EXPECT_EQ(inf_prone_damage(s, 1, 0.1), 1);
  s.prone = false;
  EXPECT_EQ(inf_prone_damage(s, 10, 0.5), 10);
}

TEST(InfAnim, HitGoesProneAndStandsUpAfterFearDecays) {
  const InfTable t = full_table();
  InfAnimState s = live_state(t);
  inf_on_hit(s, true, 1.0);
  EXPECT_EQ(s.fear, 100);
  int facing = 0;
  inf_anim_tick(s, t, facing, InfTickCtx{});
  EXPECT_TRUE(s.prone);
  EXPECT_EQ(s.seq, kInfDown);
  // The tick that dropped the unit counts as the first, so it rises on the 51st tick after the
  // hit. The cap of 400 keeps a unit that never rises from hanging the test.
  int ticks = 1;
  while (s.prone && ticks < 400) {
    inf_anim_tick(s, t, facing, InfTickCtx{});
    ++ticks;
  }
  EXPECT_EQ(ticks, 51);
  EXPECT_EQ(s.seq, kInfUp);
}

TEST(InfAnim, FraidycatScattersInsteadOfProne) {
  InfTable t = full_table();
  t.fraidycat = true;
  InfAnimState s = live_state(t);
  inf_on_hit(s, true, 1.0);
  EXPECT_EQ(s.fear, 300);
  int scatters = 0;
  InfTickCtx ctx;
  ctx.scatter = [&] { ++scatters; };
  int facing = 0;
  inf_anim_tick(s, t, facing, ctx);
  EXPECT_FALSE(s.prone);
  EXPECT_EQ(scatters, 1);
}

TEST(InfAnim, DeathStaysOnLastFrameAndCheerReturnsToReady) {
  const InfTable t = full_table();
  InfAnimState s = live_state(t);
  InfTickCtx dying;
  dying.dying = true;
  s.death_kind = 1;
  int facing = 0;
  // Fifty ticks far outlast four frames, so a death sequence that looped or gave way to another
  // would show here.
  for (int i = 0; i < 50; ++i) inf_anim_tick(s, t, facing, dying);
  EXPECT_EQ(s.seq, kInfDie1);
  EXPECT_EQ(inf_anim_frame(s, t, 0), 1100 + 3);

  InfAnimState c = live_state(t);
  c.cheer_request = true;
  inf_anim_tick(c, t, facing, InfTickCtx{});
  EXPECT_EQ(c.seq, kInfCheer);
  for (int i = 0; i < 12; ++i) inf_anim_tick(c, t, facing, InfTickCtx{});
  EXPECT_EQ(c.seq, kInfReady);
}

TEST(InfAnim, WaterForms) {
  InfTable t = full_table();
  InfAnimState s = live_state(t);
  EXPECT_TRUE(inf_play(s, t, kInfWalk, true, false));
  EXPECT_EQ(s.seq, kInfSwim);
  // With both the wet and the dry form of the second death undefined, play falls back to the first
  // death.
  t.seqs[kInfWetDie2].defined = false;
  t.seqs[kInfDie2].defined = false;
  InfAnimState d = live_state(t);
  inf_play(d, t, kInfDie2, true, true);
  EXPECT_EQ(d.seq, kInfDie1);
}

TEST(InfAnim, IdleTimerRange) {
  const InfTable t = full_table();
  int lo = 1 << 30, hi = 0;
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    InfAnimState s;
    // The multiplier wraps in 32 bits and spreads neighbouring seeds far apart.
    s.idle_rng = seed * 2654435761u;
    int facing = 0;
    InfTickCtx busy;  // a unit with a target does not count its idle timer down
    busy.has_target = true;
    inf_anim_tick(s, t, facing, busy);
    lo = std::min(lo, s.idle_countdown);
    hi = std::max(hi, s.idle_countdown);
  }
  EXPECT_GE(lo, 67);
  EXPECT_LE(hi, 269);
  // The outer bounds would also accept a constant, so these two require draws near both ends.
  EXPECT_LT(lo, 80);
  EXPECT_GT(hi, 255);
}

TEST(InfAnim, WalkWhileMovingAndReadyWhenStopped) {
  const InfTable t = full_table();
  InfAnimState s = live_state(t);
  InfTickCtx moving;
  moving.moving = true;
  moving.friendly = true;  // a friendly moving unit does not drop prone when scared
  int facing = 0;
  inf_anim_tick(s, t, facing, moving);
  EXPECT_EQ(s.seq, kInfWalk);
  // High fear turns the walk into panic even with the fearless flag set.
  s.fear = 250;
  s.fearless = true;
  inf_anim_tick(s, t, facing, moving);
  EXPECT_EQ(s.seq, kInfPanic);
  s.fear = 0;
  inf_anim_tick(s, t, facing, InfTickCtx{});
  EXPECT_EQ(s.seq, kInfReady);
}

}  // namespace
}  // namespace qv7engine

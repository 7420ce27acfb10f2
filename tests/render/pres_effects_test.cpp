// The effects layer: its type tables, particle systems, debris and line trails.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/render/sprite_fixture.h"

namespace pres_effects_test {

using namespace qv7engine;

// The fixture's INI files, archive and effects layer refer to each other by address, so the
// objects must stay where they are. A test changes their contents in place, spawns something, then
// steps the layer by hand and reads its public lists.
class PresEffectsTest : public ::testing::Test {
 protected:
  PresEffectsTest() {
    std::vector<qv7rendertest::SolidFrame> frames(4, {0, 0, 2, 2, 1});
    std::vector<qv7fixtures::MixMember> files;
    files.emplace_back("chunk.shp", qv7rendertest::solid_sprite_file(2, 2, frames));
    // The archive is written and opened in memory, so chunk.shp, the sprite behind the CHUNK
    // debris, needs no file on disk.
    fs_.add("a.mix", qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)));
    fx_.fs_ = &fs_;
    fx_.art_ = &art_;
    fx_.rules_ = &rules_;
    fx3_.fx = &fx_;
    // The effects layer holds its own rules pointer besides the one in fx_. Both must name the
    // same Ini, or types and debris could be read from different texts.
    fx3_.rules_ = &rules_;
  }
  // Assigns into rules_ instead of replacing the object, so the pointers set in the constructor
  // stay good. Types looked up before the call keep what they were read with.
  void rules(const char* text) { rules_ = qv7assets::Ini::parse(text); }

  qv7assets::AssetFS fs_;
  qv7assets::Ini art_;
  qv7assets::Ini rules_;
  PresFx fx_;
  PresEffects fx3_;
  qv7assets::MapFile map_;
  // Built from map_, so it has to stay declared after it.
  World world_{map_};
};

// SDL_Color has no equality operator, so the colours are turned into plain number lists that gtest
// can compare and print.
std::vector<std::vector<int>> fx3_rgb_of(const std::vector<SDL_Color>& colors) {
  std::vector<std::vector<int>> out;
  for (const SDL_Color& c : colors) out.push_back({c.r, c.g, c.b, c.a});
  return out;
}

TEST(PresEffectsColors, ColorListGroups) {
  struct Case {
    const char* value;
    std::vector<std::vector<int>> want;
  };
  // A channel keeps only its low 8 bits (300 - 256 = 44), a fourth number is dropped and alpha is
  // 255. A group of two takes its blue from the group before: (9,9) after (1,2,3) gives 9, 9, 3. A
  // group that is never closed gives no colour.
  const Case cases[] = {
      {"(255,128,0),(64,64,64)", {{255, 128, 0, 255}, {64, 64, 64, 255}}},
      {"(255,,0)", {{255, 0, 0, 255}}},
      {"(300,1,2)", {{44, 1, 2, 255}}},
      {"(1,2,3,4)", {{1, 2, 3, 255}}},
      {"(1,2,3)(9,9)", {{1, 2, 3, 255}, {9, 9, 3, 255}}},
      {"junk (5,(6,7,8)", {{6, 7, 8, 255}}},
      {"(1,2,3", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(fx3_rgb_of(fx_color_list(c.value)), c.want) << c.value;
}

TEST(PresEffectsConditions, PercentOrFraction) {
  EXPECT_DOUBLE_EQ(fx_condition_value("40%", 0.5), 0.4);
  EXPECT_DOUBLE_EQ(fx_condition_value(" 0.4 ; yellow", 0.5), 0.4);
  // Without a percent sign the number is taken as it stands and is not held to the range 0 to 1.
  // The second argument comes back only for an empty text.
  EXPECT_DOUBLE_EQ(fx_condition_value("40", 0.5), 40);
  EXPECT_DOUBLE_EQ(fx_condition_value("", 0.5), 0.5);
}

TEST_F(PresEffectsTest, TypeTablesAreReadOnceAndKept) {
  rules("[Empty]\nSpawns=yes\n[Smoke]\nHoldsWhat=puff\nSpawns=True\nBehavesLike=Smoke\nLaserColor=10,20,30,40\n"
        "[Spark]\nHoldsWhat=Bit\nSpawns=on\nBehavesLike=SPARK\nLaserColor=1,2\n[Gas]\nHoldsWhat=x\nBehavesLike=Sparks\n");
  // [Empty] has Spawns but no HoldsWhat, and a particle system without HoldsWhat counts as
  // unknown.
  EXPECT_EQ(fx3_.ps_type("Empty"), nullptr);
  // Now the section would be valid. The lookup below must still miss, and under another spelling,
  // which shows that the stored answer is used and that its key ignores case.
  rules("[Empty]\nHoldsWhat=puff\n");
  EXPECT_EQ(fx3_.ps_type("EMPTY"), nullptr);  // the miss is kept
  rules("[Smoke]\nHoldsWhat=puff\nSpawns=True\nBehavesLike=Smoke\nLaserColor=10,20,30,40\n"
        "[Spark]\nHoldsWhat=Bit\nSpawns=on\nBehavesLike=SPARK\nLaserColor=1,2\n[Gas]\nHoldsWhat=x\nBehavesLike=Sparks\n");
  const FxPsType* smoke = fx3_.ps_type("smoke");
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->holds_what, "PUFF");
  EXPECT_TRUE(smoke->spawns);
  // The value is matched without regard to case but as a whole word: Smoke gives 0, SPARK gives 3,
  // and Sparks, which matches nothing, falls back to 0.
  EXPECT_EQ(smoke->behaves_like, 0);
  EXPECT_EQ(std::vector<int>({smoke->laser_color.r, smoke->laser_color.g, smoke->laser_color.b, smoke->laser_color.a}),
            (std::vector<int>{10, 20, 30, 255}));
  const FxPsType* spark = fx3_.ps_type("Spark");
  ASSERT_NE(spark, nullptr);
  // Spawns=on does not count as true, while Spawns=True above does.
  EXPECT_FALSE(spark->spawns);
  EXPECT_EQ(spark->behaves_like, 3);
  EXPECT_EQ(spark->laser_color.g, 255);  // two numbers keep white
  EXPECT_EQ(fx3_.ps_type("Gas")->behaves_like, 0);
  // The expansion's section hides the match's one key by key.
  fx3_.expand_rules_ = qv7assets::Ini::parse("[Bit]\nMaxEC=7\n");
  rules("[Bit]\nMaxEC=9\nXVelocity=3\n");
  const FxPtType* bit = fx3_.pt_type("bit");
  ASSERT_NE(bit, nullptr);
  EXPECT_EQ(bit->max_ec, 7);
  // XVelocity=3 stands only in the match's section and still reads 0. Once the expansion has a
  // section of that name, nothing is merged in from the other one.
  EXPECT_EQ(bit->x_velocity, 0);
}

TEST_F(PresEffectsTest, SparkBurstsOfACapOfTen) {
  rules("[Sparks]\nHoldsWhat=Bit\nBehavesLike=spark\nSparkSpawnFrames=1\nParticleCap=10\n"
        "[Few]\nHoldsWhat=Bit\nBehavesLike=spark\nSparkSpawnFrames=1\nParticleCap=3\n"
        "[Bit]\nBehavesLike=spark\nMaxEC=50\nMinZVelocity=5\n");
  // Collects the different burst sizes. The set is ordered, so its first and last entries are the
  // smallest and largest burst, and both limits have to turn up within the 60 tries.
  std::set<std::size_t> sizes;
  for (int i = 0; i < 60; ++i) {
    fx3_.spawn_system("Sparks", 0, 0, 1000, {});
    PresEffects::Sys& s = fx3_.systems_.back();
    // Stepping one system directly only marks it done and leaves it in systems_, which is why it
    // can still be read after its end.
    fx3_.step_system(world_, s);
    sizes.insert(s.parts.size());
    EXPECT_TRUE(s.done);
  }
  EXPECT_EQ(*sizes.begin(), 5u);
  EXPECT_EQ(*sizes.rbegin(), 9u);
  fx3_.spawn_system("Few", 0, 0, 1000, {});
  fx3_.step_system(world_, fx3_.systems_.back());
  // The sizes fit half the cap plus a random amount below that half: a cap of 10 gives 5 + 0 to 4,
  // so 5 to 9, and a cap of 3 gives 1 + 0.
  EXPECT_EQ(fx3_.systems_.back().parts.size(), 1u);
}

TEST_F(PresEffectsTest, ASparkSystemThatCanEmitNothingEnds) {
  rules("[Idle]\nHoldsWhat=Bit\nBehavesLike=spark\nSparkSpawnFrames=0\n[Bit]\nBehavesLike=spark\n");
  // The return value is the number of systems started: 1 here even though nothing will come out, 0
  // for the unknown type below.
  ASSERT_EQ(fx3_.spawn_system("Idle", 0, 0, 0, {}), 1);
  fx3_.step_system(world_, fx3_.systems_.back());
  // With SparkSpawnFrames=0 there is no burst to wait for, so the first step has to end the
  // system, or it would stay in the list for good.
  EXPECT_TRUE(fx3_.systems_.back().done);
  EXPECT_TRUE(fx3_.systems_.back().parts.empty());
  EXPECT_EQ(fx3_.spawn_system("Nope", 0, 0, 0, {}), 0);
}

TEST_F(PresEffectsTest, ContinuousEmissionSlowsToItsCutoff) {
  // The interval starts at 3 ticks and grows by 1 with an emission, so it runs 3, 4, 5, 6 and has
  // then reached the cutoff of 6.
  rules("[Stream]\nHoldsWhat=Puff\nSpawns=yes\nSpawnFrames=3\nSlowdown=1\nSpawnCutoff=6\n[Puff]\nMaxEC=100\n");
  fx3_.spawn_system("Stream", 0, 0, 0, {});
  PresEffects::Sys& s = fx3_.systems_.back();
  std::vector<int> emitted;
  for (int i = 0; i < 4; ++i) {
    fx3_.tick_ = 3 + i;  // each clock value divides its own tick: one emission a frame
    // The growth of the list equals the number emitted only while no particle drops out during
    // these four steps.
    const std::size_t before = s.parts.size();
    fx3_.step_system(world_, s);
    emitted.push_back(int(s.parts.size() - before));
  }
  EXPECT_EQ(emitted, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(s.done);
}

TEST_F(PresEffectsTest, RailgunLinesAimAtTheirTarget) {
  rules("[Rail]\nHoldsWhat=Dot\nBehavesLike=railgun\nParticlesPerCoord=0.01\nLaser=yes\n[Dot]\nBehavesLike=railgun\n");
  fx3_.spawn_system("Rail", 0, 0, 0, {}, 1000, 0, 0);
  const PresEffects::Sys& s = fx3_.systems_.back();
  // The line is 1000 long at 0.01 particles a unit, so 1000 * 0.01 = 10. They exist straight after
  // the spawn, without a step, and the last one lies on the target itself.
  ASSERT_EQ(s.parts.size(), 10u);
  EXPECT_DOUBLE_EQ(s.parts.back().x, 1000);
  EXPECT_EQ(s.laser_frames, 8);
}

TEST_F(PresEffectsTest, DebrisCountsAndTheirCap) {
  rules("[Tank]\nMinDebris=2\nMaxDebris=6\nDebrisAnims=CHUNK\n[Huge]\nMaxDebris=100000\nMinDebris=100000\nDebrisAnims=CHUNK\n"
        "[Four]\nMaxDebris=4\nDebrisAnims=CHUNK\n[None]\nDebrisAnims=CHUNK\n");
  std::set<std::size_t> thrown;
  for (int i = 0; i < 60; ++i) {
    // A thrown piece adds one entry to fx_.anims, so clearing the list first makes its size the
    // count for this one wreck.
    fx_.anims.clear();
    fx3_.spawn_debris("Tank", 256, 256, 0, false);
    thrown.insert(fx_.anims.size());
  }
  EXPECT_EQ(*thrown.begin(), 2u);
  // MaxDebris is left out of the range: 2 and 6 give 2 to 5 pieces. As with the sparks, both ends
  // must come up within the 60 tries.
  EXPECT_EQ(*thrown.rbegin(), 5u);
  fx_.anims.clear();
  fx3_.spawn_debris("Huge", 256, 256, 0, false);
  // The INI may ask for 100000 pieces, but the count is held at kDebrisCapMax.
  EXPECT_EQ(fx_.anims.size(), std::size_t(PresEffects::kDebrisCapMax));
  // An unchanged generator state proves that no random number was drawn, neither for a wreck in
  // water nor for a type without MaxDebris. A stray draw would shift the results that follow it.
  const std::uint32_t rng = fx3_.rng_;
  fx3_.spawn_debris("Four", 256, 256, 0, true);  // in water: no draws
  fx3_.spawn_debris("None", 256, 256, 0, false);
  EXPECT_EQ(fx3_.rng_, rng);
}

TEST_F(PresEffectsTest, BouncersRestWithTheirExpireAnimation) {
  art_ = qv7assets::Ini::parse("[CHUNK]\nBouncer=yes\nElasticity=0\nExpireAnim=CHUNK\nMinZVel=2\nMaxZVel=3\n");
  // Equal bounds still give one piece, although a larger upper bound is itself left out of the
  // range.
  rules("[Tank]\nMinDebris=1\nMaxDebris=1\nDebrisAnims=CHUNK\n");
  fx3_.spawn_debris("Tank", 256, 256, 0, false);
  ASSERT_EQ(fx3_.debris_.size(), 1u);
  // The limit of 20 steps turns a bouncer that never comes to rest into a failed check instead of
  // an endless loop.
  for (int i = 0; i < 20 && !fx3_.debris_.empty(); ++i) fx3_.step_debris();
  EXPECT_TRUE(fx3_.debris_.empty());
  EXPECT_EQ(fx_.anims.size(), 1u);  // the expire animation
}

TEST_F(PresEffectsTest, LineTrailsFadeAndTheirDots) {
  std::vector<SDL_Rect> dots;
  fx_dotted_rects(10, 5, 20, 5, dots);
  // Both end points get a dot: x from 10 to 20 makes 11.
  EXPECT_EQ(dots.size(), 11u);
  // The same vector is passed again with the 11 old dots in it. A size of 1 shows that the
  // function empties it first.
  fx_dotted_rects(3, 3, 3, 3, dots);
  EXPECT_EQ(dots.size(), 1u);
  PresEffects::LineTrail t;
  // A trail that is no longer live gets no new points, so it only ages and is erased once its last
  // point is spent.
  t.live = false;
  t.points.push_back({0, 0, 0, 255});
  fx3_.line_trails_[-1] = t;
  for (int i = 0; i < 15; ++i) fx3_.age_trails();
  ASSERT_EQ(fx3_.line_trails_.size(), 1u);
  // Ageing takes 16 off a point's life: 255 - 15 * 16 = 15. The sixteenth call brings it below
  // zero, and the trail goes with its only point.
  EXPECT_EQ(fx3_.line_trails_.at(-1).points.front().life, 15);
  fx3_.age_trails();
  EXPECT_TRUE(fx3_.line_trails_.empty());
  // The key depends on the order of the first two arguments, so swapping them must not land on the
  // same trail.
  EXPECT_NE(fx_trail_key(-1, 3, 7), fx_trail_key(3, -1, 7));
}

// The trails are drawn one batch of dots a segment; the picture is the one a fill per dot makes,
// overlapping translucent dots and all.
TEST_F(PresEffectsTest, BatchedTrailsDrawWhatADotByDotFillDraws) {
  constexpr int kW = 320, kH = 240;
  const Camera cam{0, -300};
  for (int t = 0; t < 50; ++t) {
    PresEffects::LineTrail trail;
    // Neighbouring trails differ in colour, so a wrong drawing order shows where they overlap. The
    // largest values, 149 and 245, still fit a byte.
    trail.color = {std::uint8_t(100 + t), 200, std::uint8_t(5 * t), 255};
    // The 32 points make 31 segments. Life falls by 7 a point and is still 38 at the last one, so
    // only point 5, set to 0, is spent.
    for (int p = 0; p < 32; ++p)
      trail.points.push_back({2560.0 + t * 40 + p * 30, 2560.0 + p * 20, 200.0, p == 5 ? 0 : 255 - 7 * p});
    fx3_.line_trails_[t] = trail;
  }
  qv7test::SoftCanvas batched(kW, kH), by_dot(kW, kH);
  TextureCache cache(batched.renderer());
  fx3_.draw(batched.renderer(), cache, cam, kW, kH);

  SDL_Renderer* r = by_dot.renderer();
  // Without blend mode the fills would ignore alpha and simply replace the pixels, and the
  // overlapping dots could not match.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Rect> dots;
  std::size_t segments = 0, fills = 0;
  // Blending depends on order, so this loop walks the same container that draw() was given and
  // lays down the segments from the oldest index up.
  for (const auto& [key, t] : fx3_.line_trails_)
    for (std::size_t i = 1; i < t.points.size(); ++i) {
      const PresEffects::LinePt &a = t.points[i - 1], &b = t.points[i];
      // The later point decides for the segment: the one ending at point 5 is skipped, while the
      // one starting there is drawn with the life of point 6.
      if (b.life <= 0) continue;
      int x0, y0, x1, y1;
      PresEffects::to_screen(cam, a.x, a.y, a.z, x0, y0);
      PresEffects::to_screen(cam, b.x, b.y, b.z, x1, y1);
      // The cap comes before the cast, since a life above 255 would otherwise wrap round to a
      // faint alpha.
      SDL_SetRenderDrawColor(r, t.color.r, t.color.g, t.color.b, std::uint8_t(std::min(b.life, 255)));
      fx_dotted_rects(x0, y0, x1, y1, dots);
      for (const SDL_Rect& d : dots) SDL_RenderFillRect(r, &d);
      ++segments;
      fills += dots.size();
    }
  EXPECT_EQ(segments, 50u * 30);  // one segment a trail ends at a spent point
  // Guards the test itself: with only a few dots a segment, batching would hardly be put to work.
  EXPECT_GT(fills, 3 * segments);
  int drawn = 0, differing = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      drawn += !(batched.at(x, y) == qv7test::Rgb{0, 0, 0});
      differing += !(batched.at(x, y) == by_dot.at(x, y));
    }
  // Two blank canvases would also be equal, so enough pixels must have been drawn for the
  // comparison below to mean something.
  EXPECT_GT(drawn, 2000);
  EXPECT_EQ(differing, 0);
}

}  // namespace pres_effects_test

// The live side of the animation layer: frame play of every kind, the keys of an animation's
// art section, spawning, ticking with follow-ups, and the beams.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "render/pres_fx.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/render/sprite_fixture.h"

namespace pres_fx_live_test {

using namespace qv7engine;

std::vector<uint8_t> live_sprite(int frames) {
  std::vector<qv7rendertest::SolidFrame> f;
  for (int i = 0; i < frames; ++i) f.push_back({0, 0, 2, 2, uint8_t(i + 1)});
  return qv7rendertest::solid_sprite_file(2, 2, f);
}

// Like the building tests' fixture, but with rules as well, for weapons and units. Tests spawn
// into fx_ and call tick() themselves, so time moves only when they say so.
class PresFxLive : public ::testing::Test {
 protected:
  PresFxLive() {
    std::vector<qv7fixtures::MixMember> files;
    // The lengths set the expected end ticks: at one tick a frame TINY is over after 3 and RING
    // after 8.
    for (const auto& [name, frames] : std::vector<std::pair<std::string, int>>{
             {"boom.shp", 10}, {"ring.shp", 8}, {"puff.shp", 6}, {"tiny.shp", 3}})
      files.emplace_back(name, live_sprite(frames));
    fs_.add("a.mix", qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)));
    fx_.fs_ = &fs_;
    fx_.art_ = &art_;
    fx_.rules_ = &rules_;
  }
  // The text is swapped behind the pointer held by fx_. Types already read keep their old keys, so
  // it has to come before the first lookup or spawn.
  void art(const char* text) { art_ = qv7assets::Ini::parse(text); }
  void rules(const char* text) { rules_ = qv7assets::Ini::parse(text); }

  qv7assets::AssetFS fs_;
  qv7assets::Ini art_;
  qv7assets::Ini rules_;
  PresFx fx_;
};

// Plays at one tick a frame, so the position in the list is both the tick and the frame step.
std::vector<int> live_frames_of(const FxAnimType& t, int ticks) {
  std::vector<int> out;
  for (int i = 0; i < ticks; ++i) out.push_back(t.frame_at(i, 1));
  return out;
}

TEST(PresFxPlay, PingPongRunsThereAndBackForEver) {
  FxAnimType t;
  t.start = 0, t.end = 8, t.loop_start = 0, t.loop_end = 8, t.loop_count = 1, t.ping_pong = true;
  // A round takes 16 ticks for 8 frames. The way back counts 16 - tick, held to the last frame:
  // tick 8 gives 8, shown as 7, tick 9 gives 7, tick 15 gives 1. That is why 7 appears three times
  // in a row.
  const std::vector<int> want = {0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 3, 2, 1, 0, 1};
  EXPECT_EQ(live_frames_of(t, 18), want);
  // The loop count of 1 does not stop a ping-pong: after 1000 full rounds, tick 3 of the next
  // still shows frame 3.
  EXPECT_EQ(t.frame_at(16 * 1000 + 3, 1), 3);
}

TEST(PresFxPlay, ReverseCountsDownAndEndsUnlessEndless) {
  FxAnimType t;
  t.start = 0, t.end = 6, t.loop_start = 0, t.loop_end = 6, t.loop_count = 1, t.reverse = true;
  EXPECT_EQ(live_frames_of(t, 8), (std::vector<int>{5, 4, 3, 2, 1, 0, -1, -1}));
  t.loop_count = 2;  // a later pass shows loop_end + 1 frames, capped at the last
  // The first pass takes 6 ticks and the second 7, as it counts down from 6 and 6 is shown as 5.
  // The animation is over at tick 13.
  EXPECT_EQ(live_frames_of(t, 14), (std::vector<int>{5, 4, 3, 2, 1, 0, 5, 5, 4, 3, 2, 1, 0, -1}));
  t.loop_count = 255;
  // In reverse 255 means endless. If it were counted as in forward play, it would be over after 6
  // + 254 * 7 = 1784 ticks.
  EXPECT_NE(t.frame_at(100000, 1), -1);
}

TEST(PresFxPlay, CountedLoopsOverEightFrames) {
  FxAnimType t;
  t.start = 0, t.end = 8, t.loop_start = 2, t.loop_end = 5, t.loop_count = 3;
  EXPECT_EQ(live_frames_of(t, 16), (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 5, 6, 7, -1, -1}));
}

TEST_F(PresFxLive, ArtKeysOfAnAnimation) {
  art("[BOOM]\nRate=100\nNormalized=yes\nTranslucent=yes\nFlat=yes\nNext=RING\nCrater=yes\n"
      "Report=BoomSound\nDetailLevel=1\nUseNormalLight=true\nAltPalette=1\n"
      "[RING]\nRate=300\nNormalized=yes\nRandomRate=300,90\nLayer=Surface\nScorch=true\n"
      "StartSound=Ping\nReport=Other\nPingPong=yes\nReverse=y\n"
      "[PUFF]\nRate=901\nRandomRate=10\nShadow=yes\n"
      "[TINY]\nRate=-4\nRandomRate=0,100\nShadow=yes\n");
  const FxAnimType* boom = fx_.type("boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->rate, 14);  // 900 / 100 = 9, normalized to 9 * 8 / 5
  EXPECT_TRUE(boom->translucent);
  EXPECT_TRUE(boom->flat);
  EXPECT_EQ(boom->next, "RING");
  EXPECT_TRUE(boom->crater);
  EXPECT_FALSE(boom->scorch);
  // Report stands in when there is no StartSound. RING has both, and there StartSound wins.
  EXPECT_EQ(boom->start_sound, "BoomSound");
  EXPECT_EQ(boom->detail_level, 1);
  EXPECT_TRUE(boom->use_normal_light);
  EXPECT_TRUE(boom->alt_palette);
  EXPECT_EQ(boom->frames, 10);

  const FxAnimType* ring = fx_.type("RING");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->rate, 3);  // 3 is not above 4: kept
  // The pair is converted like Rate, so the larger number gives the smaller delay: 900 / 300 = 3
  // is the minimum, and not being above 4 it is not normalized.
  EXPECT_EQ(ring->random_rate_min, 3);
  EXPECT_EQ(ring->random_rate_max, 16);  // 900 / 90 = 10, normalized
  // Layer=Surface has the same effect as Flat=yes.
  EXPECT_TRUE(ring->flat);
  EXPECT_FALSE(ring->crater);  // only a leading y
  // Scorch is read by its first letter and true does not start with y, whereas UseNormalLight
  // accepts true.
  EXPECT_FALSE(ring->scorch);
  EXPECT_EQ(ring->start_sound, "Ping");
  EXPECT_TRUE(ring->ping_pong);
  EXPECT_TRUE(ring->reverse);

  const FxAnimType* puff = fx_.type("PUFF");
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->rate, 1);  // faster than a tick a frame still ends
  EXPECT_EQ(puff->random_rate_min, 0);  // no comma: no random rate
  EXPECT_EQ(puff->frames, 3);
  const FxAnimType* tiny = fx_.type("TINY");
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->rate, 1);
  EXPECT_EQ(tiny->frames, 1);  // shadows of 3 frames: 1
  EXPECT_EQ(tiny->random_rate_min, 1);  // a of 0 reads 0, held at 1
  // 900 / 100 = 9, left as it is because [TINY] has no Normalized key.
  EXPECT_EQ(tiny->random_rate_max, 9);
}

TEST_F(PresFxLive, SpawnHonoursDetailAndCraters) {
  art("[BOOM]\nDetailLevel=3\n[RING]\nCrater=yes\n[PUFF]\nScorch=yes\n");
  std::vector<std::string> marks;
  // The hook is global and refers to the local marks. It has to be cleared before the test ends,
  // or a spawn in a later test would write to a vector that is gone.
  g_smudge_hook = [&](bool crater, double x, double y) {
    marks.push_back((crater ? "crater " : "scorch ") + std::to_string(int(x)) + "," + std::to_string(int(y)));
  };
  // A refused spawn returns null and adds nothing to fx_.anims, as the count of 3 at the end
  // confirms.
  EXPECT_EQ(fx_.spawn("BOOM", 1, 1, 0, 0, -1), nullptr);  // above detail 2
  EXPECT_EQ(fx_.spawn("NOPE", 1, 1, 0, 0, -1), nullptr);
  EXPECT_NE(fx_.spawn("RING", 4, 5, 0, 10, -1), nullptr);
  // The fifth argument is the height, and 29 is the last one that marks the ground. At 30 the
  // animation still starts, only without a scorch.
  EXPECT_NE(fx_.spawn("PUFF", 6, 7, 0, 29, -1), nullptr);
  EXPECT_NE(fx_.spawn("PUFF", 8, 9, 0, 30, -1), nullptr);  // too high to mark the ground
  g_smudge_hook = nullptr;
  EXPECT_EQ(marks, (std::vector<std::string>{"crater 4,5", "scorch 6,7"}));
  EXPECT_EQ(fx_.anims.size(), 3u);
}

TEST_F(PresFxLive, FinishedAnimationsLeaveAndTheirFollowUpsStart) {
  art("[TINY]\nNext=PUFF\n[PUFF]\nRate=450\nNext=NOPE\n");
  fx_.spawn("TINY", 2.5, 3.5, 1, 7, 4, 1.5);
  fx_.spawn("RING", 0, 0, 0, 0, -1);
  // At its end a held animation stays on its last frame instead of leaving the list, so it
  // outlives all 15 ticks here.
  fx_.anims.back().hold_last = true;
  for (int i = 0; i < 3; ++i) fx_.tick();
  ASSERT_EQ(fx_.anims.size(), 2u);
  EXPECT_EQ(fx_.anims[0].type->name, "RING");  // held: stays
  // This refers into fx_.anims, so its checks must come before the second round of ticks, which
  // removes the animation.
  const PresFx::Anim& follow = fx_.anims[1];
  EXPECT_EQ(follow.type->name, "PUFF");
  // The follow-up is added by the tick that ends TINY but is not advanced by it, so it starts from
  // its first frame.
  EXPECT_EQ(follow.tick, 0);
  EXPECT_EQ(follow.x, 2.5);
  EXPECT_EQ(follow.y, 3.5);
  EXPECT_EQ(follow.level, 1);
  EXPECT_EQ(follow.z, 7);
  EXPECT_EQ(follow.house, 4);
  EXPECT_EQ(follow.x_off, 1.5);
  // The rate comes from the new type, 900 / 450 = 2, while place, level, height, house and offset
  // are carried over from TINY.
  EXPECT_EQ(follow.rate, 2);
  for (int i = 0; i < 12; ++i) fx_.tick();  // 6 frames at 2 ticks; NOPE is unknown
  EXPECT_EQ(fx_.anims.size(), 1u);
  // Counts the calls of tick(), 3 + 12, whatever animations are alive.
  EXPECT_EQ(fx_.spawn_tick, 15);
}

// The counts of dead bodies, death animations and vehicle explosions: live animations of the
// role, a follow-up keeping its animation's role, gone when the chain ends.
TEST_F(PresFxLive, RolesAreCountedWhileTheirAnimationsLive) {
  art("[TINY]\nNext=PUFF\n[PUFF]\nRate=450\nNext=NOPE\n");
  ASSERT_NE(fx_.spawn("TINY", 1, 1, 0, 0, -1), nullptr);
  // The role goes to the newest animation, so the call must follow its spawn before another one is
  // added. The third one, left unmarked, counts as kRoleNone.
  fx_.mark_last(PresFx::kRoleVehicleExplosion);
  ASSERT_NE(fx_.spawn("RING", 2, 2, 0, 0, -1), nullptr);
  fx_.mark_last(PresFx::kRoleCorpse);
  fx_.anims.back().hold_last = true;
  ASSERT_NE(fx_.spawn("RING", 3, 3, 0, 0, -1), nullptr);
  EXPECT_EQ(fx_.count_role(PresFx::kRoleVehicleExplosion), 1);
  EXPECT_EQ(fx_.count_role(PresFx::kRoleCorpse), 1);
  EXPECT_EQ(fx_.count_role(PresFx::kRoleDeath), 0);
  EXPECT_EQ(fx_.count_role(PresFx::kRoleNone), 1);
  for (int i = 0; i < 3; ++i) fx_.tick();
  EXPECT_EQ(fx_.count_role(PresFx::kRoleVehicleExplosion), 1);  // the PUFF that follows TINY
  for (int i = 0; i < 12; ++i) fx_.tick();
  // PUFF takes 6 * 2 = 12 ticks, and its Next is unknown, so the chain and its role end here.
  EXPECT_EQ(fx_.count_role(PresFx::kRoleVehicleExplosion), 0);
  EXPECT_EQ(fx_.count_role(PresFx::kRoleCorpse), 1);  // a body lies on
}

TEST_F(PresFxLive, RandomRateDependsOnPointTickAndName) {
  art("[RING]\nRandomRate=300,100\n");
  const FxAnimType* ring = fx_.type("RING");
  ASSERT_NE(ring, nullptr);
  fx_.spawn("RING", 3, 4, 0, 0, -1);
  fx_.spawn("RING", 3, 4, 0, 0, -1);
  // Nothing ticks in between, so point, tick and name are equal and the rate has to be as well. It
  // is worked out from these, not drawn from a running generator.
  EXPECT_EQ(fx_.anims[0].rate, fx_.anims[1].rate);
  std::vector<int> rates;
  for (int x = 0; x < 40; ++x) {
    fx_.spawn("RING", x, 1, 0, 0, -1);
    rates.push_back(fx_.anims.back().rate);
    // RandomRate=300,100 allows 900 / 300 = 3 to 900 / 100 = 9 ticks a frame, both ends included.
    EXPECT_GE(rates.back(), ring->random_rate_min);
    EXPECT_LE(rates.back(), ring->random_rate_max);
  }
  EXPECT_GT(std::count(rates.begin(), rates.end(), rates.front()), 0);
  // At least one of the 40 points must get another rate than the first, or the point would have no
  // influence.
  EXPECT_LT(std::count(rates.begin(), rates.end(), rates.front()), 40);
}

TEST_F(PresFxLive, WeaponVisualsFromTheRules) {
  rules("[Laser]\nIsLaser=yes\nLaserDuration=0\nLaserInnerColor=200,100,50\nWarhead=Hot\nAnim=FLASH, GUNFIRE ; x\n"
        "Report=Zap\nProjectile=Beam\n"
        "[Hot]\nAnimList=SMALL,BIG\nConventional=1\nTemporal=no\n"
        "[Beam]\nImage=none\nRotates=true\nShrapnelWeapon=Bits\n"
        "[Outer]\nLaserOuterColor=1,2\nIsElectricBolt=True\nIsAlternateColor=t\n"
        "[Tank]\nPrimary=Laser\nExplosion=BOOM,RING\n[Tank2]\nPrimary=Outer\n");
  // The definition gathers three sections: the weapon's own, the one named by Warhead for its
  // animations and flags, and the one named by Projectile for image, rotation and shrapnel.
  const FxWeapon& laser = fx_.weapon_def("Laser");
  EXPECT_TRUE(laser.is_laser);
  // A duration of 0 is raised to 1, while a missing key, as for the unknown weapon below, gives
  // 15.
  EXPECT_EQ(laser.laser_duration, 1);
  EXPECT_TRUE(laser.has_laser_color);
  // Without LaserOuterColor the outer colour is half the inner one: 200, 100, 50 becomes 100, 50,
  // 25.
  EXPECT_EQ(laser.outer_color.r, 100);
  EXPECT_EQ(laser.outer_color.g, 50);
  EXPECT_EQ(laser.outer_color.b, 25);
  EXPECT_EQ(laser.anims, (std::vector<std::string>{"FLASH", "GUNFIRE"}));
  EXPECT_EQ(laser.warhead_anims, (std::vector<std::string>{"SMALL", "BIG"}));
  EXPECT_TRUE(laser.conventional);
  EXPECT_FALSE(laser.temporal);
  EXPECT_EQ(laser.report, "Zap");
  // The image name none is read as no image.
  EXPECT_EQ(laser.projectile_image, "");
  EXPECT_TRUE(laser.rotates);
  EXPECT_EQ(laser.shrapnel_weapon, "Bits");
  const FxWeapon& outer = fx_.weapon_def("Outer");
  EXPECT_FALSE(outer.has_laser_color);  // two items are no colour
  EXPECT_TRUE(outer.is_electric_bolt);
  // The single letter t is enough for true here.
  EXPECT_TRUE(outer.is_alternate_color);
  EXPECT_EQ(fx_.weapon_def("Nope").laser_duration, 15);

  // Ties a rules type to its image name. The weapon and the explosions are then asked for by
  // image, through the type's Primary and Explosion keys.
  fx_.add_unit("Tank", "HTNK");
  fx_.add_unit("Tank2", "HTNK");  // the first type of an image wins
  ASSERT_NE(fx_.unit_weapon("HTNK"), nullptr);
  EXPECT_EQ(fx_.unit_weapon("HTNK")->name, "Laser");
  EXPECT_EQ(fx_.explosions("HTNK"), (std::vector<std::string>{"BOOM", "RING"}));
}

TEST_F(PresFxLive, BeamColoursLivesAndFading) {
  FxWeapon house;
  house.is_laser = house.is_house_color = true;
  fx_.add_beam(0, 0, 0, 0, 3, 4, 0, 0, house, 100, 90, 0, 0);
  // This refers into fx_.beams, so it is read in full before the next add_beam, which may move the
  // elements.
  const PresFx::Beam& b = fx_.beams.back();
  EXPECT_EQ(b.style, 3);
  EXPECT_EQ(std::vector<int>({b.core.r, b.core.g, b.core.b}), (std::vector<int>{178, 160, 0}));
  // The glow is half the core: 178 / 2 = 89 and 160 / 2 = 80.
  EXPECT_EQ(std::vector<int>({b.glow.r, b.glow.g, b.glow.b}), (std::vector<int>{89, 80, 0}));
  // The beam spans 3 by 4 cells, a distance of 5, and the length is kept in 256ths of a cell.
  EXPECT_EQ(b.length, 256 * 5);
  fx_.add_beam(0, 0, 0, 0, 1, 0, 0, 0, house, 255, 0, 0, 0);
  // A full 255 in the house colour gives a core of 240, so the core does not reach full
  // brightness.
  EXPECT_EQ(fx_.beams.back().core.r, 240);
  EXPECT_EQ(fx_.beams.back().glow.r, 120);

  PresFx::Beam fading;
  fading.lifetime = 15;
  EXPECT_EQ(PresFx::beam_alpha(fading), 255);
  fading.age = 14;
  // In its last tick a beam is still faintly visible. It disappears by being removed, not by
  // fading to zero.
  EXPECT_EQ(PresFx::beam_alpha(fading), 16);

  FxWeapon bolt;
  bolt.is_electric_bolt = true;
  // Set to 40 to show that it has no effect on a bolt, whose lifetime is 17 whatever the weapon
  // says.
  bolt.laser_duration = 40;
  FxWeapon line;
  line.is_line = true;
  FxWeapon chrono;
  chrono.is_rad_beam = chrono.temporal = true;
  fx_.beams.clear();
  // Has to be set before the beam is added, as the colour is taken at that point. It applies to a
  // radiation beam whose weapon is temporal.
  fx_.chrono_beam_color = {255, 0, 7, 255};
  fx_.add_beam(0, 0, 0, 0, 1, 1, 0, 0, bolt, 0, 0, 0, 0);
  fx_.add_beam(0, 0, 0, 0, 1, 1, 0, 0, line, 0, 0, 0, 0);
  fx_.add_beam(0, 0, 0, 0, 1, 1, 0, 0, chrono, 0, 0, 0, 0);
  EXPECT_EQ(fx_.beams[0].lifetime, 17);
  EXPECT_EQ(fx_.beams[1].lifetime, 8);
  EXPECT_EQ(fx_.beams[2].wave_step, 10);
  EXPECT_EQ(fx_.beams[2].core.r, 255);
  EXPECT_EQ(fx_.beams[2].core.b, 7);
  // After 16 ticks the bolt has one of its 17 left, and the line ended at 8. The tick after the
  // loop removes the bolt too.
  for (int i = 0; i < 16; ++i) fx_.tick();
  ASSERT_EQ(fx_.beams.size(), 1u);  // the line and the wave are gone
  EXPECT_TRUE(fx_.beams[0].bolt);
  fx_.tick();
  EXPECT_TRUE(fx_.beams.empty());
}

}  // namespace pres_fx_live_test

// Animation types and building animation sets read from an art INI and sprites in an archive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "render/pres_fx.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/render/sprite_fixture.h"

namespace pres_fx_anims_test {

using namespace qv7engine;

// Frame i is filled with palette index i + 1, which gives the frames different contents and leaves
// index 0 unused.
std::vector<uint8_t> sprite_of(int frames) {
  std::vector<qv7rendertest::SolidFrame> f;
  for (int i = 0; i < frames; ++i) f.push_back({0, 0, 2, 2, uint8_t(i + 1)});
  return qv7rendertest::solid_sprite_file(2, 2, f);
}

// The sprites come from an archive in memory, the keys from whatever text art() was last given.
// The frame counts in the constructor matter, since the expected ends, loops and shadow halves are
// worked out from them.
class PresFxAnims : public ::testing::Test {
 protected:
  PresFxAnims() {
    std::vector<qv7fixtures::MixMember> files;
    for (const auto& [name, frames] : std::vector<std::pair<std::string, int>>{
             {"spin.shp", 20}, {"glow.shp", 3}, {"big.shp", 20}, {"pad.shp", 2}, {"door.shp", 8}})
      files.emplace_back(name, sprite_of(frames));
    // Three bytes are too short for a sprite, so this entry can be found but not loaded.
    files.emplace_back("broken.shp", std::vector<uint8_t>{9, 9, 9});
    fs_.add("a.mix", qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)));
    fx_.fs_ = &fs_;
    fx_.art_ = &art_;
  }
  // Replaces the contents behind fx_.art_ without moving the object. Types and building sets
  // already looked up are kept as they were, so call it before the first lookup.
  void art(const char* text) { art_ = qv7assets::Ini::parse(text); }
  // A building-sprite lookup over the fixture's archive, by the names it is asked for.
  void building_sprites() {
    // The lookup below is only consulted while fx_.archive is set, so both have to be provided
    // together.
    fx_.archive = &fs_.archive(0);
    fx_.building_shp = [this](const std::string& image) -> std::shared_ptr<const qv7assets::ShpFile> {
      std::vector<uint8_t> bytes;
      // The name arrives as the INI spells it, such as PAD, and still finds pad.shp, so the
      // archive is read without regard to case.
      if (!fs_.read(image + ".shp", bytes)) return nullptr;
      return std::make_shared<const qv7assets::ShpFile>(qv7assets::ShpFile::load(std::move(bytes)));
    };
  }

  qv7assets::AssetFS fs_;
  qv7assets::Ini art_;
  PresFx fx_;
};

TEST(PresFxFrames, ForwardPlayWithCountedLoops) {
  FxAnimType t;
  t.start = 0, t.end = 10, t.loop_start = 0, t.loop_end = 10, t.loop_count = 1;
  // The frame is the start plus tick / rate: 9 / 2 = 4 and 19 / 2 = 9. Tick 20 would give 10,
  // which is the end and no longer a frame, so the answer is -1.
  EXPECT_EQ(t.frame_at(9, 2), 4);
  EXPECT_EQ(t.frame_at(19, 2), 9);
  EXPECT_EQ(t.frame_at(20, 2), -1);
  EXPECT_EQ(t.frame_at(500, 0), 0);  // no rate: the start for ever
  t.start = 3;
  EXPECT_EQ(t.frame_at(500, -1), 3);
  // Three passes over 8 frames with the loop 2 to 5: 0-4, 2-4, then 2-7, then over.
  t.start = 0, t.end = 8, t.loop_start = 2, t.loop_end = 5, t.loop_count = 3;
  // Both loop_end and end are exclusive. The earlier passes turn back at 5, and only the last one
  // runs on to 7, which makes 5 + 3 + 6 = 14 ticks.
  const int want[] = {0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 5, 6, 7, -1, -1};
  for (int tick = 0; tick < 16; ++tick) EXPECT_EQ(t.frame_at(tick, 1), want[tick]) << tick;
  t.loop_count = 255;  // counted too: 255 passes
  // The first pass takes 5 ticks and the next 253 take 3 each, so pass 254 ends at tick 763 on
  // frame 4. The last pass starts at 764 on frame 2, shows 6 frames and is over at 770.
  EXPECT_EQ(t.frame_at(5 + 253 * 3 - 1, 1), 4);
  EXPECT_EQ(t.frame_at(5 + 253 * 3, 1), 2);
  EXPECT_EQ(t.frame_at(5 + 253 * 3 + 6, 1), -1);
}

TEST(PresFxSplit, ItemsTrimmedAndEmptiesDropped) {
  EXPECT_EQ(PresFx::split(" FIRE01 ,FIRE02,,  FIRE03 "),
            (std::vector<std::string>{"FIRE01", "FIRE02", "FIRE03"}));
  EXPECT_EQ(PresFx::split(""), std::vector<std::string>{});
  EXPECT_EQ(PresFx::split(" , "), std::vector<std::string>{});
  // A semicolon cuts off only the rest of its own item, up to the next comma, so C survives.
  EXPECT_EQ(PresFx::split("A;B,C"), (std::vector<std::string>{"A", "C"}));
}

TEST_F(PresFxAnims, TypeTimingFromTheArtSection) {
  art("[SPIN]\nRate=300\nStart=2\nLoopStart=5\nLoopEnd=9\nLoopCount=-1\nYDrawOffset=-12\n"
      "Translucent=1\nTranslucency=60\nAltPalette=true\n"
      "[FAST]\nImage=SPIN\nRate=901\nEnd=40\nLoopCount=0\n"
      "[SLOW]\nImage=spin\nRate=-5\nStart=30\nLoopStart=1\nLoopEnd=1\n"
      "[GLOW]\nShadow=yes\n[BIG]\nShadow=Yes\nTranslucent=no\n[PAD]\nShadow=true\n");
  const FxAnimType* spin = fx_.type("spin");
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->name, "SPIN");
  // Rate is turned into ticks a frame as 900 / Rate: 900 / 300 = 3.
  EXPECT_EQ(spin->rate, 3);
  EXPECT_EQ(spin->start, 2);
  EXPECT_EQ(spin->end, 20);
  EXPECT_EQ(spin->loop_start, 5);
  EXPECT_EQ(spin->loop_end, 9);
  // LoopCount=-1 is stored as 255, and a count of 0, as in [FAST], is raised to 1.
  EXPECT_EQ(spin->loop_count, 255);
  EXPECT_EQ(spin->y_draw_offset, -12);
  EXPECT_TRUE(spin->translucent);
  EXPECT_EQ(spin->translucency, 60);
  EXPECT_TRUE(spin->alt_palette);
  EXPECT_FALSE(spin->shadow);
  EXPECT_EQ(fx_.type("SPIN"), spin);  // kept under the upper-case name

  const FxAnimType* fast = fx_.type("FAST");
  ASSERT_NE(fast, nullptr);
  // Image names the sprite file, while the timing keys still come from the type's own section.
  EXPECT_EQ(fast->sprite->frame_count(), 20);
  EXPECT_EQ(fast->rate, 1);  // faster than a tick a frame still ends
  EXPECT_EQ(fast->end, 20);  // held to the frames
  EXPECT_EQ(fast->loop_end, 20);
  EXPECT_EQ(fast->loop_count, 1);

  const FxAnimType* slow = fx_.type("SLOW");
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->rate, 1);
  // Start=30 lies past the 20 frames and is held to the last one, 19, so at least one frame is
  // left to show.
  EXPECT_EQ(slow->start, 19);
  EXPECT_EQ(slow->end, 20);
  EXPECT_EQ(slow->loop_start, 19);  // never before the start
  // LoopEnd=1 would lie before the start, so it is moved up behind it, to 20, and the loop keeps
  // one frame.
  EXPECT_EQ(slow->loop_end, 20);

  EXPECT_EQ(fx_.type("GLOW")->end, 1);  // shadows of a 3-frame sprite: 1 frame
  // With a shadow the second half of the sprite holds the shadow frames, so only 20 / 2 = 10 are
  // played.
  EXPECT_EQ(fx_.type("BIG")->end, 10);
  EXPECT_TRUE(fx_.type("BIG")->shadow);
  EXPECT_FALSE(fx_.type("PAD")->shadow);  // only a leading y
  EXPECT_EQ(fx_.type("PAD")->end, 2);
  EXPECT_EQ(fx_.type("PAD")->rate, 1);  // Rate absent
}

TEST_F(PresFxAnims, TypesWithoutASpriteAreKeptAsMissing) {
  EXPECT_EQ(fx_.type(""), nullptr);
  EXPECT_EQ(fx_.type("NOPE"), nullptr);
  EXPECT_EQ(fx_.type("broken"), nullptr);  // a damaged file is a missing one
  // The miss is stored as an empty optional under the upper-case name, so a later lookup need not
  // search the archive again.
  ASSERT_EQ(fx_.types_.count("NOPE"), 1u);
  EXPECT_FALSE(fx_.types_.at("NOPE").has_value());
  // spin has not been looked up before in this test, so the call really reaches the missing file
  // system instead of a stored type.
  fx_.fs_ = nullptr;
  EXPECT_EQ(fx_.type("spin"), nullptr);
}

TEST(PresFxSlotKeys, FixedNumbering) {
  // The position in this list is the slot number that BldAnims::slots uses: 3 is ActiveAnim and 18
  // is IdleAnim. Slots 0 to 2 and 9 have no INI key.
  const char* want[PresFx::kBldSlots] = {
      "", "", "", "ActiveAnim", "ActiveAnimTwo", "ActiveAnimThree", "ActiveAnimFour",
      "PreProductionAnim", "ProductionAnim", "", "SpecialAnim", "SpecialAnimTwo",
      "SpecialAnimThree", "SpecialAnimFour", "SuperAnim", "SuperAnimTwo", "SuperAnimThree",
      "SuperAnimFour", "IdleAnim", "LowPowerAnim", "SuperLowPowerAnim"};
  for (int i = 0; i < PresFx::kBldSlots; ++i) EXPECT_EQ(PresFx::bld_slot_key(i), want[i]) << i;
  EXPECT_EQ(PresFx::bld_slot_key(-1), "");
  EXPECT_EQ(PresFx::bld_slot_key(21), "");
}

TEST_F(PresFxAnims, BuildingSetFromItsArtSection) {
  art("[GAPOWR]\nActiveAnim=SPIN\nActiveAnimDamaged=BIG\nActiveAnimX=12\nActiveAnimY=-7\n"
      "ActiveAnimPowered=no\nIdleAnim=GLOW\nIdleAnimGarrisoned=PAD\nIdleAnimPoweredLight=yes\n"
      "IdleAnimPowered=1\nSuperAnim=NOPE\nDeployingAnim=DOOR\nUnderDoorAnim=PAD\nUnderDoorAnimX=4\n"
      "RoofDeployingAnim=GLOW\nBibShape=PAD\nGateStages=4\n"
      "DamageFireOffset0=10,-3\nDamageFireOffset1=10\nDamageFireOffset3= 5 , -7\n"
      "DamageFireOffset8=1,1\n");
  // Needed for the bib alone, as BibShape is loaded through the building sprites and the
  // animations through fx_.type's archive search.
  building_sprites();
  // The fire offsets are packed, not indexed by key: number 1 has no comma and is skipped, so the
  // second entry comes from DamageFireOffset3.
  const PresFx::BldAnims& set = fx_.building("GAPOWR");
  const PresFx::BldSlot& active = set.slots[3];
  ASSERT_NE(active.anim, nullptr);
  EXPECT_EQ(active.anim->name, "SPIN");
  ASSERT_NE(active.damaged, nullptr);
  EXPECT_EQ(active.damaged->name, "BIG");
  EXPECT_EQ(active.garrisoned, nullptr);
  EXPECT_EQ(active.x, 12);
  EXPECT_EQ(active.y, -7);
  EXPECT_FALSE(active.powered);
  EXPECT_FALSE(active.powered_light);
  const PresFx::BldSlot& idle = set.slots[18];
  ASSERT_NE(idle.garrisoned, nullptr);
  EXPECT_EQ(idle.garrisoned->name, "PAD");
  EXPECT_TRUE(idle.powered);
  EXPECT_TRUE(idle.powered_light);
  EXPECT_EQ(set.slots[14].anim, nullptr);  // no sprite
  // None of these slots has a usable key in the section. They keep a null animation, and powered
  // stays true, as only an explicit no clears it.
  for (int i : {0, 1, 2, 4, 9, 15, 19, 20}) {
    EXPECT_EQ(set.slots[size_t(i)].anim, nullptr) << i;
    EXPECT_TRUE(set.slots[size_t(i)].powered) << i;
  }
  EXPECT_EQ(set.deploying.anim->name, "DOOR");
  EXPECT_EQ(set.under_door.x, 4);
  EXPECT_EQ(set.roof_deploying.anim->name, "GLOW");
  EXPECT_EQ(set.under_roof_door.anim, nullptr);
  ASSERT_NE(set.bib, nullptr);
  EXPECT_EQ(set.bib->frame_count(), 2);
  EXPECT_EQ(set.gate_stages, 4);
  // Offsets without a comma are skipped and only 0 to 7 are read.
  EXPECT_EQ(set.fire_offsets, (std::vector<std::pair<int32_t, int32_t>>{{10, -3}, {5, -7}}));
  // The set is built once and kept, so callers get the same object back.
  EXPECT_EQ(&fx_.building("GAPOWR"), &set);
}

TEST_F(PresFxAnims, TheaterTypeFallsBackToBuildingSprites) {
  art("[FLAG]\nImage=FLAGPOLE\nRate=300\n[SPIN]\nRate=100\n[GAFLAG]\nActiveAnim=FLAG\n");
  std::vector<std::string> asked;
  fx_.building_shp = [&](const std::string& image) -> std::shared_ptr<const qv7assets::ShpFile> {
    asked.push_back(image);
    if (image != "FLAGPOLE") return nullptr;
    return std::make_shared<const qv7assets::ShpFile>(qv7assets::ShpFile::load(sprite_of(6)));
  };
  // This first lookup also stores FLAG as missing, which the replaced null further down depends
  // on.
  EXPECT_EQ(fx_.theater_type("FLAG"), nullptr) << "no main archive: no second chance";
  EXPECT_TRUE(asked.empty());
  // An empty archive will do: only its being set opens the way to building_shp, and the sprite
  // itself comes from the lambda.
  const qv7assets::MixFile main;
  fx_.archive = &main;
  EXPECT_EQ(fx_.theater_type(""), nullptr);
  EXPECT_EQ(fx_.theater_type("NOPE"), nullptr);
  const FxAnimType* flag = fx_.theater_type("flag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->name, "FLAG");
  EXPECT_EQ(flag->frames, 6);
  EXPECT_EQ(flag->rate, 3) << "filled from the art section";
  EXPECT_EQ(fx_.type("FLAG"), flag) << "the cached null is replaced";
  // FLAG is asked for by its Image, NOPE by its own name for want of one. The empty name never
  // reaches the lookup.
  EXPECT_EQ(asked, (std::vector<std::string>{"NOPE", "FLAGPOLE"}));
  const FxAnimType* spin = fx_.theater_type("SPIN");
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->frames, 20) << "an animation sprite comes first";
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(fx_.building("GAFLAG").slots[3].anim, flag) << "building slots take the second chance";
}

TEST_F(PresFxAnims, TheBibComesThroughTheBuildingSprites) {
  art("[GAPOWR]\nBibShape=PAD\n[NAPOWR]\nBibShape=pad ; scorched\n");
  std::vector<std::string> asked;
  // Answers any name with 5 frames, while pad.shp in the archive has 2, so the frame count tells
  // which way the bib was loaded.
  fx_.building_shp = [&](const std::string& image) -> std::shared_ptr<const qv7assets::ShpFile> {
    asked.push_back(image);
    return std::make_shared<const qv7assets::ShpFile>(qv7assets::ShpFile::load(sprite_of(5)));
  };
  EXPECT_EQ(fx_.building("GAPOWR").bib, nullptr) << "no main archive: no bib";
  EXPECT_TRUE(asked.empty());
  fx_.archive = &fs_.archive(0);
  // A second building is used because GAPOWR is already stored without its bib and would not be
  // read again.
  const PresFx::BldAnims& set = fx_.building("NAPOWR");
  ASSERT_NE(set.bib, nullptr);
  EXPECT_EQ(set.bib->frame_count(), 5) << "the building sprite, not the animation of that name";
  // The name is passed on in the INI's own spelling, with the text after the semicolon cut off.
  EXPECT_EQ(asked, std::vector<std::string>{"pad"});
}

TEST_F(PresFxAnims, BuildingWithoutArtHoldsDefaults) {
  art("[GAPOWR]\nBibShape=NOPE\n");
  const PresFx::BldAnims& set = fx_.building("GAPOWR");
  EXPECT_EQ(set.bib, nullptr);
  EXPECT_TRUE(set.fire_offsets.empty());
  EXPECT_EQ(set.gate_stages, 0);
  fx_.art_ = nullptr;
  // Again a building not asked for before, so that the set is really built without any art INI.
  const PresFx::BldAnims& none = fx_.building("NAPOWR");
  for (const PresFx::BldSlot& s : none.slots) EXPECT_EQ(s.anim, nullptr);
  EXPECT_EQ(none.bib, nullptr);
}

}  // namespace pres_fx_anims_test

/*
 * Parses a sound list and checks the SoundEntry that Sounds::entry builds for a name. Values are
 * layered: the built-in ones of SoundEntry first, then [Defaults], then the sound's own section,
 * each replacing only what it can read.
 */
#include "assets/sounds.h"

#include <gtest/gtest.h>

#include "assets/ini.h"

namespace {

using qv7assets::Ini;
using qv7assets::SoundEntry;
using qv7assets::Sounds;
using Words = std::vector<std::string>;

const char* const kSoundIni = R"(
[Defaults]
Volume=90
Priority=normal
Limit=3
Range=12.5
MinVolume=20
Type=normal
Control=random

[GI_SELECT]
Sounds= $igisela igiselb ~igiselc   ; three clips
Volume=70
Control=interrupt,random
Type=global shroud

[Waterfall]
Sounds=wfall1
Control=loop predelay
Delay=250 1500
FShift=95,105
VShift=10
Attack=1
Decay=2
Priority=critical
Limit=1
Range=0

[OddValues]
Volume=loud
Delay=400
FShift=x
)";

TEST(Sounds, DefaultsThenTheSoundsOwnKeys) {
  const Ini ini = Ini::parse(kSoundIni);
  const Sounds sounds = Sounds::load(ini);

  const SoundEntry gi = sounds.entry("GI_SELECT");
  // The leading $ and ~ marks are removed from the clip names, and the comment after the semicolon
  // is not taken as clips.
  EXPECT_EQ(gi.sounds, (Words{"igisela", "igiselb", "igiselc"}));
  EXPECT_EQ(gi.volume, 70);
  EXPECT_EQ(gi.priority, "normal");  // from the defaults
  EXPECT_EQ(gi.limit, 3);
  EXPECT_DOUBLE_EQ(gi.range, 12.5);
  EXPECT_EQ(gi.min_volume, 20);
  // A sound's own list replaces the default list rather than adding to it. Lists split at commas
  // as well as blanks.
  EXPECT_EQ(gi.control, (Words{"interrupt", "random"}));
  EXPECT_EQ(gi.type, (Words{"global", "shroud"}));

  const SoundEntry wf = sounds.entry("waterfall");  // section names match without regard to case
  EXPECT_EQ(wf.sounds, Words{"wfall1"});
  EXPECT_EQ(wf.volume, 90);
  EXPECT_EQ(wf.priority, "critical");
  EXPECT_EQ(wf.limit, 1);
  // A written 0 counts as a value and overrides the default of 12.5.
  EXPECT_DOUBLE_EQ(wf.range, 0.0);
  EXPECT_EQ(wf.vshift, 10);
  EXPECT_EQ(wf.fshift, (std::array<int, 2>{95, 105}));
  EXPECT_EQ(wf.delay, (std::array<int, 2>{250, 1500}));
  EXPECT_EQ(wf.control, (Words{"loop", "predelay"}));
  EXPECT_EQ(wf.attack, 1);
  EXPECT_EQ(wf.decay, 2);
  EXPECT_EQ(wf.type, Words{"normal"});
}

TEST(Sounds, MissingSectionGivesTheDefaults) {
  const Ini ini = Ini::parse(kSoundIni);
  const Sounds sounds = Sounds::load(ini);
  const SoundEntry e = sounds.entry("NoSuchSound");
  EXPECT_TRUE(e.sounds.empty());
  EXPECT_EQ(e.volume, 90);
  EXPECT_EQ(e.limit, 3);
  EXPECT_EQ(e.control, Words{"random"});
  // [Defaults] has no FShift, so the built-in pair of zeros remains.
  EXPECT_EQ(e.fshift, (std::array<int, 2>{0, 0}));
}

TEST(Sounds, UnreadableNumbersKeepTheDefaultAndOneNumberFillsAPair) {
  const Ini ini = Ini::parse(kSoundIni);
  const SoundEntry e = Sounds::load(ini).entry("OddValues");
  EXPECT_EQ(e.volume, 90);
  // A single number sets both ends of the pair, so Delay=400 becomes 400 to 400.
  EXPECT_EQ(e.delay, (std::array<int, 2>{400, 400}));
  EXPECT_EQ(e.fshift, (std::array<int, 2>{0, 0}));
}

TEST(Sounds, WithoutDefaultsSectionTheMixersDefaultsHold) {
  const Ini ini = Ini::parse("[Boom]\nSounds=boom1\n");
  const SoundEntry e = Sounds::load(ini).entry("Boom");
  // A default-constructed entry supplies the expected values, so changing a built-in default does
  // not break this test.
  const SoundEntry plain;
  EXPECT_EQ(e.sounds, Words{"boom1"});
  EXPECT_EQ(e.volume, plain.volume);
  EXPECT_EQ(e.priority, plain.priority);
  EXPECT_EQ(e.limit, plain.limit);
  EXPECT_DOUBLE_EQ(e.range, plain.range);
  EXPECT_EQ(e.min_volume, plain.min_volume);
}

}  // namespace

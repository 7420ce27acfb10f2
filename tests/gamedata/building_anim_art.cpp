/*
 * Draws the small sprites of the building animations and writes the art INI lines that refer to
 * them. The drawing helpers return one canvas per frame, named() packs them into a sprite file,
 * and building_anim_sprites collects the files. The INI text and the sprite list are joined only
 * by name, upper case in one and lower case with .shp in the other, so an animation has to be
 * added, renamed or removed in both. Frame counts and rates together set how long an animation
 * plays, which the folder test checks tick by tick.
 */
#include "tests/gamedata/building_anim_art.h"

#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

namespace {

// Frame f is a ring of ramp `ramp` at shade base + f, so that every frame looks different.
std::vector<Canvas> rings(int frames, int size, Ramp ramp, int base) {
  std::vector<Canvas> out;
  for (int f = 0; f < frames; ++f) {
    Canvas c(size, size);
    // The radius stops one pixel short of the edge: size 12 gives centre 6 and radius 5. Nothing
    // here limits the shade, so base + frames - 1 has to stay within the ramp; the highest asked
    // for below is 14, by veilhum (9 + 5).
    c.fill_ellipse(size / 2, size / 2, size / 2 - 1, size / 2 - 1, shade(ramp, base + f));
    out.push_back(std::move(c));
  }
  return out;
}

// A door that slides down over `frames` frames: a full panel first, a sliver last.
std::vector<Canvas> door(int frames, int w, int h) {
  std::vector<Canvas> out;
  for (int f = 0; f < frames; ++f) {
    Canvas c(w, h);
    c.frame_rect(0, 0, w, h, shade(kSteel, 2));
    // Multiplies before dividing, since f / frames alone would be zero in integers. With h = 20
    // and 8 frames, top runs from 0 to 18 * 7 / 8 = 15, so the panel shrinks from 18 rows to 3 and
    // does not vanish.
    const int top = (h - 2) * f / frames;
    // Height shrinks by as much as the top moves down, which keeps the lower edge resting on the
    // frame's bottom line.
    c.fill_rect(1, 1 + top, w - 2, (h - 2) - top, shade(kSteel, 6 + f));
    out.push_back(std::move(c));
  }
  return out;
}

// A ground plate: healthy, then scorched.
std::vector<Canvas> bib() {
  std::vector<Canvas> out;
  // The order is the meaning: the healthy picture must be frame 0 and the scorched one frame 1.
  for (int level : {7, 3}) {
    Canvas c(90, 46);
    c.fill_diamond(45, 23, 44, 22, shade(kDirt, level));
    out.push_back(std::move(c));
  }
  return out;
}

// A pot filled to `quarters` of its height with molten ore, a glint running along the top.
std::vector<Canvas> pot(int frames, int quarters) {
  constexpr int kW = 14, kH = 18;
  std::vector<Canvas> out;
  for (int f = 0; f < frames; ++f) {
    Canvas c(kW, kH);
    c.frame_rect(0, 0, kW, kH, shade(kGrey, 4));
    // The inside is 16 rows high, so quarters 0 to 3 fill 0, 4, 8 and 12 rows.
    const int fill = (kH - 2) * quarters / 4;
    if (fill > 0) c.fill_rect(1, kH - 1 - fill, kW - 2, fill, shade(kOre, 6 + quarters));
    // The glint lies in the row just above the ore, or on the pot's floor when it is empty. It is
    // all that differs between the frames of one pot; the modulo holds it within the 12 inner
    // columns.
    c.fill_rect(1 + f % (kW - 2), kH - 2 - fill, 1, 1, shade(kLight, 12));
    out.push_back(std::move(c));
  }
  return out;
}

NamedFile named(std::string name, const std::vector<Canvas>& frames) { return {std::move(name), shp_of(frames)}; }

}  // namespace

// Starts with a line break, so it can be appended to text whose last line is still open. The
// building sections add keys to sections begun elsewhere, while the animation sections are
// complete here.
std::string building_anim_art_ini() {
  // LoopCount=-1 marks animations that repeat, such as idles and hums; doors, lifts and the launch
  // leave it out and end by themselves. Rate=450 comes to two ticks a frame: SLIPLAUNCH with six
  // frames, begun at tick 10, hands back to SLIPWAVES at 22. The gate's stage count comes from
  // kGateStages, so tests and art share one number.
  return "\n[GAPOWR]\nBibShape=GADYNBIB\nActiveAnim=DYNAMOSPIN\nActiveAnimX=-10\nActiveAnimY=-20\n"
         "DamageFireOffset0=-14,-10\nDamageFireOffset1=12,-4\n"
         "\n[GAPILE]\nIdleAnim=DRILLFLAG\nIdleAnimX=8\nIdleAnimY=-24\nIdleAnimPoweredLight=yes\n"
         "\n[GAWEAP]\nDeployingAnim=MOTORDOOR\nDeployingAnimY=-6\nUnderDoorAnim=MOTORBAY\n"
         "UnderDoorAnimY=-6\nDamageFireOffset0=0,-12\n"
         "\n[NAIRON]\nSuperAnim=VEILCHARGE\nSuperAnimY=-18\nSuperAnimTwo=VEILHUM\nSuperAnimTwoY=-18\n"
         "SuperAnimThree=VEILFIRE\nSuperAnimThreeY=-18\nSuperAnimFour=VEILCOOL\nSuperAnimFourY=-18\n"
         "\n[DYNAMOSPIN]\nRate=450\nLoopStart=2\nLoopEnd=8\nLoopCount=-1\n"
         "\n[DRILLFLAG]\nRate=900\nLoopCount=-1\n"
         "\n[MOTORDOOR]\nRate=450\n"
         "\n[MOTORBAY]\nRate=300\nLoopCount=-1\n"
         "\n[VEILCHARGE]\nRate=900\n\n[VEILHUM]\nRate=450\nLoopCount=-1\n"
         "\n[VEILFIRE]\nRate=900\n\n[VEILCOOL]\nRate=300\nLoopCount=-1\n"
         "\n[EMBERS]\nRate=450\nLoopCount=-1\n"
         "\n[FLICKER]\nRate=900\nLoopCount=-1\nTranslucency=30\nYDrawOffset=-4\n"
         // A refinery shows its house's ore stock in its four active slots.
         "\n[GAREFN]\nActiveAnim=SMELTPOT0\nActiveAnimX=-18\nActiveAnimY=-30\nActiveAnimTwo=SMELTPOT1\n"
         "ActiveAnimTwoX=-18\nActiveAnimTwoY=-30\nActiveAnimThree=SMELTPOT2\nActiveAnimThreeX=-18\n"
         "ActiveAnimThreeY=-30\nActiveAnimFour=SMELTPOT3\nActiveAnimFourX=-18\nActiveAnimFourY=-30\n"
         "SpecialAnim=SMELTDOCK\nSpecialAnimX=20\nSpecialAnimY=-8\n"
         "\n[GAYARD]\nPreProductionAnim=SLIPREADY\nPreProductionAnimY=-12\nProductionAnim=SLIPLAUNCH\n"
         "ProductionAnimY=-12\nIdleAnim=SLIPWAVES\nIdleAnimY=6\n"
         "\n[GADEPT]\nIdleAnim=BAYLAMP\nIdleAnimY=-28\nSpecialAnim=BAYLIFT\nSpecialAnimY=-10\n"
         "SpecialAnimTwo=BAYWRENCH\nSpecialAnimTwoY=-10\nSpecialAnimThree=BAYLOWER\nSpecialAnimThreeY=-10\n"
         "SpecialAnimFour=BAYSPARK\nSpecialAnimFourX=12\nSpecialAnimFourY=-16\n"
         "\n[NAMISL]\nLowPowerAnim=SILODIM\nLowPowerAnimY=-24\nLowPowerAnimPowered=no\n"
         "SuperLowPowerAnim=SILOSTALL\nSuperLowPowerAnimY=-24\n"
         "\n[GAAIRC]\nRoofDeployingAnim=STRIPHATCH\nRoofDeployingAnimY=-14\nUnderRoofDoorAnim=STRIPBAY\n"
         "UnderRoofDoorAnimY=-14\n"
         "\n[GAGATE_A]\nGateStages=" + std::to_string(kGateStages) + "\n"
         "\n[SMELTPOT0]\nRate=300\nLoopCount=-1\n\n[SMELTPOT1]\nRate=300\nLoopCount=-1\n"
         "\n[SMELTPOT2]\nRate=300\nLoopCount=-1\n\n[SMELTPOT3]\nRate=300\nLoopCount=-1\n"
         "\n[SMELTDOCK]\nRate=450\n"
         "\n[SLIPREADY]\nRate=300\nLoopCount=-1\n\n[SLIPLAUNCH]\nRate=450\n"
         "\n[SLIPWAVES]\nRate=300\nLoopCount=-1\n"
         "\n[BAYLAMP]\nRate=900\nLoopCount=-1\n\n[BAYLIFT]\nRate=450\n"
         "\n[BAYWRENCH]\nRate=450\nLoopCount=-1\n\n[BAYLOWER]\nRate=450\n"
         "\n[BAYSPARK]\nRate=900\nLoopCount=-1\n"
         "\n[SILODIM]\nRate=300\nLoopCount=-1\n\n[SILOSTALL]\nRate=300\nLoopCount=-1\n"
         "\n[STRIPHATCH]\nRate=450\n\n[STRIPBAY]\nRate=300\nLoopCount=-1\n";
}

std::vector<NamedFile> building_anim_sprites() {
  std::vector<NamedFile> out;
  // The bib is building art: only its name's generic theater variant is in the folder.
  out.push_back(named("ggdynbib.shp", bib()));
  // Eight frames, to agree with LoopEnd=8 in the DYNAMOSPIN section.
  out.push_back(named("dynamospin.shp", rings(8, 12, kCyan, 4)));
  out.push_back(named("drillflag.shp", rings(6, 8, kRed, 6)));
  out.push_back(named("motordoor.shp", door(8, 30, 20)));
  out.push_back(named("motorbay.shp", rings(4, 16, kLight, 6)));
  out.push_back(named("veilcharge.shp", rings(10, 20, kViolet, 3)));
  out.push_back(named("veilhum.shp", rings(6, 20, kViolet, 9)));
  out.push_back(named("veilfire.shp", rings(8, 20, kRed, 4)));
  out.push_back(named("veilcool.shp", rings(6, 20, kGrey, 6)));
  // This sprite and the next are the two fires listed in kDamageFireTypes.
  out.push_back(named("embers.shp", rings(8, 10, kFire, 6)));
  out.push_back(named("flicker.shp", rings(6, 8, kOre, 8)));
  // q is both the name's digit and the fill level, matching the order of GAREFN's four active
  // slots. Two refineries storing 1000 each and holding 500 between them show smeltpot1, a quarter
  // full.
  for (int q = 0; q < 4; ++q) out.push_back(named("smeltpot" + std::to_string(q) + ".shp", pot(4, q)));
  out.push_back(named("smeltdock.shp", rings(4, 12, kOre, 5)));
  out.push_back(named("slipready.shp", rings(4, 14, kWater, 5)));
  out.push_back(named("sliplaunch.shp", door(6, 36, 16)));
  out.push_back(named("slipwaves.shp", rings(6, 18, kWater, 8)));
  out.push_back(named("baylamp.shp", rings(2, 6, kOre, 11)));
  out.push_back(named("baylift.shp", door(4, 28, 14)));
  out.push_back(named("baywrench.shp", rings(6, 10, kLight, 5)));
  // Same pictures as baylift, so lowering differs from lifting only by its name and slot.
  out.push_back(named("baylower.shp", door(4, 28, 14)));
  out.push_back(named("bayspark.shp", rings(3, 6, kFire, 10)));
  out.push_back(named("silodim.shp", rings(4, 10, kRed, 3)));
  out.push_back(named("silostall.shp", rings(4, 10, kGrey, 4)));
  // Roof hatch and bay are separate sprites because GAAIRC names them under separate keys, as
  // GAWEAP does with motordoor and motorbay.
  out.push_back(named("striphatch.shp", door(6, 30, 18)));
  out.push_back(named("stripbay.shp", rings(4, 16, kLight, 4)));
  return out;
}

}  // namespace qv7gamedata

#include "tests/gamedata/roster.h"

#include <cstdio>
#include <vector>

namespace qv7gamedata {

namespace {

// Side 0 is the Concord, side 1 the Vuv Pact. The keys are the rules' [Sides] entries.
constexpr SideDef kSides[] = {
    {"DIZ", "Concord"},
    {"Vuv", "Vuv Pact"},
};

// The countries of the set-up page, Concord first, then the civilians that maps place. The
// ids are the ones the engine falls back to and lists; the titles are ours.
constexpr CountryDef kCountries[] = {
    {"Americans", "Aldmere", 0, "Gold"},        {"Alliance", "Corvane", 0, "Azure"},
    {"French", "Quellan", 0, "Jade"},           {"Germans", "Harrowmark", 0, "Teal"},
    {"British", "Westerly", 0, "Ash"},          {"Africans", "Brask", 1, "Amber"},
    {"Arabs", "Ozhar", 1, "Violet"},            {"Confederation", "Morvec", 1, "Jade"},
    {"Russians", "Vostra", 1, "Crimson"},       {"Civilian", "Townsfolk", -1, "Ash"},
};

// The combat roles each weapon plays: the squads' carbines with their sharper elite and
// garrison forms, the flak walker's ground shells and its anti-air flak (whose bursts throw
// shards), the siege tank's twin cannon and anti-air missiles, the pillbox's three-round bursts, the
// coast gun's lobbed shells that cannot reach close in, the prism spire's beam and the
// support beam its neighbours lend it, the weapons units fire deployed (the ash walker's
// eruption and its death burst leave radiation behind; the fortress carrier's mortar fires once
// over the ground around it), the halberdier's planted launcher, and the special weapons of the
// crawler, the warden, the charger and the sapper runner.
constexpr WeaponDef kWeapons[] = {
    {"Carbine", 15, 20, 5.0, "Invisible", "SA", 100, "CarbineShot"},
    {"CarbineE", 20, 15, 5.5, "Invisible", "SA", 100, "CarbineShot"},
    // The pikeman's sidearm while he stands deployed as a firing post.
    {"Para", 20, 15, 5.0, "Invisible", "SA", 100, "CarbineShot"},
    {"GarrisonRifle", 20, 30, 6.0, "Invisible", "SA", 100, "CarbineShot"},
    {"GarrisonRifleE", 30, 25, 6.5, "Invisible", "SA", 100, "CarbineShot"},
    {"LongRifle", 100, 60, 9.0, "Invisible", "SA", 100, "CarbineShot"},
    {"Bite", 100, 20, 1.5, "Invisible", "SA", 100, ""},
    {"Launcher", 40, 50, 7.0, "Dart", "AP", 25, "RocketShot"},
    {"Torch", 45, 40, 3.0, "Invisible", "Fire", 100, "TorchShot"},
    {"LightCannon", 60, 45, 5.75, "Shell", "AP", 40, "CannonShot", "Anim=FXSHAD"},
    // The heavy cannon lobs its sabot shell over the field: it lands where its target stood.
    {"HeavyCannon", 90, 60, 6.0, "ArcShell", "Sabot", 40, "CannonShot", "Anim=FXSHAD"},
    {"TwinCannon", 80, 60, 6.0, "Shell", "AP", 40, "CannonShot", "Burst=2"},
    {"SpikeMissile", 50, 60, 7.0, "SkyDart", "AP", 35, "RocketShot", "Burst=2"},
    {"TowerGun", 70, 40, 6.5, "Shell", "AP", 40, "CannonShot"},
    {"RapidGun", 12, 30, 5.0, "Invisible", "SA", 100, "CarbineShot", "Burst=3"},
    {"LobShell", 150, 100, 12.0, "Lob", "Blast", 40, "CannonShot", "MinimumRange=3"},
    {"ArcGun", 150, 80, 7.0, "Invisible", "Spark", 100, "ArcShot", "IsElectricBolt=yes"},
    // The arc pylon's bolt while spark troopers overpower it: harder and farther.
    {"ArcGunCharged", 250, 80, 8.5, "Invisible", "Spark", 100, "ArcShot", "IsElectricBolt=yes"},
    // The spark trooper's charge into an allied pylon; never fired at an enemy.
    {"SparkCharge", 0, 25, 1.5, "Invisible", "ChargeWH", 100, "ArcShot", "NeverUse=yes"},
    // The mule carrier's wrench with an engineer aboard: it mends vehicles, nothing else.
    {"RepairBullet", -30, 40, 3.0, "Invisible", "Mechanic", 100, ""},
    {"SparkGun", 60, 50, 4.0, "Invisible", "Spark", 100, "ArcShot", "IsLaser=yes;IsHouseColor=yes"},
    {"BeamGun", 80, 60, 7.5, "Invisible", "Spark", 100, "ArcShot",
     "IsLaser=yes;LaserInnerColor=200,100,50;LaserDuration=12"},
    {"PrismShot", 100, 90, 7.5, "Invisible", "Prism", 100, "ArcShot", "IsLaser=yes;IsHouseColor=yes"},
    {"PrismSupport", 0, 60, 8.0, "Invisible", "Prism", 100, ""},
    {"FlakGun", 30, 20, 6.0, "FlakBurst", "HE", 60, "CannonShot"},
    // The flak carrier's ground gun throws its bursts wide, the wider the farther it fires.
    {"FlakCannon", 30, 20, 6.0, "FlakArc", "HE", 60, "CannonShot"},
    {"FlakLob", 25, 30, 5.0, "Shell", "HE", 40, "CannonShot"},
    {"FlakLobE", 35, 25, 5.5, "Shell", "HE", 40, "CannonShot"},
    {"FlakSky", 30, 25, 7.0, "FlakBurst", "Flak", 60, "CannonShot"},
    {"FlakSkyE", 40, 20, 7.5, "FlakBurst", "Flak", 60, "CannonShot"},
    {"FlakShard", 10, 1, 1.5, "Invisible", "Flak", 100, "", "IsLine=yes"},
    {"SamMissile", 50, 40, 8.0, "SkyDart", "AP", 35, "RocketShot"},
    {"KiteMissile", 100, 30, 6.0, "Dart", "AP", 30, "RocketShot"},
    {"LongRocket", 200, 150, 12.0, "Dart", "HE", 20, "RocketShot", "Spawner=yes"},
    {"BargeBomb", 250, 90, 1.5, "Shell", "HE", 20, "CannonShot"},
    // The sky barge drops it straight down; its blast fells two soldiers side by side.
    {"BlimpBomb", 250, 90, 1.5, "Drop", "BlimpHE", 20, "CannonShot"},
    {"SkiffGun", 50, 40, 7.0, "Shell", "HE", 40, "CannonShot"},
    {"EelTorpedo", 200, 90, 6.0, "Torp", "Wave", 20, "TorpedoShot"},
    // The eruption only heats the ground: a site of level 500 reaching ten and a half cells.
    {"RadEruption", 100, 60, 3.0, "Invisible", "EruptWH", 100, "ArcShot", "RadLevel=500;IsRadBeam=yes"},
    {"RadBurst", 300, 1, 1.0, "Invisible", "RadWH", 100, "", "RadLevel=100"},
    {"GuardLauncher", 60, 40, 8.0, "Dart", "AP", 25, "RocketShot"},
    {"FortMortar", 80, 60, 2.5, "Lob", "Blast", 40, "CannonShot", "AreaFire=yes"},
    {"LeechBite", 50, 60, 1.5, "Invisible", "Leech", 100, ""},
    {"WarpRay", 8, 1, 5.0, "Invisible", "Warp", 100, "ArcShot", "IsRadBeam=yes"},
    {"StickyBomb", 1, 30, 1.5, "Invisible", "Sticky", 100, ""},
    {"SapperBlast", 500, 10, 1.5, "Invisible", "HE", 100, "", "Suicide=yes"},
    // What the sapper runner leaves when he goes up: a blast two cells across.
    {"TerrorBomb", 400, 1, 1.0, "Invisible", "TerrorWH", 100, ""},
    // The mule carrier's gun with a soldier aboard, and its beam with an ash walker aboard.
    {"ChainGun", 15, 15, 5.0, "Invisible", "SA", 100, "CarbineShot"},
    {"RadBeam", 175, 60, 5.0, "Invisible", "RadWH", 100, "ArcShot", "IsRadBeam=yes"},
    {"SonicPulse", 30, 60, 5.0, "Invisible", "Wave", 100, "", "IsSonic=yes;AmbientDamage=20"},
    // The deck ship launches its hornets at what comes within reach.
    {"HornetLaunch", 1, 60, 9.0, "Invisible", "SA", 100, "", "Spawner=yes"},
    // The dream caller's beam: its damage is how many minds it holds at once.
    {"DremBeam", 1, 60, 6.0, "Invisible", "DremWave", 100, "ArcShot"},
};

// none, flak, plate, light, medium, heavy, wood, steel, concrete, special_1, special_2
constexpr std::string_view kArmours[] = {"none",  "flak",  "plate",    "light",     "medium",   "heavy",
                                         "wood",  "steel", "concrete", "special_1", "special_2"};

// Spread and fall-off: the shell's HE splashes half a cell at full strength, the lobbed
// shells' Blast a cell and a half falling to a quarter at its edge; the flak and the prism
// beam spare the shooter's allies.
constexpr WarheadDef kWarheads[] = {
    {"SA", "100%,80%,80%,50%,25%,25%,75%,50%,25%,100%,100%", "0", "1", "AnimList=FXFADE"},
    {"AP", "30%,50%,60%,100%,100%,100%,60%,70%,50%,100%,100%", "0", "1", "AnimList=FXLOOP,FXPONG,FXREV"},
    // The heavy cannon's shells: a quarter of 90 against soldiers (22), the full 90 against armour.
    {"Sabot", "25%,50%,60%,100%,100%,100%,60%,70%,50%,100%,100%", "0", "1", "AnimList=FXLOOP,FXPONG,FXREV"},
    {"HE", "90%,75%,75%,80%,60%,50%,100%,80%,70%,100%,100%", ".5", "1", "AnimList=FXRAND,FXNORM;Conventional=yes"},
    {"Blast", "100%,90%,90%,75%,60%,50%,100%,70%,60%,100%,100%", "1.5", ".25",
     "AnimList=FXCRATER,FXSCORCH;Conventional=yes"},
    {"Flak", "25%,100%,50%,100%,50%,25%,10%,10%,10%,100%,100%", ".5", ".5", "AffectsAllies=no;AnimList=FXCHAIN"},
    {"Fire", "150%,100%,100%,60%,40%,25%,150%,40%,30%,100%,100%"},
    {"Spark", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%", "0", "1", "AnimList=FXHOUSE"},
    {"Prism", "100%,100%,90%,100%,100%,90%,100%,90%,80%,100%,100%", "0", "1", "AffectsAllies=no;AnimList=FXGLASS"},
    {"Wave", "0%,0%,0%,100%,100%,100%,0%,100%,0%,100%,100%"},
    // The sky barge's bomb: a cell and a half across, half strength at its edge.
    {"BlimpHE", "90%,75%,75%,80%,60%,50%,100%,80%,70%,100%,100%", "1.5", ".5",
     "Conventional=yes;AnimList=FXRAND,FXNORM"},
    {"NUKE", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%", "4"},
    // Seven classes named: the storm hits the other four at full strength.
    {"IonWH", "100%,100%,100%,80%,60%,50%,100%", "1"},
    // Radiation: the eruption's blast spreads three cells, the hot ground hurts by its own table.
    {"RadWH", "100%,80%,80%,40%,20%,10%,50%,10%,10%,100%,100%", "3", ".5"},
    {"RadSite", "100%,80%,90%,40%,20%,10%,0%,0%,0%,100%,100%"},
    // The crawler's gnawing (a soldier it leaps on dies at once), the warden's erasing, the
    // charger's sticky charge and its blast.
    {"Leech", "100%,0%,0%,100%,100%,100%,0%,0%,0%,100%,100%", "0", "1", "Parasite=yes"},
    {"Warp", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%", "0", "1", "Temporal=yes"},
    {"Sticky", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%", "0", "1", "IvanBomb=yes"},
    // The sticky charge: full strength on its cell, half one cell out.
    {"IvanBlast", "100%,100%,100%,100%,100%,100%,100%,200%,30%,100%,100%", "1", ".5"},
    {"EruptWH", "0%,0%,0%,0%,0%,0%,0%,0%,0%,0%,0%", "10", "1"},
    {"TerrorWH", "90%,75%,75%,80%,60%,50%,100%,80%,70%,100%,100%", "2", ".5", "Conventional=yes"},
    {"DremWave", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%", "0", "1", "MindControl=yes"},
    // The pylon charge, and the wrench that only machines answer to.
    {"ChargeWH", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%", "0", "1", "ElectricAssault=yes"},
    {"Mechanic", "0%,0%,0%,100%,100%,100%,0%,0%,0%,100%,100%"},
};

std::vector<OverlayDef> make_overlays() {
  std::vector<OverlayDef> out;
  char buf[32];
  for (int id = 0; id < kOreFirst + kOreKinds; ++id) {
    if (id == 0) {
      out.push_back({"STONEWALL", "Wall=yes;Land=Wall;Strength=300;Armor=concrete"});
    } else if (id == 1) {
      out.push_back({"TIMBERFENCE", "Wall=yes;Land=Wall;Strength=100;Armor=wood"});
    } else if (id == 24 || id == 25) {
      std::snprintf(buf, sizeof buf, "HIGHSPAN%02d", id - 23);
      out.push_back({buf, "Land=Road"});
    } else if (id >= kLowBridgeFirst && id < kLowBridgeFirst + 28) {
      std::snprintf(buf, sizeof buf, "BRIDGE%02d", id - kLowBridgeFirst);
      out.push_back({buf, "Land=Road"});
    } else if (id >= kGemFirst && id < kGemFirst + kGemKinds) {
      std::snprintf(buf, sizeof buf, "GEMS%02d", id - kGemFirst + 1);
      out.push_back({buf, "Veviziri=yes;Value=50"});
    } else if (id >= kOreFirst) {
      std::snprintf(buf, sizeof buf, "VEVI%02d", id - kOreFirst + 1);
      out.push_back({buf, "Veviziri=yes;Value=25;GrowthPercentage=.02;SpreadPercentage=.02"});
    } else {
      std::snprintf(buf, sizeof buf, "SPARE%03d", id);
      out.push_back({buf, ""});
    }
  }
  return out;
}

}  // namespace

std::span<const SideDef> sides() { return kSides; }
std::span<const CountryDef> countries() { return kCountries; }
std::span<const TypeDef> types() {
  static const std::vector<TypeDef> all = [] {
    std::vector<TypeDef> out(building_types().begin(), building_types().end());
    out.insert(out.end(), map_structure_types().begin(), map_structure_types().end());
    out.insert(out.end(), unit_types().begin(), unit_types().end());
    return out;
  }();
  return all;
}
std::span<const WeaponDef> weapons() { return kWeapons; }
std::span<const WarheadDef> warheads() { return kWarheads; }
std::span<const std::string_view> armours() { return kArmours; }

std::span<const OverlayDef> overlays() {
  static const std::vector<OverlayDef> list = make_overlays();
  return list;
}

}  // namespace qv7gamedata

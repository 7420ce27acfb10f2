#include "tests/gamedata/roster.h"

#include <cstdio>
#include <vector>

#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

namespace {

// Side 0 is the Concord, side 1 the Vuv Pact. The keys are the rules' [Sides] entries.
constexpr SideDef kSides[] = {
    {"DIZ", "Concord"},
    {"Vuv", "Vuv Pact"},
};

constexpr CountryDef kCountries[] = {
    {"Aldmere", "Aldmere", 0, "Gold"},  {"Corvane", "Corvane", 0, "Azure"},
    {"Quellan", "Quellan", 0, "Jade"},  {"Brask", "Brask", 1, "Crimson"},
    {"Ozhar", "Ozhar", 1, "Amber"},     {"Morvec", "Morvec", 1, "Violet"},
};

using K = Kind;

// id, kind, side, title, cost, strength, speed, sight, tech, armour, primary, prerequisite,
// foundation w, h, power, extra rules lines, body ramp.
constexpr TypeDef kTypes[] = {
    // Concord buildings.
    {"CYARD", K::Building, 0, "Concord Yard", 3000, 1000, 0, 6, -1, "steel", "", "", 3, 3, 0,
     "ConstructionYard=yes;Factory=BuildingType;BuildCat=Infrastructure", kSteel},
    {"CPOWR", K::Building, 0, "Dynamo", 600, 750, 0, 4, 1, "wood", "", "", 2, 2, 100, "BuildCat=Power",
     kSteel},
    {"CBARR", K::Building, 0, "Drill Hall", 500, 800, 0, 5, 1, "wood", "", "POWER", 2, 2, -10,
     "Factory=InfantryType;BuildCat=Infrastructure", kSteel},
    {"CREFN", K::Building, 0, "Smeltery", 2000, 900, 0, 6, 1, "wood", "", "POWER", 3, 3, -40,
     "Refinery=yes;FreeUnit=HAUL;Storage=1000;BuildCat=Resource", kSteel},
    {"CFACT", K::Building, 0, "Motor Works", 2000, 1000, 0, 4, 2, "steel", "", "PROC", 3, 3, -30,
     "Factory=UnitType;BuildCat=Infrastructure", kSteel},
    {"CRADR", K::Building, 0, "Watch Post", 1000, 1000, 0, 10, 3, "wood", "", "FACTORY", 2, 2, -50,
     "Radar=yes;BuildCat=Tech", kSteel},
    {"CTOWR", K::Building, 0, "Gun Turret", 600, 500, 0, 7, 2, "concrete", "TowerGun", "BARRACKS", 1, 1,
     -10, "BuildCat=Combat;Turret=yes", kSteel},
    {"CDOCK", K::Building, 0, "Slipway", 1000, 1200, 0, 4, 4, "wood", "", "PROC", 3, 3, -20,
     "Factory=UnitType;Naval=yes;WaterBound=yes;BuildCat=Infrastructure", kSteel},
    {"CPAD", K::Building, 0, "Airstrip", 1000, 800, 0, 5, 5, "wood", "", "RADAR", 2, 2, -20,
     "Factory=AircraftType;BuildCat=Infrastructure", kSteel},
    {"CTECH", K::Building, 0, "Foundry Lab", 1500, 600, 0, 4, 6, "wood", "", "RADAR", 2, 2, -100,
     "BuildCat=Tech", kSteel},
    // Vuv Pact buildings.
    {"VYARD", K::Building, 1, "Pact Yard", 3000, 1000, 0, 6, -1, "steel", "", "", 3, 3, 0,
     "ConstructionYard=yes;Factory=BuildingType;BuildCat=Infrastructure", kOlive},
    {"VPOWR", K::Building, 1, "Boiler House", 600, 750, 0, 4, 1, "wood", "", "", 2, 2, 150,
     "BuildCat=Power", kOlive},
    {"VBARR", K::Building, 1, "Muster Hall", 500, 800, 0, 5, 1, "wood", "", "POWER", 2, 2, -10,
     "Factory=InfantryType;BuildCat=Infrastructure", kOlive},
    {"VREFN", K::Building, 1, "Ore Mill", 2000, 900, 0, 6, 1, "wood", "", "POWER", 3, 3, -50,
     "Refinery=yes;FreeUnit=HAUL;Storage=1000;BuildCat=Resource", kOlive},
    {"VFACT", K::Building, 1, "Tank Shop", 2000, 1000, 0, 4, 2, "steel", "", "PROC", 3, 3, -30,
     "Factory=UnitType;BuildCat=Infrastructure", kOlive},
    {"VRADR", K::Building, 1, "Signal Mast", 1000, 1000, 0, 10, 3, "wood", "", "FACTORY", 2, 2, -50,
     "Radar=yes;BuildCat=Tech", kOlive},
    {"VTOWR", K::Building, 1, "Arc Pylon", 1500, 600, 0, 7, 3, "concrete", "ArcGun", "BARRACKS", 1, 1,
     -75, "BuildCat=Combat", kOlive},
    {"VDOCK", K::Building, 1, "Sub Pen", 1000, 1200, 0, 4, 4, "wood", "", "PROC", 3, 3, -20,
     "Factory=UnitType;Naval=yes;WaterBound=yes;BuildCat=Infrastructure", kOlive},
    {"VPAD", K::Building, 1, "Rotor Deck", 1000, 800, 0, 5, 5, "wood", "", "RADAR", 2, 2, -20,
     "Factory=AircraftType;BuildCat=Infrastructure", kOlive},
    {"VTECH", K::Building, 1, "Pact Institute", 1500, 600, 0, 4, 6, "wood", "", "RADAR", 2, 2, -100,
     "BuildCat=Tech", kOlive},
    // Infantry.
    {"PIKE", K::Infantry, 0, "Pikeman", 100, 125, 4, 5, 1, "none", "Carbine", "BARRACKS", 0, 0, 0,
     "Pip=green;Crushable=yes", kSteel},
    {"ROKT", K::Infantry, 0, "Rocketeer", 300, 100, 4, 6, 2, "none", "Launcher", "BARRACKS", 0, 0, 0,
     "Pip=yellow;Crushable=yes", kCyan},
    {"SLNG", K::Infantry, 1, "Slinger", 100, 125, 4, 5, 1, "none", "Carbine", "BARRACKS", 0, 0, 0,
     "Pip=green;Crushable=yes", kOlive},
    {"TRCH", K::Infantry, 1, "Torchbearer", 300, 150, 4, 4, 2, "flak", "Torch", "BARRACKS", 0, 0, 0,
     "Pip=yellow;Crushable=yes", kFire},
    {"ENGI", K::Infantry, -1, "Wrench", 500, 75, 4, 4, 1, "none", "", "BARRACKS", 0, 0, 0,
     "Engineer=yes;Pip=white;Crushable=yes", kTan},
    // Vehicles.
    {"LYNX", K::Vehicle, 0, "Lynx Tank", 700, 300, 7, 6, 2, "heavy", "LynxGun", "FACTORY", 0, 0, 0,
     "Turret=yes;ROT=5;Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1};Crusher=yes", kSteel},
    {"MULE", K::Vehicle, 0, "Mule Carrier", 900, 200, 9, 5, 3, "light", "", "FACTORY", 0, 0, 0,
     "ROT=6;Passengers=5;SizeLimit=1;Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}", kTan},
    {"BISON", K::Vehicle, 1, "Bison Tank", 900, 400, 5, 6, 2, "heavy", "BisonGun", "FACTORY", 0, 0, 0,
     "Turret=yes;ROT=4;Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1};Crusher=yes", kOlive},
    {"HAUL", K::Vehicle, -1, "Ore Hauler", 1400, 1000, 5, 4, 1, "heavy", "", "PROC", 0, 0, 0,
     "Harvester=yes;Storage=20;Dock=CREFN,VREFN;ROT=4;Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}",
     kOre},
    {"CMCV", K::Vehicle, 0, "Concord Base Wagon", 3000, 1000, 4, 6, 8, "heavy", "", "FACTORY,TECH", 0, 0,
     0, "DeploysInto=CYARD;ROT=3;Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}", kSteel},
    {"VMCV", K::Vehicle, 1, "Pact Base Wagon", 3000, 1000, 4, 6, 8, "heavy", "", "FACTORY,TECH", 0, 0, 0,
     "DeploysInto=VYARD;ROT=3;Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}", kOlive},
    // Aircraft.
    {"KITE", K::Aircraft, 0, "Kite Fighter", 1200, 150, 14, 8, 5, "light", "KiteMissile", "CPAD", 0, 0, 0,
     "ROT=8;Landable=yes;Ammo=2;Locomotor={4A582746-9839-11d1-B709-00A024DDAFD1}", kSteel},
    {"HORNET", K::Aircraft, 1, "Hornet Rotor", 1000, 200, 12, 8, 5, "light", "HornetGun", "VPAD", 0, 0, 0,
     "ROT=6;Landable=yes;Locomotor={4A582746-9839-11d1-B709-00A024DDAFD1}", kOlive},
    // Ships.
    {"SKIFF", K::Ship, 0, "Gun Skiff", 800, 400, 8, 6, 4, "heavy", "SkiffGun", "CDOCK", 0, 0, 0,
     "Naval=yes;Turret=yes;ROT=5;Locomotor={2BEA74E1-7CCA-11d3-BE14-00104B62A16C}", kSteel},
    {"EEL", K::Ship, 1, "Eel Submarine", 1000, 500, 6, 6, 4, "heavy", "EelTorpedo", "VDOCK", 0, 0, 0,
     "Naval=yes;Underwater=yes;ROT=4;Locomotor={2BEA74E1-7CCA-11d3-BE14-00104B62A16C}", kOlive},
};

constexpr WeaponDef kWeapons[] = {
    {"Carbine", 15, 20, 5.0, "Invisible", "SA", 100, "CarbineShot"},
    {"Launcher", 40, 50, 7.0, "Dart", "AP", 25, "RocketShot"},
    {"Torch", 45, 40, 3.0, "Invisible", "Fire", 100, "TorchShot"},
    {"LynxGun", 60, 45, 5.75, "Shell", "AP", 40, "CannonShot"},
    {"BisonGun", 90, 60, 6.0, "Shell", "AP", 40, "CannonShot"},
    {"TowerGun", 70, 40, 6.5, "Shell", "AP", 40, "CannonShot"},
    {"ArcGun", 150, 80, 7.0, "Invisible", "Spark", 100, "ArcShot"},
    {"KiteMissile", 100, 30, 6.0, "Dart", "AP", 30, "RocketShot"},
    {"HornetGun", 25, 15, 5.0, "Invisible", "SA", 100, "CarbineShot"},
    {"SkiffGun", 50, 40, 7.0, "Shell", "HE", 40, "CannonShot"},
    {"EelTorpedo", 200, 90, 6.0, "Torp", "Wave", 20, "TorpedoShot"},
};

// none, flak, plate, light, medium, heavy, wood, steel, concrete, special_1, special_2
constexpr std::string_view kArmours[] = {"none",  "flak",  "plate",    "light",     "medium",   "heavy",
                                         "wood",  "steel", "concrete", "special_1", "special_2"};

constexpr WarheadDef kWarheads[] = {
    {"SA", "100%,80%,80%,50%,25%,25%,75%,50%,25%,100%,100%"},
    {"AP", "30%,50%,60%,100%,100%,100%,60%,70%,50%,100%,100%"},
    {"HE", "90%,75%,75%,80%,60%,50%,100%,80%,70%,100%,100%"},
    {"Fire", "150%,100%,100%,60%,40%,25%,150%,40%,30%,100%,100%"},
    {"Spark", "100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%"},
    {"Wave", "0%,0%,0%,100%,100%,100%,0%,100%,0%,100%,100%"},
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
      std::snprintf(buf, sizeof buf, "PLANKS%02d", id - kLowBridgeFirst);
      out.push_back({buf, "Land=Road"});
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
std::span<const TypeDef> types() { return kTypes; }
std::span<const WeaponDef> weapons() { return kWeapons; }
std::span<const WarheadDef> warheads() { return kWarheads; }
std::span<const std::string_view> armours() { return kArmours; }

std::span<const OverlayDef> overlays() {
  static const std::vector<OverlayDef> list = make_overlays();
  return list;
}

}  // namespace qv7gamedata

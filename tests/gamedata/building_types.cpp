/*
 * Holds the structures of the synthetic game folder as two constant tables and hands each out as a
 * read-only view. A row joins the numbers of a type with rules lines written as key=value pairs
 * separated by semicolons, and a colour ramp for its body. The same rules text steers the art:
 * building_draw_shp searches it for Wall, Gate, CanBeOccupied and LeaveRubble set to yes and
 * chooses the layout of the sprite sheet from the first one found. Changing such a flag therefore
 * changes both the rules and the number of frames. The foundation sizes the canvas as well.
 */
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

using K = Kind;

// Every structure, in the order of the building list the engine keeps. Names, numbers and
// looks are ours; the ids are the ones the engine and the player's files use.
// id, kind, side, title, cost, strength, speed, sight, tech, armour, primary, prerequisite,
// foundation w, h, power, extra rules lines, body ramp.
constexpr TypeDef kBuildings[] = {
    {"GACNST", K::Building, 0, "Concord Yard", 3000, 1000, 0, 6, -1, "steel", "", "", 3, 3, 0,
     "ConstructionYard=yes;Factory=BuildingType;UndeploysInto=AMCV;BuildCat=Infrastructure;Crewed=yes", kSteel},
    {"GAPOWR", K::Building, 0, "Dynamo", 600, 750, 0, 4, 1, "wood", "", "", 2, 2, 100, "BuildCat=Power", kSteel},
    {"GAPILE", K::Building, 0, "Drill Hall", 500, 800, 0, 5, 1, "wood", "", "POWER", 2, 2, -10,
     "Factory=InfantryType;BuildCat=Infrastructure", kSteel},
    {"GAWEAP", K::Building, 0, "Motor Works", 2000, 1000, 0, 4, 2, "steel", "", "PROC", 3, 3, -30,
     "Factory=UnitType;BuildCat=Infrastructure", kSteel},
    {"NACNST", K::Building, 1, "Pact Yard", 3000, 1000, 0, 6, -1, "steel", "", "", 3, 3, 0,
     "ConstructionYard=yes;Factory=BuildingType;UndeploysInto=SMCV;BuildCat=Infrastructure", kOlive},
    {"NAPOWR", K::Building, 1, "Boiler House", 600, 750, 0, 4, 1, "wood", "", "", 2, 2, 150,
     "BuildCat=Power;Spyable=yes", kOlive},
    {"NAHAND", K::Building, 1, "Muster Hall", 500, 800, 0, 5, 1, "wood", "", "POWER", 2, 2, -10,
     "Factory=InfantryType;BuildCat=Infrastructure", kOlive},
    {"NAWEAP", K::Building, 1, "Tank Shop", 2000, 1000, 0, 4, 2, "steel", "", "PROC", 3, 3, -30,
     "Factory=UnitType;BuildCat=Infrastructure", kOlive},
    {"GAREFN", K::Building, 0, "Smeltery", 2000, 900, 0, 6, 1, "wood", "", "POWER", 3, 3, -40,
     "Refinery=yes;FreeUnit=CMIN;Storage=1000;BuildCat=Resource;Crewed=yes;Soylent=300", kSteel},
    {"NAREFN", K::Building, 1, "Ore Mill", 2000, 900, 0, 6, 1, "wood", "", "POWER", 3, 3, -50,
     "Refinery=yes;FreeUnit=HARV;Storage=1000;BuildCat=Resource", kOlive},
    {"GAPILL", K::Building, 0, "Pillbox", 500, 400, 0, 6, 2, "concrete", "RapidGun", "BARRACKS", 1, 1, 0,
     "IsBaseDefense=yes;BuildCat=Combat", kSteel},
    {"GATOW", K::Building, 0, "Gun Turret", 1000, 600, 0, 7, 3, "concrete", "TowerGun", "RADAR", 1, 1, -25,
     "IsBaseDefense=yes;BuildCat=Combat;Turret=yes;ROT=6", kSteel},
    {"NALASR", K::Building, 1, "Beam Post", 500, 500, 0, 6, 2, "concrete", "BeamGun", "BARRACKS", 1, 1, -20,
     "IsBaseDefense=yes;BuildCat=Combat", kOlive},
    {"NABNKR", K::Building, 1, "Dugout", 500, 800, 0, 5, 2, "concrete", "", "BARRACKS", 2, 2, 0,
     "BuildCat=Combat;CanBeOccupied=yes;CanOccupyFire=yes;MaxNumberOccupants=5", kOlive},
    // Spark troopers beside it overpower it: it then fires its charged bolt.
    {"TESLA", K::Building, 1, "Arc Pylon", 1500, 600, 0, 7, 4, "concrete", "ArcGun", "RADAR", 1, 1, -75,
     "IsBaseDefense=yes;BuildCat=Combat;Powered=yes;Overpowerable=yes;Secondary=ArcGunCharged", kViolet},
    {"NAFLAK", K::Building, 1, "Flak Nest", 1000, 900, 0, 8, 3, "concrete", "FlakGun", "RADAR", 2, 2, -50,
     "IsBaseDefense=yes;BuildCat=Combat;Turret=yes;ROT=8", kOlive},
    {"NAWALL", K::Building, 1, "Pact Wall", 100, 300, 0, 0, 1, "concrete", "", "", 1, 1, 0,
     "Wall=yes;Insignificant=yes;GuardRange=5;BuildCat=Combat", kOlive},
    {"NARADR", K::Building, 1, "Signal Mast", 1000, 1000, 0, 10, 3, "wood", "", "PROC", 2, 2, -50,
     "Radar=yes;SuperWeapon=ParaDropSpecial;BuildCat=Tech", kOlive},
    {"GATECH", K::Building, 0, "Foundry Lab", 1500, 600, 0, 4, 6, "wood", "", "FACTORY,RADAR", 2, 2, -100,
     "BuildCat=Tech;LeaveRubble=yes", kSteel},
    {"CAOILD", K::Building, -1, "Oil Derrick", 1000, 1000, 0, 4, -1, "wood", "", "", 2, 2, 0,
     "NeedsEngineer=yes;ProduceCashStartup=1000;ProduceCashAmount=2;ProduceCashDelay=200;Unsellable=yes", kTan},
    {"NANRCT", K::Building, 1, "Atom Pile", 1500, 1000, 0, 4, 7, "steel", "", "FACTORY,RADAR", 3, 3, 1000,
     "BuildCat=Power", kOlive},
    // The rules' prism type: it charges before it fires and idle spires of its kind lend it
    // their beams; its secondary's range is how far that help reaches.
    {"ATESLA", K::Building, 0, "Prism Spire", 1500, 600, 0, 7, 4, "concrete", "PrismShot", "RADAR", 1, 1, -50,
     "IsBaseDefense=yes;BuildCat=Combat;Powered=yes;Secondary=PrismSupport", kCyan,
     "IsAnimDelayedFire=yes;DelayedFireDelay=10"},
    {"NASAM", K::Building, 1, "Sky Spike", 800, 600, 0, 8, 3, "concrete", "SamMissile", "RADAR", 1, 1, -20,
     "BuildCat=Combat;Turret=yes;ROT=8;Powered=yes", kOlive},
    {"GAAIRC", K::Building, 0, "Airstrip", 1000, 800, 0, 10, 3, "wood", "", "PROC", 2, 2, -50,
     "Factory=AircraftType;Radar=yes;SuperWeapon=AmerParaDropSpecial;BuildCat=Tech;Helipad=yes;"
     "ForbiddenHouses=Americans;NumberOfDocks=4",
     kSteel, "DockingOffset0=-64,-64,0;DockingOffset1=64,-64,0;DockingOffset2=-64,64,0;DockingOffset3=64,64,0"},
    {"GAYARD", K::Building, 0, "Slipway", 1000, 1200, 0, 4, 4, "wood", "", "PROC", 3, 3, -20,
     "Factory=UnitType;Naval=yes;WaterBound=yes;BuildCat=Infrastructure", kSteel},
    {"NAYARD", K::Building, 1, "Sub Pen", 1000, 1200, 0, 4, 4, "wood", "", "PROC", 3, 3, -20,
     "Factory=UnitType;Naval=yes;WaterBound=yes;BuildCat=Infrastructure", kOlive},
    {"GAWALL", K::Building, 0, "Concord Wall", 100, 300, 0, 0, 1, "concrete", "", "", 1, 1, 0,
     "Wall=yes;Insignificant=yes;GuardRange=5;BuildCat=Combat", kSteel},
    {"GADEPT", K::Building, 0, "Service Bay", 800, 1200, 0, 5, 4, "steel", "", "FACTORY", 3, 3, -25,
     "UnitRepair=yes;NumberOfDocks=1;BuildCat=Infrastructure", kSteel},
    {"NADEPT", K::Building, 1, "Mend Shed", 800, 1200, 0, 5, 4, "steel", "", "FACTORY", 3, 3, -25,
     "UnitRepair=yes;NumberOfDocks=1;BuildCat=Infrastructure", kOlive},
    {"NATECH", K::Building, 1, "Pact Institute", 1500, 600, 0, 4, 6, "wood", "", "FACTORY,RADAR", 2, 2, -100,
     "BuildCat=Tech", kOlive},
    {"NAIRON", K::Building, 1, "Veil Engine", 2500, 1000, 0, 4, 10, "steel", "", "TECH", 2, 2, -200,
     "SuperWeapon=IronCurtainSpecial;AIBuildThis=yes;BuildCat=Tech", kOlive},
    {"NAMISL", K::Building, 1, "Long Silo", 5000, 1000, 0, 4, 10, "steel", "", "TECH", 2, 2, -200,
     "SuperWeapon=NukeSpecial;AIBuildThis=yes;BuildCat=Tech", kOlive},
    {"GACSPH", K::Building, 0, "Leap Gate", 2500, 1000, 0, 4, 10, "steel", "", "TECH", 2, 2, -200,
     "SuperWeapon=ChronoSphereSpecial;SuperWeapon2=ChronoWarpSpecial;AIBuildThis=yes;BuildCat=Tech", kCyan},
    {"GAGAP", K::Building, 0, "Haze Mast", 1000, 500, 0, 4, 6, "wood", "", "RADAR", 1, 1, -100,
     "BuildCat=Tech;Powered=yes;GapGenerator=yes;GapRadiusInCells=5", kSteel},
    {"GAOREP", K::Building, 0, "Ore Sieve", 2500, 1000, 0, 4, 8, "steel", "", "PROC,RADAR", 2, 2, -200,
     "OrePurifier=yes;BuildCat=Resource", kSteel},
    {"GTGCAN", K::Building, 0, "Coast Gun", 1500, 800, 0, 8, -1, "concrete", "LobShell", "", 2, 2, -50,
     "BuildCat=Combat;Turret=yes;ROT=4", kGrey},
    {"AMRADR", K::Building, 0, "Field Radar", 1000, 800, 0, 10, -1, "wood", "", "", 2, 2, -50, "Radar=yes",
     kGrey},
    {"GAWEAT", K::Building, 0, "Storm Rod", 5000, 1000, 0, 4, 10, "steel", "", "TECH", 2, 2, -200,
     "SuperWeapon=LightningStormSpecial;AIBuildThis=yes;BuildCat=Tech", kCyan},
    {"NAINDP", K::Building, 1, "Works Plant", 2500, 1000, 0, 4, 8, "steel", "", "FACTORY,RADAR", 3, 3, -100,
     "BuildCat=Tech", kOlive},
    {"GASPYSAT", K::Building, 0, "Sky Eye", 1500, 1000, 0, 4, 8, "steel", "", "RADAR", 2, 2, -100,
     "SpySat=yes;BuildCat=Tech", kSteel},
    {"GAROBO", K::Building, 0, "Drone Post", 600, 600, 0, 4, 3, "wood", "", "FACTORY", 2, 2, -50,
     "PowersUnit=ROBO;BuildCat=Tech", kSteel},
};

// Structures that only maps place, listed after the engine's building list: the hut that mends
// the bridges near it, a gate that opens for its owner's allies, a workshop whose factory kind
// is written in lower case (the kind is read exactly, so it builds nothing), and a farmhouse
// infantry may hold, drawn with a palette of its own, and a civilian water tower.
constexpr TypeDef kMapStructures[] = {
    {"CABHUT", K::Building, -1, "Bridge Hut", 0, 500, 0, 2, -1, "wood", "", "", 1, 1, 0,
     "BridgeRepairHut=yes;Capturable=no;Unsellable=yes;ClickRepairable=no;Insignificant=yes", kTan},
    {"GAGATE_A", K::Building, 0, "Swing Gate", 250, 1000, 0, 2, 3, "concrete", "", "BARRACKS", 3, 1, 0,
     "Gate=yes;BuildCat=Combat", kSteel},
    {"CAWORK", K::Building, -1, "Workshop", 0, 600, 0, 2, -1, "wood", "", "", 2, 2, 0,
     "Factory=unittype;Insignificant=yes", kTan},
    {"CVGRANGE", K::Building, -1, "Grange", 0, 800, 0, 3, -1, "wood", "", "", 2, 2, 0,
     "CanBeOccupied=yes;MaxNumberOccupants=3;Unsellable=yes;ClickRepairable=no", kTan, "Palette=grange"},
    {"CAWA2", K::Building, -1, "Water Tower", 0, 400, 0, 2, -1, "wood", "", "", 1, 1, 0,
     "Capturable=no;Unsellable=yes;ClickRepairable=no", kTan},
};

}  // namespace

// The view covers a constant array that lives as long as the program, so callers may keep it and
// must not expect to own or change the rows. Its length follows the table, so a new row needs no
// count updated. Position matters: GACNST is 0, GAPOWR 1 and NABNKR 13, and a row put in the
// middle would shift every later one away from the engine's order. Four rows here get special
// sheets: NAWALL and GAWALL with 64 frames, NABNKR and GATECH with 8. For the others
// building_draw_shp returns nothing.
std::span<const TypeDef> building_types() { return kBuildings; }
// Kept as a separate view so that these rows take no place in the engine's building list; a caller
// that wants both must walk both, this one second. GAGATE_A takes the gate sheet and CVGRANGE the
// same eight-frame layout as NABNKR, since both can be occupied, while the other three get nothing
// from building_draw_shp. The lower-case factory kind of CAWORK is deliberate test data and must
// not be tidied to match the spelling in the first table. The gate is the one foundation here that
// is not square, 3 by 1.
std::span<const TypeDef> map_structure_types() { return kMapStructures; }

}  // namespace qv7gamedata

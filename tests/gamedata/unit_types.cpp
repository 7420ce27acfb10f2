#include "tests/gamedata/palettes.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

using K = Kind;

// Every unit type. Names, numbers and looks are ours; the ids are the ones the engine and the
// player's files use. A vehicle moves on tracks, a ship on water and an aircraft through the
// air unless its extra lines name another locomotor. The movement tests find one of each kind
// here: the Sky Trooper jumps (jumpjet), the Flak Carrier swims (amphibious), the Landing Raft
// hovers over land and water, and the Bison Tank crushes as it drives.
// id, kind, side, title, cost, strength, speed, sight, tech, armour, primary, prerequisite,
// (unused for units) foundation w, h, power, extra rules lines, body ramp.
constexpr TypeDef kUnits[] = {
    // Infantry. The first two are the squads every match starts with.
    // The pikeman costs two slingers, so a veteran slinger he kills (worth double) brings him a
    // third of a rank. A veteran hits harder and faster and takes less; an elite heals himself.
    {"E1", K::Infantry, 0, "Pikeman", 200, 125, 4, 5, 1, "none", "Carbine", "BARRACKS", 0, 0, 0,
     "Pip=green;Crushable=yes;AllowedToStartInMultiplayer=yes;ElitePrimary=CarbineE;Occupier=yes;"
     "OccupyWeapon=GarrisonRifle;EliteOccupyWeapon=GarrisonRifleE;IFVMode=2;"
     "VeteranAbilities=STRONGER,FIREPOWER,ROF;EliteAbilities=SELF_HEAL;Deployer=yes;DeployFire=yes;"
     "DeployFireWeapon=1;Secondary=Para",
     kSteel},
    {"E2", K::Infantry, 1, "Slinger", 100, 125, 4, 5, 1, "none", "Carbine", "BARRACKS", 0, 0, 0,
     "Pip=green;Crushable=yes;AllowedToStartInMultiplayer=yes;ElitePrimary=CarbineE;Occupier=yes;"
     "OccupyWeapon=GarrisonRifle;EliteOccupyWeapon=GarrisonRifleE",
     kOlive},
    {"DOG", K::Infantry, 1, "Hound", 200, 100, 8, 7, 1, "none", "Bite", "BARRACKS", 0, 0, 0,
     "Pip=green;Crushable=yes", kTan},
    // Shells against the ground, flak against aircraft, a sharper pair of each at elite rank;
    // from inside a garrison it fires its primary.
    {"FLAKT", K::Infantry, 1, "Flak Walker", 300, 150, 4, 5, 2, "flak", "FlakLob", "BARRACKS", 0, 0, 0,
     "Pip=yellow;Crushable=yes;Secondary=FlakSky;ElitePrimary=FlakLobE;EliteSecondary=FlakSkyE;"
     "Occupier=yes",
     kOlive},
    {"SHK", K::Infantry, 1, "Spark Trooper", 500, 130, 4, 5, 5, "flak", "SparkGun", "BARRACKS,TECH", 0, 0, 0,
     "Pip=yellow;Crushable=yes;Secondary=SparkCharge;VeteranAbilities=STRONGER,FIREPOWER;"
     "EliteAbilities=ROF,SCATTER",
     kViolet},
    // Runs at its target and blows itself up.
    {"TERROR", K::Infantry, 1, "Sapper Runner", 200, 50, 6, 4, 3, "none", "SapperBlast", "BARRACKS,RADAR", 0,
     0, 0, "Pip=red;Crushable=yes;DeathWeapon=TerrorBomb", kRed},
    // Deployed, it erupts where it stands every few seconds and leaves the ground hot; it bursts
    // the same way when it dies, and its own radiation never hurts it.
    {"DESO", K::Infantry, 1, "Ash Walker", 1500, 150, 4, 5, 8, "flak", "Torch", "BARRACKS,TECH", 0, 0, 0,
     "Pip=red;Crushable=yes;Secondary=RadEruption;Deployer=yes;DeployFire=yes;DeployFireWeapon=1;"
     "ImmuneToRadiation=yes;Explodes=yes;DeathWeapon=RadBurst;DeathWeaponDamageModifier=.5;IFVMode=9",
     kFire},
    // Sticks a timed charge on what it attacks.
    {"IVAN", K::Infantry, 1, "Charger", 600, 100, 4, 5, 6, "none", "StickyBomb", "BARRACKS,RADAR", 0, 0, 0,
     "Pip=red;Crushable=yes", kRed},
    // Deployed, it plants its pike and fires the heavier launcher from where it stands.
    {"GGI", K::Infantry, 0, "Halberdier", 400, 200, 4, 5, 3, "flak", "Launcher", "BARRACKS,RADAR", 0, 0, 0,
     "Pip=yellow;Crushable=yes;Occupier=yes;Secondary=GuardLauncher;Deployer=yes;DeployFire=yes;"
     "DeployFireWeapon=1;DefaultToGuardArea=yes;IFVMode=1",
     kCyan},
    {"ADOG", K::Infantry, 0, "Tracker Hound", 200, 100, 8, 7, 1, "none", "Bite", "BARRACKS", 0, 0, 0,
     "Pip=green;Crushable=yes", kTan},
    {"SNIPE", K::Infantry, 0, "Marksman", 700, 125, 4, 9, 7, "none", "LongRifle", "BARRACKS,TECH", 0, 0, 0,
     "Pip=green;Crushable=yes;IFVMode=2", kPine},
    // Plants charges on the structures she attacks.
    {"TANY", K::Infantry, 0, "Ace", 1000, 125, 5, 6, 8, "none", "Carbine", "BARRACKS,TECH", 0, 0, 0,
     "Pip=green;Crushable=yes;C4=yes;BuildLimit=1", kLight},
    // Blinks to where it is sent instead of walking, and erases what it aims at.
    {"CLEG", K::Infantry, 0, "Warden", 1000, 150, 4, 6, 7, "flak", "WarpRay", "BARRACKS,TECH", 0, 0, 0,
     "Pip=yellow;Crushable=yes;Teleporter=yes", kCyan},
    // Calls a pair of bomber planes on the enemy structure it attacks.
    {"GHOST", K::Infantry, 0, "Diver", 1000, 200, 5, 6, 7, "none", "Carbine", "BARRACKS,TECH", 0, 0, 0,
     "Pip=green;Crushable=yes;AirstrikeTeam=2;EliteAirstrikeTeam=3;AirstrikeTeamType=BPLN;"
     "AirstrikeRechargeTime=600;EliteAirstrikeRechargeTime=450",
     kPine},
    {"JUMPJET", K::Infantry, 0, "Sky Trooper", 600, 120, 8, 6, 5, "flak", "Carbine", "BARRACKS,RADAR", 0, 0, 0,
     "Pip=green;Crushable=no;Locomotor= {92612C46-F71F-11d1-AC9F-006008055BB5};SpeedType=Winged;"
     "MovementZone=Fly;Landable=yes",
     kCyan},
    {"ENGINEER", K::Infantry, 0, "Wrench", 500, 75, 4, 4, 1, "none", "", "BARRACKS", 0, 0, 0,
     "Engineer=yes;Pip=white;Crushable=yes;AllowedToStartInMultiplayer=no;IFVMode=10", kTan},
    {"SENGINEER", K::Infantry, 1, "Pact Wrench", 500, 75, 4, 4, 1, "none", "", "BARRACKS", 0, 0, 0,
     "Engineer=yes;Pip=white;Crushable=yes;AllowedToStartInMultiplayer=no", kTan},
    {"SPY", K::Infantry, 0, "Mask", 1000, 100, 4, 6, 6, "none", "", "BARRACKS,RADAR", 0, 0, 0,
     "Agent=yes;Infiltrate=yes;Pip=white;Crushable=yes;AllowedToStartInMultiplayer=no", kGrey},
    // Above the default tech level of a match.
    {"CCOMAND", K::Infantry, 0, "Blast Sapper", 1500, 150, 5, 6, 11, "none", "Carbine", "BARRACKS,TECH", 0, 0, 0,
     "Pip=green;Crushable=yes", kLight},
    {"CIVAN", K::Infantry, 1, "Fuse Carrier", 1500, 150, 5, 6, 10, "none", "", "BARRACKS,TECH", 0, 0, 0,
     "Pip=red;Crushable=yes", kRed},
    {"BORIS", K::Infantry, 1, "Field Marshal", 1500, 200, 4, 7, 11, "flak", "Carbine", "BARRACKS,TECH", 0, 0, 0,
     "Pip=green;Crushable=yes", kOlive},
    {"PTROOP", K::Infantry, 0, "Jumper", 800, 100, 4, 6, 10, "none", "Carbine", "BARRACKS", 0, 0, 0,
     "Pip=green;Crushable=yes", kSteel},
    // Civilians and animals: on maps only.
    {"CIV1", K::Infantry, -1, "Townsman", 10, 50, 4, 2, -1, "none", "", "", 0, 0, 0,
     "Civilian=yes;AllowedToStartInMultiplayer=no;Crushable=yes", kDirt},
    {"CIV3", K::Infantry, -1, "Townswoman", 10, 50, 4, 2, -1, "none", "", "", 0, 0, 0,
     "Civilian=yes;AllowedToStartInMultiplayer=no;Crushable=yes", kGrass},
    {"CTECH", K::Infantry, -1, "Mechanic", 10, 50, 4, 2, -1, "none", "", "", 0, 0, 0,
     "Civilian=yes;AllowedToStartInMultiplayer=no;Crushable=yes", kTan},
    // An ox is no one's trophy: the score screen leaves it out.
    {"COW", K::Infantry, -1, "Ox", 10, 100, 2, 2, -1, "none", "", "", 0, 0, 0,
     "Civilian=yes;AllowedToStartInMultiplayer=no;Crushable=yes;DontScore=yes", kDirt},
    // Takes over the unit it aims at, one at a time, and cannot be taken itself. Last of the
    // infantry, above a match's tech level and never in a start force, so nothing else moves.
    {"DREM", K::Infantry, 1, "Dream Caller", 1200, 100, 4, 6, 11, "none", "DremBeam", "BARRACKS,TECH", 0, 0, 0,
     "Pip=yellow;Crushable=yes;AllowedToStartInMultiplayer=no;ImmuneToPsionics=yes",
     kViolet},
    // Vehicles.
    {"HTNK", K::Vehicle, 1, "Bison Tank", 900, 400, 5, 6, 2, "heavy", "HeavyCannon", "FACTORY", 0, 0, 0,
     "Turret=yes;ROT=4;Crusher=yes;AllowedToStartInMultiplayer=yes;"
     "CrateGoodie=yes", kOlive},
    {"HTK", K::Vehicle, 1, "Flak Carrier", 500, 200, 8, 6, 2, "light", "FlakCannon", "FACTORY", 0, 0, 0,
     "Turret=yes;ROT=6;Passengers=5;SizeLimit=1;SpeedType=Amphibious;MovementZone=Amphibious;"
     "Secondary=SpikeMissile",
     kOlive},
    // Its hull's flat second section casts the shadow.
    {"APOC", K::Vehicle, 1, "Siege Tank", 1750, 800, 4, 7, 9, "heavy", "TwinCannon", "FACTORY,TECH", 0, 0, 0,
     "Turret=yes;ROT=3;Crusher=yes;Secondary=SpikeMissile;SelfHealing=yes", kOlive, "ShadowIndex=1"},
    {"V3", K::Vehicle, 1, "Rocket Sled", 800, 150, 4, 5, 6, "light", "LongRocket", "FACTORY,RADAR", 0, 0, 0,
     "ROT=4;Spawns=V3ROCKET;SpawnRegenRate=60", kOlive},
    // Leaps onto a vehicle and gnaws it from inside.
    {"DRON", K::Vehicle, 1, "Crawler", 500, 100, 10, 6, 2, "light", "LeechBite", "FACTORY", 0, 0, 0,
     "ROT=10;SuppressionThreshold=20", kGrey},
    {"TTNK", K::Vehicle, 1, "Arc Tank", 1200, 300, 6, 6, 7, "heavy", "SparkGun", "FACTORY,TECH", 0, 0, 0,
     "Turret=yes;ROT=5;Crusher=yes;VeteranAbilities=faster, Stronger;EliteAbilities=SELF_HEAL,ROF", kViolet},
    // Rolls on wheels.
    {"DTRUCK", K::Vehicle, 1, "Blast Truck", 1500, 150, 6, 4, 8, "light", "", "FACTORY,TECH", 0, 0, 0,
     "ROT=5;SpeedType=Wheel", kRed},
    {"MTNK", K::Vehicle, 0, "Lynx Tank", 700, 300, 7, 6, 2, "heavy", "LightCannon", "FACTORY", 0, 0, 0,
     "Turret=yes;ROT=5;Crusher=yes;AllowedToStartInMultiplayer=yes;"
     "CrateGoodie=yes", kSteel},
    // Its gun depends on who rides in it: rockets by default, flak with a halberdier aboard, a
    // chain gun with a soldier or a marksman, a beam with an ash walker, a repair wrench with
    // an engineer.
    {"FV", K::Vehicle, 0, "Mule Carrier", 600, 200, 9, 6, 3, "light", "Launcher", "FACTORY", 0, 0, 0,
     "Turret=yes;ROT=6;Passengers=1;SizeLimit=1;Gunner=yes;WeaponCount=11;Weapon1=Launcher;Weapon2=FlakSky;"
     "Weapon3=ChainGun;Weapon4=Carbine;Weapon5=FlakLob;Weapon6=SparkGun;Weapon7=Torch;Weapon8=LongRifle;"
     "Weapon9=GuardLauncher;Weapon10=RadBeam;EliteWeapon1=Launcher;EliteWeapon2=FlakSkyE;EliteWeapon3=ChainGun;"
     "EliteWeapon4=CarbineE;EliteWeapon5=FlakLobE;EliteWeapon6=SparkGun;EliteWeapon7=Torch;EliteWeapon8=LongRifle;"
     "EliteWeapon9=GuardLauncher;EliteWeapon10=RadBeam;Weapon11=RepairBullet;EliteWeapon11=RepairBullet",
     kTan},
    // Three turrets: its own, and two smaller ones that sway; the barrel recoils.
    {"SREF", K::Vehicle, 0, "Prism Cart", 1200, 150, 4, 6, 8, "light", "BeamGun", "FACTORY,TECH", 0, 0, 0,
     "Turret=yes;ROT=4;TurretCount=3;WeaponCount=1;Weapon1=BeamGun", kCyan, "TurretOffset=-12"},
    {"MGTK", K::Vehicle, 0, "Haze Tank", 1000, 300, 7, 6, 8, "heavy", "", "FACTORY,TECH", 0, 0, 0, "ROT=5",
     kSteel},
    {"TNKD", K::Vehicle, 0, "Hunter Tank", 900, 300, 6, 7, 3, "heavy", "HeavyCannon", "FACTORY,TECH", 0, 0, 0,
     "Turret=yes;ROT=5;Crusher=yes;VeteranAbilities=STRONGER,FIREPOWER,SIGHT,FASTER;"
     "EliteAbilities=SELF_HEAL,STRONGER,FIREPOWER,ROF",
     kSteel},
    // Hovers where it stops and bombs straight down.
    {"ZEP", K::Vehicle, 1, "Sky Barge", 2000, 1000, 2, 7, 10, "heavy", "BlimpBomb", "FACTORY,TECH", 0, 0, 0,
     "ROT=2;AllowedToStartInMultiplayer=no;Locomotor={92612C46-F71F-11d1-AC9F-006008055BB5};BalloonHover=yes",
     kOlive},
    {"SHAD", K::Vehicle, 0, "Shade Rotor", 900, 200, 12, 8, 7, "light", "", "FACTORY,RADAR", 0, 0, 0,
     "ROT=6;Passengers=5;SizeLimit=1;AllowedToStartInMultiplayer=no;"
     "Locomotor={4A582746-9839-11d1-B709-00A024DDAFD1}",
     kSteel},
    {"HARV", K::Vehicle, 1, "Ore Hauler", 1400, 1000, 5, 4, 1, "heavy", "", "PROC", 0, 0, 0,
     "Harvester=yes;ToProtect=yes;Storage=40;Dock=NAREFN;ROT=4;AllowedToStartInMultiplayer=no;UnloadingClass=CMIN",
     kOre},
    {"CMIN", K::Vehicle, 0, "Ore Skimmer", 1400, 1000, 5, 4, 1, "heavy", "", "PROC", 0, 0, 0,
     "Harvester=yes;ToProtect=yes;Storage=20;Dock=GAREFN;ROT=4;AllowedToStartInMultiplayer=no", kOre},
    {"AMCV", K::Vehicle, 0, "Concord Base Wagon", 3000, 1000, 4, 6, 8, "heavy", "", "FACTORY,TECH", 0, 0, 0,
     "DeploysInto=GACNST;ROT=3", kSteel},
    {"SMCV", K::Vehicle, 1, "Pact Base Wagon", 3000, 1000, 4, 6, 8, "heavy", "", "FACTORY,TECH", 0, 0, 0,
     "DeploysInto=NACNST;ROT=3", kOlive},
    {"ROBO", K::Vehicle, 0, "Drone Tank", 600, 200, 8, 6, 4, "light", "LightCannon", "GAROBO", 0, 0, 0,
     "Turret=yes;ROT=6;PoweredUnit=yes", kLight},
    // Deployed, it shells the ground around it once and packs up again by itself. Its riders
    // fire from inside.
    {"BFRT", K::Vehicle, 0, "Fortress Carrier", 900, 300, 6, 6, 6, "heavy", "Launcher", "FACTORY,RADAR", 0, 0, 0,
     "Turret=yes;ROT=4;Passengers=5;SizeLimit=1;Secondary=FortMortar;Deployer=yes;DeployFire=yes;"
     "DeployFireWeapon=1;UndeployDelay=150;OpenTopped=yes",
     kSteel},
    // A jumpjet vehicle with its own flight numbers (the Sky Trooper flies by the rules' jumpjet
    // controls).
    {"SCHP", K::Vehicle, 1, "Siege Rotor", 1100, 350, 8, 7, 7, "light", "HeavyCannon", "FACTORY,RADAR", 0, 0, 0,
     "ROT=6;Locomotor={92612C46-F71F-11d1-AC9F-006008055BB5};SpeedType=Winged;MovementZone=Fly;"
     "JumpjetSpeed=10;JumpjetClimb=4;JumpjetCrash=9;JumpJetTurnRate=5;JumpjetHeight=400;JumpJetAccel=1.5;"
     "Landable=yes",
     kOlive},
    // Built only by a Concord house whose spy has stolen the Pact's technology.
    {"QRAM", K::Vehicle, 0, "Quill Ram", 1100, 350, 6, 6, 6, "heavy", "HeavyCannon", "FACTORY", 0, 0, 0,
     "Turret=yes;ROT=5;RequiresStolenSovietTech=yes", kSteel},
    // Ships, listed with the vehicles.
    {"SUB", K::Ship, 1, "Eel Submarine", 1000, 500, 6, 6, 4, "heavy", "EelTorpedo", "NAYARD", 0, 0, 0,
     "Naval=yes;Underwater=yes;ROT=4;AllowedToStartInMultiplayer=no;Cloakable=yes", kOlive},
    {"DRED", K::Ship, 1, "Dreadnought", 2000, 1000, 4, 7, 9, "heavy", "LongRocket", "NAYARD,TECH", 0, 0, 0,
     "Naval=yes;ROT=3;AllowedToStartInMultiplayer=no;Spawns=DMISL;SpawnsNumber=2;SpawnRegenRate=60", kOlive},
    // Picks its own targets only alongside; told to, it shells anything in reach.
    {"HYD", K::Ship, 1, "Seal Boat", 1000, 400, 8, 6, 4, "heavy", "FlakGun", "NAYARD", 0, 0, 0,
     "Naval=yes;Turret=yes;ROT=5;AllowedToStartInMultiplayer=no;GuardRange=1", kOlive},
    {"SQD", K::Ship, 1, "Squid", 1000, 200, 6, 6, 6, "light", "EelTorpedo", "NAYARD,RADAR", 0, 0, 0,
     "Naval=yes;Underwater=yes;ROT=6;AllowedToStartInMultiplayer=no", kViolet},
    {"DEST", K::Ship, 0, "Gun Skiff", 1000, 600, 8, 6, 4, "heavy", "SkiffGun", "GAYARD", 0, 0, 0,
     "Naval=yes;Turret=yes;ROT=5;AllowedToStartInMultiplayer=no;Sensors=yes;SensorsSight=6", kSteel},
    {"AEGIS", K::Ship, 0, "Shield Cruiser", 1200, 800, 6, 8, 6, "heavy", "FlakGun", "GAYARD,RADAR", 0, 0, 0,
     "Naval=yes;Turret=yes;ROT=4;AllowedToStartInMultiplayer=no", kSteel},
    {"CARRIER", K::Ship, 0, "Deck Ship", 2000, 800, 4, 8, 9, "heavy", "HornetLaunch", "GAYARD,TECH", 0, 0, 0,
     "Naval=yes;ROT=3;AllowedToStartInMultiplayer=no;Spawns=HORNET;SpawnsNumber=2;SpawnRegenRate=300;"
     "SpawnReloadRate=60;NoSpawnAlt=yes",
     kSteel},
    {"DLPH", K::Ship, 0, "Porpoise", 750, 200, 10, 6, 5, "light", "SonicPulse", "GAYARD,RADAR", 0, 0, 0,
     "Naval=yes;Underwater=yes;ROT=8;AllowedToStartInMultiplayer=no", kCyan},
    {"LCRF", K::Ship, 0, "Landing Raft", 900, 300, 8, 6, 2, "heavy", "", "GAYARD", 0, 0, 0,
     "Naval=yes;ROT=5;Passengers=8;SizeLimit=3;AllowedToStartInMultiplayer=no;"
     "Locomotor={4A582742-9839-11d1-B709-00A024DDAFD1};SpeedType=Hover;MovementZone=AmphibiousDestroyer",
     kTan},
    {"SAPC", K::Ship, 1, "Pact Raft", 900, 300, 8, 6, 2, "heavy", "", "NAYARD", 0, 0, 0,
     "Naval=yes;ROT=5;Passengers=8;SizeLimit=3;AllowedToStartInMultiplayer=no", kTan},
    // Aircraft: the two built at the airstrip, then those that only appear when something
    // launches or calls them.
    {"ORCA", K::Aircraft, 0, "Kite Fighter", 1200, 150, 14, 8, 5, "light", "KiteMissile", "GAAIRC", 0, 0, 0,
     "ROT=8;Landable=yes;Ammo=1;SlowdownDistance=400", kSteel},
    {"BEAG", K::Aircraft, 0, "Raptor Jet", 1200, 200, 16, 8, 9, "light", "KiteMissile", "GAAIRC,TECH", 0, 0, 0,
     "ROT=8;Landable=yes;Ammo=1;Fighter=yes", kLight},
    {"PDPLANE", K::Aircraft, -1, "Drop Plane", 1000, 300, 16, 6, -1, "light", "", "", 0, 0, 0, "ROT=4",
     kGrey},
    {"V3ROCKET", K::Aircraft, -1, "Long Rocket", 500, 50, 30, 2, -1, "light", "", "", 0, 0, 0,
     "ROT=10;MissileSpawn=yes", kRed},
    // The two missiles fly at the rocket's scale from below and from above its cap.
    {"DMISL", K::Aircraft, -1, "Deck Missile", 500, 50, 50, 2, -1, "light", "", "", 0, 0, 0,
     "ROT=10;MissileSpawn=yes", kRed},
    {"CMISL", K::Aircraft, -1, "Cruise Missile", 500, 50, 150, 2, -1, "light", "", "", 0, 0, 0,
     "ROT=10;MissileSpawn=yes", kRed},
    {"HORNET", K::Aircraft, -1, "Deck Hornet", 100, 100, 14, 6, -1, "light", "KiteMissile", "", 0, 0, 0,
     "ROT=8;Spawned=yes;Ammo=2", kSteel},
    {"ASW", K::Aircraft, -1, "Sub Hunter", 100, 100, 14, 6, -1, "light", "EelTorpedo", "", 0, 0, 0, "ROT=8",
     kCyan},
    {"BPLN", K::Aircraft, -1, "Bomber Plane", 1000, 300, 16, 6, -1, "light", "BargeBomb", "", 0, 0, 0,
     "ROT=4;Ammo=1", kGrey},
};

}  // namespace

std::span<const TypeDef> unit_types() { return kUnits; }

}  // namespace qv7gamedata

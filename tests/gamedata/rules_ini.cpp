#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "tests/gamedata/building_anim_art.h"
#include "tests/gamedata/dressing_map.h"
#include "tests/gamedata/effects_ini.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/ini_text.h"
#include "tests/gamedata/pres_cue_art.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

void list_of(qv7fixtures::IniWriter& out, std::string_view name, Kind kind) {
  out.section(name);
  int n = 0;
  for (const TypeDef& t : types())
    if (t.kind == kind || (kind == Kind::Vehicle && t.kind == Kind::Ship)) out.key(std::to_string(++n), t.id);
  out.raw("");
}

// The countries allowed to own a type of `side` (-1: every country, the civilians included
// when `civilians` is set).
std::string owners(int side, bool civilians = true) {
  std::string out;
  for (const CountryDef& c : countries()) {
    if (side >= 0 && c.side != side) continue;
    if (c.side < 0 && !civilians) continue;
    if (!out.empty()) out += ",";
    out += c.id;
  }
  return out;
}

void general(qv7fixtures::IniWriter& out) {
  out.section("General");
  append_lines(out,
               "BuildSpeed=.7;RefundPercent=50%;RepairPercent=15%;RepairStep=8;RepairRate=.016;AlliedSurvivorDivisor=500;"
               "GrowthRate=5;Money=10000;"
               "SurvivorRate=.4;MinimumWallStrength=0;ShipSinkingWeight=1;"
               "GameSpeedBias=1;MessageDelay=.6;"
               "BaseUnit=AMCV,SMCV;HarvesterUnit=HARV,CMIN;Engineer=ENGINEER;"
               "AmerParaDropInf=E1;AmerParaDropNum=4;AllyParaDropInf=E1;AllyParaDropNum=3;"
               "SovParaDropInf=E2;SovParaDropNum=5;V3RocketType=V3ROCKET;DMislType=DMISL;CMislType=CMISL;"
               "LightningWarhead=IonWH;NukeWarhead=NUKE;"
               "AlliedBaseDefenseCounts=2,3,4;SovietBaseDefenseCounts=2,3,4;"
               "VeteranRatio=3.0;VeteranCombat=1.1;VeteranSpeed=1.2;VeteranSight=0;VeteranArmor=1.5;VeteranROF=.8;"
               "VeteranCap=2;EliteFlashTimer=120;"
               "PrerequisitePower=GAPOWR,NAPOWR,NANRCT;PrerequisiteBarracks=GAPILE,NAHAND;"
               "PrerequisiteProc=GAREFN,NAREFN;PrerequisiteFactory=GAWEAP,NAWEAP;"
               "PrerequisiteRadar=GAAIRC,NARADR,AMRADR;PrerequisiteTech=GATECH,NATECH;"
               "CloseEnough=2.25;HoverAcceleration=.02;HoverBrake=.03;HoverBoost=150%;"
               "TrackedUphill=1;TrackedDownhill=1;WheeledUphill=1;WheeledDownhill=1;"
               "PrismType=ATESLA;PrismSupportModifier=150;PrismSupportMax=8;PrismSupportDelay=45;"
               "PrismSupportDuration=15;"
               "LowPowerPenaltyModifier=1;MultipleFactory=.8;WallBuildSpeedCoefficient=3;"
               "MaximumQueuedObjects=20;PurifierBonus=.25;VeviziriLongScan=24;VeviziriShortScan=6;"
               "FlightLevel=1200;ChronoDistanceFactor=48;ChronoTrigger=yes;ChronoMinimumDelay=20;"
               "ChronoRangeMinimum=512;"
               "Wake=WAKE;OreTwinkle=TWINKLE;OreTwinkleChance=6;MetallicDebris=CHUNK,CHUNK2;"
               "SplashList=SPLASH1,SPLASH2;SpeakDelay=2;RadarEventDurations=300,,300");
  // The computer players' per-difficulty lists, read at 2 minus the difficulty (brutal first).
  append_lines(out, "AIIonCannonConYardValue=120,100,80;AIIonCannonWarFactoryValue=90,90,90;"
                    "AIIonCannonPowerValue=60,60,60;AIIonCannonTechCenterValue=70,70,70;"
                    "AIIonCannonBaseDefenseValue=35,35,35;AIIonCannonHarvesterValue=20,20,20;"
                    "AIIonCannonEngineerValue=5,5,5;AIIonCannonThiefValue=5,5,5;AIIonCannonMCVValue=50,50,50;"
                    "AIIonCannonAPCValue=10,10,10;MultiplayerAICM=0,0,50;AIHateDelays=150,300,450;"
                    "AIExtraRefineries=1,1,0;AIPickWallDefensePercent=30,20,10;AIAutoDeployFrameDelay=300,450,600;"
                    "AIVirtualPurifiers=0,0,0;HarvestersPerRefinery=2,1,1;AIMinorSuperReadyPercent=.8;"
                    "TotalAITeamCap=8;DissolveUnfilledTeamDelay=5000;AINavalYardAdjacency=20");
  // The superweapons' strikes: a shorter curtain and storm than the built-in ones.
  append_lines(out, "IronCurtainDuration=600;ChronoDelay=45;LightningDeferment=200;LightningDamage=200;"
                    "LightningStormDuration=150;LightningHitDelay=10;LightningScatterDelay=5;"
                    "LightningCellSpread=8;LightningSeparation=3;ParachuteMaxFallRate=-0.4");
  out.key("DamageFireTypes", kDamageFireTypes);
  // What a fallen soldier leaves on the ground when no death animation takes its place.
  out.key("DeadBodies", "INFBODY");
  out.raw("");

  // Hot ground: each site lasts its level in frames, hurts every 16 frames and cools a step
  // every 90.
  out.section("Radiation");
  append_lines(out, "RadDurationMultiple=1;RadApplicationDelay=16;RadLevelMax=500;RadLevelDelay=90;"
                    "RadLevelFactor=.2;RadSiteWarhead=RadSite");
  out.raw("");

  out.section("AudioVisual");
  append_lines(out, "ChronoBeamColor=300,-5,7;ImpactWaterSound=TorpedoShot;UpgradeVeteranSound=AnnounceReady;"
                    "UpgradeEliteSound=AnnounceReady;BaseUnderAttackSound=AnnounceLowPower;"
                    "MindClearedSound=MenuClick;Gravity=6");
  append_lines(out, "DetailMinFrameRateNormal=15;DetailMinFrameRateMovie=12;ConditionYellow=50%;ConditionRed=25%;"
                    "MessageDuration=.5;FlashFrameTime=1;ShakeScreen=5");
  // A soldier whose death kind is fire burns where it falls, one hit by a shell bursts, instead
  // of leaving a body.
  out.key("FlamingInfantry", "INFBURN");
  out.key("InfantryExplode", "INFEXPL");
  out.raw("");

  out.section("CombatDamage");
  append_lines(out, "BallisticScatter=1.0;HomingScatter=.5;Splatter=BOOMSM;C4Warhead=HE;"
                    "DeathWeapon=TowerGun;FlameDamage=Fire;MaxDamage=1000;MinDamage=1;"
                    "BridgeStrength=1200;DestroyableBridges=yes;"
                    "C4Delay=.03;IvanDamage=450;IvanTimedDelay=450;IvanWarhead=IvanBlast");
  out.raw("");

  out.section("MultiplayerDialogSettings");
  append_lines(out, "Money=10000;MinMoney=2500;MaxMoney=30000;MoneyIncrement=500;UnitCount=5;"
                    "TechLevel=10;GameSpeed=2;AIDifficulty=1;AIPlayers=0;Bases=yes;OreGrows=yes;Crates=no;"
                    "BridgeDestruction=yes;MCVRedeploys=yes");
  out.raw("");

  out.section("AI");
  append_lines(out, "AlliedBaseDefenses=GAPILL,GATOW;SovietBaseDefenses=NALASR,TESLA,NAFLAK;"
                    "BuildConst=GACNST,NACNST;BuildPower=GAPOWR,NAPOWR;BuildBarracks=GAPILE,NAHAND;"
                    "BuildRefinery=GAREFN,NAREFN;BuildWeapons=GAWEAP,NAWEAP;BuildRadar=GAAIRC,NARADR;"
                    "BuildTech=GATECH,NATECH;BuildNavalYard=GAYARD,NAYARD;BuildDefense=GAPILL,NALASR;"
                    "ConcreteWalls=GAWALL,NAWALL;MinimumAIDefensiveTeams=1,1,1;"
                    "MaximumAIDefensiveTeams=2,2,2;HarvestersPerRefinery=1,1,1;AIBaseSpacing=2;"
                    "PathDelay=.01;BlockagePathDelay=60;PowerSurplus=50;PowerEmergency=75;BaseSizeAdd=3;"
                    "RefineryRatio=.16;RefineryLimit=2;WarRatio=.1;WarLimit=1;DefenseRatio=.4;DefenseLimit=6;"
                    "CreditReserve=100;AutocreateTime=1;InfantryReserve=3000");
  out.raw("");

  // The difficulty groups: a brutal computer player plays with [Easy], an easy one with [Difficult].
  append_lines(out, "[Easy];Cost=.9;BuildDelay=.03;FirePower=1.1;ROF=.9;RepairDelay=.02;;"
                    "[Normal];Cost=1;BuildDelay=.03;FirePower=1;ROF=1;RepairDelay=.02;;"
                    "[Difficult];Cost=1.1;BuildDelay=.05;FirePower=.9;ROF=1.1;RepairDelay=.05");
  out.raw("");

  out.section("IQ");
  append_lines(out, "MaxIQLevels=5;SuperWeapons=5;Production=1;GuardArea=1;RepairSell=2;AutoCrush=2;"
                    "Scatter=3;ContentScan=4;Aircraft=1;Harvester=1;SellBack=2");
  out.raw("");

  out.section("JumpjetControls");
  append_lines(out, "TurnRate=4;Speed=14;Climb=5;CruiseHeight=500;Acceleration=2;Wobbles=.15;NoWobbles=no");
  out.raw("");
}

void countries_list(qv7fixtures::IniWriter& out) {
  out.section("Countries");
  int n = 0;
  for (const CountryDef& c : countries()) out.key(std::to_string(n++), c.id);
  out.raw("");
}

void sides_and_countries(qv7fixtures::IniWriter& out) {
  out.section("Sides");
  for (int s = 0; s < int(sides().size()); ++s) out.key(sides()[size_t(s)].key, owners(s, false));
  out.raw("");
  countries_list(out);
  out.section("Colors");
  append_lines(out, "Gold=38,230,250;Crimson=0,230,220;Azure=150,210,240;Jade=95,200,210;"
                    "Amber=20,240,250;Violet=190,170,210;Teal=125,220,200;Ash=0,0,170");
  out.raw("");
  for (const CountryDef& c : countries()) {
    out.section(c.id);
    out.key("UIName", "Name:" + std::string(c.id));
    out.key("Name", c.title);
    out.key("Suffix", c.side == 0 ? "Concord" : c.side == 1 ? "Pact" : "Town");
    out.key("Prefix", c.side == 0 ? "C" : c.side == 1 ? "V" : "T");
    out.key("Color", c.colour);
    out.key("Side", c.side < 0 ? std::string_view("Civilian") : sides()[size_t(c.side)].key);
    out.key("Multiplay", c.side < 0 ? "no" : "yes");
    out.key("MultiplayPassive", "no");
    out.key("SmartAI", "yes");
    out.raw("");
  }
}

// Locomotor class ids of ground vehicles, ships and aircraft.
constexpr std::string_view kTracks = "{4A582741-9839-11d1-B709-00A024DDAFD1}";
constexpr std::string_view kHull = "{2BEA74E1-7CCA-11d3-BE14-00104B62A16C}";
constexpr std::string_view kWings = "{4A582746-9839-11d1-B709-00A024DDAFD1}";

bool has_key(std::string_view extra, std::string_view key) {
  for (size_t at = extra.find(key); at != std::string_view::npos; at = extra.find(key, at + 1))
    if ((at == 0 || extra[at - 1] == ';') && at + key.size() < extra.size() && extra[at + key.size()] == '=')
      return true;
  return false;
}

// The speed column and movement zone a type gets unless its extra lines name its own: walkers
// on foot, tracks on the ground (crushers in their own zone), hulls on water, wings in the air.
std::pair<std::string_view, std::string_view> default_movement(const TypeDef& t) {
  const bool crusher = t.extra.find("Crusher=yes") != std::string_view::npos;
  if (t.extra.find(kWings) != std::string_view::npos) return {"Winged", "Fly"};
  switch (t.kind) {
    case Kind::Infantry: return {"Foot", "Infantry"};
    case Kind::Ship: return {"Float", "Water"};
    case Kind::Aircraft: return {"Winged", "Fly"};
    default: return {"Track", crusher ? "Crusher" : "Normal"};
  }
}

std::string_view voice_prefix(Kind kind) {
  switch (kind) {
    case Kind::Infantry: return "Infantry";
    case Kind::Building: return "Building";
    default: return "Vehicle";
  }
}

void type_section(qv7fixtures::IniWriter& out, const TypeDef& t) {
  out.section(t.id);
  out.key("UIName", "Name:" + std::string(t.id));
  out.key("Name", t.title);
  out.key("Cost", t.cost);
  out.key("Strength", t.strength);
  out.key("Sight", t.sight);
  out.key("TechLevel", t.tech_level);
  out.key("Armor", t.armor);
  out.key("Owner", owners(t.side));
  if (!t.primary.empty()) out.key("Primary", t.primary);
  if (!t.prerequisite.empty()) out.key("Prerequisite", t.prerequisite);
  if (t.kind == Kind::Building) {
    if (t.side >= 0) out.key("AIBasePlanningSide", t.side);
    out.key("Power", t.power);
    out.key("Adjacent", 3);
    out.key("Explosion", "BOOMLG,BOOMSM");
    out.key("DieSound", "BuildingDie");
    out.key("DamageParticleSystems", "SmokeSys");
    out.key("MaxDebris", 3);
    out.key("DebrisAnims", "CHUNK");
    out.key("Capturable", "yes");
    out.key("Repairable", "yes");
  } else {
    out.key("Speed", t.speed);
    out.key("Explosion", t.kind == Kind::Infantry ? "" : "BOOMSM");
    const std::string v(voice_prefix(t.kind));
    out.key("VoiceSelect", v + "Select");
    out.key("VoiceMove", v + "Move");
    out.key("VoiceAttack", v + "Attack");
    out.key("DieSound", v + "Die");
    out.key("VoiceFeedback", v + "Die," + v + "Move");
    out.key("VoiceSpecialAttack", v + "Attack," + v + "Select," + v + "Move");
    out.key("VoiceEnter", v + "Move");
    if (t.kind == Kind::Infantry) {
      out.key("VoiceCapture", v + "Select");
    } else {
      out.key("MoveSound", "VehicleEngine");
      out.key("DamageParticleSystems", "SmokeSys,FireSys");
      out.key("DamageSmokeOffset", "0,0,40");
      out.key("MinDebris", 1);
      out.key("MaxDebris", 4);
      out.key("DebrisTypes", t.id);
      out.key("DebrisMaximums", 1);
      out.key("DebrisAnims", "CHUNK,CHUNK2");
    }
    out.key("Points", t.cost / 50);
    if (!has_key(t.extra, "Locomotor")) {
      if (t.kind == Kind::Vehicle) out.key("Locomotor", kTracks);
      if (t.kind == Kind::Ship) out.key("Locomotor", kHull);
      if (t.kind == Kind::Aircraft) out.key("Locomotor", kWings);
    }
    const auto [speed_type, zone] = default_movement(t);
    if (!has_key(t.extra, "SpeedType")) out.key("SpeedType", speed_type);
    if (!has_key(t.extra, "MovementZone")) out.key("MovementZone", zone);
    // The select-combatants key picks the fighting units: every armed type of a side (tanks,
    // soldiers, ships, aircraft). Miners, base wagons, engineers and the like carry no weapon;
    // the civilians and the planes and missiles that only appear when something launches or
    // calls them belong to no side.
    if (!t.primary.empty() && t.side >= 0 && !has_key(t.extra, "Harvester") &&
        !has_key(t.extra, "IsSelectableCombatant"))
      out.key("IsSelectableCombatant", "yes");
  }
  append_lines(out, t.extra);
  out.raw("");
}

void weapons_and_warheads(qv7fixtures::IniWriter& out) {
  for (const WeaponDef& w : weapons()) {
    out.section(w.id);
    out.key("Damage", w.damage);
    out.key("ROF", w.rof);
    char range[32];
    std::snprintf(range, sizeof range, "%g", w.range);
    out.key("Range", range);
    out.key("Projectile", w.projectile);
    out.key("Warhead", w.warhead);
    out.key("Speed", w.speed);
    if (!w.report.empty()) out.key("Report", w.report);
    append_lines(out, w.extra);
    out.raw("");
  }
  for (const WarheadDef& w : warheads()) {
    out.section(w.id);
    out.key("Verses", w.verses);
    const bool blast = w.id == "HE" || w.id == "Blast" || w.id == "NUKE";
    // A soldier falls to bullets and blasts, burns in fire, and a shell meant for armour blows
    // him apart.
    const bool shell = w.id == "AP" || w.id == "Sabot";
    out.key("InfDeath", w.id == "Fire" ? 4 : shell ? 3 : blast ? 2 : 1);
    out.key("CellSpread", w.cell_spread);
    out.key("PercentAtMax", w.percent_at_max);
    out.key("Wall", w.id == "HE" || w.id == "AP" || w.id == "Sabot" || w.id == "Blast" ? "yes" : "no");
    out.key("Wood", w.id == "Fire" ? "yes" : "no");
    append_lines(out, w.extra);
    out.raw("");
  }
  // Flak bursts in the air over its target and scatters the farther it flies, throwing shards;
  // the heavy shell arcs onto where its target stood, the carrier's flak arcs and lands wider
  // the farther it flies, the barge's bomb falls straight down; the lobbed shell arcs and lands wide; the sky dart only climbs after aircraft.
  append_lines(out, "[Invisible];Inviso=yes;Image=none;;"
                    "[Shell];Arcing=no;Image=SHELL;ROT=0;;"
                    "[ArcShell];Arcing=yes;Image=SHELL;ROT=0;;"
                    "[FlakArc];Arcing=yes;Inaccurate=yes;FlakScatter=yes;Image=SHELL;ROT=0;;"
                    "[Drop];Vertical=yes;Acceleration=2;Image=SHELL;ROT=0;;"
                    "[Lob];Arcing=yes;Inaccurate=yes;Image=SHELL;ROT=0;SubjectToCliffs=no;;"
                    "[FlakBurst];Image=SHELL;ROT=0;AA=yes;AG=yes;Airburst=yes;FlakScatter=yes;"
                    "Inaccurate=yes;ShrapnelWeapon=FlakShard;ShrapnelCount=3;;"
                    "[Dart];ROT=12;Image=DART;Rotates=yes;SubjectToCliffs=no;;"
                    "[SkyDart];ROT=20;Image=SKYDART;AA=yes;AG=no;Acceleration=4;SubjectToCliffs=no;;"
                    "[Torp];ROT=6;Image=none;Level=yes;SubjectToWalls=no;");
  out.raw("");
}

// The superweapons the structures carry, and what the strike itself does.
void superweapons(qv7fixtures::IniWriter& out) {
  append_lines(out, "[SuperWeaponTypes];1=NukeSpecial;2=IronCurtainSpecial;3=LightningStormSpecial;"
                    "4=ChronoSphereSpecial;5=ChronoWarpSpecial;6=ParaDropSpecial;7=AmerParaDropSpecial;;"
                    "[NukeSpecial];UIName=Name:NukeSpecial;Type=MultiMissile;RechargeTime=6;IsPowered=yes;"
                    "DisableableFromShell=yes;;"
                    "[IronCurtainSpecial];UIName=Name:IronCurtainSpecial;Type=IronCurtain;RechargeTime=4;"
                    "IsPowered=yes;DisableableFromShell=yes;;"
                    "[LightningStormSpecial];UIName=Name:LightningStormSpecial;Type=LightningStorm;"
                    "RechargeTime=6;IsPowered=yes;DisableableFromShell=yes;;"
                    "[ChronoSphereSpecial];UIName=Name:ChronoSphereSpecial;Type=ChronoSphere;RechargeTime=4;"
                    "IsPowered=yes;DisableableFromShell=yes;;"
                    "[ChronoWarpSpecial];UIName=Name:ChronoWarpSpecial;Type=ChronoWarp;RechargeTime=0;"
                    "IsPowered=no;;"
                    "[ParaDropSpecial];UIName=Name:ParaDropSpecial;Type=ParaDrop;RechargeTime=3;IsPowered=no;;"
                    "[AmerParaDropSpecial];UIName=Name:AmerParaDropSpecial;Type=AmerParaDrop;RechargeTime=3;"
                    "IsPowered=no;;"
                    "[NukePayload];Damage=500;Warhead=NUKE;RadLevel=300;");
  out.raw("");
}

// The strikes whose countdown shows on the screen; the drops keep theirs to the sidebar.
void superweapon_timers(qv7fixtures::IniWriter& out) {
  append_lines(out, "[NukeSpecial];ShowTimer=yes;;[IronCurtainSpecial];ShowTimer=yes;;"
                    "[LightningStormSpecial];ShowTimer=yes;;[ChronoSphereSpecial];ShowTimer=yes;;"
                    "[ParaDropSpecial];ShowTimer=no;");
  out.raw("");
}

void land_and_overlays(qv7fixtures::IniWriter& out) {
  // The land types, with whether structures may be placed on them and how fast each speed
  // column crosses them (percent): Foot, Track, Wheel, Hover, Float, Amphibious, FloatBeach.
  struct LandRow {
    const char* name;
    bool buildable;
    int pct[7];
  };
  static constexpr LandRow kLand[] = {
      {"Clear", true, {100, 100, 100, 100, 0, 100, 0}},   {"Road", true, {100, 100, 100, 100, 0, 100, 0}},
      {"Water", false, {0, 0, 0, 100, 100, 100, 100}},    {"Rock", false, {0, 0, 0, 0, 0, 0, 0}},
      {"Wall", false, {0, 0, 0, 0, 0, 0, 0}},             {"Veviziri", false, {90, 70, 60, 80, 0, 70, 0}},
      {"Beach", false, {80, 70, 60, 100, 0, 70, 100}},    {"Rough", true, {90, 80, 60, 90, 0, 80, 0}},
      {"Ice", false, {100, 100, 100, 100, 0, 100, 0}},    {"Railroad", false, {100, 100, 100, 100, 0, 100, 0}},
      {"Tunnel", false, {100, 100, 100, 100, 0, 100, 0}}, {"Weeds", false, {100, 100, 100, 100, 0, 100, 0}},
  };
  static constexpr const char* kColumns[] = {"Foot", "Track", "Wheel", "Hover", "Float", "Amphibious", "FloatBeach"};
  // A few cells no map lays are written as the reader must also take them: a bare fraction
  // above 1 (capped) and a negative one (kept).
  struct LandText {
    const char* land;
    const char* column;
    const char* value;
  };
  static constexpr LandText kTexts[] = {
      {"Weeds", "Foot", "50%"}, {"Tunnel", "Track", "1.5"}, {"Railroad", "Wheel", "-2"}};
  for (const LandRow& row : kLand) {
    out.section(row.name);
    out.key("Buildable", row.buildable ? "yes" : "no");
    for (size_t c = 0; c < std::size(kColumns); ++c) {
      std::string value = std::to_string(row.pct[c]) + "%";
      for (const LandText& t : kTexts)
        if (std::string_view(t.land) == row.name && std::string_view(t.column) == kColumns[c]) value = t.value;
      out.key(kColumns[c], value);
    }
    out.raw("");
  }
  // The two resources the maps lay: ore grows on a timer and spreads from full cells, gems
  // are worth twice as much and stay as laid.
  append_lines(out, "[Riparius];Name=Ore;Value=25;Growth=450;GrowthPercentage=.02;Spread=900;"
                    "SpreadPercentage=.02;;"
                    "[Cruentus];Name=Gems;Value=50;Growth=0;GrowthPercentage=0;Spread=0;SpreadPercentage=0");
  out.raw("");
  out.section("OverlayTypes");
  int n = 0;
  for (const OverlayDef& o : overlays()) out.key(std::to_string(n++), o.id);
  out.raw("");
  for (const OverlayDef& o : overlays()) {
    if (o.extra.empty()) continue;
    out.section(o.id);
    append_lines(out, o.extra);
    out.raw("");
  }
}

// Crates: one or a few at the start, each lasting one to four minutes, and every powerup listed;
// the ones the World carries out are drawn, the others only name their animation.
void crates(qv7fixtures::IniWriter& out) {
  append_lines(out, "[CrateRules];CrateMinimum=1;CrateMaximum=6;CrateRadius=2.5;CrateRegen=2;;"
                    "[Powerups];Money=15,MONEY,yes,1500;Unit=10,<none>,no;HealBase=5,HEALALL,yes;"
                    "Cloak=0,CLOAK,yes;Explosion=0,<none>,yes,400;Napalm=0,<none>,no,500;"
                    "Squad=5,<none>,no;Darkness=0,SHROUDX,yes;Reveal=10,REVEAL,yes;"
                    "Armor=10,ARMOR,yes,1.5;Speed=10,SPEED,yes,1.25;Firepower=10,FIREPOWR,yes,2.0;"
                    "ICBM=0,CHEMISLE,yes;Invulnerability=0,ARMOR,yes,1.0;Veteran=15,VETERAN,yes,1;"
                    "IonStorm=0,<none>,yes;Gas=0,<none>,yes,100;Veviziri=0,<none>,no;Pod=0,<none>,no");
  out.raw("");
}

}  // namespace

std::string base_rules_lists() {
  qv7fixtures::IniWriter out;
  countries_list(out);
  list_of(out, "InfantryTypes", Kind::Infantry);
  list_of(out, "VehicleTypes", Kind::Vehicle);
  list_of(out, "AircraftTypes", Kind::Aircraft);
  list_of(out, "BuildingTypes", Kind::Building);
  return out.text();
}

std::string rules_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Rules of the synthetic test game: two sides and every kind of unit the engine names.").raw("");
  general(out);
  sides_and_countries(out);
  list_of(out, "InfantryTypes", Kind::Infantry);
  list_of(out, "VehicleTypes", Kind::Vehicle);
  list_of(out, "AircraftTypes", Kind::Aircraft);
  list_of(out, "BuildingTypes", Kind::Building);
  for (const TypeDef& t : types()) type_section(out, t);
  weapons_and_warheads(out);
  superweapons(out);
  superweapon_timers(out);
  land_and_overlays(out);
  crates(out);
  append_lines(out, "[Animations];1=BOOMSM;2=BOOMLG;3=SHELL;4=DART;;"
                    "[BOOMSM];Image=BOOMSM;Report=CannonShot;;"
                    "[BOOMLG];Image=BOOMLG;Report=BuildingDie;");
  return out.text() + "\n" + effects_rules_ini() + "\n" + dressing_rules_ini() + "\n" + pres_cue_rules_ini();
}

}  // namespace qv7gamedata

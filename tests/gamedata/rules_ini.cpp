#include <cstdio>
#include <string>

#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/ini_text.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

std::string list_of(Kind kind) {
  std::string out;
  int n = 0;
  for (const TypeDef& t : types())
    if (t.kind == kind || (kind == Kind::Vehicle && t.kind == Kind::Ship))
      key(out, std::to_string(++n), t.id);
  return out;
}

// The countries allowed to own a type of `side` (-1: every country).
std::string owners(int side) {
  std::string out;
  for (const CountryDef& c : countries()) {
    if (side >= 0 && c.side != side) continue;
    if (!out.empty()) out += ",";
    out += c.id;
  }
  return out;
}

std::string first_of_each_side(std::string_view concord, std::string_view pact) {
  return std::string(concord) + "," + std::string(pact);
}

void general(std::string& out) {
  section(out, "General");
  append_lines(out,
               "BuildSpeed=.7;RefundPercent=50%;RepairPercent=20%;RepairStep=8;RepairRate=.016;"
               "GrowthRate=5;Money=10000;"
               "SurvivorRate=.4;MinimumWallStrength=0;ShipSinkingWeight=1;"
               "GameSpeedBias=1;MessageDelay=.6;"
               "BaseUnit=CMCV,VMCV;HarvesterUnit=HAUL;Engineer=ENGI;"
               "AlliedBaseDefenseCounts=2,3,4;SovietBaseDefenseCounts=2,3,4;"
               "VeteranRatio=3.0;VeteranCombat=1.1;VeteranSpeed=1.2;VeteranSight=0;VeteranArmor=1.5;VeteranROF=.8");
  key(out, "PrerequisitePower", first_of_each_side("CPOWR", "VPOWR"));
  key(out, "PrerequisiteBarracks", first_of_each_side("CBARR", "VBARR"));
  key(out, "PrerequisiteProc", first_of_each_side("CREFN", "VREFN"));
  key(out, "PrerequisiteFactory", first_of_each_side("CFACT", "VFACT"));
  key(out, "PrerequisiteRadar", first_of_each_side("CRADR", "VRADR"));
  key(out, "PrerequisiteTech", first_of_each_side("CTECH", "VTECH"));
  out += "\n";

  section(out, "AudioVisual");
  append_lines(out, "DetailMinFrameRateNormal=15;DetailMinFrameRateMovie=12;ConditionYellow=.5;ConditionRed=.25;"
                    "MessageDuration=.5;FlashFrameTime=1;ShakeScreen=5");
  out += "\n";

  section(out, "CombatDamage");
  append_lines(out, "BallisticScatter=1.0;HomingScatter=.5;Splatter=BOOMSM;C4Warhead=HE;"
                    "DeathWeapon=TowerGun;FlameDamage=Fire;MaxDamage=1000;MinDamage=1");
  out += "\n";

  section(out, "MultiplayerDialogSettings");
  append_lines(out, "Money=10000;MinMoney=2500;MaxMoney=30000;MoneyIncrement=500;UnitCount=5;"
                    "TechLevel=10;GameSpeed=2;AIDifficulty=1;AIPlayers=0;Bases=yes;OreGrows=yes;Crates=no");
  out += "\n";

  section(out, "AI");
  append_lines(out, "AlliedBaseDefenses=CTOWR;SovietBaseDefenses=VTOWR;BuildConst=CYARD,VYARD;"
                    "BuildPower=CPOWR,VPOWR;BuildBarracks=CBARR,VBARR;BuildRefinery=CREFN,VREFN;"
                    "BuildWeapons=CFACT,VFACT;BuildRadar=CRADR,VRADR;BuildTech=CTECH,VTECH;"
                    "BuildNavalYard=CDOCK,VDOCK;BuildDefense=CTOWR,VTOWR;MinimumAIDefensiveTeams=1,1,1;"
                    "MaximumAIDefensiveTeams=2,2,2;HarvestersPerRefinery=1,1,1;AIBaseSpacing=2");
  out += "\n";

  section(out, "IQ");
  append_lines(out, "MaxIQLevels=5;SuperWeapons=5;Production=1;GuardArea=1;RepairSell=2;AutoCrush=2;"
                    "Scatter=3;ContentScan=4;Aircraft=1;Harvester=1;SellBack=2");
  out += "\n";

  section(out, "JumpjetControls");
  append_lines(out, "TurnRate=4;Speed=14;Climb=5;CruiseHeight=500;Acceleration=2;Wobbles=.15;NoWobbles=no");
  out += "\n";
}

void sides_and_countries(std::string& out) {
  section(out, "Sides");
  for (int s = 0; s < int(sides().size()); ++s) key(out, sides()[size_t(s)].key, owners(s));
  out += "\n";
  section(out, "Countries");
  int n = 0;
  for (const CountryDef& c : countries()) key(out, std::to_string(n++), c.id);
  out += "\n";
  section(out, "Colors");
  append_lines(out, "Gold=38,230,250;Crimson=0,230,220;Azure=150,210,240;Jade=95,200,210;"
                    "Amber=20,240,250;Violet=190,170,210;Teal=125,220,200;Ash=0,0,170");
  out += "\n";
  for (const CountryDef& c : countries()) {
    section(out, c.id);
    key(out, "UIName", "Name:" + std::string(c.id));
    key(out, "Name", c.title);
    key(out, "Suffix", c.side == 0 ? "Concord" : "Pact");
    key(out, "Prefix", c.side == 0 ? "C" : "V");
    key(out, "Color", c.colour);
    key(out, "Side", sides()[size_t(c.side)].key);
    key(out, "Multiplay", "yes");
    key(out, "MultiplayPassive", "no");
    key(out, "SmartAI", "yes");
    out += "\n";
  }
}

std::string_view voice_prefix(Kind kind) {
  switch (kind) {
    case Kind::Infantry: return "Infantry";
    case Kind::Building: return "Building";
    default: return "Vehicle";
  }
}

void type_section(std::string& out, const TypeDef& t) {
  section(out, t.id);
  key(out, "UIName", "Name:" + std::string(t.id));
  key(out, "Name", t.title);
  key(out, "Cost", t.cost);
  key(out, "Strength", t.strength);
  key(out, "Sight", t.sight);
  key(out, "TechLevel", t.tech_level);
  key(out, "Armor", t.armor);
  key(out, "Owner", owners(t.side));
  if (!t.primary.empty()) key(out, "Primary", t.primary);
  if (!t.prerequisite.empty()) key(out, "Prerequisite", t.prerequisite);
  if (t.kind == Kind::Building) {
    key(out, "Power", t.power);
    key(out, "Adjacent", 3);
    key(out, "Explosion", "BOOMLG,BOOMSM");
    key(out, "DieSound", "BuildingDie");
    key(out, "Capturable", "yes");
    key(out, "Repairable", "yes");
  } else {
    key(out, "Speed", t.speed);
    key(out, "Explosion", t.kind == Kind::Infantry ? "" : "BOOMSM");
    const std::string v(voice_prefix(t.kind));
    key(out, "VoiceSelect", v + "Select");
    key(out, "VoiceMove", v + "Move");
    key(out, "VoiceAttack", v + "Attack");
    key(out, "DieSound", v + "Die");
    key(out, "Points", t.cost / 50);
  }
  append_lines(out, t.extra);
  out += "\n";
}

void weapons_and_warheads(std::string& out) {
  for (const WeaponDef& w : weapons()) {
    section(out, w.id);
    key(out, "Damage", w.damage);
    key(out, "ROF", w.rof);
    char range[32];
    std::snprintf(range, sizeof range, "%g", w.range);
    key(out, "Range", range);
    key(out, "Projectile", w.projectile);
    key(out, "Warhead", w.warhead);
    key(out, "Speed", w.speed);
    if (!w.report.empty()) key(out, "Report", w.report);
    out += "\n";
  }
  for (const WarheadDef& w : warheads()) {
    section(out, w.id);
    key(out, "Verses", w.verses);
    key(out, "InfDeath", w.id == "Fire" ? 4 : w.id == "HE" ? 2 : 1);
    key(out, "CellSpread", w.id == "HE" ? ".5" : "0");
    key(out, "PercentAtMax", "1");
    key(out, "Wall", w.id == "HE" || w.id == "AP" ? "yes" : "no");
    key(out, "Wood", w.id == "Fire" ? "yes" : "no");
    out += "\n";
  }
  append_lines(out, "[Invisible];Inviso=yes;Image=none;;"
                    "[Shell];Arcing=no;Image=SHELL;ROT=0;;"
                    "[Dart];ROT=12;Image=DART;SubjectToCliffs=no;;"
                    "[Torp];ROT=6;Image=none;Level=yes;SubjectToWalls=no;");
  out += "\n";
}

void land_and_overlays(std::string& out) {
  // The land types, with whether structures may be placed on them.
  append_lines(out, "[Clear];Buildable=yes;Foot=100%;Track=100%;Wheel=100%;Float=0%;;"
                    "[Road];Buildable=yes;Foot=100%;Track=100%;Wheel=100%;Float=0%;;"
                    "[Water];Buildable=no;Foot=0%;Track=0%;Wheel=0%;Float=100%;;"
                    "[Rock];Buildable=no;Foot=0%;Track=0%;Wheel=0%;Float=0%;;"
                    "[Wall];Buildable=no;Foot=0%;Track=0%;Wheel=0%;Float=0%;;"
                    "[Veviziri];Buildable=no;Foot=90%;Track=70%;Wheel=60%;Float=0%;;"
                    "[Beach];Buildable=no;Foot=80%;Track=70%;Wheel=60%;Float=0%;;"
                    "[Rough];Buildable=yes;Foot=90%;Track=80%;Wheel=60%;Float=0%;;"
                    "[Ice];Buildable=no;Foot=100%;Track=100%;Wheel=100%;Float=0%;;"
                    "[Railroad];Buildable=no;Foot=100%;Track=100%;Wheel=100%;Float=0%;;"
                    "[Tunnel];Buildable=no;Foot=100%;Track=100%;Wheel=100%;Float=0%;;"
                    "[Weeds];Buildable=no;Foot=100%;Track=100%;Wheel=100%;Float=0%;");
  out += "\n";
  section(out, "OverlayTypes");
  int n = 0;
  for (const OverlayDef& o : overlays()) key(out, std::to_string(n++), o.id);
  out += "\n";
  for (const OverlayDef& o : overlays()) {
    if (o.extra.empty()) continue;
    section(out, o.id);
    append_lines(out, o.extra);
    out += "\n";
  }
}

}  // namespace

std::string rules_ini() {
  std::string out = "; Rules of the synthetic test game: two sides, a handful of every kind of unit.\n\n";
  general(out);
  sides_and_countries(out);
  section(out, "InfantryTypes");
  out += list_of(Kind::Infantry) + "\n";
  section(out, "VehicleTypes");
  out += list_of(Kind::Vehicle) + "\n";
  section(out, "AircraftTypes");
  out += list_of(Kind::Aircraft) + "\n";
  section(out, "BuildingTypes");
  out += list_of(Kind::Building) + "\n";
  for (const TypeDef& t : types()) type_section(out, t);
  weapons_and_warheads(out);
  land_and_overlays(out);
  append_lines(out, "[Animations];1=BOOMSM;2=BOOMLG;3=SHELL;4=DART;;"
                    "[BOOMSM];Image=BOOMSM;Report=CannonShot;;"
                    "[BOOMLG];Image=BOOMLG;Report=BuildingDie;");
  return out;
}

}  // namespace qv7gamedata

// The ability, veterancy and flight keys of the synthetic game folder, read back from the
// written folder through the unit resolution and the veterancy readers a match set-up uses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/veterancy.h"
#include "engine/world/weapon_resolve.h"
#include "game/assets/game_data_access.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/veterancy_rules.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace {

using qv7engine::Ability;
using qv7engine::UnitCombat;

constexpr std::uint32_t bits(std::initializer_list<Ability> list) {
  std::uint32_t out = 0;
  for (Ability a : list) out |= 1u << int(a);
  return out;
}

class AbilityData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qv7fixtures::ScratchDir dir;
    qv7gamedata::write_game_folder(dir.path());
    ini_ = new qv7assets::Ini(qv7engine::load_ini_from_qv7md(dir.path(), "rulesmd.ini"));
    rules_ = new qv7assets::Rules(qv7assets::Rules::load(*ini_));
  }
  static void TearDownTestSuite() {
    delete rules_;
    delete ini_;
  }
  static UnitCombat unit(const char* id) { return qv7engine::resolve_combat_unit(*rules_, id).combat; }
  static bool flag(const char* id, const char* key) { return rules_->section_flag(id, key, false); }

  static qv7assets::Ini* ini_;
  static qv7assets::Rules* rules_;
};
qv7assets::Ini* AbilityData::ini_ = nullptr;
qv7assets::Rules* AbilityData::rules_ = nullptr;

// The types the ability wiring looks for are all present.
TEST_F(AbilityData, EveryAbilityCandidateHasASection) {
  for (const char* id : {"DRON", "DESO", "CLEG", "TANY", "GHOST", "IVAN", "TERROR", "FV", "DTRUCK", "APOC",
                         "DOG", "ADOG", "SQD"})
    EXPECT_TRUE(ini_->has(id)) << id;
}

TEST_F(AbilityData, VeterancyRulesReadTheFoldersNumbers) {
  const qv7engine::VeterancyRules v = qv7engine::resolve_veterancy_rules(*rules_);
  EXPECT_EQ(v.veteran_ratio, 3.0);
  EXPECT_EQ(v.veteran_combat, 1.1);
  EXPECT_EQ(v.veteran_speed, 1.2);
  EXPECT_EQ(v.veteran_sight, 0.0);
  EXPECT_EQ(v.veteran_armor, 1.5);
  EXPECT_EQ(v.veteran_rof, 0.8);  // not the built-in .6
  EXPECT_EQ(v.veteran_cap, 2.0);
  EXPECT_EQ(v.repair_rate, 0.016);
  EXPECT_EQ(v.elite_flash_timer, 120);  // not the built-in 150
}

// Veteran and elite abilities resolve into the profile's masks; the folder writes one list in
// lower case with a blank after the comma, as a player's files may.
TEST_F(AbilityData, VeteranAndEliteAbilities) {
  struct Row {
    const char* id;
    std::uint32_t veteran, elite;
  };
  const Row rows[] = {
      {"TNKD", bits({Ability::Stronger, Ability::Firepower, Ability::Sight, Ability::Faster}),
       bits({Ability::SelfHeal, Ability::Stronger, Ability::Firepower, Ability::Rof})},
      {"TTNK", bits({Ability::Faster, Ability::Stronger}), bits({Ability::SelfHeal, Ability::Rof})},
      {"SHK", bits({Ability::Stronger, Ability::Firepower}), bits({Ability::Rof, Ability::Scatter})},
      {"MTNK", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const UnitCombat p = unit(r.id);
    EXPECT_EQ(p.veteran_abilities, r.veteran);
    EXPECT_EQ(p.elite_abilities, r.elite);
    EXPECT_EQ(qv7engine::parse_abilities(ini_->get(r.id, "VeteranAbilities")), r.veteran);
  }
  EXPECT_EQ(ini_->get("TTNK", "VeteranAbilities"), "faster, Stronger");
  EXPECT_EQ(unit("TNKD").veteran_abilities, 39u);
  EXPECT_EQ(unit("TNKD").elite_abilities, 534u);
}

TEST_F(AbilityData, SelfHealing) {
  EXPECT_TRUE(unit("APOC").self_healing);
  for (const char* id : {"HTNK", "MTNK", "TNKD", "E1"}) EXPECT_FALSE(unit(id).self_healing) << id;
}

// The ash walker deploys to erupt where it stands: its deploy weapon leaves radiation, so it is
// an ability deployer, not a deploy-and-fire unit. It bursts with radiation when it dies.
TEST_F(AbilityData, RadiationDeployerAndDeathBurst) {
  const UnitCombat d = unit("DESO");
  EXPECT_TRUE(flag("DESO", "Deployer"));
  EXPECT_TRUE(flag("DESO", "DeployFire"));
  EXPECT_TRUE(flag("DESO", "ImmuneToRadiation"));
  EXPECT_TRUE(flag("DESO", "Explodes"));
  EXPECT_FALSE(d.deploy_fire);
  EXPECT_EQ(d.deployed_weapon, 1);
  ASSERT_TRUE(d.secondary.present);
  EXPECT_EQ(d.secondary.name, "RadEruption");
  EXPECT_EQ(d.secondary.damage, 100);
  EXPECT_EQ(d.secondary.rof, 60);
  EXPECT_EQ(rules_->section_double("RadEruption", "RadLevel", 0), 500);
  // The eruption's warhead hurts nothing itself; its ten cells give the site 2688 leptons.
  EXPECT_EQ(rules_->weapon_warhead("RadEruption"), "EruptWH");
  EXPECT_EQ(rules_->section_double("EruptWH", "CellSpread", 0), 10);
  EXPECT_EQ(rules_->verses("EruptWH"), (std::vector<int>(11, 0)));
  EXPECT_EQ(rules_->section_double("RadWH", "CellSpread", 0), 3);
  // Death burst: 300 damage at half strength, the radiation warhead's spread and table.
  const qv7engine::WeaponSpec& death = d.an_type.death_weapon;
  ASSERT_TRUE(death.present);
  EXPECT_EQ(death.damage, 150);
  EXPECT_EQ(death.cell_spread, 3.0);
  EXPECT_EQ(death.percent_at_max, 0.5);
  EXPECT_EQ(death.verses, (std::vector<std::int32_t>{100, 80, 80, 40, 20, 10, 50, 10, 10, 100, 100}));
  EXPECT_EQ(rules_->section_double("RadBurst", "RadLevel", 0), 100);
  // The primary leaves no radiation.
  EXPECT_EQ(rules_->section_double(rules_->primary("DESO"), "RadLevel", 0), 0);
}

// The halberdier plants itself and fires its secondary; the fortress carrier fires its
// secondary once over the ground around it and packs up again after 150 frames.
TEST_F(AbilityData, DeployAndFireUnits) {
  const UnitCombat g = unit("GGI");
  EXPECT_TRUE(g.deploy_fire);
  EXPECT_EQ(g.deployed_weapon, 1);
  EXPECT_EQ(g.secondary.name, "GuardLauncher");
  EXPECT_FALSE(g.w7.deploy_fire_area);
  EXPECT_EQ(g.w7.undeploy_delay, -1);
  EXPECT_TRUE(g.w7.default_to_guard_area);
  EXPECT_TRUE(g.targeting.default_to_guard_area);

  const UnitCombat b = unit("BFRT");
  EXPECT_TRUE(b.deploy_fire);
  EXPECT_EQ(b.deployed_weapon, 1);
  EXPECT_EQ(b.secondary.name, "FortMortar");
  EXPECT_TRUE(b.w7.deploy_fire_area);
  EXPECT_EQ(b.w7.undeploy_delay, 150);
  EXPECT_FALSE(b.w7.default_to_guard_area);

  // Plain units deploy into nothing and fire nothing deployed.
  const UnitCombat m = unit("MTNK");
  EXPECT_FALSE(m.deploy_fire);
  EXPECT_EQ(m.deploys_into, "");
  EXPECT_EQ(m.w7.undeploy_delay, -1);
}

TEST_F(AbilityData, Teleporter) {
  EXPECT_TRUE(unit("CLEG").an_type.teleporter);
  EXPECT_TRUE(flag("CLEG", "Teleporter"));
  EXPECT_FALSE(unit("GGI").an_type.teleporter);
}

// The special weapons of the ability units: each type's primary weapon, and the key of its
// warhead (or, for the sapper runner, of the weapon itself) that gives the weapon its kind.
TEST_F(AbilityData, SpecialWeapons) {
  struct Row {
    const char* type;
    const char* weapon;
    const char* section;  // where the kind's key sits
    const char* key;
    int damage;
  };
  const Row rows[] = {
      {"DRON", "LeechBite", "Leech", "Parasite", 50},
      {"CLEG", "WarpRay", "Warp", "Temporal", 8},
      {"IVAN", "StickyBomb", "Sticky", "IvanBomb", 1},
      {"TERROR", "SapperBlast", "SapperBlast", "Suicide", 500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(rules_->primary(r.type), r.weapon);
    const UnitCombat p = unit(r.type);
    EXPECT_EQ(p.damage, r.damage);
    EXPECT_TRUE(flag(r.section, r.key));
    if (std::string_view(r.section) != r.weapon) {
      EXPECT_EQ(rules_->weapon_warhead(r.weapon), r.section);
    }
  }
  // The sapper runner's blast when he goes up reaches two cells.
  EXPECT_EQ(ini_->get("TERROR", "DeathWeapon"), "TerrorBomb");
  EXPECT_EQ(rules_->weapon_warhead("TerrorBomb"), "TerrorWH");
  EXPECT_EQ(rules_->section_double("TerrorWH", "CellSpread", 0), 2);
  EXPECT_EQ(unit("DRON").rof, 60);
  EXPECT_EQ(rules_->section_double("DRON", "SuppressionThreshold", 0), 20);
  // A soldier the crawler leaps on dies at once; vehicles it rides and gnaws.
  EXPECT_EQ(unit("DRON").verses[0], 100);
  EXPECT_EQ(unit("DRON").verses[5], 100);
  EXPECT_TRUE(flag("TANY", "C4"));
  EXPECT_FALSE(flag("E1", "C4"));
  EXPECT_EQ(rules_->section_double("CombatDamage", "C4Delay", 0), 0.03);
  EXPECT_EQ(rules_->section_double("CombatDamage", "IvanDamage", 0), 450);
  EXPECT_EQ(rules_->section_double("CombatDamage", "IvanTimedDelay", 0), 450);
  const std::string blast = ini_->get("CombatDamage", "IvanWarhead");
  EXPECT_EQ(blast, "IvanBlast");
  EXPECT_EQ(rules_->section_double(blast, "CellSpread", 0), 1);
  EXPECT_EQ(rules_->section_double(blast, "PercentAtMax", 0), 0.5);
  EXPECT_EQ(rules_->verses(blast)[7], 200);
}

// The mule carrier's gun follows its passenger's mode: Weapon1 by default, Weapon2 with a
// halberdier, Weapon3 with a soldier or a marksman, Weapon10 with an ash walker, Weapon11 with
// an engineer; each numbered weapon and its elite form resolve.
TEST_F(AbilityData, GunnerWeaponsAndPassengerModes) {
  EXPECT_TRUE(flag("FV", "Gunner"));
  ASSERT_EQ(rules_->section_double("FV", "WeaponCount", 0), 11);
  const char* const normal[] = {"Launcher", "FlakSky",   "ChainGun",      "Carbine", "FlakLob",     "SparkGun",
                                "Torch",    "LongRifle", "GuardLauncher", "RadBeam", "RepairBullet"};
  const char* const elite[] = {"Launcher", "FlakSkyE",  "ChainGun",      "CarbineE", "FlakLobE",    "SparkGun",
                               "Torch",    "LongRifle", "GuardLauncher", "RadBeam",  "RepairBullet"};
  for (int i = 0; i < 11; ++i) {
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ(ini_->get("FV", "Weapon" + n), normal[i]);
    EXPECT_EQ(ini_->get("FV", "EliteWeapon" + n), elite[i]);
    EXPECT_TRUE(qv7engine::resolve_weapon_slot(*rules_, normal[i]).present) << normal[i];
    EXPECT_TRUE(qv7engine::resolve_weapon_slot(*rules_, elite[i]).present) << elite[i];
  }
  EXPECT_EQ(unit("FV").passengers, 1);
  EXPECT_EQ(rules_->section_double("E1", "IFVMode", 0), 2);
  EXPECT_EQ(rules_->section_double("DESO", "IFVMode", 0), 9);
  EXPECT_EQ(qv7engine::resolve_weapon_slot(*rules_, "ChainGun").rof, 15);
  EXPECT_EQ(qv7engine::resolve_weapon_slot(*rules_, "RadBeam").damage, 175);
  EXPECT_EQ(rules_->section_double("GGI", "IFVMode", 0), 1);
  EXPECT_EQ(rules_->section_double("SNIPE", "IFVMode", 0), 2);
  // An engineer aboard hands the carrier its wrench: a healing weapon only vehicles answer to.
  EXPECT_EQ(rules_->section_double("ENGINEER", "IFVMode", 0), 10);
  const qv7engine::WeaponSlot wrench = qv7engine::resolve_weapon_slot(*rules_, "RepairBullet");
  EXPECT_LT(wrench.damage, 0);
  EXPECT_EQ(wrench.verses, (std::vector<int>{0, 0, 0, 100, 100, 100, 0, 0, 0, 100, 100}));
}

TEST_F(AbilityData, RadiationChronoAndGeneralRules) {
  EXPECT_EQ(rules_->section_double("Radiation", "RadDurationMultiple", 0), 1);
  EXPECT_EQ(rules_->section_double("Radiation", "RadApplicationDelay", 0), 16);
  EXPECT_EQ(rules_->section_double("Radiation", "RadLevelMax", 0), 500);
  EXPECT_EQ(rules_->section_double("Radiation", "RadLevelDelay", 0), 90);
  EXPECT_EQ(rules_->section_double("Radiation", "RadLevelFactor", 0), 0.2);
  const std::string site = ini_->get("Radiation", "RadSiteWarhead");
  EXPECT_EQ(site, "RadSite");
  EXPECT_EQ(rules_->verses(site), (std::vector<int>{100, 80, 90, 40, 20, 10, 0, 0, 0, 100, 100}));
  EXPECT_EQ(rules_->general_double("ChronoDistanceFactor", 0), 48);
  EXPECT_TRUE(rules_->section_flag("General", "ChronoTrigger", false));
  EXPECT_EQ(rules_->general_double("ChronoMinimumDelay", 0), 20);
  EXPECT_EQ(rules_->general_double("ChronoRangeMinimum", 0), 512);
}

// The Sky Trooper flies by the rules' jumpjet controls; the Siege Rotor, a jumpjet vehicle,
// by its own numbers.
TEST_F(AbilityData, JumpjetsFlyByTheirOwnOrTheGeneralNumbers) {
  const UnitCombat jj = unit("JUMPJET");
  EXPECT_TRUE(jj.flier);
  EXPECT_EQ(jj.loco.kind, 5);
  EXPECT_EQ(jj.flight_level, 500.0);
  EXPECT_EQ(jj.climb_rate, 5 * 15.0);
  EXPECT_EQ(jj.descent_rate, 12 * 15.0);  // JumpjetCrash has no general setting
  EXPECT_EQ(jj.cruise_speed, 14 * 15.0 / 256);
  EXPECT_EQ(jj.air_turn_rate, 4 * 3840.0);
  EXPECT_EQ(jj.an_type.jumpjet_accel, 2.0);
  EXPECT_FALSE(jj.balloon_hover);

  const UnitCombat s = unit("SCHP");
  EXPECT_TRUE(s.flier);
  EXPECT_FALSE(s.infantry);
  EXPECT_EQ(s.loco.kind, 5);
  EXPECT_EQ(s.speed_type, qv7engine::kSpeedWinged);
  EXPECT_EQ(s.flight_level, 400.0);
  EXPECT_EQ(s.climb_rate, 4 * 15.0);
  EXPECT_EQ(s.descent_rate, 9 * 15.0);
  EXPECT_EQ(s.cruise_speed, 10 * 15.0 / 256);
  EXPECT_EQ(s.air_turn_rate, 5 * 3840.0);
  EXPECT_EQ(s.an_type.jumpjet_accel, 1.5);
  EXPECT_EQ(s.move_class, 0);
  EXPECT_FALSE(s.an_type.uses_ammo);
}

// The aircraft: the rules' flight level, the kite's own slow-down distance, the raptor a
// fighter.
TEST_F(AbilityData, AircraftFlightKeys) {
  const UnitCombat orca = unit("ORCA");
  EXPECT_TRUE(orca.an_type.uses_ammo);
  EXPECT_EQ(orca.flight_level, 1200.0);
  EXPECT_EQ(orca.an_type.slowdown_distance, 400);
  EXPECT_FALSE(orca.an_type.fighter);
  const UnitCombat beag = unit("BEAG");
  EXPECT_TRUE(beag.an_type.fighter);
  EXPECT_EQ(beag.an_type.slowdown_distance, 500);
  EXPECT_EQ(beag.flight_level, 1200.0);
}

}  // namespace

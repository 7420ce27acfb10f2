// The rules and type tables a World carries: their sizes on the wire, where their save order
// departs from memory, the one-byte members kept in full words, and the load checks of the
// computer players' configurations and of the wall-overlay grid.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/save/record_fields.h"
#include "engine/save/save_access.h"
#include "tests/engine/save/first_changed_byte.h"
#include "tests/engine/econ_world.h"

namespace rules_tables_save_test {

using qv7engine::save::Bytes;
using qv7engine::save::from_bytes;
using qv7engine::save::to_bytes;

using qv7engine::testing::first_changed_byte;

std::int64_t word_at(const Bytes& b, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return static_cast<std::int64_t>(v);
}

double double_at(const Bytes& b, std::size_t at) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(word_at(b, at)));
}

struct SizeCase {
  const char* record;
  std::size_t bytes;
  std::size_t expected;
};

TEST(RulesTablesSave, RecordsWithEmptyStringsAndListsHaveTheirFixedSizes) {
  using namespace qv7engine;
  // A profile's mind-control flag and its feature-wave profile follow the rules profile.
  const std::size_t combat_tail = 1 + to_bytes(UnitProfileW5{}).size();
  qv7engine::CrateRules crates;
  std::size_t anim_names = 0;
  for (const PowerupDef& p : crates.powerups) anim_names += p.anim.size();
  const SizeCase cases[] = {
      {"ProjectileSpec", to_bytes(ProjectileSpec{}).size(), 91},
      {"WeaponStats", to_bytes(WeaponStats{}).size(), 115},
      {"WeaponSlot", to_bytes(WeaponSlot{}).size(), 228},
      {"WeaponSpec", to_bytes(WeaponSpec{}).size(), 210},
      {"UnitTypeW6", to_bytes(UnitTypeW6{}).size(), 41},
      {"UnitTypeTgt", to_bytes(UnitTypeTgt{}).size(), 49},
      {"UnitTypeW7", to_bytes(UnitTypeW7{}).size(), 51},
      {"UnitProfileW5 (two transport flags after the twelve)", to_bytes(UnitProfileW5{}).size(),
       68 + 2},
      {"AnType", to_bytes(AnType{}).size(), 405},
      {"UnitCombat", to_bytes(UnitCombat{}).size() - combat_tail, 2092},
      {"UnitTypeDef", to_bytes(UnitTypeDef{}).size() - combat_tail, 2154},
      {"BldTypeW5", to_bytes(BldTypeW5{}).size(), 273},
      // Two prism and charge flags, the fire delay and two more flags follow the type's list.
      {"BuildingTypeDef", to_bytes(BuildingTypeDef{}).size() - (1 + 1 + 8 + 1 + 1), 963},
      {"InfTable", to_bytes(InfTable{}).size(), 1390},
      {"CrateRules", to_bytes(crates).size() - anim_names, 507},
      {"RepairSellRules", to_bytes(RepairSellRules{}).size(), 64},
  };
  for (const SizeCase& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.record;
}

TEST(RulesTablesSave, DefaultRepairRulesWriteTheDepotRateLast) {
  const Bytes b = to_bytes(qv7engine::RepairSellRules{});
  ASSERT_EQ(b.size(), 64u);
  EXPECT_EQ(word_at(b, 0), 8);
  EXPECT_DOUBLE_EQ(double_at(b, 8), 0.15);
  EXPECT_DOUBLE_EQ(double_at(b, 16), 0.016);
  EXPECT_DOUBLE_EQ(double_at(b, 24), 0.5);
  EXPECT_EQ(word_at(b, 32), 500);
  EXPECT_EQ(word_at(b, 40), 250);
  EXPECT_EQ(word_at(b, 48), 750);
  EXPECT_DOUBLE_EQ(double_at(b, 56), 0.016);
}

// Members whose save place is not their place in memory, by the offset the save gives them.
TEST(RulesTablesSave, MembersSavedAwayFromTheirPlaceInMemory) {
  using namespace qv7engine;
  // The shrapnel block, then the minimum range.
  EXPECT_EQ(first_changed_byte<WeaponSlot>([](WeaponSlot& s) { s.shrapnel_count = 1; }), 187u);
  EXPECT_EQ(first_changed_byte<WeaponSlot>([](WeaponSlot& s) { s.never_use = true; }), 227u);
  EXPECT_EQ(first_changed_byte<WeaponSlot>([](WeaponSlot& s) { s.minimum_range = -2.0; }),
            219u + 7);
  // Omni-fire beside the verses.
  EXPECT_EQ(first_changed_byte<WeaponStats>([](WeaponStats& s) { s.omni_fire = true; }), 32u);
  // The rocket kind after the spare double.
  EXPECT_EQ(first_changed_byte<AnType>([](AnType& a) { a.spawner_kind = 0; }), 74u);
  EXPECT_EQ(first_changed_byte<AnType>([](AnType& a) { a.rocket_kind = 2; }), 123u);
  EXPECT_EQ(first_changed_byte<AnType>([](AnType& a) { a.no_shadow = true; }), 139u);
  // The primary warhead's numbers right after the strength; the crush flags after the speed type.
  EXPECT_EQ(first_changed_byte<UnitCombat>([](UnitCombat& c) { c.inf_death = 3; }), 8u);
  EXPECT_EQ(first_changed_byte<UnitCombat>([](UnitCombat& c) { c.has_turret = true; }), 188u);
  EXPECT_EQ(first_changed_byte<UnitCombat>([](UnitCombat& c) { c.auto_crush = true; }), 205u);
  EXPECT_EQ(first_changed_byte<UnitCombat>([](UnitCombat& c) { c.loco.kind = 5; }), 2008u);
  // The profile's own extension follows the type settings.
  EXPECT_EQ(first_changed_byte<UnitCombat>([](UnitCombat& c) { c.psionic_weapon = true; }), 2092u);
  // The IQ ceiling before the repair IQ.
  EXPECT_EQ(first_changed_byte<CombatW7Rules>([](CombatW7Rules& r) { r.max_iq_levels = 6; }), 27u);
  EXPECT_EQ(first_changed_byte<CombatW7Rules>([](CombatW7Rules& r) { r.iq_repair_sell = 2; }), 43u);
  // The ability block before the wall flag of a building type.
  const std::size_t w5 =
      first_changed_byte<BuildingTypeDef>([](BuildingTypeDef& t) { t.w5.ai_category = 3; });
  EXPECT_EQ(first_changed_byte<BuildingTypeDef>([](BuildingTypeDef& t) { t.wall = true; }),
            w5 + to_bytes(BldTypeW5{}).size());
}

TEST(RulesTablesSave, TheSuperweaponParametersEndWithFallRateWallBitsAndC4Warhead) {
  using qv7engine::SwParams;
  const std::size_t size = to_bytes(SwParams{}).size();
  const std::size_t c4_tail = 8 + 11 * 8 + 8 + 8;
  EXPECT_EQ(first_changed_byte<SwParams>([](SwParams& p) { p.parachute_fall_rate = 1; }),
            size - c4_tail - 24);
  EXPECT_EQ(first_changed_byte<SwParams>([](SwParams& p) { p.lightning_wh_wall_flags = 1; }),
            size - c4_tail - 16);
  EXPECT_EQ(first_changed_byte<SwParams>([](SwParams& p) { p.nuke_wall_flags = 1; }),
            size - c4_tail - 8);
  // The paratroopers follow the lightning verses directly.
  EXPECT_EQ(first_changed_byte<SwParams>([](SwParams& p) { p.amer_para_drop_inf = "E9"; }),
            12 * 8 + 16 + 11 * 8 + 8 + 1u);
}

// A flight model and a weapon's special kind are one byte in memory, a word in the save; the
// reader takes any byte value and refuses a word above 255 rather than keep its low byte.
TEST(RulesTablesSave, OneByteKindsTravelAsWordsAndAWordAbove255IsRefused) {
  qv7engine::ProjectileSpec p;
  p.kind = 3;
  Bytes b = to_bytes(p);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{3, 0, 0, 0, 0, 0, 0, 0}));
  b[0] = 0x83;
  qv7engine::ProjectileSpec back;
  ASSERT_TRUE(from_bytes(b, back));
  EXPECT_EQ(back.kind, 0x83);
  b[1] = 0x01;
  EXPECT_FALSE(from_bytes(b, back));

  qv7engine::AbilityProfile a;
  a.primary_special = qv7engine::WeaponSpecial::IvanBomb;
  b = to_bytes(a);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{3, 0, 0, 0, 0, 0, 0, 0}));
  qv7engine::AbilityProfile a_back;
  ASSERT_TRUE(from_bytes(b, a_back));
  EXPECT_EQ(a_back, a);
  b[1] = 0x01;  // 0x0103 is no special kind
  EXPECT_FALSE(from_bytes(b, a_back));

  qv7engine::WeaponSpec w;
  w.special_kind = qv7engine::WeaponSpecial::Suicide;
  qv7engine::WeaponSpec w_back;
  ASSERT_TRUE(from_bytes(to_bytes(w), w_back));
  EXPECT_EQ(w_back, w);
}

TEST(RulesTablesSave, AStolenTechByteStaysOneByteAndAVehicleByteOfTwoReadsAsSet) {
  qv7engine::UnitTypeDef u;
  u.stolen_tech_bits = 0x64;
  const Bytes b = to_bytes(u);
  const std::size_t at =
      first_changed_byte<qv7engine::UnitTypeDef>([](qv7engine::UnitTypeDef& d) { d.stolen_tech_bits = 1; });
  EXPECT_EQ(b[at], 0x64);
  EXPECT_EQ(word_at(b, at + 1), 0);  // the base tech level follows the single byte
  qv7engine::UnitTypeDef back;
  ASSERT_TRUE(from_bytes(b, back));
  EXPECT_EQ(back.stolen_tech_bits, 0x64);

  // The kind is the vehicle flag, right after the tech level.
  Bytes vehicle = b;
  vehicle[24] = 2;
  ASSERT_TRUE(from_bytes(vehicle, back));
  EXPECT_EQ(back.kind, qv7engine::kUnitKindVehicle);
  EXPECT_EQ(to_bytes(back)[24], 1);
}

// Every table travels whole: a default record of each kind and a changed one come back equal.
TEST(RulesTablesSave, DefaultProfilesRoundTripWithTheirDefaults) {
  qv7engine::UnitCombat c;
  c.verses = {100, 50, 25};
  c.secondary.name = "Gun";
  c.an_type.spawns = "HORNET";
  c.w5.airstrike_team_type = "BPLN";
  c.w5.passengers_earn_kills = true;
  qv7engine::UnitCombat back;
  ASSERT_TRUE(from_bytes(to_bytes(c), back));
  EXPECT_EQ(back, c);
  const qv7engine::UnitCombat fresh;
  EXPECT_EQ(fresh.speed_type, -1);
  EXPECT_EQ(word_at(to_bytes(fresh), 197), -1);  // the speed type, sign-extended
}

struct AiConfigWorld : qv7engine::testing::EconWorld {
  // A configuration with every list non-empty and every index in range.
  static qv7engine::AiHouseConfig config() {
    using namespace qv7engine;
    namespace fx = qv7engine::testing;
    AiHouseConfig cfg;
    cfg.difficulty = 2;
    cfg.building_types = fx::econ_types();
    cfg.buildup_durations = std::vector<double>(cfg.building_types.size(), 1.5);
    cfg.prerequisite_groups = {{"POWER", {"PLANT"}}};
    cfg.catalog.const_yard = fx::kYard;
    cfg.catalog.base_defenses = {fx::kWall};
    cfg.catalog.superweapon_buildings = {fx::kRadar};
    cfg.protect_flags = {1, 0};
    AiTeamConfig& t = cfg.team;
    t.unit_types = {fx::unit_def("E1", 100, 1), fx::unit_def("MTNK", 700, 2)};
    t.infantry_factories = {fx::kBarracks};
    t.vehicle_factories = {fx::kWarFactory};
    t.naval_factories = {fx::kShipyard};
    t.waypoints = {{3, 4}};
    t.aimd_building_types = {-1, fx::kPlant};
    t.building_roles = {1, 2};
    TaskForce force;
    force.id = "TF1";
    force.members = {{2, 1}};
    t.aimd.task_forces = {force};
    ScriptType script;
    script.id = "SC1";
    script.actions = {{0, 1}};
    t.aimd.script_types = {script};
    TeamType team;
    team.id = "TT1";
    team.task_force = 0;
    team.script = 0;
    t.aimd.team_types = {team};
    AITriggerType trigger;
    trigger.id = "TR1";
    trigger.team1 = 0;
    trigger.object_kind = 2;
    trigger.object_type = fx::kPlant;
    t.aimd.ai_trigger_types = {trigger};
    return cfg;
  }
};

std::string refusal(const qv7engine::World& w) {
  std::string why;
  EXPECT_FALSE(qv7engine::SaveAccess::valid_world(w, &why));
  return why;
}

TEST(RulesTablesSave, AFullComputerConfigurationRoundTripsAndItsIndicesAreChecked) {
  using qv7engine::AiHouseConfig;
  using qv7engine::World;
  AiConfigWorld fixture;
  fixture.w.enable_ai_house(1, AiConfigWorld::config());
  World& w = fixture.w;
  std::string why;
  ASSERT_TRUE(qv7engine::SaveAccess::valid_world(w, &why)) << why;

  AiHouseConfig back;
  ASSERT_TRUE(from_bytes(to_bytes(w.ai_houses_[1].config), back));
  EXPECT_EQ(back, w.ai_houses_[1].config);

  struct Case {
    const char* name;
    std::function<void(AiHouseConfig&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"difficulty 3", [](AiHouseConfig& c) { c.difficulty = 3; }, "difficulty"},
      {"difficulty -1", [](AiHouseConfig& c) { c.difficulty = -1; }, "difficulty"},
      {"catalog", [](AiHouseConfig& c) { c.catalog.radar = 7; }, "building index"},
      {"defences", [](AiHouseConfig& c) { c.catalog.base_defenses = {-2}; }, "building index"},
      {"factories", [](AiHouseConfig& c) { c.team.naval_factories = {7}; }, "building index"},
      {"building map", [](AiHouseConfig& c) { c.team.aimd_building_types = {99}; }, "building index"},
      {"member unit", [](AiHouseConfig& c) { c.team.aimd.task_forces[0].members[0].unit_type = 2; },
       "unit index"},
      {"task force", [](AiHouseConfig& c) { c.team.aimd.team_types[0].task_force = 1; },
       "task force index"},
      {"unset task force", [](AiHouseConfig& c) { c.team.aimd.team_types[0].task_force = -1; },
       "task force index"},
      {"script", [](AiHouseConfig& c) { c.team.aimd.team_types[0].script = 1; }, "script index"},
      {"first team", [](AiHouseConfig& c) { c.team.aimd.ai_trigger_types[0].team1 = -1; },
       "team type index"},
      {"second team", [](AiHouseConfig& c) { c.team.aimd.ai_trigger_types[0].team2 = 1; },
       "team type index"},
      {"object building", [](AiHouseConfig& c) { c.team.aimd.ai_trigger_types[0].object_type = 7; },
       "building index"},
      {"object unit",
       [](AiHouseConfig& c) {
         c.team.aimd.ai_trigger_types[0].object_kind = 1;
         c.team.aimd.ai_trigger_types[0].object_type = 2;
       },
       "unit index"},
  };
  for (const Case& c : cases) {
    World v = w;
    v.ai_houses_[1].config.edit(c.spoil);
    EXPECT_EQ(refusal(v), c.reason) << c.name;
  }
  World v = w;
  v.ai_houses_[1].teams.resize(1);
  v.ai_houses_[1].teams[0].type = 1;
  EXPECT_EQ(refusal(v), "team member");
}

TEST(RulesTablesSave, AWallOverlayCellMustNameAKindOfTheTable) {
  qv7engine::testing::EconWorld fixture;
  qv7engine::World& w = fixture.w;
  const std::size_t cells = static_cast<std::size_t>(w.grid_w_) * static_cast<std::size_t>(w.grid_h_);
  ASSERT_GT(cells, 0u);
  w.wall_ov_type_.assign(cells, 0);
  w.wall_ov_types_.resize(2);
  w.wall_ov_type_[5] = 2;
  std::string why;
  EXPECT_TRUE(qv7engine::SaveAccess::valid_world(w, &why)) << why;
  w.wall_ov_type_[5] = 3;
  EXPECT_EQ(refusal(w), "wall overlay grid");
  w.wall_ov_type_[5] = 0;
  w.wall_ov_types_.resize(256);
  EXPECT_EQ(refusal(w), "wall overlay kinds");
}

}  // namespace rules_tables_save_test

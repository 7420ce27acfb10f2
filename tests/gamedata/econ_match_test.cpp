// A house builds its base on the game folder's four-player map: from a construction yard and
// the rules' starting money it builds a power plant, a refinery and a war factory through its
// production queues, the refinery's harvester brings in ore and gems, and a tank leaves the
// factory. Everything runs through World::step at 15 frames a second, and two runs end in the
// same World.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/map.h"
#include "assets/mix.h"
#include "assets/theater.h"
#include "engine/save/sync_hash.h"
#include "engine/world/production.h"
#include "engine/world/stolen_tech.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/rules/econ_wiring.h"
#include "tests/gamedata/fordlands_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/terrain.h"

namespace econ_match_test {

using namespace qv7gamedata;
using qv7engine::EconResult;
using qv7engine::QueueCat;
using qv7engine::World;

constexpr int kHouse = 0;
constexpr const char* kCountry = "Americans";

// The base around the first start (40, 48): the yard on the start, the power plant north of
// it, the refinery to the east facing the ore field (43..49, 48..54, gems in its west column),
// the war factory to the west.
constexpr int kYardX = kStarts[0].x - 1, kYardY = kStarts[0].y - 1;
struct Spot {
  const char* type;
  int x, y;
};
constexpr Spot kPowerSpot{"GAPOWR", 39, 44};
constexpr Spot kRefinerySpot{"GAREFN", 43, 44};
constexpr Spot kFactorySpot{"GAWEAP", 35, 47};

// What happened when, frame numbers counted from the first step.
struct MatchLog {
  int money = 0;
  int power_ready = -1, power_complete = -1;
  int refinery_ready = -1, refinery_complete = -1;
  int factory_ready = -1, factory_complete = -1;
  int first_income = -1;
  int tank_launched = -1;
  qv7engine::PowerTotals after_power, after_refinery, after_factory;
  bool low_power_at_end = true;
  int harvester = -1;
  int tank = -1;
  int max_gem_load = 0, max_ore_load = 0;
  double income = 0;
  double wallet_before_first_income = 0, wallet_at_first_income = 0;
  bool stolen_unit_before = true, stolen_unit_after = false;
  std::string tank_type;
  int tank_owner = -1, tank_distance = -1;  // cells from the factory's footprint at the end
  double wallet_at_end = 0;
  double spent = 0;  // the prices of everything built
  int frames = 0;
  std::uint64_t digest = 0;
};

class EconMatch : public FordlandsSuite {
 protected:
  static std::unique_ptr<World> new_world() {
    auto w = std::make_unique<World>(*assets_->map);
    set_up_gorge_world(*w, *assets_->map, *assets_->theater);
    return w;
  }

  static MatchLog play();
};

// One frame, then the free units of structures that just opened; false once `limit` frames ran.
struct Driver {
  World& w;
  const GorgeBattleRules& g;
  const qv7engine::BuildingAssets& tables;
  MatchLog& log;
  FolderFreeUnits free_units;
  int limit;

  void frame() {
    const double wallet = w.player_wallet(kHouse);
    w.step(kMatchDt);
    ++log.frames;
    for (const int u : free_units.spawn(w, tables, g.rules)) log.harvester = u;
    if (log.harvester >= 0) {
      const qv7engine::Unit& h = w.units()[size_t(log.harvester)];
      log.max_gem_load = std::max(log.max_gem_load, int(h.gem_bales));
      log.max_ore_load = std::max(log.max_ore_load, int(h.ore_bales));
    }
    log.income = w.harvest_income_.empty() ? 0 : w.harvest_income_[kHouse];
    if (log.first_income < 0 && log.income > 0) {
      log.first_income = log.frames;
      log.wallet_before_first_income = wallet;
      log.wallet_at_first_income = w.player_wallet(kHouse);
    }
  }
  template <typename Done>
  int until(Done done) {
    while (!done()) {
      if (log.frames >= limit) return -1;
      frame();
    }
    return log.frames;
  }
  bool ready(QueueCat c) const { return w.econ(kHouse)->queues[c].ready; }
  int building_of(const Spot& s) const { return w.building_at_cell(s.x, s.y); }
  bool complete(const Spot& s) const {
    const int b = building_of(s);
    return b >= 0 && w.buildings()[size_t(b)].state == qv7engine::kBuildingComplete;
  }
};

std::int32_t type_index(const qv7engine::BuildingAssets& tables, const char* name) {
  return std::int32_t(qv7engine::roster_index(tables, name));
}

MatchLog EconMatch::play() {
  MatchLog log;
  std::unique_ptr<World> world = new_world();
  World& w = *world;
  const qv7engine::BuildingAssets& tables = *tables_;
  qv7engine::wire_economy(w, tables, rules_->rules);
  const auto type = [&](const char* name) { return qv7engine::roster_index(tables, name); };
  const qv7engine::BuildingTypeDef& yard = tables.types[size_t(type("GACNST"))];
  w.add_building(type("GACNST"), kYardX, kYardY, yard.foundation_w, yard.foundation_h, kHouse, yard.strength,
                 yard.armor, 0.0, true, yard.sight, false);
  log.money = rules_->rules.mp_money();
  w.enable_player_economy(kHouse, log.money);
  const qv7engine::UnitRoster roster =
      folder_unit_roster(folder(), rules_->rules, *rules_->rules_ini, rules_->art, kCountry, 10);
  w.set_player_econ_rules(kHouse, folder_player_rules(rules_->rules, tables, roster.types, kCountry, 10));
  const qv7engine::PlayerEconRules& rules = *w.player_econ_rules(kHouse);

  Driver d{w, *rules_, tables, log, FolderFreeUnits(folder(), rules_->rules), 9000};
  const auto build = [&](const Spot& s, int& ready_frame, int& complete_frame) {
    if (w.econ_produce(kHouse, QueueCat::Structure, type(s.type)) != EconResult::Started) return;
    ready_frame = d.until([&] { return d.ready(QueueCat::Structure); });
    if (ready_frame < 0 || w.econ_place(kHouse, QueueCat::Structure, s.x, s.y) != EconResult::Placed) return;
    complete_frame = d.until([&] { return d.complete(s); });
  };
  build(kPowerSpot, log.power_ready, log.power_complete);
  log.after_power = qv7engine::power_totals(w.buildings(), w.building_types(), kHouse);
  build(kRefinerySpot, log.refinery_ready, log.refinery_complete);
  log.after_refinery = qv7engine::power_totals(w.buildings(), w.building_types(), kHouse);
  build(kFactorySpot, log.factory_ready, log.factory_complete);
  log.after_factory = qv7engine::power_totals(w.buildings(), w.building_types(), kHouse);

  // The stolen-technology tank waits for a spy; the Lynx tank is built at once.
  const int ram = econ_unit_index(rules, "QRAM");
  log.stolen_unit_before = w.econ_can_build(kHouse, QueueCat::Vehicle, ram);
  if (w.econ_produce(kHouse, QueueCat::Vehicle, econ_unit_index(rules, "MTNK")) == EconResult::Started) {
    log.tank_launched = d.until([&] { return !w.launch_events_.empty(); });
    if (!w.launch_events_.empty()) log.tank = w.launch_events_.front().second;
  }
  w.grant_stolen_tech(kHouse, qv7engine::kStolenSovietTech);
  d.frame();
  log.stolen_unit_after = w.econ_can_build(kHouse, QueueCat::Vehicle, ram);

  // The harvester works on until it has brought in both ore and gems.
  d.until([&] { return log.first_income >= 0 && log.max_gem_load > 0 && log.max_ore_load > 0; });
  d.until([&] { return log.frames >= 300 * 15; });
  log.low_power_at_end = w.house_low_power(kHouse);
  log.wallet_at_end = w.player_wallet(kHouse);
  for (const Spot& s : {kPowerSpot, kRefinerySpot, kFactorySpot})
    log.spent += tables.types[size_t(type(s.type))].own_cost;
  log.spent += rules.units[size_t(econ_unit_index(rules, "MTNK"))].cost;
  if (log.tank >= 0) {
    const qv7engine::Unit& t = w.units()[size_t(log.tank)];
    log.tank_type = t.type_name;
    log.tank_owner = t.house;
    const qv7engine::BuildingTypeDef& f = tables.types[size_t(type(kFactorySpot.type))];
    const int dx = std::max({kFactorySpot.x - t.cell_x, t.cell_x - (kFactorySpot.x + f.foundation_w - 1), 0});
    const int dy = std::max({kFactorySpot.y - t.cell_y, t.cell_y - (kFactorySpot.y + f.foundation_h - 1), 0});
    log.tank_distance = std::max(dx, dy);
  }
  log.digest = qv7engine::save::world_sync_hash(w, nullptr);
  return log;
}

TEST_F(EconMatch, TheGameFoldersRulesWireTheEconomy) {
  std::unique_ptr<World> world = new_world();
  World& w = *world;
  const qv7engine::BuildingAssets& tables = *tables_;
  qv7engine::wire_economy(w, tables, rules_->rules);
  ASSERT_EQ(w.building_types().size(), tables.types.size());
  for (size_t i = 0; i < tables.types.size(); ++i) EXPECT_EQ(w.building_types()[i].name, tables.types[i].name);
  // The Smeltery and the Ore Mill bring a free harvester; nothing else does.
  const std::vector<std::int32_t> refineries{type_index(tables, "GAREFN"), type_index(tables, "NAREFN")};
  EXPECT_EQ(w.refinery_types_, refineries);
  EXPECT_LT(refineries[0], refineries[1]);
  EXPECT_EQ(w.ore_value_ore_, 25);
  EXPECT_EQ(w.ore_value_gems_, 50);
  EXPECT_EQ(w.growth_interval_, 300.0);
  EXPECT_EQ(w.growth_pct_, 0.02);
  EXPECT_EQ(w.spread_pct_, 0.02);
  EXPECT_EQ(w.ore_.growth_frames_, 450);
  EXPECT_EQ(w.ore_.spread_frames_, 900);
  EXPECT_EQ(w.purifier_bonus_, 0.25);
  EXPECT_EQ(w.harvest_scan_, (qv7engine::HarvestScan{24, 6}));
  // RepairPercent=15% and RefundPercent=50% read as their leading numbers; the Allied survivor
  // divisor is written out, the other two keep their defaults.
  EXPECT_EQ(w.repair_rules_, (qv7engine::RepairSellRules{8, 0.15, 0.016, 0.5, 0.016, 500, 250, 750}));
}

TEST_F(EconMatch, AHouseBuildsItsBaseHarvestsAndLaunchesATank) {
  const MatchLog log = play();
  // Every structure is finished and paid for, then placed and built up.
  EXPECT_GT(log.power_ready, 0);
  EXPECT_GT(log.power_complete, log.power_ready);
  EXPECT_GT(log.refinery_ready, log.power_complete);
  EXPECT_GT(log.refinery_complete, log.refinery_ready);
  EXPECT_GT(log.factory_ready, log.refinery_complete);
  EXPECT_GT(log.factory_complete, log.factory_ready);
  // Build time: cost x BuildSpeed (.7) x 0.9 frames, in 54 steps.
  EXPECT_NEAR(log.power_ready, 600 * 0.7 * 0.9, 54);
  // The Dynamo makes 100; the Smeltery draws 40, the Motor Works 30.
  EXPECT_EQ(log.after_power.output, 100);
  EXPECT_EQ(log.after_power.drain, 0);
  EXPECT_EQ(log.after_refinery.output, 100);
  EXPECT_EQ(log.after_refinery.drain, 40);
  EXPECT_EQ(log.after_factory.output, 100);
  EXPECT_EQ(log.after_factory.drain, 70);
  EXPECT_FALSE(log.low_power_at_end);

  // The refinery's free harvester brought ore and gems, worth 25 and 50 a bale.
  ASSERT_GE(log.harvester, 0);
  EXPECT_GT(log.first_income, log.refinery_complete);
  EXPECT_GT(log.max_ore_load, 0);
  EXPECT_GT(log.max_gem_load, 0);
  EXPECT_GT(log.income, 0);
  EXPECT_EQ(std::fmod(log.income, 25.0), 0.0);
  EXPECT_GT(log.wallet_at_first_income, log.wallet_before_first_income);
  // The refinery's price leaves out its free harvester (2000 - 1400). Every credit spent or
  // earned went through the wallet.
  EXPECT_EQ(log.spent, 600 + 600 + 2000 + 700);
  EXPECT_NEAR(log.wallet_at_end, log.money - log.spent + log.income, 1e-6);

  // The tank left the factory and the stolen technology opened the ram.
  EXPECT_GT(log.tank_launched, log.factory_complete);
  EXPECT_GE(log.tank, 0);
  EXPECT_EQ(log.tank_type, "MTNK");
  EXPECT_EQ(log.tank_owner, kHouse);
  // It cleared the factory's door and stands close by.
  EXPECT_GE(log.tank_distance, 1);
  EXPECT_LE(log.tank_distance, 3);
  EXPECT_FALSE(log.stolen_unit_before);
  EXPECT_TRUE(log.stolen_unit_after);
}

TEST_F(EconMatch, TwoRunsEndInTheSameWorld) {
  const MatchLog first = play();
  const MatchLog second = play();
  EXPECT_EQ(second.power_complete, first.power_complete);
  EXPECT_EQ(second.refinery_complete, first.refinery_complete);
  EXPECT_EQ(second.factory_complete, first.factory_complete);
  EXPECT_EQ(second.first_income, first.first_income);
  EXPECT_EQ(second.tank_launched, first.tank_launched);
  EXPECT_EQ(second.income, first.income);
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.digest, first.digest);
}

}  // namespace econ_match_test

// Crates in a skirmish on the game folder's default map: the folder's crate rules and crate
// units switch crates on at set-up, the start forces drive onto crates of every kind the World
// carries out, and two launches with the same crate seed lay and pay the same crates.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/crate.h"
#include "engine/world/world.h"
#include "engine/save/sync_hash.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/rules/p5_features.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/rules/unit_resolve.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/unit_art.h"

namespace crates_match_test {

using namespace qv7gamedata;
using qv7engine::CrateEvent;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::World;

constexpr int kFrames = 300;
// Dealt out in turn to the crates the test places itself, so the order matters: six successful
// placements use the first six kinds, money to firepower, and a ninth would start again at money.
constexpr int kKinds[] = {qv7engine::kPowerupMoney,   qv7engine::kPowerupUnit,
                          qv7engine::kPowerupArmor,   qv7engine::kPowerupSpeed,
                          qv7engine::kPowerupVeteran, qv7engine::kPowerupFirepower,
                          qv7engine::kPowerupReveal,  qv7engine::kPowerupHealBase};

// What one run leaves behind, copied out by value so that two runs can be compared after their
// Worlds are destroyed.
struct Played {
  std::vector<qv7engine::Crate> start_crates;
  std::vector<CrateEvent> events;
  std::vector<std::string> granted;  // types of the units crates added
  qv7engine::CrateRules rules;
  std::size_t pool = 0;
  std::uint32_t seed = 0;
  int placed = 0;
  std::uint64_t digest = 0;
};

class CratesMatch : public qv7gamedata::MatchSuite {
 protected:
  // Fills only the name, the kind number (0 for the infantry here, 1 for the vehicles) and the
  // combat values resolved from the rules; the other fields keep their defaults.
  static qv7engine::UnitTypeDef roster_entry(const qv7assets::Rules& rules, const char* id,
                                             std::uint8_t kind) {
    qv7engine::UnitTypeDef d;
    d.name = id;
    d.kind = kind;
    d.combat = qv7engine::resolve_combat_unit(rules, id).combat;
    return d;
  }

  // Launches a fresh World, records the crates laid at set-up, then adds crates in front of the
  // start units and steps the match. An override of -1 leaves the default seed in use, and any
  // other value tested here becomes the seed.
  static Played play(std::int64_t seed_override) {
    const qv7assets::MixFile main =
        qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
    qv7engine::Assets assets = qv7engine::load_assets(
        folder(), main, {qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""});
    const qv7assets::Rules rules = qv7assets::Rules::load(folder_rules());
    const qv7engine::UnitAssets art = qv7gamedata::folder_unit_assets(folder(), main);
    qv7engine::BuildingAssets buildings = qv7gamedata::folder_building_assets(folder(), rules, battle().art);

    SkirmishConfig cfg;
    // Two human slots and one computer slot. The start count of two crates expected below rests on
    // the two humans, so changing these flags changes that count.
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 SkirmishSlot{1, 1, "Russians", -1, true, false, 1},
                 SkirmishSlot{0, 2, "", -1, true, true, 2}};
    cfg.unit_count = 6;
    cfg.crates = true;
    auto w = std::make_unique<World>(
        qv7engine::launch_skirmish(cfg, assets, art, buildings, rules, &folder_rules(), nullptr));
    const std::vector<std::vector<qv7engine::UnitTypeDef>> rosters = {
        {roster_entry(rules, "E1", 0), roster_entry(rules, "MTNK", 1),
         roster_entry(rules, "FV", 1)},
        {roster_entry(rules, "E2", 0), roster_entry(rules, "HTNK", 1)}};
    // The override is a global, so it is set just before the call that seeds the crates and put
    // back to -1 right after, or a later run in the same process would inherit it.
    qv7engine::g_crate_seed_override = seed_override;
    qv7engine::enable_p5_features(*w, rules, buildings, cfg, rosters);
    qv7engine::g_crate_seed_override = -1;

    Played out;
    out.seed = qv7engine::g_crate_seed_used;
    out.rules = w->crate_rules_;
    out.pool = w->crate_pool_.size();
    // A cell_x of -1 marks an empty slot. The copy is taken before the test places crates of its
    // own, so it holds only what the seed laid.
    for (const qv7engine::Crate& c : w->crates_)
      if (c.cell_x != -1) out.start_crates.push_back(c);

    // Each ground unit of the start forces gets a crate of its own two cells east and drives
    // onto it.
    const std::size_t start_units = w->units().size();
    int k = 0;
    for (std::size_t i = 0; i < start_units; ++i) {
      const qv7engine::Unit& u = w->units()[i];
      if (!u.alive_not_dying() || u.flier || w->is_mcv(static_cast<int>(i))) continue;
      // The first empty slot has to be found before place_crate fills it; searched for afterwards,
      // the loop would pass the new crate and stop at a later slot. The index is used only once
      // the placement has succeeded.
      std::size_t slot = 0;
      while (slot < w->crates_.size() && w->crates_[slot].cell_x != -1) ++slot;
      const int kind = kKinds[static_cast<std::size_t>(k) % std::size(kKinds)];
      // A refused placement does not advance k, so the next unit is offered the same kind: if the
      // third kind, armor, is refused for one unit, the following unit tries armor again and no
      // kind is skipped.
      if (!w->place_crate(u.cell_x + 2, u.cell_y, kind)) continue;
      ++k;
      // The target is read back from the crate, so the unit drives to the cell the crate records
      // and not to an assumed one.
      w->order_unit_move(static_cast<int>(i), w->crates_[slot].cell_x, w->crates_[slot].cell_y);
    }
    out.placed = k;
    for (int f = 0; f < kFrames; ++f) {
      w->step(kMatchDt);
      // Events are drained after every step, which keeps them in frame order for the comparison
      // between runs.
      for (const CrateEvent& e : w->take_crate_events()) {
        out.events.push_back(e);
        // The meaning of value depends on the kind: for a unit crate that added a unit it is an
        // index into units(), while for money it is the amount. Both conditions must hold before
        // it is used as an index.
        if (e.applied == qv7engine::kPowerupUnit && e.affected == 1)
          out.granted.push_back(w->units()[static_cast<std::size_t>(e.value)].type_name);
      }
    }
    out.digest = qv7engine::save::world_sync_hash(*w, nullptr);
    return out;
  }
};

TEST_F(CratesMatch, UnitsCollectCratesOfSeveralKindsTheSameWayTwice) {
  const Played first = play(-1);
  // The folder's rules: one to six crates, two humans, so two at the start.
  EXPECT_EQ(first.rules.min_crates, 1);
  EXPECT_EQ(first.rules.max_crates, 6);
  EXPECT_EQ(first.rules.radius, 640);
  EXPECT_EQ(first.rules.regen, 2.0);
  EXPECT_EQ(first.rules.powerups[qv7engine::kPowerupSpeed],
            (qv7engine::PowerupDef{10, "SPEED", true, 1.25}));
  EXPECT_EQ(first.start_crates.size(), 2u);
  EXPECT_EQ(first.pool, 2u);  // the two crate tanks, not the infantry or the carrier
  EXPECT_EQ(first.seed, 0x51563752u);

  // Stops the test here if too few crates were placed, since the counts of events and kinds below
  // need at least six.
  ASSERT_GE(first.placed, 6);
  std::set<int> kinds;
  for (const CrateEvent& e : first.events) {
    kinds.insert(e.applied);
    EXPECT_GE(e.house, 0);
    if (e.applied == qv7engine::kPowerupMoney) {
      EXPECT_GE(e.value, 1500);
      EXPECT_LE(e.value, 2400);
    }
  }
  EXPECT_GE(first.events.size(), 6u);
  // Six placed crates carry six different kinds, so asking for five leaves room for one kind to be
  // missing among those applied.
  EXPECT_GE(kinds.size(), 5u);
  EXPECT_TRUE(kinds.count(qv7engine::kPowerupMoney));
  EXPECT_TRUE(kinds.count(qv7engine::kPowerupUnit));
  for (const std::string& t : first.granted) EXPECT_TRUE(t == "MTNK" || t == "HTNK") << t;

  const Played second = play(-1);
  // The start crates check the laying, the events check the collecting and its payouts, and the
  // digest compares the state of the two Worlds after the last frame.
  EXPECT_EQ(second.start_crates, first.start_crates);
  EXPECT_EQ(second.events, first.events);
  EXPECT_EQ(second.digest, first.digest);
}

// The same override must repeat a run exactly, while the default seed must lay a different start
// set. The last check compares only start crates, which are recorded before any unit moves.
TEST_F(CratesMatch, TheSeedOverrideLaysOtherCrates) {
  const Played seven = play(7);
  EXPECT_EQ(seven.seed, 7u);
  const Played again = play(7);
  EXPECT_EQ(again.start_crates, seven.start_crates);
  EXPECT_EQ(again.digest, seven.digest);
  EXPECT_NE(seven.start_crates, play(-1).start_crates);
}

}  // namespace crates_match_test

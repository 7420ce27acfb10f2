// A skirmish of four computer houses (easy, medium, brutal and one more) on the game folder's
// default map, driven only by the launch and the World's step: the houses read the folder's AI
// data, build their bases, form teams and attack until one is left; two runs play the same match.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "engine/world/world_digest.h"
#include "game/game_data_access.h"
#include "game/map_bundle.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish_launch.h"
#include "tests/gamedata/econ_wiring.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/unit_art.h"

namespace {

using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::World;

constexpr double kDt = 1.0 / 15;
// The match ends well before this; the sanitizer build, twenty times slower, plays a prefix.
#if defined(QV7_SANITIZED)
constexpr int kFrameCap = 3000;
#else
constexpr int kFrameCap = 36000;
#endif

// The match's rules: the folder's, with the heavy cannon firing the armour-piercing shells the
// match was tuned with (the folder's sabot shells, 22 instead of 27 against infantry, leave
// the four houses without a winner by the cap).
const qv7gamedata::GorgeBattleRules& ai_match_rules() {
  static const qv7gamedata::GorgeBattleRules crafted = [] {
    std::string text = qv7gamedata::rules_ini();
    const std::size_t section = text.find("[HeavyCannon]");
    const std::size_t key = text.find("Warhead=Sabot", section);
    if (section != std::string::npos && key != std::string::npos) text.replace(key, 13, "Warhead=AP");
    qv7gamedata::GorgeBattleRules r;
    r.rules_ini = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse(text));
    r.art_ini = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse(qv7gamedata::art_ini()));
    r.rules = qv7assets::Rules::load(*r.rules_ini);
    r.art = qv7assets::Art::load(*r.art_ini);
    return r;
  }();
  return crafted;
}

struct AiPlayed {
  std::string log;
  int buildings_placed = 0;  // by the computer houses
  int teams_created = 0;
  int attackers = 0;  // team members that had a target at some frame
  int end_frame = -1;  // the frame at which the match ended, -1 when it ran to the cap
  int winner = -1;
  std::uint64_t digest = 0;
};

class AiMatch : public qv7gamedata::MatchSuite {
 protected:
  static AiPlayed play() {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
    qv7engine::Assets assets =
        qv7engine::load_assets(folder(), main, {qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""});
    const qv7assets::Rules& rules = ai_match_rules().rules;
    const qv7engine::UnitAssets art = qv7gamedata::folder_unit_assets(folder(), main);
    qv7engine::BuildingAssets buildings = qv7gamedata::launch_building_assets(ai_match_rules());
    // The generic prerequisite groups, as the sidebar's loader reads them.
    for (const auto& [key, group] : {std::pair{"POWER", "Power"}, std::pair{"BARRACKS", "Barracks"},
                                     std::pair{"PROC", "Proc"}, std::pair{"FACTORY", "Factory"},
                                     std::pair{"RADAR", "Radar"}, std::pair{"TECH", "Tech"}})
      buildings.prereq_groups.emplace_back(key, rules.prerequisite_group(group));
    qv7engine::UnitRoster roster;
    for (const char* country : {"Americans", "Russians"})
      for (qv7engine::UnitTypeDef& u : qv7gamedata::econ_unit_roster(ai_match_rules(), country))
        if (std::none_of(roster.types.begin(), roster.types.end(),
                         [&](const qv7engine::UnitTypeDef& r) { return r.name == u.name; }))
          roster.types.push_back(std::move(u));
    const qv7assets::Ini aimd = qv7engine::load_aimd_or_empty(folder());

    SkirmishConfig cfg;
    const int difficulty[] = {0, 1, 2, 1};
    for (int i = 0; i < 4; ++i)
      cfg.slots.push_back(
          SkirmishSlot{i % 2, i, i % 2 == 0 ? "Americans" : "Russians", -1, true, true, difficulty[i]});
    cfg.unit_count = 4;
    cfg.credits = 10000;
    cfg.has_map_file = true;

    AiPlayed out;
    const qv7engine::SkirmishAiData ai{&roster, &aimd};
    testing::internal::CaptureStderr();
    auto w = std::make_unique<World>(
        qv7engine::launch_skirmish(cfg, assets, art, buildings, rules, ai_match_rules().rules_ini.get(), nullptr, &ai));
    out.log = testing::internal::GetCapturedStderr();
    std::vector<std::uint8_t> attacked;
    for (int f = 0; f < kFrameCap && out.end_frame < 0; ++f) {
      w->step(kDt);
      if (w->game_over_) out.end_frame = f;
      attacked.resize(w->units_.size(), 0);
      for (const qv7engine::HouseAiRec& rec : w->ai_houses_)
        for (const qv7engine::TeamInstance& t : rec.teams)
          for (std::int32_t m : t.members) {
            if (m < 0 || static_cast<std::size_t>(m) >= w->units_.size()) continue;
            const qv7engine::Unit& u = w->units_[static_cast<std::size_t>(m)];
            if (u.target_unit >= 0 || u.target_building >= 0) attacked[static_cast<std::size_t>(m)] = 1;
          }
    }
    for (const qv7engine::Building& b : w->buildings_) out.buildings_placed += b.ai_repairable ? 1 : 0;
    for (const qv7engine::HouseAiRec& rec : w->ai_houses_) out.teams_created += rec.teams_created;
    for (std::uint8_t a : attacked) out.attackers += a;
    out.winner = w->winning_team();
    out.digest = qv7engine::world_digest(*w);
    return out;
  }
};

TEST_F(AiMatch, FourComputerHousesBuildAttackAndLeaveOneWinnerTheSameWayEveryRun) {
  ASSERT_EQ(ai_match_rules().rules.weapon_warhead("HeavyCannon"), "AP");
  const AiPlayed first = play();
  EXPECT_NE(first.log.find("[ai] slot side=Allied country=Americans diff=0"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("[ai-team] aimd parsed: tf="), std::string::npos);
  EXPECT_NE(first.log.find("[ai-trigger] aimd triggers parsed="), std::string::npos);
  EXPECT_GT(first.buildings_placed, 8);
  EXPECT_GT(first.teams_created, 0);
#if !defined(QV7_SANITIZED)
  EXPECT_GT(first.attackers, 0);
  EXPECT_GT(first.end_frame, 0);
  EXPECT_GE(first.winner, 0);
#endif
  const AiPlayed second = play();
  EXPECT_EQ(second.end_frame, first.end_frame);
  EXPECT_EQ(second.winner, first.winner);
  EXPECT_EQ(second.digest, first.digest);
}

}  // namespace

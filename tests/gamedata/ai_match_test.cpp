// A skirmish of four computer houses (easy, medium, brutal and one more) on the game folder's
// four-player lake map, driven only by the launch, the World's step and real play's superweapon
// grants: the houses read the folder's AI data, build their bases, produce, form teams, fire
// their superweapons and attack until one is left; two runs play the same match.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/save/sync_hash.h"
#include "engine/world/world.h"
#include "tests/gamedata/ai_match.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/fixtures/log_capture.h"

namespace ai_match_test {

using qv7engine::World;

// The match ends well before this; the sanitizer build, twenty times slower, plays a prefix long
// enough for the first team (frame 3,499) and the first unit built (frame 3,607).
#if defined(QV7_SANITIZED)
constexpr int kFrameCap = 3700;
#else
constexpr int kFrameCap = 36000;
#endif

struct AiPlayed {
  std::string log;
  int buildings_placed = 0;    // by the computer houses
  int units_built = 0;         // units beyond those the launch placed
  int teams_created = 0;
  int attackers = 0;           // team members that had a target at some frame
  int superweapons_fired = 0;  // launches and activations, all by the computer houses
  int end_frame = -1;          // the frame at which the match ended, -1 when it ran to the cap
  int winner = -1;
  std::uint64_t digest = 0;
};

class AiMatch : public qv7gamedata::MatchSuite {
 protected:
  static AiPlayed play() {
    const std::unique_ptr<qv7gamedata::AiMatchTables> tables =
        qv7gamedata::load_ai_match_tables(folder(), folder_rules(), battle());
    AiPlayed out;
    qv7fixtures::capture_log();
    const std::unique_ptr<qv7gamedata::AiMatchRun> run = qv7gamedata::launch_ai_match(*tables);
    World* const w = run->world.get();
    out.log = qv7fixtures::captured_log();
    const std::size_t launched_units = w->units_.size();
    std::int32_t sw_seen = 0;
    std::vector<std::uint8_t> attacked;
    for (int f = 0; f < kFrameCap && out.end_frame < 0; ++f) {
      qv7gamedata::step_ai_match(*w, *tables);
      if (w->game_over_) out.end_frame = f;
      for (const qv7engine::SwEvent& e : w->an_.sw_events) {
        if (e.seq <= sw_seen) continue;
        sw_seen = e.seq;
        const auto kind = qv7engine::SwEventKind(e.kind);
        if (kind == qv7engine::SwEventKind::Launched || kind == qv7engine::SwEventKind::Activated)
          ++out.superweapons_fired;
      }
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
    out.units_built = static_cast<int>(w->units_.size()) - static_cast<int>(launched_units);
    for (std::uint8_t a : attacked) out.attackers += a;
    out.winner = w->winning_team();
    out.digest = qv7engine::save::world_sync_hash(*w, nullptr);
    return out;
  }
};

TEST_F(AiMatch, FourComputerHousesBuildAttackAndLeaveOneWinnerTheSameWayEveryRun) {
  const AiPlayed first = play();
  EXPECT_NE(first.log.find("[ai] slot side=Allied country=Americans diff=0"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("[ai-team] aimd parsed: tf="), std::string::npos);
  EXPECT_NE(first.log.find("[ai-trigger] aimd triggers parsed="), std::string::npos);
  EXPECT_GT(first.buildings_placed, 8);
  EXPECT_GT(first.units_built, 0);
  EXPECT_GT(first.teams_created, 0);
#if !defined(QV7_SANITIZED)
  EXPECT_GT(first.superweapons_fired, 0);
  EXPECT_GT(first.attackers, 0);
  EXPECT_GT(first.end_frame, 0);
  EXPECT_GE(first.winner, 0);
#endif
  const AiPlayed second = play();
  EXPECT_EQ(second.end_frame, first.end_frame);
  EXPECT_EQ(second.winner, first.winner);
  EXPECT_EQ(second.digest, first.digest);
}

}  // namespace ai_match_test

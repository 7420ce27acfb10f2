// A skirmish of four computer houses (easy, medium, brutal and one more) on the game folder's
// four-player lake map, driven only by the launch, the World's step and real play's superweapon
// grants: the houses read the folder's AI data, build their bases, produce, form teams, fire
// their superweapons and attack until one is left. The match is pinned: its winner, its length
// and the sync hash along the way are the same in every build and every run.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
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

// The match as the folder's rules and the computer players play it. The simulation
// computes the same bits under every compiler, and CI checks these pins in the plain build (gcc)
// and in the sanitizer build (clang), so any change here is a change to the rules, the AI or the
// simulation: the commit that makes it re-pins these values and says so. To re-pin, run
// `test_gamedata --gtest_filter=AiMatch.*` in both builds and take the values the failures print;
// the two builds must print the same, or the simulation has parted between the compilers.
// Re-pinned when the folder's repair cost fell to 15%, its yard and refinery came to leave
// survivors when sold and its two airstrip aircraft to carry one round: the computer players
// repair, sell and fly sorties with those values.
constexpr int kPinnedFrames = 24723;  // frames played when the match is over
constexpr int kPinnedWinner = 0;  // house 0, the easy one: no slot has a team
constexpr int kHashFrames[] = {5000, 15000};
// Then the hashes again when the folder's MultipleFactory became 0.8 (a house's second factory
// builds faster) and its AI data gained AT-PTECH (the Soviet houses raid an enemy's tech centre,
// and every computer house's trigger state holds the trigger's weight); frames and winner held.
// Then when the folder's structure list gained the civilian water tower, whose type the World's
// type table carries; frames and winner held.
// Then when the folder's arc pylon gained its charged second bolt with its Overpowerable flag
// reaching its type, and the spark trooper its pylon charge as a second weapon: the type table
// and the computer players' rosters carry both; frames and winner held.
// Then when the folder's armed types of both sides came to be marked selectable combatants: the
// type table carries the flag; frames and winner held.
// Then when the folder's shell warheads came to blow soldiers apart (death kind 3): a soldier
// they kill dies without a dying sequence; frames and winner held.
constexpr std::uint64_t kPinnedHashes[] = {0x3aa575a36b1836eaull, 0x5a58fd8faeaa1250ull};
constexpr std::uint64_t kPinnedEndHash = 0x4f48c52b00ef1fc3ull;

// The match ends well before this; a match that no longer ends fails instead of running on.
constexpr int kFrameCap = 36000;
// The second run in the same process shows that a match does not depend on what an earlier one
// left behind. It stops at the second hash, well past the first attacks and superweapons (frames
// 4,702 and 7,357 of the pinned match): the pins hold the rest, and a second whole match would
// double the test's time, over ten seconds a match in the sanitizer build.
constexpr int kRepeatFrames = kHashFrames[1];

struct AiPlayed {
  std::string log;
  int buildings_placed = 0;    // by the computer houses
  int units_built = 0;         // units beyond those the launch placed
  int teams_created = 0;
  int attackers = 0;           // team members that had a target at some frame
  int superweapons_fired = 0;  // launches and activations, all by the computer houses
  int frames = 0;              // frames played
  bool over = false;
  int winner = -1;
  std::uint64_t hashes[std::size(kHashFrames)] = {};  // after each of kHashFrames, 0 if not reached
  std::uint64_t end_hash = 0;
};

class AiMatch : public qv7gamedata::MatchSuite {
 protected:
  // Plays until the match is over or `frame_limit` frames have been played.
  static AiPlayed play(int frame_limit) {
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
    while (out.frames < frame_limit && !out.over) {
      qv7gamedata::step_ai_match(*w, *tables);
      ++out.frames;
      out.over = w->game_over_;
      for (std::size_t i = 0; i < std::size(kHashFrames); ++i)
        if (out.frames == kHashFrames[i]) out.hashes[i] = qv7engine::save::world_sync_hash(*w, nullptr);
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
    out.end_hash = qv7engine::save::world_sync_hash(*w, nullptr);
    return out;
  }
};

TEST_F(AiMatch, FourComputerHousesBuildAttackAndLeaveThePinnedWinnerTheSameWayEveryRun) {
  const AiPlayed first = play(kFrameCap);
  EXPECT_NE(first.log.find("[ai] slot side=Allied country=Americans diff=0"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("[ai-team] aimd parsed: tf="), std::string::npos);
  EXPECT_NE(first.log.find("[ai-trigger] aimd triggers parsed="), std::string::npos);
  EXPECT_GT(first.buildings_placed, 8);
  EXPECT_GT(first.units_built, 0);
  EXPECT_GT(first.teams_created, 0);
  EXPECT_GT(first.superweapons_fired, 0);
  EXPECT_GT(first.attackers, 0);
  EXPECT_TRUE(first.over) << "no winner after " << first.frames << " frames";
  EXPECT_EQ(first.frames, kPinnedFrames);
  EXPECT_EQ(first.winner, kPinnedWinner);
  for (std::size_t i = 0; i < std::size(kHashFrames); ++i)
    EXPECT_EQ(first.hashes[i], kPinnedHashes[i])
        << "sync hash after " << kHashFrames[i] << " frames: 0x" << std::hex << first.hashes[i];
  EXPECT_EQ(first.end_hash, kPinnedEndHash) << "sync hash at the end: 0x" << std::hex << first.end_hash;

  const AiPlayed repeat = play(kRepeatFrames);
  EXPECT_EQ(repeat.frames, kRepeatFrames);
  for (std::size_t i = 0; i < std::size(kHashFrames); ++i)
    EXPECT_EQ(repeat.hashes[i], first.hashes[i]) << "after " << kHashFrames[i] << " frames";
}

}  // namespace ai_match_test

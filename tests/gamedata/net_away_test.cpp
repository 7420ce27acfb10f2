// A network player who sends the program to the background is away, not gone: the peers are
// told and wait, coming back is announced, and an absence longer than the others wait ends
// the match for the one who left. Offline the same event pauses and saves; here it must not.

#include <filesystem>

#include "play/probe.h"
#include "tests/gamedata/net_match.h"

namespace net_away_test {

using net_match_test::NetMatch;
using net_match_test::net_match_posted;
using qv7engine::GameScene;
using qv7engine::InputEvent;

class NetAway : public net_match_test::NetMatchSuite {};

void net_away_send(GameScene& s, int kind, bool touch = false, int x = 0, int y = 0) {
  InputEvent ev;
  ev.kind = kind;
  ev.touch = touch;
  ev.x = x;
  ev.y = y;
  s.handle(ev);
}

// Rounds until the first scene's view of the second player's absence is as wanted.
void net_away_until(NetMatch& m, bool away) {
  for (int r = 0; r < 50 && m.scenes[0]->away_players().empty() == away; ++r) m.round({0, 1});
}

double net_away_notices(GameScene& s) {
  qv7play::Probe probe;
  s.play_probe(probe);
  return probe.num("net_away");
}

TEST_F(NetAway, TheBackgroundSendsAwayWithoutPausingOrSavingAndTheForegroundSendsBack) {
  NetMatch m(2);
  m.play({0, 1}, 5);
  GameScene& bob = *m.scenes[1];
  const std::filesystem::path autosave = std::filesystem::path(qv7engine::save_games_dir()) / "AUTOSAVE.SAV";
  std::filesystem::remove(autosave);

  net_away_send(bob, qv7engine::kEvBackground);
  EXPECT_TRUE(bob.away());
  net_away_send(bob, qv7engine::kEvBackground);  // a second one changes nothing
  EXPECT_FALSE(bob.menu_open()) << "a network match does not pause for one player";
  EXPECT_FALSE(std::filesystem::exists(autosave)) << "a network match cannot be resumed from a save";
  net_away_until(m, true);
  ASSERT_EQ(m.scenes[0]->away_players().size(), 1u);
  EXPECT_TRUE(net_match_posted(*m.scenes[0], "Bob paused the game (app in the background)."));
  const double away_notices = net_away_notices(*m.scenes[0]);
  EXPECT_GE(away_notices, 1);

  m.clock += 4000;
  net_away_send(bob, qv7engine::kEvForeground);
  EXPECT_FALSE(bob.away());
  EXPECT_FALSE(bob.net_ended());
  const qv7::net::WaitTimeouts limits = qv7::net::wait_timeouts(bob.net_play()->game->mode());
  EXPECT_EQ(bob.hold_until_ms(), std::uint64_t{m.clock} + 16u * std::uint64_t(limits.slow_floor));
  net_away_until(m, false);
  EXPECT_TRUE(m.scenes[0]->away_players().empty());
  EXPECT_TRUE(net_match_posted(*m.scenes[0], "Bob is back."));
  EXPECT_GT(net_away_notices(*m.scenes[0]), away_notices) << "the notice of coming back counts too";
  const std::uint32_t at = bob.logic_frame();
  m.play({0, 1}, at + 10);
  EXPECT_GE(bob.logic_frame(), at + 10) << "the match goes on after the absence";
}

TEST_F(NetAway, AnAbsenceLongerThanThePeersWaitRemovesThePlayer) {
  NetMatch m(2);
  m.play({0, 1}, 5);
  GameScene& bob = *m.scenes[1];
  const qv7::net::WaitTimeouts limits = qv7::net::wait_timeouts(bob.net_play()->game->mode());
  const std::uint64_t allowed = 16u * (std::uint64_t(limits.give_up) + 6250u);
  net_away_send(bob, qv7engine::kEvBackground);
  m.clock += std::uint32_t(allowed) + 1000;
  testing::internal::CaptureStderr();
  net_away_send(bob, qv7engine::kEvForeground);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(bob.net_ended());
  EXPECT_EQ(bob.net_end_title(), "Removed from the game");
  EXPECT_EQ(bob.net_end_text(), "You were away for " + std::to_string((allowed + 1000) / 1000) +
                                    " s; the other players waited " + std::to_string(allowed / 1000) +
                                    " s and continued without you.");
  EXPECT_NE(err.find("[net] away " + std::to_string(allowed + 1000) + " ms > " + std::to_string(allowed) +
                     " ms: removed"),
            std::string::npos)
      << err;
}

// After a touch session the system replays mouse events at stale points: for a moment they do
// not move the pointer, then a real mouse takes over again.
TEST_F(NetAway, MouseEventsWaitOutTheGraceTimeAfterATouchSessionComesBack) {
  NetMatch m(2);
  GameScene& ann = *m.scenes[0];
  net_away_send(ann, qv7engine::kEvMouseDown, true, 200, 200);
  EXPECT_FALSE(ann.pointer_known());
  net_away_send(ann, qv7engine::kEvBackground);
  net_away_send(ann, qv7engine::kEvForeground);
  net_away_send(ann, qv7engine::kEvMouseMove, false, 300, 300);
  EXPECT_FALSE(ann.pointer_known()) << "a mouse event within the grace time is not recorded";
  m.clock += 1500;
  net_away_send(ann, qv7engine::kEvMouseMove, false, 300, 300);
  EXPECT_TRUE(ann.pointer_known());

  // A mouse user coming back has no grace time.
  NetMatch m2(2);
  GameScene& bob = *m2.scenes[1];
  net_away_send(bob, qv7engine::kEvMouseMove, false, 100, 100);
  net_away_send(bob, qv7engine::kEvBackground);
  net_away_send(bob, qv7engine::kEvForeground);
  net_away_send(bob, qv7engine::kEvMouseMove, false, 120, 120);
  EXPECT_TRUE(bob.pointer_known());
}

// The match's clocks are 64 bits wide: a match that runs while a 32-bit millisecond count
// wraps (after 49.7 days) keeps its absences, its waits and its mouse as before.
TEST_F(NetAway, AnAbsenceAcrossTheWrapOf32BitMillisecondsIsKeptToItsTime) {
  NetMatch::Options o;
  o.start_ms = (1ull << 32) - 3000;
  NetMatch m(2, o);
  m.play({0, 1}, 5);
  ASSERT_LT(m.clock, 1ull << 32);
  GameScene& ann = *m.scenes[0];
  GameScene& bob = *m.scenes[1];

  // Bob goes away before the wrap and comes back after it, four seconds later.
  net_away_send(bob, qv7engine::kEvBackground);
  net_away_until(m, true);
  ASSERT_EQ(ann.away_players().size(), 1u);
  EXPECT_GT(ann.away_players()[0].second, 1ull << 32) << "the deadline lies beyond the wrap";
  m.clock += 4000;
  ASSERT_GT(m.clock, 1ull << 32);
  net_away_send(bob, qv7engine::kEvForeground);
  EXPECT_FALSE(bob.net_ended()) << "four seconds away are four seconds";
  net_away_until(m, false);
  EXPECT_TRUE(ann.away_players().empty());
  const std::uint32_t at = bob.logic_frame();
  m.play({0, 1}, at + 10);
  EXPECT_GE(bob.logic_frame(), at + 10) << "the match goes on after the wrap";

  // Bob away once more, and never back: his 90 seconds end on time.
  net_away_send(bob, qv7engine::kEvBackground);
  net_away_until(m, true);
  ASSERT_EQ(ann.away_players().size(), 1u);
  const std::uint64_t deadline = ann.away_players()[0].second;
  EXPECT_LE(deadline, m.clock + 90000);
  EXPECT_GT(deadline, m.clock + 89000);
  m.clock = deadline;
  m.round({0});
  EXPECT_TRUE(ann.away_players().empty()) << "the wait ends with the deadline";

  // Ann's own absence across the wrap: her mouse is back after its grace time.
  NetMatch::Options late;
  late.start_ms = (1ull << 32) - 700;
  NetMatch m2(2, late);
  GameScene& cyd = *m2.scenes[0];
  net_away_send(cyd, qv7engine::kEvMouseDown, true, 200, 200);
  net_away_send(cyd, qv7engine::kEvBackground);
  net_away_send(cyd, qv7engine::kEvForeground);
  net_away_send(cyd, qv7engine::kEvMouseMove, false, 300, 300);
  EXPECT_FALSE(cyd.pointer_known());
  m2.clock += 1500;
  ASSERT_GT(m2.clock, 1ull << 32);
  net_away_send(cyd, qv7engine::kEvMouseMove, false, 300, 300);
  EXPECT_TRUE(cyd.pointer_known()) << "the grace time ends across the wrap";
}

}  // namespace net_away_test

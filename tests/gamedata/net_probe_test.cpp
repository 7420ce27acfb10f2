// The network keys of the in-game probe: none at all in a skirmish; in a network match of
// scenes over the in-process hub, the lockstep's pace, the players' entries, who may still give
// up to watch, and what a player who gave up and watches on may still do.
#include <cstdio>
#include <memory>
#include <string>

#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/net_match.h"

namespace net_match_test {

class NetProbe : public NetMatchSuite {
 protected:
  // Gives up through the in-game menu's Observe, as the player would.
  static void observe(GameScene& s) {
    net_menu_key(s, qv7engine::kKeyEscape);
    net_menu_click(s, "menu:ABORT MISSION");
    net_menu_click(s, "menu:OBSERVE");
  }

  static void send_chat(GameScene& s, int open_key, const char* words) {
    net_menu_key(s, open_key);
    qv7engine::InputEvent text;
    text.kind = qv7engine::kEvText;
    std::snprintf(text.text, sizeof text.text, "%s", words);
    s.handle(text);
    net_menu_key(s, qv7engine::kKeyEnter);
  }
};

TEST_F(NetProbe, ASkirmishHasNoNetworkKeys) {
  const std::unique_ptr<GameScene> scene = qv7gamedata::quiet_duel_scene();
  qv7play::Probe probe;
  scene->play_probe(probe);
  for (const char* key : {"net", "sim_frame", "observer", "can_observe", "chat_blocked", "radar_on", "explored_pct"})
    EXPECT_EQ(probe.nums.count(key), 0u) << key;
  for (const char* key : {"mode_rules", "net_end_title", "dip_last"}) EXPECT_EQ(probe.texts.count(key), 0u) << key;
}

TEST_F(NetProbe, ThePlayersOfATwoHumanMatchAndTheLastOneLeftPlaying) {
  NetMatch m(2);
  m.play({0, 1}, 10);
  GameScene& ann = *m.scenes[0];
  // A player entry without a house reads its outcome as 0.
  ann.net_play()->players.push_back(NetPlayer{9, -1, true, "", 0});
  qv7play::Probe p = net_menu_probe(ann);
  EXPECT_EQ(p.num("net"), 1);
  EXPECT_GE(p.num("sim_frame"), 10);
  EXPECT_EQ(p.num("net_players"), 2);
  EXPECT_EQ(p.num("net_left"), 0);
  EXPECT_EQ(p.num("net_end"), 0);
  EXPECT_GT(p.num("net_fsr"), 0);
  EXPECT_EQ(p.num("net_hash"), static_cast<double>(ann.net_play()->game->last_crc()));
  ASSERT_EQ(p.nums.count("net_house_out(-1)"), 1u);
  EXPECT_EQ(p.num("net_house_out(-1)"), 0);
  EXPECT_EQ(p.texts["player_name(0)"], "Ann");
  EXPECT_EQ(p.texts["player_name(2)"], "Computer");
  EXPECT_EQ(p.num("ally_view(0)"), 1);
  EXPECT_EQ(p.num("beacon_visible(0)"), 1);
  EXPECT_EQ(p.num("beacon_visible(1)"), 0);
  EXPECT_EQ(p.num("listener(1)"), 1);
  EXPECT_EQ(p.num("can_observe"), 1);
  EXPECT_GT(p.num("explored_pct"), 0);
  EXPECT_LE(p.num("explored_pct"), 100);
  ann.net_play()->players.pop_back();

  // With Bob beaten, Ann is the only human still playing: she may not give up to watch.
  qv7engine::World& w = ann.world();
  ASSERT_GT(w.house_defeated_.size(), 1u);
  w.house_defeated_[1] = 1;
  p = net_menu_probe(ann);
  EXPECT_EQ(p.num("defeated(1)"), 1);
  EXPECT_EQ(p.num("game_over"), 0);
  EXPECT_EQ(p.num("net_house_out(0)"), 0);
  EXPECT_EQ(p.num("can_observe"), 0);
  w.house_defeated_[1] = 0;
}

TEST_F(NetProbe, ADefeatedHumanWatchesOnWithTheRadarAndMayOnlyChatToAll) {
  NetMatch m(3);
  m.play({0, 1, 2}, 10);
  GameScene& cyd = *m.scenes[2];
  qv7play::Probe p = net_menu_probe(cyd);
  EXPECT_EQ(p.num("observer"), 0);
  EXPECT_EQ(p.num("can_observe"), 1);
  EXPECT_EQ(p.num("chat_blocked"), 0);

  observe(cyd);
  m.play({0, 1, 2}, 60);
  ASSERT_TRUE(cyd.observer());
  p = net_menu_probe(cyd);
  EXPECT_EQ(p.num("observer"), 1);
  EXPECT_EQ(p.num("radar_on"), 1);
  EXPECT_EQ(p.num("defeated(2)"), 1);
  EXPECT_EQ(p.num("can_observe"), 0);
  // The two still playing may each still give up and watch.
  EXPECT_EQ(net_menu_probe(*m.scenes[0]).num("can_observe"), 1);

  // A line to the allies is refused (the observer has none among the players), one to all
  // goes out.
  send_chat(cyd, qv7engine::kKeyBackspace, "psst");
  p = net_menu_probe(cyd);
  EXPECT_EQ(p.num("chat_mode"), 2);
  EXPECT_EQ(p.num("chat_blocked"), 1);
  EXPECT_EQ(p.num("chat_sent"), 0);
  EXPECT_EQ(p.num("net_chat_open"), 0);
  send_chat(cyd, qv7engine::kKeyEnter, "gg");
  p = net_menu_probe(cyd);
  EXPECT_EQ(p.num("chat_blocked"), 1);
  EXPECT_EQ(p.num("chat_sent"), 1);
  EXPECT_EQ(p.num("chat_last_to"), 2);
  net_match_same_hashes(m, 0, 2);
}

}  // namespace net_match_test

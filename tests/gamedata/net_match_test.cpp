// Network matches of in-game scenes on the game folder: several scenes in one process, each
// handed its network game as the lobby hands it, play one skirmish over an in-process hub that
// loses, repeats and delays datagrams, and keep the same World every frame. Players chat,
// place beacons, leave, and go out of sync.

#include "tests/gamedata/net_match.h"

namespace net_match_test {

TEST_F(NetMatchSuite, ThreeScenesPlayInStepOverALossyHub) {
  NetMatch m(3);
  m.hub.set_loss(0.05);
  m.hub.set_duplicate(0.05);
  m.hub.set_delay(0, 90);
  // A stranger on the hub sends the first player datagrams; none of them may count.
  LoopbackHub::Endpoint& stranger = m.hub.create(PeerAddr{NetAddr{0x7F000009u, 6000}, 0});
  const std::vector<std::uint8_t> junk(64, 0x5A);
  m.round({0, 1, 2});
  for (int k = 0; k < 20; ++k) stranger.send(net_match_addr(0), junk.data(), junk.size());
  m.play({0, 1, 2}, kFrames);
  for (std::size_t i = 0; i < 3; ++i) {
    const GameScene& s = *m.scenes[i];
    ASSERT_GE(s.logic_frame(), kFrames) << "house " << i << ": " << s.net_end_title() << " " << s.net_end_text();
    EXPECT_FALSE(s.net_ended());
    EXPECT_GT(s.sync_hashes(), 0);
  }
  net_match_same_hashes(m, 0, 1);
  net_match_same_hashes(m, 0, 2);
  EXPECT_GT(m.hub.dropped(), 0u);
  // Every player's orders reached every World: each construction vehicle unpacked everywhere.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(m.scenes[i]->recorded_commands(), m.scenes[0]->recorded_commands());
  EXPECT_GE(m.scenes[0]->recorded_commands(), 6u);
  EXPECT_TRUE(net_match_posted(*m.scenes[0], "waiting for every player to finish loading"));
}

// Its own suite, so that the long match runs apart from the short ones.
class NetMatchLong : public NetMatchSuite {};

TEST_F(NetMatchLong, ThreeScenesPlayInStepForThousandsOfFramesOverALossyHub) {
  NetMatch m(3);
  m.hub.set_loss(0.05);
  m.hub.set_duplicate(0.05);
  m.hub.set_delay(0, 90);
  m.play({0, 1, 2}, kLongFrames);
  for (std::size_t i = 0; i < 3; ++i) {
    const GameScene& s = *m.scenes[i];
    ASSERT_GE(s.logic_frame(), kLongFrames) << "house " << i << ": " << s.net_end_title() << " " << s.net_end_text();
    EXPECT_FALSE(s.net_ended());
    // A checksum went out for every frame begun, and every peer compared it.
    EXPECT_GE(s.sync_hashes(), static_cast<int>(s.logic_frame())) << "house " << i;
    EXPECT_LE(s.sync_hashes(), static_cast<int>(s.logic_frame()) + 1) << "house " << i;
  }
  net_match_same_hashes(m, 0, 1);
  net_match_same_hashes(m, 0, 2);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(m.scenes[i]->recorded_commands(), m.scenes[0]->recorded_commands());
}

TEST_F(NetMatchSuite, ChatAndBeaconReachTheOtherPlayers) {
  NetMatch m(3);
  m.hub.set_delay(0, 40);
  m.play({0, 1, 2}, 10);
  GameScene& ann = *m.scenes[0];
  qv7engine::InputEvent key;
  key.kind = qv7engine::kEvKey;
  key.key = qv7engine::kKeyEnter;
  ann.handle(key);
  ASSERT_TRUE(ann.chat_open());
  qv7engine::InputEvent text;
  text.kind = qv7engine::kEvText;
  std::snprintf(text.text, sizeof text.text, "%s", "hello there  ");
  ann.handle(text);
  ann.handle(key);
  EXPECT_FALSE(ann.chat_open());
  EXPECT_EQ(ann.chat_sent(), 1);
  EXPECT_EQ(ann.chat_last_to(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(net_match_posted(ann, "Ann: hello there"));

  ann.set_beacon_placing(true);
  qv7engine::InputEvent click;
  click.kind = qv7engine::kEvMouseDown;
  click.x = 300;
  click.y = 300;
  ann.handle(click);
  ASSERT_TRUE(ann.beacon(0, 0).active);
  EXPECT_EQ(ann.beacon_selected(), 0);
  m.play({0, 1, 2}, 40);
  for (std::size_t i = 1; i < 3; ++i) {
    const GameScene& s = *m.scenes[i];
    EXPECT_TRUE(net_match_posted(s, "Ann: hello there")) << "house " << i;
    ASSERT_TRUE(s.beacon(0, 0).active) << "house " << i;
    EXPECT_EQ(s.beacon(0, 0).cell_x, ann.beacon(0, 0).cell_x);
    EXPECT_EQ(s.beacon(0, 0).cell_y, ann.beacon(0, 0).cell_y);
  }
  net_match_same_hashes(m, 0, 1);
  net_match_same_hashes(m, 0, 2);
}

TEST_F(NetMatchSuite, APlayerWhoLeavesIsHandledAtOneFrameEverywhere) {
  NetMatch m(3);
  m.hub.set_loss(0.03);
  m.hub.set_delay(0, 60);
  m.play({0, 1, 2}, 30);
  GameScene& cyd = *m.scenes[2];
  cyd.gf_abort_answer(0);
  EXPECT_EQ(cyd.next(), nullptr);  // parked while the EXIT goes through the lockstep
  std::unique_ptr<qv7engine::Scene> after;
  for (int r = 0; r < 4000 && !after; ++r) {
    m.round({0, 1, 2});
    after = cyd.next();
  }
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(cyd.net_left());
  m.play({0, 1}, 30 + kFrames / 3);
  for (std::size_t i = 0; i < 2; ++i) {
    const GameScene& s = *m.scenes[i];
    EXPECT_EQ(s.houses_out(), (std::vector<int>{2})) << "house " << i;
    EXPECT_TRUE(net_match_posted(s, "Player 3 has gone home.")) << "house " << i;
    EXPECT_FALSE(s.net_ended());
  }
  net_match_same_hashes(m, 0, 1);
  // The house left at the same frame on both: its units are gone on both.
  for (const qv7engine::Unit& u : m.scenes[0]->world().units())
    EXPECT_FALSE(u.alive && u.house == 2);
}

TEST_F(NetMatchSuite, ADivergenceEndsTheMatchOutOfSyncWithAReport) {
  // Reports of earlier runs go first, so that only this match's are read.
  const std::string folder = qv7engine::save_games_dir();
  ASSERT_FALSE(folder.empty());
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind("DESYNC_F", 0) == 0) std::filesystem::remove(e.path(), ec);
  NetMatch m(2, NetMatch::Options{1, 12});
  m.play({0, 1}, 60);
  for (std::size_t i = 0; i < 2; ++i) {
    const GameScene& s = *m.scenes[i];
    ASSERT_TRUE(s.net_ended()) << "house " << i;
    EXPECT_FALSE(s.net_end_title().empty());
    EXPECT_NE(s.net_end_text().find("The game is out of sync with"), std::string::npos);
    EXPECT_NE(s.net_end_text().find("\nDesync report: "), std::string::npos) << s.net_end_text();
    EXPECT_LT(s.logic_frame(), 60u);
  }
  bool txt = false;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("DESYNC_F", 0) != 0 || e.path().extension() != ".TXT") continue;
    txt = true;
    std::ifstream in(e.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "QV7 network desync report");
    EXPECT_EQ(lines[2].rfind("local house ", 0), 0u);
    EXPECT_EQ(lines[6], "save " + e.path().parent_path().string() + "/" + e.path().stem().string() + ".SAV");
    EXPECT_TRUE(std::filesystem::exists(e.path().parent_path() / (e.path().stem().string() + ".SAV")));
    EXPECT_EQ(lines[7], "session seed 4242  map default");
    // The fed checksums run from frame 0 up to the frame the session reached, one a line.
    const auto fed = std::find(lines.begin(), lines.end(), "fed CRCs (frame crc), oldest first:");
    ASSERT_NE(fed, lines.end());
    int want = 0;
    for (auto it = fed + 1; it != lines.end(); ++it, ++want) EXPECT_EQ(it->substr(0, it->find(' ')), std::to_string(want));
    EXPECT_GT(want, 10);
  }
  EXPECT_TRUE(txt);
}

TEST_F(NetMatchSuite, TheLobbySpeedIsPlayedAndTheUsersSpeedComesBack) {
  qv7engine::Settings settings;
  settings.GameSpeed = 2;
  qv7engine::Settings* before = qv7engine::g_user_settings;
  qv7engine::g_user_settings = &settings;
  const std::size_t lingering = qv7engine::g_net_lingering.size();
  {
    NetMatch m(2, NetMatch::Options{-1, -1, 9});
    EXPECT_EQ(m.scenes[0]->net_speed(), 6);
    EXPECT_EQ(m.scenes[0]->net_play()->game->speed(), 6);
    EXPECT_EQ(settings.GameSpeed, 6);
    m.play({0, 1}, 5);
    // The slider asks for a speed above the range: the match agrees on 0..6 through a command.
    settings.GameSpeed = -3;
    m.round({0, 1});
    EXPECT_EQ(settings.GameSpeed, 6);  // shows the match's speed until the change executes
    m.play({0, 1}, 40);
    for (const auto& s : m.scenes) EXPECT_EQ(s->net_speed(), 0);
    EXPECT_EQ(settings.GameSpeed, 0);
    // The second scene was built while the first played at the lobby's speed: the first one
    // built gives the player's own speed back last.
    m.scenes[1].reset();
    m.scenes[0].reset();
    EXPECT_EQ(settings.GameSpeed, 2);
    // Each network game outlives its scene until its goodbye is done.
    EXPECT_EQ(qv7engine::g_net_lingering.size(), lingering + 2);
  }
  qv7engine::g_user_settings = before;
}

TEST_F(NetMatchSuite, ADepartureIsHandledOnceAndOnlyForAHouseOfTheMatch) {
  NetMatch m(2);
  GameScene& s = *m.scenes[0];
  const std::size_t posted = s.net_messages().size();
  s.net_house_left(-1, true);
  s.net_house_left(9, false);
  EXPECT_TRUE(s.houses_out().empty());
  s.net_house_left(1, true);
  s.net_house_left(1, false);
  EXPECT_EQ(s.houses_out(), (std::vector<int>{1}));
  ASSERT_EQ(s.net_messages().size(), posted + 1);
  EXPECT_EQ(s.net_messages().back().text, "Bob has gone home.");
  EXPECT_FALSE(s.net_ended());
  // Removed by the others while not leaving: the match ends with the connection-lost dialog.
  s.net_house_left(0, false);
  EXPECT_TRUE(s.net_left());
  ASSERT_TRUE(s.net_ended());
  EXPECT_EQ(s.net_end_title(), "Connection lost");
  EXPECT_FALSE(s.net_gate());
}

TEST_F(NetMatchSuite, TheModeDecidesWhetherAlliancesMayChange) {
  struct Case {
    int mode;
    bool allowed, changeable;
  };
  for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}, Case{3, false, true}}) {
    NetMatch m(2, NetMatch::Options{-1, -1, 4, c.mode});
    EXPECT_EQ(m.scenes[0]->world().allies_allowed_, c.allowed) << "mode " << c.mode;
    EXPECT_EQ(m.scenes[0]->world().ally_change_allowed_, c.changeable) << "mode " << c.mode;
    EXPECT_TRUE(m.scenes[0]->world().observer_reveal_);
    EXPECT_EQ(m.scenes[0]->mp_request_alliance(1), c.allowed && c.changeable) << "mode " << c.mode;
  }
}

TEST_F(NetMatchSuite, AnAllianceIsMadeOnEveryPeerAtOneFrame) {
  // Three players and a computer: two may ally while others are left to fight.
  NetMatch m(3, NetMatch::Options{-1, -1, 4, 1});
  m.play({0, 1, 2}, 5);
  ASSERT_TRUE(m.scenes[0]->mp_request_alliance(1));
  m.play({0, 1, 2}, 30);
  ASSERT_TRUE(m.scenes[1]->mp_request_alliance(0));
  m.play({0, 1, 2}, 60);
  for (const auto& s : m.scenes) {
    EXPECT_TRUE(s->world().allied_with(0, 1));
    EXPECT_TRUE(s->world().allied_with(1, 0));
    EXPECT_EQ(s->dip_events(), 2);
    EXPECT_EQ(s->dip_last(), "Bob joined hands with Ann");
    EXPECT_TRUE(net_match_posted(*s, "Ann joined hands with Bob"));
  }
  EXPECT_FALSE(m.scenes[2]->world().allied_with(2, 0));
  net_match_same_hashes(m, 0, 1);
  net_match_same_hashes(m, 0, 2);
}

TEST_F(NetMatchSuite, ABeaconTextIsCutWholeCharactersAndSent) {
  NetMatch m(2);
  m.play({0, 1}, 5);
  GameScene& ann = *m.scenes[0];
  ann.beacon_place(0, -1, 10, 12, true);
  qv7engine::InputEvent key;
  key.kind = qv7engine::kEvKey;
  key.key = qv7engine::kKeyEnter;
  ann.handle(key);  // a selected beacon: the line edits its text
  ASSERT_TRUE(ann.chat_open());
  qv7engine::InputEvent text;
  text.kind = qv7engine::kEvText;
  // 99 bytes, then one event of 31 that puts a two-byte letter across byte 127.
  for (const std::string& part : {std::string(31, 'a'), std::string(31, 'b'), std::string(31, 'c'), std::string(6, 'd'),
                                 std::string(27, 'e') + "\xC3\xA9" + "fg"}) {
    std::snprintf(text.text, sizeof text.text, "%s", part.c_str());
    ann.handle(text);
  }
  EXPECT_EQ(ann.chat_text().size(), 130u);
  ann.handle(key);
  ASSERT_EQ(ann.beacon(0, 0).text.size(), 126u);
  EXPECT_EQ(ann.beacon(0, 0).text.back(), 'e');
  m.play({0, 1}, 30);
  EXPECT_EQ(m.scenes[1]->beacon(0, 0).text, ann.beacon(0, 0).text);
  EXPECT_EQ(m.scenes[1]->beacon(0, 0).cell_x, 10);
}

TEST_F(NetMatchSuite, TheOverlayKeepsWhatItDrewClickable) {
  NetMatch m(2);
  m.play({0, 1}, 3);
  GameScene& ann = *m.scenes[0];
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, GameScene::kWinW, GameScene::kWinH, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(r, nullptr);
  {
    qv7engine::TextureCache cache(r);
    ann.net_render(r, cache);
    const SDL_Rect chat = ann.net_rect(0);
    ASSERT_GT(chat.w, 0);
    EXPECT_EQ(ann.net_rect(1).w, 0);
    // A click on "Chat" opens the line; the box is at least 200 wide and "Send" sits beside it.
    qv7engine::InputEvent click;
    click.kind = qv7engine::kEvMouseDown;
    click.x = chat.x + 2;
    click.y = chat.y + 2;
    EXPECT_TRUE(ann.net_handle(click));
    EXPECT_TRUE(ann.chat_open());
    ann.net_render(r, cache);
    const SDL_Rect box = ann.net_rect(1), send = ann.net_rect(2);
    EXPECT_GE(box.w, 200);
    EXPECT_EQ(send.x, box.x + box.w + 8);
    // "Send" with a blank line sends nothing and closes it.
    qv7engine::InputEvent blank;
    blank.kind = qv7engine::kEvText;
    std::snprintf(blank.text, sizeof blank.text, "%s", "   ");
    ann.handle(blank);
    click.x = send.x + 1;
    click.y = send.y + 1;
    ann.handle(click);
    EXPECT_FALSE(ann.chat_open());
    EXPECT_EQ(ann.chat_sent(), 0);

    // Removed by the others: the end dialog lies over everything and only its OK leads on.
    ann.net_house_left(0, false);
    ann.net_render(r, cache);
    EXPECT_EQ(ann.net_rect(0).w, 0);
    const SDL_Rect ok = ann.net_rect(5);
    ASSERT_GT(ok.w, 0);
    qv7engine::InputEvent move;
    move.kind = qv7engine::kEvMouseMove;
    EXPECT_TRUE(ann.net_handle(move));
    EXPECT_EQ(ann.next(), nullptr);
    click.x = ok.x + 1;
    click.y = ok.y + 1;
    ann.handle(click);
    // Back to the main menu, or out of the program when there is no menu to go back to.
    EXPECT_TRUE(ann.next() != nullptr || ann.wants_quit());
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

TEST_F(NetMatchSuite, TwoScenesPlayInStepOverUdpOnTheLoopbackAddress) {
  NetMatch::Options o;
  o.udp = true;
  NetMatch m(2, o);
  m.play({0, 1}, kFrames / 2);
  for (const auto& s : m.scenes) {
    ASSERT_GE(s->logic_frame(), kFrames / 2) << s->net_end_title();
    EXPECT_FALSE(s->net_ended());
  }
  net_match_same_hashes(m, 0, 1);
  // Over real sockets one peer may stop a frame or two ahead: compare at the frame both reached.
  const std::uint32_t both = std::min(m.scenes[0]->logic_frame(), m.scenes[1]->logic_frame());
  ASSERT_TRUE(m.commands_at[0].count(both) && m.commands_at[1].count(both)) << "frame " << both;
  EXPECT_EQ(m.commands_at[0].at(both), m.commands_at[1].at(both));
  EXPECT_GE(m.commands_at[0].at(both), 1u);
}

TEST_F(NetMatchSuite, AComputerTakesOverTheHouseOfAPlayerWhoLeft) {
  NetMatch::Options o;
  o.ai_takeover = true;
  NetMatch m(3, o);
  m.play({0, 1, 2}, 20);
  GameScene& cyd = *m.scenes[2];
  cyd.gf_abort_answer(0);
  EXPECT_EQ(cyd.next(), nullptr);
  for (int r = 0; r < 4000 && !cyd.net_left(); ++r) m.round({0, 1, 2});
  ASSERT_TRUE(cyd.net_left());
  m.play({0, 1}, 20 + kFrames / 3);
  for (std::size_t i = 0; i < 2; ++i) {
    const qv7engine::World& w = m.scenes[i]->world();
    EXPECT_TRUE(w.ai_enabled(2)) << "house " << i;
    EXPECT_EQ(w.human_mask_ >> 2 & 1, 0u);
    EXPECT_FALSE(w.house_defeated(2));
    EXPECT_TRUE(std::any_of(w.units().begin(), w.units().end(),
                            [](const qv7engine::Unit& u) { return u.alive && u.house == 2; }));
    EXPECT_TRUE(net_match_posted(*m.scenes[i], "The computer takes over Player 3."));
  }
  net_match_same_hashes(m, 0, 1);
}

TEST_F(NetMatchSuite, TheFullSyncHashIsTakenEveryFifteenthFrame) {
  NetMatch::Options o;
  o.full_hash = true;
  NetMatch m(2, o);
  m.play({0, 1}, 61);
  for (const auto& s : m.scenes) {
    ASSERT_GE(s->logic_frame(), 61u);
    EXPECT_FALSE(s->net_ended());
    // Frames 0, 15, 30 ... up to the frame begun last, and no other.
    const int f = static_cast<int>(s->logic_frame());
    EXPECT_GE(s->sync_hashes(), (f - 1) / 15 + 1);
    EXPECT_LE(s->sync_hashes(), f / 15 + 1);
  }
  net_match_same_hashes(m, 0, 1);
}

TEST_F(NetMatchSuite, AnAwayPlayerHoldsTheWaitForFiveMinutesAtMost) {
  NetMatch m(2);
  m.play({0, 1}, 5);
  m.scenes[1]->net_play()->game->send_away(false, 1000);
  for (int r = 0; r < 50 && m.scenes[0]->away_players().empty(); ++r) m.round({0, 1});
  ASSERT_EQ(m.scenes[0]->away_players().size(), 1u);
  const auto [house, deadline] = m.scenes[0]->away_players()[0];
  EXPECT_EQ(house, 1);
  EXPECT_LE(deadline, std::uint64_t{m.clock} + 300000);
  EXPECT_GT(deadline, std::uint64_t{m.clock} + 299000);
  EXPECT_TRUE(net_match_posted(*m.scenes[0], "Bob paused the game (app in the background)."));
  m.scenes[1]->net_play()->game->send_away(true, 0);
  for (int r = 0; r < 50 && !m.scenes[0]->away_players().empty(); ++r) m.round({0, 1});
  EXPECT_TRUE(m.scenes[0]->away_players().empty());
  EXPECT_TRUE(net_match_posted(*m.scenes[0], "Bob is back."));
}

}  // namespace net_match_test

namespace net_match_test {

TEST_F(NetMatchSuite, TheMenusQuitAsksFirstThenGivesUpAndLeavesTheMatch) {
  NetMatch m(3);
  m.play({0, 1, 2}, 20);
  GameScene& cyd = *m.scenes[2];
  net_menu_key(cyd, qv7engine::kKeyEscape);
  net_menu_click(cyd, "menu:ABORT MISSION");
  EXPECT_EQ(net_menu_probe(cyd).texts["menu_buttons"], "QUIT|OBSERVE|RESUME MISSION");
  net_menu_click(cyd, "menu:QUIT");
  ASSERT_TRUE(cyd.confirm_open());
  EXPECT_FALSE(cyd.menu_open());
  EXPECT_EQ(net_menu_probe(cyd).num("confirm_open"), 1);
  // The question and the buttons are the string table's sentence and words.
  EXPECT_EQ(cyd.confirm_popup().text, "What would you like to do?");
  EXPECT_EQ(net_menu_probe(cyd).texts["confirm_text"], "What would you like to do?");
  EXPECT_EQ(cyd.confirm_popup().labels, (std::vector<std::string>{"OK", "Cancel"}));
  // While up, the popup takes every event: Escape is its Cancel and opens no menu.
  net_menu_key(cyd, qv7engine::kKeyEscape);
  EXPECT_FALSE(cyd.confirm_open());
  EXPECT_FALSE(cyd.menu_open());
  // Cancel: back to the match, which goes on as before.
  net_menu_quit(cyd);
  ASSERT_TRUE(cyd.confirm_open());
  net_menu_click(cyd, "confirm:no");
  EXPECT_FALSE(cyd.confirm_open());
  EXPECT_EQ(cyd.match_result(), 0);
  EXPECT_EQ(cyd.next(), nullptr);
  m.play({0, 1, 2}, 30);
  EXPECT_FALSE(cyd.world().house_defeated(2));

  // OK: the house gives up, the score screen waits until the departure went through.
  net_menu_quit(cyd);
  qv7fixtures::capture_log();
  net_menu_click(cyd, "confirm:yes");
  EXPECT_NE(qv7fixtures::captured_log().find("[net] DESTRUCT queued"), std::string::npos);
  EXPECT_FALSE(cyd.confirm_open());
  EXPECT_EQ(cyd.match_result(), -1);
  EXPECT_EQ(cyd.next(), nullptr);
  std::unique_ptr<qv7engine::Scene> after;
  for (int r = 0; r < 4000 && !after; ++r) {
    m.round({0, 1, 2});
    after = cyd.next();
  }
  ASSERT_NE(after, nullptr);
  qv7play::Probe score;
  after->play_probe(score);
  EXPECT_EQ(score.scene, "result");
  EXPECT_TRUE(cyd.net_left());
  m.play({0, 1}, 60 + kFrames / 3);
  for (std::size_t i = 0; i < 2; ++i) {
    const GameScene& s = *m.scenes[i];
    EXPECT_EQ(s.houses_out(), (std::vector<int>{2})) << "house " << i;
    EXPECT_TRUE(s.world().house_defeated(2)) << "house " << i;
    EXPECT_FALSE(s.net_ended());
  }
  net_match_same_hashes(m, 0, 1);
}

// When the lobby lets a computer take over a departed player, Quit leaves without giving up.
TEST_F(NetMatchSuite, TheMenusQuitLeavesTheHouseToTheComputerWhenTheLobbySaysSo) {
  NetMatch::Options o;
  o.ai_takeover = true;
  NetMatch m(3, o);
  m.play({0, 1, 2}, 20);
  GameScene& cyd = *m.scenes[2];
  net_menu_quit(cyd);
  qv7fixtures::capture_log();
  net_menu_click(cyd, "confirm:yes");
  EXPECT_EQ(qv7fixtures::captured_log().find("DESTRUCT"), std::string::npos);
  for (int r = 0; r < 4000 && !cyd.net_left(); ++r) {
    m.round({0, 1, 2});
    (void)cyd.next();
  }
  ASSERT_TRUE(cyd.net_left());
  m.play({0, 1}, 20 + kFrames / 3);
  for (std::size_t i = 0; i < 2; ++i) {
    const qv7engine::World& w = m.scenes[i]->world();
    EXPECT_TRUE(w.ai_enabled(2)) << "house " << i;
    EXPECT_FALSE(w.house_defeated(2)) << "house " << i;
  }
}

TEST_F(NetMatchSuite, ObserveGivesUpAndTheDefeatedPlayerWatchesOn) {
  NetMatch m(3);
  m.play({0, 1, 2}, 10);
  GameScene& cyd = *m.scenes[2];
  net_menu_key(cyd, qv7engine::kKeyEscape);
  net_menu_click(cyd, "menu:ABORT MISSION");
  net_menu_click(cyd, "menu:OBSERVE");
  EXPECT_FALSE(cyd.menu_open());
  m.play({0, 1, 2}, 60);
  for (const auto& s : m.scenes) {
    EXPECT_TRUE(s->world().house_defeated(2));
    EXPECT_FALSE(s->net_ended());
  }
  EXPECT_TRUE(cyd.observer());
  EXPECT_FALSE(m.scenes[0]->observer());
  // An observer has nothing left to give up: the menu no longer offers it.
  net_menu_key(cyd, qv7engine::kKeyEscape);
  net_menu_click(cyd, "menu:ABORT MISSION");
  EXPECT_EQ(net_menu_probe(cyd).texts["menu_buttons"], "QUIT|RESUME MISSION");
  net_match_same_hashes(m, 0, 1);
  net_match_same_hashes(m, 0, 2);
}

TEST_F(NetMatchSuite, TheDiplomacyPagesAllyAndChatBoxesReachTheOtherPlayers) {
  NetMatch m(3, NetMatch::Options{-1, -1, 4, 1});
  m.play({0, 1, 2}, 5);
  GameScene& ann = *m.scenes[0];
  net_menu_click(ann, "sidebar:diplomacy");
  ASSERT_EQ(net_menu_probe(ann).texts["menu_page"], "diplomacy");
  net_menu_click(ann, "dip:ally:1");
  EXPECT_FALSE(ann.menu_open());  // the request went out
  m.play({0, 1, 2}, 30);
  for (const auto& s : m.scenes) {
    EXPECT_TRUE(s->world().allied_with(0, 1));
    EXPECT_FALSE(s->world().allied_with(1, 0));
    EXPECT_EQ(s->dip_events(), 1);
  }
  // Bob no longer hears Ann's lines; the page shows it at once.
  net_menu_click(ann, "sidebar:diplomacy");
  net_menu_click(ann, "dip:chat:1");
  qv7play::Probe probe = net_menu_probe(ann);
  EXPECT_EQ(probe.texts["menu_page"], "diplomacy");
  EXPECT_EQ(probe.num("dip_listen(1)"), 0);
  EXPECT_EQ(probe.num("dip_listen(2)"), 1);
  net_menu_key(ann, qv7engine::kKeyEscape);
  EXPECT_FALSE(ann.menu_open());
  net_menu_key(ann, qv7engine::kKeyEnter);
  ASSERT_TRUE(ann.chat_open());
  qv7engine::InputEvent text;
  text.kind = qv7engine::kEvText;
  std::snprintf(text.text, sizeof text.text, "%s", "psst");
  ann.handle(text);
  net_menu_key(ann, qv7engine::kKeyEnter);
  EXPECT_EQ(ann.chat_last_to(), (std::vector<int>{2}));
  m.play({0, 1, 2}, 70);
  EXPECT_TRUE(net_match_posted(*m.scenes[2], "Ann: psst"));
  EXPECT_FALSE(net_match_posted(*m.scenes[1], "Ann: psst"));
  net_match_same_hashes(m, 0, 1);
}

TEST_F(NetMatchSuite, LoadSaveAndDeleteAreNotAvailableInANetworkGame) {
  NetMatch m(2);
  GameScene& ann = *m.scenes[0];
  for (const int action : {qv7engine::kMenuLoad, qv7engine::kMenuSave, qv7engine::kMenuDelete}) {
    const std::size_t shown = ann.messages().size();
    ann.menu_action(action);
    EXPECT_FALSE(ann.save_dialog().is_open) << action;
    ASSERT_EQ(ann.messages().size(), shown + 1) << action;
    EXPECT_EQ(ann.messages().back().text, "Not available in a network game.");
  }
}

}  // namespace net_match_test

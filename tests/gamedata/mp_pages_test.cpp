// The multiplayer pages on the synthetic game folder, headless and in one process: the game
// modes and the lobby's texts, the rules checksum, the LAN page hearing, listing and joining
// games announced on the loopback network, the online page against the game server's stand-in
// (connecting, listing, joining by code through the relay to a host made here), and kept
// pictures of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

#include "app/paths.h"
#include "app/settings.h"
#include "assets/csf.h"
#include "assets/rules.h"
#include "engine/save/save_file.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/mp_lan_scene.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_online_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/lobby_host.h"
#include "mp/mp_net.h"
#include "mp/mp_session.h"
#include "mp/mp_socket.h"
#include "mp/server_link.h"
#include "net/udp_socket.h"
#include "play/probe.h"
#include "render/pres_log.h"
#include "tests/fixtures/loopback_ports.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/kept_picture.h"
#include "tests/net/engine_match_processes.h"
#include "tests/net/game_server_stand_in.h"

namespace mp_pages_test {

using namespace qv7engine;

constexpr std::uint32_t kLoopback = 0x7F000001u;
// Where the pages and the hosts of these tests announce: every socket on the discovery port hears
// it, and it never leaves the machine.
constexpr std::uint32_t kLoopbackBroadcast = 0x7FFFFFFFu;

// Runs `step` until `done` holds, for at most ten seconds of wall time.
bool mp_pump(const std::function<void()>& step, const std::function<bool()>& done) {
  // The step runs before the first check, so even a condition that already holds costs one step.
  // The clock is read only between steps, and a condition that comes true after the last check
  // still counts as a time-out.
  const std::uint64_t until = qv7mp::now_ms() + 10000;
  while (qv7mp::now_ms() < until) {
    step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Builds the mouse press for a named target such as "game:0" or "button:Back", asking the scene
// where that target is. A name the scene cannot locate fails the test but does not stop it,
// because a function that returns a value can only use EXPECT.
InputEvent mp_click_event(Scene& s, const std::string& target) {
  InputEvent ev;
  int x = 0, y = 0;
  EXPECT_TRUE(s.locate(target, x, y)) << target;
  ev.kind = kEvMouseDown;
  ev.x = x;
  ev.y = y;
  return ev;
}

// Press and release go to the same point: the target is located once, before the press, so a
// layout that changes on the press does not move the release.
void mp_click(Scene& s, const std::string& target) {
  InputEvent ev = mp_click_event(s, target);
  s.handle(ev);
  ev.kind = kEvMouseUp;
  s.handle(ev);
}

// Sends the whole text as one event, to whatever has the focus, so a test clicks an edit box
// first. Text longer than the event's buffer is cut to fit with its terminator.
void mp_type(Scene& s, const std::string& text) {
  InputEvent ev;
  ev.kind = kEvText;
  std::snprintf(ev.text, sizeof ev.text, "%s", text.c_str());
  s.handle(ev);
}

void mp_key(Scene& s, int key) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.key = key;
  s.handle(ev);
}

// Who the hosts made in these tests say they are. The simulation version, rules checksum and
// version text are taken from this process, as the pages under test take theirs, so that host and
// page agree and a join is not turned down for a mismatch.
qv7mp::MpIdentity mp_host_identity() {
  qv7mp::MpIdentity id;
  id.name = "Ann";
  id.player_id = 0xA11;
  id.protocol = 2;
  id.sim_version = qv7mp::sim_version();
  id.rules_crc = mpui::rules_crc();
  id.version = mpui::version_text();
  id.platform = 1;
  return id;
}

// Only the map is set, and by position, so the values have to follow the order of the map's
// fields. Everything else keeps the model's defaults.
qv7mp::MpLobbyModel mp_host_model() {
  qv7mp::MpLobbyModel m;
  m.map = {"two.map", "", 2, 10, true};
  return m;
}

// The ground all page tests stand on. The synthetic game folder is written once for a suite and
// shared, while each test gets its own preference folder, discovery port, settings and rules. The
// pages take their surroundings from environment variables and process-wide pointers, so SetUp has
// to put these in place before a test makes a page, and TearDown takes them away again.
class MpPages : public ::testing::Test {
 protected:
  // Runs once for each suite, and the suites derived from this fixture count as suites of their
  // own: each writes the folder again into the same static pointer, after the suite before it has
  // deleted its own.
  static void SetUpTestSuite() {
    folder_ = new qv7fixtures::ScratchDir;
    qv7gamedata::write_game_folder(folder_->path() + "data");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // The environment comes first, then the install folder, then the two text resets, so that texts
  // looked up in the test come from this folder and not from what an earlier test had loaded.
  void SetUp() override {
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    port_ = ports_.take();
    // A fatal failure in SetUp skips the test's body, but TearDown still runs and cleans the
    // environment.
    ASSERT_NE(port_, 0);
    setenv("QV7_LAN_DISCOVERY_PORT", std::to_string(port_).c_str(), 1);
    setenv("QV7_LAN_BROADCAST", "127.255.255.255", 1);
    // Every address these pages are given is a dotted one or refused before any look-up: a name
    // that reached the look-up would be a query sent off the machine.
    qv7mp::set_host_lookup([](const std::string& host, std::uint32_t&) {
      ADD_FAILURE() << "a look-up of " << host;
      return false;
    });
    set_install_dir(folder_->path() + "data/");
    gf_csf_reset();
    mpui::df_text_reset();
    g_pres_play_log = false;
    // Points into the fixture, so TearDown has to clear it before the settings are destroyed with
    // the test object.
    g_user_settings = &settings_;
    // The rules are a view on the document: the document lives as long as the test.
    rules_ini_ = load_ini_from_qv7md(env_install_dir(), "rulesmd.ini");
    rules_ = qv7assets::Rules::load(rules_ini_);
  }
  // Undoes the process-wide state that SetUp changed, since the next test runs in the same
  // process. The preference folder's variable is not unset here but left to restore_pref_dir.
  void TearDown() override {
    g_user_settings = nullptr;
    qv7mp::set_host_lookup(nullptr);
    unsetenv("QV7_LAN_DISCOVERY_PORT");
    unsetenv("QV7_LAN_BROADCAST");
    qv7fixtures::restore_pref_dir();
  }

  // A LAN page that speaks on the loopback broadcast address only, as QV7_LAN_BROADCAST tells it.
  std::unique_ptr<MpLanScene> lan_page(const MenuArt& art) {
    // The checks after this line show that the page picked up the environment when it was made: a
    // page with other targets or another port would speak outside the test, and one without an
    // open listening socket could hear no game.
    auto page = std::make_unique<MpLanScene>(rules_, true, art);
    EXPECT_EQ(page->browser().fixed_targets, std::vector<std::uint32_t>{kLoopbackBroadcast});
    EXPECT_EQ(page->browser().discovery_port, port_);
    EXPECT_TRUE(page->browser().listen_socket.is_open());
    return page;
  }

  // Opens an announcer for a game of "Ann" on the given port. The discovery port and the targets
  // are set before open. The function returns nothing because ASSERT_TRUE needs that, and a failed
  // open ends only this helper, so the caller would notice it by its wait for a listed game
  // running out.
  void announce(qv7mp::LanAnnouncer& ann, std::uint16_t game_port, std::uint32_t rules_crc) {
    ann.discovery_port = port_;
    ann.fixed_targets = {kLoopbackBroadcast};
    qv7mp::LanBeacon b;
    b.proto = 2;
    b.sim_version = qv7mp::sim_version();
    // The protocol and simulation version above match this process, so the checksum given by the
    // caller alone decides whether the row reads "(different game data)".
    b.rules_crc = rules_crc;
    b.port = game_port;
    b.players = 1;
    b.max_players = 2;
    b.game_id = 99;
    b.game_name = "Ann's game";
    b.host_name = "Ann";
    b.map_name = "Two Fields";
    b.platform = 1;
    ASSERT_TRUE(ann.open(b));
  }

  // Call it before making the page whose saved server it is to be. The stream is a temporary,
  // closed at the end of the statement, so the file is complete when the function returns.
  void write_server_pref(const std::string& address) {
    std::ofstream(pref_.path() + "QV7.INI") << "[Net]\nServer=" << address << "\nNickname=Bob\n";
  }

  // An online page connected to the stand-in, which has answered its hello.
  std::unique_ptr<MpOnlineScene> ready_online_page(qv7::net::testing::GameServerStandIn& server) {
    // Port 0 lets the system choose a free one, so the address is known only after open, and the
    // preference file can be written only then. The page comes last because it connects to the
    // saved address.
    EXPECT_TRUE(server.open(0));
    write_server_pref(server.address());
    auto page = std::make_unique<MpOnlineScene>(rules_, true, art_);
    // Server and page take turns in this one thread: without the server's pump in the step the
    // hello would get no answer.
    EXPECT_TRUE(mp_pump([&] { server.pump(); page->update(0.016); }, [&] { return page->link_ready(); }));
    return page;
  }

  static qv7fixtures::ScratchDir* folder_;
  qv7fixtures::ScratchDir pref_;
  Settings settings_;
  // Declared before rules_, which is a view on it: members are destroyed in reverse order, so the
  // view goes before the document.
  qv7assets::Ini rules_ini_;
  qv7assets::Rules rules_;
  // Left as default-made for tests that look at texts and state. The kept pictures use *g_menu_art
  // instead, which start_front_end provides.
  MenuArt art_;
  // The discovery port of this test's pages and of the engines it starts, and their game ports.
  qv7fixtures::LoopbackPorts ports_;
  std::uint16_t port_ = 0;
};

qv7fixtures::ScratchDir* MpPages::folder_ = nullptr;

// --- game modes and texts ---------------------------------------------------------------------

TEST_F(MpPages, TheModesOfTheFolderFollowTheirReadingRules) {
  const std::string dir = env_install_dir();
  const std::vector<mpui::GameMode> modes =
      mpui::read_game_modes([&](std::string_view name) { return read_qv7md_file(dir, name); });
  // Battle 1 and 7abc; ManBattle 2; Siege 2, then a missing rules file ends the reading.
  ASSERT_EQ(modes.size(), 4u);
  // The order expected is by id, with equal ids in the order they were read: the second Battle
  // entry, id 7, moves behind both entries of id 2, while ManBattle stays ahead of Siege.
  const struct {
    int id;
    const char* section;
    const char* tip;
    const char* rules;
    const char* tag;
    bool allies;
  } want[] = {{1, "Battle", "STT:ModeBattle", "MPBattleMD.ini", "standard", true},
              {2, "ManBattle", "STT:ModeManBattle", "MPNoAllyMD.ini", "manbattle", false},
              {2, "Siege", "STT:ModeSiege", "MPEmptyAllyMD.ini", "siege", true},
              {7, "Battle", "STT:ModeBattle", "MPOneAllyMD.ini", "standard", true}};
  for (std::size_t i = 0; i < modes.size(); ++i) {
    EXPECT_EQ(modes[i].id, want[i].id) << i;
    EXPECT_EQ(modes[i].name, want[i].section) << i;
    EXPECT_EQ(modes[i].tip_key, want[i].tip) << i;
    EXPECT_EQ(modes[i].rules_file, want[i].rules) << i;
    EXPECT_EQ(modes[i].map_tag, want[i].tag) << i;
    EXPECT_EQ(modes[i].allies_allowed, want[i].allies) << i;
  }
}

TEST_F(MpPages, ModesFallBackToBattleAndLookUpByIdOrTheFirst) {
  // A reader that throws plays a folder without the modes file: the reading catches it and gives
  // one built-in mode. The lambda needs its return type spelled out, since a body that only throws
  // would be deduced as void.
  const std::vector<mpui::GameMode> none =
      mpui::read_game_modes([](std::string_view) -> std::vector<std::uint8_t> { throw std::runtime_error("missing"); });
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].id, 1);
  EXPECT_EQ(none[0].name_key, "GUI:Battle");
  EXPECT_EQ(none[0].rules_file, "MPBattleMD.ini");
  EXPECT_TRUE(none[0].allies_allowed);
  // The process-wide list is the folder's.
  EXPECT_EQ(mpui::game_mode(2).name, "ManBattle") << "of equal ids the first read";
  EXPECT_EQ(mpui::game_mode(99).id, 1) << "an unknown id gives the first mode";
  // Equal addresses show that both calls give the same list and not a copy built anew, so
  // references into it stay good from one call to the next.
  EXPECT_EQ(&mpui::game_modes(), &mpui::game_modes());
}

TEST_F(MpPages, TextsComeFromTheExpansionTableThenTheBaseTableThenTheFallback) {
  EXPECT_EQ(mpui::df_text("GUI:Lobby", "Lobby"), "Network Games");
  EXPECT_EQ(mpui::df_text("STT:LobbyListGames", ""), "Games on this network   pick one.");
  // The expected text is asked from the base table with the same fallback, which shows where the
  // look-up goes after the expansion table's empty entry.
  EXPECT_EQ(mpui::df_text("GUI:MainMenu", "Main Menu"), gf_csf("GUI:MainMenu", "Main Menu"))
      << "an empty text counts as missing";
  EXPECT_EQ(mpui::df_text("GUI:NoSuchWord", "fallback"), "fallback");
  // Without a table the look-up goes straight to the fallback.
  EXPECT_EQ(mpui::df_text_in(nullptr, "GUI:NoSuchWord", "plain"), "plain");
}

// Computes the checksum a second time by hand and compares. Host and joining player compare this
// number, so the order of the files, the byte order of the lengths and the chaining are all part
// of what has to stay the same between them.
TEST_F(MpPages, TheRulesChecksumCoversTheThreeFilesWithTheirLengths) {
  const std::string dir = env_install_dir();
  std::uint32_t crc = 0;
  for (const char* name : {"rulesmd.ini", "artmd.ini", "aimd.ini"}) {
    const std::vector<std::uint8_t> bytes = read_qv7md_file(dir, name);
    const std::uint32_t n = static_cast<std::uint32_t>(bytes.size());
    // The length goes in lowest byte first, whatever the machine's own order: 300 bytes, 0x012C,
    // become 2C 01 00 00. With the lengths in the sum, bytes moved from the end of one file to the
    // start of the next change the result.
    const std::uint8_t len[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                 static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
    crc = save::crc32(len, 4, crc);
    crc = save::crc32(bytes.data(), bytes.size(), crc);
  }
  EXPECT_EQ(mpui::rules_crc_of(dir), crc);
  EXPECT_EQ(mpui::rules_crc(), crc);
  // Three missing files each add a four-byte length of 0 and no content, which makes twelve zero
  // bytes. The test's preference folder serves as a folder without any of the three.
  const std::uint8_t zeros[12] = {};
  EXPECT_EQ(mpui::rules_crc_of(pref_.path()), save::crc32(zeros, 12, 0)) << "missing files count as length 0";
}

// --- LAN page ---------------------------------------------------------------------------------

TEST_F(MpPages, LanRowsCarryTheirSuffixesInOrder) {
  // What the viewer of the list runs itself. Each row below compares a game's beacon with these
  // two, so sim + 1 or crc + 1 stands for a host that differs.
  const std::uint32_t sim = 0x1111, crc = 0x2222;
  auto row = [&](std::uint16_t proto, std::uint32_t s, std::uint32_t c, bool started, int plat, bool cross) {
    qv7mp::LanGame g;
    g.beacon.proto = proto;
    g.beacon.sim_version = s;
    g.beacon.rules_crc = c;
    g.beacon.started = started;
    g.beacon.platform = static_cast<std::uint8_t>(plat);
    g.beacon.cross_platform = cross;
    g.beacon.players = 1;
    g.beacon.max_players = 4;
    g.beacon.game_name = "G";
    g.beacon.map_name = "M";
    return lan_game_row(g, sim, crc);
  };
  EXPECT_EQ(row(2, sim, crc, false, 1, false), "G  -  M  1/4");
  EXPECT_EQ(row(2, sim, crc + 1, false, 0, false), "G  -  M  1/4  (different game data)");
  // Protocol and checksum both differ here, yet only the version is named: a different version
  // hides the note about game data.
  EXPECT_EQ(row(1, sim, crc + 1, false, 1, false), "G  -  M  1/4  (different version)");
  EXPECT_EQ(row(2, sim + 1, crc, false, 1, false), "G  -  M  1/4  (different version)");
  // All the suffixes at once fix their order: started, then version, then platform. The platform
  // adds "needs Cross-platform" only while the host has not allowed it, as the next row, with it
  // allowed, shows.
  EXPECT_EQ(row(2, sim + 1, crc, true, 2, false),
            "G  -  M  1/4  (started)  (different version)  (Android) needs Cross-platform");
  EXPECT_EQ(row(2, sim, crc, false, 3, true), "G  -  M  1/4  (Android x86)");
  // A platform number without a name still gets a suffix, so a game from an unknown platform does
  // not pass for one of this platform.
  EXPECT_EQ(row(2, sim, crc, false, 9, false), "G  -  M  1/4  (other platform) needs Cross-platform");
}

TEST_F(MpPages, TheBroadcastListFallsBackToTheLoopbackBroadcast) {
  EXPECT_EQ(lan_discovery_targets(), std::vector<std::uint32_t>{kLoopbackBroadcast});
  setenv("QV7_LAN_BROADCAST", "10.0.0.255, 127.255.255.255", 1);
  EXPECT_EQ(lan_discovery_targets(), (std::vector<std::uint32_t>{0x0A0000FFu, kLoopbackBroadcast}));
  // A list that names no address still keeps discovery on the machine, heard by all of it.
  for (const char* none : {"", "nowhere", " , "}) {
    setenv("QV7_LAN_BROADCAST", none, 1);
    EXPECT_EQ(lan_discovery_targets(), std::vector<std::uint32_t>{kLoopbackBroadcast}) << '"' << none << '"';
  }
  // Unset is not the same as empty: an empty value falls back to the loopback broadcast, while a
  // missing variable gives no fixed targets at all.
  unsetenv("QV7_LAN_BROADCAST");
  EXPECT_TRUE(lan_discovery_targets().empty()) << "unset: the network's own broadcast addresses";
}

TEST_F(MpPages, ALanGameWithOtherRulesIsListedAsDifferentGameData) {
  auto page = lan_page(art_);
  qv7mp::LanAnnouncer ann;
  // No game listens on 50321: the number only travels in the beacon and comes back in the probe
  // below as the game's address. A checksum one off is enough to make the data differ.
  announce(ann, 50321, mpui::rules_crc() + 1);
  ASSERT_TRUE(mp_pump(
      [&] {
        ann.update(qv7mp::now_ms());
        page->update(0.016);
      },
      [&] { return page->games().rows.size() == 1; }));
  EXPECT_EQ(page->games().rows[0], "Ann's game  -  Two Fields  1/2  (different game data)");
  EXPECT_EQ(page->status(), "Games found: 1");
  qv7play::Probe probe;
  page->play_probe(probe);
  EXPECT_EQ(probe.scene, "mp-lan");
  EXPECT_EQ(probe.texts["page"], "Network Games");
  EXPECT_EQ(probe.nums["lan_games"], 1);
  EXPECT_EQ(probe.nums["lan_listening"], 1);
  EXPECT_EQ(probe.texts["lan_game_host(0)"], "127.0.0.1:50321");
  EXPECT_EQ(probe.texts["lan_game_room(0)"], "Ann's game");
  EXPECT_EQ(probe.nums["button_enabled(Join)"], 0);
  ASSERT_TRUE(probe.has_target("game:0"));
  ASSERT_TRUE(probe.has_target("button:Host Game"));
  EXPECT_FALSE(probe.has_target("button:Join Game")) << "Join waits for a selection";
  mp_click(*page, "game:0");
  EXPECT_EQ(page->games().selected, 0);
  // The game goes silent and drops out of the list: the selection goes with it.
  ann.close();
  for (int i = 0; i < 20; ++i) page->update(0.016);
  // The list is emptied by hand, so the test need not wait for the page to forget a silent game.
  // The update after it is what finds the selected row gone and sets the selection to -1.
  page->browser().games.clear();
  page->update(0.016);
  EXPECT_EQ(page->games().selected, -1);
  // A fresh probe, so that nothing the first one recorded can answer for the page's state now.
  probe = {};
  page->play_probe(probe);
  EXPECT_EQ(probe.nums["button_enabled(Join)"], 0);
  EXPECT_EQ(page->status(), "Looking for games on your network...");
}

TEST_F(MpPages, ALanPageJoinsAGameAnnouncedOnLoopbackAndIsAccepted) {
  auto page = lan_page(art_);
  qv7mp::MpNet host_net;
  // Port 0 gives the host any free port, so the socket has to be open before the announcement,
  // which carries the number it got.
  ASSERT_TRUE(host_net.open_direct(0));
  // Made after host_net, which it works on, and so destroyed before it.
  qv7mp::LobbyHost host{host_net, mp_host_identity(), mp_host_model()};
  qv7mp::LanAnnouncer ann;
  announce(ann, host_net.port(), mpui::rules_crc());
  ASSERT_TRUE(mp_pump(
      [&] {
        ann.update(qv7mp::now_ms());
        page->update(0.016);
      },
      [&] { return page->games().rows.size() == 1; }));
  EXPECT_EQ(page->games().rows[0], "Ann's game  -  Two Fields  1/2");
  mp_click(*page, "game:0");
  EXPECT_EQ(page->games().selected, 0);
  mp_click(*page, "button:Join Game");
  // next() hands over the new scene, and `next` owns it from here on. The lobby pointer below only
  // looks into it.
  std::unique_ptr<Scene> next = page->next();
  ASSERT_NE(next, nullptr);
  auto* lobby = dynamic_cast<MpLobbyScene*>(next.get());
  ASSERT_NE(lobby, nullptr);
  EXPECT_STREQ(lobby->name(), "mp-lobby");
  EXPECT_EQ(lobby->role_, MpLobbyScene::Role::client);
  EXPECT_EQ(lobby->net_, MpLobbyScene::Net::lan);
  EXPECT_EQ(lobby->info_line_, "Host 127.0.0.1:" + std::to_string(host_net.port()));
  ASSERT_NE(lobby->client_, nullptr);
  EXPECT_TRUE(static_cast<bool>(lobby->client_->map_check)) << "the joining page wires the map check";
  ASSERT_NE(lobby->mpnet_, nullptr);
  EXPECT_FALSE(page->browser().listen_socket.is_open()) << "leaving closes the browser";
  // Neither the announcer nor the old page is updated any more: the lobby has the host's address
  // and reaches it directly.
  ASSERT_TRUE(mp_pump(
      [&] {
        host.update(qv7mp::now_ms());
        lobby->update(0.016);
      },
      [&] { return lobby->client_->state == qv7mp::ClientState::Joined; }));
  EXPECT_EQ(host.peers.size(), 1u);
}

// A LAN page opened before two games are hosted on this machine lists both. The hosts bind the
// discovery port after the page: a datagram to 127.0.0.1 would reach only the socket bound last,
// one host's, and the page would hear one game of two; the loopback broadcast reaches all three.
TEST_F(MpPages, ALanPageOpenedBeforeTwoHostsListsBoth) {
  auto page = lan_page(art_);
  std::vector<std::unique_ptr<MpLobbyScene>> hosts;
  std::vector<std::string> want;
  for (int i = 0; i < 2; ++i) {
    hosts.push_back(
        std::make_unique<MpLobbyScene>(rules_, true, art_, MpLobbyScene::Role::host, MpLobbyScene::Net::lan));
    MpLobbyScene& host = *hosts.back();
    // Port 0 instead of the lobby's usual one, set before start_host: two hosts on one machine
    // cannot share a game port. The port each one really got is read back from local_port_.
    host.lan_port_ = 0;
    host.start_host();
    ASSERT_TRUE(host.announcer_.is_open());
    EXPECT_EQ(host.announcer_.discovery_port, port_);
    EXPECT_EQ(host.announcer_.fixed_targets, page->browser().fixed_targets);
    want.push_back("127.0.0.1:" + std::to_string(host.local_port_));
  }
  ASSERT_NE(hosts[0]->local_port_, hosts[1]->local_port_);
  std::size_t most = 0;  // a game heard once and not again drops out of the list: keep the peak
  ASSERT_TRUE(mp_pump(
      [&] {
        for (const auto& host : hosts) host->update(0.016);
        page->update(0.016);
        most = std::max(most, page->games().rows.size());
      },
      [&] { return page->games().rows.size() == 2; }))
      << "at most " << most << " of the 2 games listed at once";
  qv7play::Probe probe;
  page->play_probe(probe);
  // Which host is heard first is not fixed, so both lists are sorted before they are compared.
  std::vector<std::string> listed = {probe.texts["lan_game_host(0)"], probe.texts["lan_game_host(1)"]};
  std::sort(listed.begin(), listed.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(listed, want);
  EXPECT_EQ(page->status(), "Games found: 2");
}

TEST_F(MpPages, LanAddressesThatDoNotResolveAskAndChatOfBlanksIsDropped) {
  auto page = lan_page(art_);
  // The page's edit boxes are used by name here and by index below: 0 is the nickname, 1 the
  // address, 2 the chat.
  mp_click(*page, "edit:ip");
  // Text that cannot be a host name is refused as one no server knows, without asking any.
  mp_type(*page, "bad host");
  mp_key(*page, kKeyEnter);
  EXPECT_TRUE(page->confirm().open);
  EXPECT_EQ(page->confirm().text,
            "Cannot find \"bad host\". Type the host's address, e.g. 192.168.1.20 or 192.168.1.20:50020.");
  EXPECT_EQ(page->next(), nullptr);
  // While the question is open Escape answers it and does not leave the page. Only the Escape at
  // the end of this test, with no question open, leaves.
  mp_key(*page, kKeyEscape);
  EXPECT_FALSE(page->confirm().open);
  mp_click(*page, "edit:lobbychat");
  mp_type(*page, "   ");
  mp_key(*page, kKeyEnter);
  EXPECT_EQ(page->edits()[2].text, "");
  EXPECT_TRUE(page->browser().chat.empty());
  EXPECT_EQ(page->focus(), 2) << "the chat box keeps the focus";
  // A typed name is applied and saved before the page leaves on Escape.
  mp_click(*page, "edit:nick");
  mp_key(*page, kKeyDelete);
  mp_type(*page, "Carla");
  // No box has the focus after this, so Escape goes to the page itself.
  page->set_focus(-1);
  mp_key(*page, kKeyEscape);
  ASSERT_NE(page->next(), nullptr);
  // Loads the preferences again from the test's folder, which shows that the name was written out
  // and not just kept in the page.
  EXPECT_EQ(mpui::Prefs::load().nick, "Carla");
}

TEST_F(MpPages, AnAddressWithoutAPortJoinsTheDefaultPort) {
  // Each pair is what is typed and what the lobby then shows. Nothing has to listen at these
  // addresses: the line with the host's address is set when the lobby is made, before any answer.
  for (const auto& [typed, shown] : {std::pair<std::string, std::string>{"127.0.0.1", "Host 127.0.0.1:50020"},
                                     {"127.0.0.1:50444", "Host 127.0.0.1:50444"}}) {
    auto page = lan_page(art_);
    page->edits()[1].text = typed;
    mp_click(*page, "button:Join by IP");
    std::unique_ptr<Scene> next = page->next();
    auto* lobby = dynamic_cast<MpLobbyScene*>(next.get());
    ASSERT_NE(lobby, nullptr) << typed;
    EXPECT_EQ(lobby->info_line_, shown);
  }
}

TEST_F(MpPages, TheLanPageIsKept) {
  // Comes first because the page is given *g_menu_art, which exists only once the front end has
  // started.
  start_front_end(load_ini_from_qv7md(env_install_dir(), "rulesmd.ini"), true);
  auto page = lan_page(*g_menu_art);
  // The game is put into the list directly and not announced, so the picture does not depend on
  // the run's ports or timing.
  qv7mp::LanGame g;
  g.beacon.proto = 2;
  g.beacon.sim_version = qv7mp::sim_version();
  g.beacon.rules_crc = mpui::rules_crc();
  g.beacon.players = 1;
  g.beacon.max_players = 4;
  g.beacon.game_name = "Ann's game";
  g.beacon.map_name = "Two Fields";
  g.addr = qv7mp::Addr{kLoopback, 50020};
  // Seen just now, so the update below does not drop the game as one that has gone silent.
  g.last_seen_ms = qv7mp::now_ms();
  page->browser().games.push_back(g);
  page->browser().chat.push_back({"Ann", "anyone for a game?"});
  page->update(0.016);
  // The row exists only after the update has built the rows from the list, so it cannot be
  // selected any earlier.
  page->games().selected = 0;
  page->set_status("Games found: 1");
  qv7engine::Platform& p = qv7gamedata::hidden_platform(kCanvasW, kCanvasH);
  qv7gamedata::expect_kept(qv7gamedata::draw_frame(p, *page), "mp_lan_page.png");
}

// --- online page ------------------------------------------------------------------------------

TEST_F(MpPages, ReasonsAndRoomRowsReadAsThePlayerSeesThem) {
  EXPECT_EQ(online_reason_text("no_room"), "No room with that code.");
  EXPECT_EQ(online_reason_text("rate"), "Too many attempts: wait a minute.");
  EXPECT_EQ(online_reason_text("odd_one"), "The server said: odd_one");
  qv7mp::ServerRoom r;
  r.name = "R";
  r.map = "M";
  r.players = 2;
  r.max = 6;
  EXPECT_EQ(online_room_row(r), "R  -  M  2/6");
  r.started = true;
  r.plat = 2;
  EXPECT_EQ(online_room_row(r), "R  -  M  2/6  (started)  (Android) needs Cross-platform");
  // The states are given as plain numbers, so a change in their order shows up here.
  EXPECT_STREQ(online_state_name(3), "hello");
  EXPECT_STREQ(online_state_name(5), "failed");
}

// The test's preference folder is new and holds no saved server, so the page stays idle. With no
// address typed there is nothing to connect to, and Connect is disabled.
TEST_F(MpPages, WithoutASavedServerThePageAsksForOne) {
  MpOnlineScene page(rules_, true, art_);
  EXPECT_EQ(page.status(), "Type the address of your game server and press Connect.");
  qv7play::Probe probe;
  page.play_probe(probe);
  EXPECT_EQ(probe.scene, "mp-online");
  EXPECT_EQ(probe.texts["online_state"], "idle");
  EXPECT_EQ(probe.nums["button_enabled(Connect)"], 0);
  EXPECT_EQ(probe.nums["Host_Game"], 0);
}

TEST_F(MpPages, ACodeTypedInLowerCaseIsSentUpperCasedWithAFreshTunnelId) {
  qv7::net::testing::GameServerStandIn server(5);
  ASSERT_TRUE(server.open(0));
  write_server_pref(server.address());
  MpOnlineScene page(rules_, true, art_);
  ASSERT_TRUE(mp_pump([&] { server.pump(); page.update(0.016); }, [&] { return page.link_ready(); }));
  EXPECT_EQ(page.status(), "Connected to stand-in.");
  std::uint32_t last_tunnel = 0;
  // The same unknown code is tried twice: a failed join has to leave the page ready for another,
  // and the second one has to draw its own tunnel id.
  for (int attempt = 0; attempt < 2; ++attempt) {
    mp_click(page, "edit:code");
    mp_key(page, kKeyDelete);
    mp_type(page, "abc12z");
    mp_key(page, kKeyEnter);
    // Read straight after the key, before the server has seen anything, so the upper case is the
    // page's own doing.
    EXPECT_EQ(page.status(), "Joining room ABC12Z...");
    EXPECT_EQ(page.join_code(), "ABC12Z");
    EXPECT_NE(page.tunnel_id(), 0u);
    EXPECT_NE(page.tunnel_id(), last_tunnel) << "every join draws a new tunnel id";
    last_tunnel = page.tunnel_id();
    ASSERT_TRUE(mp_pump([&] { server.pump(); page.update(0.016); }, [&] { return page.confirm().open; }));
    EXPECT_EQ(page.status(), "No room with that code.");
    // Closes the question, which would otherwise take the next round's click and keys.
    mp_key(page, kKeyEscape);
  }
  int joins = 0;
  // Both parts have to be in the same line for it to count, so a join with another code or a
  // different message with this code adds nothing.
  for (const std::string& line : server.received())
    joins += line.find("\"t\":\"join\"") != std::string::npos && line.find("\"code\":\"ABC12Z\"") != std::string::npos;
  EXPECT_EQ(joins, 2);
  // A reason the page does not know is shown as the server sent it.
  qv7mp::ServerEvent odd;
  odd.kind = qv7mp::ServerEvent::Error;
  odd.reason = "moon_phase";
  // Put straight into the link's queue, as if the server had sent it. The page takes it out on its
  // next update.
  page.link()->events.push_back(odd);
  page.update(0.016);
  EXPECT_EQ(page.status(), "The server said: moon_phase");
  EXPECT_EQ(page.confirm().text, "The server said: moon_phase");
}

TEST_F(MpPages, AFailedConnectionAsksOncePerAttempt) {
  // Port 1 of this machine, where nothing is expected to listen, so the connection is refused
  // quickly and no packet leaves the machine.
  write_server_pref("127.0.0.1:1");
  MpOnlineScene page(rules_, true, art_);
  ASSERT_TRUE(mp_pump([&] { page.update(0.016); }, [&] { return page.confirm().open; }));
  const std::string q = page.confirm().text;
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // beginning: the text may go on after it.
  EXPECT_EQ(q.rfind("Could not reach the game server at 127.0.0.1:1. Check the address and that the server is running.", 0),
            0u)
      << q;
  EXPECT_FALSE(page.link()->error.empty());
  EXPECT_EQ(page.status(), page.link()->error);
  mp_key(page, kKeyEscape);
  // The link is still failed through these updates, so a page that asked on the state alone would
  // open its question again each time.
  for (int i = 0; i < 5; ++i) page.update(0.016);
  EXPECT_FALSE(page.confirm().open) << "one question per attempt";
  mp_click(page, "button:Connect");
  ASSERT_TRUE(mp_pump([&] { page.update(0.016); }, [&] { return page.confirm().open; })) << "a new attempt asks again";
}

// A server that names a broadcast address without a port as its relay: the page neither hosts
// nor enters a room through it, and says why.
TEST_F(MpPages, AnUnusableRelayAddressIsRefused) {
  qv7::net::testing::GameServerStandIn server(8);
  ASSERT_TRUE(server.open(0));
  // Set before the page connects, because the relay's address reaches the page with the server's
  // answer to the hello.
  server.named_relay_ip = "255.255.255.255";
  server.named_relay_port = 0;
  // A real room, so the join below can fail only because of the relay and not because of its code.
  const std::string code = server.add_room("Zed's room", "Zed", "Other Map", 1, 4);
  write_server_pref(server.address());
  MpOnlineScene page(rules_, true, art_);
  ASSERT_TRUE(mp_pump([&] { server.pump(); page.update(0.016); }, [&] { return page.link_ready(); }));
  const std::string refused = "The server named an unusable relay address (255.255.255.255:0).";
  // Hosting is refused within the click, as the page already knows the address. Joining, further
  // down, is refused only after the server's answer to the join has come, and so needs pumping.
  mp_click(page, "button:Host Game");
  EXPECT_EQ(page.next(), nullptr);
  EXPECT_EQ(page.status(), refused);
  ASSERT_TRUE(page.confirm().open);
  EXPECT_EQ(page.confirm().text, refused);
  mp_key(page, kKeyEscape);

  page.join(code);
  ASSERT_TRUE(mp_pump([&] { server.pump(); page.update(0.016); }, [&] { return page.confirm().open; }));
  EXPECT_EQ(page.confirm().text, refused);
  EXPECT_EQ(page.next(), nullptr);
}

// A server that answered and then sends a line longer than any it may send was reached: the
// page says what it sent, not that it could not be reached.
TEST_F(MpPages, AServerThatSendsALineTooLongIsNotCalledUnreachable) {
  qv7::net::testing::GameServerStandIn server(9);
  const std::unique_ptr<MpOnlineScene> page = ready_online_page(server);
  // One byte more than the stream will hold, with no line end in it, so the line can never be
  // completed within the limit.
  server.send_raw(std::string(qv7mp::TcpStream::kMaxBuffered + 1, 'x'));
  ASSERT_TRUE(mp_pump([&] { server.pump(); page->update(0.016); }, [&] { return page->confirm().open; }));
  EXPECT_EQ(page->confirm().text,
            "The game server at " + server.address() + " sent a line too long to read, and the connection was closed.");
  EXPECT_EQ(page->status(), qv7mp::TcpStream::kLineTooLong);
}

// The relay is checked when Host is pressed. A later answer of the server may name another
// one, here a broadcast address without a port: the match plays over the tunnel the lobby
// opened to the checked relay, and reports that one.
TEST_F(MpPages, TheMatchTakesTheRelayCheckedWhenHostWasPressed) {
  qv7::net::testing::GameServerStandIn server(12);
  const std::unique_ptr<MpOnlineScene> page = ready_online_page(server);
  // Taken before Host is pressed, as this is the address the match has to report at the end.
  const std::string relay = page->link()->tunnel_addr().str();
  mp_click(*page, "button:Host Game");
  const std::unique_ptr<Scene> next = page->next();
  auto* lobby = dynamic_cast<MpLobbyScene*>(next.get());
  ASSERT_NE(lobby, nullptr);
  // Waits for the room first, so the server's second hello_ok arrives when the lobby is fully set
  // up.
  ASSERT_TRUE(mp_pump([&] { server.pump(); lobby->update(0.016); }, [&] { return !lobby->room_code_.empty(); }));
  server.send_raw("{\"t\":\"hello_ok\",\"server\":\"stand-in\",\"v3_port\":0,\"public_ip\":\"255.255.255.255\"}\n");
  // Starting the match before the link has taken in the new address would prove nothing, so the
  // test waits until the link holds it.
  ASSERT_TRUE(mp_pump([&] { server.pump(); lobby->update(0.016); },
                      [&] { return lobby->link_->public_ip == "255.255.255.255"; }));
  // Slot 1 becomes a computer player, so the match can start without a second person joining. The
  // row is picked by its place in the list and the slot's kind is checked afterwards.
  mp_click(*lobby, "combo:kind1");
  ASSERT_GE(lobby->combo_list_.rows.size(), 3u);
  mp_click(*lobby, "pick:" + lobby->combo_list_.rows[2]);
  ASSERT_EQ(lobby->host_->model.slots[1].kind, qv7mp::SlotKind::Computer);
  // The address the match uses is reported on stderr, so the capture starts before the click that
  // begins the match.
  testing::internal::CaptureStderr();
  mp_click(*lobby, "button:" + lobby->text_.start_game);
  const bool handed = mp_pump([&] { server.pump(); lobby->update(0.016); }, [&] { return lobby->handed_over_; });
  // The capture is ended before `handed` is checked: a failed ASSERT_TRUE returns at once and
  // would leave stderr captured.
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(handed);
  EXPECT_NE(log.find("addr=" + relay), std::string::npos) << log;
  EXPECT_EQ(log.find("255.255.255.255"), std::string::npos) << log;
  EXPECT_FALSE(lobby->confirm().open);
  EXPECT_NE(lobby->next(), nullptr);
}

TEST_F(MpPages, HostingHandsTheLinkToTheLobby) {
  qv7::net::testing::GameServerStandIn server(6);
  ASSERT_TRUE(server.open(0));
  write_server_pref(server.address());
  // The public and the private button, one after the other on the same server. Each round makes a
  // new page with a connection of its own.
  for (const bool priv : {false, true}) {
    MpOnlineScene page(rules_, true, art_);
    ASSERT_TRUE(mp_pump([&] { server.pump(); page.update(0.016); }, [&] { return page.link_ready(); }));
    mp_click(page, priv ? "button:Host Private" : "button:Host Game");
    // Asked after the link has moved to the lobby: the page has to report its state without it,
    // and shows no rooms.
    qv7play::Probe probe;
    page.play_probe(probe);
    EXPECT_EQ(probe.texts["online_state"], "moved");
    EXPECT_EQ(probe.nums["rooms"], 0);
    std::unique_ptr<Scene> next = page.next();
    auto* lobby = dynamic_cast<MpLobbyScene*>(next.get());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->role_, MpLobbyScene::Role::host);
    EXPECT_EQ(lobby->net_, MpLobbyScene::Net::online);
    EXPECT_EQ(lobby->private_room_, priv);
    ASSERT_NE(lobby->host_, nullptr) << "the hosting page starts the host";
    ASSERT_NE(lobby->link_, nullptr);
    EXPECT_EQ(lobby->link_->state, qv7mp::ServerLink::Ready);
    page.update(0.016);  // the page no longer touches the link
    // Having given its link away, the page can still be left by its Back button.
    mp_click(page, "button:Back");
    EXPECT_NE(page.next(), nullptr);
  }
}

TEST_F(MpPages, AnOnlinePageJoinsAHostByCodeThroughALossyRelay) {
  qv7::net::testing::GameServerStandIn server(11);
  ASSERT_TRUE(server.open(0));
  // The relay drops and repeats datagrams, each with a chance of one in five, so joining has to
  // get through by sending again and has to put up with copies. The fixed seed keeps the choice of
  // faults from changing with each run.
  qv7::net::testing::RelayFaults faults;
  faults.loss = 0.2;
  faults.duplicate = 0.2;
  faults.seed = 3;
  server.set_relay_faults(faults);
  // The host: its own link, a room, a tunnel under its id and the lobby on it.
  qv7mp::ServerLink host_link;
  qv7mp::ServerHello hello;
  hello.proto = 2;
  hello.ver = mpui::version_text();
  hello.sim = qv7mp::sim_version();
  hello.rules = mpui::rules_crc();
  hello.pid = 0xA11;
  hello.nick = "Ann";
  ASSERT_TRUE(host_link.connect(server.address(), hello));
  ASSERT_TRUE(mp_pump([&] { server.pump(); host_link.update(qv7mp::now_ms()); },
                      [&] { return host_link.state == qv7mp::ServerLink::Ready; }));
  // The host names this id when it creates the room and opens its tunnel under the same one. The
  // server passes it on to whoever joins, which is how the client below knows whom to address.
  constexpr std::uint32_t kHostTunnel = 0x51A7;
  host_link.create("Ann's room", 2, false, false, "two.map", kHostTunnel);
  std::string code;
  ASSERT_TRUE(mp_pump([&] { server.pump(); host_link.update(qv7mp::now_ms()); },
                      [&] {
                        // Looked through after each step, so the event is found as soon as it
                        // arrives. The code stays empty until then, and an empty code means no
                        // room yet.
                        for (const qv7mp::ServerEvent& e : host_link.events)
                          if (e.kind == qv7mp::ServerEvent::Created) code = e.code;
                        return !code.empty();
                      }));
  qv7mp::MpNet host_net;
  ASSERT_TRUE(host_net.open_tunnel(host_link.tunnel_addr(), kHostTunnel));
  qv7mp::LobbyHost host{host_net, mp_host_identity(), mp_host_model()};
  // A second room, so that the list has more than the host's own and the code has to pick the
  // right one.
  server.add_room("Zed's room", "Zed", "Other Map", 1, 4);

  write_server_pref(server.address());
  MpOnlineScene page(rules_, true, art_);
  // Everyone in this test lives in one thread: if the server, the host's link, the host or the
  // page is left out, the others wait for it until the pump gives up.
  const auto step = [&] {
    server.pump();
    host_link.update(qv7mp::now_ms());
    host.update(qv7mp::now_ms());
    page.update(0.016);
  };
  ASSERT_TRUE(mp_pump(step, [&] { return page.rooms().rows.size() == 2; }));
  qv7play::Probe probe;
  page.play_probe(probe);
  EXPECT_EQ(probe.nums["rooms"], 2);
  EXPECT_EQ(probe.texts["server_name"], "stand-in");
  EXPECT_EQ(probe.texts["motd"], "Welcome");
  page.edits()[2].text = code;
  mp_click(page, "button:Join Code");
  std::unique_ptr<Scene> next;
  // next() gives the scene away, so the condition stores it at the moment it appears: asking again
  // after the pump would come too late.
  ASSERT_TRUE(mp_pump(step, [&] { return (next = page.next()) != nullptr; }));
  auto* lobby = dynamic_cast<MpLobbyScene*>(next.get());
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->role_, MpLobbyScene::Role::client);
  EXPECT_EQ(lobby->net_, MpLobbyScene::Net::online);
  EXPECT_EQ(lobby->room_code_, code);
  EXPECT_EQ(lobby->info_line_, "Room " + code);
  EXPECT_EQ(lobby->host_tunnel_, kHostTunnel);
  EXPECT_EQ(lobby->tunnel_id_, page.tunnel_id());
  ASSERT_NE(lobby->link_, nullptr);
  ASSERT_NE(lobby->client_, nullptr);
  // A peer reached through the relay is known by its tunnel id with the relay bit set, which keeps
  // it apart from a peer reached directly.
  EXPECT_EQ(lobby->client_->host_peer, qv7mp::kRelayPeerBit | kHostTunnel);
  // The lobby takes the page's place in the step, since the link to the server is now the lobby's.
  ASSERT_TRUE(mp_pump(
      [&] {
        server.pump();
        host_link.update(qv7mp::now_ms());
        host.update(qv7mp::now_ms());
        lobby->update(0.016);
      },
      [&] { return lobby->client_->state == qv7mp::ClientState::Joined; }));
  // Still one peer, although the relay has repeated datagrams: a second copy of a join must not
  // count as a second player.
  EXPECT_EQ(host.peers.size(), 1u);
}

TEST_F(MpPages, TheOnlinePageIsKept) {
  start_front_end(load_ini_from_qv7md(env_install_dir(), "rulesmd.ini"), true);
  qv7::net::testing::GameServerStandIn server(21);
  ASSERT_TRUE(server.open(0));
  // Both rooms are there before the page connects, and the picture is taken only when both are
  // listed, so it does not depend on when the list arrives.
  server.add_room("Ann's room", "Ann", "Two Fields", 1, 2);
  server.add_room("Zed's room", "Zed", "Other Map", 3, 4);
  write_server_pref(server.address());
  MpOnlineScene page(rules_, true, *g_menu_art);
  ASSERT_TRUE(mp_pump([&] { server.pump(); page.update(0.016); }, [&] { return page.rooms().rows.size() == 2; }));
  page.edits()[0].text = "127.0.0.1:50000";  // the stand-in's port changes from run to run
  qv7engine::Platform& p = qv7gamedata::hidden_platform(kCanvasW, kCanvasH);
  qv7gamedata::expect_kept(qv7gamedata::draw_frame(p, page), "mp_online_page.png");
}

// The online pages against a server that answers the hello and then falls silent: each wait ends
// with the page saying so once the link's answer time-out (shortened here) has run out.
class MpPagesSilentServer : public MpPages {
 protected:
  // Short enough for a quick test, and long enough to tell a wait that ran its time from one that
  // ended at once.
  static constexpr std::uint64_t kTimeoutMs = 400;

  // An online page connected to the server, which then falls silent.
  std::unique_ptr<MpOnlineScene> quiet_page(qv7::net::testing::GameServerStandIn& server) {
    // The order matters: the page becomes ready only through the server's answer to its hello, so
    // the silence has to begin after that.
    auto page = ready_online_page(server);
    server.set_silent(true);
    return page;
  }

  // Pumps until `done`; the milliseconds it took.
  std::uint64_t timed(qv7::net::testing::GameServerStandIn& server, Scene& page, const std::function<bool()>& done) {
    // The clock starts with the call, not with the request, so what was sent earlier has already
    // used up part of its time-out.
    const std::uint64_t t0 = qv7mp::now_ms();
    EXPECT_TRUE(mp_pump([&] { server.pump(); page.update(0.016); }, done));
    return qv7mp::now_ms() - t0;
  }
};

TEST_F(MpPagesSilentServer, AJoinWithoutAnswerEndsWithTheServerStoppedAnswering) {
  qv7::net::testing::GameServerStandIn server(9);
  const std::unique_ptr<MpOnlineScene> quiet = quiet_page(server);
  MpOnlineScene& page = *quiet;
  ASSERT_TRUE(page.link_ready());
  // Set before the join, so the wait for the join's answer runs by the short time-out from its
  // start.
  page.link()->answer_timeout_ms = kTimeoutMs;
  page.join("ABCDEF");
  const std::uint64_t took = timed(server, page, [&] { return page.confirm().open; });
  // The wait must not end early: 400 ms at least. The upper bound of 3400 ms leaves room for a
  // slow machine while still being far from the pump's own ten seconds.
  EXPECT_GE(took, kTimeoutMs);
  EXPECT_LT(took, kTimeoutMs + 3000);
  EXPECT_EQ(page.confirm().text, "The game server at " + server.address() + " stopped answering. Try again later.");
  EXPECT_EQ(page.status(), "The server stopped answering (" + server.address() + ")");
  EXPECT_EQ(page.link()->state, qv7mp::ServerLink::Failed);
}

TEST_F(MpPagesSilentServer, AHostWithoutARoomCodeIsToldTheServerStoppedAnswering) {
  qv7::net::testing::GameServerStandIn server(10);
  const std::unique_ptr<MpOnlineScene> page = quiet_page(server);
  ASSERT_TRUE(page->link_ready());
  mp_click(*page, "button:Host Game");
  std::unique_ptr<Scene> next = page->next();
  auto* lobby = dynamic_cast<MpLobbyScene*>(next.get());
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(lobby->link_, nullptr);
  // The lobby has this link only after Host was pressed, so the time-out is shortened while the
  // wait for the room is already running.
  lobby->link_->answer_timeout_ms = kTimeoutMs;
  const std::string said = "The server stopped answering: no room was made.";
  EXPECT_EQ(lobby->info_line_, "Creating room...");
  const std::uint64_t took = timed(server, *lobby, [&] { return lobby->info_line_ == said; });
  // Half the time-out, 200 ms, and not the whole: the request went out before the measuring began,
  // so the time measured may be shorter than the wait itself.
  EXPECT_GE(took, kTimeoutMs / 2);
  EXPECT_LT(took, kTimeoutMs + 3000);
  EXPECT_EQ(lobby->info_line_, said);
  ASSERT_NE(lobby->host_, nullptr);
  ASSERT_FALSE(lobby->host_->chat.empty());
  EXPECT_EQ(lobby->host_->chat.back().text, said);
  EXPECT_TRUE(lobby->room_code_.empty());
}

// Two engines hosting LAN games from the command line, told the discovery port and to announce
// on the loopback broadcast address only by the environment, and the LAN page of this process,
// told the same: it lists both games.
class MpPagesLanHosts : public MpPages {
 protected:
  // Ends the engines even when a test has failed halfway. Only positive pids are signalled, as
  // kill takes 0 and negative numbers to mean groups of processes. waitpid then collects each
  // child, and all this happens before the base class deletes the folders the engines use.
  ~MpPagesLanHosts() override {
    for (net_engine_processes::EngineChild& c : hosts_)
      if (c.pid > 0) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
      }
  }

  // Starts one engine with a preference folder of its own, so the two do not share settings or
  // output files. Its game port comes from the same pool as the test's discovery port.
  void start_host(int n) {
    const std::string pref = pref_.path() + "host" + std::to_string(n);
    std::filesystem::create_directories(pref);
    hosts_.push_back(net_engine_processes::engine_spawn(
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software", "QV7_PREF_DIR=" + pref,
         "QV7_LAN_DISCOVERY_PORT=" + std::to_string(port_), "QV7_LAN_BROADCAST=127.255.255.255"},
        {"--data", folder_->path() + "data", "--hidden", "--no-audio", "--net-frames", "10", "--net-lobby", "host",
         "--net-port", std::to_string(ports_.take())},
        pref + "/engine"));
    ASSERT_GT(hosts_.back().pid, 0);
  }

  // An engine counts as hosting once its error output holds this sentence, so the wording here has
  // to match what the engine prints. The files are read anew on each call.
  bool all_hosting() const {
    for (const net_engine_processes::EngineChild& c : hosts_)
      if (net_engine_processes::engine_read(c.err_path).find("hosting LAN game on port") == std::string::npos)
        return false;
    return true;
  }

  std::vector<net_engine_processes::EngineChild> hosts_;
};

TEST_F(MpPagesLanHosts, TwoEnginesHostingOnTheDiscoveryPortAreBothListed) {
  // The fatal check inside start_host only leaves start_host, so it takes this macro to end the
  // test when an engine did not start.
  ASSERT_NO_FATAL_FAILURE(start_host(0));
  ASSERT_NO_FATAL_FAILURE(start_host(1));
  // The engines run by themselves, so the step only waits, which also keeps their output files
  // from being read at every millisecond. On failure the message shows what both engines printed.
  ASSERT_TRUE(mp_pump([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, [&] { return all_hosting(); }))
      << net_engine_processes::engine_read(hosts_[0].err_path) << net_engine_processes::engine_read(hosts_[1].err_path);
  // Here the page opens after both hosts, the other way round from the test with two lobbies in
  // this process.
  auto page = lan_page(art_);
  ASSERT_TRUE(mp_pump([&] { page->update(0.016); }, [&] { return page->games().rows.size() == 2; }))
      << page->games().rows.size() << " games listed";
  for (const std::string& row : page->games().rows) EXPECT_NE(row.find("'s game"), std::string::npos) << row;
  // Different ids show that the two rows are two games and not one engine's game listed twice.
  EXPECT_NE(page->browser().games[0].beacon.game_id, page->browser().games[1].beacon.game_id);
}

}  // namespace mp_pages_test

// The lobby page on the synthetic game folder, headless and in one process: hosting with its
// default map, the client's map check, the start seed and the session hand-over values, the map
// chooser, the slot lists, a host and a client talking over the in-process hub, and kept
// pictures of the host's view, a client's view and an open colour list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/settings.h"
#include "app/shell_geometry.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/mp_games_played.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/lobby_client.h"
#include "mp/lobby_preview.h"
#include "mp/lobby_host.h"
#include "mp/mp_net.h"
#include "mp/mp_session.h"
#include "mp/mp_socket.h"
#include "mp/server_link.h"
#include "net/loopback_hub.h"
#include "play/probe.h"
#include "render/pres_log.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/kept_picture.h"
#include "tests/gamedata/scene_road.h"

namespace mp_lobby_test {

using namespace qv7engine;

// Drives real lobby page scenes without a window or a network peer, then compares the page's
// fields, the lobby model, the probe texts and the log with expected values. Crafted map stubs
// become an in-memory catalog, which a host page receives before it starts hosting; client pages
// join over an in-process hub. Clicks go through the targets a page reports, and time moves when a
// test calls update() or tick(). Environment variables, the install directory and the settings
// pointer are process-wide state that the fixture sets before a test, so a test that changes them
// relies on the next SetUp().
struct MapStub {
  std::string file;
  std::vector<std::string> modes;
  int players = 2;
  std::string text;  // empty: the archive lacks the file
};

// A catalog of crafted maps, their texts in an archive held in memory.
std::unique_ptr<MapCatalog> lobby_catalog(const std::vector<MapStub>& stubs) {
  // A stub always gives a catalog entry, but an archive member only when it has text. That lets a
  // test list a map whose file cannot be read, as the second "have.map" of the map check does.
  // Entries keep the order of the stubs, so a stub's position is the map index that the tests
  // expect.
  auto c = std::make_unique<MapCatalog>();
  std::vector<qv7fixtures::MixMember> members;
  for (const MapStub& s : stubs) {
    MapEntry e;
    e.file = s.file;
    e.name = s.file;
    e.title = "Title " + s.file;
    e.modes = s.modes;
    e.min_players = 1;
    e.max_players = s.players;
    c->maps.push_back(e);
    if (!s.text.empty()) members.emplace_back(s.file, std::vector<std::uint8_t>(s.text.begin(), s.text.end()));
  }
  c->archive = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(members));
  return c;
}

// The digest is the last thing in the text, followed by one newline. The hosting test relies on
// this when it cuts everything after "1=" to get the expected digest: for "d2" it gets "d2\n".
std::string lobby_map_text(const std::string& digest) { return "[Basic]\nName=x\n[Digest]\n1=" + digest + "\n"; }

// Protocol, simulation version, rules checksum and version text are the same for all identities
// built here, because they come from the same process. Two players therefore differ just in name
// and id, and a join is not turned down for a mismatch between them.
qv7mp::MpIdentity lobby_identity(const std::string& name, std::uint64_t id) {
  qv7mp::MpIdentity i;
  i.name = name;
  i.player_id = id;
  i.protocol = 2;
  i.sim_version = qv7mp::sim_version();
  i.rules_crc = mpui::rules_crc();
  i.version = mpui::version_text();
  i.platform = 1;
  return i;
}

// Steps before it asks, so at least one step runs even when the condition already holds. With the
// usual 0.016 s update, 3000 steps are 48 s of page time. False means the steps ran out, and the
// caller decides how serious that is.
bool lobby_pump(const std::function<void()>& step, const std::function<bool()>& done, int frames = 3000) {
  for (int i = 0; i < frames; ++i) {
    step();
    if (done()) return true;
  }
  return false;
}

// Asks the page where a target is, so a test fails when the page stops offering it. The ASSERT
// leaves just this helper: the calling test is marked as failed but goes on with its next line,
// without the click.
void lobby_click(Scene& s, const std::string& target) {
  int x = 0, y = 0;
  ASSERT_TRUE(s.locate(target, x, y)) << target;
  InputEvent ev;
  ev.kind = kEvMouseDown;
  ev.x = x;
  ev.y = y;
  s.handle(ev);
  // The same event is reused, so press and release land on the same point and a press that grabs
  // something is let go again.
  ev.kind = kEvMouseUp;
  s.handle(ev);
}

void lobby_key(Scene& s, int key) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.key = key;
  s.handle(ev);
}

// Starts from an empty probe at each call, so nothing reported for an earlier state of the page
// can satisfy a later check.
qv7play::Probe lobby_probe(Scene& s) {
  qv7play::Probe p;
  s.play_probe(p);
  return p;
}

// The game folder is written once and shared by the suite, while GoogleTest builds a new fixture
// object for each test, so preferences, settings, rules and art start fresh. Tests must not write
// into the shared folder, or the tests after them would see the change.
class MpLobby : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new qv7fixtures::ScratchDir;
    qv7gamedata::write_game_folder(folder_->path() + "data");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // The install directory is set before the string table and page texts are reset, so texts looked
  // up afterwards come from this test's folder and not from one that an earlier test had chosen.
  void SetUp() override {
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    setenv("QV7_LAN_DISCOVERY_PORT", "1", 1);  // nobody listens there
    setenv("QV7_LAN_BROADCAST", "127.255.255.255", 1);
    // A value inherited from the shell would override the settings file and change the hash
    // options that the tests expect.
    unsetenv("QV7_NET_FULL_HASH");
    set_install_dir(folder_->path() + "data/");
    gf_csf_reset();
    mpui::df_text_reset();
    g_pres_play_log = false;
    // The global points into this fixture object, so TearDown() has to clear it before the object
    // goes away.
    g_user_settings = &settings_;
    // The rules are a view on the document: the document lives as long as the test.
    rules_ini_ = load_ini_from_qv7md(env_install_dir(), "rulesmd.ini");
    rules_ = qv7assets::Rules::load(rules_ini_);
  }
  // Undoes what would outlive the test: the global pointer into the fixture and the environment
  // variables, including QV7_NET_FULL_HASH, which one test sets itself.
  void TearDown() override {
    g_user_settings = nullptr;
    unsetenv("QV7_LAN_DISCOVERY_PORT");
    unsetenv("QV7_LAN_BROADCAST");
    unsetenv("QV7_NET_FULL_HASH");
    qv7fixtures::restore_pref_dir();
  }

  // A host page on a crafted catalog; its transport is a free UDP port, its beacon goes to the
  // loopback broadcast address only (QV7_LAN_BROADCAST).
  std::unique_ptr<MpLobbyScene> host_page(std::unique_ptr<MapCatalog> catalog,
                                          MpLobbyScene::Net net = MpLobbyScene::Net::lan,
                                          const MenuArt* art = nullptr) {
    auto page = std::make_unique<MpLobbyScene>(rules_, true, art ? *art : art_, MpLobbyScene::Role::host, net);
    // The catalog has to be in place before start_host(), which picks the default map from it and
    // opens or closes the slots to fit. Swapping it later would leave the model with a map from
    // the old list.
    if (catalog) page->catalog_ = std::move(catalog);  // else the folder's own
    // Port 0 lets the system choose a free port, so tests running side by side do not collide. The
    // port really bound is found in local_port_ after start_host().
    page->lan_port_ = 0;
    page->start_host();
    return page;
  }

  // A host and a client page whose lobbies talk over one in-process hub.
  struct Pair {
    // Declared before the pages because members are destroyed in reverse order: the pages, whose
    // networks are opened on this hub, go first and the hub last.
    qv7::net::LoopbackHub hub{[] { return static_cast<std::uint32_t>(qv7mp::now_ms()); }, 7};
    std::unique_ptr<MpLobbyScene> host, client;
    // Both pages advance by the same 16 ms, so their clocks stay in step. A test that needs four
    // seconds of page time needs about 250 of these.
    void tick() {
      host->update(0.016);
      client->update(0.016);
    }
  };

  // Builds the host as an ordinary LAN host first, so that it gets its default map and slots the
  // normal way, and then replaces its lobby with one that talks over the hub. The client is
  // assembled by hand, since it has no host to find by discovery. Returns after both sides have
  // agreed on the join, or with a recorded failure when they do not.
  std::unique_ptr<Pair> pair(std::unique_ptr<MapCatalog> host_maps, std::unique_ptr<MapCatalog> client_maps,
                             const MenuArt* art = nullptr) {
    auto p = std::make_unique<Pair>();
    p->host = host_page(std::move(host_maps), MpLobbyScene::Net::lan, art);
    const qv7mp::Addr ha{0x0A000001u, 50020}, ca{0x0A000002u, 50021};
    auto hnet = std::make_shared<qv7mp::MpNet>();
    hnet->open_loopback(p->hub, ha, [] { return static_cast<std::uint32_t>(qv7mp::now_ms()); });
    // A copy, because the lobby that owns the original is replaced on the next line. The new lobby
    // starts from the same map, slots and options.
    const qv7mp::MpLobbyModel model = p->host->host_->model;
    p->host->host_ = std::make_unique<qv7mp::LobbyHost>(*hnet, lobby_identity("Ann", 0xA11), model);
    // The replacement lobby was built from an identity and a model, so the game name is set on it
    // again, and the page's own network and nickname are brought in line with it.
    p->host->host_->game_name = "Ann's game";
    p->host->mpnet_ = hnet;
    p->host->nick_ = "Ann";

    p->client = std::make_unique<MpLobbyScene>(rules_, true, art ? *art : art_, MpLobbyScene::Role::client,
                                               MpLobbyScene::Net::lan);
    if (client_maps) p->client->catalog_ = std::move(client_maps);
    auto cnet = std::make_shared<qv7mp::MpNet>();
    cnet->open_loopback(p->hub, ca, [] { return static_cast<std::uint32_t>(qv7mp::now_ms()); });
    p->client->mpnet_ = cnet;
    // Packs the address above the 16-bit port, so two endpoints cannot share a number. Here
    // 0x0A000001 and port 50020 (0xC364) give 0x0A000001C364. The widening cast comes first
    // because the product does not fit in 32 bits.
    const std::uint64_t host_peer = static_cast<std::uint64_t>(ha.ip) * 65536u + ha.port;
    p->client->client_ = std::make_unique<qv7mp::LobbyClient>(*cnet, host_peer, lobby_identity("Bob", 0xB0B));
    p->client->info_line_ = "Host " + ha.str();
    // Comes after client_ is set, because it installs callbacks such as the map check on that
    // object.
    p->client->wire_client();
    Pair& q = *p;
    // Waits for both ends, since the client can know that it has joined at a different tick than
    // the host counts its peer. It is an EXPECT because GoogleTest's ASSERT macros return without
    // a value and do not compile in a function that returns one.
    EXPECT_TRUE(lobby_pump([&] { q.tick(); },
                           [&] { return q.client->client_joined() && q.host->host_->peers.size() == 1; }));
    return p;
  }

  static qv7fixtures::ScratchDir* folder_;
  // Also the place where a test writes its own QV7.INI. Being new for each test, it holds no such
  // file at the start, so defaults apply until one is written.
  qv7fixtures::ScratchDir pref_;
  Settings settings_;
  // Declared before rules_, so it is destroyed after it and the view does not outlive its
  // document.
  qv7assets::Ini rules_ini_;
  qv7assets::Rules rules_;
  // Default-constructed art is enough for tests that do not compare pictures; the picture test
  // passes the loaded art instead.
  MenuArt art_;
};

qv7fixtures::ScratchDir* MpLobby::folder_ = nullptr;

// --- hosting ----------------------------------------------------------------------------------

TEST_F(MpLobby, TheDefaultMapClosesTheSlotsItCannotHold) {
  // max and index are the expected results, not input. In the "siege.map, std.map" case the
  // default mode looks for the tag "standard", skips entry 0 and takes entry 1 with 3 players:
  // slots 1 and 2 are open and slot 3 and up are closed. Player counts of 0 and 1 both mean 8, and
  // without any map the limit is also 8 while the index is -1.
  const struct {
    const char* what;
    std::vector<MapStub> maps;
    const char* file;
    int max;
    int index;
  } cases[] = {
      {"a 2-player map", {{"two.map", {"standard"}, 2, lobby_map_text("d2")}}, "two.map", 2, 0},
      {"a 0-player map counts as 8", {{"zero.map", {"standard"}, 0, lobby_map_text("d0")}}, "zero.map", 8, 0},
      {"a 1-player map counts as 8", {{"one.map", {"standard"}, 1, lobby_map_text("d1")}}, "one.map", 8, 0},
      {"a 12-player map is capped", {{"big.map", {"standard"}, 12, lobby_map_text("db")}}, "big.map", 8, 0},
      {"the first map of the mode's tag",
       {{"siege.map", {"siege"}, 4, lobby_map_text("s")}, {"std.map", {"standard"}, 3, lobby_map_text("t")}},
       "std.map", 3, 1},
      {"no map with the tag falls back to map 0",
       {{"siege.map", {"siege"}, 4, lobby_map_text("s")}, {"naval.map", {"naval"}, 2, lobby_map_text("n")}},
       "siege.map", 4, 0},
      {"an empty catalog gives no map", {}, "", 8, -1},
  };
  for (const auto& c : cases) {
    auto page = host_page(lobby_catalog(c.maps));
    ASSERT_NE(page->host_, nullptr) << c.what;
    const qv7mp::MpLobbyModel& m = page->host_->model;
    EXPECT_EQ(m.map.file, c.file) << c.what;
    EXPECT_EQ(m.map.max_players, c.max) << c.what;
    EXPECT_EQ(page->map_index_, c.index) << c.what;
    EXPECT_EQ(m.slots[0].kind, qv7mp::SlotKind::Human) << c.what << ": the host sits in slot 0";
    for (int i = 1; i < qv7mp::kMpSlots; ++i)
      EXPECT_EQ(m.slots[static_cast<std::size_t>(i)].kind, i < c.max ? qv7mp::SlotKind::Open : qv7mp::SlotKind::Closed)
          << c.what << " slot " << i;
    if (c.index >= 0) {
      // Takes everything behind "1=" to the end of the text, which includes the final newline.
      // That is why the model's digest gets a newline appended before the comparison. The empty
      // catalog has no text to cut, so the index is checked first.
      const std::string digest = c.maps[static_cast<std::size_t>(c.index)].text.substr(
          c.maps[static_cast<std::size_t>(c.index)].text.find("1=") + 2);
      EXPECT_EQ(m.map.digest + "\n", digest) << c.what;
      EXPECT_EQ(m.map.size, c.maps[static_cast<std::size_t>(c.index)].text.size()) << c.what;
    }
    EXPECT_NE(page->local_port_, 0) << c.what;
    // The text after the last colon of the info line must be the port really bound, not the 0 that
    // was asked for, because players type this line to join.
    EXPECT_EQ(page->info_line_.substr(page->info_line_.rfind(':') + 1), std::to_string(page->local_port_)) << c.what;
  }
}

TEST_F(MpLobby, WithoutSettingsTheHostOffersTheNetcodesTimingAndTheEnvironmentDecidesTheHash) {
  // This loop has to run before the settings file is written below: it checks the defaults that
  // apply while the preference directory is still empty. The look-ahead is the one value that
  // differs by network, 10 on a LAN and 15 online.
  for (const auto net : {MpLobbyScene::Net::lan, MpLobbyScene::Net::online}) {
    auto page = host_page(lobby_catalog({}), net);
    const qv7mp::MpOptions& o = page->host_->model.options;
    EXPECT_EQ(o.full_hash, 0);
    EXPECT_EQ(o.hash_every, 1);
    EXPECT_EQ(o.frame_send_rate, 5);
    EXPECT_EQ(o.max_ahead, net == MpLobbyScene::Net::lan ? 10 : 15);
  }
  // The stream is a temporary, so it is closed and flushed at the end of this statement, before
  // the options are read back from the file.
  std::ofstream(pref_.path() + "QV7.INI") << "[Net]\nFullHash=1\nFrameSendRate=4\nMaxAhead=9\n";
  const struct {
    const char* env;  // null: unset
    int full;
    int every;
  } cases[] = {{nullptr, 1, 15}, {"0", 0, 1}, {"", 0, 1}, {"0yes", 0, 1}, {"1", 1, 15}, {"yes", 1, 15}};
  for (const auto& c : cases) {
    if (c.env)
      setenv("QV7_NET_FULL_HASH", c.env, 1);
    else
      unsetenv("QV7_NET_FULL_HASH");
    qv7mp::MpOptions o;
    mp_fill_net_options(o, false);
    EXPECT_EQ(o.full_hash, c.full) << (c.env ? c.env : "unset");
    EXPECT_EQ(o.hash_every, c.every) << (c.env ? c.env : "unset");
    EXPECT_EQ(o.frame_send_rate, 4);
    // The file asks for 9 with a send rate of 4. Nine is not a multiple of four, and the result is
    // the next one up, 12, not the nearer 8.
    EXPECT_EQ(o.max_ahead, 12) << "max-ahead is clamped to a multiple of the send rate";
  }
}

TEST_F(MpLobby, TheRulesSetTheSlidersLimitsAndTheOptions) {
  // Built without start_host(), so these are the values the constructor derives from the rules.
  // The checks test ranges and order, not exact numbers, because the limits belong to the folder's
  // rules file.
  MpLobbyScene page(rules_, true, art_, MpLobbyScene::Role::host, MpLobbyScene::Net::lan);
  EXPECT_LE(page.min_money_, page.max_money_);
  EXPECT_GE(page.money_step_, 1);
  EXPECT_LE(page.min_units_, page.max_units_);
  EXPECT_GE(page.options_.credits, page.min_money_);
  EXPECT_LE(page.options_.credits, page.max_money_);
  EXPECT_GE(page.options_.game_speed, 0);
  EXPECT_LE(page.options_.game_speed, 6);
  EXPECT_EQ(page.options_.ai_takes_over, 0);
  EXPECT_EQ(page.edits().back().name, "chat");
  EXPECT_EQ(page.header_text(), page.host_title_);
  // Action 3 is the one that closes the game when a host presses it; while the map chooser is
  // open, the back action is 6 instead.
  EXPECT_EQ(page.back_action(), 3);
}

// An online host whose tunnel has no usable relay (its link never connected, so the relay it
// opened to is 0.0.0.0:0) starts no match over it: the start says why, as Host and Join do, and
// the answer leads back to the online page.
TEST_F(MpLobby, AnOnlineStartOverAnUnusableRelayIsRefused) {
  // Built by hand and not with host_page(), because the link has to be in place before
  // start_host() opens the online room.
  auto page = std::make_unique<MpLobbyScene>(rules_, true, art_, MpLobbyScene::Role::host, MpLobbyScene::Net::online);
  page->catalog_ = lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}});
  page->link_ = std::make_unique<qv7mp::ServerLink>();
  page->start_host();
  // A computer fills the second place, so the start needs no other human. The assertion below then
  // makes sure that the lobby itself is ready, and a refusal can come only from the relay.
  page->host_->set_slot_kind(1, qv7mp::SlotKind::Computer, 1);
  ASSERT_EQ(qv7mp::can_start(page->host_->model), qv7mp::StartCheck::Ok);
  const int played = g_mp_games_played;
  lobby_click(*page, "button:" + page->text_.start_game);
  // The page counts as handed over even though the start is refused, so this flag ends the wait;
  // the refusal shows in the open message, in the unchanged match counter and in next() staying
  // null.
  ASSERT_TRUE(lobby_pump([&] { page->update(0.016); }, [&] { return page->handed_over_; }));
  const std::string refused = "The server named an unusable relay address (0.0.0.0:0).";
  EXPECT_EQ(g_mp_games_played, played);
  ASSERT_TRUE(page->confirm().open);
  EXPECT_EQ(page->confirm().text, refused);
  EXPECT_EQ(page->status(), refused);
  EXPECT_EQ(page->next(), nullptr);
  // Question 2 is the one-button message and 0 its single answer. In a healthy lobby that answer
  // changes nothing, but after a refused start it is what leads to the next scene.
  page->confirm_done(2, 0);
  const std::unique_ptr<Scene> back = page->next();
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->name(), "mp-online");
}

TEST_F(MpLobby, TheServersEventsBecomeTheRoomLineAChatLineAndStatusTexts) {
  auto page = std::make_unique<MpLobbyScene>(rules_, true, art_, MpLobbyScene::Role::host, MpLobbyScene::Net::online);
  page->catalog_ = lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}});
  page->link_ = std::make_unique<qv7mp::ServerLink>();  // never connected: only its queued events
  page->private_room_ = true;
  page->start_host();
  EXPECT_EQ(page->info_line_, "Creating room...");
  EXPECT_NE(page->tunnel_id_, 0u);
  qv7mp::ServerEvent created;
  created.kind = qv7mp::ServerEvent::Created;
  // A hex escape takes in as many hex digits as follow. Z is not one, so this is a single control
  // byte between "QX7" and "Z", and cleaning must give "QX7Z".
  created.code = "QX7\x01Z";
  qv7mp::ServerEvent peer;
  peer.kind = qv7mp::ServerEvent::Peer;
  // Carries an escape byte that could drive a terminal. Cleaning removes just that byte, so the
  // printable rest stays and the log shows "Eve[2J".
  peer.nick = "Eve\x1b[2J";
  peer.peer_v3 = 9;
  qv7mp::ServerEvent error;
  error.kind = qv7mp::ServerEvent::Error;
  error.op = "create";
  error.reason = "full";
  // One tick works through the whole queue in this order, so the room code, the joining player and
  // the error all show their effect after a single call.
  page->link_->events = {created, peer, error};
  testing::internal::CaptureStderr();
  page->tick(qv7mp::now_ms());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(page->room_code_, "QX7Z") << "server texts are cleaned";
  EXPECT_EQ(page->info_line_, "Room code QX7Z (private)");
  ASSERT_FALSE(page->host_->chat.empty());
  EXPECT_EQ(page->host_->chat.back().text, "Room code: QX7Z  -- give it to your friends.");
  EXPECT_NE(log.find("[mp] server: Eve[2J is joining (tunnel id 9)"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  // The host's status line is rewritten on every tick while no question is open.
  EXPECT_NE(page->status(), "Server: create failed (full)");
  // An open question stops the tick from rewriting the status line, which is what lets the server
  // texts be read back below. It stays open for the lost connection too.
  page->ask(2, "x", {"OK"});
  page->link_->events = {error};
  page->tick(qv7mp::now_ms());
  EXPECT_EQ(page->status(), "Server: create failed (full)");
  qv7mp::ServerEvent lost;
  lost.kind = qv7mp::ServerEvent::Disconnected;
  page->link_->events = {lost};
  page->tick(qv7mp::now_ms());
  EXPECT_EQ(page->status(), "Lost the connection to the server (the game lobby continues).");
}

TEST_F(MpLobby, WithoutAStringTableThePageShowsItsOwnTexts) {
  qv7fixtures::ScratchDir empty;
  set_install_dir(empty.path());
  // The texts have to be dropped after the directory changes, or the page could still show those
  // of the real game folder.
  mpui::df_text_reset();
  MpLobbyScene page(rules_, true, art_, MpLobbyScene::Role::client, MpLobbyScene::Net::lan);
  EXPECT_EQ(page.host_only_text_, "Only the host can modify this option.");
  EXPECT_EQ(page.host_title_, "Host Screen");
  EXPECT_EQ(page.join_title_, "Join Screen");
  EXPECT_EQ(page.header_text(), "Join Screen");
  EXPECT_EQ(page.start_label_, "Start");
  EXPECT_EQ(page.open_label_, "Open");
  EXPECT_EQ(page.closed_label_, "Closed");
  EXPECT_TRUE(page.maps().empty()) << "no catalog: the page works without maps";
  mpui::df_text_reset();
}

// --- the client's map check ----------------------------------------------------------------------

TEST_F(MpLobby, TheMapCheckCachesTheMissingMarkerAndKeepsTheLast64Names) {
  MpLobbyScene page(rules_, true, art_, MpLobbyScene::Role::client, MpLobbyScene::Net::lan);
  // The two entries named "have.map" differ in that the second has no archive member, and
  // "nodigest.map" can be read but has no digest section. The table below needs all three kinds,
  // plus a name that is in no catalog.
  page.catalog_ = lobby_catalog({{"have.map", {"standard"}, 2, lobby_map_text("abc")},
                                 {"have.map", {"standard"}, 2, ""},
                                 {"nodigest.map", {"standard"}, 2, "[Basic]\nName=x\n"}});
  qv7mp::MpNet net;
  page.client_ = std::make_unique<qv7mp::LobbyClient>(net, 1, lobby_identity("Bob", 0xB0B));
  page.wire_client();
  const auto& check = page.client_->map_check;
  ASSERT_TRUE(static_cast<bool>(check));
  // A map without a digest matches a host that sends an empty one, while a missing map matches
  // nothing, not even the empty digest. This is why the cache needs a marker of its own for
  // "missing" and cannot store an empty text for it.
  const struct {
    const char* file;
    const char* digest;
    bool has;
  } cases[] = {{"have.map", "abc", true},     {"have.map", "abd", false}, {"nodigest.map", "", true},
               {"nodigest.map", "x", false}, {"gone.map", "", false},    {"gone.map", "abc", false}};
  for (const auto& c : cases) EXPECT_EQ(check(qv7mp::MpMap{c.file, c.digest, 2, 0, 1}), c.has) << c.file << " " << c.digest;
  EXPECT_EQ(page.digest_cache_.at("gone.map"), std::string("\x01missing"));
  EXPECT_EQ(page.digest_cache_.at("have.map"), "abc") << "of two equal names the first decides";
  // The cache answers without the catalog from now on.
  page.catalog_ = lobby_catalog({{"gone.map", {"standard"}, 2, lobby_map_text("")}});
  EXPECT_FALSE(check(qv7mp::MpMap{"gone.map", "", 2, 0, 1}));
  // A host that sends name after name does not grow it.
  for (int i = 0; i < 200; ++i) check(qv7mp::MpMap{"m" + std::to_string(i) + ".map", "", 2, 0, 1});
  // Of m0 to m199 the newest 64 remain, m136 to m199. So m199 is still there, while m100 and the
  // earlier "gone.map" have been pushed out.
  EXPECT_EQ(page.digest_cache_.size(), MpLobbyScene::kDigestCacheMax);
  EXPECT_EQ(page.digest_cache_.count("m199.map"), 1u);
  EXPECT_EQ(page.digest_cache_.count("m100.map"), 0u);
  EXPECT_EQ(page.digest_cache_.count("gone.map"), 0u);
  // The client works on net, which is declared after page and therefore destroyed before it.
  // Letting go of the client here keeps it from outliving its network.
  page.client_.reset();
}

// --- the start seed and the session -----------------------------------------------------------------

TEST_F(MpLobby, TheStartSeedMixesTheClockTheIdAndTheMapName) {
  // With clock and id at 0 and no name, what is left is the start value of the mix. The id is
  // xored in as it is, and a clock of 1 contributes its multiplier. Each name character is xored
  // in and the result multiplied, modulo 2^32 because the literals are unsigned.
  EXPECT_EQ(MpLobbyScene::start_seed(0, 0, ""), 2166136261u);
  EXPECT_EQ(MpLobbyScene::start_seed(0, 0x1234, ""), 2166136261u ^ 0x1234u);
  EXPECT_EQ(MpLobbyScene::start_seed(1, 0, ""), 0x9E3779B1u ^ 2166136261u);
  EXPECT_EQ(MpLobbyScene::start_seed(0, 0, "a"), (2166136261u ^ 'a') * 16777619u);
  EXPECT_EQ(MpLobbyScene::start_seed(777, 5, "two.map"), MpLobbyScene::start_seed(777, 5, "two.map"));
  EXPECT_NE(MpLobbyScene::start_seed(777, 5, "two.map"), MpLobbyScene::start_seed(778, 5, "two.map"));
  // 0x100000000 is 2^32, whose low 32 bits are 0, so clock and id both drop out and the result
  // equals that for zeros.
  EXPECT_EQ(MpLobbyScene::start_seed(0x100000000ull, 0x100000000ull, ""), 2166136261u) << "low 32 bits only";
}

// A lobby of one human host and one computer, as a session configuration. Its values differ on
// purpose from what this peer's own settings would give, for example a hash interval of 3, so a
// test can tell which source was used. The lobby has to be filled in before resolve_session(),
// which works from it.
qv7mp::MpSessionConfig lobby_session(int mode, bool online, int game_speed) {
  qv7mp::MpSessionConfig cfg;
  cfg.lobby.mode = mode;
  cfg.lobby.map = qv7mp::MpMap{"two.map", "", 2, 0, 1};
  cfg.lobby.slots[0].kind = qv7mp::SlotKind::Human;
  cfg.lobby.slots[0].name = "Ann";
  cfg.lobby.slots[0].host = 1;
  cfg.lobby.slots[1].kind = qv7mp::SlotKind::Computer;
  cfg.lobby.options.game_speed = game_speed;
  cfg.lobby.options.hash_every = 3;
  cfg.lobby.options.full_hash = 1;
  cfg.lobby.options.frame_send_rate = 5;
  cfg.lobby.options.max_ahead = online ? 15 : 10;
  cfg.seed = 42;
  cfg.host = 1;
  cfg.local_slot = 0;
  cfg.tunnel = online ? 1 : 0;
  qv7mp::resolve_session(cfg, 9);
  return cfg;
}

TEST_F(MpLobby, TheSessionCarriesTheHostsValuesTheModesRulesAndTheNetworkKind) {
  // The expected kind depends on the network alone, 3 on a LAN and 4 through the tunnel, whatever
  // the mode. Mode 99 stands for an unknown mode and gives no rules file.
  const struct {
    int mode;
    bool online;
    const char* rules;
    int kind;
    int ahead;
  } cases[] = {{1, false, "", 3, 10}, {2, true, "MPNoAllyMD.ini", 4, 15}, {7, false, "MPOneAllyMD.ini", 3, 10},
               {99, false, "", 3, 10}};
  for (const auto& c : cases) {
    const MpSessionStart s = mp_prepare_session(rules_, lobby_session(c.mode, c.online, 9), nullptr);
    EXPECT_EQ(s.skirmish.mode_rules_file, c.rules) << c.mode;
    EXPECT_EQ(s.config.mode, c.kind) << c.mode;
    EXPECT_EQ(s.config.max_ahead, c.ahead) << c.mode;
    EXPECT_EQ(s.config.frame_send_rate, 5) << c.mode;
    EXPECT_EQ(s.config.hash_every, 3) << "the options' value, not this peer's settings";
    EXPECT_TRUE(s.play->full_hash);
    EXPECT_EQ(s.config.game_speed, 6) << "clamped to 0..6";
    EXPECT_EQ(s.config.check_from, -1);
    EXPECT_EQ(s.config.hold_ms, 11250);
    EXPECT_EQ(s.config.self_id, 0);
    EXPECT_EQ(s.config.host_id, 0);
    EXPECT_EQ(s.config.timing_master, 1);
    // The computer player is in the player list but is not a network peer, so two players go
    // together with an empty peer list and "0 remote player(s)" in the log.
    EXPECT_TRUE(s.config.peers.empty());
    ASSERT_EQ(s.play->players.size(), 2u);
    EXPECT_TRUE(s.play->players[1].computer);
    EXPECT_EQ(s.play->session_seed, 42u);
    EXPECT_EQ(s.starts.size(), 2u);
    ASSERT_FALSE(s.log.empty());
    EXPECT_EQ(s.log.front().rfind("session seed=42 ", 0), 0u);
    EXPECT_EQ(s.log.back(), std::string("lockstep session: local house 0, 0 remote player(s), ") +
                                (c.online ? "tunnel" : "LAN") + ", master yes");
  }
  // Mode 1 never names its rules file, although it has one.
  EXPECT_FALSE(mpui::game_mode(1).rules_file.empty());
}

// --- the map chooser --------------------------------------------------------------------------------

TEST_F(MpLobby, TheChooserListsAMapUnderBothTagsAndBattleCountsComputers) {
  auto page = host_page(lobby_catalog({{"open.map", {"standard"}, 0, lobby_map_text("o")},
                                       {"both.map", {"standard", "manbattle"}, 2, lobby_map_text("b")},
                                       {"siege.map", {"siege"}, 4, lobby_map_text("s")}}));
  // Two computers and the host make three players, which is one too many for the two-player map
  // tried below.
  page->host_->set_slot_kind(1, qv7mp::SlotKind::Computer, 1);
  page->host_->set_slot_kind(2, qv7mp::SlotKind::Computer, 1);
  page->update(0.016);
  lobby_click(*page, "button:" + page->text_.choose_map);
  ASSERT_TRUE(page->chooser_open_);
  EXPECT_EQ(page->header_text(), page->text_.choose_map);
  EXPECT_EQ(page->back_action(), 6);
  // Battle 1, ManBattle 2, Siege 2 and Battle 7 each have maps.
  EXPECT_EQ(page->mode_list_.values, (std::vector<int>{1, 2, 2, 7}));
  EXPECT_EQ(page->mode_list_.selected, 0);
  EXPECT_EQ(page->map_list_.values, (std::vector<int>{0, 1}));
  EXPECT_EQ(page->map_list_.selected, 0) << "the model's map";
  // The two-player map in Battle: the host and two computers do not fit.
  lobby_click(*page, "map:both.map");
  EXPECT_EQ(page->map_list_.selected, 1);
  lobby_click(*page, "button:" + page->text_.use_map);
  ASSERT_TRUE(page->confirm().open);
  EXPECT_EQ(page->confirm().text, skp::fmt_d(page->text_.scenario_too_small, 2));
  EXPECT_TRUE(page->chooser_open_);
  EXPECT_EQ(page->host_->model.map.file, "open.map");
  page->confirm_done(2, 0);
  // The test answers by calling confirm_done() directly, which does not close the dialog. It has
  // to be closed by hand, or it would still be open for the next clicks and for the final check.
  const_cast<GfConfirm&>(page->confirm()).open = false;
  // The same map under ManBattle counts humans only.
  lobby_click(*page, "mode:" + page->mode_list_.rows[1]);
  EXPECT_EQ(page->mode_list_.selected, 1);
  // The list value is the index into the catalog, the selection is the row in the list. The map is
  // entry 1 of the catalog but row 0 of this filtered list.
  EXPECT_EQ(page->map_list_.values, (std::vector<int>{1}));
  EXPECT_EQ(page->map_list_.selected, 0);
  lobby_key(*page, kKeyEnter);
  EXPECT_FALSE(page->chooser_open_);
  EXPECT_EQ(page->host_->model.map.file, "both.map");
  EXPECT_EQ(page->host_->model.mode, 2);
  EXPECT_EQ(page->map_index_, 1);
  EXPECT_FALSE(page->confirm().open);
}

// --- slot lists and questions --------------------------------------------------------------------------

TEST_F(MpLobby, TheColourListOffersFreeColoursAndOpensWithinTheCanvas) {
  auto page = host_page(lobby_catalog({{"eight.map", {"standard"}, 8, lobby_map_text("e")}}));
  for (int i = 1; i < 8; ++i) page->host_->set_slot_kind(i, qv7mp::SlotKind::Computer, 1);
  for (int i = 0; i < 3; ++i) page->host_->set_slot(i, -2, i, -1, -1);
  page->update(0.016);
  lobby_click(*page, "combo:color3");
  ASSERT_EQ(page->combo_, MpLobbyScene::Combo::Color);
  EXPECT_EQ(page->combo_list_.rows.size(), 6u) << "\"???\" and the five free colours";
  EXPECT_EQ(page->combo_list_.values, (std::vector<int>{-2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(page->combo_list_.first, 0);
  EXPECT_EQ(page->combo_list_.y, 54 + 23 * 3);
  lobby_click(*page, "pick:" + page->combo_list_.rows[2]);
  EXPECT_EQ(page->combo_, MpLobbyScene::Combo::None);
  EXPECT_EQ(page->host_->model.slots[3].color, 4);
  // The last row of an eight-player lobby still opens downward, a full list ending at 361.
  lobby_click(*page, "combo:color7");
  ASSERT_EQ(page->combo_, MpLobbyScene::Combo::Color);
  EXPECT_EQ(page->combo_list_.rows.size(), 5u);
  page->combo_ = MpLobbyScene::Combo::None;
  for (int i = 0; i < 3; ++i) page->host_->set_slot(i, -2, -2, -1, -1);
  page->host_->set_slot(3, -2, -2, -1, -1);
  lobby_click(*page, "combo:color7");
  EXPECT_EQ(page->combo_list_.rows.size(), 9u);
  EXPECT_EQ(page->combo_list_.y + page->combo_list_.h, 361);
  // While a list is open only its rows are targets.
  std::map<std::string, SDL_Rect> t;
  page->body_targets(t);
  EXPECT_EQ(t.count("item:0"), 1u);
  EXPECT_EQ(t.count("combo:color7"), 0u);
  lobby_key(*page, kKeyEscape);
  EXPECT_EQ(page->combo_, MpLobbyScene::Combo::None);
  EXPECT_EQ(page->host_->model.slots[7].color, -2) << "Escape closes without a change";
}

TEST_F(MpLobby, EscapeAsksToCloseAndTheHostNamesThePlayerItWouldRemove) {
  // With nobody else in the lobby the question is a shorter one than with a joined client, so both
  // situations are needed.
  auto alone = host_page(lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}}));
  lobby_key(*alone, kKeyEscape);
  ASSERT_TRUE(alone->confirm().open);
  EXPECT_EQ(alone->confirm().text, "Close this game?");
  EXPECT_EQ(alone->confirm_id(), 3);

  auto p = pair(lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}}),
                lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}}));
  lobby_key(*p->host, kKeyEscape);
  ASSERT_TRUE(p->host->confirm().open);
  EXPECT_EQ(p->host->confirm().text, "Close the game for everyone?");
  // Question 3 is the closing question and answer 1 is Cancel; answer 0 is OK.
  p->host->confirm_done(3, 1);
  const_cast<GfConfirm&>(p->host->confirm()).open = false;
  EXPECT_EQ(p->host->next(), nullptr) << "Cancel stays";
  lobby_click(*p->host, "combo:kind1");
  EXPECT_TRUE(p->host->confirm().open) << "a human's player cell asks instead of opening a list";
  EXPECT_EQ(p->host->confirm().text, "Remove Bob from the game?");
  EXPECT_EQ(p->host->confirm_id(), 1);
  EXPECT_EQ(p->host->combo_, MpLobbyScene::Combo::None);
  lobby_key(*p->client, kKeyEscape);
  ASSERT_TRUE(p->client->confirm().open);
  EXPECT_EQ(p->client->confirm().text, "Leave the game?");
  // Answers that change nothing: a one-button message on the host or a joined client, a removal
  // of slot 0, a removal cancelled.
  p->host->confirm_done(2, 0);
  p->client->confirm_done(2, 0);
  EXPECT_EQ(p->host->next(), nullptr);
  EXPECT_EQ(p->client->next(), nullptr);
  p->host->confirm_done(1, 1);
  // Slot 0 is the host's own. Even an OK must leave him in place, which the two checks below
  // confirm together with the cancelled removal before them.
  p->host->kick_slot_ = 0;
  p->host->confirm_done(1, 0);
  EXPECT_EQ(p->host->host_->model.slots[0].kind, qv7mp::SlotKind::Human);
  EXPECT_EQ(p->host->host_->model.slots[1].kind, qv7mp::SlotKind::Human);
  // OK removes him, and his page says why.
  p->host->kick_slot_ = 1;
  p->host->confirm_done(1, 0);
  EXPECT_NE(p->host->host_->model.slots[1].kind, qv7mp::SlotKind::Human);
  // Closes the "Leave the game?" question that is still open here, so that the dialog checked
  // after the removal can only be the end message.
  const_cast<GfConfirm&>(p->client->confirm()).open = false;
  ASSERT_TRUE(lobby_pump([&] { p->tick(); }, [&] { return p->client->end_shown_; }));
  EXPECT_EQ(p->client->client_->reason, qv7mp::RejectReason::Kicked);
  EXPECT_TRUE(p->client->confirm().open);
  EXPECT_FALSE(p->client->confirm().text.empty());
  EXPECT_EQ(lobby_probe(*p->client).texts["mp_state"], "rejected");
}

// --- a host and a client ------------------------------------------------------------------------------

TEST_F(MpLobby, AClientsForbiddenPressFlashesTheHostOnlyNoticeForFourSeconds) {
  auto p = pair(lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}}),
                lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}}));
  MpLobbyScene& c = *p->client;
  std::map<std::string, SDL_Rect> t;
  c.body_targets(t);
  // A client gets the check boxes under another prefix. They stay clickable, so that a press can
  // show the notice, but are not offered as boxes it may change.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(t.count(std::string("guestcheck:") + MpLobbyScene::check_id(k)), 1u) << k;
    EXPECT_EQ(t.count(std::string("check:") + MpLobbyScene::check_id(k)), 0u) << k;
  }
  EXPECT_EQ(t.count("slider:speed"), 0u);
  EXPECT_EQ(t.count("combo:color1"), 1u) << "the client's own row";
  EXPECT_EQ(t.count("combo:color0"), 0u);
  EXPECT_EQ(t.count("button:Ready"), 1u);
  const int credits = static_cast<int>(p->host->host_->model.options.credits);
  const std::string notice = c.host_only_text_;
  ASSERT_FALSE(notice.empty());
  lobby_click(c, "guestcheck:crates");
  EXPECT_EQ(lobby_probe(c).texts["status_line"], notice);
  // The host's colour cell, a slider, and the client's own colour cell, which opens its list.
  for (const std::pair<int, int>& pt : {std::pair<int, int>{330, 40}, {300, 230}}) {
    c.body_click(pt.first, pt.second);
    EXPECT_EQ(lobby_probe(c).texts["status_line"], notice) << pt.first << "," << pt.second;
  }
  lobby_click(c, "combo:color1");
  EXPECT_EQ(c.combo_, MpLobbyScene::Combo::Color);
  lobby_key(c, kKeyEscape);
  const double t0 = c.clock();
  // The notice was last raised just before t0. At 16 ms a tick, 4.05 s take 254 ticks; the limit
  // of 400 keeps a clock that does not advance from hanging the test.
  for (int i = 0; i < 400 && c.clock() < t0 + 4.05; ++i) p->tick();
  EXPECT_NE(lobby_probe(c).texts["status_line"], notice) << "gone after 4 s";
  EXPECT_EQ(p->host->host_->model.options.credits, credits);
  // Ready, then the host starts: both hand over.
  lobby_click(c, "button:Ready");
  ASSERT_TRUE(lobby_pump([&] { p->tick(); }, [&] { return qv7mp::can_start(p->host->host_->model) == qv7mp::StartCheck::Ok; }));
  const int played = g_mp_games_played;
  testing::internal::CaptureStderr();
  lobby_click(*p->host, "button:" + p->host->text_.start_game);
  ASSERT_TRUE(lobby_pump([&] { p->tick(); }, [&] { return p->host->handed_over_ && p->client->handed_over_; }));
  const std::string log = testing::internal::GetCapturedStderr();
  // The counter is global to the process and both pages run in it, so one match raises it by two
  // here.
  EXPECT_EQ(g_mp_games_played, played + 2) << "one match for each page of this process";
  EXPECT_NE(log.find("[mp] start requested seed="), std::string::npos) << log;
  // local_port_ still has the port from the first start_host() call, since pair() swaps the lobby
  // and the network but leaves this field alone.
  EXPECT_NE(log.find("addr=0.0.0.0:" + std::to_string(p->host->local_port_)), std::string::npos) << log;
  EXPECT_NE(log.find("lockstep session: local house 0, 1 remote player(s), LAN, master yes"), std::string::npos) << log;
  EXPECT_NE(log.find("lockstep session: local house 1, 1 remote player(s), LAN, master no"), std::string::npos) << log;
  EXPECT_NE(p->host->next(), nullptr);
  EXPECT_NE(p->client->next(), nullptr);
  EXPECT_EQ(lobby_probe(*p->client).texts["mp_state"], "started");
}

TEST_F(MpLobby, AnEndedClientSeesTheEndMessageOnceAndTwoBackgroundsSendOneNotice) {
  auto p = pair(lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}}),
                lobby_catalog({{"two.map", {"standard"}, 2, lobby_map_text("t")}}));
  InputEvent bg;
  bg.kind = kEvBackground;
  testing::internal::CaptureStderr();
  p->client->handle(bg);
  p->client->handle(bg);
  InputEvent fg;
  fg.kind = kEvForeground;
  p->host->handle(fg);  // back without having gone away: nothing
  const std::string log = testing::internal::GetCapturedStderr();
  std::size_t away = 0;
  // The first search includes the duration and the later ones do not, so a second notice is
  // counted whatever duration it names.
  for (std::size_t at = log.find("lobby AWAY sent (90 s)"); at != std::string::npos; at = log.find("lobby AWAY sent", at + 1)) ++away;
  EXPECT_EQ(away, 1u) << log;
  EXPECT_EQ(log.find("BACK sent"), std::string::npos) << log;
  EXPECT_TRUE(lobby_pump([&] { p->tick(); }, [&] {
    return p->host->host_->chat.size() >= 1 && p->host->host_->chat.back().text.find("away") != std::string::npos;
  }, 400)) << "the host hears the notice";
  // The host closes the game: the client's end message opens once.
  p->host->press(3);
  EXPECT_NE(p->host->next(), nullptr);
  ASSERT_TRUE(lobby_pump([&] { p->tick(); }, [&] { return p->client->confirm().open; }));
  EXPECT_TRUE(p->client->end_shown_);
  EXPECT_EQ(p->client->confirm_id(), 2);
  const_cast<GfConfirm&>(p->client->confirm()).open = false;
  // The game stays ended during these ticks, so the message would open again if the page did not
  // remember that it had shown it.
  for (int i = 0; i < 20; ++i) p->tick();
  EXPECT_FALSE(p->client->confirm().open) << "once";
  p->client->confirm_done(2, 0);
  EXPECT_NE(p->client->next(), nullptr) << "answering it returns to the LAN page";
}

// --- through the scene loop ----------------------------------------------------------------------------

TEST_F(MpLobby, PlayersDriveTheirPagesThroughTheSceneLoopByTheTargetsThePagesReport) {
  auto p = pair(lobby_catalog({{"four.map", {"standard"}, 4, lobby_map_text("f")}}),
                lobby_catalog({{"four.map", {"standard"}, 4, lobby_map_text("f")}}));
  qv7engine::Platform& plat = qv7gamedata::hidden_platform(kCanvasW, kCanvasH);
  TextureCache cache(plat.renderer());
  // A plain pointer for the lambdas. It is valid while p owns the page, which is until the host
  // itself is moved into the second run.
  MpLobbyScene* host = p->host.get();
  const std::string easy = host->text_.ai_label(2);
  const std::string notice = p->client->host_only_text_;
  // The client: a forbidden press, its own colour list, then ready; the host keeps ticking.
  {
    // The scene loop updates just the client it runs. Without these extra updates the host would
    // not read the client's messages, and the waits below would run out.
    const auto host_ticks = [host](Scene&) {
      host->update(0.016);
      return true;
    };
    qv7gamedata::SceneRoad road;
    road.frames(2)
        .click("guestcheck:short")
        .check([&](Scene& s) { EXPECT_EQ(lobby_probe(s).texts["status_line"], notice); })
        .click("combo:color1")
        .check([](Scene& s) { EXPECT_EQ(lobby_probe(s).texts["combo_open"], "color"); })
        .click("item:1")
        .until("the host took the colour", [&](Scene& s) {
          host_ticks(s);
          return lobby_probe(s).texts["combo_open"].empty() && host->host_->model.slots[1].color >= 0;
        }, 600)
        .click("button:Ready")
        .until("the host sees the client ready", [&](Scene& s) {
          host_ticks(s);
          return host->host_->model.slots[1].ready != 0;
        }, 600);
    road.run(plat, cache, std::move(p->client));
    EXPECT_TRUE(road.done()) << road.failure();
  }
  // The host: a computer in slot 2 through the slot-kind list, and a check box.
  const int short_game = host->host_->model.options.short_game;
  qv7gamedata::SceneRoad road;
  road.frames(2)
      .click("combo:kind2")
      .check([](Scene& s) { EXPECT_EQ(lobby_probe(s).texts["combo_open"], "kind"); })
      .click("pick:" + easy)
      .check([](Scene& s) {
        qv7play::Probe pr = lobby_probe(s);
        EXPECT_EQ(pr.texts["slot_kind(2)"], "AI");
        EXPECT_EQ(pr.nums["ai(2)"], 2);
      })
      .click("check:short")
      .check([short_game](Scene& s) { EXPECT_EQ(lobby_probe(s).nums["check(short)"], short_game ? 0 : 1); });
  road.run(plat, cache, std::move(p->host));
  EXPECT_TRUE(road.done()) << road.failure();
}

// --- probe surface and pictures ------------------------------------------------------------------------------

TEST_F(MpLobby, TheProbeReportsTheStockLayoutAndTheHostsTargets) {
  auto page = host_page(lobby_catalog({{"two.map", {"standard"}, 1, lobby_map_text("t")}}));
  // Set directly in the model, because a catalog map for one player counts as 8 and could not
  // bring the page to a limit of one.
  page->host_->model.map.max_players = 1;
  qv7play::Probe pr = lobby_probe(*page);
  EXPECT_EQ(pr.nums["layout_overlaps"], 0);
  EXPECT_EQ(pr.nums["header_count"], 5);
  EXPECT_EQ(pr.texts["mp_role"], "host");
  EXPECT_EQ(pr.texts["mp_state"], "joined");
  EXPECT_EQ(pr.texts["slot_kind(0)"], "Human");
  // The slider runs against the stored value: game speed 6 shows as 0 and speed 0 as 6.
  EXPECT_EQ(pr.texts["slider_text(speed)"], std::to_string(6 - page->host_->model.options.game_speed));
  std::map<std::string, SDL_Rect> t;
  page->body_targets(t);
  EXPECT_EQ(t.count("accept:0"), 1u);
  EXPECT_EQ(t.count("flag:0"), 1u);
  EXPECT_EQ(t.count("accept:1"), 0u);
  EXPECT_EQ(t.count("check:short"), 1u);
  EXPECT_EQ(t.count("slider:speed=0"), 1u);
  EXPECT_EQ(t.count("slider:speed=6"), 1u);
  // The speed slider's position 0 is game speed 6.
  lobby_click(*page, "slider:speed=0");
  EXPECT_EQ(page->host_->model.options.game_speed, 6);
  EXPECT_EQ(lobby_probe(*page).texts["slider_text(speed)"], "0");
  // A thumb press grabs the thumb; a drag past the bar's end clamps; the release ends the drag.
  int pos = 0, range = 0;
  page->slider_pos_range(2, pos, range);
  const int thumb = trackbar_thumb_x(pos, range, 127, kTrackbarValueBoxW);
  const int units = page->host_->model.options.unit_count;
  // Two pixels inside the thumb, so the press grabs it where it is. That is why the unit count
  // must not change yet.
  page->body_click(282 + thumb + 2, 275);
  EXPECT_EQ(page->drag_slider_, 2);
  EXPECT_EQ(page->host_->model.options.unit_count, units) << "grabbing changes nothing";
  InputEvent move;
  move.kind = kEvMouseMove;
  page->body_drag(move, 900, 275);
  EXPECT_EQ(page->host_->model.options.unit_count, page->max_units_);
  move.kind = kEvMouseUp;
  // The release also applies its own position before it ends the drag: far left of the bar gives
  // the minimum, although the move before it had set the maximum.
  page->body_drag(move, -50, 275);
  EXPECT_EQ(page->host_->model.options.unit_count, page->min_units_);
  EXPECT_EQ(page->drag_slider_, -1);
  // Tips: the two boxes of this page have their own texts.
  const SDL_Rect ai = MpLobbyScene::check_rect(5);
  EXPECT_EQ(page->hover_tip(ai.x + 3, ai.y + 3), "A player who leaves is replaced by a computer player.");
  const SDL_Rect xp = MpLobbyScene::check_rect(6);
  EXPECT_EQ(page->hover_tip(xp.x + 3, xp.y + 3), "Admit Windows and Android players into one game (experimental).");
}

TEST_F(MpLobby, TheHostsViewTheClientsViewAndAnOpenColourListAreKept) {
  // Runs before pair() is given g_menu_art, so that the pages draw with the loaded pictures and
  // not with the fixture's empty art.
  start_front_end(load_ini_from_qv7md(env_install_dir(), "rulesmd.ini"), true);
  // The folder's own maps, with their previews.
  auto p = pair(nullptr, nullptr, g_menu_art);
  ASSERT_FALSE(p->host->maps().empty());
  int roomy = -1;
  for (std::size_t i = 0; i < p->host->maps().size() && roomy < 0; ++i)
    if (p->host->maps()[i].max_players >= 4) roomy = static_cast<int>(i);
  // The client sits in slot 1 and a computer goes into slot 2, so the map needs room for more than
  // two players.
  ASSERT_GE(roomy, 0);
  ASSERT_TRUE(p->host->host_->set_map(p->host->map_of(roomy)));
  p->host->host_->set_slot_kind(2, qv7mp::SlotKind::Computer, 0);
  p->host->host_->set_slot(2, 3, 5, 1, 2);
  p->host->host_->say("good luck");
  // Waits until the client has the chat line and an equal model, so that both pictures show the
  // same lobby and do not depend on how far the messages had come.
  ASSERT_TRUE(lobby_pump([&] { p->tick(); }, [&] { return p->client->client_->chat.size() >= 1 &&
                                                          p->client->client_->model == p->host->host_->model; }));
  // The real line has a port that the system picks anew for each run, which would make the kept
  // picture differ every time.
  p->host->info_line_ = "192.168.1.20:50020";
  qv7engine::Platform& plat = qv7gamedata::hidden_platform(kCanvasW, kCanvasH);
  qv7gamedata::expect_kept(qv7gamedata::draw_frame(plat, *p->host), "mp_lobby_host.png");
  // Checked after the host has been drawn, and guards against a picture that was kept without a
  // map preview.
  EXPECT_GT(p->host->preview_w_, 0) << p->host->host_->model.map.file;
  qv7gamedata::expect_kept(qv7gamedata::draw_frame(plat, *p->client), "mp_lobby_client.png");
  lobby_click(*p->host, "combo:color2");
  ASSERT_EQ(p->host->combo_, MpLobbyScene::Combo::Color);
  qv7gamedata::expect_kept(qv7gamedata::draw_frame(plat, *p->host), "mp_lobby_colours.png");
}

}  // namespace mp_lobby_test

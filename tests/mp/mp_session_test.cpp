/*
 * Checks how a lobby becomes a game that each machine works out alike. The version tests pin the
 * hash that tells builds apart, and the digest test pins how the map text is read. The other tests
 * fill a session's lobby slots and seed, call resolve_session to turn the occupied slots into a
 * list of players, and then look at that list. Conversion to a skirmish and the printed
 * description both work from the resolved players, so resolving has to come first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "mp/mp_session.h"

namespace mp_session_test {

using namespace qv7mp;

// A fixed id in place of the real one keeps the expected hashes below the same in every build.
constexpr const char* kZeroId = "0000000000000000000000000000000000000000";

TEST(MpSession, BuildIdIsFortyHexDigits) {
  const std::string id = sim_build_id();
  ASSERT_EQ(id.size(), 40u);
  for (char c : id) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;
}

TEST(MpSession, SimVersionHashesBuildIdAndSalt) {
  // FNV-1a of forty zeros, 0xFF, "47", 0xFF; with "abc" and 0xFF after it when salted.
  EXPECT_EQ(sim_version_for(kZeroId, nullptr), 0x9d2997acu);
  EXPECT_EQ(sim_version_for(kZeroId, "abc"), 0x770d8961u);
  // An empty salt counts as unset.
  EXPECT_EQ(sim_version_for(kZeroId, ""), sim_version_for(kZeroId, nullptr));
  EXPECT_NE(sim_version_for(kZeroId, "x"), sim_version_for(kZeroId, nullptr));
  EXPECT_NE(sim_version_for("1111111111111111111111111111111111111111", nullptr), sim_version_for(kZeroId, nullptr));
  // getenv gives null when the variable is unset, which counts as no salt, so this holds whatever
  // the environment of the test run.
  EXPECT_EQ(sim_version(), sim_version_for(sim_build_id(), std::getenv("QV7_NET_SIM_SALT")));
  EXPECT_EQ(sim_version(), sim_version());
}

TEST(MpSession, MapDigestCases) {
  // Section names match in any case, but the header and the "1=" key must start their lines.
  // Blanks before the value are kept, while blanks and a carriage return after it go. The first
  // match wins, a header without its closing bracket still opens the section, and text that does
  // not match gives an empty digest.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"[Basic]\nName=x\n[digest]\r\n1=abc\r\n", "abc"},
      {"[Digest]\n1 = abc\n", ""},
      {"[Digest]\n1= abc\n", " abc"},
      {"1=abc\n[Digest]\n", ""},
      {"[Digest]\n2=no\n1=first\n[Other]\n1=x\n[DIGEST]\n1=second\n", "first"},
      {"[Digest]\n1=abc  \r", "abc"},
      {"[Digest]\n 1=abc\n", ""},
      {" [Digest]\n1=abc\n", ""},
      {"[Digest\n1=open\n", "open"},
      {"[Digest]\n1=a=b\n", "a=b"},
      {"", ""},
      {"[Digest]", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(map_digest_of(c.text), c.want) << c.text;
}

// Builds a lobby with humans in slots 0 and 2, computers in 1 and 5, and slot 3 closed. That makes
// four players, and since the gaps are skipped, slot 5 becomes house 3.
MpSessionConfig busy_session(std::uint32_t seed, int local_slot) {
  MpSessionConfig s;
  MpLobbyModel& m = s.lobby;
  m.map.file = "four.map";
  m.map.max_players = 4;
  // The values are positional: after the name and one number come country, colour, team and start.
  // A country or colour of -2 and a start of -1 ask for a random pick, while a team of -1 means
  // none.
  m.slots[0] = {SlotKind::Human, "Ann", 1, -2, 3, -1, -1, 1, 1, 1, 0xa};
  m.slots[1] = {SlotKind::Computer, "", 0, 2, -2, 1, 2, 0, 0, 1, 0};
  m.slots[2] = {SlotKind::Human, "Bob", 1, 4, -2, 1, -1, 1, 0, 1, 0xb};
  m.slots[3].kind = SlotKind::Closed;
  m.slots[5] = {SlotKind::Computer, "", 2, -2, -2, -1, -1, 0, 0, 1, 0};
  s.seed = seed;
  s.local_slot = local_slot;
  s.peers = {{2, 0x0A000002C350ull}, {0, 0x0A000001C350ull}};
  return s;
}

TEST(MpSession, ResolveIsEqualOnEveryPeer) {
  MpSessionConfig host = busy_session(12345, 0);
  // Each machine lists the other one as its peer, so the two configurations differ here and in the
  // local slot, but not in lobby or seed.
  host.peers = {{2, 77}};
  MpSessionConfig client = busy_session(12345, 2);
  client.peers = {{0, 99}};
  resolve_session(host, 9);
  resolve_session(client, 9);
  ASSERT_EQ(host.players.size(), 4u);
  ASSERT_EQ(client.players.size(), 4u);
  EXPECT_EQ(host.local_house, 0);
  EXPECT_EQ(client.local_house, 2);
  std::set<int> colours, starts;
  for (size_t i = 0; i < host.players.size(); ++i) {
    MpPlayer a = host.players[i], b = client.players[i];
    EXPECT_EQ(a.house, static_cast<int>(i));
    EXPECT_LT(static_cast<unsigned>(a.country), 9u);
    colours.insert(a.color);
    starts.insert(a.start);
    // Who is local and how a peer is reached depend on the machine. They are cleared so that the
    // comparison covers what must agree for both sides to run the same game.
    a.local = b.local = 0;
    a.peer = b.peer = 0;
    EXPECT_EQ(a, b) << i;
  }
  EXPECT_EQ(colours.size(), 4u);  // random colours avoid taken ones
  EXPECT_EQ(starts.size(), 4u);
  EXPECT_EQ(host.players[1].start, 2);  // a fixed start stays
  EXPECT_EQ(host.players[2].peer, 77u);
  // The host has no peer entry for its own slot 0, which leaves that player's peer at zero.
  EXPECT_EQ(host.players[0].peer, 0u);
  EXPECT_EQ(client.players[0].peer, 99u);
  EXPECT_EQ(host.players[0].color, 3);
  EXPECT_EQ(host.players[2].country, 4);
  EXPECT_EQ(host.players[1].name, "");
  EXPECT_EQ(host.players[2].name, "Bob");
  // Resolving again gives the same players.
  const auto first = host.players;
  // Resolving rebuilds the list from the lobby and the seed, so a second call neither appends
  // players nor carries the random sequence on.
  resolve_session(host, 9);
  EXPECT_EQ(host.players, first);
}

TEST(MpSession, LastTwoRandomColoursAreSixAndSeven) {
  for (std::uint32_t seed : {0u, 1u, 99u, 0xFFFFFFFFu}) {
    MpSessionConfig s;
    // Six humans hold colours 0 to 5, so the two computers must share out 6 and 7. Which one gets
    // which may depend on the seed, hence the comparison of sets.
    for (int i = 0; i < 6; ++i) {
      s.lobby.slots[static_cast<size_t>(i)].kind = SlotKind::Human;
      s.lobby.slots[static_cast<size_t>(i)].color = i;
    }
    s.lobby.slots[6].kind = SlotKind::Computer;
    s.lobby.slots[7].kind = SlotKind::Computer;
    s.seed = seed;
    resolve_session(s, 9);
    ASSERT_EQ(s.players.size(), 8u);
    EXPECT_EQ(std::set<int>({s.players[6].color, s.players[7].color}), std::set<int>({6, 7})) << seed;
  }
}

TEST(MpSession, OnePlayerMapGivesStartZero) {
  MpSessionConfig s;
  // With a single place on the map, starts cannot differ: the three players share place 0 instead
  // of being refused.
  s.lobby.map.max_players = 1;
  s.lobby.slots[0].kind = SlotKind::Human;
  s.lobby.slots[0].start = 0;
  s.lobby.slots[1].kind = SlotKind::Computer;
  s.lobby.slots[2].kind = SlotKind::Computer;
  s.lobby.slots[2].start = 5;  // out of range: random
  resolve_session(s, 9);
  for (const MpPlayer& p : s.players) EXPECT_EQ(p.start, 0);
}

TEST(MpSession, CountryCountOfOneDrawsNothing) {
  bool differs = false;
  // With one country there is nothing to draw, so the random sequence reaches the colours at
  // another point than with three. One seed might give equal colours by chance, so up to 32 are
  // tried until one shows a difference.
  for (std::uint32_t seed = 0; seed < 32 && !differs; ++seed) {
    MpSessionConfig a;
    a.lobby.slots[0].kind = SlotKind::Human;
    a.lobby.slots[1].kind = SlotKind::Computer;
    a.seed = seed;
    MpSessionConfig b = a;
    resolve_session(a, 1);
    resolve_session(b, 3);
    EXPECT_EQ(a.players[0].country, 0);
    EXPECT_EQ(a.players[1].country, 0);
    differs = a.players[0].color != b.players[0].color || a.players[1].color != b.players[1].color;
  }
  EXPECT_TRUE(differs);
}

TEST(MpSession, LocalSlotOutsideThePlayersKeepsLocalHouse) {
  // Slot 3 is closed and yields no player, so no player is marked local and the planted 42 must
  // survive.
  MpSessionConfig s = busy_session(5, 3);
  s.local_house = 42;
  resolve_session(s, 9);
  EXPECT_EQ(s.local_house, 42);
  for (const MpPlayer& p : s.players) EXPECT_EQ(p.local, 0);
}

TEST(MpSession, ToSkirmishAddsTheNeutralHouse) {
  MpSessionConfig s = busy_session(7, 0);
  // Opening slot 5 leaves three players, so the neutral house added by the conversion is the
  // fourth slot.
  s.lobby.slots[5].kind = SlotKind::Open;
  s.lobby.options.credits = 7500;
  s.lobby.options.mcv_repacks = 0;
  s.lobby.mode = 0;
  resolve_session(s, 3);
  MpConvertCtx ctx;
  ctx.countries = {"Alpha", "Beta", "Gamma"};
  ctx.side_of = [](const std::string& c) { return c == "Beta" ? 1 : 0; };
  // Set after resolving, so that the draw does not decide them: index 1 names "Beta", while 7 lies
  // past the three names and must give an empty country.
  s.players[1].country = 1;
  s.players[2].country = 7;  // outside the list
  const qv7engine::SkirmishConfig cfg = session_to_skirmish(s, ctx);
  EXPECT_EQ(cfg.map_file, "four.map");
  EXPECT_TRUE(cfg.use_map_file);
  EXPECT_EQ(cfg.credits, 7500.0);
  EXPECT_EQ(cfg.mcv_repacks, 0);
  EXPECT_EQ(cfg.game_mode, 1);
  // The map goes over as a file, and the map name stays at the default of a fresh SkirmishConfig.
  EXPECT_EQ(cfg.map_name, qv7engine::SkirmishConfig{}.map_name);
  ASSERT_EQ(cfg.slots.size(), 4u);
  EXPECT_FALSE(cfg.slots[0].computer);
  EXPECT_EQ(cfg.slots[0].difficulty, 1);
  EXPECT_TRUE(cfg.slots[1].computer);
  EXPECT_EQ(cfg.slots[1].difficulty, 2);  // lobby brutal
  EXPECT_EQ(cfg.slots[1].country, "Beta");
  EXPECT_EQ(cfg.slots[1].side, 1);
  EXPECT_EQ(cfg.slots[1].team, 1);
  EXPECT_EQ(cfg.slots[2].country, "");
  EXPECT_EQ(cfg.slots[0].color, qv7engine::lobby_color_to_house(3));
  EXPECT_EQ(cfg.slots[3].country, "Civilian");
  EXPECT_FALSE(cfg.slots[3].combatant);
  EXPECT_EQ(cfg.slots[3].side, 3);

  // The preview runs on one machine: the local player stays human, and the neutral house is still
  // there as the fourth slot.
  const qv7engine::SkirmishConfig preview = session_to_local_preview(s, ctx);
  ASSERT_EQ(preview.slots.size(), 4u);
  EXPECT_FALSE(preview.slots[0].computer);
  EXPECT_TRUE(preview.slots[2].computer);  // the remote human plays as a medium computer
  EXPECT_EQ(preview.slots[2].difficulty, 1);
}

TEST(MpSession, DescribeSessionText) {
  MpSessionConfig s;
  s.lobby.map = {"m.map", "dg", 2, 0, 1};
  s.lobby.slots[0] = {SlotKind::Human, "Ann", 1, 0, 1, -1, 0, 1, 1, 1, 0};
  s.lobby.slots[1] = {SlotKind::Computer, "", 2, 1, 2, 0, 1, 0, 0, 1, 0};
  s.seed = 9;
  s.host = 1;
  s.local_slot = 0;
  s.addr = "10.0.0.1:5000";
  s.options_text = "opts";
  resolve_session(s, 9);
  // The text is compared whole, so a change to its wording, order or blanks has to be made here
  // too. A computer has no name, which leaves "name=" empty.
  EXPECT_EQ(describe_session(s),
            "session seed=9 host=1 local_slot=0 local_house=0 transport=lan addr=10.0.0.1:5000 map=m.map digest=dg "
            "players=2\n"
            "  house 0 slot 0 human (local) name=Ann country=0 color=1 team=-1 start=0\n"
            "  house 1 slot 1 AI name= country=1 color=2 team=0 start=1\n"
            "  options: opts\n");
}

}  // namespace mp_session_test

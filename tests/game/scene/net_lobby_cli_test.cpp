// The words of --net-lobby as the drill reads them, and the name and chat line it types.
#include "game/scene/net_lobby_cli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace net_lobby_cli_test {

using qv7engine::NetLobbyLine;

// Runs both stages, parse_options and then read_net_lobby_line. args needs at least two entries,
// because args[1], the lobby word, labels a parse failure.
NetLobbyLine lobby_line(const std::vector<std::string>& args) {
  const qv7engine::ParsedOptions parsed = qv7engine::parse_options(args);
  EXPECT_EQ(parsed.error, "") << args[1];
  return qv7engine::read_net_lobby_line(parsed.options);
}

TEST(NetLobbyCli, TheWordsGiveTheRoleTheNetworkAndWhereToJoin) {
  // What the line leaves out keeps its default: 2 players, no map and port 0. The address comes
  // only from join= and the code only from join-online=, so a guest row fills one and leaves the
  // other empty.
  struct Case {
    std::vector<std::string> args;
    NetLobbyLine::Word word;
    bool hosting, online;
    std::string address, code;
    int players;
    std::string map;
    int port;
  };
  const Case cases[] = {
      {{"--net-lobby", "host"}, NetLobbyLine::Word::host, true, false, "", "", 2, "", 0},
      {{"--net-lobby", "host", "--net-port", "50123", "--net-players", "3", "--net-map", "twinford.map"},
       NetLobbyLine::Word::host, true, false, "", "", 3, "twinford.map", 50123},
      {{"--net-lobby", "join=10.0.0.2:50020"}, NetLobbyLine::Word::join, false, false, "10.0.0.2:50020", "", 2, "", 0},
      {{"--net-lobby", "host-online", "--net-players", "8"}, NetLobbyLine::Word::host_online, true, true, "", "", 8, "",
       0},
      {{"--net-lobby", "join-online=AB12CD"}, NetLobbyLine::Word::join_online, false, true, "", "AB12CD", 2, "", 0},
  };
  for (const Case& c : cases) {
    const NetLobbyLine m = lobby_line(c.args);
    // Every expectation below reports the lobby word of its row; a parse error inside lobby_line
    // comes earlier and carries its own label.
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(m.word, c.word);
    EXPECT_EQ(m.hosting(), c.hosting);
    EXPECT_EQ(m.online(), c.online);
    EXPECT_EQ(m.address, c.address);
    EXPECT_EQ(m.code, c.code);
    EXPECT_EQ(m.players, c.players);
    EXPECT_EQ(m.map, c.map);
    EXPECT_EQ(m.port, c.port);
    EXPECT_FALSE(m.hidden);
  }
  const NetLobbyLine hidden = lobby_line({"--net-lobby", "join=127.0.0.1:5000", "--hidden", "--net-frames", "300"});
  EXPECT_TRUE(hidden.hidden);
  EXPECT_TRUE(hidden.no_audio);  // a hidden match is not heard
  EXPECT_EQ(hidden.frames, 300u);
}

TEST(NetLobbyCli, TheHostIsHostAndAGuestIsToldApartByItsPlayerId) {
  // Any hosting word gives "Host", whatever the id. A guest takes the low 16 bits of the id as
  // four upper-case hex digits, padded with zeros: 0x1234ABCD gives ABCD and 0x7 gives 0007.
  NetLobbyLine host;
  host.word = NetLobbyLine::Word::host_online;
  NetLobbyLine guest;
  guest.word = NetLobbyLine::Word::join;
  EXPECT_EQ(qv7engine::net_lobby_nick(host, 0x1234ABCD), "Host");
  EXPECT_EQ(qv7engine::net_lobby_nick(guest, 0x1234ABCD), "GuestABCD");
  EXPECT_EQ(qv7engine::net_lobby_nick(guest, 0x7), "Guest0007");
  EXPECT_EQ(qv7engine::net_lobby_chat_line("GuestABCD"), "hello from GuestABCD");
}

}  // namespace net_lobby_cli_test

// The game lobby page, as far as the LAN and online pages need it today: it takes what they hand
// it (role, network, the shared transport, the lobby client, the server link, the room code,
// the tunnel ids, the info line and the private flag), records the host set-up and the client
// wiring, keeps the client and the link running in its tick, shows its info line, and returns to
// the page it came from on Back. The slot table, the map chooser and the game start come later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/mp_page.h"
#include "mp/lobby_client.h"
#include "mp/mp_net.h"
#include "mp/server_link.h"

namespace qv7engine {

class MpLobbyScene : public MpPage {
 public:
  enum class Role { host = 0, client = 1 };
  enum class Net { lan = 0, online = 1 };

  MpLobbyScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, Role role, Net net);
  ~MpLobbyScene() override;

  const char* name() const override { return "mp-lobby"; }

  void start_host();
  void wire_client();

  std::vector<ShellButton> buttons() const override;
  std::string header_text() const override;
  int back_action() const override { return 3; }
  void press(int id) override;
  void draw_body(const ShellPainter& p, TextureCache& cache) override;
  void body_probe(qv7play::Probe& probe) override;
  void tick(std::uint64_t now_ms) override;

  Role role_;
  Net net_;
  std::string nick_ = "Player";
  std::uint64_t player_id_ = 0;
  std::uint16_t lan_port_ = 50020;
  std::shared_ptr<qv7mp::MpNet> mpnet_;
  std::unique_ptr<qv7mp::LobbyClient> client_;
  std::unique_ptr<qv7mp::ServerLink> link_;
  std::uint32_t tunnel_id_ = 0;
  std::uint32_t host_tunnel_ = 0;
  std::string room_code_;
  std::string info_line_;
  bool private_room_ = false;

  // What the stand-in recorded of its creator's calls.
  int start_host_calls = 0;
  int wire_client_calls = 0;
};

}  // namespace qv7engine

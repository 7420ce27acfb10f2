// The multiplayer page for games on the local network: the games other players announce (with
// whether they can be joined from here), the players present on the network and a network-wide
// chat; the player sets the name, hosts a new game, joins a listed game or joins a host by its
// address, each of which leads to the lobby page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/mp_page.h"
#include "mp/lan_discovery.h"
#include "mp/mp_prefs.h"

namespace qv7engine {

// The discovery port: 50010 unless QV7_LAN_DISCOVERY_PORT names another.
std::uint16_t lan_discovery_port();
// Where discovery sends: empty (the LAN's broadcast addresses) unless QV7_LAN_BROADCAST
// lists addresses, comma-separated; a list that names none keeps discovery on the machine, at
// the loopback broadcast address 127.255.255.255.
std::vector<std::uint32_t> lan_discovery_targets();
// Both of the above set on an announcer or a browser, before it opens.
template <class Discovery>
void lan_discovery_setup(Discovery& d) {
  d.discovery_port = lan_discovery_port();
  d.fixed_targets = lan_discovery_targets();
}

// The row of a heard game: name, map, players and what keeps it from being joined.
std::string lan_game_row(const qv7mp::LanGame& g, std::uint32_t sim_version, std::uint32_t rules_crc);
// "  (Android)" and the like for a platform number of 2 or more; empty for 0 and 1.
std::string lan_platform_suffix(int platform);

class MpLanScene : public MpPage {
 public:
  MpLanScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art);
  ~MpLanScene() override;

  const char* name() const override { return "mp-lan"; }

  std::vector<ShellButton> buttons() const override;
  std::string header_text() const override { return lobby_text_; }
  int back_action() const override { return 4; }
  void press(int id) override;
  void draw_body(const ShellPainter& p, TextureCache& cache) override;
  bool body_modal(int x, int y) override;
  void body_pan(const InputEvent& ev, int ax, int ay, int x, int y) override;
  void page_lists(std::vector<ShellList*>& out) override { out.push_back(&games_); }
  void body_probe(qv7play::Probe& probe) override;
  void body_targets(std::map<std::string, SDL_Rect>& out) const override;
  void on_enter(int edit) override;
  void tick(std::uint64_t now_ms) override;
  std::string hover_tip(int x, int y) const override;

  const mpui::Prefs& prefs() const { return prefs_; }
  qv7mp::LanBrowser& browser() { return browser_; }
  const ShellList& games() const { return games_; }
  ShellList& games() { return games_; }
  const ShellList& players() const { return players_; }

 private:
  void apply_name();
  void join_address(const qv7mp::Addr& addr);

  mpui::Prefs prefs_;
  qv7mp::LanBrowser browser_;
  ShellList games_;
  ShellList players_;
  std::string lobby_text_, your_name_text_, players_text_, games_text_, new_text_, join_text_, main_menu_text_;
  std::uint32_t presence_id_ = 0;
};

}  // namespace qv7engine

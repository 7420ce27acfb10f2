// The multiplayer page for games over the internet: the player names a game server (a program
// the players run themselves, which lists rooms and relays all game traffic), connects, sees
// its public rooms, hosts a public or private room, or joins one from the list or by its
// six-letter code. Hosting and a confirmed join hand the server link on to the lobby page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/mp_page.h"
#include "mp/mp_prefs.h"
#include "mp/server_link.h"

namespace qv7engine {

// The text of a refused request's reason code; "The server said: " + the code for an unknown one.
std::string online_reason_text(const std::string& code);
// The row of a listed room.
std::string online_room_row(const qv7mp::ServerRoom& room);
// "idle" .. "failed" for the link's states 0 to 5; "?" for another number.
const char* online_state_name(int state);

class MpOnlineScene : public MpPage {
 public:
  MpOnlineScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art);
  ~MpOnlineScene() override;

  const char* name() const override { return "mp-online"; }

  std::vector<ShellButton> buttons() const override;
  std::string header_text() const override { return "Internet"; }
  int back_action() const override { return 6; }
  void press(int id) override;
  void draw_body(const ShellPainter& p, TextureCache& cache) override;
  bool body_modal(int x, int y) override;
  void body_pan(const InputEvent& ev, int ax, int ay, int x, int y) override;
  void page_lists(std::vector<ShellList*>& out) override { out.push_back(&rooms_); }
  void body_probe(qv7play::Probe& probe) override;
  void body_targets(std::map<std::string, SDL_Rect>& out) const override;
  void on_enter(int edit) override;
  void tick(std::uint64_t now_ms) override;

  void connect();
  void join(const std::string& code);
  void server_failed(const std::string& text);

  const mpui::Prefs& prefs() const { return prefs_; }
  qv7mp::ServerLink* link() { return link_.get(); }
  const ShellList& rooms() const { return rooms_; }
  ShellList& rooms() { return rooms_; }
  std::uint32_t tunnel_id() const { return tunnel_id_; }
  const std::string& join_code() const { return join_code_; }
  bool link_ready() const;

 private:
  void enter_room(const qv7mp::ServerEvent& ev);
  // When the relay the server named is no host with a port: says so and returns true, and
  // the page neither hosts nor enters the room through it.
  bool relay_refused();

  mpui::Prefs prefs_;
  std::unique_ptr<qv7mp::ServerLink> link_;
  ShellList rooms_;
  bool reported_ = false;
  std::uint64_t listed_at_ = 0;
  std::uint32_t tunnel_id_ = 0;
  std::string join_code_;
  std::uint64_t now_ms_ = 0;
};

}  // namespace qv7engine

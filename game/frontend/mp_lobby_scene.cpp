#include "game/frontend/mp_lobby_scene.h"

#include "app/shell_xform.h"
#include "game/frontend/mp_lan_scene.h"
#include "game/frontend/mp_online_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/mp_prefs.h"
#include "play/probe.h"

namespace qv7engine {

MpLobbyScene::MpLobbyScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, Role role, Net net)
    : MpPage(rules, no_audio, art), role_(role), net_(net) {
  mpui::init_once();
  const mpui::Prefs prefs = mpui::Prefs::load();
  nick_ = prefs.nick;
  player_id_ = prefs.player_id;
  lan_port_ = prefs.lan_port;
}

MpLobbyScene::~MpLobbyScene() {
  // The client goes before the transport it holds a channel of.
  client_.reset();
  link_.reset();
  mpnet_.reset();
}

void MpLobbyScene::start_host() { ++start_host_calls; }

void MpLobbyScene::wire_client() { ++wire_client_calls; }

std::vector<ShellButton> MpLobbyScene::buttons() const {
  ShellButton back;
  back.x = 484;
  back.y = 409;
  back.w = 156;
  back.h = 42;
  back.label = "Back";
  back.id = 3;
  return {back};
}

std::string MpLobbyScene::header_text() const { return role_ == Role::host ? "Host Game" : "Join Game"; }

void MpLobbyScene::press(int id) {
  if (id != 3) return;
  if (client_) client_->leave();
  if (net_ == Net::lan)
    next_ = std::make_unique<MpLanScene>(*rules_, no_audio_, *art_);
  else
    next_ = std::make_unique<MpOnlineScene>(*rules_, no_audio_, *art_);
}

void MpLobbyScene::draw_body(const ShellPainter& p, TextureCache& /*cache*/) {
  p.text12(p.fit(info_line_, 458), 12, 40, 458, 16, kAlignLeft, ShellTone::bright);
}

void MpLobbyScene::body_probe(qv7play::Probe& probe) {
  probe.nums["lobby_role"] = static_cast<int>(role_);
  probe.nums["lobby_net"] = static_cast<int>(net_);
  probe.texts["lobby_info"] = info_line_;
  probe.texts["lobby_room_code"] = room_code_;
  probe.nums["lobby_client_state"] = client_ ? static_cast<int>(client_->state) : -1;
}

void MpLobbyScene::tick(std::uint64_t now_ms) {
  if (client_) client_->update(now_ms);
  if (link_) {
    link_->update(now_ms);
    link_->events.clear();  // the lobby's own handling of the server's events comes with the lobby
  }
}

}  // namespace qv7engine

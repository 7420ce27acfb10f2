// The lobby page fed a host's options text from anybody: whatever decodes becomes the model of a
// host's or a client's page, which then ticks, draws its body and open lists on a software
// canvas, answers presses, lists, tips and targets, and publishes its probe. Every index the
// model carries (country, colour, start, team, difficulty, mode, maximum) must be checked before
// it picks a text, a swatch or a row. The first byte picks the role and the local slot, the
// second the list opened; the rest is the options text.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell_painter.h"
#include "app/texture_cache.h"
#include "assets/rules.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/mp_lobby_scene.h"
#include "mp/lobby_client.h"
#include "mp/lobby_host.h"
#include "mp/mp_lobby_model.h"
#include "mp/mp_net.h"
#include "net/loopback_hub.h"
#include "play/probe.h"

namespace {

struct LobbyPageCanvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<qv7engine::TextureCache> cache;
  LobbyPageCanvas() {
    // The page's preferences go to a folder of the run's own, never the user's.
    if (std::getenv("QV7_PREF_DIR") == nullptr) {
      const std::string dir = (std::filesystem::temp_directory_path() / "qv7_fuzz_lobby_page/").string();
      std::filesystem::create_directories(dir);
      setenv("QV7_PREF_DIR", dir.c_str(), 1);
    }
    surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer) cache = std::make_unique<qv7engine::TextureCache>(renderer);
  }
};

LobbyPageCanvas& lobby_page_canvas() {
  static LobbyPageCanvas c;
  return c;
}

void lobby_page_exercise(qv7engine::MpLobbyScene& page, int pick) {
  using qv7engine::MpLobbyScene;
  LobbyPageCanvas& canvas = lobby_page_canvas();
  page.tick(1000);
  if (canvas.renderer && canvas.cache) {
    qv7engine::ShellPainter p;
    p.renderer = canvas.renderer;
    p.cache = canvas.cache.get();
    p.xf = qv7engine::ShellXform{1.0, 0.0, 0.0};
    page.draw_body(p, *canvas.cache);
    page.draw_overlay(p);
  }
  qv7play::Probe probe;
  page.body_probe(probe);
  std::map<std::string, SDL_Rect> targets;
  page.body_targets(targets);
  std::vector<SDL_Rect> extra;
  page.touch_extra(extra);
  for (const auto& [x, y] : {std::pair<int, int>{20, 40}, {100, 150}, {250, 200}, {340, 120}, {400, 215}, {440, 60},
                             {300, 232}, {20, 230}, {500, 100}}) {
    (void)page.hover_tip(x, y);
    page.body_click(x, y);
    (void)page.body_modal(x, y);
  }
  const int slot = pick & 7;
  const MpLobbyScene::Combo kinds[5] = {MpLobbyScene::Combo::Kind, MpLobbyScene::Combo::Country,
                                        MpLobbyScene::Combo::Color, MpLobbyScene::Combo::Team,
                                        MpLobbyScene::Combo::Start};
  page.open_combo(kinds[(pick >> 3) % 5], slot);
  if (canvas.renderer && canvas.cache) {
    qv7engine::ShellPainter p;
    p.renderer = canvas.renderer;
    p.cache = canvas.cache.get();
    page.draw_overlay(p);
  }
  page.body_targets(targets);
  page.combo_list_.selected = static_cast<int>(page.combo_list_.rows.size()) - 1;
  page.close_combo(true);
  page.press(2);  // the chooser, on a host
  page.body_probe(probe);
  page.body_targets(targets);
  page.press(6);
  if (page.combo_list_.rows.size() > 9 + 1) __builtin_trap();
  if (page.preview_w_ < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  using qv7engine::MpLobbyScene;
  const bool host = (data[0] & 0x80) != 0;
  const int local = static_cast<int>(data[0] & 0x0F) - 2;  // -2 .. 13: also outside the slots
  const int pick = data[1];
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  static const qv7assets::Rules rules;
  static const qv7engine::MenuArt art;
  lobby_page_canvas();  // first: the page reads and writes its preferences as it is made
  qv7::net::LoopbackHub hub{[] { return 1000u; }, 1};
  auto net = std::make_shared<qv7mp::MpNet>();
  net->open_loopback(hub, qv7mp::Addr{0x0A000001u, 50020}, [] { return 1000u; });
  MpLobbyScene page(rules, true, art, host ? MpLobbyScene::Role::host : MpLobbyScene::Role::client,
                    MpLobbyScene::Net::lan);
  page.mpnet_ = net;
  qv7mp::MpLobbyModel model;
  if (!qv7mp::decode_options(text, model)) return 0;
  qv7mp::MpIdentity id;
  id.name = "Fuzz";
  if (host) {
    page.host_ = std::make_unique<qv7mp::LobbyHost>(*net, id, model);
    page.host_->local_slot = local;
    page.host_->add_chat(qv7mp::ChatLine{text.substr(0, 40), text, -1});
  } else {
    page.client_ = std::make_unique<qv7mp::LobbyClient>(*net, 0x0A0000024E21ull, id);
    page.client_->model = model;
    page.client_->state = qv7mp::ClientState::Joined;
    page.client_->local_slot = local;
    page.client_->add_chat(qv7mp::ChatLine{text.substr(0, 40), text, -1});
    page.wire_client();
  }
  lobby_page_exercise(page, pick);
  return 0;
}

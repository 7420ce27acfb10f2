// Chat, map beacons and the overlay's input side in a network match: the chat line and its
// recipients, beacons placed, selected, labelled and received, and the clicks on the end
// dialog and the wait panel.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/ime.h"
#include "app/platform_os.h"
#include "game/campaign/camp_text.h"
#include "game/frontend/front_end.h"
#include "game/scene/game_scene.h"
#include "mp/mp_lobby_model.h"
#include "render/hud_font.h"
#include "render/hud_text.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Turns input events and peer messages into chat lines, beacons and answers to the network panels.
// net_handle offers each event to one state after another: ended match, wait panel, open line,
// beacon placement, then the keys and the button that open the line; true means the event is used
// up. The same text line serves chat messages and beacon labels, and beacon_text_edit_ tells
// net_chat_send which it holds. Local clicks and peers' messages meet in beacon_place, which fills
// a table of three slots a house. Clicks are tested against the rectangles net_render stored when
// it last drew.
constexpr std::size_t kNetChatLimit = 100;
constexpr std::size_t kNetBeaconTextBytes = 127;
constexpr int kNetRadarBeacon = 11;
constexpr int kNetVkBackslash = 220;

bool net_chat_inside(const SDL_Rect& r, int x, int y) {
  // The right and bottom edges are outside: x = 10 with w = 5 takes 10 to 14. The width test turns
  // down an emptied rectangle, which is how net_render switches off a button it did not draw.
  return r.w > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

bool net_chat_left_click(const InputEvent& ev) { return ev.kind == kEvMouseDown && ev.button == 0; }

// The longest head of `text` of at most `limit` bytes that ends on a character boundary.
std::string net_chat_utf8_head(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[cut] is the first byte left out. If it continues a character, the cut moves back to that
  // character's lead byte: with a limit of 127 and a two-byte character at 126 and 127, the head
  // keeps 126 bytes.
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

}  // namespace

// Drawing and clicking both ask this, so they agree on when the panel is there. Frame 0 is
// excluded because loading has its own notice, and announced absences because they have their own
// countdown.
bool GameScene::net_wait_panel_shown() const {
  return net_ && net_stalled_ && logic_frame_ != 0 && away_players_.empty() && net_->game->session().waiting_long();
}

bool GameScene::net_handle(const InputEvent& ev) {
  if (!net_) return false;
  const bool left = net_chat_left_click(ev);
  if (net_ended_) {
    const bool ok = (left && net_chat_inside(end_ok_rect_, ev.x, ev.y)) ||
                    (ev.kind == kEvKey && (ev.key == kKeyEnter || ev.key == kKeyEscape));
    // A scene already waiting is kept, so a second press does not build another menu.
    if (ok && !next_scene_) {
      next_scene_ = make_main_menu_scene(no_audio_);
      if (!next_scene_) quit_ = true;  // no menu to go back to: the program ends
    }
    // The dialog is modal: whatever it does not use is swallowed too, except the quit event, which
    // must still reach the caller.
    return ev.kind != kEvQuit;
  }
  if (left && net_wait_panel_shown()) {
    if (net_chat_inside(drop_rect_, ev.x, ev.y)) {
      // A negative house means there is no one to drop; the click is used up all the same.
      const int house = net_->game->session().slowest_peer();
      if (house >= 0) {
        net_->game->drop_player(house);
        SDL_Log("[net] dropping house %d", house);
      }
      return true;
    }
    if (net_chat_inside(quit_rect_, ev.x, ev.y)) {
      // Answer 0 closes the menu and leads to the score screen; a match without a result yet is
      // counted as lost.
      gf_abort_answer(0);
      return true;
    }
  }
  if (chat_open_) {
    if (ev.kind == kEvText) {
      if (chat_text_.size() < kNetChatLimit) chat_text_ += ev.text;
      return true;
    }
    if (ev.kind == kEvKey) {
      if (ev.key == kKeyEnter) {
        net_chat_send();
      } else if (ev.key == kKeyEscape) {
        net_chat_close();
      } else if (ev.key == kKeyBackspace) {
        // Takes off one whole UTF-8 character: the loop removes its continuation bytes, the line
        // after it the lead byte. For C3 A9 the loop pops A9 and then C3 goes; an ASCII letter
        // skips the loop.
        while (!chat_text_.empty() && (static_cast<unsigned char>(chat_text_.back()) & 0xC0) == 0x80)
          chat_text_.pop_back();
        if (!chat_text_.empty()) chat_text_.pop_back();
      } else if (ev.key == kKeyDelete) {
        chat_text_.clear();
        os_android_ime_field(chat_text_, 3, static_cast<int>(kNetChatLimit));
      }
      // Keys without a meaning here are used up as well, so typing does not trigger the key
      // handling below.
      return true;
    }
    if (left && net_chat_inside(send_rect_, ev.x, ev.y)) {
      net_chat_send();
      return true;
    }
    if (left && (net_chat_inside(chat_box_rect_, ev.x, ev.y) || net_chat_inside(chat_button_rect_, ev.x, ev.y))) {
      // Text input can have stopped while the line stayed open; a click on the line or the chat
      // button starts it again.
      if (!SDL_IsTextInputActive()) net_chat_ime();
      return true;
    }
    return false;
  }
  if (beacon_placing_) {
    if (ev.kind == kEvMouseDown && ev.button == 1) {
      beacon_placing_ = false;
      return true;
    }
    // A click at view_w_ or further right is passed on and leaves the placement armed.
    if (left && ev.x < view_w_) {
      int cx = 0, cy = 0;
      input_.resolve_ground_cell(ev.x, ev.y, cx, cy);
      beacon_placing_ = false;
      // A click on a cell that already holds an own beacon selects that beacon instead of spending
      // another slot on the same cell.
      int own = -1;
      if (local_house_ >= 0 && local_house_ <= 7)
        for (int s = 0; s < 3; ++s) {
          const Beacon& b = beacons_[std::size_t(local_house_)][std::size_t(s)];
          if (b.active && b.cell_x == cx && b.cell_y == cy) own = s;
        }
      if (own >= 0) beacon_sel_ = own;
      else beacon_place(local_house_, -1, cx, cy, true);
      return true;
    }
    if (ev.kind == kEvKey && ev.key == kKeyEscape) {
      beacon_placing_ = false;
      return true;
    }
  }
  // This must come before the general key handling, where Enter would open a chat line instead of
  // the selected beacon's label.
  if (ev.kind == kEvKey && !beacon_placing_ && !menu_.open && ev.key == kKeyEnter && beacon_sel_ >= 0 &&
      beacon_sel_ <= 2 && local_house_ >= 0 && local_house_ <= 7 &&
      beacons_[std::size_t(local_house_)][std::size_t(beacon_sel_)].active) {
    beacon_text_edit_ = true;
    chat_open_ = true;
    net_chat_ime();
    return true;
  }
  if (ev.kind == kEvKey) {
    if (menu_.open) return false;
    // The mode chooses the recipients in net_chat_send: 1 the houses marked in listeners_, 2
    // allies, 3 everyone.
    const int mode = ev.key == kKeyEnter ? 1 : ev.key == kKeyBackspace ? 2 : ev.vk == kNetVkBackslash ? 3 : 0;
    if (mode == 0) return false;
    chat_mode_ = mode;
    chat_open_ = true;
    net_chat_ime();
    return true;
  }
  if (left && net_chat_inside(chat_button_rect_, ev.x, ev.y)) {
    chat_mode_ = 1;
    chat_open_ = true;
    net_chat_ime();
    return true;
  }
  return false;
}

void GameScene::net_chat_close() {
  chat_open_ = false;
  beacon_text_edit_ = false;
  chat_text_.clear();
  SDL_StopTextInput();
}

// The field must lie exactly over the box net_render draws, so both use the same numbers. With
// "Send" 40 pixels wide on touch, the button is (40 + 24) * 1.5 = 96; a view of 1024 leaves 1024 -
// 96 - 48 = 880 for the field.
void GameScene::net_chat_ime() {
  const bool touch = touch_mode_ && !pointer_known_;
  const int h = touch ? 42 : 28;
  const int offset = touch ? 105 : 70;
  const double scale = touch ? 1.5 : 1.0;
  const int label = g_hud_font != nullptr ? g_hud_font->text_width("Send") + 24 : 48;
  const int send = static_cast<int>(label * scale);
  ime_open(16, kWinH - h - offset, std::max(200, view_w_ - send - 48), h, chat_text_, 3,
           static_cast<int>(kNetChatLimit));
}

void GameScene::net_chat_send() {
  std::string text = chat_text_;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  // Read before net_chat_close, which clears both the flag and the text.
  const bool beacon_text = beacon_text_edit_;
  net_chat_close();
  if (beacon_text) {
    if (local_house_ < 0 || local_house_ > 7 || beacon_sel_ < 0 || beacon_sel_ > 2) return;
    Beacon& b = beacons_[std::size_t(local_house_)][std::size_t(beacon_sel_)];
    // The beacon can have gone while its label was being typed; the text is then dropped. An empty
    // label is accepted and wipes the old one, unlike an empty chat line.
    if (!b.active) return;
    b.text = net_chat_utf8_head(text, kNetBeaconTextBytes);
    ++beacon_events_;
    qv7::net::BeaconMsg m;
    m.kind = qv7::net::msg_format::kBeaconLabel;
    m.name = net_local_name();
    m.slot = static_cast<std::uint8_t>(beacon_sel_);
    // Converted from the shortened copy, so the peers get the same label that is kept here.
    m.label = qv7::net::utf8_to_u16(b.text);
    net_->game->send_beacon(m);
    return;
  }
  if (text.empty()) return;
  std::vector<int> to;
  bool blocked = false;
  for (const NetPlayer& p : net_->players) {
    if (p.computer || p.house == local_house_) continue;
    bool in = true;
    // Only the local house's side of the alliance is asked here, while a beacon label's radar
    // event needs both sides.
    if (chat_mode_ == 2) in = world_.allied_with(local_house_, p.house);
    else if (chat_mode_ != 3)
      in = p.house >= 0 && static_cast<std::size_t>(p.house) < listeners_.size() && listeners_[std::size_t(p.house)];
    // For an observer one refused player stops the whole message, so mode 2 fails as soon as some
    // other human player is not an ally.
    if (in) to.push_back(p.house);
    else if (observer_) blocked = true;
  }
  if (blocked) {
    ++chat_blocked_;
    net_post(net_text("TXT_OBSERVER_CANT_SEND", "Observers can only send chat messages to all players"),
             net_message_seconds(), SDL_Color{0, 0, 0, 0});
    return;
  }
  chat_last_to_ = to;
  ++chat_sent_;
  const std::string name = net_local_name();
  int colour = 0;
  for (const NetPlayer& p : net_->players)
    if (p.house == local_house_) {
      colour = p.colour;
      break;
    }
  net_->game->send_chat(name, text, colour, &to);
  // The sender is not among the recipients, so the own line is posted here.
  net_post(name + ": " + text, net_message_seconds(), house_colour(local_house_));
  pres_log(0, "net chat " + name + ": " + text);
  SDL_Log("[net] chat sent mode %d to %zu player(s)", chat_mode_, to.size());
}

void GameScene::beacon_place(int house, int slot, int cell_x, int cell_y, bool local) {
  if (house < 0 || house > 7 || slot > 2) return;
  auto& set = beacons_[std::size_t(house)];
  // A negative slot asks for the first free one; with all three taken nothing is placed. A given
  // slot is overwritten, its label included.
  if (slot < 0) {
    for (int s = 0; s < 3 && slot < 0; ++s)
      if (!set[std::size_t(s)].active) slot = s;
    if (slot < 0) return;
  }
  set[std::size_t(slot)] = Beacon{true, cell_x, cell_y, {}};
  ++beacon_events_;
  if (local) {
    net_post(net_text("TXT_BEACON_HELP1", "Select a beacon and hit 'enter' key to enter text"), net_message_seconds(),
             SDL_Color{0, 0, 0, 0});
    net_post(net_text("TXT_BEACON_HELP2", "Select a beacon and hit 'delete' key to remove"), net_message_seconds(),
             SDL_Color{0, 0, 0, 0});
    gf_eva("EVA_BeaconPlaced");
    if (net_) {
      qv7::net::BeaconMsg m;
      m.kind = qv7::net::msg_format::kBeaconPlace;
      m.name = net_->name_of(house);
      m.slot = static_cast<std::uint8_t>(slot);
      // Sent as the middle of the cell in 256ths: cell 10 becomes 2688, and the receiver's shift
      // by 8 gives 10 again.
      m.x = cell_x * 256 + 128;
      m.y = cell_y * 256 + 128;
      net_->game->send_beacon(m);
    }
    // The new beacon is selected at once, so the next Enter opens its label.
    beacon_sel_ = slot;
  } else {
    // The beacon is stored whether or not it is announced; the voice also depends on the radar
    // accepting the event.
    if (beacon_seen(house) && presentation_ready() && pres_.radar_event(kNetRadarBeacon, cell_x * 256.0 + 128, cell_y * 256.0 + 128))
      gf_eva("EVA_BeaconDetected");
  }
  pres_log(0, "mp beacon place " + std::to_string(house) + " " + std::to_string(slot));
  SDL_Log("[net] beacon %s house %d slot %d at %d,%d", local ? "placed" : "received", house, slot,
          cell_x, cell_y);
}

// A beacon message of another player, as net_frame delivers it.
void GameScene::net_beacon_message(const qv7::net::BeaconMsg& m) {
  const int house = m.player;
  // Own beacons were entered when they were placed. The range test must precede the indexing of
  // beacons_.
  if (house > 7 || house < 0 || house == local_house_) return;
  if (m.kind == qv7::net::msg_format::kBeaconPlace) {
    beacon_place(house, m.slot, m.x >> 8, m.y >> 8, false);
    return;
  }
  if (m.slot > 2) return;
  Beacon& b = beacons_[std::size_t(house)][m.slot];
  if (m.kind == qv7::net::msg_format::kBeaconRemove) {
    if (!b.active) return;
    b = Beacon{};
    ++beacon_events_;
    SDL_Log("[net] beacon removed house %d slot %d", house, int(m.slot));
    return;
  }
  // What is neither a placement nor a removal is taken as a label, and it needs a beacon that
  // still stands.
  if (!b.active) return;
  b.text = net_chat_utf8_head(qv7::net::u16_to_utf8(m.label), kNetBeaconTextBytes);
  ++beacon_events_;
  if (world_.allied_with(local_house_, house) && world_.allied_with(house, local_house_) &&
      !world_.house_defeated(house) && presentation_ready())
    (void)pres_.radar_event(kNetRadarBeacon, b.cell_x * 256.0 + 128, b.cell_y * 256.0 + 128);
}

void GameScene::net_chat_message(const qv7::net::NetChat& m) {
  // A negative player number means the sender matches no house, so the line takes the HUD colour.
  const bool known = m.player >= 0;
  // A name the message carries itself is the sender's word: cleaned as the lobby cleans names.
  const std::string name = known ? net_->name_of(m.player) : qv7mp::sanitize_name(m.name, 16);
  const SDL_Color colour = known ? house_colour(m.player) : hud_ui_color();
  net_post(name + ": " + m.text, net_message_seconds(), colour);
  pres_log(0, "net chat " + name + ": " + m.text);
  SDL_Log("[net] chat %s: %s", name.c_str(), m.text.c_str());
}

}  // namespace qv7engine

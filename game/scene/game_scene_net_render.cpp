// The network overlay, the last pass of the frame: the chat button and line, players away,
// the wait notice and panel, and the end dialog. It keeps the rectangles net_handle tests.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "game/campaign/camp_text.h"
#include "game/frontend/front_end.h"
#include "game/scene/game_scene.h"
#include "render/hud_font.h"
#include "render/hud_text.h"

namespace qv7engine {

namespace {

// Draws the network state over the match and leaves behind the rectangles that clicks are tested
// against. net_render clears them and fills in those of the controls it draws, so its order also
// decides what can be clicked. Away players, the wait notice and the wait panel share one running
// height and stack downwards; the chat line and the end dialog have fixed places. Sizes pass
// through one scale, 1.5 for touch and 1 otherwise, and the clock is read once so the countdowns
// agree.
constexpr int kNetWrapWidth = 500;

int net_render_width(std::string_view text) {
  // Without a font each byte counts as 6 pixels, so layout and wrapping still work.
  return g_hud_font != nullptr ? g_hud_font->text_width(text) : 6 * static_cast<int>(text.size());
}

// Fractions are cut off: 28 at 1.5 gives 42, but 7 gives 10.
int net_render_scaled(double v, double s) { return static_cast<int>(v * s); }

// The end text in lines of at most kNetWrapWidth pixels; line feeds in the text stay.
std::vector<std::string> net_render_wrap(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The bound includes the end of the text, so an empty text yields one empty line and a closing
  // line feed yields an empty last line.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line(text.data() + start, end - start);
    std::string cur;
    bool any = false;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      if (i >= line.size()) break;
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ') ++j;
      const std::string word(line.substr(i, j - i));
      i = j;
      // The first word is taken unmeasured, so one wider than the limit stands on a line of its
      // own instead of being split. At 6 pixels a byte, 83 characters (498) fit and 84 (504)
      // break.
      if (!any) {
        cur = word;
        any = true;
      } else if (net_render_width(cur + " " + word) > kNetWrapWidth) {
        out.push_back(cur);
        cur = word;
      } else {
        cur += " " + word;
      }
    }
    out.push_back(cur);
    if (end >= text.size()) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

const SDL_Rect& GameScene::net_rect(int which) const {
  const SDL_Rect* rects[] = {&chat_button_rect_, &chat_box_rect_, &send_rect_, &drop_rect_, &quit_rect_, &end_ok_rect_};
  // The index follows the order of the list above; a number outside 0 to 5 gives the chat button.
  return *rects[which >= 0 && which < 6 ? which : 0];
}

void GameScene::net_box(SDL_Renderer* r, const SDL_Rect& rect) const {
  // Without blending the alpha of 208 would be ignored and the box would hide the match
  // completely.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 208);
  SDL_RenderFillRect(r, &rect);
  const SDL_Color c = hud_ui_color();
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_RenderDrawRect(r, &rect);
}

// cx is the middle of the button and top its upper edge. A label 60 pixels wide at scale 1.5 gives
// a width of (60 + 24) * 1.5 = 126, starting 63 left of cx. The caller must keep the returned
// rectangle for the click test.
SDL_Rect GameScene::net_button(SDL_Renderer* r, TextureCache& cache, const std::string& label, int cx, int top,
                               double scale) const {
  const int w = net_render_scaled(net_render_width(label) + 24, scale);
  const SDL_Rect rect{cx - w / 2, top, w, net_render_scaled(28, scale)};
  net_box(r, rect);
  hud_text(r, cache, label, cx, top + net_render_scaled(8, scale), hud_ui_color(), kHudAlignCentre, false, scale);
  return rect;
}

void GameScene::net_render(SDL_Renderer* r, TextureCache& cache) {
  if (!net_) return;
  // Emptied in each frame, so a button that is no longer drawn cannot be hit at its old place.
  send_rect_ = quit_rect_ = drop_rect_ = end_ok_rect_ = SDL_Rect{};
  const bool touch = touch_mode_ && !pointer_known_;
  const double s = touch ? 1.5 : 1.0;
  const int W = view_w_, H = kWinH, cx = W / 2;
  const SDL_Color hud = hud_ui_color();
  const std::uint64_t now = net_->now_ms();

  chat_button_rect_ = SDL_Rect{};
  if (!net_ended_ && !menu_.open) {
    const int w = net_render_scaled(net_render_width("Chat") + 24, s);
    chat_button_rect_ = SDL_Rect{W - w - 8, 120 + net_render_scaled(8, s), w, net_render_scaled(26, s)};
    net_box(r, chat_button_rect_);
    hud_text(r, cache, "Chat", chat_button_rect_.x + w / 2, chat_button_rect_.y + net_render_scaled(7, s), hud,
             kHudAlignCentre, false, s);
  }

  chat_box_rect_ = SDL_Rect{};
  if (chat_open_) {
    // Position and size must match net_chat_ime, which lays the system's text field over this box.
    const int h = touch ? 42 : 28;
    const int offset = touch ? 105 : 70;
    const int send_w = net_render_scaled(net_render_width("Send") + 24, s);
    chat_box_rect_ = SDL_Rect{16, H - h - offset, std::max(200, W - 48 - send_w), h};
    net_box(r, chat_box_rect_);
    std::string prompt;
    if (beacon_text_edit_) {
      prompt = net_text("TXT_BEACON_MESSAGE", "Beacon Message:");
    } else {
      prompt = net_text("TXT_FROM", "From %s:");
      if (const std::size_t at = prompt.find("%s"); at != std::string::npos) prompt.replace(at, 2, net_local_name());
    }
    // The cursor shows for half of each second: at 1200 ms the quotient is 2 and it is drawn, at
    // 700 ms it is 1 and it is not.
    const bool cursor = (SDL_GetTicks() / 500) % 2 == 0;
    hud_text(r, cache, prompt + " " + chat_text_ + (cursor ? "_" : ""), chat_box_rect_.x + 6,
             chat_box_rect_.y + net_render_scaled(8, s), hud, kHudAlignLeft, false, s);
    send_rect_ = SDL_Rect{chat_box_rect_.x + chat_box_rect_.w + 8, chat_box_rect_.y, send_w, h};
    net_box(r, send_rect_);
    hud_text(r, cache, "Send", send_rect_.x + send_w / 2, chat_box_rect_.y + net_render_scaled(8, s), hud,
             kHudAlignCentre, false, s);
  }

  int y = H / 3;
  for (const auto& [house, deadline] : away_players_) {
    // The comparison keeps a passed deadline from wrapping the unsigned difference; it shows 0.
    // Part seconds are dropped, so 4900 ms reads 4 s.
    const std::uint64_t left = deadline > now ? (deadline - now) / 1000 : 0;
    hud_text(r, cache, net_->name_of(house) + " paused the game -- waiting " + std::to_string(left) + " s", cx, y,
             house_colour(house), kHudAlignCentre, true, s);
    y += net_render_scaled(22, s);
  }

  if (net_stalled_) {
    // A stall of up to a second is not mentioned, so brief hitches do not make the notice flicker.
    if (now - stall_started_ms_ > 1000 && !net_ended_) {
      hud_text(r, cache,
               logic_frame_ == 0 ? "Waiting for the other players to finish loading..." : "Waiting for players...", cx,
               y, hud, kHudAlignCentre, true, s);
      y += net_render_scaled(26, s);
    }
    if (net_wait_panel_shown()) {
      const int slowest = net_->game->session().slowest_peer();
      const qv7::net::WaitTimeouts limits = qv7::net::wait_timeouts(net_->game->mode());
      net_box(r, SDL_Rect{cx - net_render_scaled(230, s), y, net_render_scaled(460, s), net_render_scaled(110, s)});
      // give_up counts units of 16 ms: 3750 make 60 s, and after a stall of 12.5 s the panel shows
      // 60 - 12 = 48. Signed arithmetic lets an overrun fall below zero, where it is held at 0.
      const std::int64_t left =
          std::max<std::int64_t>(0, std::int64_t(limits.give_up) * 16 / 1000 -
                                        static_cast<std::int64_t>((now - stall_started_ms_) / 1000));
      hud_text(r, cache,
               "Waiting for " + (slowest >= 0 ? net_->name_of(slowest) : std::string("players")) + "  (" +
                   std::to_string(left) + " s)",
               cx, y + net_render_scaled(10, s), hud, kHudAlignCentre, false, s);
      hud_text(r, cache, "The game continues when the connection comes back.", cx, y + net_render_scaled(32, s), hud,
               kHudAlignCentre, false, s);
      // The two buttons are centred this far to the left and right of the panel's middle.
      const int b = net_render_scaled(90, s);
      drop_rect_ = net_button(r, cache, "Drop player", cx - b, y + net_render_scaled(66, s), s);
      quit_rect_ = net_button(r, cache, "Quit game", cx + b, y + net_render_scaled(66, s), s);
    }
  }

  if (net_ended_) {
    const SDL_Rect panel{cx - net_render_scaled(260, s), H / 3, net_render_scaled(520, s), net_render_scaled(130, s)};
    net_box(r, panel);
    hud_text(r, cache, net_end_title_, cx, panel.y + net_render_scaled(10, s), hud, kHudAlignCentre, false, s);
    std::string lines;
    bool first = true;
    // Wrapping measures unscaled text, and the panel grows by the same factor as the letters: 500
    // in 520 becomes 750 in 780 on touch.
    for (const std::string& line : net_render_wrap(net_end_text_)) {
      lines += (first ? "" : "\n") + line;
      first = false;
    }
    hud_text(r, cache, lines, cx, panel.y + net_render_scaled(32, s), hud, kHudAlignCentre, false, s);
    const int w = net_render_scaled(net_render_width("OK") + 24, s);
    // The button starts 36 above the panel's lower edge and is 28 high, which leaves 8 below it,
    // or 12 at the touch scale.
    end_ok_rect_ = SDL_Rect{cx - w / 2, panel.y + net_render_scaled(130, s) - net_render_scaled(36, s), w,
                            net_render_scaled(28, s)};
    net_box(r, end_ok_rect_);
    hud_text(r, cache, "OK", cx, end_ok_rect_.y + net_render_scaled(8, s), hud, kHudAlignCentre, false, s);
  }
}

}  // namespace qv7engine

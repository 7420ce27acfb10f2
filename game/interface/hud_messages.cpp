/*
 * Keeps the caller's list of timed messages and breaks long texts to fit the view. Posting stores
 * an expiry on the caller's clock, so expiring must be given the same clock. Wrapping is separate
 * from the list: it takes a pixel limit and returns one string with line breaks in it.
 */
#include "game/interface/hud_messages.h"

#include <algorithm>
#include <utility>

#include "render/hud_font.h"

namespace qv7engine {

namespace {

constexpr int kHudWrapCharWidth = 6;  // a character's width without the HUD font

int hud_wrap_measure(std::string_view line) {
  if (g_hud_font != nullptr) return g_hud_font->text_width(line);
  return kHudWrapCharWidth * static_cast<int>(line.size());
}

}  // namespace

// A delay of 0.6 minutes gives 36 seconds; 0.05 would give 3 and is raised to 4. An explicit
// positive length is not raised.
double hud_message_duration(double seconds, double message_delay_minutes) {
  if (seconds > 0) return seconds;
  return std::max(message_delay_minutes * 60.0, kHudMinMessageSeconds);
}

void hud_message_post(std::vector<HudMsg>& messages, std::string text, double clock, double duration,
                      SDL_Color colour) {
  if (text.empty()) return;
  messages.push_back(HudMsg{std::move(text), clock + duration, colour});
  while (messages.size() > kHudMaxMessages) messages.erase(messages.begin());
}

void hud_message_expire(std::vector<HudMsg>& messages, double clock) {
  std::erase_if(messages, [clock](const HudMsg& m) { return m.expiry <= clock; });
}

std::string hud_wrap_words(std::string_view text, int limit) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
      const std::size_t cut = std::min(paragraph.find(' ', pos), paragraph.size());
      const std::string_view word = paragraph.substr(pos, cut - pos);
      pos = cut + 1;
      if (word.empty()) continue;
      // Without the font and with a limit of 60, "attack the" measures exactly 60 and stays
      // together, while adding "base" gives 90 and breaks. The first word of a line is taken
      // unmeasured, so an overlong word keeps its own line instead of producing an empty one.
      std::string wider = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (!line.empty() && hud_wrap_measure(wider) > limit) {
        out += line;
        out += '\n';
        line = std::string(word);
      } else {
        line = std::move(wider);
      }
    }
    out += line;
    if (end >= text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

int hud_wrap_limit(int view_w, bool touch_scale) {
  // A view 800 wide gives 768, or 512 with touch.
  const int limit = std::max(view_w - 32, 400);
  return touch_scale ? static_cast<int>(limit / 1.5) : limit;
}

}  // namespace qv7engine

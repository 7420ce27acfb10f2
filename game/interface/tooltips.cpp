/*
 * Builds the cameo and power tooltip texts by plain string work, without handing the format to a
 * printf-style function.
 */
#include "game/interface/tooltips.h"

#include <algorithm>

namespace qv7engine {

std::string cameo_tooltip_text(std::string_view name, int cost) {
  std::string text = std::string(name) + " $" + std::to_string(cost);
  // Blanks inside the name break too: "Light Tank" at 700 becomes three lines, "Light", "Tank" and
  // "$700".
  std::replace(text.begin(), text.end(), ' ', '\n');
  return text;
}

std::string power_tooltip_text(std::string_view format, int output, int drain) {
  std::string text;
  int used = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        text += '%';
        ++i;
        continue;
      }
      if (format[i + 1] == 'd' && used < 2) {
        // `used` picks output first and drain second; a third "%d" is copied as written.
        text += std::to_string(used++ == 0 ? output : drain);
        ++i;
        continue;
      }
    }
    text += format[i];
  }
  // The cut comes before the blanks are removed, so the result can be shorter than the limit.
  if (text.size() > kTooltipMaxBytes) text.resize(kTooltipMaxBytes);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      std::size_t j = i;
      while (j < text.size() && text[j] == ' ') ++j;
      const bool after_break = !out.empty() && out.back() == '\n';
      const bool before_break = j < text.size() && text[j] == '\n';
      // A run of blanks touching a line break is dropped whole, while other runs keep their
      // length.
      if (!after_break && !before_break) out.append(j - i, ' ');
      i = j - 1;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace qv7engine

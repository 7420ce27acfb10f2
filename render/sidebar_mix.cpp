/*
 * Puts a chrome-style prefix on sidebar texture keys, comparing archive names by their text; a
 * null name counts as the first style.
 */
#include "render/sidebar_mix.h"

#include <cstring>

namespace qv7engine {

const char* g_sidebar_mix = kSidebarMix1;

std::string side_tex_key(std::string_view key) {
  if (!key.starts_with("sb:") && !key.starts_with("sw:gclk")) return std::string(key);
  const bool style2 = g_sidebar_mix != nullptr && std::strcmp(g_sidebar_mix, kSidebarMix2) == 0;
  std::string out = style2 ? "S2" : "S1";
  out += key;
  return out;
}

}  // namespace qv7engine

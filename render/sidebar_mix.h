#pragma once
// The sidebar chrome of the match, by the name of its archive: it picks the HUD accent colour
// and keeps the sidebar textures of the two chrome styles apart.

#include <string>
#include <string_view>

namespace qv7engine {

inline constexpr const char* kSidebarMix1 = "sidec01.mix";
inline constexpr const char* kSidebarMix2 = "sidec02.mix";

// "sidec01.mix" at start; the match set-up stores one of the two names above. Main thread.
extern const char* g_sidebar_mix;

// The texture key of sidebar art ("sb:..." and "sw:gclk..." keys, case-sensitive) with "S2" in
// front under the "sidec02.mix" chrome and "S1" under any other, so that both styles' art can
// sit in the texture cache at once; every other key unchanged.
std::string side_tex_key(std::string_view key);

}  // namespace qv7engine

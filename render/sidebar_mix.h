#pragma once
// The sidebar chrome of the match, by the name of its archive: it picks the HUD accent colour
// and keeps the sidebar textures of the two chrome styles apart.

namespace qv7engine {

inline constexpr const char* kSidebarMix1 = "sidec01.mix";
inline constexpr const char* kSidebarMix2 = "sidec02.mix";

// "sidec01.mix" at start; the match set-up stores one of the two names above. Main thread.
extern const char* g_sidebar_mix;

}  // namespace qv7engine

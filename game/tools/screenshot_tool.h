#pragma once
// The screenshot tool: one PNG of a freshly built World on the demo map (infantry and tank
// squads of two houses, their starting bases, terrain, ore and the sidebar), drawn once at
// frame 0 in a hidden window, to look at the renderer's output without starting a match.
#include <string>

namespace qv7engine {

// The canvas the tool draws and captures.
inline constexpr int kScreenshotW = 1280;
inline constexpr int kScreenshotH = 720;

// Writes the image to `path` and "[screenshot] wrote <path> (1280x720)" to the error stream.
// Missing unit, tank, miner, building, sidebar or ore art only leaves those things out; a
// missing archive, map or INI file, a window that cannot be had and a failed capture throw.
void run_screenshot(const std::string& path);

}  // namespace qv7engine

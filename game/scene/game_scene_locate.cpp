// The window points a play script clicks in a match: cells, units and buildings in view, the
// sidebar's menu buttons, the network overlay's buttons and the pause panel's Return.
#include <cstdio>

#include "game/scene/game_scene.h"

namespace qv7engine {

bool GameScene::locate(const std::string& target, int& x, int& y) {
  int a = 0, b = 0;
  char tail = 0;
  if (std::sscanf(target.c_str(), "cell:%d,%d%c", &a, &b, &tail) == 2) {
    if (!world_.on_map(a, b)) return false;
    int wx = 0, wy = 0;
    cell_to_window(a, b, wx, wy);
    // The diamond's middle lies half a cell below its top vertex.
    x = wx;
    y = wy + 15;
    return x >= 0 && x < view_w_ && y >= 0 && y < kWinH;
  }
  if (std::sscanf(target.c_str(), "unit:%d%c", &a, &tail) == 1) {
    if (!unit_on_screen(a) || !world_.units()[static_cast<std::size_t>(a)].alive) return false;
    unit_to_window(world_.units()[static_cast<std::size_t>(a)], x, y);
    return true;
  }
  if (std::sscanf(target.c_str(), "building:%d%c", &a, &tail) == 1) {
    if (a < 0 || static_cast<std::size_t>(a) >= world_.buildings().size()) return false;
    const Building& b = world_.buildings()[static_cast<std::size_t>(a)];
    if (!b.alive || b.state == kBuildingDestroyed) return false;
    // The middle of the footprint's top cell row and column pair: a cell the structure covers
    // whatever its size, so that a click there picks the structure.
    int wx = 0, wy = 0;
    cell_to_window(b.cell_x + (b.width - 1) / 2, b.cell_y + (b.height - 1) / 2, wx, wy);
    x = wx;
    y = wy + 15;
    return x >= 0 && x < view_w_ && y >= 0 && y < kWinH;
  }
  const bool options = target == "sidebar:options";
  if (options || target == "sidebar:diplomacy") {
    const SbRect r = sidebar_menu_rect(!options);
    if (r.w <= 0 || r.h <= 0) return false;
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
  }
  // The network overlay's buttons, where the last rendered frame drew them: the wait panel's
  // two and the end dialog's OK.
  const int net_button = target == "net:drop-player" ? 3 : target == "net:quit-game" ? 4 : target == "net:end-ok" ? 5 : -1;
  if (net_button >= 0) {
    const SDL_Rect& r = net_rect(net_button);
    if (r.w <= 0 || r.h <= 0) return false;
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
  }
  if (target == "pause:return") {
    if (!user_paused_) return false;
    const SDL_Rect r = pause_return_rect();
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
  }
  return false;
}

}  // namespace qv7engine

#include "app/error_scene.h"

#include <SDL.h>

#include <string_view>

#include "app/paths.h"
#include "app/platform.h"
#include "app/scene_factories.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "app/shell_widgets.h"

namespace qv7engine {

namespace {

constexpr const char* kMissingFileMarker = "cannot open file: ";
// The page's panel on the menu canvas.
constexpr SDL_Rect kPanel{60, 140, 520, 200};
constexpr int kPad = 12;
constexpr int kLineH = 16;

}  // namespace

std::string describe_load_failure(const std::string& message, const std::string& game_dir) {
  size_t at = message.find(kMissingFileMarker);
  if (at == std::string::npos) return message;
  std::string_view path = std::string_view(message).substr(at + std::string_view(kMissingFileMarker).size());
  size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string text = "THE GAME FILE ";
  text.append(name).append(" IS MISSING. COPY IT INTO ").append(game_dir).append(" AND TRY AGAIN.");
  return text;
}

std::string describe_load_failure(const std::string& message) {
  return describe_load_failure(message, env_install_dir());
}

ErrorScene::ErrorScene(std::string title, std::string text) : title_(std::move(title)), text_(std::move(text)) {
  SDL_Log("[error] %s: %s", title_.c_str(), text_.c_str());
}

void ErrorScene::handle(const InputEvent& ev) {
  if ((ev.kind == kEvKey && (ev.key == kKeyEnter || ev.key == kKeyEscape)) || ev.kind == kEvMouseUp)
    dismissed_ = true;
}

void ErrorScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  SDL_SetRenderDrawColor(r, 24, 0, 0, 255);
  SDL_RenderClear(r);
  ShellPainter p{r, &cache, g_shell_art, fit_menu_canvas(platform.width(), platform.height())};
  p.fill(kPanel, 64, 0, 0);
  p.outline(kPanel, kShellEdge);
  p.text(title_, kPanel.x, kPanel.y + kPad, kPanel.w, kLineH, kAlignCentre, ShellTone::heading, "err:",
         kShellTextSize);
  int y = kPanel.y + kPad + 2 * kLineH;
  for (const std::string& line : shell_wrap(p, text_, kPanel.w - 2 * kPad)) {
    if (y + kLineH > kPanel.y + kPanel.h - kPad) break;
    p.text(line, kPanel.x + kPad, y, kPanel.w - 2 * kPad, kLineH, kAlignLeft, ShellTone::bright, "err:",
           kShellTextSize);
    y += kLineH;
  }
}

std::unique_ptr<Scene> ErrorScene::next() {
  if (!dismissed_ || quit_) return nullptr;
  auto menu = make_menu_scene(g_session_no_audio);
  if (!menu) quit_ = true;
  return menu;
}

std::unique_ptr<Scene> make_error_scene(const std::string& title, const std::string& text) {
  if (g_scene_factories.error)
    if (auto s = g_scene_factories.error(title, text)) return s;
  return std::make_unique<ErrorScene>(title, text);
}

}  // namespace qv7engine

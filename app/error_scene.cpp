#include "app/error_scene.h"

#include <SDL.h>

#include <string_view>

#include "app/capture.h"
#include "app/exit_codes.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/scene_factories.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "app/shell_widgets.h"

namespace qv7engine {

namespace {

constexpr const char* kMissingFileMarker = "cannot open file: ";
// The page's panel on the menu canvas, and its buttons along the panel's foot.
constexpr SDL_Rect kPanel{60, 140, 520, 200};
constexpr int kPad = 12;
constexpr int kLineH = 16;
constexpr int kButtonH = 24;
constexpr int kCloseW = 140;
constexpr int kFolderW = 200;
constexpr int kButtonY = kPanel.y + kPanel.h - kPad - kButtonH;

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

std::string describe_game_file_failure(const std::string& message, const std::string& file,
                                       const std::string& reason, const std::string& game_dir) {
  if (file.empty() || message.find(kMissingFileMarker) != std::string::npos)
    return describe_load_failure(message, game_dir);
  return "THE GAME FILE " + file + " COULD NOT BE READ (" + reason + "). REPLACE IT IN " + game_dir +
         " AND TRY AGAIN.";
}

ErrorScene::ErrorScene(std::string title, std::string text) : ErrorScene(std::move(title), std::move(text), {}) {}

ErrorScene::ErrorScene(std::string title, std::string text, Choices choices)
    : title_(std::move(title)), text_(std::move(text)), choices_(std::move(choices)) {
  to_menu_ = !choices_.quit_on_close && static_cast<bool>(g_scene_factories.main_menu);
  SDL_Log("[error] %s: %s", title_.c_str(), text_.c_str());
}

SDL_Rect ErrorScene::close_rect() const {
  return {kPanel.x + kPanel.w - kPad - kCloseW, kButtonY, kCloseW, kButtonH};
}

SDL_Rect ErrorScene::folder_rect() const {
  if (!choices_.another_folder) return {0, 0, 0, 0};
  return {kPanel.x + kPad, kButtonY, kFolderW, kButtonH};
}

void ErrorScene::handle(const InputEvent& ev) {
  if (ev.kind == kEvKey && ev.key == kKeyEscape) closed_ = true;
  if (ev.kind == kEvKey && ev.key == kKeyEnter) (choices_.another_folder ? folder_ : closed_) = true;
  if (ev.kind != kEvMouseUp) return;
  const ShellXform xf = fit_menu_canvas(w_, h_);
  if (point_in(xf.hit(close_rect()), ev.x, ev.y)) closed_ = true;
  else if (point_in(xf.hit(folder_rect()), ev.x, ev.y)) folder_ = true;
}

void ErrorScene::render(Platform& platform, TextureCache& cache) {
  w_ = platform.width();
  h_ = platform.height();
  SDL_Renderer* r = platform.renderer();
  SDL_SetRenderDrawColor(r, 24, 0, 0, 255);
  SDL_RenderClear(r);
  ShellPainter p{r, &cache, g_shell_art, fit_menu_canvas(w_, h_)};
  p.fill(kPanel, 64, 0, 0);
  p.outline(kPanel, kShellEdge);
  p.text(title_, kPanel.x, kPanel.y + kPad, kPanel.w, kLineH, kAlignCentre, ShellTone::heading, "err:",
         kShellTextSize);
  int y = kPanel.y + kPad + 2 * kLineH;
  for (const std::string& line : shell_wrap(p, text_, kPanel.w - 2 * kPad)) {
    if (y + kLineH > kButtonY - kPad / 2) break;
    p.text(line, kPanel.x + kPad, y, kPanel.w - 2 * kPad, kLineH, kAlignLeft, ShellTone::bright, "err:",
           kShellTextSize);
    y += kLineH;
  }
  shell_small_button(p, close_rect(), close_label(), false, false, true);
  if (choices_.another_folder) shell_small_button(p, folder_rect(), kErrorFolderLabel, false, false, true);
  if (!shot_) {
    shot_ = true;
    dev_autoshot(platform, "error_page");
  }
}

std::unique_ptr<Scene> ErrorScene::next() {
  if (quit_) return nullptr;
  if (folder_) {
    folder_ = false;
    if (auto s = choices_.another_folder()) return s;
  }
  if (!closed_) return nullptr;
  closed_ = false;
  auto menu = to_menu_ ? make_menu_scene(g_session_no_audio) : nullptr;
  if (!menu) quit_ = true;
  return menu;
}

int ErrorScene::exit_code() const { return kExitLoadFailed; }

bool ErrorScene::locate(const std::string& target, int& x, int& y) {
  const std::string button = "button:";
  SDL_Rect b = target == button + close_label()        ? close_rect()
               : target == button + kErrorFolderLabel ? folder_rect()
                                                       : SDL_Rect{};
  if (b.w <= 0) return false;
  const SDL_Rect d = fit_menu_canvas(w_, h_).hit(b);
  x = d.x + d.w / 2;
  y = d.y + d.h / 2;
  return true;
}

std::unique_ptr<Scene> make_error_scene(const std::string& title, const std::string& text) {
  if (g_scene_factories.error)
    if (auto s = g_scene_factories.error(title, text)) return s;
  return std::make_unique<ErrorScene>(title, text);
}

}  // namespace qv7engine

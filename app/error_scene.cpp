#include "app/error_scene.h"

#include <SDL.h>

#include <string_view>

#include "app/paths.h"
#include "app/platform.h"
#include "app/scene_factories.h"

namespace qv7engine {

namespace {

constexpr const char* kMissingFileMarker = "cannot open file: ";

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

void ErrorScene::render(Platform& platform, TextureCache&) {
  SDL_Renderer* r = platform.renderer();
  SDL_SetRenderDrawColor(r, 24, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_Rect panel{platform.width() / 8, platform.height() / 3, platform.width() * 3 / 4, platform.height() / 3};
  SDL_SetRenderDrawColor(r, 64, 0, 0, 255);
  SDL_RenderFillRect(r, &panel);
  SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
  SDL_RenderDrawRect(r, &panel);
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

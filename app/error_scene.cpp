/*
 * Words load failures for the player and shows them on a page with one or two buttons. Input only
 * sets flags in handle(); next() turns them into the following scene, or sets quit_ when closing
 * leads to no menu. The button rectangles serve drawing, hit testing and locate() alike, so a
 * moved button stays consistent in all three. The describe functions build the text beforehand and
 * the page wraps it as it draws.
 */
#include "app/error_scene.h"

#include <SDL.h>

#include <cctype>
#include <string_view>
#include <vector>

#include "app/block_font.h"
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

// Matched literally, trailing blank included; a message worded differently passes through without
// the advice about copying the file.
constexpr const char* kMissingFileMarker = "cannot open file: ";
// The page in frame pixels: the title, the text below it, and the buttons along the foot.
constexpr int kErrorLeft = 80;
constexpr int kErrorTitleY = 120;
constexpr int kErrorTextY = 190;
constexpr int kErrorLineH = 24;
constexpr size_t kErrorLineChars = 80;
// The two buttons share one row: this one ends at x = 80 + 240 = 320, and the folder button begins
// at 340.
constexpr SDL_Rect kErrorClose{80, 560, 240, 64};
constexpr SDL_Rect kErrorFolder{340, 560, 400, 64};
constexpr unsigned char kErrorTitleInk[3] = {255, 120, 90};
constexpr unsigned char kErrorTextInk[3] = {220, 220, 220};
constexpr unsigned char kErrorButtonFill[3] = {70, 30, 26};
constexpr unsigned char kErrorButtonEdge[3] = {210, 70, 60};
constexpr unsigned char kErrorLabelInk[3] = {235, 235, 240};

void error_button(SDL_Renderer* r, const SDL_Rect& b, std::string_view label) {
  SDL_SetRenderDrawColor(r, kErrorButtonFill[0], kErrorButtonFill[1], kErrorButtonFill[2], 255);
  SDL_RenderFillRect(r, &b);
  SDL_SetRenderDrawColor(r, kErrorButtonEdge[0], kErrorButtonEdge[1], kErrorButtonEdge[2], 255);
  SDL_RenderDrawRect(r, &b);
  // Centring counts one advance per byte of the label, doubled for the text scale of 2 used below.
  const int w = static_cast<int>(label.size()) * kBlockAdvance * 2;
  draw_text(r, label, b.x + (b.w - w) / 2, b.y + (b.h - kBlockGlyphH * 2) / 2, 2, kErrorLabelInk[0],
            kErrorLabelInk[1], kErrorLabelInk[2]);
}

}  // namespace

// Everything after the marker is taken as the path, and any text before it is dropped. Both slash
// kinds separate folders: "cannot open file: maps\one.dat" names one.dat.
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
  // A missing-file message takes precedence even when `file` is known, so the player is told to
  // copy the file rather than replace it.
  if (file.empty() || message.find(kMissingFileMarker) != std::string::npos)
    return describe_load_failure(message, game_dir);
  return "THE GAME FILE " + file + " COULD NOT BE READ (" + reason + "). REPLACE IT IN " + game_dir +
         " AND TRY AGAIN.";
}

// Empty Choices mean no folder button, and closing leads to the main menu when one is registered.
ErrorScene::ErrorScene(std::string title, std::string text) : ErrorScene(std::move(title), std::move(text), {}) {}

ErrorScene::ErrorScene(std::string title, std::string text, Choices choices)
    : title_(std::move(title)), text_(std::move(text)), choices_(std::move(choices)) {
  // Reads choices_, since the parameter has already been moved from. The decision is made once, so
  // the close label and what closing does agree even if a menu factory is registered later.
  to_menu_ = !choices_.quit_on_close && static_cast<bool>(g_scene_factories.main_menu);
  SDL_Log("[error] %s: %s", title_.c_str(), text_.c_str());
}

// Fills lines greedily. Runs of white space, line breaks included, collapse to one blank, so the
// text cannot force a new line; empty or blank text gives no lines.
std::vector<std::string> error_wrap(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string word = text.substr(i, end - i);
    i = end;
    // The 1 is the joining blank: a line of 74 takes a word of 5 (80 in all), while a word of 6
    // starts the next line.
    if (!line.empty() && line.size() + 1 + word.size() <= kErrorLineChars) {
      line += " " + word;
      continue;
    }
    // The test keeps an overlong first word from leaving a blank line before it.
    if (!line.empty()) lines.push_back(line);
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

SDL_Rect ErrorScene::close_rect() const { return kErrorClose; }

// The zero width is what makes locate() report a folder button that is not offered as not found.
SDL_Rect ErrorScene::folder_rect() const {
  if (!choices_.another_folder) return {0, 0, 0, 0};
  return kErrorFolder;
}

void ErrorScene::handle(const InputEvent& ev) {
  if (ev.kind == kEvKey && ev.key == kKeyEscape) closed_ = true;
  // Enter takes the folder choice where there is one and otherwise closes the page; Escape closes
  // it in both cases.
  if (ev.kind == kEvKey && ev.key == kKeyEnter) (choices_.another_folder ? folder_ : closed_) = true;
  if (ev.kind != kEvMouseUp) return;
  if (point_in(close_rect(), ev.x, ev.y)) closed_ = true;
  else if (point_in(folder_rect(), ev.x, ev.y)) folder_ = true;
}

void ErrorScene::render(Platform& platform, TextureCache&) {
  w_ = platform.width();
  h_ = platform.height();
  SDL_Renderer* r = platform.renderer();
  draw_text(r, title_, kErrorLeft, kErrorTitleY, 3, kErrorTitleInk[0], kErrorTitleInk[1], kErrorTitleInk[2]);
  int y = kErrorTextY;
  for (const std::string& line : error_wrap(text_)) {
    draw_text(r, line, kErrorLeft, y, 2, kErrorTextInk[0], kErrorTextInk[1], kErrorTextInk[2]);
    y += kErrorLineH;
  }
  error_button(r, close_rect(), close_label());
  if (choices_.another_folder) error_button(r, folder_rect(), kErrorFolderLabel);
  // Taken after the whole page is drawn, so the image includes the buttons.
  if (!shot_) {
    shot_ = true;
    dev_autoshot(platform, "error_page");
  }
}

// The folder choice is tried first. Its flag is cleared before the call, so when no scene comes
// back the page stays up and the button can be pressed again.
std::unique_ptr<Scene> ErrorScene::next() {
  if (quit_) return nullptr;
  if (folder_) {
    folder_ = false;
    if (auto s = choices_.another_folder()) return s;
  }
  if (!closed_) return nullptr;
  closed_ = false;
  auto menu = to_menu_ ? make_menu_scene(g_session_no_audio) : nullptr;
  // Reached with no menu either because to_menu_ is false or because building it gave null; both
  // end the run.
  if (!menu) quit_ = true;
  return menu;
}

int ErrorScene::exit_code() const { return kExitLoadFailed; }

// x and y are left untouched on false. The closing button's centre is 80 + 120 = 200, 560 + 32 =
// 592.
bool ErrorScene::locate(const std::string& target, int& x, int& y) {
  const std::string button = "button:";
  SDL_Rect b = target == button + close_label()        ? close_rect()
               : target == button + kErrorFolderLabel ? folder_rect()
                                                       : SDL_Rect{};
  if (b.w <= 0) return false;
  x = b.x + b.w / 2;
  y = b.y + b.h / 2;
  return true;
}

std::unique_ptr<Scene> make_error_scene(const std::string& title, const std::string& text) {
  // A registered factory may decline by returning null; the built-in page is then used, so the
  // caller gets a scene in either case.
  if (g_scene_factories.error)
    if (auto s = g_scene_factories.error(title, text)) return s;
  return std::make_unique<ErrorScene>(title, text);
}

}  // namespace qv7engine

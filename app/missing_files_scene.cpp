/*
 * Runs the page that stands in for the game while its data files are missing or damaged. Input
 * events set the quit flag or start the folder picker, update polls the picker, and a chosen
 * folder is checked again before it is stored. A good folder raises found_, and next then hands
 * over the following scene; a bad one replaces the check result, so the page lists what that
 * folder lacks. Render remembers the frame size, because clicks are tested against the button
 * rectangles computed from it.
 */
#include "app/missing_files_scene.h"

#include <algorithm>
#include <cstdio>

#include "app/block_font.h"
#include "app/capture.h"
#include "app/exit_codes.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/shell_xform.h"
#include "app/utf8_cut.h"

namespace qv7engine {

namespace {

constexpr SDL_Color kPageBack{16, 16, 20, 255};
constexpr SDL_Color kPageInk{230, 200, 120, 255};
constexpr SDL_Color kPageText{220, 220, 220, 255};
constexpr SDL_Color kPageMissing{255, 120, 100, 255};
constexpr SDL_Color kPageQuiet{160, 160, 160, 255};
constexpr SDL_Color kButtonFill{40, 8, 8, 255};
constexpr SDL_Color kButtonHot{70, 16, 10, 255};
constexpr SDL_Color kButtonOff{30, 30, 34, 255};
constexpr SDL_Color kButtonEdge{255, 0, 0, 255};
constexpr SDL_Color kButtonEdgeOff{159, 0, 0, 255};
constexpr int kMargin = 100;
constexpr int kLine = 24;     // line pitch of the scale-2 text
constexpr int kPageButtonW = 220, kPageButtonH = 50;

void text(SDL_Renderer* r, std::string_view s, int x, int y, int scale, SDL_Color c) {
  draw_text(r, s, x, y, scale, c.r, c.g, c.b);
}

// One block cell per character, so a name is never split inside a UTF-8 sequence.
std::string cells_of(std::string_view s) {
  std::string out;
  // Steps by whole UTF-8 characters: a two-byte letter gives one '?', so the length of the result
  // equals the number of cells drawn.
  for (std::size_t i = 0; i < s.size(); i += utf8_char_len(s, i)) {
    out += static_cast<unsigned char>(s[i]) < 0x80 ? s[i] : '?';
  }
  return out;
}

// The end of a long path (where the folder's own name is), marked with "...".
std::string fit_tail(std::string_view s, int max_cells) {
  std::string cells = cells_of(s);
  if (static_cast<int>(cells.size()) <= max_cells) return cells;
  // The dots use 3 cells: with max_cells 10, a 26-cell path becomes "..." and its last 7 cells.
  // Below 3 cells only the dots are left, as keep never goes negative.
  int keep = std::max(0, max_cells - 3);
  return "..." + cells.substr(cells.size() - static_cast<std::size_t>(keep));
}

const char* folder_note(FolderState state) {
  switch (state) {
    case FolderState::absent: return "FOLDER SEARCHED (IT DOES NOT EXIST):";
    case FolderState::not_a_folder: return "FOLDER SEARCHED (IT IS A FILE, NOT A FOLDER):";
    case FolderState::present: break;
  }
  return "FOLDER SEARCHED:";
}

void button(SDL_Renderer* r, const SDL_Rect& b, std::string_view label, bool hot, bool enabled) {
  // Fills opaquely and leaves this blend mode set on the renderer.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_Color f = !enabled ? kButtonOff : hot ? kButtonHot : kButtonFill;
  SDL_SetRenderDrawColor(r, f.r, f.g, f.b, 255);
  SDL_RenderFillRect(r, &b);
  SDL_Color e = enabled ? kButtonEdge : kButtonEdgeOff;
  SDL_SetRenderDrawColor(r, e.r, e.g, e.b, 255);
  SDL_RenderDrawRect(r, &b);
  int tw = block_text_width(label, 3) - 3;
  SDL_Color ink = enabled ? kPageInk : kPageQuiet;
  // The label is centred as 21 pixels high: in a 50 pixel button that leaves (50 - 21) / 2 = 14
  // above it.
  text(r, label, b.x + (b.w - tw) / 2, b.y + (b.h - 21) / 2, 3, ink);
}

}  // namespace

MissingFilesScene::MissingFilesScene(DataCheck check, std::unique_ptr<FolderPicker> picker,
                                     Hooks hooks)
    : check_(std::move(check)), picker_(std::move(picker)), hooks_(std::move(hooks)) {
  // Hooks left empty get the real implementations, so a caller can replace just the ones it needs.
  // hooks_.next has no default, and next() copes with its absence.
  if (!hooks_.check) hooks_.check = preflight_data_files;
  if (!hooks_.store) {
    // Sets the folder for the running process first, then writes it to the settings; the result
    // tells only whether the write worked.
    hooks_.store = [](const std::string& dir) {
      set_install_dir(dir);
      return engine_ini_set("DataDir", dir);
    };
  }
  // Settled once here: a missing or unavailable picker hides the browse button for the life of the
  // page.
  can_browse_ = picker_ && picker_->available();
  if (check_.folder == FolderState::absent) SDL_Log("[data] the game folder does not exist: %s", check_.dir.c_str());
  if (check_.folder == FolderState::not_a_folder)
    SDL_Log("[data] the game folder is a file, not a folder: %s", check_.dir.c_str());
  SDL_Log("[data] game files missing in %s: %zu required, %zu optional; folder dialog %s",
          check_.dir.c_str(), check_.missing_required.size(), check_.missing_optional.size(),
          can_browse_ ? "available" : "not available");
}

SDL_Rect MissingFilesScene::browse_rect(int w, int h) const {
  // The zero width marks the button as absent; locate relies on it.
  if (!can_browse_) return {0, 0, 0, 0};
  // With w = 800 browse spans 160 to 380 and quit starts at 420, a 40 pixel gap around the middle.
  // Alone, quit is centred at 290.
  return {w / 2 - kPageButtonW - 20, h - 110, kPageButtonW, kPageButtonH};
}

SDL_Rect MissingFilesScene::quit_rect(int w, int h) const {
  if (!can_browse_) return {(w - kPageButtonW) / 2, h - 110, kPageButtonW, kPageButtonH};
  return {w / 2 + 20, h - 110, kPageButtonW, kPageButtonH};
}

void MissingFilesScene::browse() {
  // One dialog at a time: Enter or a click while it is open does nothing. A failed start can be
  // tried again, and each try sets start_failed_ anew.
  if (!can_browse_ || picking_) return;
  start_failed_ = !picker_->start();
  picking_ = !start_failed_;
}

void MissingFilesScene::take_folder(const std::string& folder) {
  // The check gets the path with a trailing slash, while the store hook further down gets the
  // folder as the picker gave it.
  DataCheck again = hooks_.check(with_trailing_slash(folder));
  if (!again.ok()) {
    SDL_Log("[data] the chosen folder %s lacks %zu required files", again.dir.c_str(),
            again.missing_required.size());
    // Moved only after the log call has read it. The list on the page now describes the chosen
    // folder.
    check_ = std::move(again);
    chose_wrong_ = true;
    return;
  }
  // Only a folder that holds the files is kept: a stored folder overrides the search at start.
  if (!hooks_.store(folder)) SDL_Log("[data] the game folder was not written to the settings file");
  SDL_Log("[data] game folder chosen: %s", again.dir.c_str());
  check_ = std::move(again);
  // Set even when the settings could not be written: the files are there, so this run can go on.
  found_ = true;
}

void MissingFilesScene::handle(const InputEvent& ev) {
  switch (ev.kind) {
    case kEvQuit:
      quit_ = true;
      break;
    case kEvKey:
      if (ev.key == kKeyEscape) quit_ = true;
      if (ev.key == kKeyEnter) browse();
      break;
    case kEvMouseMove:
      mx_ = ev.x, my_ = ev.y;
      break;
    case kEvMouseDown:
      mx_ = ev.x, my_ = ev.y;
      // Only button 0 presses, but the pointer position is updated for any button.
      if (ev.button != 0) break;
      if (point_in(quit_rect(w_, h_), ev.x, ev.y)) quit_ = true;
      else if (point_in(browse_rect(w_, h_), ev.x, ev.y)) browse();
      break;
    default:
      break;
  }
}

void MissingFilesScene::update(double) {
  if (!picking_) return;
  std::string folder;
  PickState s = picker_->poll(folder);
  if (s == PickState::running) return;
  // Cleared for every outcome but running, so a cancelled dialog makes the browse button usable
  // again; only a chosen folder is looked at.
  picking_ = false;
  if (s == PickState::chosen) take_folder(folder);
}

void MissingFilesScene::render(Platform& platform, TextureCache&) {
  // Kept for handle and locate, which must use the size of the frame the player sees.
  w_ = platform.width();
  h_ = platform.height();
  draw(platform.renderer(), w_, h_);
  if (!shot_) {
    shot_ = true;
    dev_autoshot(platform, "missing_files");
  }
}

int MissingFilesScene::exit_code() const {
  // Follows the latest check, so choosing another folder can change the answer.
  return check_.unreadable.empty() ? kExitNoGameData : kExitLoadFailed;
}

void MissingFilesScene::draw(SDL_Renderer* r, int w, int h) const {
  SDL_SetRenderDrawColor(r, kPageBack.r, kPageBack.g, kPageBack.b, 255);
  SDL_RenderClear(r);
  const bool damaged = !check_.unreadable.empty();
  const char* title = damaged ? kDamagedFilesTitle : kMissingFilesTitle;
  int title_w = block_text_width(title, 4) - 4;
  text(r, title, (w - title_w) / 2, 60, 4, kPageInk);

  // The text width between the margins in scale-2 cells, held to at least 8 so that a narrow frame
  // still gives fit_tail room.
  int max_cells = std::max(8, (w - 2 * kMargin) / (2 * kBlockAdvance));
  int y = 140;
  text(r,
       chose_wrong_ ? "THE FOLDER YOU CHOSE LACKS THESE GAME FILES:"
       : damaged    ? "THESE GAME FILES ARE DAMAGED OR MISSING:"
                    : "THESE GAME FILES WERE NOT FOUND:",
       kMargin, y, 2, kPageText);
  y += kLine + 12;
  int shown = 0;
  int total = static_cast<int>(check_.unreadable.size() + check_.missing_required.size() +
                               check_.missing_optional.size());
  auto list = [&](const std::vector<std::string>& names, const char* note, SDL_Color c) {
    for (const std::string& n : names) {
      // The limit is shared by the three lists. Unreadable and required files come first, so
      // optional ones are the first to be cut.
      if (shown == kMissingFilesShown) return;
      // The note is added before shortening; since the tail is kept, " (OPTIONAL)" survives a long
      // name.
      text(r, fit_tail(n + note, max_cells - 2), kMargin + 24, y, 2, c);
      y += kLine;
      ++shown;
    }
  };
  list(check_.unreadable, "", kPageMissing);
  list(check_.missing_required, "", kPageMissing);
  list(check_.missing_optional, " (OPTIONAL)", kPageQuiet);
  // With 14 names and 10 shown this prints "AND 4 MORE".
  if (total > shown) {
    char more[48];
    std::snprintf(more, sizeof more, "AND %d MORE", total - shown);
    text(r, more, kMargin + 24, y, 2, kPageQuiet);
    y += kLine;
  }
  y += 12;
  text(r, folder_note(check_.folder), kMargin, y, 2, kPageText);
  y += kLine;
  text(r, fit_tail(check_.dir, max_cells - 2), kMargin + 24, y, 2, kPageQuiet);
  y += kLine + 24;

  // The order matters: an open dialog hides an earlier failure, and a failure is told before the
  // plain browse hint.
  const char* hint = picking_        ? "CHOOSE THE GAME FOLDER IN THE DIALOG."
                     : start_failed_ ? "THE FOLDER DIALOG COULD NOT BE OPENED. START THE GAME WITH --data <folder>."
                     : can_browse_   ? "PRESS BROWSE TO CHOOSE THE FOLDER THAT HOLDS THE GAME FILES."
                                     : "START THE GAME WITH --data <folder> TO NAME THE GAME FOLDER.";
  text(r, fit_tail(hint, max_cells), kMargin, y, 2, kPageInk);

  if (can_browse_) {
    SDL_Rect b = browse_rect(w, h);
    button(r, b, "BROWSE", !picking_ && point_in(b, mx_, my_), !picking_);
  }
  SDL_Rect q = quit_rect(w, h);
  button(r, q, "QUIT", point_in(q, mx_, my_), true);
}

std::unique_ptr<Scene> MissingFilesScene::next() {
  // found_ is cleared on the way out, so the next scene is made once. Without a hook it stays set
  // and the page remains.
  if (!found_ || !hooks_.next) return nullptr;
  found_ = false;
  return hooks_.next();
}

bool MissingFilesScene::locate(const std::string& target, int& x, int& y) {
  SDL_Rect b = target == "browse" ? browse_rect(w_, h_) : target == "quit" ? quit_rect(w_, h_) : SDL_Rect{};
  // An unknown target and a hidden browse button both give zero width and are refused, leaving x
  // and y untouched.
  if (b.w <= 0) return false;
  x = b.x + b.w / 2;
  y = b.y + b.h / 2;
  return true;
}

void MissingFilesScene::probe(std::map<std::string, int64_t>& values) {
  values["missing_required"] = static_cast<int64_t>(check_.missing_required.size());
  values["missing_optional"] = static_cast<int64_t>(check_.missing_optional.size());
  values["can_browse"] = can_browse_;
  values["picking"] = picking_;
}

}  // namespace qv7engine

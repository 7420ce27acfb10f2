/*
 * Runs the modal list for loading, saving and deleting games. open reads the folder and resets the
 * page, and handle turns each event into a selection, an edit or a result code. The action button,
 * Enter and double clicks all lead to commit, which sets a message, raises the confirmation,
 * deletes a file, or fills `path` and closes. The owner reads `path` after kLoadChosen or
 * kSaveChosen. Drawing, hit testing and the probe repeat the same row layout and must be changed
 * together.
 */
#include "game/frontend/save_load_dialog.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "app/ime.h"
#include "app/paths.h"
#include "app/popup_render.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "app/shell_widgets.h"
#include "app/texture_cache.h"
#include "game/frontend/front_end.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

constexpr SDL_Rect kDialogAction{484, 199, 156, 42};
constexpr SDL_Rect kDialogBack{484, 409, 156, 42};
constexpr SDL_Rect kDialogEditArea{37, 199, 603, 185};
constexpr SDL_Rect kDialogEdit{37, 362, 399, 22};
constexpr int kDialogRowX = 37, kDialogRowY = 82, kDialogRowH = 16;
constexpr uint32_t kDialogDoubleClickMs = 400;
constexpr const char* kDialogLoadFailed = "COULD NOT LOAD THAT SAVED GAME";

void dialog_canvas(int px, int py, int& x, int& y) { ui_to_logical(px, py, x, y); }

// The two arrows split the list's height between them. In save mode they cover 82..208 and
// 208..335, just inside the box of 81..336; the longer list of the other modes gives 82..232 and
// 232..383.
SDL_Rect dialog_up_arrow(bool save_mode) { return {422, 82, 12, save_mode ? 126 : 150}; }
SDL_Rect dialog_down_arrow(bool save_mode) {
  return save_mode ? SDL_Rect{422, 208, 12, 127} : SDL_Rect{422, 232, 12, 151};
}

// Removes the last UTF-8 character: its continuation bytes and the byte that starts it.
void dialog_backspace(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  // The loop has removed the continuation bytes, and this takes the lead byte. For "é", bytes C3
  // A9, the loop drops A9 and this drops C3; for plain ASCII the loop does nothing.
  if (!s.empty()) s.pop_back();
}

}  // namespace

void SaveLoadDialog::open(int m, const std::string& desc) {
  mode = m;
  folder = save_games_dir();
  rows = save::list_saves(folder);
  top = 0;
  // In save mode row 0 is the new-save row, so there is a selection even in an empty folder. The
  // other modes have none when the list is empty.
  selection = mode == kSave ? 0 : rows.empty() ? -1 : 0;
  description = save::clean_description(desc);
  message.clear();
  confirming = false;
  is_open = true;
  pressed = false;
  last_click_ms = 0;
  last_click_row = -1;
  if (mode == kSave) {
    const SDL_Rect d = ui_dev(kDialogEditArea);
    ime_open(d.x, d.y, d.w, d.h, description, 0, static_cast<int>(save::kMaxDescriptionBytes));
    // Marks the text as a suggestion: the first typed text replaces it and the first backspace
    // clears it whole, instead of editing its end.
    prefilled = !description.empty();
  }
}

// Leaves `path` as it is, because commit closes the page before the owner has read the choice.
void SaveLoadDialog::close() {
  is_open = false;
  SDL_StopTextInput();
}

int SaveLoadDialog::row_count() const { return static_cast<int>(rows.size()) + (mode == kSave ? 1 : 0); }

const save::SlotEntry* SaveLoadDialog::row_entry(int row) const {
  // The new-save row shifts the list by one in save mode: row 0 gives -1 and so null, row 3 gives
  // rows[2]. A selection of -1 also gives null. The pointer is into `rows` and dies when the list
  // is read again.
  const int index = mode == kSave ? row - 1 : row;
  return index >= 0 && index < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(index)] : nullptr;
}

void SaveLoadDialog::move_sel(int delta) {
  const int n = row_count();
  if (n == 0) return;
  selection = std::clamp(selection < 0 ? delta : selection + delta, 0, n - 1);
  // Scrolls only as far as needed to show the selection. With 18 visible rows and top 0, moving to
  // row 18 sets top to 1.
  if (selection < top) top = selection;
  if (selection >= top + visible_rows()) top = selection - visible_rows() + 1;
}

// `confirmed` is true only when the popup's OK button calls this. kNothing means the page stays
// open, either with a message or question showing or with nothing to act on.
int SaveLoadDialog::commit(bool confirmed) {
  if (selection < 0) return kNothing;
  const save::SlotEntry* e = row_entry(selection);
  if (mode == kLoad) {
    if (!e) return kNothing;
    // A row that cannot be loaded can still be selected; it is refused here with a message.
    if (e->damaged) {
      message = "This saved game is damaged.";
      return kNothing;
    }
    if (e->other_version) {
      message = "Saved by another version of the engine: it cannot be loaded.";
      return kNothing;
    }
    path = e->path;
    close();
    return kLoadChosen;
  }
  if (mode == kDelete) {
    if (!e) return kNothing;
    if (!confirmed) {
      confirming = true;
      confirm_text = "Delete this saved game?";
      return kNothing;
    }
    // Copied because `e` points into `rows`, which is replaced below while the path is still
    // needed for the log.
    const std::string doomed = e->path;
    const bool deleted = save::delete_save(doomed);
    const int old = selection;
    rows = save::list_saves(folder);
    // Keeps the cursor at the same position, or on the new last row: deleting row 4 of five leaves
    // four, so row 3 is selected.
    selection = rows.empty() ? -1 : std::min(old, static_cast<int>(rows.size()) - 1);
    top = 0;
    // A save that stays on disk stays in the list; the player is told instead of left guessing.
    if (!deleted) {
      message = "COULD NOT DELETE THAT SAVED GAME";
      SDL_Log("[saveload] could not delete %s", doomed.c_str());
    }
    return kNothing;
  }
  // Tested in cleaned form, so text that cleaning reduces to nothing counts as missing.
  if (save::clean_description(description).empty()) {
    message = "Please enter a description.";
    return kNothing;
  }
  if (folder.empty()) {
    message = "No writable save folder.";
    return kNothing;
  }
  // The new-save row has no entry, so only a save into an existing slot asks first.
  if (e && !confirmed) {
    confirming = true;
    confirm_text = "Overwrite this saved game?";
    return kNothing;
  }
  // An overwrite keeps the slot's own file, and a new save gets a fresh name in the folder.
  // Nothing is written here; the owner does that with `path`.
  path = e ? e->path : folder + "/" + save::new_save_name(folder, SDL_GetTicks() ^ 0x9E37u);
  close();
  return kSaveChosen;
}

// `x` and `y` are logical page coordinates. The popup's buttons are given in device pixels, so
// they are tested against mouse_x and mouse_y, which handle has just stored.
int SaveLoadDialog::mouse_press(int x, int y, uint32_t time) {
  if (confirming) {
    for (int i = 0; i < 2; ++i) {
      if (!point_in(popup_button_dev(i, 2), mouse_x, mouse_y)) continue;
      // Cleared before commit runs, so the popup is gone whatever commit reports.
      confirming = false;
      if (i == 0) return commit(true);
      message.clear();
      return kNothing;
    }
    // A click beside the popup's buttons is swallowed; the page behind it must not react.
    return kNothing;
  }
  if (point_in(kDialogBack, x, y)) {
    close();
    return kClosed;
  }
  if (point_in(kDialogAction, x, y)) return commit(false);
  const bool save_mode = mode == kSave;
  const int n = row_count(), vis = visible_rows();
  const bool arrows = n > vis;
  if (arrows && point_in(dialog_up_arrow(save_mode), x, y)) {
    top = std::max(0, top - 1);
    return kNothing;
  }
  if (arrows && point_in(dialog_down_arrow(save_mode), x, y)) {
    // The limit keeps the last page full: 20 rows with 18 visible stop at top 2. The arrows move
    // the view only and leave the selection where it is.
    top = std::min(std::max(0, n - vis), top + 1);
    return kNothing;
  }
  // The rows give way to the arrow column when it is shown: 37 + 385 = 422, the arrows' left edge.
  const int width = arrows ? 385 : 397;
  for (int i = 0; i < vis; ++i) {
    if (!point_in(SDL_Rect{kDialogRowX, kDialogRowY + kDialogRowH * i, width, kDialogRowH}, x, y)) continue;
    const int row = top + i;
    if (row >= n) return kNothing;
    // Unsigned subtraction keeps the interval right when the millisecond counter wraps. Rows are
    // compared by list index, and open sets the last row to -1, so a first click cannot count as a
    // double.
    const bool twice = row == last_click_row && time - last_click_ms < kDialogDoubleClickMs;
    selection = row;
    last_click_row = row;
    last_click_ms = time;
    if (save_mode) {
      // Picking an existing slot offers its description for reuse, still as a suggestion that
      // typing replaces. The new-save row keeps the current text.
      if (const save::SlotEntry* e = row_entry(row); e && !e->header.description.empty()) {
        description = e->header.description;
        prefilled = true;
      }
    }
    message.clear();
    // The second click acts like the action button, so it can still raise the overwrite or delete
    // question.
    return twice ? commit(false) : kNothing;
  }
  return kNothing;
}

int SaveLoadDialog::handle(const InputEvent& ev) {
  if (!is_open) return kNothing;
  if (ev.kind == kEvQuit || (ev.kind == kEvKey && ev.key == kKeyEscape)) {
    // Escape and quit step back one level at a time: the first dismisses the question, the next
    // closes the page.
    if (confirming) {
      confirming = false;
      message.clear();
      return kNothing;
    }
    close();
    return kClosed;
  }
  if (ev.kind == kEvKey) {
    // While the question is open Enter does nothing; only a click on the popup's OK confirms.
    if (confirming) return kNothing;
    switch (ev.key) {
      case kKeyEnter: return commit(false);
      case kKeyUp: move_sel(-1); return kNothing;
      case kKeyDown: move_sel(1); return kNothing;
      case kKeyBackspace:
        if (mode != kSave) return kNothing;
        if (prefilled) {
          description.clear();
          prefilled = false;
        } else {
          dialog_backspace(description);
        }
        return kNothing;
      default: return kNothing;
    }
  }
  if (ev.kind == kEvText) {
    if (mode != kSave || confirming) return kNothing;
    if (prefilled) {
      description.clear();
      prefilled = false;
    }
    // The joined text is cleaned as a whole, not just the new piece, so limits on the full
    // description apply to it.
    description = save::clean_description(description + ev.text);
    return kNothing;
  }
  if (ev.kind != kEvMouseDown && ev.kind != kEvMouseUp && ev.kind != kEvMouseMove) return kNothing;
  // Stored before moves and other buttons are filtered out, because render takes its hover
  // highlight from this position.
  mouse_x = ev.x;
  mouse_y = ev.y;
  if (ev.button != 0 || ev.kind == kEvMouseMove) return kNothing;
  if (ev.kind == kEvMouseUp) {
    pressed = false;
    return kNothing;
  }
  pressed = true;
  int x = 0, y = 0;
  dialog_canvas(ev.x, ev.y, x, y);
  return mouse_press(x, y, ev.time);
}

bool SaveLoadDialog::action_enabled() const {
  // The new-save row has no entry yet is a valid target, so save mode tests the selection itself.
  // In the other modes a damaged row leaves the button enabled, and commit decides.
  if (mode == kSave) return selection >= 0;
  return row_entry(selection) != nullptr;
}

const char* SaveLoadDialog::title() const {
  return mode == kSave ? "Save Mission" : mode == kDelete ? "Delete Mission" : "Load Mission";
}

// `dimmed` is set on every path: true for the two unloadable states, false for a save time or for
// an empty mark when no time is recorded. Damage is tested first, so it hides a version
// difference.
std::string SaveLoadDialog::row_mark(const save::SlotEntry& e, bool& dimmed) {
  dimmed = true;
  if (e.damaged) return "Damaged";
  if (e.other_version) return e.header.version > save::kSaveVersion ? "Newer version" : "Older version";
  dimmed = false;
  if (e.header.saved_at <= 0) return {};
  const std::time_t t = static_cast<std::time_t>(e.header.saved_at);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

void SaveLoadDialog::render(SDL_Renderer* r, TextureCache& cache, uint32_t now_ms, bool second_side) const {
  if (!is_open) return;
  const ShellXform xf = ui_xform();
  const char* action_key = mode == kSave ? "GUI:Save" : mode == kDelete ? "GUI:Delete" : "GUI:Load";
  const char* action_label = mode == kSave ? "Save" : mode == kDelete ? "Delete" : "Load";
  std::vector<ShellButton> buttons{
      ShellButton{kDialogAction.x, kDialogAction.y, kDialogAction.w, kDialogAction.h, gf_csf(action_key, action_label),
                  action_enabled(), 1},
      ShellButton{kDialogBack.x, kDialogBack.y, kDialogBack.w, kDialogBack.h, gf_csf("GUI:Back", "Back"), true, 2}};
  int hover = -1;
  // With the question open the page's buttons get no highlight, since clicks on them are ignored.
  if (!confirming)
    for (int i = 0; i < 2; ++i)
      if (buttons[static_cast<size_t>(i)].enabled &&
          point_in(xf.hit(i == 0 ? kDialogAction : kDialogBack), mouse_x, mouse_y))
        hover = i;
  const char* title_key = mode == kSave ? "GUI:SaveMissionMenu" : mode == kDelete ? "GUI:DeleteMissionMenu"
                                                                                  : "GUI:LoadMissionMenu";
  draw_shell(r, &cache, g_shell_art, xf, buttons, hover, pressed ? hover : -1, gf_csf(title_key, title()), "", -1,
             nullptr, 1, nullptr);
  const ShellPainter p{r, &cache, g_shell_art, xf};
  const char* head_key = mode == kSave ? "GUI:SaveMission" : mode == kDelete ? "GUI:DeleteMission" : "GUI:SelectMission";
  const char* head = mode == kSave ? "Save Mission" : mode == kDelete ? "Delete Mission" : "Select Mission";
  p.text(gf_csf(head_key, head), 36, 26, 399, 39, kAlignLeft, ShellTone::heading, "oph:", 14);
  const bool save_mode = mode == kSave;
  const SDL_Rect box{36, 81, 399, save_mode ? 255 : 303};
  p.fill(box, 0, 0, 0);
  const int n = row_count(), vis = visible_rows();
  const bool arrows = n > vis;
  const int width = arrows ? 385 : 397;
  // Stops at the end of the list as well as at the bottom of the box, so a short list leaves the
  // rest black.
  for (int i = 0; i < vis && top + i < n; ++i) {
    const int row = top + i, y = kDialogRowY + kDialogRowH * i;
    if (row == selection) p.fill(SDL_Rect{kDialogRowX, y, width, kDialogRowH}, 128, 0, 0);
    const save::SlotEntry* e = row_entry(row);
    if (!e) {
      p.text("<New Saved Game>", 40, y, 267, kDialogRowH, kAlignLeft, ShellTone::bright, "opy:", 12);
      continue;
    }
    // A save without a description is listed under its file name, so that the row is never blank.
    const std::string& name = e->header.description.empty() ? e->file_name : e->header.description;
    p.text(p.fit(name, arrows ? 255 : 267), 40, y, arrows ? 255 : 267, kDialogRowH, kAlignLeft, ShellTone::bright,
           "opy:", 12);
    bool dimmed = false;
    const std::string mark = row_mark(*e, dimmed);
    p.text(mark, arrows ? 298 : 310, y, 120, kDialogRowH, kAlignRight, dimmed ? ShellTone::dim : ShellTone::bright,
           dimmed ? "opd:" : "opy:", 12);
  }
  const SDL_Color red{255, 0, 0, 255};
  if (arrows) {
    p.outline(dialog_up_arrow(save_mode), red);
    p.outline(dialog_down_arrow(save_mode), red);
  }
  p.outline(box, red);
  if (save_mode) {
    // The caret shows for 400 ms and hides for 400 ms: at 300 it is visible, at 500 it is not. A
    // suggested text has no caret and is shaded like a selection instead.
    p.edit(kDialogEdit, description, true, !prefilled && (now_ms / 400) % 2 == 0);
    if (prefilled && !description.empty()) p.shade(SDL_Rect{39, 365, 395, 16}, SDL_Color{70, 110, 220, 112});
  }
  // A message from commit takes precedence; the hint for the hovered button appears only when
  // there is none.
  std::string status = message;
  if (status.empty() && hover == 0)
    status = gf_csf(mode == kSave ? "STT:MsnSaveButtonSave" : mode == kDelete ? "STT:MsnDltButtonDelete" : "STT:LoadButtonLoad", "");
  if (status.empty() && hover == 1) status = gf_csf("STT:LoadButtonBack", "");
  if (!status.empty()) shell_status_line(p, status);
  // Drawn last, over the page, with its hover tested in device pixels as in mouse_press.
  if (confirming) {
    int phover = -1;
    for (int i = 0; i < 2; ++i)
      if (point_in(popup_button_dev(i, 2), mouse_x, mouse_y)) phover = i;
    popup_render(r, &cache, g_shell_art, xf, confirm_text, {gf_csf("GUI:OK", "Ok"), gf_csf("GUI:Cancel", "Cancel")},
                 phover, pressed ? phover : -1, second_side);
  }
}

void SaveLoadDialog::play_probe(qv7play::Probe& probe) const {
  if (!is_open) return;
  const ShellXform xf = ui_xform();
  auto rect = [&](const SDL_Rect& c) {
    const SDL_Rect d = xf.dev(c);
    return qv7play::Rect{d.x, d.y, d.w, d.h};
  };
  probe.nums["dialog_open"] = 1;
  probe.nums["dialog_mode"] = mode;
  probe.nums["dialog_rows"] = row_count();
  probe.nums["dialog_sel"] = selection;
  probe.nums["dialog_confirm"] = confirming ? 1 : 0;
  probe.texts["dialog_message"] = message;
  probe.texts["dialog_page"] = title();
  probe.targets["dialog:action"] = rect(kDialogAction);
  probe.targets["dialog:back"] = rect(kDialogBack);
  const int n = row_count(), width = n > visible_rows() ? 385 : 397;
  // Keys carry the list index, not the screen position: with top 3 the first visible row is
  // "dialog:row3". Rows scrolled out of view get no target.
  for (int i = 0; i < visible_rows() && top + i < n; ++i)
    probe.targets["dialog:row" + std::to_string(top + i)] =
        rect(SDL_Rect{kDialogRowX, kDialogRowY + kDialogRowH * i, width, kDialogRowH});
  if (confirming) {
    const SDL_Rect yes = popup_button_dev(0, 2), no = popup_button_dev(1, 2);
    probe.targets["dialog:yes"] = {yes.x, yes.y, yes.w, yes.h};
    probe.targets["dialog:no"] = {no.x, no.y, no.w, no.h};
  }
}

}  // namespace qv7engine

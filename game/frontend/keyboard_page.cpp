/*
 * Runs the key binding page as a small state machine over a working copy of the hotkey table.
 * open_page fills that copy and rebuild derives the category and command rows from it; handle then
 * changes selection, scroll, capture state and bindings, while render and play_probe read the
 * result without altering it. The shared link is shown, which maps a visible command row to its
 * index in hot_command_list(), so rows and shown have to be rebuilt together. Bindings change in
 * memory only until leave writes them and raises g_hotkeys_version.
 */
#include "game/frontend/keyboard_page.h"

#include <SDL.h>

#include <algorithm>

#include "app/hotkey_files.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "app/shell_widgets.h"
#include "app/texture_cache.h"
#include "game/frontend/front_end.h"
#include "game/frontend/shell_scene.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

int g_hotkeys_version = 0;

namespace {

// These rectangles are in logical canvas units. buttons(), the click tests in handle and the probe
// targets use the same constants, so moving one here moves it in all three.
constexpr SDL_Rect kKbResetAll{484, 199, 156, 42};
constexpr SDL_Rect kKbBack{484, 409, 156, 42};
constexpr int kKbVisible = 11;
// Virtual key codes of the bare modifiers. Capture skips them, otherwise pressing Ctrl on the way
// to Ctrl+A would end the capture at Ctrl.
constexpr int kKbKeyShift = 16, kKbKeyCtrl = 17, kKbKeyAlt = 18;

struct KbCategory {
  const char* key;
  const char* english;
};
constexpr KbCategory kKbCategories[] = {{"TXT_INTERFACE", "Interface"}, {"TXT_SELECTION", "Selection"},
                                        {"TXT_CONTROL", "Control"},     {"TXT_TEAM", "Team"},
                                        {"TXT_TAUNT", "Taunts"}};

bool kb_in(const SDL_Rect& r, int x, int y) { return point_in(r, x, y); }

}  // namespace

std::string KeyboardPage::cat_name(const std::string& key) {
  for (const KbCategory& c : kKbCategories)
    if (key == c.key) return gf_csf(key, c.english);
  return gf_csf(key, key);
}

// The slot number is added when the text does not already contain it and the INI name marks a
// numbered family. With slot 3, INI name "View3" and text "View", the row reads "View 3"; a text
// that already holds a 3 stays as it is, and slot 0 adds nothing.
std::string KeyboardPage::display_name(const HotCommandInfo& c) {
  std::string text = gf_csf(c.name_key, c.english_name);
  const std::string name = c.ini_name;
  const std::string number = std::to_string(c.binding.slot);
  if (c.binding.slot > 0 && text.find(number) == std::string::npos &&
      (name.find('_') != std::string::npos || name.starts_with("View") || name.starts_with("SetView")))
    text += " " + number;
  return text;
}

void KeyboardPage::open_page() {
  open = true;
  // A table kept from a failed write takes precedence over the file, and it stays in unsaved_
  // until a later write succeeds.
  table = unsaved_ ? *unsaved_ : load_hotkey_table<HotkeyTable>();
  category = 0;
  choosing_category = false;
  capturing = false;
  key = 0;
  rebuild();
}

// Categories are listed in the order in which the command list first mentions them. Replacing both
// lists also drops the command selection and scroll position, so key is cleared with them.
void KeyboardPage::rebuild() {
  const std::vector<HotCommandInfo>& list = hot_command_list();
  category_keys.clear();
  for (const HotCommandInfo& c : list)
    if (std::find(category_keys.begin(), category_keys.end(), c.category_key) == category_keys.end())
      category_keys.push_back(c.category_key);
  categories = ShellList{};
  categories.rows.push_back(gf_csf("GUI:All", "All"));
  for (const std::string& k : category_keys) categories.rows.push_back(cat_name(k));
  const int count = static_cast<int>(categories.rows.size());
  categories.x = 12;
  categories.y = 103;
  categories.w = 207;
  // Rows are 16 units high with a one-unit border above and below: six rows give 16 * 6 + 2 = 98.
  // The command list's 178 is likewise 11 * 16 + 2.
  categories.h = 16 * count + 2;
  categories.row_h = 16;
  categories.arrow_w = 12;
  categories.visible = count;
  categories.selected = category;
  commands = ShellList{};
  commands.x = 231;
  commands.y = 79;
  commands.w = 219;
  commands.h = 178;
  commands.row_h = 16;
  commands.visible = kKbVisible;
  commands.arrow_w = 12;
  shown.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    // Row 0 is "All" and filters nothing, so category n stands for category_keys[n - 1].
    if (category > 0 && list[i].category_key != category_keys[static_cast<size_t>(category - 1)]) continue;
    shown.push_back(i);
    commands.rows.push_back(display_name(list[i]));
  }
  key = 0;
}

// Translates the selected row through shown, because with a category filter row 0 need not be
// command 0. No selection or a row past the end gives null, which callers test.
const HotCommandInfo* KeyboardPage::selected_command() const {
  if (commands.selected < 0 || commands.selected >= static_cast<int>(shown.size())) return nullptr;
  return &hot_command_list()[shown[static_cast<size_t>(commands.selected)]];
}

std::vector<ShellPageButton> KeyboardPage::buttons() const {
  return {ShellPageButton{kKbResetAll.x, kKbResetAll.y, kKbResetAll.w, kKbResetAll.h, gf_csf("GUI:ResetAll", "Reset All"),
                          true, 2, 0},
          ShellPageButton{kKbBack.x, kKbBack.y, kKbBack.w, kKbBack.h, gf_csf("GUI:Back", "Back"), true, 1, 0}};
}

void KeyboardPage::leave() {
  // An unchanged table is not written, so looking at the page neither touches the file nor makes a
  // match reload its bindings.
  if (assigned || reset) {
    if (save_hotkey_table(table)) {
      ++g_hotkeys_version;
      unsaved_.reset();
    } else {
      // The player's bindings are not lost with the failed write: the next opening offers them.
      SDL_Log("[keyboard] could not write Keyboard.ini; the changed bindings are kept for the next visit");
      unsaved_ = table;
    }
  }
  assigned = false;
  reset = false;
  open = false;
}

void KeyboardPage::handle(const InputEvent& ev) {
  if (!open) return;
  // Capture comes before the Escape test, so a key pressed while capturing goes to the capture and
  // does not close the page.
  if (ev.kind == kEvKey && capturing) {
    if (ev.vk > 0 && ev.vk != kKbKeyShift && ev.vk != kKbKeyCtrl && ev.vk != kKbKeyAlt) {
      // The modifier flags are added above the low byte that holds the key code; render takes the
      // sum apart again with key & 0xFF and the three flag masks.
      key = ev.vk + (ev.shift ? kHotShift : 0) + (ev.ctrl ? kHotCtrl : 0) + (ev.alt ? kHotAlt : 0);
      capturing = false;
    }
    return;
  }
  if (ev.kind == kEvQuit || (ev.kind == kEvKey && ev.key == kKeyEscape)) {
    leave();
    return;
  }
  if (ev.kind != kEvMouseDown && ev.kind != kEvMouseUp && ev.kind != kEvMouseMove) return;
  // The position is stored in window coordinates, before the early returns, so that hover follows
  // plain moves as well. Drawing converts it afresh each frame.
  mouse_x = ev.x;
  mouse_y = ev.y;
  if (ev.button != 0 || ev.kind == kEvMouseMove) return;
  if (ev.kind == kEvMouseUp) {
    pressed = false;
    return;
  }
  pressed = true;
  int x = 0, y = 0;
  ui_to_logical(ev.x, ev.y, x, y);
  // The open category list takes the whole click: a hit on a row switches category, a miss just
  // closes the list, and nothing beneath it reacts.
  if (choosing_category) {
    if (const int row = categories.hit(x, y); row >= 0) {
      category = row;
      rebuild();
    }
    choosing_category = false;
    return;
  }
  if (kb_in(kKbBack, x, y)) {
    leave();
    return;
  }
  if (kb_in(kKbResetAll, x, y)) {
    // The defaults replace the working table only; the reset flag is what makes leave write them.
    table = HotkeyTable::defaults();
    reset = true;
    key = 0;
    return;
  }
  // The inclusive bounds are those of kCatBox: 12 + 207 - 1 = 218 and 81 + 22 - 1 = 102.
  if (x >= 12 && x <= 218 && y >= 81 && y <= 102) {
    choosing_category = true;
    return;
  }
  const int rows = static_cast<int>(commands.rows.size());
  // The scroll column lies just inside the right border, x 437 to 448, and exists only when rows
  // overflow. A press above the middle (y 168) moves one row up, one below it a row down; with 30
  // rows, first stops at 30 - 11 = 19.
  if (rows > commands.visible && x >= commands.x + commands.w - 1 - commands.arrow_w && x < commands.x + commands.w - 1 &&
      y >= commands.y + 1 && y < commands.y + commands.h - 1) {
    const bool up = y < commands.y + commands.h / 2;
    commands.first = std::clamp(commands.first + (up ? -1 : 1), 0, rows - commands.visible);
    return;
  }
  if (const int row = commands.hit(x, y); row >= 0) {
    commands.selected = row;
    const HotCommandInfo* c = selected_command();
    const int code = c ? table.code_of(c->binding.cmd, c->binding.slot) : -1;
    // Zero stands for "no key" across the page, so any non-positive code from the table is folded
    // into it.
    key = code > 0 ? code : 0;
    return;
  }
  // The bounds match kEdit (y 344 to 365) and kAssign (y 344 to 367). Assigning needs both a
  // selected command and a key.
  if (y >= 344) {
    if (x >= 13 && x <= 198 && y <= 365) {
      capturing = true;
    } else if (x >= 231 && x <= 354 && y < 368 && selected_command() && key > 0) {
      table.bind(selected_command()->binding, key);
      assigned = true;
    }
  }
}

void KeyboardPage::render(SDL_Renderer* r, TextureCache& cache, uint32_t now_ms) const {
  if (!open) return;
  const ShellXform xf = ui_xform();
  const std::vector<ShellPageButton> bs = buttons();
  std::vector<ShellButton> drawn;
  int hover = -1;
  for (size_t i = 0; i < bs.size(); ++i) {
    drawn.push_back(ShellButton{bs[i].x, bs[i].y, bs[i].w, bs[i].h, bs[i].label, true, bs[i].action});
    // The shell buttons are tested in window coordinates through xf.hit, whereas the page's own
    // controls below use the logical mx and my.
    if (point_in(xf.hit(bs[i].x, bs[i].y, bs[i].w, bs[i].h), mouse_x, mouse_y)) hover = static_cast<int>(i);
  }
  draw_shell(r, &cache, g_shell_art, xf, drawn, hover, pressed ? hover : -1,
             gf_csf("GUI:KeyboardOptions", "Customize Keyboard"), "", -1, nullptr, 1, nullptr);
  const ShellPainter p{r, &cache, g_shell_art, xf};
  int mx = 0, my = 0;
  ui_to_logical(mouse_x, mouse_y, mx, my);
  const SDL_Color red{255, 0, 0, 255};
  p.text(gf_csf("GUI:Category", "Category"), 12, 60, 207, 18, kAlignLeft, ShellTone::bright, "opy:", 12);
  const bool cat_hot = mx >= 12 && mx <= 218 && my >= 81 && my <= 102;
  p.combo(kCatBox, categories.rows.empty() ? "" : categories.rows[static_cast<size_t>(category)], true, cat_hot);
  p.text(gf_csf("GUI:Commands", "Commands"), 231, 58, 219, 18, kAlignLeft, ShellTone::bright, "opy:", 12);
  commands.draw(p, true);
  p.outline(SDL_Rect{commands.x, commands.y, commands.w, commands.h}, red);
  p.outline(SDL_Rect{12, 105, 207, 154}, red);
  p.text(gf_csf("GUI:Description", "Description"), 12, 109, 207, 16, kAlignLeft, ShellTone::heading, "oph:", 14);
  const HotCommandInfo* c = selected_command();
  if (c) {
    // Eight lines of 16 units starting at 125 end at 253, inside the description frame that ends
    // at 259; further lines are dropped.
    const std::vector<std::string> lines = shell_wrap(p, gf_csf(c->desc_key, c->english_name), 199);
    for (size_t i = 0; i < lines.size() && i < 8; ++i)
      p.text(lines[i], 16, 125 + 16 * static_cast<int>(i), 199, 16, kAlignLeft, ShellTone::bright, "opy:", 12);
  }
  p.text(gf_csf("GUI:CurrentHotkey", "Current Hotkey"), 13, 322, 186, 18, kAlignLeft, ShellTone::bright, "opy:", 12);
  // The caret is on for 400 ms and off for the next 400: shown at 0 to 399, hidden at 400 to 799.
  p.edit(kEdit, capturing ? "" : hotkey_label(key), capturing, capturing && (now_ms / 400) % 2 == 0);
  if (key > 0)
    if (const HotBinding b = table.lookup(key & 0xFF, key & kHotShift, key & kHotCtrl, key & kHotAlt);
        b.cmd != HotCmd::None) {
      for (const HotCommandInfo& h : hot_command_list()) {
        if (h.binding != b) continue;
        p.text(gf_csf("GUI:CurrentlyAssigned", "Currently assigned to:"), 231, 290, 219, 18, kAlignLeft,
               ShellTone::bright, "opy:", 12);
        p.text(p.fit(display_name(h), 219), 231, 308, 219, 18, kAlignLeft, ShellTone::bright, "opy:", 12);
      }
    }
  const bool assign_hot = mx >= 231 && mx <= 354 && my >= 344 && my <= 367;
  shell_small_button(p, kAssign, gf_csf("GUI:Assign", "Assign"), assign_hot, assign_hot && pressed, c && key > 0);
  // The list is drawn after the page's other controls because it opens over the description area.
  if (choosing_category) {
    categories.draw(p, true);
    p.outline(SDL_Rect{categories.x, categories.y, categories.w, categories.h}, red);
  }
  std::string tip;
  // Hover is an index into buttons(), where reset is 0 and back is 1; reordering that list would
  // swap these tips. Where several conditions hold, the last one wins.
  if (hover == 1) tip = gf_csf("STT:KeyboardButtonBack", "");
  if (hover == 0) tip = gf_csf("STT:KeyboardButtonResetAll", "");
  if (assign_hot) tip = gf_csf("STT:KeyboardButtonAssign", "");
  if (point_in(SDL_Rect{commands.x, commands.y, commands.w, commands.h}, mx, my))
    tip = gf_csf("STT:KeyboardListCommands", "");
  if (cat_hot) tip = gf_csf("STT:KeyboardComboCategory", "");
  if (!tip.empty()) shell_status_line(p, tip);
}

void KeyboardPage::play_probe(qv7play::Probe& probe) const {
  // Written even when the page is closed, so a reader can tell that the remaining entries were not
  // refreshed.
  probe.nums["kb_open"] = open ? 1 : 0;
  if (!open) return;
  const ShellXform xf = ui_xform();
  auto rect = [&](const SDL_Rect& c) {
    const SDL_Rect d = xf.dev(c);
    return qv7play::Rect{d.x, d.y, d.w, d.h};
  };
  probe.targets["kb:cat"] = rect(kCatBox);
  if (choosing_category)
    for (int i = 0; i < static_cast<int>(categories.rows.size()); ++i)
      probe.targets["kb:cat:" + std::to_string(i)] = rect(SDL_Rect{categories.x + 1, categories.y + 1 + 16 * i, categories.w - 2, 16});
  const int rows = static_cast<int>(commands.rows.size());
  // Row targets leave out the scroll column when there is one: 219 - 2 - 12 = 205 wide, else 217.
  // Only rows now scrolled into view get a target.
  const int inner_w = commands.w - 2 - (commands.scrolls() ? commands.arrow_w : 0);
  for (int i = commands.first; i < rows && i < commands.first + commands.visible; ++i)
    probe.targets[std::string("kb:cmd:") + hot_command_list()[shown[static_cast<size_t>(i)]].ini_name] =
        rect(SDL_Rect{commands.x + 1, commands.y + 1 + commands.row_h * (i - commands.first), inner_w, commands.row_h});
  probe.targets["kb:list:down"] = rect(SDL_Rect{commands.x + commands.w - 1 - commands.arrow_w,
                                                commands.y + commands.h / 2, commands.arrow_w, commands.h / 2 - 1});
  probe.targets["kb:edit"] = rect(kEdit);
  probe.targets["kb:assign"] = rect(kAssign);
  probe.targets["kb:back"] = rect(kKbBack);
  probe.targets["kb:reset"] = rect(kKbResetAll);
  probe.nums["kb_rows"] = rows;
  probe.nums["kb_category"] = category;
  probe.nums["kb_capture"] = capturing ? 1 : 0;
  probe.nums["kb_code"] = key;
  const HotCommandInfo* c = selected_command();
  probe.texts["kb_cmd"] = c ? c->ini_name : "";
  for (const HotCommandInfo& h : hot_command_list())
    probe.nums[std::string("kb_bind(") + h.ini_name + ")"] = table.code_of(h.binding.cmd, h.binding.slot);
}

}  // namespace qv7engine

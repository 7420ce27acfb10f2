/*
 * Turns input events into focus, text, button and list actions for a page laid out in canvas
 * units, and draws that page into the frame. handle() records the pointer first, lets an open
 * question swallow the event, and otherwise tries the paste button, the modal hook, the buttons,
 * the edit boxes and the body in that order. targets() supplies the named rectangles that touch
 * snapping, the probe and locate() share. update() advances the clock behind flash messages, the
 * caret and clipboard polling. Focus is an index into edits_ and must change through set_focus(),
 * which also opens and closes text input.
 */
#include "game/frontend/mp_page.h"

#include <algorithm>
#include <cmath>

#include "app/ime.h"
#include "app/platform.h"
#include "app/platform_os.h"
#include "app/settings.h"
#include "app/shell_ui.h"
#include "app/texture_cache.h"
#include "game/frontend/menu_art.h"
#include "game/presentation/audio_system.h"
#include "mp/mp_socket.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace mpui {
// Read afresh on each clipboard query, so the string pointed to must outlive its use. An empty
// string counts as a clipboard without text.
const std::string* g_clipboard_stand_in = nullptr;
}  // namespace mpui

namespace qv7engine {

namespace {

// 480 canvas rows times 1.5 fill the 720 frame rows, so there is no vertical offset; 640 columns
// become 960, and half of the remaining 320 is the offset of 160.
constexpr double kMpScale = 1.5;
constexpr double kMpOffsetX = 160.0;
constexpr int kMpPasteW = 44;
// Stands in when a list has no positive row_h. list_press() and list_targets() must use the same
// fallback, or the named rows would not match the rows a press selects.
constexpr int kMpListRowH = 16;
constexpr const char* kMpVersionText = "v1.006";

bool mp_page_has_clipboard_text() {
  if (mpui::g_clipboard_stand_in) return !mpui::g_clipboard_stand_in->empty();
  return SDL_HasClipboardText() == SDL_TRUE;
}

// SDL hands over a buffer that the caller owns, so it is copied before SDL_free().
std::string mp_page_clipboard_text() {
  if (mpui::g_clipboard_stand_in) return *mpui::g_clipboard_stand_in;
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string out(text);
  SDL_free(text);
  return out;
}

// The right and bottom edges are outside, so touching rectangles never both claim a point and an
// empty rectangle contains nothing.
bool mp_page_in(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

SDL_Rect mp_button_rect(const ShellButton& b) { return SDL_Rect{b.x, b.y, b.w, b.h}; }

}  // namespace

MpPage::MpPage(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art)
    : rules_(&rules), no_audio_(no_audio), art_(&art) {}

// Goes through set_focus() so that text input opened for a box is not left running after the page
// is gone.
MpPage::~MpPage() { set_focus(-1); }

// Position and size are rounded separately, so an edge can land one pixel off its neighbour:
// canvas x 1, width 1 gives frame x 162, width 2, ending at 164, while canvas x 2 maps to 163.
SDL_Rect MpPage::to_frame(const SDL_Rect& r) {
  return SDL_Rect{static_cast<int>(std::lround(r.x * kMpScale + kMpOffsetX)), static_cast<int>(std::lround(r.y * kMpScale)),
                  static_cast<int>(std::lround(r.w * kMpScale)), static_cast<int>(std::lround(r.h * kMpScale))};
}

// Floor, not truncation, keeps points left of the canvas negative: frame x 159 gives -1, where a
// plain cast would give 0 and hit the first canvas column.
void MpPage::to_canvas(int fx, int fy, int& cx, int& cy) {
  cx = static_cast<int>(std::floor((fx - kMpOffsetX) / kMpScale));
  cy = static_cast<int>(std::floor(fy / kMpScale));
}

// Sixteen units at 160 dpi, converted from output pixels to frame units and then to canvas units.
// At 320 dpi with a 2560 pixel output and a platform width of 1280 this is 2 / 2 * 16 / 1.5, about
// 10.7. The clamp to 6..24 keeps odd display reports usable; when a measurement is missing, the
// fallback is also about 10.7.
double MpPage::snap_radius() {
  const double fallback = 16.0 / kMpScale;
  if (!g_platform || !g_platform->renderer()) return fallback;
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.0f)) return fallback;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(g_platform->renderer(), &ow, &oh) != 0) return fallback;
  const int w = g_platform->width();
  if (ow <= 0 || w <= 0) return fallback;
  const double r = (ddpi / 160.0) / (static_cast<double>(ow) / w) * 16.0 / kMpScale;
  return std::clamp(r, 6.0, 24.0);
}

// The answer is kept for half a second of page time because paste_button() asks on every frame.
// The poll time starts at -1, which forces the first query. paste() asks the clipboard directly,
// so an outdated yes here pastes nothing.
bool MpPage::clipboard_has_text() {
  if (clip_polled_at_ < 0.0 || clock_ - clip_polled_at_ >= 0.5) {
    clip_has_text_ = mp_page_has_clipboard_text();
    clip_polled_at_ = clock_;
  }
  return clip_has_text_;
}

bool MpPage::paste_button(SDL_Rect& out) {
  if (!touch_ || focus_ < 0 || focus_ >= static_cast<int>(edits_.size())) return false;
  const mpui::Edit& e = edits_[static_cast<std::size_t>(focus_)];
  if (!e.editable || e.ime_kind == 3 || !clipboard_has_text()) return false;
  // Covers the right end of the box inside its border: for a box at x 100, width 200, the button
  // starts at 256 and is 43 wide, leaving column 299 free.
  out = SDL_Rect{e.rect.x + e.rect.w - kMpPasteW, e.rect.y + 1, kMpPasteW - 1, e.rect.h - 2};
  return true;
}

// arrow_w decides both the hit areas and the row widths, so it has to follow touch_ before any
// list is tested or drawn.
void MpPage::set_arrow_widths() {
  std::vector<ShellList*> lists;
  page_lists(lists);
  for (ShellList* l : lists)
    if (l) l->arrow_w = touch_ ? 32 : 12;
}

void MpPage::hover_point(int& cx, int& cy) const {
  // Both coordinates stay at -1 until the first pointer event; the far-off point then keeps
  // anything near the canvas from counting as hovered.
  if (pointer_x_ < 0 && pointer_y_ < 0) {
    cx = cy = -1000;
    return;
  }
  to_canvas(pointer_x_, pointer_y_, cx, cy);
}

bool MpPage::edit_index_at(int x, int y, int& index) const {
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    if (edits_[i].editable && mp_page_in(edits_[i].rect, x, y)) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// Keys are built from labels and names, so of two enabled buttons with the same label only the
// later one stays in the map.
std::map<std::string, SDL_Rect> MpPage::targets() const {
  std::map<std::string, SDL_Rect> out;
  for (const ShellButton& b : buttons())
    if (b.enabled) out["button:" + b.label] = mp_button_rect(b);
  if (confirm_.open) return out;
  for (const mpui::Edit& e : edits_)
    if (e.editable) out["edit:" + e.name] = e.rect;
  body_targets(out);
  return out;
}

// Needed after the text changes by a route the input method did not see, such as paste or Delete.
// The limit is capped before narrowing to int: a max_len of 4294967296 would otherwise arrive as
// 0.
void MpPage::tell_ime(const mpui::Edit& e) const {
  g_ime_seed = e.text;
  g_ime_kind = e.ime_kind;
  os_android_ime_field(e.text, e.ime_kind, static_cast<int>(std::min<std::uint64_t>(e.max_len, 0x7FFFFFFF)));
}

void MpPage::set_focus(int index) {
  if (index < 0 || index >= static_cast<int>(edits_.size())) {
    // Stops text input when a screen keyboard is in play or when input was off before a box took
    // focus. Otherwise it was already on and is left as it was found.
    if (focus_ >= 0 && (g_ime_force_screen_kb || SDL_HasScreenKeyboardSupport() == SDL_TRUE || !ime_was_active_))
      SDL_StopTextInput();
    focus_ = -1;
    return;
  }
  // Recorded only when coming from no focus. On a move from box to box, the active input would be
  // the one this page opened itself.
  if (focus_ < 0) ime_was_active_ = SDL_IsTextInputActive() == SDL_TRUE;
  // Pressing the focused box again changes nothing while input is active, but reopens it if it has
  // been closed meanwhile.
  if (index == focus_ && SDL_IsTextInputActive() == SDL_TRUE) return;
  focus_ = index;
  const mpui::Edit& e = edits_[static_cast<std::size_t>(index)];
  const SDL_Rect f = to_frame(e.rect);
  ime_open(f.x, f.y, f.w, f.h, e.text, e.ime_kind, static_cast<int>(std::min<std::uint64_t>(e.max_len, 0x7FFFFFFF)));
}

// Appends to the end of the focused box, taking only the first line: "abc", a line break and "def"
// adds "abc". The limit counts bytes, not characters.
void MpPage::paste() {
  if (focus_ < 0 || focus_ >= static_cast<int>(edits_.size()) || !mp_page_has_clipboard_text()) return;
  mpui::Edit& e = edits_[static_cast<std::size_t>(focus_)];
  for (char c : mp_page_clipboard_text()) {
    if (e.text.size() >= e.max_len) break;
    if (c == '\n' || c == '\r') break;
    const auto u = static_cast<unsigned char>(c);
    // Drops control bytes, tabs included. The unsigned copy matters: where char is signed, UTF-8
    // bytes from 0x80 up would be negative and fail the first test.
    if (u < 0x20 || u == 0x7F) continue;
    e.text += c;
  }
  tell_ime(e);
  play_ui("menu:click");
}

// The id comes back through confirm_done() with the chosen button, which is how a page tells its
// questions apart. Asking again replaces the earlier id.
void MpPage::ask(int id, const std::string& text, const std::vector<std::string>& labels) {
  confirm_id_ = id;
  confirm_.ask(text, labels);
  confirm_.pressed = false;
}

void MpPage::play_ui(const char* sound) const {
  if (no_audio_ || !art_->audio || !art_->audio->mixer || !art_->audio->output.is_open()) return;
  art_->audio->mixer->play(sound, 0.0);
}

// The deadline is on the page clock, so it passes only as update() runs. A new message replaces
// the old one at once.
void MpPage::flash(const std::string& text, double seconds) {
  flash_ = text;
  flash_until_ = clock_ + seconds;
}

// Collects movement until it makes whole rows, and keeps the rest for the next event. With 16-unit
// rows, a dy of 36 is 24 canvas units: the list moves back one row and 8 units remain. Truncation
// toward zero makes both directions behave alike.
void MpPage::list_pan(ShellList& list, const InputEvent& ev) {
  pan_accum_ += ev.dy / kMpScale;
  const double h = list.row_h > 0 ? list.row_h : 1;
  const int n = static_cast<int>(pan_accum_ / h);
  if (n == 0) return;
  const int rows = static_cast<int>(list.rows.size());
  // The maximum must come last: with 5 rows and 10 visible the upper bound is -5, and only the
  // outer step brings it back to 0.
  list.first = std::max(0, std::min(list.first - n, rows - list.visible));
  // Whole rows are used up even when the list is already at its end, so reversing the pan responds
  // without first undoing the excess.
  pan_accum_ -= h * n;
}

bool MpPage::list_press(ShellList& list, int x, int y) {
  const int rows = static_cast<int>(list.rows.size());
  const bool scrolls = rows > list.visible;
  const int arrow_left = list.x + list.w - list.arrow_w - 1;
  if (scrolls && x >= arrow_left && x <= list.x + list.w - 2 && y >= list.y + 1 && y <= list.y + list.h - 2) {
    // The whole arrow column is live; its upper half scrolls one row up and its lower half one row
    // down.
    const int step = y < list.y + list.h / 2 ? -1 : 1;
    list.first = std::clamp(list.first + step, 0, std::max(0, rows - list.visible));
    return true;
  }
  // With arrows this bound is the first arrow column and excluded, without them the last inner
  // column and included. For x 10, width 100 and arrow_w 12, rows take presses on 11 to 96, or on
  // 11 to 108 when nothing scrolls.
  const int right = scrolls ? arrow_left : list.x + list.w - 2;
  const int rh = list.row_h > 0 ? list.row_h : kMpListRowH;
  if (x >= list.x + 1 && x < right + (scrolls ? 0 : 1) && y >= list.y + 1) {
    const int row = (y - list.y - 1) / rh;
    const int index = list.first + row;
    // A press below the last row keeps the selection and returns false, leaving the press to the
    // caller.
    if (row >= 0 && row < list.visible && index >= 0 && index < rows) {
      list.selected = index;
      play_ui("menu:click");
      return true;
    }
  }
  return false;
}

// Names carry the index in the whole list, not the position on screen: with first at 3, the top
// row is the prefix plus 3. The rectangles leave out the border and the arrow column, like the hit
// test in list_press().
void MpPage::list_targets(const ShellList& list, const std::string& prefix, std::map<std::string, SDL_Rect>& out) {
  const int rows = static_cast<int>(list.rows.size());
  const bool scrolls = rows > list.visible;
  const int rh = list.row_h > 0 ? list.row_h : kMpListRowH;
  for (int i = std::max(0, list.first); i < rows && i < list.first + list.visible; ++i)
    out[prefix + std::to_string(i)] =
        SDL_Rect{list.x + 1, list.y + 1 + rh * (i - list.first), list.w - 2 - (scrolls ? list.arrow_w : 0), rh};
}

// Moves a touch that missed every target onto the nearest one within the radius. Sliders are no
// candidates, so a touch beside one is not pulled to it.
void MpPage::snap(int& x, int& y) {
  std::vector<SDL_Rect> cands;
  for (const auto& [name, r] : targets())
    if (name.rfind("slider:", 0) != 0) cands.push_back(r);
  SDL_Rect pb;
  if (paste_button(pb)) cands.push_back(pb);
  touch_extra(cands);
  for (const SDL_Rect& c : cands)
    if (c.w > 0 && mp_page_in(c, x, y)) return;
  double radius = snap_radius();
  int best = -1;
  for (std::size_t i = 0; i < cands.size(); ++i) {
    const SDL_Rect& c = cands[i];
    if (c.w <= 0 || c.h <= 0) continue;
    const int right = c.x + c.w - 1, bottom = c.y + c.h - 1;
    const double dx = x < c.x ? c.x - x : (x > right ? x - right : 0);
    const double dy = y < c.y ? c.y - y : (y > bottom ? y - bottom : 0);
    const double d = std::sqrt(dx * dx + dy * dy);
    // The radius shrinks to the best distance so far, so the nearest candidate wins and, on a tie,
    // the later one.
    if (d <= radius) {
      best = static_cast<int>(i);
      radius = d;
    }
  }
  if (best < 0) return;
  const SDL_Rect& c = cands[static_cast<std::size_t>(best)];
  // Lands on the last column or row inside the target so that the half-open tests accept it: a
  // target at x 100, width 20, turns a press at 125 into 119.
  x = std::clamp(x, c.x, c.x + c.w - 1);
  y = std::clamp(y, c.y, c.y + c.h - 1);
}

void MpPage::handle(const InputEvent& in) {
  if (in.kind == kEvBackground) {
    on_background();
    return;
  }
  if (in.kind == kEvForeground) {
    on_foreground();
    return;
  }
  const bool down = in.kind == kEvMouseDown, up = in.kind == kEvMouseUp, move = in.kind == kEvMouseMove;
  // The latest pointer event decides the mode, so using a mouse after a touch hides the paste
  // button and narrows the arrows again.
  if (down || up || move || in.kind == kEvPan) {
    touch_ = in.touch;
    set_arrow_widths();
  }
  InputEvent ev = in;
  int cx = 0, cy = 0;
  to_canvas(ev.x, ev.y, cx, cy);
  // A long press arrives as button 1. On an editable box it focuses and pastes; anywhere else it
  // is rewritten as an ordinary button 0 event, so the code below treats it as a plain press or
  // release.
  if (ev.touch && ev.long_press && ev.button == 1) {
    int index = -1;
    if (down && !confirm_.open && edit_index_at(cx, cy, index)) {
      set_focus(index);
      paste();
      return;
    }
    ev.long_press = false;
    ev.button = 0;
  }
  if (down || move) {
    pointer_x_ = ev.x;
    pointer_y_ = ev.y;
    if (down && ev.button == 0) pointer_down_ = true;
  } else if (up) {
    pointer_x_ = ev.x;
    pointer_y_ = ev.y;
    if (ev.button == 0) pointer_down_ = false;
  }
  // Takes the event in frame units, unlike the page hooks. Nothing passes through to the page, but
  // the pointer fields are already updated, so hovering is right once the question closes.
  if (confirm_.open) {
    if (down || up || move || ev.kind == kEvKey || ev.kind == kEvText || ev.kind == kEvPan || ev.kind == kEvQuit) {
      const int b = confirm_.handle(ev);
      if (b >= 0) confirm_done(confirm_id_, b);
    }
    return;
  }
  if (up || move) {
    body_drag(ev, cx, cy);
    return;
  }
  if (down) {
    if (ev.button != 0) return;
    // Must come before the paste and button tests, which use the corrected point.
    if (touch_) snap(cx, cy);
    SDL_Rect pb;
    // The paste button lies on top of its edit box and needs the focus, so it is tested before
    // anything that would take the press or drop the focus.
    if (touch_ && paste_button(pb) && mp_page_in(pb, cx, cy)) {
      paste();
      return;
    }
    if (body_modal(cx, cy)) return;
    // buttons() returns its own vector, so b stays valid while press() changes the page.
    for (const ShellButton& b : buttons()) {
      if (b.enabled && mp_page_in(mp_button_rect(b), cx, cy)) {
        set_focus(-1);
        play_ui("menu:click");
        press(b.id);
        return;
      }
    }
    int index = -1;
    if (edit_index_at(cx, cy, index)) {
      set_focus(index);
      return;
    }
    set_focus(-1);
    body_click(cx, cy);
    return;
  }
  // The size is checked as well because pages can change the box list through edits().
  const bool focused = focus_ >= 0 && focus_ < static_cast<int>(edits_.size());
  if (ev.kind == kEvKey) {
    if (focused) {
      mpui::Edit& e = edits_[static_cast<std::size_t>(focus_)];
      // Removes one whole UTF-8 character: continuation bytes first, then the lead byte. For C3
      // A9, A9 goes in the loop and C3 after it.
      if (ev.key == kKeyBackspace) {
        while (!e.text.empty() && (static_cast<unsigned char>(e.text.back()) & 0xC0) == 0x80) e.text.pop_back();
        if (!e.text.empty()) e.text.pop_back();
        return;
      }
      if (ev.key == kKeyDelete) {
        e.text.clear();
        tell_ime(e);
        return;
      }
      if (ev.key == kKeyEnter) {
        on_enter(focus_);
        return;
      }
      if (ev.ctrl && ev.vk == 0x56) {
        paste();
        return;
      }
    }
    // Keys that the focused box did not take also get here, so Escape works while typing. It
    // leaves the page only when body_key() declines it.
    if (!body_key(ev) && ev.key == kKeyEscape) {
      set_focus(-1);
      press(back_action());
    }
    return;
  }
  if (ev.kind == kEvText) {
    if (!focused) return;
    mpui::Edit& e = edits_[static_cast<std::size_t>(focus_)];
    // The size bound covers a text array that is filled to the end without a terminator.
    for (std::size_t i = 0; i < sizeof(ev.text) && ev.text[i] != '\0'; ++i) {
      const auto u = static_cast<unsigned char>(ev.text[i]);
      if (u < 0x20 || u == 0x7F) continue;
      if (e.text.size() >= e.max_len) break;
      e.text += ev.text[i];
    }
    return;
  }
  if (ev.kind == kEvPan) {
    // A new starting point marks a new gesture, so the leftover part of a row from the last one is
    // dropped. The start is also passed on, letting a page stay with the list where the pan began.
    if (ev.x0 != pan_anchor_x_ || ev.y0 != pan_anchor_y_) {
      pan_accum_ = 0.0;
      pan_anchor_x_ = ev.x0;
      pan_anchor_y_ = ev.y0;
    }
    int ax = 0, ay = 0;
    to_canvas(ev.x0, ev.y0, ax, ay);
    body_pan(ev, ax, ay, cx, cy);
  }
}

void MpPage::update(double dt) {
  clock_ += dt;
  tick(qv7mp::now_ms());
  if (no_audio_ || !art_->audio || !art_->audio->mixer || !art_->audio->output.is_open()) return;
  Mixer& mixer = *art_->audio->mixer;
  // Starts the background sound again whenever the mixer reports that it is no longer playing.
  if (!mixer.playing("menu:grinder")) mixer.play("menu:grinder", 0.0);
  art_->audio->output.pump(mixer);
}

// Hands over ownership, so a second call returns null until the page sets another scene.
std::unique_ptr<Scene> MpPage::next() { return std::move(next_); }

// A hover tip hides a flash message, and a flash hides the standing status. A flash keeps running
// out while hidden. Without loaded settings, tips count as switched on.
std::string MpPage::status_line_text(int hx, int hy) const {
  if (!g_user_settings || g_user_settings->ToolTips) {
    std::string tip = hover_tip(hx, hy);
    if (!tip.empty()) return tip;
  }
  if (!flash_.empty() && clock_ < flash_until_) return flash_;
  return status_;
}

void MpPage::render(Platform& platform, TextureCache& cache) {
  set_arrow_widths();
  int hx = 0, hy = 0;
  hover_point(hx, hy);
  // One snapshot serves both the hover search and draw_shell(), which keeps the hover index
  // matched to the buttons drawn.
  const std::vector<ShellButton> bs = buttons();
  int hover = -1;
  for (std::size_t i = 0; i < bs.size(); ++i)
    if (bs[i].enabled && mp_page_in(mp_button_rect(bs[i]), hx, hy)) hover = static_cast<int>(i);
  SDL_Renderer* r = platform.renderer();
  draw_shell(r, &cache, g_shell_art, kShellXform, bs, hover, pointer_down_ ? hover : -1, header_text(), kMpVersionText,
             -1, nullptr, 1, nullptr);
  ShellPainter p;
  p.renderer = r;
  p.cache = &cache;
  p.art = g_shell_art;
  p.xf = kShellXform;
  draw_body(p, cache);
  // The caret shows during the first half of each second of page time.
  const bool caret = std::fmod(clock_, 1.0) < 0.5;
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    const mpui::Edit& e = edits_[i];
    if (e.editable) {
      p.edit(e.rect, e.text, static_cast<int>(i) == focus_, caret);
    } else {
      p.outline(e.rect, kShellEdgeDim);
      p.text(p.fit(e.text, e.rect.w - 10), e.rect.x + 4, e.rect.y, e.rect.w - 8, e.rect.h, kAlignLeft, ShellTone::dim,
             "opd:", kShellTextSize);
    }
  }
  // Drawn after the boxes because it covers the right end of the focused one.
  SDL_Rect pb;
  if (paste_button(pb)) {
    p.fill(pb, kShellPressed.r, kShellPressed.g, kShellPressed.b);
    p.outline(pb, kShellEdge);
    p.text("PASTE", pb.x, pb.y, pb.w, pb.h, kAlignCentre, ShellTone::bright, "opy:", kShellTextSize);
  }
  draw_overlay(p);
  p.text(p.fit(status_line_text(hx, hy), 454), 15, 458, 454, 19, kAlignLeft, ShellTone::bright, "opy:", kShellTextSize);
  if (confirm_.open) confirm_.render(r, &cache, false);
}

void MpPage::play_probe(qv7play::Probe& probe) {
  probe.scene = name();
  probe.texts["page"] = header_text();
  for (const auto& [tname, rect] : targets()) {
    // Scripts get frame units, the same as input events carry, and sizes are kept to at least one
    // pixel.
    const SDL_Rect f = to_frame(rect);
    probe.targets[tname] = qv7play::Rect{f.x, f.y, std::max(1, f.w), std::max(1, f.h)};
  }
  for (const ShellButton& b : buttons()) {
    probe.nums["button_enabled(" + b.label + ")"] = b.enabled ? 1 : 0;
    // Labels with spaces get a second entry with underscores, so "Join Game" can also be read as
    // Join_Game.
    if (b.label.find(' ') != std::string::npos) {
      std::string alias = b.label;
      std::replace(alias.begin(), alias.end(), ' ', '_');
      probe.nums[alias] = b.enabled ? 1 : 0;
    }
  }
  for (const mpui::Edit& e : edits_) probe.texts["edit(" + e.name + ")"] = e.text;
  probe.texts["focus"] = focus_ >= 0 && focus_ < static_cast<int>(edits_.size())
                             ? edits_[static_cast<std::size_t>(focus_)].name
                             : std::string();
  probe.texts["status"] = status_;
  probe.nums["text_input_active"] = SDL_IsTextInputActive() == SDL_TRUE ? 1 : 0;
  probe.texts["ime_seed"] = g_ime_seed;
  probe.nums["ime_kind"] = g_ime_kind;
  probe.nums["touch_page"] = touch_ ? 1 : 0;
  // Asked far off the canvas so that the flash or status can be read without the tip at the
  // pointer, which has its own entry below.
  probe.texts["status_line"] = status_line_text(-1000, -1000);
  int hx = 0, hy = 0;
  hover_point(hx, hy);
  probe.texts["tooltip"] = hover_tip(hx, hy);
  body_probe(probe);
  confirm_.play_probe(probe);
}

// Gives the frame centre with the rounding of to_frame(): canvas x 15, width 101 becomes 183 and
// 152, so x is 259. An unknown name leaves x and y untouched.
bool MpPage::locate(const std::string& target, int& x, int& y) {
  const std::map<std::string, SDL_Rect> t = targets();
  const auto it = t.find(target);
  if (it == t.end()) return false;
  const SDL_Rect& r = it->second;
  x = static_cast<int>(std::lround(r.x * kMpScale + kMpOffsetX)) + static_cast<int>(std::lround(r.w * kMpScale)) / 2;
  y = static_cast<int>(std::lround(r.y * kMpScale)) + static_cast<int>(std::lround(r.h * kMpScale)) / 2;
  return true;
}

}  // namespace qv7engine

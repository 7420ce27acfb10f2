// The common base of the multiplayer pages (the LAN page, the online page and the lobby): the
// shell chrome with the page's buttons, the text edit boxes, one modal question, the status line
// with its flash message and hover tips, touch support (snapping, long press, a paste button,
// two-finger panning of lists), the menu sound, the hand-over to the next scene and the probe
// surface for play scripts. Pages lay out on the 640 by 480 menu canvas shown at scale 1.5 from
// x = 160 in the 1280 by 720 frame; every hook receives canvas units.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gf_confirm.h"
#include "app/scene.h"
#include "app/shell_list.h"
#include "app/shell_painter.h"
#include "app/shell_xform.h"

namespace qv7assets {
class Rules;
}

namespace mpui {

// One text box of a page. Kind (for the on-screen keyboard): 0 names, 1 addresses, 2 room codes,
// 3 chat lines (which never get the paste button).
struct Edit {
  std::string name;
  SDL_Rect rect{0, 0, 0, 0};
  std::string text;
  std::uint64_t max_len = 0;
  bool editable = true;
  std::int32_t ime_kind = 0;
};

// When set, the pages read this text as the clipboard instead of the system's (tests).
extern const std::string* g_clipboard_stand_in;

}  // namespace mpui

namespace qv7engine {

struct MenuArt;

class MpPage : public Scene {
 public:
  MpPage(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art);
  ~MpPage() override;
  MpPage(const MpPage&) = delete;
  MpPage& operator=(const MpPage&) = delete;

  void handle(const InputEvent& ev) override;
  void update(double dt) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  void play_probe(qv7play::Probe& probe) override;
  bool locate(const std::string& target, int& x, int& y) override;

  // --- page hooks ----------------------------------------------------------------------------
  virtual std::vector<ShellButton> buttons() const = 0;
  virtual std::string header_text() const = 0;
  virtual int back_action() const = 0;
  virtual void press(int id) = 0;
  virtual void draw_body(const ShellPainter& p, TextureCache& cache) = 0;
  virtual void draw_overlay(const ShellPainter& /*p*/) {}
  virtual bool body_modal(int /*x*/, int /*y*/) { return false; }
  virtual void body_click(int /*x*/, int /*y*/) {}
  virtual void body_drag(const InputEvent& /*ev*/, int /*x*/, int /*y*/) {}
  virtual bool body_key(const InputEvent& /*ev*/) { return false; }
  virtual void body_pan(const InputEvent& /*ev*/, int /*ax*/, int /*ay*/, int /*x*/, int /*y*/) {}
  virtual void on_background() {}
  virtual void on_foreground() {}
  virtual void touch_extra(std::vector<SDL_Rect>& /*out*/) const {}
  virtual void page_lists(std::vector<ShellList*>& /*out*/) {}
  virtual void body_probe(qv7play::Probe& /*probe*/) {}
  virtual void body_targets(std::map<std::string, SDL_Rect>& /*out*/) const {}
  virtual void on_enter(int /*edit*/) { set_focus(-1); }
  virtual void edit_changed(int /*edit*/) {}
  virtual void tick(std::uint64_t /*now_ms*/) {}
  virtual void confirm_done(int /*id*/, int /*button*/) {}
  virtual std::string hover_tip(int /*x*/, int /*y*/) const { return {}; }

  // --- services for the pages ----------------------------------------------------------------
  // Named targets in canvas units: enabled buttons, then (no question open) editable boxes and
  // the page's own.
  std::map<std::string, SDL_Rect> targets() const;
  void set_focus(int index);
  void paste();
  void ask(int id, const std::string& text, const std::vector<std::string>& labels);
  void play_ui(const char* sound) const;
  void list_pan(ShellList& list, const InputEvent& ev);
  // Scroll arrows and row selection of a page list (the LAN and online lists); true when taken.
  bool list_press(ShellList& list, int x, int y);
  // "prefix" + i for every visible row of the list.
  static void list_targets(const ShellList& list, const std::string& prefix, std::map<std::string, SDL_Rect>& out);
  void flash(const std::string& text, double seconds);

  // The touch snap radius in canvas units.
  static double snap_radius();
  // The frame rectangle of a canvas rectangle, and a frame point on the canvas.
  static SDL_Rect to_frame(const SDL_Rect& r);
  static void to_canvas(int fx, int fy, int& cx, int& cy);

  const std::vector<mpui::Edit>& edits() const { return edits_; }
  std::vector<mpui::Edit>& edits() { return edits_; }
  int focus() const { return focus_; }
  const std::string& status() const { return status_; }
  void set_status(const std::string& s) { status_ = s; }
  const GfConfirm& confirm() const { return confirm_; }
  int confirm_id() const { return confirm_id_; }
  bool touch_mode() const { return touch_; }
  double clock() const { return clock_; }
  // The "PASTE" button's canvas rectangle while it shows; false when it does not.
  bool paste_button(SDL_Rect& out);

 protected:
  bool clipboard_has_text();
  void set_arrow_widths();
  void hover_point(int& cx, int& cy) const;
  std::string status_line_text(int hx, int hy) const;
  bool edit_index_at(int x, int y, int& index) const;
  void snap(int& x, int& y);
  void tell_ime(const mpui::Edit& e) const;

  const qv7assets::Rules* rules_;
  bool no_audio_;
  const MenuArt* art_;
  std::vector<mpui::Edit> edits_;
  int focus_ = -1;
  bool ime_was_active_ = true;
  std::string status_;
  GfConfirm confirm_;
  int confirm_id_ = 0;
  std::unique_ptr<Scene> next_;
  int pointer_x_ = -1, pointer_y_ = -1;
  bool pointer_down_ = false;
  double clock_ = 0.0;
  bool touch_ = false;
  int pan_anchor_x_ = -1, pan_anchor_y_ = -1;
  double pan_accum_ = 0.0;
  double clip_polled_at_ = -1.0;
  bool clip_has_text_ = false;
  std::string flash_;
  double flash_until_ = 0.0;
};

}  // namespace qv7engine

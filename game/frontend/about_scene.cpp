/*
 * Shows the version, licence and notices as pages of text inside the shell frame. source_lines
 * assembles the text, build_lines wraps it once for display, and render draws the page that starts
 * at first_. The mouse position and pressed state that handle stores decide how render draws the
 * buttons. Escape or the Back button sets done_, and next then hands over to the options page.
 */
#include "game/frontend/about_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/platform.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "app/version.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "play/probe.h"
#include "render/fnt_text.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

constexpr const char* kAboutEngineNote =
    "This program is only an engine. It plays the game with the files of your own copy of the game and includes "
    "no game data of any kind.";
constexpr const char* kAboutTrademarkNote =
    "The names and marks of the game belong to their owners. This project is not affiliated with them. The art, "
    "sounds and texts you see and hear come from your own game files.";
constexpr const char* kAboutLicenceStatus = "The engine's own code is released under this licence:";

constexpr const char* kAboutLicence =
    "Zero-Clause BSD\n"
    "\n"
    "Permission to use, copy, modify, and/or distribute this software for any purpose with or without fee is "
    "hereby granted.\n"
    "\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\" AND THE AUTHOR DISCLAIMS ALL WARRANTIES WITH REGARD TO THIS SOFTWARE "
    "INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR "
    "ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE, "
    "DATA OR PROFITS, WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF OR IN "
    "CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE.\n";

// Written in the small markup that add_text understands: "# " and "## " headings, code fences and
// backquotes.
constexpr const char* kAboutNotices =
    "# Third-party notices\n"
    "## SDL2 (2.30)\n"
    "Window, renderer, input, audio device, timers and message boxes.\n"
    "```\n"
    "This software is provided 'as-is', without any express or implied warranty. In no event will the authors be "
    "held liable for any damages arising from the use of this software. Permission is granted to anyone to use "
    "this software for any purpose, including commercial applications, and to alter it and redistribute it "
    "freely, subject to the following restrictions: the origin of this software must not be misrepresented; "
    "altered source versions must be plainly marked as such; this notice may not be removed or altered from any "
    "source distribution.\n"
    "```\n"
    "## stb_image_write\n"
    "PNG output of screenshots and captures (`stb_image_write.h`, public domain or MIT).\n"
    "## GoogleTest\n"
    "Used only to build and run the engine's tests; not part of the program.\n"
    "## Compiler runtime (Windows build)\n"
    "The C and C++ runtime libraries of the Windows build's compiler, under their runtime library exception.\n"
    "## Phone build toolchain runtime\n"
    "The C++ runtime of the phone build's toolchain, under its runtime library exception.\n";

// The 24 rows of 16 units starting at y 34 end at 418, inside the panel's lower edge at 430. The
// wrap width of 407 from x 32 ends at 439, inside its right edge at 447. Changing the row height,
// page length or wrap width means checking these sums again.
constexpr SDL_Rect kAboutPanel{24, 30, 423, 400};
constexpr int kAboutRowX = 32, kAboutRowY = 34, kAboutRowH = 16;

}  // namespace

// The rules and art are held by reference and passed on to the next scene, so they must outlive
// this one.
AboutScene::AboutScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art)
    : rules_(rules), no_audio_(no_audio), art_(art) {}

void AboutScene::add_text(std::vector<Line>& lines, std::string_view text) {
  size_t start = 0;
  // The limit counts lines already in `lines`, not just those of this text. A final newline leaves
  // `start` at the end, so it adds no empty line.
  while (start < text.size() && lines.size() < kAboutMaxSourceLines) {
    const size_t nl = text.find('\n', start);
    std::string_view raw = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ')) raw.remove_suffix(1);
    // The whole fence line is dropped, while the text between two fences is kept as ordinary
    // lines.
    if (raw.starts_with("```")) continue;
    if (raw.starts_with("## ")) {
      lines.push_back({"", false});
      lines.push_back({std::string(raw.substr(3)), true});
      continue;
    }
    if (raw.starts_with("# ")) {
      lines.push_back({std::string(raw.substr(2)), true});
      continue;
    }
    std::string plain;
    for (char c : raw)
      if (c != '`') plain += c;
    lines.push_back({std::move(plain), false});
  }
}

// Each long note is one source line here; build_lines breaks it to the panel width later.
std::vector<AboutScene::Line> AboutScene::source_lines() {
  std::vector<Line> out;
  out.push_back({kVersionText, true});
  out.push_back({"", false});
  out.push_back({kAboutEngineNote, false});
  out.push_back({kAboutTrademarkNote, false});
  out.push_back({"", false});
  out.push_back({"Licence", true});
  out.push_back({kAboutLicenceStatus, false});
  add_text(out, kAboutLicence);
  out.push_back({"", false});
  add_text(out, kAboutNotices);
  return out;
}

// The action numbers 1, 2 and 3 are what handle acts on. With 60 lines the pages start at 0, 24
// and 48; at 48, 48 + 24 is not below 60, so Next is disabled. Before the lines are built the
// count is 0 and Next is disabled as well.
std::vector<ShellPageButton> AboutScene::buttons() const {
  return {ShellPageButton{kShellButtonX, 325, kShellButtonW, kShellButtonH, "Previous", first_ > 0, 1, 0},
          ShellPageButton{kShellButtonX, 367, kShellButtonW, kShellButtonH, "Next",
                          first_ + kAboutPageLines < line_count_, 2, 0},
          ShellPageButton{kShellButtonX, 409, kShellButtonW, kShellButtonH, gf_csf("GUI:Back", "Back"), true, 3, 0}};
}

void AboutScene::build_lines() {
  const std::vector<Line> source = source_lines();
  const ShellArt* art = g_shell_art;
  // Without a font nothing can be measured, so the source lines stay unwrapped; render draws no
  // text in that case.
  if (!art || !art->has_font()) {
    lines_ = source;
  } else {
    const ShellXform xf = ui_xform();
    // Text is drawn at a whole-number scale, so widths are measured at that scale and divided by
    // xf.s to return to canvas units. With xf.s at 2, 2 * 12 / 16 is 1.5 and rounds to 2, so a
    // text width of 300 counts as 300 * 2 / 2 = 300 units. The lower bound of 1 keeps small
    // windows from giving a zero width.
    const int scale = std::max(1, static_cast<int>(std::lround(xf.s * 12 / 16)));
    lines_ = wrap(source, kAboutWrapWidth, [&](const std::string& s) {
      return static_cast<int>(art->text_width(s) * scale / xf.s);
    });
  }
  line_count_ = static_cast<int>(lines_.size());
}

void AboutScene::handle(const InputEvent& ev) {
  // The position is stored for all three mouse events, so render can find the hovered button
  // between events.
  if (ev.kind == kEvMouseMove || ev.kind == kEvMouseDown || ev.kind == kEvMouseUp) {
    mouse_x_ = ev.x;
    mouse_y_ = ev.y;
    if (ev.kind == kEvMouseUp && ev.button == 0) pressed_ = false;
  }
  if (ev.kind == kEvKey && ev.key == kKeyEscape) done_ = true;
  if (ev.kind != kEvMouseDown || ev.button != 0) return;
  pressed_ = true;
  // A press may come before the first render; without the lines, line_count_ would be 0 and Next
  // would do nothing.
  if (lines_.empty()) build_lines();
  const ShellXform xf = ui_xform();
  for (const ShellPageButton& b : buttons()) {
    if (!point_in(xf.hit(b.x, b.y, b.w, b.h), ev.x, ev.y)) continue;
    // The enabled flag is not consulted here; the limits in these two conditions keep first_ at 0
    // or above and below the line count.
    if (b.action == 1) first_ = std::max(0, first_ - kAboutPageLines);
    if (b.action == 2 && first_ + kAboutPageLines < line_count_) first_ += kAboutPageLines;
    if (b.action == 3) done_ = true;
  }
}

void AboutScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  const ShellXform xf = ui_xform();
  if (lines_.empty()) build_lines();
  const std::vector<ShellPageButton> bs = buttons();
  std::vector<ShellButton> drawn;
  int hover = -1;
  for (size_t i = 0; i < bs.size(); ++i) {
    const ShellPageButton& b = bs[i];
    drawn.push_back(ShellButton{b.x, b.y, b.w, b.h, b.label, b.enabled, b.action});
    // A disabled button is never hovered, and so never drawn as pressed either.
    if (b.enabled && hover < 0 && point_in(xf.hit(b.x, b.y, b.w, b.h), mouse_x_, mouse_y_)) hover = static_cast<int>(i);
  }
  draw_shell(r, &cache, g_shell_art, xf, drawn, hover, pressed_ ? hover : -1, "About", "", 0, nullptr, 0, nullptr);
  const ShellPainter p{r, &cache, g_shell_art, xf};
  // The shade goes over the shell frame and under the text, so this order matters.
  p.shade(kAboutPanel, SDL_Color{0, 0, 0, 190});
  p.outline(kAboutPanel, SDL_Color{255, 0, 0, 255});
  if (!g_shell_art || !g_shell_art->has_font()) return;
  // The last page may be short, so the row loop also stops at the line count.
  for (int i = 0; i < kAboutPageLines && first_ + i < line_count_; ++i) {
    const Line& l = lines_[static_cast<size_t>(first_ + i)];
    // An empty line draws nothing but still takes its row, which keeps the gaps between sections.
    if (l.text.empty()) continue;
    p.text(l.text, kAboutRowX, kAboutRowY + kAboutRowH * i, kAboutWrapWidth, kAboutRowH, kAlignLeft,
           l.title ? ShellTone::heading : ShellTone::bright, l.title ? "oph:" : "opy:", l.title ? 14 : 12);
  }
}

std::unique_ptr<Scene> AboutScene::next() {
  if (!done_) return nullptr;
  // Cleared so that one request to leave yields one new scene.
  done_ = false;
  return std::make_unique<ShellScene>(rules_, no_audio_, art_, kPageOptions);
}

void AboutScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "about";
  // Reads 0 until the lines have been built by a render or a press.
  probe.nums["about_lines"] = line_count_;
  probe.texts["about_version"] = kVersionText;
  probe.nums["about_has_sdl"] = 1;
  probe.nums["about_has_stb"] = 1;
  // Must stay the same rectangle as the Back button in buttons(), or the probe's target would miss
  // it.
  const SDL_Rect d = ui_xform().dev(kShellButtonX, 409, kShellButtonW, kShellButtonH);
  probe.targets["back"] = {d.x, d.y, d.w, d.h};
}

}  // namespace qv7engine

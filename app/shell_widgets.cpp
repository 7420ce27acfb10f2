/*
 * Wraps text greedily by words and draws two small pieces through ShellPainter. shell_wrap cuts
 * the text at line feeds and hands each paragraph to wrap_paragraph, which leaves every width
 * decision to the painter's fit. Lines are thus measured at the same default size that the button
 * and the status line draw with.
 */
#include "app/shell_widgets.h"

#include "app/utf8_cut.h"

namespace qv7engine {

namespace {

bool fits(const ShellPainter& p, std::string_view s, int width) {
  return p.fit(s, width) == s;
}

void wrap_paragraph(const ShellPainter& p, std::string_view para, int width,
                    std::vector<std::string>& out) {
  std::string line;
  std::size_t i = 0;
  bool any = false;
  while (i < para.size()) {
    while (i < para.size() && para[i] == ' ') ++i;
    std::size_t end = para.find(' ', i);
    if (end == std::string_view::npos) end = para.size();
    std::string_view word = para.substr(i, end - i);
    i = end;
    // Reached when only spaces were left; runs of spaces between words shrink to one.
    if (word.empty()) break;
    std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (fits(p, joined, width)) {
      line = std::move(joined);
      continue;
    }
    if (!line.empty()) {
      out.push_back(line);
      any = true;
      line.clear();
    }
    // A word too wide for any line is split between characters.
    while (!fits(p, word, width)) {
      std::string head = p.fit(word, width);
      // Even one character may be wider than the line; taking it anyway makes the word shorter on
      // each pass, so the loop cannot stall.
      if (head.empty()) head = std::string(word.substr(0, utf8_char_len(word, 0)));
      out.push_back(head);
      any = true;
      word.remove_prefix(head.size());
    }
    line = std::string(word);
  }
  // A paragraph without words still gives one empty line, which keeps blank lines in the text.
  if (!line.empty() || !any) out.push_back(line);
}

}  // namespace

std::vector<std::string> shell_wrap(const ShellPainter& p, std::string_view text, int width) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    wrap_paragraph(p, para, width, out);
    if (nl == std::string_view::npos) break;
    // A final line feed leaves an empty last paragraph, so "a\n" gives two lines, "a" and "".
    start = nl + 1;
  }
  return out;
}

void shell_small_button(const ShellPainter& p, const SDL_Rect& r, std::string_view label,
                        bool hover, bool pressed, bool enabled) {
  const char* piece = !enabled ? "btn:small_off" : pressed ? "btn:small_down"
                      : hover  ? "btn:small_hot" : "btn:small";
  // Flat colours stand in both when no art is set and when the art reports that it did not draw
  // the piece.
  if (!(p.art && p.art->draw_piece(p.renderer, p.cache, piece, p.xf.dev(r)))) {
    if (pressed && enabled) p.fill(r, kShellPressed.r, kShellPressed.g, kShellPressed.b);
    p.outline(r, !enabled ? kShellEdgeDim : hover ? kShellMark : kShellEdge);
  }
  // The label moves one unit right and down with a pressed button, but stays put on a disabled
  // one.
  int shift = pressed && enabled ? 1 : 0;
  p.text(label, r.x + 2 + shift, r.y + shift, r.w - 4, r.h, kAlignCentre,
         enabled ? ShellTone::bright : ShellTone::dim, enabled ? "opy:" : "opd:", kShellTextSize);
}

void shell_status_line(const ShellPainter& p, std::string_view text) {
  const SDL_Rect& b = kShellStatusBox;
  p.text(text, b.x, b.y, b.w, b.h, kAlignLeft, ShellTone::bright, "opy:", kShellTextSize);
}

}  // namespace qv7engine

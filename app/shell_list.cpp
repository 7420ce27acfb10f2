/*
 * Hit-tests, scrolls and draws a list of equal-height rows. Selection and scrolling are separate:
 * step() moves the selection and calls reveal(), while hit() only reports a row and changes
 * nothing. hit() and draw() must use the same row positions and right edge, or clicks would miss
 * the rows shown.
 */
#include "app/shell_list.h"

#include <algorithm>

#include "app/shell_painter.h"

namespace qv7engine {

namespace {

void triangle(const ShellPainter& p, const SDL_Rect& cell, bool up, SDL_Color c) {
  SDL_Rect d = p.xf.dev(cell);
  SDL_SetRenderDrawColor(p.renderer, c.r, c.g, c.b, 255);
  // At least one line, so that a tiny cell still shows something. A 16 by 16 cell gives 4 lines.
  int half = std::max(1, std::min(d.w, d.h) / 4);
  int top = d.y + (d.h - half) / 2;
  int mid = d.x + d.w / 2;
  for (int i = 0; i < half; ++i) {
    int span = up ? i + 1 : half - i;
    SDL_RenderDrawLine(p.renderer, mid - span, top + i, mid + span, top + i);
  }
}

}  // namespace

int ShellList::hit(int cx, int cy) const {
  int right = x + w - (scrolls() ? arrow_w : 0);
  // row_h is tested before the division below. Points over the arrow column give -1, so the page
  // must handle those itself.
  if (row_h <= 0 || cx < x || cx >= right || cy < y || cy >= y + h) return -1;
  int off = (cy - y) / row_h;
  if (off >= visible) return -1;
  int row = first + off;
  return row >= 0 && row < static_cast<int>(rows.size()) ? row : -1;
}

int ShellList::reveal(int row) {
  if (row < first) first = row;
  // Makes the row the last visible one: with 7 visible, row 9 gives first = 3.
  if (row >= first + visible) first = row - visible + 1;
  first = std::clamp(first, 0, std::max(0, static_cast<int>(rows.size()) - visible));
  return first;
}

void ShellList::step(int delta) {
  // With nothing selected (-1), a step of +1 selects row 0 and a step of -1 does nothing.
  const int to = selected + delta;
  if (to < 0 || to >= static_cast<int>(rows.size())) return;
  selected = to;
  reveal(selected);
}

void ShellList::draw(const ShellPainter& p, bool focused) const {
  SDL_Rect box{x, y, w, h};
  if (focused) p.fill(box, 0, 0, 0);
  int text_right = x + w - (scrolls() ? arrow_w : 0);
  for (int i = 0; i < visible; ++i) {
    int r = first + i;
    if (r < 0 || r >= static_cast<int>(rows.size())) break;
    int ry = y + i * row_h;
    if (r == selected) p.fill({x + 1, ry, text_right - x - 2, row_h}, kShellPressed.r, kShellPressed.g, kShellPressed.b);
    int tx = x + 4;
    if (r < static_cast<int>(swatches.size())) {
      const SDL_Color& c = swatches[static_cast<std::size_t>(r)];
      if (c.a != 0) p.fill({x + 3, ry + 3, row_h - 6, row_h - 6}, c.r, c.g, c.b);  // clear: no swatch
      // A clear swatch still indents the text, so that labels line up.
      tx += row_h - 4;
    }
    p.text12(rows[static_cast<std::size_t>(r)], tx, ry, text_right - tx - 2, row_h, kAlignLeft,
             r == selected ? ShellTone::heading : ShellTone::bright);
  }
  p.outline(box, focused ? kShellEdge : kShellEdgeDim);
  if (scrolls()) {
    SDL_Rect col{x + w - arrow_w, y, arrow_w, h};
    p.outline(col, kShellEdgeDim);
    triangle(p, {col.x, col.y, arrow_w, arrow_w}, true, first > 0 ? kShellBright : kShellDim);
    bool more = first + visible < static_cast<int>(rows.size());
    triangle(p, {col.x, col.y + h - arrow_w, arrow_w, arrow_w}, false, more ? kShellBright : kShellDim);
  }
}

}  // namespace qv7engine

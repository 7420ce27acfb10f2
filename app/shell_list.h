#pragma once
// The shell's scrollable list. Pages read and write its fields directly.
#include <SDL.h>

#include <string>
#include <vector>

namespace qv7engine {

struct ShellPainter;

struct ShellList {
  int x = 0, y = 0, w = 0, h = 0;  // canvas rectangle
  std::vector<std::string> rows;
  std::vector<int> values;          // parallel to rows, when the page keeps item values
  std::vector<SDL_Color> swatches;  // parallel to rows, for colour lists
  int first = 0;                    // first visible row
  int selected = -1;                // -1: none
  int visible = 7;                  // rows shown at once
  int row_h = 18;
  int arrow_w = 16;                 // width of the scroll-arrow column

  bool scrolls() const { return static_cast<int>(rows.size()) > visible; }
  // Row under a canvas point among the visible rows, or -1.
  int hit(int cx, int cy) const;
  // Scrolls the least that shows `row`; returns the first visible row.
  int reveal(int row);
  // Moves the selection one row up (`delta` -1) or down (+1) and shows it; stops at either end.
  void step(int delta);
  // Draws the visible rows, the selection and the scroll arrows; focused fills the list black
  // first.
  void draw(const ShellPainter& p, bool focused) const;
};

}  // namespace qv7engine

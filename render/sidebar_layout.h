#pragma once
// The geometry of the in-game sidebar, a 168-pixel column at the right edge of the canvas: its
// chrome pieces, buttons, tabs, power bar and the visible cameo slots of the active tab's list.
// The same layout is drawn and hit-tested, so a click lands on what the player sees.
#include <array>
#include <cstdint>
#include <vector>

namespace qv7engine {

inline constexpr int kSidebarWidth = 168;

// The chrome style: 1 for the second side's chrome ("sidec02.mix"), 0 otherwise. Main thread.
extern int g_sidebar_style;
// Stores 1 for 1 and 0 for every other value.
void set_sidebar_style(int style);
int sidebar_style();

struct SbRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  // Left and top edges inside, right and bottom edges outside.
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(const SbRect&, const SbRect&) = default;
};

struct CameoSlot {
  std::int32_t item = -1;  // the list entry (a type index); negative for an empty slot
  SbRect rect;             // always 60 by 48
  friend bool operator==(const CameoSlot&, const CameoSlot&) = default;
};

struct SidebarLayout {
  SbRect panel;
  SbRect credits;
  SbRect top;
  SbRect radar;
  SbRect side1;
  std::array<SbRect, 4> tabs{};
  SbRect power;
  SbRect scroll_down;
  SbRect scroll_up;
  SbRect repair;
  SbRect sell;
  SbRect options;
  SbRect diplomacy;
  std::int32_t strip_top = 0;
  std::int32_t rows = 0;
  std::int32_t power_segments = 0;
  std::vector<CameoSlot> slots;
  std::int32_t scroll = 0;  // the first visible row actually used

  // The layout of a w by h canvas in the current style, showing `list` (two cameos a row) from
  // row `requested`, clamped to the rows there are.
  static SidebarLayout compute(int w, int h, const std::vector<int>& list, int requested);

  // The index into `slots` of the first slot holding the point, or -1.
  int cameo_at(int x, int y) const;
  // The first tab (0 to 3) holding the point, or -1.
  int tab_at(int x, int y) const;
};

}  // namespace qv7engine

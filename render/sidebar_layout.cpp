/*
 * Computes where each part of the sidebar sits for a given window size and which list entries its
 * cameo slots show. compute reads the global style, fits as many rows as the height allows, places
 * the fixed parts from the right edge, clamps the scroll and fills the slots. cameo_at and tab_at
 * then search the finished rectangles, so drawing and hit tests can share one layout.
 */
#include "render/sidebar_layout.h"

#include <cstddef>

namespace qv7engine {

int g_sidebar_style = 0;

// Any value but 1 becomes 0, which keeps the style a valid index into kTabFromRight.
void set_sidebar_style(int style) { g_sidebar_style = style == 1 ? 1 : 0; }

int sidebar_style() { return g_sidebar_style; }

namespace {

constexpr int kCreditsH = 16;
constexpr int kTopY = 16, kTopH = 32;
constexpr int kRadarY = 48, kRadarH = 110;
constexpr int kSide1Y = 158, kSide1H = 69;
constexpr int kTabY = 197, kTabW = 28, kTabH = 27;
constexpr int kStripTop = 227;
constexpr int kRowPitch = 50;
constexpr int kPowerW = 12, kSegmentH = 3;
constexpr int kScrollW = 46, kScrollH = 25;
constexpr int kRepairW = 64, kRepairH = 31;
constexpr int kOptionsW = 72, kOptionsH = 18;
constexpr int kCameoW = 60, kCameoH = 48;
constexpr int kSlotX = 146, kSlotPitchX = 63, kSlotY = 228;
// Tab x offsets from the right edge, per style.
constexpr std::array<std::array<int, 4>, 2> kTabFromRight{{{142, 113, 84, 55}, {148, 116, 84, 52}}};

}  // namespace

SidebarLayout SidebarLayout::compute(int w, int h, const std::vector<int>& list, int requested) {
  const int s = g_sidebar_style;
  const int x = w - kSidebarWidth;
  SidebarLayout l;
  // At h = 652 style 0 has 392 pixels, so 7 rows, while style 1 has 400 and gets 8. Very low
  // windows still get one row.
  const int avail = h - 260 + 8 * s;
  l.rows = avail >= 100 ? avail / kRowPitch : 1;
  const int button_y = l.rows * kRowPitch + 234;  // below the last row
  // The extra segment covers the remainder: 7 rows are 350 pixels, giving 117 segments or 351
  // pixels.
  l.power_segments = (l.rows * kRowPitch) / kSegmentH + 1;
  l.strip_top = kStripTop;

  l.panel = {x, 0, kSidebarWidth, h};
  l.credits = {x, 0, kSidebarWidth, kCreditsH};
  l.top = {x, kTopY, kSidebarWidth, kTopH};
  l.radar = {x, kRadarY, kSidebarWidth, kRadarH};
  l.side1 = {x, kSide1Y, kSidebarWidth, kSide1H};
  for (std::size_t t = 0; t < l.tabs.size(); ++t)
    l.tabs[t] = {w - kTabFromRight[static_cast<std::size_t>(s)][t], kTabY, kTabW, kTabH};
  l.power = {s ? w - 168 : w - 163, kStripTop, kPowerW, kSegmentH * l.power_segments};
  l.scroll_down = {w - 129, button_y, kScrollW, kScrollH};
  l.scroll_up = {s ? w - 84 : w - 83, button_y, kScrollW, kScrollH};
  const int repair_y = s ? 165 : 166;
  l.repair = {s ? w - 135 : w - 148, repair_y, kRepairW, kRepairH};
  l.sell = {s ? w - 83 : w - 84, repair_y, kRepairW, kRepairH};
  const int options_y = s ? 21 : 20;
  l.options = {s ? w - 154 : w - 157, options_y, kOptionsW, kOptionsH};
  l.diplomacy = {s ? w - 82 : w - 85, options_y, kOptionsW, kOptionsH};

  const int count = static_cast<int>(list.size());
  const int total_rows = (count + 1) / 2;
  // Scroll counts rows, not entries: 17 entries make 9 rows, so with 7 visible a request of 5 is
  // cut to 2 and a negative one to 0. When all rows fit, the request is not used.
  if (l.rows < total_rows) {
    const int max_scroll = total_rows - l.rows;
    l.scroll = requested > max_scroll ? max_scroll : (requested > 0 ? requested : 0);
  }
  const int start = 2 * l.scroll;
  // Fills left to right, then down: i = 3 is the right column of the second row, at x = w - 83, y
  // = 278. An odd count leaves the last right-hand place without a slot.
  for (int i = 0; start + i < count && i < 2 * l.rows; ++i) {
    const SbRect r{w - kSlotX + kSlotPitchX * (i % 2), kSlotY + kRowPitch * (i / 2), kCameoW,
                   kCameoH};
    l.slots.push_back({list[static_cast<std::size_t>(start + i)], r});
  }
  return l;
}

// Returns an index into slots, not into the full list; the scroll is already applied in the slot's
// stored entry.
int SidebarLayout::cameo_at(int x, int y) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].rect.contains(x, y)) return static_cast<int>(i);
  return -1;
}

int SidebarLayout::tab_at(int x, int y) const {
  for (std::size_t t = 0; t < tabs.size(); ++t)
    if (tabs[t].contains(x, y)) return static_cast<int>(t);
  return -1;
}

}  // namespace qv7engine

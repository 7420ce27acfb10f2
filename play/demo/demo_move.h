#pragma once
// The movement demos: one infantry unit walking to a cell, a group walking to one cell without
// two units ever sharing a cell, and a unit given a second target in mid-step.

namespace qv7engine {

// Exit code 0 after the walk (also at the frame cap), 2 when no path leads to (x, y).
int run_demo_move(int x, int y);
// Exit code 1 when two units were ever seen in one cell, else 0. The count is clamped to the
// map's cells.
int run_demo_group(int n, int x, int y);
// Exit code 0 when every check passed, 1 when one failed, 2 when no path leads to the first
// target, 3 when none leads to the second.
int run_demo_retarget(int x1, int y1, int x2, int y2);

// Marks unit `index` as selected for drawing without an input model.
void demo_select(int index);

}  // namespace qv7engine

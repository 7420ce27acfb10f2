#include "engine/world/bridges.h"

namespace qv7engine {

namespace {

// Per piece offset within a family: its axis, the offset after one more hit and the offset of
// its repaired form. Spans go intact, damaged, destroyed; ends stay damaged.
struct Piece {
  int axis;
  int next;
  int repaired;
};
constexpr Piece kPieces[kLowBridgePieces] = {
    {1, 6, 0},   {1, 6, 1},   {1, 6, 2},   {1, 6, 3},   {1, 6, 4},   {1, 6, 5},    // intact spans
    {1, 26, 0},  {1, 26, 0},  {1, 26, 0},                                          // damaged spans
    {2, 15, 9},  {2, 15, 10}, {2, 15, 11}, {2, 15, 12}, {2, 15, 13}, {2, 15, 14},  // intact spans
    {2, 27, 9},  {2, 27, 9},  {2, 27, 9},                                          // damaged spans
    {1, 19, 18}, {1, 19, 18}, {1, 21, 20}, {1, 21, 20},                            // ends
    {2, 23, 22}, {2, 23, 22}, {2, 25, 24}, {2, 25, 24},                            // ends
    {1, 26, 0},  {2, 27, 9},                                                       // destroyed spans
};

// The family base of a low-bridge id, or -1.
int family_base(int id) {
  if (id >= kLowBridgeFamily1 && id < kLowBridgeFamily1 + kLowBridgePieces) return kLowBridgeFamily1;
  if (id >= kLowBridgeFamily2 && id < kLowBridgeFamily2 + kLowBridgePieces) return kLowBridgeFamily2;
  return -1;
}

}  // namespace

int bridge_class_of_overlay(int id) {
  const int base = family_base(id);
  if (base == kLowBridgeFamily1) return 1;
  if (base == kLowBridgeFamily2) return 2;
  for (int h : kHighBridgeIds)
    if (id == h) return 3;
  return 0;
}

bool is_low_bridge_overlay(int id) { return family_base(id) >= 0; }

bool low_bridge_destroyed(int id) {
  const int base = family_base(id);
  return base >= 0 && id - base >= 26;
}

LowAxis low_bridge_axis(int id) {
  const int base = family_base(id);
  return base < 0 ? LowAxis::None : static_cast<LowAxis>(kPieces[id - base].axis);
}

int low_bridge_next_stage(int id) {
  const int base = family_base(id);
  return base < 0 ? id : base + kPieces[id - base].next;
}

int low_bridge_repaired(int id) {
  const int base = family_base(id);
  return base < 0 ? id : base + kPieces[id - base].repaired;
}

void low_bridge_section_cells(int x, int y, LowAxis axis, int* xs, int* ys) {
  for (int k = 0; k < 3; ++k) {
    xs[k] = x + (axis == LowAxis::Two ? k - 1 : 0);
    ys[k] = y + (axis == LowAxis::One ? k - 1 : 0);
  }
}

}  // namespace qv7engine

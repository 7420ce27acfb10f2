// Bridge overlay ids: which overlays are bridges, and for a low-bridge piece its axis, the piece
// one more hit turns it into and its repaired form. A low bridge is three cells wide; its
// section is the three cells across it.
#pragma once

#include <cstdint>

namespace qv7engine {

// The axis a low-bridge piece runs along: the section of an axis-1 piece is the column
// (x, y-1..y+1), of an axis-2 piece the row (x-1..x+1, y). 0 for a non-bridge id.
enum class LowAxis : int { None = 0, One = 1, Two = 2 };

// Overlay id ranges of the bridge families.
inline constexpr int kLowBridgeFamily1 = 74;   // 74..101
inline constexpr int kLowBridgeFamily2 = 205;  // 205..232
inline constexpr int kLowBridgePieces = 28;
inline constexpr int kHighBridgeIds[4] = {24, 25, 237, 238};

// A high-bridge cell byte: the deck kind in bits 0 and 1 (0 none, 1 over ground no unit may
// use, 2 over usable ground), bit 2 set while the deck is broken.
inline constexpr std::uint8_t kDeckKindMask = 3;
inline constexpr std::uint8_t kDeckBroken = 4;
inline constexpr int deck_kind(std::uint8_t cell) { return cell & kDeckKindMask; }
inline constexpr bool deck_standing(std::uint8_t cell) { return deck_kind(cell) != 0 && (cell & kDeckBroken) == 0; }
inline constexpr bool deck_broken(std::uint8_t cell) { return deck_kind(cell) != 0 && (cell & kDeckBroken) != 0; }

// The eight neighbours of a cell in the order the bridge flood fills push them.
inline constexpr int kBridgeFloodDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
inline constexpr int kBridgeFloodDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// 1 and 2: low-bridge pieces of the first and second family; 3: high-bridge overlay; 0: none.
int bridge_class_of_overlay(int id);
bool is_low_bridge_overlay(int id);
// The destroyed spans: 100, 101, 231, 232.
bool low_bridge_destroyed(int id);
LowAxis low_bridge_axis(int id);
// Ids outside both families are their own next stage and their own repaired form.
int low_bridge_next_stage(int id);
int low_bridge_repaired(int id);
// The three cells across the bridge at (x, y); (x, y) three times for axis None.
void low_bridge_section_cells(int x, int y, LowAxis axis, int* xs, int* ys);

}  // namespace qv7engine

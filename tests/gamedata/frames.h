#pragma once
// Frame layouts shared by the art INI and the sprites drawn for it.

namespace qv7gamedata {

// Infantry: eight facings; each sequence is (start, frames per facing, facing stride). The
// shadow frames follow the body frames in the same order.
inline constexpr int kInfFacings = 8;
struct InfSeq {
  const char* key;
  int start, count, stride;
};
inline constexpr InfSeq kInfSequences[] = {
    {"Ready", 0, 1, 1},   {"Guard", 0, 1, 1},   {"Walk", 8, 6, 6},
    {"FireUp", 56, 4, 4}, {"Die1", 88, 6, 0},   {"Die2", 88, 6, 0},
};
inline constexpr int kInfBodyFrames = 94;

// Buildings: intact and damaged, then their shadows. Build-up sprites: kBuildupFrames.
inline constexpr int kBuildingFrames = 2;
inline constexpr int kBuildupFrames = 8;

// Map cells in pixels.
inline constexpr int kCellW = 60;
inline constexpr int kCellH = 30;

}  // namespace qv7gamedata

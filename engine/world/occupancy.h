// Which unit stands where: a whole-cell holder and three infantry spots per cell, on the
// ground and on a bridge-deck layer, and per unit the list of cells it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7engine {

struct Occupancy {
  static constexpr std::int32_t kEmpty = -1;

  std::int32_t w = 0;
  std::int32_t h = 0;
  std::vector<std::int32_t> holder;
  std::vector<std::int32_t> spots;
  std::vector<std::uint8_t> spot_user;
  std::vector<std::int32_t> deck_holder;
  std::vector<std::int32_t> deck_spots;
  std::vector<std::uint8_t> unit_layer;
  std::vector<std::vector<std::int32_t>> claims;
  bool claims_stale = false;

  // Sized to w by h cells, every cell free, every other table empty.
  void reset(int width, int height);

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  int at(int x, int y, int layer = -1) const;
  // at() of the cell numbered c = y * w + x, which must lie on the grid.
  int at_cell(std::size_t c) const;
  void set(int x, int y, int unit, int layer);
  void release_all_of(int unit, int keep_x, int keep_y);
  void note_claim(int unit, int x, int y);
  void grow_deck();
  // Drops the cell from the unit's claims unless the unit still holds it on either layer.
  void forget_claim(int unit, int x, int y);
  // A free sub-cell spot (2 to 4) of the cell, preferring `want`, else in the order of the
  // rotation `rot`; -1 when there is none or a whole-cell holder stands there.
  int free_spot(int x, int y, int want, int rot, int layer) const;
  int spot_unit(int x, int y, int spot, int layer) const;
  // Whether the unit may stand in the cell on the layer: the whole-cell holder is empty or
  // the unit, no other unit sits in a spot, and a spot user holds or finds a spot there.
  bool free_for(int unit, int x, int y, int layer) const;
  // Removes the unit from every holder and spot of the cell on both layers.
  void remove_from_cell(int unit, int x, int y);
  bool holds_cell(int unit, int x, int y) const;
  bool is_spot_user(int unit) const;
  std::size_t cell_index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  }

  friend bool operator==(const Occupancy&, const Occupancy&) = default;

 private:
  void add_claim(int unit, int cell);
  // Whether the unit stands in cell number c (on the grid) on either layer.
  bool holds_index(int unit, std::size_t c) const;
  void rebuild_claims();
};

}  // namespace qv7engine

#include "engine/world/occupancy.h"

#include <algorithm>

namespace qv7engine {

void Occupancy::reset(int width, int height) {
  w = width < 0 ? 0 : width;
  h = height < 0 ? 0 : height;
  holder.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kEmpty);
  spots.clear();
  deck_holder.clear();
  deck_spots.clear();
  claims.clear();
  claims_stale = false;
}

bool Occupancy::is_spot_user(int unit) const {
  return unit >= 0 && static_cast<std::size_t>(unit) < spot_user.size() &&
         spot_user[static_cast<std::size_t>(unit)] == 1;
}

int Occupancy::at(int x, int y, int) const {
  if (!inside(x, y)) return -1;
  const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x);
  if (holder[c] != kEmpty) return holder[c];
  if (!spots.empty())
    for (int k = 0; k < 3; ++k)
      if (spots[3 * c + k] != kEmpty) return spots[3 * c + k];
  if (!deck_holder.empty() && deck_holder[c] != kEmpty) return deck_holder[c];
  if (!deck_spots.empty())
    for (int k = 0; k < 3; ++k)
      if (deck_spots[3 * c + k] != kEmpty) return deck_spots[3 * c + k];
  return -1;
}

void Occupancy::grow_deck() {
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (deck_holder.empty()) deck_holder.assign(cells, kEmpty);
  if (!spots.empty() && deck_spots.empty()) deck_spots.assign(3 * cells, kEmpty);
}

void Occupancy::add_claim(int unit, int cell) {
  if (unit < 0) return;
  if (claims.size() <= static_cast<std::size_t>(unit)) claims.resize(static_cast<std::size_t>(unit) + 1);
  auto& list = claims[static_cast<std::size_t>(unit)];
  if (std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
}

void Occupancy::note_claim(int unit, int x, int y) {
  if (unit < 0 || claims_stale || !inside(x, y)) return;
  add_claim(unit, y * w + x);
}

void Occupancy::set(int x, int y, int unit, int layer) {
  if (!inside(x, y)) return;
  const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x);
  bool deck = layer >= 1;
  if (layer == -1)
    deck = unit >= 0 && static_cast<std::size_t>(unit) < unit_layer.size() &&
           unit_layer[static_cast<std::size_t>(unit)] == 1;
  auto clear_of = [unit](std::int32_t& slot) {
    if (slot == unit) slot = kEmpty;
  };
  if (deck) {
    grow_deck();
    clear_of(holder[c]);
    if (!spots.empty())
      for (int k = 0; k < 3; ++k) clear_of(spots[3 * c + k]);
  } else if (!deck_holder.empty()) {
    clear_of(deck_holder[c]);
    if (!deck_spots.empty())
      for (int k = 0; k < 3; ++k) clear_of(deck_spots[3 * c + k]);
  }
  std::vector<std::int32_t>& whole = deck ? deck_holder : holder;
  if (unit < 0) {
    whole[c] = unit;
    return;
  }
  if (!claims_stale) add_claim(unit, static_cast<int>(c));
  std::vector<std::int32_t>& spot_table = deck ? deck_spots : spots;
  if (spot_table.empty() || !is_spot_user(unit)) {
    whole[c] = unit;
    return;
  }
  if (whole[c] == unit) whole[c] = kEmpty;
  for (int k = 0; k < 3; ++k)
    if (spot_table[3 * c + k] == unit) return;
  for (int k = 0; k < 3; ++k) {
    if (spot_table[3 * c + k] == kEmpty) {
      spot_table[3 * c + k] = unit;
      return;
    }
  }
  spot_table[3 * c] = unit;
}

void Occupancy::rebuild_claims() {
  claims_stale = false;
  for (auto& list : claims) list.clear();
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  for (std::size_t c = 0; c < cells; ++c) {
    const int cell = static_cast<int>(c);
    add_claim(holder[c], cell);
    if (!spots.empty())
      for (int k = 0; k < 3; ++k) add_claim(spots[3 * c + k], cell);
    if (!deck_holder.empty()) add_claim(deck_holder[c], cell);
    if (!deck_spots.empty())
      for (int k = 0; k < 3; ++k) add_claim(deck_spots[3 * c + k], cell);
  }
}

void Occupancy::release_all_of(int unit, int keep_x, int keep_y) {
  if (unit < 0) return;
  if (claims_stale) rebuild_claims();
  if (static_cast<std::size_t>(unit) >= claims.size()) return;
  const int kept = inside(keep_x, keep_y) ? keep_y * w + keep_x : -1;
  auto& list = claims[static_cast<std::size_t>(unit)];
  bool kept_held = false;
  auto clear_of = [unit](std::int32_t& slot) {
    if (slot == unit) slot = kEmpty;
  };
  for (int cell : list) {
    if (cell == kept) {
      kept_held = true;
      continue;
    }
    const auto c = static_cast<std::size_t>(cell);
    if (c >= holder.size()) continue;
    clear_of(holder[c]);
    if (!spots.empty())
      for (int k = 0; k < 3; ++k) clear_of(spots[3 * c + k]);
    if (!deck_holder.empty()) clear_of(deck_holder[c]);
    if (!deck_spots.empty())
      for (int k = 0; k < 3; ++k) clear_of(deck_spots[3 * c + k]);
  }
  list.clear();
  if (kept_held) list.push_back(kept);
}

}  // namespace qv7engine

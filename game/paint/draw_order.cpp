/*
 * Turns buildings, map objects, deck pieces and units into one list sorted by depth. Buildings are
 * sorted first, the cached dressing list is merged into them and the units are merged in last;
 * each merge lets the earlier group win ties. Units arrive as an index list, normally from
 * unit_draw_order, whose order survives among units with equal keys. The dressing list outlives
 * the call and is handed out by reference.
 */
#include "game/paint/draw_order.h"

#include <algorithm>
#include <cstddef>

#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"
#include "game/paint/building_draw.h"
#include "game/paint/unit_painter.h"
#include "render/local_house.h"

namespace qv7engine {

namespace {

// The dressing list is rebuilt only when one of these changes; a moved object that keeps all
// three is not seen until then.
struct DressingCache {
  std::vector<DrawItem> items;
  // Compared as an address, never dereferenced.
  const PresMap* built_for = nullptr;
  std::size_t objects = 0;
  bool decks = false;
};
DressingCache g_dressing_cache;


bool by_key(const DrawItem& a, const DrawItem& b) { return a.key < b.key; }

// Merges two sorted lists; an item of `later` goes first only when its key is strictly lower.
std::vector<DrawItem> merge_keys(const std::vector<DrawItem>& first,
                                 const std::vector<DrawItem>& later) {
  std::vector<DrawItem> out;
  out.reserve(first.size() + later.size());
  std::size_t i = 0, j = 0;
  while (i < first.size() || j < later.size()) {
    // Keys 2, 5 merged with 2, 3 come out as 2 from first, then 2, 3 from later, then 5.
    if (j < later.size() && (i == first.size() || later[j].key < first[i].key))
      out.push_back(later[j++]);
    else
      out.push_back(first[i++]);
  }
  return out;
}

// One explored cell is enough; a foundation of zero width or height has none and counts as
// unexplored.
bool foundation_explored(const World& world, const Building& b) {
  for (std::int32_t y = b.cell_y; y < b.cell_y + b.height; ++y)
    for (std::int32_t x = b.cell_x; x < b.cell_x + b.width; ++x)
      if (world.explored_at(g_local_house, x, y)) return true;
  return false;
}

}  // namespace

double footprint_key(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  // A 3 by 2 footprint at (10, 20) gives 11 + 20.5 = 31.5; a single cell gives just x + y.
  return ((w - 1) * 0.5 + x) + ((h - 1) * 0.5 + y);
}

// The offset stays short of the next diagonal: a piece at (4, 5) gets 9.99, still before a
// one-cell building with key 10.
double deck_key(const PresMap::Obj& piece) { return (piece.x + piece.y) + 0.99; }

double unit_key(const World& world, const Unit& u) {
  // Whatever stands on a deck, high or low, is drawn over the piece under it.
  const bool on_deck = pres_on_high_deck(world, u) || pres_on_low_bridge(world, u);
  // The offset has to exceed the deck's 0.99: a unit whose position sums to 9.0 gets 10.001 and
  // follows the piece at 9.99.
  return u.pos_x + u.pos_y + (on_deck ? 1.001 : 0.0);
}

std::vector<std::int32_t> unit_draw_order(const std::vector<Unit>& units) {
  std::vector<std::int32_t> order;
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i].alive && units[i].carrier < 0) order.push_back(static_cast<std::int32_t>(i));
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    const Unit& ua = units[static_cast<std::size_t>(a)];
    const Unit& ub = units[static_cast<std::size_t>(b)];
    const double sa = ua.pos_x + ua.pos_y, sb = ub.pos_x + ub.pos_y;
    if (sa != sb) return sa < sb;
    if (ua.pos_x != ub.pos_x) return ua.pos_x < ub.pos_x;
    // The index as last resort makes the order total, so units on the same spot do not flicker
    // over each other.
    return a < b;
  });
  return order;
}

bool building_enters(const World& world, const Building& b, const BuildingAssets& assets) {
  // The rubble test matters only for a building no longer alive; one that is still collapsing
  // enters without it.
  if (!b.alive && !(b.state == kBuildingDestroyed && building_leaves_rubble(b, assets)))
    return false;
  return b.house == g_local_house || !world.shroud_any_ || foundation_explored(world, b);
}

const std::vector<DrawItem>& dressing_draw_items(const PresMap& dressing) {
  DressingCache& c = g_dressing_cache;
  // The returned reference points into the cache, so a later call that rebuilds the list changes
  // what an earlier caller sees.
  if (c.built_for == &dressing && c.objects == dressing.terrain_.size() &&
      c.decks == dressing.deck_layers_)
    return c.items;
  c.built_for = &dressing;
  c.objects = dressing.terrain_.size();
  c.decks = dressing.deck_layers_;
  c.items.clear();
  for (std::size_t i = 0; i < dressing.terrain_.size(); ++i) {
    const PresMap::Obj& o = dressing.terrain_[i];
    c.items.push_back({footprint_key(o.x, o.y, o.w, o.h), kDrawObject, std::int32_t(i)});
  }
  if (dressing.deck_layers_) {
    for (const std::int32_t piece : dressing.decks_) {
      // Deck entries are indices into the overlay table; one out of range is skipped.
      if (piece < 0 || std::size_t(piece) >= dressing.overlays_.size()) continue;
      c.items.push_back({deck_key(dressing.overlays_[std::size_t(piece)]), kDrawDeck, piece});
    }
  }
  std::stable_sort(c.items.begin(), c.items.end(), by_key);
  return c.items;
}

std::vector<DrawItem> object_pass_items(const World& world, const BuildingAssets* buildings,
                                        const PresMap* dressing,
                                        const std::vector<std::int32_t>& order, bool hold_airborne) {
  std::vector<DrawItem> units;
  units.reserve(order.size());
  // Without building art nothing is sorted, and hold_airborne is not applied: airborne units stay
  // in the list.
  if (!buildings) {
    for (const std::int32_t i : order) units.push_back({0.0, kDrawUnit, i});
    return units;
  }
  std::vector<DrawItem> fixed;
  for (std::size_t i = 0; i < world.buildings_.size(); ++i) {
    const Building& b = world.buildings_[i];
    if (building_enters(world, b, *buildings))
      fixed.push_back(
          {footprint_key(b.cell_x, b.cell_y, b.width, b.height), kDrawBuilding, std::int32_t(i)});
  }
  std::sort(fixed.begin(), fixed.end(), by_key);
  if (dressing) fixed = merge_keys(fixed, dressing_draw_items(*dressing));

  for (const std::int32_t i : order) {
    const Unit& u = world.units_[static_cast<std::size_t>(i)];
    if (hold_airborne && unit_airborne(u)) continue;
    units.push_back({unit_key(world, u), kDrawUnit, i});
  }
  // The deck offset can break the incoming x + y order, so the units are sorted again; a stable
  // sort keeps the incoming order on ties.
  std::stable_sort(units.begin(), units.end(), by_key);
  return merge_keys(fixed, units);
}

void reset_dressing_draw_items() { g_dressing_cache = DressingCache{}; }

}  // namespace qv7engine

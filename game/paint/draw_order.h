#pragma once
// The back-to-front order of the world painter's object pass. Every building, unit and map
// object gets a depth key from its place on the diagonal (x + y); the painter draws the merged
// list in ascending key order, so that nearer things cover farther ones without a depth buffer.
// On equal keys a building comes before a map object, and both before a unit.
#include <cstdint>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/unit.h"
#include "game/assets/building_assets.h"
#include "render/pres_map.h"

namespace qv7engine {

class World;

enum DrawKind : std::int32_t { kDrawBuilding = 0, kDrawUnit = 1, kDrawObject = 2, kDrawDeck = 3 };

struct DrawItem {
  double key = 0;
  std::int32_t kind = kDrawBuilding;
  std::int32_t index = 0;  // into the table of its kind
};

// The middle of a w by h footprint whose top cell is (x, y), on the diagonal.
double footprint_key(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// A deck piece is drawn after everything on its own diagonal but before a unit on the deck.
double deck_key(const PresMap::Obj& piece);
// A unit on an intact high deck or low bridge sorts after the deck piece under it.
double unit_key(const World& world, const Unit& u);

// The units that are alive and not carried, by x + y, then x, then index.
std::vector<std::int32_t> unit_draw_order(const std::vector<Unit>& units);

// Whether building `b` is drawn at all for g_local_house: its own, with no shroud, or with an
// explored cell under its foundation; a dead one only while it leaves rubble.
bool building_enters(const World& world, const Building& b, const BuildingAssets& assets);

// The dressing's objects and (while its high decks are on) deck pieces, sorted by key. Kept
// until the dressing, its object count or its high-deck flag changes.
const std::vector<DrawItem>& dressing_draw_items(const PresMap& dressing);

// The object pass in drawing order, without the units `held` back (airborne ones, drawn after
// the pass). `buildings` null: the units of `order` with key 0, in that order.
std::vector<DrawItem> object_pass_items(const World& world, const BuildingAssets* buildings,
                                        const PresMap* dressing,
                                        const std::vector<std::int32_t>& order, bool hold_airborne);

// Forgets the cached dressing list (tests).
void reset_dressing_draw_items();

}  // namespace qv7engine

// Paradrops: the drop plane sent by a paradrop, drop planes sent by other code, and the jump
// of one paratrooper or passenger over the drop zone onto a free cell or sub-cell spot.
#include <algorithm>
#include <cstdlib>

#include "engine/world/anim_seq.h"
#include "engine/world/facing.h"
#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// The sideways step that keeps jumpers off the plane's line; an_para_jump picks the side from the
// parity of the jumps left.
constexpr double kJumpOffset = 128;      // leptons beside the plane's track
constexpr double kJumpTurn = 16383;      // a quarter turn, either side
constexpr double kSpotCentreSq = 3600;  // within 60 leptons of the centre: no spot preferred
// Rings 0 to 4 around the drop cell form a 9 by 9 square, so the cap below works out at 81. The
// fallback search in an_paradrop uses the same constant, which keeps cap and search area in step.
constexpr int kParaRings = 4;
// The most troopers one drop carries: as many as the cells of the drop zone's rings hold.
// Rules may name any count; each trooper beyond these would only search the full zone again.
constexpr int kMaxParaTroopers = (2 * kParaRings + 1) * (2 * kParaRings + 1);

// Shifts v by half a unit away from zero before converting, so 2.5 is handed on as 3.0 and -2.5 as
// -3.0. Negative offsets inside a cell are thus treated as the mirror image of positive ones.
std::int32_t paradrop_round(double v) {
  return static_cast<std::int32_t>(om::ftol(v < 0 ? v - 0.5 : v + 0.5));
}

bool spot_free(const Occupancy& o, std::size_t c, int spot) {
  // Spots are numbered 2 to 4 and stored three to a cell: spot 3 of cell 10 is entry 31. Any other
  // spot number would read a neighbouring cell's entry.
  const std::size_t k = 3 * c + static_cast<std::size_t>(spot - 2);
  if (o.spots[k] != Occupancy::kEmpty) return false;
  // A spot must be empty on the ground and on the deck alike. An empty deck table means there is
  // no deck layer to ask.
  return o.deck_spots.empty() || o.deck_spots[k] == Occupancy::kEmpty;
}

// The sub-cell spot a jumper lands in: the one its offset in the cell points at when free,
// else the first free one of a fixed order; 0 when every spot is taken.
int choose_spot(const Occupancy& o, std::size_t c, int ox, int oy, int jumper) {
  int want = 0;
  // The offset counts only from 60 leptons outward, and not when both parts are below 1. For
  // example (50, -40) has a squared length of 4100 and wants spot 2, (-50, 40) wants 3, (50, 40)
  // wants 4, while (-50, -40) has no preference.
  if (ox * ox + oy * oy >= kSpotCentreSq && !(ox < 1 && oy < 1)) {
    if (oy < 1) want = 2;
    else if (ox < 1) want = 3;
    else want = 4;
  }
  if (want != 0 && spot_free(o, c, want)) return want;
  static constexpr int kAfter[3][2] = {{4, 3}, {4, 2}, {2, 3}};
  static constexpr int kByIndex[4][3] = {{2, 3, 4}, {2, 3, 4}, {3, 4, 2}, {4, 2, 3}};
  if (want != 0) {
    // Row want - 2 lists the two other spots, so a jumper that wanted 3 tries 4 and then 2.
    for (const int s : kAfter[want - 2])
      if (spot_free(o, c, s)) return s;
    return 0;
  }
  // Without a preference the jumper's index picks the order, which spreads successive jumpers over
  // the spots: index 6 uses row 2 and tries 3, 4, 2. The index must not be negative, since % keeps
  // the sign and would reach before the table.
  for (const int s : kByIndex[jumper % 4])
    if (spot_free(o, c, s)) return s;
  return 0;
}

}  // namespace

// Picks the trooper type and count for the power and house, then sends a plane across the map
// along row y. If the plane cannot be spawned, the troopers are put straight above free cells near
// the target and start falling at once.
void World::an_paradrop(int house, SuperweaponType type, int x, int y) {
  const SwParams& p = an_.params;
  // The ally set is the default. AmerParaDrop takes its own set whatever the house's side is,
  // while side 1 switches to the sov set only for ParaDrop.
  std::string inf = p.ally_para_drop_inf;
  int count = p.ally_para_drop_num;
  if (type == SuperweaponType::AmerParaDrop) {
    inf = p.amer_para_drop_inf;
    count = p.amer_para_drop_num;
  } else if (type == SuperweaponType::ParaDrop && house_side(house) == 1) {
    inf = p.sov_para_drop_inf;
    count = p.sov_para_drop_num;
  }
  count = std::clamp(count, 0, kMaxParaTroopers);
  // The plane enters at the edge on the target's side and leaves at the opposite one. On a map 100
  // cells wide, x = 30 gives entry 0 and exit 99, and x = 50 gives entry 99 and exit 0.
  const bool from_left = x < grid_w_ / 2;
  const int entry = from_left ? 0 : grid_w_ - 1;
  const int plane = an_spawn("PDPLANE", house, entry, y);
  if (plane >= 0) {
    Unit& u = units_[static_cast<std::size_t>(plane)];
    u.air_naval.drop_plane = true;
    u.pos_x = u.cell_x;
    u.pos_y = u.cell_y;
    u.flight_state = kFlightAirborne;
    u.air_naval.wing_state = 5;
    // With an unknown trooper type the plane still flies its route but has nothing to drop,
    // because an_para_jump refuses at zero drops unless there is cargo.
    u.air_naval.drops_left = an_.types.count(inf) != 0 ? count : 0;
    u.altitude = p.flight_level;
    u.air_naval.drop_type = inf;
    u.air_naval.route[0] = x;
    u.air_naval.route[1] = y;
    u.air_naval.route[2] = from_left ? grid_w_ - 1 : 0;
    u.air_naval.route[3] = y;
    return;
  }
  const double height = std::max(p.flight_level, 1);
  for (int n = 0; n < count; ++n) {
    bool placed = false;
    for (int r = 0; r <= kParaRings && !placed; ++r) {
      for (int dy = -r; dy <= r && !placed; ++dy) {
        for (int dx = -r; dx <= r && !placed; ++dx) {
          // Visits only the border of ring r, as the inner cells were already tried in smaller
          // rings. The search therefore moves outward from the target cell.
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          const int cx = x + dx, cy = y + dy;
          if (!walkable(cx, cy) || occ_.at(cx, cy) >= 0) continue;
          const int i = an_spawn(inf, house, cx, cy);
          // A failed spawn only rules out this cell and the search goes on. A trooper for whom all
          // 81 cells fail is left out without an error.
          if (i < 0) continue;
          para_start(i, height);
          placed = true;
        }
      }
    }
  }
}

// Returns the plane's unit index, or -1 when it cannot be spawned. It starts with no drops and no
// drop type, so an_para_jump can release something only after the caller has loaded cargo.
int World::spawn_drop_plane(const std::string& type, int house, int sx, int sy, int dx, int dy,
                            int ex, int ey) {
  const int plane = an_spawn(type, house, sx, sy);
  if (plane < 0) return -1;
  Unit& u = units_[static_cast<std::size_t>(plane)];
  // The floor of 0 matters on an empty grid: std::clamp needs an upper bound that is not below the
  // lower one.
  const int right = std::max(grid_w_ - 1, 0), bottom = std::max(grid_h_ - 1, 0);
  u.air_naval.drop_plane = true;
  u.pos_x = u.cell_x;
  u.pos_y = u.cell_y;
  u.air_naval.wing_state = 5;
  u.air_naval.drops_left = 0;
  u.altitude = an_.params.flight_level;
  u.flight_state = kFlightAirborne;
  u.air_naval.drop_type.clear();
  u.air_naval.route[0] = std::clamp(dx, 0, right);
  u.air_naval.route[1] = std::clamp(dy, 0, bottom);
  u.air_naval.route[2] = std::clamp(ex, 0, right);
  u.air_naval.route[3] = std::clamp(ey, 0, bottom);
  const int sprite = facing_from_delta(dx - sx, dy - sy);
  // A negative facing leaves both facings as the spawn set them.
  if (sprite >= 0) {
    u.facing = sprite;
    u.body_facing = facing_u16_from_delta(dx - sx, dy - sy);
  }
  return plane;
}

// Lets one jumper out and reports whether it did. Cargo goes before the counted drops. A landing
// cell that is refused leaves cargo and count untouched, so the same jump can be tried again
// later.
bool World::an_para_jump(int plane) {
  if (!valid_unit(plane)) return false;
  const Unit& pl = units_[static_cast<std::size_t>(plane)];
  const bool from_cargo = !pl.cargo.empty();
  if (!from_cargo && pl.air_naval.drops_left <= 0) return false;
  const int passenger = from_cargo ? pl.cargo.front() : -1;
  // n is what remains after this jump, and its parity selects the side. With 4 drops left n is 3
  // and the jumper goes a quarter turn to the negative side; the next has n = 2 and goes to the
  // other.
  const int n = from_cargo ? static_cast<int>(pl.cargo.size()) - 1 : pl.air_naval.drops_left - 1;
  double jx = pl.pos_x, jy = pl.pos_y;
  step_along_facing(jx, jy, pl.body_facing + (n % 2 == 0 ? kJumpTurn : -kJumpTurn), kJumpOffset);
  const int x = paradrop_round(jx), y = paradrop_round(jy);
  if (!on_map(x, y) || !walkable(x, y) || building_at_cell(x, y) >= 0 || !cell_in_playfield(x, y))
    return false;

  const std::size_t c = occ_.cell_index(x, y);
  // Counted drops are treated as infantry without a check, as no unit exists yet; a passenger is
  // looked up.
  const bool infantry = !from_cargo || (valid_unit(passenger) &&
                                        units_[static_cast<std::size_t>(passenger)].infantry);
  int spot = 0;
  if (!occ_.spots.empty() && infantry) {
    // Infantry may share the cell with others in its spots, but not with a unit holding the whole
    // cell, on the ground or on the deck.
    if (occ_.holder[c] != Occupancy::kEmpty) return false;
    if (!occ_.deck_holder.empty() && occ_.deck_holder[c] != Occupancy::kEmpty) return false;
    // A counted trooper has no index yet, so the present number of units is used to choose its
    // order of spots.
    const int jumper = from_cargo ? passenger : static_cast<int>(units_.size());
    spot = choose_spot(occ_, c, paradrop_round((jx - x) * kLeptonsPerCell),
                       paradrop_round((jy - y) * kLeptonsPerCell), jumper);
    if (spot == 0) return false;
  } else if (occ_.at(x, y) >= 0) {
    return false;
  }

  // House, height and deck are read before the spawn below: if that grows units_ and its storage
  // moves, pl no longer refers to the plane. Later steps index units_ afresh for the same reason.
  const int house = pl.house;
  const double fall = std::max(pl.altitude, 1.0);
  const bool deck = high_bridge_cell(x, y) && !high_bridge_destroyed(x, y);
  int jumper = passenger;
  if (!from_cargo) {
    jumper = an_spawn(units_[static_cast<std::size_t>(plane)].air_naval.drop_type, house, x, y);
    if (jumper < 0) return false;
    if (spot != 0) place_in_spot(jumper, spot);
  } else {
    std::vector<std::int32_t>& cargo = units_[static_cast<std::size_t>(plane)].cargo;
    // The passenger leaves the list before its index is checked, so an invalid entry is discarded
    // instead of blocking those behind it on every attempt.
    cargo.erase(cargo.begin());
    if (!valid_unit(passenger)) return false;
    Unit& u = units_[static_cast<std::size_t>(passenger)];
    u.cell_x = x;
    u.cell_y = y;
    u.pos_x = x;
    u.pos_y = y;
    u.height = cell_level(x, y);
    occ_.set(x, y, passenger, 0);
    if (spot != 0) place_in_spot(passenger, spot);
  }
  Unit& j = units_[static_cast<std::size_t>(jumper)];
  j.anchor_x = x;
  j.anchor_y = y;
  if (deck) j.on_deck = 1;
  j.carrier = kParachuteCarrier;
  j.air_naval.chute_height = fall;
  Unit& after = units_[static_cast<std::size_t>(plane)];
  // Only counted drops use up drops_left; a passenger has already been taken out of the cargo
  // list.
  if (!from_cargo) --after.air_naval.drops_left;
  after.air_naval.drop_approach = 5;
  an_event(SwEventKind::Dropped, house, SuperweaponType::ParaDrop, x, y, -1, -1);
  return true;
}

void World::para_start(int unit, double height) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.carrier = kParachuteCarrier;
  // The floor of 1 matches the one in an_para_jump, so a fall never starts at height zero or
  // below.
  u.air_naval.chute_height = std::max(height, 1.0);
}

}  // namespace qv7engine

// The pieces of the base-defence step that its files share: one defence's view of the frame,
// its target tests, the charged shots of delayed-fire and prism towers, and the shot itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/cell_distance.h"
#include "engine/world/unit.h"
#include "engine/world/weapon.h"

namespace qv7engine {

class World;

inline constexpr double kDefenseFireFlash = 0.4;  // seconds a shot or support shows

// One defence as the frame sees it after its offline tests.
struct DefenseView {
  int index = -1;
  int owner = 0;
  const BuildingTypeDef* type = nullptr;
  int overpowered = 0;
  bool w5 = false;                      // the feature block is on
  double cx = 0, cy = 0;                // foundation centre in cells
  std::int32_t ax = 0, ay = 0, az = 0;  // aim point in leptons
};

// The caller passes a valid building with a valid type.
DefenseView defense_view(const World& w, int building);

// Slot 0 or 1 of a type; null for any other index.
const WeaponSlot* defense_slot(const BuildingTypeDef& t, int slot);

// Whether a structure's power state is its owner's: a consumer that needs power and has at
// most one unit overpowering it.
bool power_follows_owner(const BuildingTypeDef& t, const Building& b);

// Targets. A unit index is tested for validity; -1 means none.
bool defense_unit_legal(const World& w, int owner, const Unit& u);
int defense_unit_slot(const DefenseView& d, const Unit& u);
bool defense_unit_fits(const World& w, const DefenseView& d, int unit);
// Where the units stood as the defences' turn began, in the leptons of the reach test, so that
// the scans of every defence pass over far units without reading their records. Units do not
// move while the defences fire; a unit added since is read from its record.
struct DefenseUnitSpots {
  std::vector<double> x, y;
  std::vector<std::uint8_t> alive;  // 0: dead for good, never a target
  // The units not dead for good by squares of kSquareLeptons of their spot (those beyond the
  // map in its edge squares), each list ascending; a unit with a spot that is no number is
  // listed in `anywhere` instead. Empty squares: the scans walk every unit.
  static constexpr double kSquareLeptons = 8 * 256.0;
  int squares_w = 0;
  int squares_h = 0;
  std::vector<std::vector<std::int32_t>> squares;
  std::vector<std::int32_t> anywhere;
};
DefenseUnitSpots defense_unit_spots(const World& w);
// The same spots made in s, whose lists keep their storage for the next.
void fill_defense_unit_spots(const World& w, DefenseUnitSpots& s);
int defense_acquire_unit(const World& w, const DefenseView& d, int current,
                         const DefenseUnitSpots* spots = nullptr);
int defense_building_slot(const World& w, const DefenseView& d, const Building& t);
bool defense_building_fits(const World& w, const DefenseView& d, int building);
// The structures by squares of kSquareLeptons of the centre of their foundation (those beyond
// the map in its edge squares), each list ascending, with the largest slack of the reach test
// any of them has; made for the first `count` structures, a structure added since is walked on
// its own. Structures do not move while the defences fire.
struct DefenseBuildingSpots {
  static constexpr double kSquareLeptons = 8 * 256.0;
  int squares_w = 0;
  int squares_h = 0;
  std::size_t count = 0;
  double max_slack = 0;
  std::vector<std::vector<std::int32_t>> squares;
};
// The squares made in s, whose lists keep their storage for the next.
void fill_defense_building_spots(const World& w, DefenseBuildingSpots& s);
int defense_acquire_building(const World& w, const DefenseView& d, int current,
                             const DefenseBuildingSpots* spots = nullptr);

// The charge of a delayed shot or a prism support; the caller ends the defence's turn.
void defense_charge_tick(World& w, int building);
// A prism tower with a unit target and no rearm left recruits a supporter or starts charging.
void defense_prism_start(World& w, const DefenseView& d);
// One shot of a slot at a unit (target_building -1) or at a structure (target_unit -1).
void defense_fire(World& w, int building, int slot, int target_unit, int target_building);

}  // namespace qv7engine

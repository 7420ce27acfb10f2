// The stages of one combat pass that act on one unit's target, and the state they share.
#pragma once

#include <vector>

#include "engine/world/building.h"
#include "engine/world/combat_acquire.h"
#include "engine/world/combat_fire.h"
#include "engine/world/combat_standoff.h"
#include "engine/world/occupancy.h"
#include "engine/world/random.h"
#include "engine/world/unit.h"
#include "engine/world/veterancy.h"

namespace qv7engine {

class World;

struct CombatPass {
  const World& w;
  std::vector<Unit>& units;
  std::vector<Building>& buildings;
  Occupancy& occ;
  std::vector<ProjectileLaunch>* launches;
  ProjRng* rng;
  std::vector<MoveRequest>& moves;
  CellClaims claims;
};

inline constexpr double kFirePoseSeconds = 0.4;

// The veterancy rules weapon activation uses: the World's while veterancy is on.
const VeterancyRules* active_vet_rules(const World& w);

// Distance in leptons from the unit's position to a lepton point.
double lepton_distance(const Unit& u, double x, double y);

// A vehicle that has to turn toward its target first: true while it still needs to.
bool turning_to_aim(const Unit& u, double dx, double dy);

// Whether the unit's route ends in cell (x, y).
bool route_ends_at(const Unit& u, int x, int y);

// The building target: false when it is gone and the turn goes on to the ground target.
bool attack_building_target(CombatPass& p, int i);

// The target unit, in range or out of it: crushing, firing, chasing. `slot`: the weapon slot
// acquire_target chose for this target, or kSlotNotChosen.
void attack_unit_target(CombatPass& p, int i, int slot = kSlotNotChosen);

}  // namespace qv7engine

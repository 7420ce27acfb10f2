// The movement step: every frame each ground unit turns, claims its next cell, drives a
// track, walks or hovers into it and lets go of the cell it left; blocked units wait, ask
// friends to make way or re-plan. Deterministic: table maths, truncation through ftol and
// units handled in index order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/world/anim_seq.h"
#include "engine/world/cellxy.h"
#include "engine/world/inf_anim.h"
#include "engine/world/live_units.h"
#include "engine/world/occupancy.h"
#include "engine/world/ore_field.h"
#include "engine/world/pathfind.h"
#include "engine/world/unit.h"
#include "engine/world/unit_loco.h"

namespace qv7engine {

class UnitCellIndex;

class World;

// What the movement step knows of the map and rules this frame; rebuilt every frame.
struct MoveSpeedCtx {
  bool armed = false;
  const std::vector<std::uint8_t>* speed_land = nullptr;
  const std::vector<std::int16_t>* bridge_overlay = nullptr;
  const std::vector<std::uint8_t>* levels = nullptr;  // each byte a signed level
  float land_speed[12][8] = {};
  double tracked_uphill = 1.0;
  double wheeled_uphill = 1.0;
  double tracked_downhill = 1.0;
  double wheeled_downhill = 1.0;
  double condition_red = 0.25;
  const OreField* ore = nullptr;
  const std::vector<std::uint8_t>* ramps = nullptr;
  // Units the step asks to scatter; the caller sorts the list and orders them.
  std::vector<std::int32_t>* scatter_requests = nullptr;
  LocoRules rules;
  const std::map<std::string, InfTable>* inf_tables = nullptr;
  const World* world = nullptr;
};

// Layered terrain of the three movement domains and the gate cells open to each house.
struct StepTerrain {
  PathTerrain land;
  PathTerrain amphib;
  PathTerrain water;
  std::vector<std::vector<std::int32_t>> open_gates;  // per house, ascending cells
};

// The context of a World for this frame, as the World step builds it.
MoveSpeedCtx move_speed_ctx(const World& world, std::vector<std::int32_t>* scatter_requests);

// `cells`, when given, holds the units by cell the step lists and keeps current as it moves
// them: at the end it lists every living unit where it stands.
void step_units(std::vector<Unit>& units, const std::vector<std::uint8_t>& land,
                const std::vector<std::uint8_t>& water, int width, int height, Occupancy& occ,
                double dt, double default_speed, const AnimSeqMap& anims,
                const std::vector<std::uint8_t>* amphib, MoveSpeedCtx* ctx,
                const std::vector<std::uint8_t>* wall_leak,
                const std::vector<std::uint8_t>* crush_grid,
                const std::vector<std::uint8_t>* crush_leak, const StepTerrain* terrain,
                const LiveUnits* live = nullptr, UnitCellIndex* cells = nullptr);

// 0 drive, 1 walk, 2 hover, 3 ship.
int unit_loco_kind(const Unit& u);
bool loco_is_track(const Unit& u);
// Whether a cell of the path after its first is held by a unit other than i.
bool path_meets_units(const std::vector<Cellxy>& path, const Occupancy& occ, int i);

}  // namespace qv7engine

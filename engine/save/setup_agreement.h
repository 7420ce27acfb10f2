// The match set-up of a save (its CONF record) against the match it builds and the World record
// read over that match: a set-up out of range would build a match no page of this program sets
// up, and one with more slots than the World has houses would have the scene follow houses the
// World lacks.
#pragma once

#include <string>

#include "engine/world/skirmish_config.h"
#include "engine/world/world.h"

namespace qv7engine::save {

// Empty when every checked field of the set-up lies in the range the match builders use, else
// the first one that does not ("slot 2 difficulty 1000000, not 0 to 2").
std::string setup_range_fault(const SkirmishConfig& cfg);
// Empty when the set-up is in range and the loaded World has a house for each of its slots, else
// the first disagreement ("9 slots against 4 houses").
std::string setup_world_fault(const SkirmishConfig& cfg, const World& w);

}  // namespace qv7engine::save

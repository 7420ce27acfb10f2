// The TRIG section: the trigger engine's run-time state, in the order the sync hash folds it.
#pragma once

#include "engine/save/archive.h"
#include "engine/scenario/map_trigger_system.h"

namespace qv7engine::save {

template <class A>
void fields(A& ar, MapTriggerSystem::Trig& t);
template <class A>
void fields(A& ar, MapTriggerSystem::Tag& t);
template <class A>
void fields(A& ar, MapTriggerSystem& t);

Bytes save_triggers(const MapTriggerSystem& triggers);
// Reads TRIG bytes into an engine built for the same map; true only when every byte was read and
// every stored index fits that map. On false the engine is left as it was.
bool load_triggers(MapTriggerSystem& triggers, const Bytes& bytes);

}  // namespace qv7engine::save

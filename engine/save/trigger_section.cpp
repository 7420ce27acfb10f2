/*
 * Lists the trigger state once for saving, loading and hashing, so reordering a list changes both
 * the section and the sync hash. Loading works on a copy that replaces the live engine as its last
 * step.
 */
#include "engine/save/trigger_section.h"

#include "engine/save/record_fields.h"

namespace qv7engine::save {

// The trigger state's own order: the enabled flag travels last.
QV7_SAVE_FIELDS(MapTriggerSystem::Trig, 7);
template <class A>
void fields(A& ar, MapTriggerSystem::Trig& t) {
  io_fields(ar, t.trigger, t.house, t.done, t.timer_start, t.timer_length, t.latched, t.enabled);
}

QV7_SAVE_FIELDS(MapTriggerSystem::Tag, 6);
template <class A>
void fields(A& ar, MapTriggerSystem::Tag& t) {
  io_fields(ar, t.type, t.trigs, t.objects, t.destroyed, t.busy, t.fired);
}

// Every member but the map data; the mission timer's text travels last.
template <class A>
void fields(A& ar, MapTriggerSystem& t) {
  io_fields(ar, t.difficulty_, t.seed_, t.frame_, t.globals_, t.locals_, t.vars_changed_, t.timer_start_,
            t.timer_length_, t.outcome_, t.instances_, t.instance_of_, t.map_tags_, t.logic_tags_,
            t.house_tags_, t.event_house_, t.event_base_, t.house_flags_, t.log_, t.fires_, t.logic_fires_,
            t.house_fires_, t.variable_fires_, t.current_event_, t.force_depth_, t.current_trigger_,
            t.campaign_mode_, t.consumed_, t.timer_text_);
}

// sync_hash.cpp sees just the declarations of these templates, so the instances it uses have to
// come from here.
QV7_SAVE_INSTANTIATE(MapTriggerSystem::Trig);
QV7_SAVE_INSTANTIATE(MapTriggerSystem::Tag);
QV7_SAVE_INSTANTIATE(MapTriggerSystem);

Bytes save_triggers(const MapTriggerSystem& triggers) { return to_bytes(triggers); }

bool load_triggers(MapTriggerSystem& triggers, const Bytes& bytes) {
  // Starts from the live engine because the map data is not in the bytes, and fits_map needs it to
  // judge the indices.
  MapTriggerSystem loaded = triggers;
  // The order matters: fits_map runs on state that has parsed completely.
  if (!from_bytes(bytes, loaded) || !loaded.fits_map()) return false;
  triggers = std::move(loaded);
  return true;
}

}  // namespace qv7engine::save

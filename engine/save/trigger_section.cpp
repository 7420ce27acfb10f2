#include "engine/save/trigger_section.h"

#include "engine/save/record_fields.h"

namespace qv7engine::save {

// The trigger state's own order: the enabled flag travels last.
QV7_SAVE_FIELDS(MapTriggerSystem::Trig, 7);
template <class A>
void fields(A& ar, MapTriggerSystem::Trig& t) {
  io_fields(ar, t.type, t.event_value, t.fired, t.timer_start, t.timer_length, t.occurred,
            t.enabled);
}

QV7_SAVE_FIELDS(MapTriggerSystem::Tag, 6);
template <class A>
void fields(A& ar, MapTriggerSystem::Tag& t) {
  io_fields(ar, t.type, t.trigs, t.attach_count, t.destroyed, t.busy, t.has_fired);
}

QV7_SAVE_FIELDS(MapTriggerSystem, 28);
template <class A>
void fields(A& ar, MapTriggerSystem& t) {
  io_fields(ar, t.difficulty, t.rand_state, t.frame, t.globals, t.locals, t.variable_changed,
            t.mission_timer_start, t.mission_timer_length, t.outcome, t.tags, t.tag_instance,
            t.watched, t.logic_instances, t.house_instances, t.event_values, t.first_event,
            t.house_flags, t.log, t.firings, t.logic_firings, t.house_firings,
            t.variable_firings, t.raising_event, t.firing_depth, t.firing_trigger,
            t.campaign_mode, t.deferred_fire, t.timer_text);
}

QV7_SAVE_INSTANTIATE(MapTriggerSystem::Trig);
QV7_SAVE_INSTANTIATE(MapTriggerSystem::Tag);
QV7_SAVE_INSTANTIATE(MapTriggerSystem);

Bytes save_triggers(const MapTriggerSystem& triggers) { return to_bytes(triggers); }

bool load_triggers(MapTriggerSystem& triggers, const Bytes& bytes) {
  return from_bytes(bytes, triggers);
}

}  // namespace qv7engine::save

// Raising an event on a tag instance and deciding which of its trigger states fire.
#include <algorithm>
#include <cstdint>

#include "assets/ini_text.h"
#include "engine/scenario/map_trigger_system.h"

namespace qv7engine {

namespace {

// Within five cells, in leptons squared.
constexpr std::int64_t kNearWaypointLeptonsSquared = 1280LL * 1280LL;
// Scales a distance in cells to leptons, so the limit above is 1280 / 256 = 5 cells.
constexpr std::int64_t kNearWaypointLeptonsPerCell = 256;

// Events that stay counted as occurred once the latch flag is up.
constexpr bool trigger_event_latches(int id) {
  switch (id) {
    case 2: case 3: case 4: case 7: case 18: case 19: case 20: case 21: case 22: case 23: case 24:
    case 25: case 26: case 29: case 33: case 34: case 35: case 38: case 39: case 40: case 41:
    case 42: case 43: case 48: case 49: case 50: case 53: case 54:
      return true;
    default:
      return false;
  }
}

// Events 27 and 28 test a global variable, 36 and 37 a local one. raise() uses this to count the
// fires they cause in variable_fires_.
constexpr bool trigger_event_is_variable(int id) { return id == 27 || id == 28 || id == 36 || id == 37; }

bool trigger_event_index_ok(int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

// Bit mask saying where an event has to be polled. MapTriggerSystem::start() tests 4 for the map
// list, 8 for the house list and 16 for the logic list, after combining the masks along a tag's
// chain. Event 8 sets all five bits, so its tag qualifies for all three lists; an unlisted id adds
// nothing.
int map_event_flags(int id) {
  switch (id) {
    case 0: case 1: case 4:
      return 1 | 2;
    case 2: case 6: case 7: case 29: case 33: case 34: case 35: case 38: case 39: case 40: case 41:
    case 42: case 43: case 44: case 48: case 49:
      return 2;
    case 3: case 5: case 9: case 10: case 11: case 12: case 15: case 16: case 17: case 18: case 19:
    case 20: case 21: case 22: case 30: case 32: case 52: case 55: case 56: case 57: case 58:
      return 8;
    case 8:
      return 1 | 2 | 4 | 8 | 16;
    case 13: case 14: case 23: case 27: case 28: case 36: case 37: case 45: case 46: case 47: case 50:
    case 51: case 60: case 61:
      return 16;
    case 24:
      return 1 | 4;
    case 25: case 26: case 31: case 53: case 54: case 59:
      return 1;
    default:
      return 0;
  }
}

// Combined with the event masks in chain_flags(). Bit 2 is not among those start() sorts by, so an
// action does not put its tag on a polled list by itself.
int map_action_flags(int id) {
  switch (id) {
    case 14: case 32: case 60: case 61: case 62: case 91: case 111:
      return 2;
    default:
      return 0;
  }
}

// Gives -1 for a bad trigger index, an unset house and a house that is not in the match alike.
// has_occurred() reads that -1 as "no house", which makes several of its conditions pass.
int MapTriggerSystem::trigger_house(int trigger, const TriggerHost& host) const {
  if (!trigger_event_index_ok(trigger, data_->triggers.size())) return -1;
  const int h = data_->triggers[static_cast<std::size_t>(trigger)].house;
  return h >= 0 && host.house_exists(h) ? h : -1;
}

// Shared test for events caused by an object. A value of -1 accepts an object of any house, while
// another value must name an existing house that equals the object's. On success it records the
// house for register_event() and raises the latch flag.
bool MapTriggerSystem::entry_rule(int trigger, int position, int value, bool& latch, const RaiseContext& ctx,
                                  const TriggerHost& host) {
  const bool holds = value == -1 ? ctx.has_object
                                 : host.house_exists(value) && ctx.has_object && ctx.house == value;
  if (!holds) return false;
  // event_house_ is one flat array over the events of all triggers. With two events in trigger 0
  // and three in trigger 1, the bases are 0 and 2, so position 2 of trigger 1 is slot 4.
  const std::size_t slot =
      static_cast<std::size_t>(event_base_[static_cast<std::size_t>(trigger)]) + static_cast<std::size_t>(position);
  if (slot < event_house_.size()) event_house_[slot] = ctx.house;
  latch = true;
  return true;
}

// Decides whether one event of a trigger holds now. Some ids need to be the raised event, while
// others test the current game state whatever was raised, so a trigger mixing both kinds can
// complete on one raise. house is the trigger's house or -1, and latch belongs to the whole
// register_event() pass, so it is set here but not cleared.
bool MapTriggerSystem::has_occurred(int trigger, int position, int raised, int house, const Trig& state,
                                    bool& latch, const RaiseContext& ctx, const TriggerHost& host) {
  const MapEvent& event = data_->triggers[static_cast<std::size_t>(trigger)].events[static_cast<std::size_t>(position)];
  const int d = event.id;
  const int v = event.value;
  const bool is_raised = raised == d;
  // A house test on v: a house that is not in the match counts as beaten.
  const auto house_test = [&](auto condition) { return v < 0 || !host.house_exists(v) || condition(); };
  // Without a house the condition passes but does not latch. Callers test house >= 0 before asking
  // the host, because the argument is evaluated before this lambda runs.
  const auto latch_when = [&](bool holds) {
    if (house >= 0 && holds) latch = true;
    return house < 0 || holds;
  };
  // A start of -1 means a stopped timer, which counts as run out when its length is 0. A running
  // timer of 10 seconds has length 150; started at frame 30, it runs out at frame 180.
  const auto timer_ran_out = [&] {
    if (state.timer_start == -1) return state.timer_length == 0;
    return frame_ - state.timer_start >= state.timer_length;
  };
  switch (d) {
    // These ids do not occur through this test, so a trigger listing one of them is held back
    // unless the event's bit is already latched.
    case 0: case 3: case 18: case 35: case 45: case 46:
      return false;
    case 1: case 24: case 25: case 26: case 59:
      return is_raised && entry_rule(trigger, position, v, latch, ctx, host);
    case 2: case 4: case 6: case 7: case 29: case 31: case 33: case 38: case 39: case 40: case 41: case 42:
    case 43: case 48: case 49: case 50:
      return is_raised;
    case 5:
      return v >= 0 && host.house_discovered(v);
    case 8:
      return true;
    case 9:
      return house_test([&] { return host.house_vehicles(v) <= 0 && host.house_infantry(v) <= 0; });
    case 10:
      return house_test([&] { return host.house_buildings(v) <= 0; });
    case 11:
      return house_test([&] {
        return host.house_buildings(v) <= 0 && host.house_vehicles(v) <= 0 && host.house_infantry(v) <= 0;
      });
    case 12:
      return house < 0 || host.house_credits(house) >= v;
    // Not tied to the raised id: a timer that has run out satisfies this event during a raise of
    // something else too.
    case 13: case 51:
      return timer_ran_out();
    // Needs the mission timer to be running, which is why tick() raises this event before it sets
    // timer_start_ to -1.
    case 14:
      return timer_start_ != -1 && frame_ - timer_start_ >= timer_length_;
    case 15:
      return house < 0 || host.house_destroyed_buildings(house) >= v;
    case 16:
      return house < 0 || host.house_destroyed_units(house) >= v;
    case 17:
      return house < 0 || host.house_buildings(house) <= 0 || !host.house_has_factory(house);
    // d - 19 turns ids 19, 20 and 21 into the host's kinds 0, 1 and 2. Event 22 asks for kind 3
    // and, unlike these, must also be the raised event.
    case 19: case 20: case 21:
      return latch_when(house >= 0 && host.house_last_built(house, d - 19) == v);
    case 22:
      return is_raised && latch_when(house >= 0 && host.house_last_built(house, 3) == v);
    case 23:
      if (!is_raised || !host.team_left_map(event.text)) return false;
      latch = true;
      return true;
    case 27:
      return global(v);
    case 28:
      return !global(v);
    case 30:
      return house_test([&] { return host.house_power_ratio(v) < 1.0; });
    case 32:
      return latch_when(house >= 0 && host.house_building_type_count(house, v) != 0);
    case 34: {
      int wx = 0;
      int wy = 0;
      if (!is_raised || !ctx.has_object || ctx.x < 0 || !host.waypoint_cell(v, wx, wy)) return false;
      // Widened to 64 bits before squaring. An object 3 cells across and 4 down gives 768 and
      // 1024, whose squares sum to exactly 1280 squared, so the edge of the circle still counts.
      const std::int64_t dx = (static_cast<std::int64_t>(ctx.x) - wx) * kNearWaypointLeptonsPerCell;
      const std::int64_t dy = (static_cast<std::int64_t>(ctx.y) - wy) * kNearWaypointLeptonsPerCell;
      return dx * dx + dy * dy <= kNearWaypointLeptonsSquared;
    }
    case 36:
      return local(v);
    case 37:
      return !local(v);
    case 44:
      return is_raised && ctx.other_house >= 0 && ctx.other_house == v;
    // The value is in seconds at 15 frames each: 60 holds from frame 900 onward.
    case 47:
      return v <= frame_ / 15;
    case 52:
      return house < 0 || host.house_credits(house) <= v;
    case 53:
      return is_raised && v != -1 && host.house_exists(v) && ctx.disguise_house >= 0 && ctx.disguise_house == v;
    case 54:
      return is_raised && v != -1 && !ctx.disguise_type.empty() &&
             qv7assets::iequals(host.infantry_type_id(v), ctx.disguise_type);
    case 55:
      return house_test([&] { return host.house_naval_units(v) <= 0; });
    case 56:
      return house_test([&] { return host.house_vehicles(v) <= host.house_naval_units(v) && host.house_infantry(v) <= 0; });
    case 57:
      return latch_when(house >= 0 && host.house_building_type_count(house, v) == 0);
    case 58:
      return house_test([&] { return host.house_power_ratio(v) >= 1.0; });
    case 60: {
      const int n = host.techno_count(event.text);
      return n >= 0 && host.techno_count(std::string()) > 0 && n >= v;
    }
    case 61:
      return host.techno_count(event.text) == 0;
    default:
      // An id below 0 or above 61 counts as occurred, so an unknown event does not block the rest
      // of its trigger.
      return d < 0 || d >= 62;
  }
}

// Reports whether every event of the trigger has occurred, either now or through a latched bit.
// The loop does not stop at the first miss, because later events still have to be tested so they
// can latch and record a house. A trigger with no events passes on the first raise that reaches it
// while enabled and not done.
bool MapTriggerSystem::register_event(Trig& state, int event_id, bool persistent, const RaiseContext& ctx,
                                      const TriggerHost& host) {
  if (!state.enabled || state.done) return false;
  const int t = state.trigger;
  const int house = trigger_house(t, host);
  bool latch = persistent;
  bool all = true;
  const std::vector<MapEvent>& events = data_->triggers[static_cast<std::size_t>(t)].events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::uint32_t bit = 1u << (i % 32);
    const bool occurred =
        (state.latched & bit) != 0 || has_occurred(t, static_cast<int>(i), event_id, house, state, latch, ctx, host);
    if (!occurred) {
      all = false;
      continue;
    }
    // The house stored by entry_rule(), or -1. When several events recorded one, the last in list
    // order becomes the state's house.
    const std::int32_t recorded = event_house_[static_cast<std::size_t>(event_base_[static_cast<std::size_t>(t)]) + i];
    if (recorded >= 0) state.house = recorded;
    if (latch && trigger_event_latches(events[i].id)) state.latched |= bit;
  }
  if (!all) return false;
  // Restarts the trigger's delays for the next round, but not before every event has occurred, so
  // a partial match leaves running timers alone.
  if (latch) reset_timers(state);
  return true;
}

// Offers one event to each trigger state of an instance and fires those that are complete.
// Persistence decides the rest: 0 fires once, 1 fires once for the last attached object, 2 can
// fire again and again. Returns whether something fired. A bad index, a destroyed instance or one
// already being raised gives false.
bool MapTriggerSystem::raise(int instance, int event_id, const RaiseContext& ctx, TriggerHost& host) {
  if (!trigger_event_index_ok(instance, instances_.size())) return false;
  const std::size_t n = static_cast<std::size_t>(instance);
  if (instances_[n].destroyed || instances_[n].busy) return false;
  // Blocks re-entry: if an action leads back to this instance, the inner raise() returns at once.
  // Each exit below has to clear the flag, or the instance would stay deaf from then on.
  instances_[n].busy = true;
  if (instances_[n].trigs.empty()) {
    instances_[n].busy = false;
    return false;
  }
  // Saved and put back so that a nested raise on another instance leaves the outer raise's event
  // id intact.
  const std::int32_t saved_event = current_event_;
  current_event_ = event_id;
  const bool variable = trigger_event_is_variable(event_id);
  const int type = instances_[n].type;
  const int persistence =
      trigger_event_index_ok(type, data_->tags.size()) ? data_->tags[static_cast<std::size_t>(type)].persistence : 0;
  bool fired = false;
  const auto fire_once = [&](std::size_t j) {
    // The instance is looked up by index at each use because get_instance() appends to instances_,
    // and growth can move its elements.
    fire_actions(instances_[n].trigs[j], host);
    if (variable) count_fires(variable_fires_, 1);
    instances_[n].trigs[j].done = true;
    fired = true;
  };
  for (std::size_t j = 0; j < instances_[n].trigs.size(); ++j) {
    if (persistence == 0 || persistence == 1) {
      if (!register_event(instances_[n].trigs[j], event_id, false, ctx, host)) continue;
      // With persistence 1 and three attached objects in campaign mode, the first two completed
      // raises lower the count to 2 and then 1 and mark the event consumed; the third finds 1 and
      // fires.
      if (persistence == 0 || instances_[n].objects == 1) {
        fire_once(j);
      } else if (campaign_mode_) {
        if (instances_[n].objects > 0) --instances_[n].objects;
        consumed_ = true;
        break;
      }
    } else if (register_event(instances_[n].trigs[j], event_id, persistence == 2, ctx, host) &&
               persistence == 2) {
      fire_actions(instances_[n].trigs[j], host);
      if (variable) count_fires(variable_fires_, 1);
      fired = true;
    }
  }
  current_event_ = saved_event;
  instances_[n].busy = false;
  // Just a mark: remove_fired_instances() retires the instance at the end of the tick, when the
  // polled lists are no longer being walked.
  if ((persistence == 0 || persistence == 1) && fired) instances_[n].fired = true;
  return fired;
}

// Builds the tag's instance if it has none yet, unlike raise_object() and raise_cell(). A bad tag
// becomes -1, which raise() rejects.
bool MapTriggerSystem::raise_tag(int tag, int event_id, const RaiseContext& ctx, TriggerHost& host) {
  return raise(get_instance(tag), event_id, ctx, host);
}

// Raises an event for an object carrying a tag and tells the caller how the tag fared. gone means
// there is no live instance, either beforehand or as a result of this raise.
RaiseResult MapTriggerSystem::raise_object(int tag, int event_id, const RaiseContext& ctx, TriggerHost& host) {
  RaiseResult result;
  const auto live_instance = [&] {
    if (!trigger_event_index_ok(tag, data_->tags.size())) return false;
    const int n = instance_of_[static_cast<std::size_t>(tag)];
    return n >= 0 && !instances_[static_cast<std::size_t>(n)].destroyed && !instances_[static_cast<std::size_t>(n)].fired;
  };
  if (!live_instance()) {
    result.gone = true;
    return result;
  }
  // raise() reports consumption through this member and not its return value, so it is cleared
  // beforehand to drop an old result and afterwards to leave none behind.
  consumed_ = false;
  result.fired = raise(instance_of_[static_cast<std::size_t>(tag)], event_id, ctx, host);
  result.consumed = consumed_;
  consumed_ = false;
  result.gone = !live_instance();
  return result;
}

bool MapTriggerSystem::raise_cell(int x, int y, int event_id, const RaiseContext& ctx, TriggerHost& host) {
  const auto cell = std::find_if(data_->cell_tags.begin(), data_->cell_tags.end(),
                                 [x, y](const MapCellTag& c) { return c.x == x && c.y == y; });
  if (cell == data_->cell_tags.end() || !trigger_event_index_ok(cell->tag, instance_of_.size())) return false;
  const int n = instance_of_[static_cast<std::size_t>(cell->tag)];
  return n >= 0 && raise(n, event_id, ctx, host);
}

bool MapTriggerSystem::raise_logic(int event_id, const RaiseContext& ctx, TriggerHost& host) {
  // Walks a copy, so changes to logic_tags_ during a raise do not disturb the loop.
  const std::vector<std::int32_t> polled = logic_tags_;
  bool any = false;
  for (std::int32_t n : polled) {
    if (!trigger_event_index_ok(n, instances_.size())) continue;
    const std::vector<Trig>& states = instances_[static_cast<std::size_t>(n)].trigs;
    // Instances that do not list the event are skipped. Many conditions ignore the raised id, so
    // raising it on them could complete triggers that have nothing to do with this event.
    const bool listens = std::any_of(states.begin(), states.end(), [&](const Trig& s) {
      const std::vector<MapEvent>& events = data_->triggers[static_cast<std::size_t>(s.trigger)].events;
      return std::any_of(events.begin(), events.end(), [event_id](const MapEvent& e) { return e.id == event_id; });
    });
    if (listens && raise(n, event_id, ctx, host)) any = true;
  }
  return any;
}

}  // namespace qv7engine

/*
 * Runs a map's triggers: it builds tag instances from the parsed data, polls them each frame and
 * keeps their timers, variables and log. start() is meant to come first, since it creates the
 * instances and fills the map, logic and house lists that tick() and raises work from. Those lists
 * hold indexes into instances_, where retired entries keep their place so that the other indexes
 * stay valid. Random delays come from one seeded generator, so the order of draws affects the
 * outcome. fits_map() checks that the state agrees with the map data before it is used for
 * indexing.
 */
#include "engine/scenario/map_trigger_system.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "assets/ini_text.h"

namespace qv7engine {

namespace {

// Timers count in trigger frames; the map gives seconds.
constexpr int kTriggerFramesPerSecond = 15;

// Event ids that tick() raises by itself; they must match the cases in has_occurred().
constexpr int kEventElapsed = 13;
constexpr int kEventMissionTimer = 14;
constexpr int kEventHousePoll = 8;
constexpr int kEventRandomDelay = 51;
constexpr int kEventGlobalSet = 27;
constexpr int kEventGlobalClear = 28;
constexpr int kEventLocalSet = 36;
constexpr int kEventLocalClear = 37;

// About two years of play; keeps the frame counter far from wrapping.
constexpr std::int32_t kMaxLoadedFrame = 1 << 30;

// The polling bits returned by map_event_flags(), which start() uses to pick the lists for a tag.
constexpr int kFlagMap = 4;
constexpr int kFlagHouse = 8;
constexpr int kFlagLogic = 16;

// Byte-wise running hash that xors in each byte and then multiplies, so the order of the input
// changes the result. word() splits numbers low byte first, which gives the same hash on machines
// of either byte order.
struct TriggerStateHasher {
  std::uint64_t h = 14695981039346656037ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  void word(std::uint64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    bytes(b, 8);
  }
  void num(std::int64_t v) { word(static_cast<std::uint64_t>(v)); }
};

bool trigger_system_index_ok(std::int32_t index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

bool trigger_system_list_ok(const std::vector<std::int32_t>& list, std::size_t size) {
  return std::all_of(list.begin(), list.end(),
                     [size](std::int32_t i) { return trigger_system_index_ok(i, size); });
}

}  // namespace

std::int32_t trigger_frames(std::int64_t seconds) {
  // Multiplied in 64 bits and then clamped: 10 seconds are 150 frames, while 200000000 seconds
  // would be 3000000000 and become INT32_MAX.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds * kTriggerFramesPerSecond, INT32_MIN, INT32_MAX));
}

// Keeps a pointer to data, which must outlive this object and keep its lists unchanged. Difficulty
// is forced into 0 to 2, as it indexes the triggers' difficulty slots. A zero seed is replaced
// because the shift-and-xor generator would return 0 forever from it.
MapTriggerSystem::MapTriggerSystem(const MapTriggerData& data, int difficulty, std::uint32_t seed)
    : data_(&data),
      difficulty_(difficulty == 1 ? 1 : difficulty >= 2 ? 2 : 0),
      seed_(seed == 0 ? kDefaultSeed : seed),
      instance_of_(data.tags.size(), -1),
      house_tags_(data.house_types.size()),
      house_flags_(data.house_types.size(), 0) {
  // Running totals: triggers with 2, 0 and 3 events get bases 0, 2 and 2, and event_house_ gets 5
  // slots. The -1 in each slot means that no house is recorded.
  event_base_.reserve(data.triggers.size());
  std::int32_t events = 0;
  for (const MapTriggerType& t : data.triggers) {
    event_base_.push_back(events);
    events += static_cast<std::int32_t>(t.events.size());
  }
  event_house_.assign(static_cast<std::size_t>(events), -1);
}

// Each call advances the shared seed, so an added, dropped or reordered call changes every later
// draw in a replay.
std::uint32_t MapTriggerSystem::next_random() {
  std::uint32_t x = seed_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  seed_ = x;
  return x;
}

int MapTriggerSystem::rand_inclusive(int n) {
  // Drawn before the range check, so a zero or negative n still uses up one number and the
  // sequence does not depend on n. The result lies in 0 to n, both included: n = 3 takes the
  // remainder by 4.
  const std::uint32_t x = next_random();
  if (n <= 0) return 0;
  return static_cast<int>(x % (static_cast<std::uint32_t>(n) + 1u));
}

// Restarts a state's delay from the current frame. A state has one timer, so with several timer
// events the last one in the list sets its length. Without a timer event nothing changes.
void MapTriggerSystem::reset_timers(Trig& state) {
  if (!trigger_system_index_ok(state.trigger, data_->triggers.size())) return;
  const std::vector<MapEvent>& events = data_->triggers[static_cast<std::size_t>(state.trigger)].events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const int v = events[i].value;
    if (events[i].id == kEventElapsed) {
      state.timer_length = trigger_frames(v);
    } else if (events[i].id == kEventRandomDelay) {
      const int r = rand_inclusive(v);
      // The delay runs from half the value to one and a half times it: for 10 seconds, r is 0 to
      // 10 and 5 is added, giving 5 to 15 seconds or 75 to 225 frames.
      state.timer_length = trigger_frames(static_cast<std::int64_t>(r) + v / 2);
    } else {
      continue;
    }
    state.timer_start = frame_;
    // Drops this event's latched bit, so register_event() tests the restarted timer and not the
    // old result.
    state.latched &= ~(1u << (i % 32));
  }
}

// Returns the tag's shared instance, building it on first use from the chain of linked triggers. A
// bad tag gives -1. May append to instances_, so references into that list do not survive the
// call.
int MapTriggerSystem::get_instance(int tag) {
  if (!trigger_system_index_ok(tag, data_->tags.size())) return -1;
  const std::size_t tag_index = static_cast<std::size_t>(tag);
  if (instance_of_[tag_index] >= 0) return instance_of_[tag_index];
  Tag instance;
  instance.type = tag;
  // Links can form a circle; the walk ends at the first trigger it meets again.
  std::vector<bool> visited(data_->triggers.size(), false);
  for (int t = data_->tags[tag_index].trigger;
       trigger_system_index_ok(t, data_->triggers.size()) && !visited[static_cast<std::size_t>(t)];) {
    visited[static_cast<std::size_t>(t)] = true;
    const MapTriggerType& type = data_->triggers[static_cast<std::size_t>(t)];
    Trig state;
    state.trigger = t;
    // Set before reset_timers(), which leaves the start alone for a trigger without timer events.
    state.timer_start = frame_;
    reset_timers(state);
    state.enabled = type.enabled && type.difficulty[static_cast<std::size_t>(difficulty_)];
    // Inserting at the front reverses the chain: links A to B to C are stored as C, B, A, the
    // order in which raise() tries them.
    instance.trigs.insert(instance.trigs.begin(), state);
    t = type.linked;
  }
  instances_.push_back(std::move(instance));
  instance_of_[tag_index] = static_cast<std::int32_t>(instances_.size() - 1);
  return instance_of_[tag_index];
}

// Counts one more object carrying the tag, creating the instance if needed. raise() compares this
// count with 1 to find the last object for persistence 1.
bool MapTriggerSystem::attach_tag(int tag) {
  if (!trigger_system_index_ok(tag, data_->tags.size())) return false;
  const int n = get_instance(tag);
  ++instances_[static_cast<std::size_t>(n)].objects;
  return true;
}

// Does not create an instance just to lower its count, and the count stops at 0.
void MapTriggerSystem::detach_tag(int tag) {
  if (!trigger_system_index_ok(tag, data_->tags.size())) return;
  const int n = instance_of_[static_cast<std::size_t>(tag)];
  if (n < 0) return;
  Tag& instance = instances_[static_cast<std::size_t>(n)];
  if (instance.objects > 0) --instance.objects;
}

// Returns true only for a real change. Writing the value already stored, or using an index out of
// range, neither restarts timers nor makes the next tick raise the variable events.
bool MapTriggerSystem::set_variable(std::vector<std::uint8_t>& vars, int index, bool value, bool is_global) {
  if (!trigger_system_index_ok(index, vars.size())) return false;
  const std::uint8_t v = value ? 1 : 0;
  if (vars[static_cast<std::size_t>(index)] == v) return false;
  vars[static_cast<std::size_t>(index)] = v;
  vars_changed_ = true;
  notify_variable(is_global, index);
  return true;
}

void MapTriggerSystem::set_global(int index, bool value) { set_variable(globals_, index, value, true); }

void MapTriggerSystem::set_local(int index, bool value) { set_variable(locals_, index, value, false); }

bool MapTriggerSystem::global(int index) const {
  return trigger_system_index_ok(index, globals_.size()) && globals_[static_cast<std::size_t>(index)] != 0;
}

bool MapTriggerSystem::local(int index) const {
  return trigger_system_index_ok(index, locals_.size()) && locals_[static_cast<std::size_t>(index)] != 0;
}

// Restarts the timers of live triggers that test this variable, for either value, so a delay
// combined with such an event counts from the latest change.
void MapTriggerSystem::notify_variable(bool is_global, int index) {
  const int set_id = is_global ? kEventGlobalSet : kEventLocalSet;
  const int clear_id = is_global ? kEventGlobalClear : kEventLocalClear;
  for (Tag& instance : instances_) {
    if (instance.destroyed) continue;
    for (Trig& state : instance.trigs) {
      if (!trigger_system_index_ok(state.trigger, data_->triggers.size())) continue;
      const std::vector<MapEvent>& events = data_->triggers[static_cast<std::size_t>(state.trigger)].events;
      if (std::any_of(events.begin(), events.end(), [&](const MapEvent& e) {
            return (e.id == set_id || e.id == clear_id) && e.value == index;
          })) {
        reset_timers(state);
      }
    }
  }
}

std::uint32_t MapTriggerSystem::house_flags(int house) const {
  return trigger_system_index_ok(house, house_flags_.size()) ? house_flags_[static_cast<std::size_t>(house)]
                                                             : 0u;
}

// Combines the polling bits of the events and actions along the whole chain, so one trigger is
// enough to get its tag polled. Expects a valid tag index, as it does not check it.
int MapTriggerSystem::chain_flags(int tag) const {
  int flags = 0;
  std::vector<bool> visited(data_->triggers.size(), false);
  for (int t = data_->tags[static_cast<std::size_t>(tag)].trigger;
       trigger_system_index_ok(t, data_->triggers.size()) && !visited[static_cast<std::size_t>(t)];) {
    visited[static_cast<std::size_t>(t)] = true;
    const MapTriggerType& type = data_->triggers[static_cast<std::size_t>(t)];
    for (const MapEvent& e : type.events) flags |= map_event_flags(e.id);
    for (const MapAction& a : type.actions) flags |= map_action_flags(a.id);
    t = type.linked;
  }
  return flags;
}

// A tag without an instance is not alive, and asking does not create one. An instance that has
// fired counts as dead even before the end-of-tick cleanup.
bool MapTriggerSystem::tag_alive(int tag) const {
  if (!trigger_system_index_ok(tag, data_->tags.size())) return false;
  const int n = instance_of_[static_cast<std::size_t>(tag)];
  if (n < 0) return false;
  const Tag& instance = instances_[static_cast<std::size_t>(n)];
  return !instance.destroyed && !instance.fired;
}

namespace {

// Walks a tag's linked chain from its first trigger, stopping at the first repeat.
template <class Fn>
bool trigger_system_chain_any(const MapTriggerData& data, int tag, Fn fn) {
  if (!trigger_system_index_ok(tag, data.tags.size())) return false;
  std::vector<bool> visited(data.triggers.size(), false);
  for (int t = data.tags[static_cast<std::size_t>(tag)].trigger;
       trigger_system_index_ok(t, data.triggers.size()) && !visited[static_cast<std::size_t>(t)];) {
    visited[static_cast<std::size_t>(t)] = true;
    if (fn(t)) return true;
    t = data.triggers[static_cast<std::size_t>(t)].linked;
  }
  return false;
}

}  // namespace

bool MapTriggerSystem::tag_has_trigger(int tag, int trigger) const {
  return trigger_system_chain_any(*data_, tag, [trigger](int t) { return t == trigger; });
}

// Answers from the map data and not from the live states, so it stays true after the trigger has
// fired or been disabled.
bool MapTriggerSystem::tag_waits_on(int tag, int event_id) const {
  return trigger_system_chain_any(*data_, tag, [&](int t) {
    const std::vector<MapEvent>& events = data_->triggers[static_cast<std::size_t>(t)].events;
    return std::any_of(events.begin(), events.end(), [event_id](const MapEvent& e) { return e.id == event_id; });
  });
}

bool MapTriggerSystem::cell_waits_on(int x, int y, int event_id) const {
  for (const MapCellTag& c : data_->cell_tags) {
    if (c.x == x && c.y == y) return tag_waits_on(c.tag, event_id);
  }
  return false;
}

// The first state of the trigger that is not done decides, even if other tags hold one with a
// different setting. With no such state the answer is false.
bool MapTriggerSystem::trigger_enabled(int trigger) const {
  for (const Tag& instance : instances_) {
    for (const Trig& state : instance.trigs) {
      if (state.trigger == trigger && !state.done) return state.enabled;
    }
  }
  return false;
}

// Also true for a trigger that has no state in any instance yet.
bool MapTriggerSystem::trigger_destroyed(int trigger) const {
  for (const Tag& instance : instances_) {
    for (const Trig& state : instance.trigs) {
      if (state.trigger == trigger && !state.done) return false;
    }
  }
  return true;
}

void MapTriggerSystem::start(TriggerHost& host) {
  std::fill(locals_.begin(), locals_.end(), 0);
  for (std::size_t i = 0; i < locals_.size() && i < data_->variable_init.size(); ++i) {
    locals_[i] = data_->variable_init[i];
  }
  std::fill(globals_.begin(), globals_.end(), 0);
  // Cell tags get their instances up front because raise_cell() does not create them. Instances
  // made here come first in instances_.
  for (const MapCellTag& c : data_->cell_tags) get_instance(c.tag);
  for (std::size_t i = 0; i < data_->tags.size(); ++i) {
    const int tag = static_cast<int>(i);
    const int flags = chain_flags(tag);
    if (flags & kFlagMap) map_tags_.push_back(get_instance(tag));
    if (flags & kFlagLogic) logic_tags_.push_back(get_instance(tag));
    if (flags & kFlagHouse) {
      const int n = get_instance(tag);
      // The tag is polled for the house of its first trigger only; houses of linked triggers are
      // not considered. A missing house leaves the tag off the list.
      const int first = data_->tags[i].trigger;
      const int h = first >= 0 ? data_->triggers[static_cast<std::size_t>(first)].house : -1;
      if (trigger_system_index_ok(h, house_tags_.size()) && host.house_exists(h)) {
        house_tags_[static_cast<std::size_t>(h)].push_back(n);
      }
    }
  }
  logf("f=%ld start tags=%d logic=%d map=%d", static_cast<long>(frame_), static_cast<int>(instances_.size()),
       static_cast<int>(logic_tags_.size()), static_cast<int>(map_tags_.size()));
}

// Advances the triggers by one frame: logic tags first, then the mission timer, then the house
// poll, then the cleanup of fired instances. Events in this tick see the old frame_, which goes up
// last.
void MapTriggerSystem::tick(TriggerHost& host) {
  const RaiseContext none;
  // Uses an index and reads the size each time, since logic_tags_ could change while a raise runs
  // its actions.
  for (std::size_t k = 0; k < logic_tags_.size(); ++k) {
    const int n = logic_tags_[k];
    const int before = fires_;
    bool fired = false;
    if (vars_changed_) {
      // Variable events are tried only after a change, and the first that fires ends the search
      // for this tag.
      for (int id : {kEventGlobalSet, kEventGlobalClear, kEventLocalSet, kEventLocalClear}) {
        if (raise(n, id, none, host)) {
          fired = true;
          break;
        }
      }
    }
    // If no variable event fired, the elapsed timer, the random delay and the mission timer are
    // tried in that order until one fires.
    if (!fired && !raise(n, kEventElapsed, none, host)) {
      const bool delay_fired = raise(n, kEventRandomDelay, none, host);
      if (!delay_fired && timer_start_ != -1 && (frame_ - timer_start_ >= timer_length_ || timer_length_ == 0)) {
        raise(n, kEventMissionTimer, none, host);
      }
    }
    count_fires(logic_fires_, fires_since(fires_, before));
  }
  // Stopped only after the logic tags have been polled; stopping it earlier would make event 14
  // fail for them.
  if (timer_start_ != -1 && frame_ - timer_start_ >= timer_length_) {
    timer_start_ = -1;
    timer_length_ = 0;
    logf("f=%ld mission timer expired", static_cast<long>(frame_));
  }
  vars_changed_ = false;
  if (frame_ % kHousePollFrames == 0) {
    const int before = fires_;
    for (int h : host.house_instances()) {
      if (!trigger_system_index_ok(h, house_tags_.size())) continue;
      // A copy, walked from the back, so changes to the house's list during a raise do not affect
      // this pass.
      const std::vector<std::int32_t> polled = house_tags_[static_cast<std::size_t>(h)];
      for (std::size_t k = polled.size(); k-- > 0;) raise(polled[k], kEventHousePoll, none, host);
    }
    count_fires(house_fires_, fires_since(fires_, before));
  }
  remove_fired_instances();
  ++frame_;
}

// Retires instances marked by raise(). The entry stays in instances_ as destroyed, because erasing
// it would shift the indexes held by the lists and by instance_of_.
void MapTriggerSystem::remove_fired_instances() {
  for (std::size_t i = 0; i < instances_.size(); ++i) {
    Tag& instance = instances_[i];
    if (!instance.fired || instance.destroyed) continue;
    instance.destroyed = true;
    for (Trig& state : instance.trigs) state.done = true;
    const auto n = static_cast<std::int32_t>(i);
    const auto drop = [n](std::vector<std::int32_t>& list) { std::erase(list, n); };
    drop(map_tags_);
    drop(logic_tags_);
    for (std::vector<std::int32_t>& list : house_tags_) drop(list);
    if (trigger_system_index_ok(instance.type, instance_of_.size())) {
      // Frees the tag, so a later get_instance() builds a new instance with new timers.
      instance_of_[static_cast<std::size_t>(instance.type)] = -1;
    }
  }
}

// Fires a trigger by display name or name without testing its events. The first match in list
// order wins, and an unknown name gives 0. States already done are skipped; disabled ones are
// enabled first.
int MapTriggerSystem::force_fire(std::string_view name, TriggerHost& host) {
  int target = -1;
  for (std::size_t t = 0; t < data_->triggers.size() && target < 0; ++t) {
    const MapTriggerType& type = data_->triggers[t];
    if (qv7assets::iequals(type.display_name, name) || qv7assets::iequals(type.name, name)) {
      target = static_cast<int>(t);
    }
  }
  if (target < 0) return 0;
  return each_state_of(target, [&](std::size_t i, std::size_t j) {
    Trig& state = instances_[i].trigs[j];
    if (state.done) return false;
    state.enabled = true;
    fire_actions(state, host);
    return true;
  });
}

// Digest for comparing two runs. The fields go in at a fixed order, so reordering them changes
// every hash. Log lines are included, which means a change to a log format changes the hash as
// well.
std::uint64_t MapTriggerSystem::state_hash() const {
  TriggerStateHasher h;
  h.num(frame_);
  for (std::uint8_t b : globals_) h.word(b);
  for (std::uint8_t b : locals_) h.word(b);
  h.num(timer_start_);
  h.num(timer_length_);
  h.num(outcome_);
  for (std::uint32_t w : house_flags_) h.word(w);
  for (const Tag& instance : instances_) {
    h.num(instance.type);
    h.word(instance.destroyed);
    for (const Trig& s : instance.trigs) {
      h.num(s.trigger);
      h.word(s.enabled);
      h.word(s.done);
      h.word(s.latched);
      h.num(s.timer_start);
      h.num(s.timer_length);
      h.num(s.house);
    }
  }
  for (const std::string& line : log_) h.bytes(line.data(), line.size());
  return h.h;
}

void MapTriggerSystem::logf(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  // Output is cut to 511 characters plus the terminator; a formatting error stores an empty line.
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  log_.emplace_back(n < 0 ? "" : line);
}

// Tells whether the state can be used with this map: array sizes match, indexes are in range and
// timers do not start in the future. Reading only, it reports the first mismatch as false.
bool MapTriggerSystem::fits_map() const {
  const MapTriggerData& d = *data_;
  if (difficulty_ < 0 || difficulty_ > 2) return false;
  // Frame differences stay within 32 bits: no timer starts after the current frame.
  if (frame_ < 0 || frame_ > kMaxLoadedFrame || timer_start_ < -1 || timer_start_ > frame_) return false;
  if (globals_.size() != kGlobalVariables || locals_.size() != kLocalVariables) return false;
  if (instance_of_.size() != d.tags.size() || house_tags_.size() != d.house_types.size() ||
      house_flags_.size() != d.house_types.size() || event_base_.size() != d.triggers.size()) {
    return false;
  }
  std::size_t events = 0;
  for (std::size_t t = 0; t < d.triggers.size(); ++t) {
    // Rebuilds the running totals of the constructor; a differing base would send entry_rule() to
    // another trigger's slots.
    if (event_base_[t] != static_cast<std::int32_t>(events)) return false;
    events += d.triggers[t].events.size();
  }
  if (event_house_.size() != events) return false;
  for (const Tag& instance : instances_) {
    if (instance.type < -1 || instance.type >= static_cast<std::int32_t>(d.tags.size())) return false;
    for (const Trig& s : instance.trigs) {
      if (!trigger_system_index_ok(s.trigger, d.triggers.size())) return false;
      if (s.timer_start < -1 || s.timer_start > frame_) return false;
    }
  }
  for (std::int32_t n : instance_of_) {
    // -1 is allowed here because it marks a tag without an instance, while the polled lists below
    // must hold real indexes.
    if (n != -1 && !trigger_system_index_ok(n, instances_.size())) return false;
  }
  if (!trigger_system_list_ok(map_tags_, instances_.size()) || !trigger_system_list_ok(logic_tags_, instances_.size())) {
    return false;
  }
  for (const std::vector<std::int32_t>& list : house_tags_) {
    if (!trigger_system_list_ok(list, instances_.size())) return false;
  }
  return force_depth_ >= 0 && force_depth_ <= kMaxForceDepth;
}

}  // namespace qv7engine

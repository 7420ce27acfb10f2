// The run-time state of one map's triggers: variables, the mission timer, tag instances with
// their trigger states, house flag words, counters and the trigger log. It asks and acts on the
// world only through a TriggerHost, and changes only when its owner calls: start once, tick once
// per logic frame, the raises when the world reports something.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scenario/map_trigger.h"
#include "engine/scenario/trigger_host.h"

namespace qv7engine {

// What the raiser of an event knows about the object involved.
struct RaiseContext {
  bool has_object = false;
  int house = -1;
  int other_house = -1;  // the attacker, for an attacked event
  int x = -1;
  int y = -1;
  int disguise_house = -1;
  std::string disguise_type;
};

struct RaiseResult {
  bool fired = false;
  bool consumed = false;  // a semi-persistent tag used up this object instead of firing
  bool gone = false;      // the object's tag has no live instance any more
};

// Class bits of an event id: 1 cell, 2 object, 4 map, 8 house-polled, 16 logic-polled.
int map_event_flags(int event_id);
// 2 for the actions that act on the tagged object, else 0.
int map_action_flags(int action_id);

// Seconds of map text as trigger frames, held within 32 bits for any value a map may write.
std::int32_t trigger_frames(std::int64_t seconds);

class MapTriggerSystem {
 public:
  // One trigger's state inside a tag instance.
  struct Trig {
    std::int32_t trigger = -1;
    std::int32_t house = -1;  // the house the last recording event saw
    bool done = false;
    std::int32_t timer_start = -1;
    std::int32_t timer_length = 0;
    std::uint32_t latched = 0;  // bit i: event i stays counted as occurred
    bool enabled = true;
    friend bool operator==(const Trig&, const Trig&) = default;
  };
  // One tag instance, shared by every object and cell that carries the tag.
  struct Tag {
    std::int32_t type = -1;
    std::vector<Trig> trigs;  // the last trigger of the linked chain first
    std::int32_t objects = 0;
    bool destroyed = false;
    bool busy = false;
    bool fired = false;
    friend bool operator==(const Tag&, const Tag&) = default;
  };

  static constexpr std::size_t kGlobalVariables = 50;
  static constexpr std::size_t kLocalVariables = 100;
  static constexpr std::uint32_t kDefaultSeed = 625341585u;
  static constexpr int kHousePollFrames = 8;
  static constexpr int kMaxForceDepth = 9;
  static constexpr int kCurrentHouse = 8997;  // an action's house number for the firing state's house

  // The data must outlive the engine and stay unchanged while it exists.
  MapTriggerSystem(const MapTriggerData& data, int difficulty, std::uint32_t seed);

  void start(TriggerHost& host);
  void tick(TriggerHost& host);

  bool attach_tag(int tag);
  void detach_tag(int tag);
  int get_instance(int tag);

  void set_global(int index, bool value);
  void set_local(int index, bool value);
  bool global(int index) const;
  bool local(int index) const;
  void notify_variable(bool is_global, int index);

  std::uint32_t house_flags(int house) const;
  bool tag_alive(int tag) const;
  bool tag_has_trigger(int tag, int trigger) const;
  bool tag_waits_on(int tag, int event_id) const;
  bool cell_waits_on(int x, int y, int event_id) const;
  bool trigger_enabled(int trigger) const;
  bool trigger_destroyed(int trigger) const;

  // The developer cheat: fires every live state of the named trigger, events unchecked.
  int force_fire(std::string_view name, TriggerHost& host);

  bool raise(int instance, int event_id, const RaiseContext& ctx, TriggerHost& host);
  bool raise_tag(int tag, int event_id, const RaiseContext& ctx, TriggerHost& host);
  RaiseResult raise_object(int tag, int event_id, const RaiseContext& ctx, TriggerHost& host);
  bool raise_cell(int x, int y, int event_id, const RaiseContext& ctx, TriggerHost& host);
  bool raise_logic(int event_id, const RaiseContext& ctx, TriggerHost& host);

  // Both work on a copy of the state: actions can add instances and so move every state.
  void fire_actions(const Trig& state, TriggerHost& host);
  void execute(const MapAction& action, const Trig& state, TriggerHost& host);

  std::uint64_t state_hash() const;
  // Appends one printf-formatted line, cut to 511 characters.
  void logf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // True when every index of a loaded state fits the map this engine was built for.
  bool fits_map() const;

  const MapTriggerData& data() const { return *data_; }

  friend bool operator==(const MapTriggerSystem&, const MapTriggerSystem&) = default;

  // Every member below but data_ is saved state.
  const MapTriggerData* data_;
  std::int32_t difficulty_ = 1;
  std::uint32_t seed_ = kDefaultSeed;
  std::int32_t frame_ = 0;
  std::vector<std::uint8_t> globals_ = std::vector<std::uint8_t>(kGlobalVariables, 0);
  std::vector<std::uint8_t> locals_ = std::vector<std::uint8_t>(kLocalVariables, 0);
  bool vars_changed_ = false;
  std::int32_t timer_start_ = -1;  // -1 while the mission timer is stopped
  std::int32_t timer_length_ = 0;  // the time left while stopped
  std::string timer_text_;
  std::int32_t outcome_ = 0;  // 0 undecided, 1 won, 2 lost
  std::vector<Tag> instances_;
  std::vector<std::int32_t> instance_of_;  // per tag, -1 none
  std::vector<std::int32_t> map_tags_;
  std::vector<std::int32_t> logic_tags_;                // polled every frame
  std::vector<std::vector<std::int32_t>> house_tags_;  // per house, polled every eighth frame
  std::vector<std::int32_t> event_house_;  // per event of every trigger: the house that made it occur
  std::vector<std::int32_t> event_base_;   // per trigger: its first slot in event_house_
  std::vector<std::uint32_t> house_flags_;  // 1 production, 2 autocreate, 4 computer-player triggers
  std::vector<std::string> log_;
  // Fire counts are statistics, and a loaded save may start them anywhere: they wrap
  // instead of overflowing.
  static void count_fires(std::int32_t& count, std::int32_t n) {
    count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(n));
  }
  static std::int32_t fires_since(std::int32_t now, std::int32_t before) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(before));
  }
  std::int32_t fires_ = 0;
  std::int32_t logic_fires_ = 0;
  std::int32_t house_fires_ = 0;
  std::int32_t variable_fires_ = 0;
  std::int32_t current_event_ = 0;
  std::int32_t force_depth_ = 0;
  std::string current_trigger_;
  bool campaign_mode_ = false;
  bool consumed_ = false;

 private:
  std::uint32_t next_random();
  int rand_inclusive(int n);
  void reset_timers(Trig& state);
  bool set_variable(std::vector<std::uint8_t>& vars, int index, bool value, bool is_global);
  int chain_flags(int tag) const;
  void remove_fired_instances();
  int trigger_house(int trigger, const TriggerHost& host) const;
  int find_house(int value, const Trig& state, const TriggerHost& host) const;
  bool register_event(Trig& state, int event_id, bool persistent, const RaiseContext& ctx,
                      const TriggerHost& host);
  bool has_occurred(int trigger, int position, int raised, int house, const Trig& state,
                    bool& latch, const RaiseContext& ctx, const TriggerHost& host);
  bool entry_rule(int trigger, int position, int value, bool& latch, const RaiseContext& ctx,
                  const TriggerHost& host);
  void apply_effect(const MapAction& action, const Trig& state, int house, int trigger_house,
                    TriggerHost& host);
  void present_visual(const MapAction& action, int house, TriggerHost& host);
  void internal_action(const MapAction& action, const Trig& state, int player, TriggerHost& host);
  void log_recorded(const MapAction& action);
  void log_unimplemented(const MapAction& action);
  void mission_timer_action(const MapAction& action);

  // Calls fn(instance, state) for every state of the trigger, instances in order and their states
  // from the last to the first, looking both up again after each call; counts the true answers.
  template <class Fn>
  int each_state_of(int trigger, Fn fn) {
    int count = 0;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
      for (std::size_t j = instances_[i].trigs.size(); j-- > 0;) {
        if (j >= instances_[i].trigs.size() || instances_[i].trigs[j].trigger != trigger) continue;
        if (fn(i, j)) ++count;
      }
    }
    return count;
  }
};

}  // namespace qv7engine

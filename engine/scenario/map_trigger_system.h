// The run-time state of one map's triggers: what the trigger engine carries from frame to frame
// and what a campaign save and the sync hash hold of it. The map data the engine is built from
// (trigger, tag and event types) is not here: a loaded state needs an engine built for the same
// map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv7engine {

struct MapTriggerSystem {
  // One trigger's state inside a tag instance.
  struct Trig {
    std::int32_t type = -1;  // trigger type index
    std::int32_t event_value = -1;
    bool fired = false;
    bool enabled = true;
    std::int32_t timer_start = -1;  // frame, -1 when no timer runs
    std::int32_t timer_length = 0;  // frames
    std::uint32_t occurred = 0;     // bit per event of the trigger that has happened
    friend bool operator==(const Trig&, const Trig&) = default;
  };
  // One tag instance and the triggers it holds.
  struct Tag {
    std::int32_t type = -1;  // tag type index
    std::vector<Trig> trigs;
    std::int32_t attach_count = 0;  // objects carrying the tag
    bool destroyed = false;
    bool busy = false;
    bool has_fired = false;
    friend bool operator==(const Tag&, const Tag&) = default;
  };

  static constexpr std::size_t kGlobalVariables = 50;
  static constexpr std::size_t kLocalVariables = 100;

  std::int32_t difficulty = 1;  // 0 to 2
  std::uint32_t rand_state = 0x2545F491u;  // xorshift32
  std::int32_t frame = 0;  // the base of the timers
  std::vector<std::uint8_t> globals = std::vector<std::uint8_t>(kGlobalVariables, 0);
  std::vector<std::uint8_t> locals = std::vector<std::uint8_t>(kLocalVariables, 0);
  bool variable_changed = false;
  std::int32_t mission_timer_start = -1;  // -1 when stopped
  std::int32_t mission_timer_length = 0;
  std::int32_t outcome = 0;  // 0 none, 1 won, 2 lost
  std::vector<Tag> tags;
  std::vector<std::int32_t> tag_instance;  // per tag type, -1 none
  std::vector<std::int32_t> watched;
  std::vector<std::int32_t> logic_instances;  // tested every frame step
  std::vector<std::vector<std::int32_t>> house_instances;  // per house type, every eighth frame
  std::vector<std::int32_t> event_values;  // per event of every trigger type, -1 none
  std::vector<std::int32_t> first_event;   // per trigger type, into event_values
  std::vector<std::uint32_t> house_flags;  // per house type
  std::vector<std::string> log;
  std::int32_t firings = 0;
  std::int32_t logic_firings = 0;
  std::int32_t house_firings = 0;
  std::int32_t variable_firings = 0;
  std::int32_t raising_event = 0;  // 0 when idle
  std::int32_t firing_depth = 0;   // firings started from inside actions
  std::string firing_trigger;      // whose actions are running
  bool campaign_mode = false;
  bool deferred_fire = false;
  std::string timer_text;
  friend bool operator==(const MapTriggerSystem&, const MapTriggerSystem&) = default;
};

}  // namespace qv7engine

// The least of the neighbouring layers the in-game scene holds that are not built yet: the
// campaign runtime and the in-game movie player. Each is replaced by the real type when its
// layer lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scenario/map_trigger_system.h"
#include "game/camp_types.h"

namespace qv7engine {

// A campaign mission's runtime (triggers, teams, scripts). Campaign matches only.
class CampaignRuntime {
 public:
  // A text the mission raised, with the runtime frame it was raised at.
  struct Message {
    std::int32_t frame = 0;
    std::string text;
  };

  virtual ~CampaignRuntime() = default;

  std::int32_t frame = 0;          // runtime frames run
  std::vector<Message> messages;   // in the order raised
  MapTriggerData trigger_data;     // the map's triggers (none until the runtime reads the map)
  // The map's trigger state: the mission timer and its text.
  MapTriggerSystem triggers{trigger_data, 1, MapTriggerSystem::kDefaultSeed};
};

// The in-game movie player: holds no movie until the video layer lands.
struct MoviePlayer {
  bool playing() const { return false; }
  void update(double) {}
};

}  // namespace qv7engine

// The least of the neighbouring layers the in-game scene holds that are not built yet: the
// network game, the campaign runtime and its type tables and the in-game movie player. Each
// is replaced by the real type when its layer lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scenario/map_trigger_system.h"

namespace qv7engine {

// The network-play state the lobby hands to a match. Offline matches hold none.
struct NetPlay;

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
  MapTriggerSystem triggers;       // the map's trigger state: the mission timer and its text
};

namespace camp {
// Type tables of the units a map places itself.
struct Types {};
}  // namespace camp

// The in-game movie player: holds no movie until the video layer lands.
struct MoviePlayer {
  bool playing() const { return false; }
  void update(double) {}
};

}  // namespace qv7engine

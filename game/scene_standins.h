// The least of the neighbouring layers the in-game scene holds that are not built yet: the
// campaign runtime and the in-game movie player. Each is replaced by the real type when its
// layer lands.
#pragma once

#include <cstdint>
#include <vector>

#include "game/camp_types.h"

namespace qv7engine {

// A campaign mission's runtime (triggers, teams, scripts). Campaign matches only.
class CampaignRuntime {
 public:
  virtual ~CampaignRuntime() = default;
};

// The in-game movie player: holds no movie until the video layer lands.
struct MoviePlayer {
  bool playing() const { return false; }
  void update(double) {}
};

}  // namespace qv7engine

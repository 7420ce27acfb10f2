// The least of the neighbouring layers the in-game scene holds that are not built yet: the
// in-game movie player, replaced by the real type when its layer lands.
#pragma once

namespace qv7engine {

// The in-game movie player: holds no movie until the video layer lands.
struct MoviePlayer {
  bool playing() const { return false; }
  void update(double) {}
};

}  // namespace qv7engine

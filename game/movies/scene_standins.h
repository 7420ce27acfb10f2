// The least of the neighbouring layers the in-game scene holds that are not built yet: the
// in-game movie player, replaced by the real type when its layer lands.
#pragma once

#include <string>

namespace qv7engine {

class Mixer;

// The in-game movie player: holds no movie until the video layer lands, so every movie a
// trigger asks for is one that is not present.
struct MoviePlayer {
  bool start(const std::string&) { return false; }
  bool playing() const { return false; }
  void update(double) {}
};

// The mixer through which a started movie plays its sound; null when the scene has no open
// audio output.
extern Mixer* g_movie_mixer;

}  // namespace qv7engine

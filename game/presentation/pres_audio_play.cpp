// Sound requests of the presentation: centred one-shots, one-shots placed on the map that
// follow the view, and loops that follow a moving source. Loudness and pan come from where the
// position lies on screen, not from a listener in the world.
#include <algorithm>
#include <cmath>

#include "engine/world/om.h"
#include "game/presentation/pres_audio.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// The requests below trace before they test ready(), so a sound asked for with audio off still
// appears in the log.
void trace_sound(int frame, const std::string& name, const std::string& why) {
  std::string line = "sound ";
  line.append(name).append(" (").append(why).append(")");
  pres_log(frame, line);
}

}  // namespace

// Projects a map position to pixels from the view's centre, then derives loudness distance and
// pan. With a 640 pixel wide view, sx = 560 and sy on screen, dx is 560 - 320 = 240, the distance
// 240 / 60 = 4 and the pan 560 * 8192 / 640 + 8192 = 15360.
void PresAudio::locate(double x, double y, bool local, double& distance, int& pan) const {
  const double hw = view_w_ / 2.0;
  const double hh = view_h_ / 2.0;
  const double sx = view_x_ + (x - y) * 30 + 30 - hw;
  const double sy = view_y_ + (x + y) * 15 + 15 - hh;
  double dx = std::fabs(sx);
  double dy = std::fabs(sy);
  if (!local) {
    // Everything on screen is at distance 0; only the part outside the view counts.
    dx = std::max(dx - hw, 0.0);
    dy = std::max(dy - hh, 0.0);
  }
  // A step on the map covers half as many pixels vertically as horizontally, so dy counts double.
  distance = std::max(2 * dy, dx) / 60;
  // Keeps a zero view width from dividing by zero. Pan runs from 0 to 16384 with 8192 in the
  // middle, and reaches its ends a full view width from the centre, not at the screen edge.
  const double w = std::max(view_w_, 1);
  pan = int(om::ftol(std::clamp(sx, -w, w) * 8192 / w + 8192));
}

// Call ensure_sound first: the shroud and local flags come from the registered sound, and an
// unregistered one is placed by the on-screen rule. On false, distance and pan are left untouched.
bool PresAudio::place(const std::string& name, double x, double y, double& distance, int& pan) const {
  const MixerSound* s = system_ && system_->mixer ? system_->mixer->sound(name) : nullptr;
  if (s && s->shroud && audible_ && !audible_(int(std::lround(x)), int(std::lround(y)))) return false;
  locate(x, y, s && s->local, distance, pan);
  return true;
}

void PresAudio::play(const std::string& name, const std::string& why) {
  if (name.empty()) return;
  trace_sound(log_frame_, name, why);
  if (!ready()) return;
  ensure_sound(name);
  system_->mixer->play(name, 0);
}

void PresAudio::play_scaled(const std::string& name, double scale, const std::string& why) {
  if (name.empty()) return;
  trace_sound(log_frame_, name, why);
  if (!ready()) return;
  ensure_sound(name);
  system_->mixer->play_scaled(name, scale);
}

void PresAudio::play_at(const std::string& name, double x, double y, const std::string& why) {
  if (name.empty()) return;
  trace_sound(log_frame_, name, why);
  if (!ready()) return;
  ensure_sound(name);
  double distance = 0;
  int pan = kPanCentre;
  if (!place(name, x, y, distance, pan)) return;
  // Handle 0 means no voice was started, so there is nothing for refresh_shots to follow.
  if (const unsigned handle = system_->mixer->play_at(name, distance, pan))
    shots_.push_back({handle, x, y, name});
}

// Repositions each running one-shot for the current view and compacts shots_ in place, keeping the
// order of the survivors.
void PresAudio::refresh_shots() {
  if (!ready()) {
    shots_.clear();
    return;
  }
  Mixer& mixer = *system_->mixer;
  size_t kept = 0;
  for (size_t i = 0; i < shots_.size(); ++i) {
    const Shot& shot = shots_[i];
    const MixerSound* s = mixer.sound(shot.sound);
    bool keep;
    if (s && s->shroud && audible_ && !audible_(int(std::lround(shot.x)), int(std::lround(shot.y)))) {
      // A shot whose cell can no longer be heard is stopped for good; it does not resume if the
      // cell becomes audible again.
      mixer.stop_voice(shot.handle);
      keep = false;
    } else {
      double distance = 0;
      int pan = kPanCentre;
      locate(shot.x, shot.y, s && s->local, distance, pan);
      keep = mixer.update_voice(shot.handle, distance, pan);
    }
    if (keep) {
      // Skips a self-move while nothing has been dropped. The shot reference must not be read
      // after this move.
      if (kept != i) shots_[kept] = std::move(shots_[i]);
      ++kept;
    }
  }
  shots_.resize(kept);
}

// Returns the handle to pass to update_loop and stop_loop, or 0 when nothing plays.
uint32_t PresAudio::loop_at(const std::string& name, double x, double y) {
  if (name.empty() || !ready()) return 0;
  ensure_sound(name);
  double distance = 0;
  int pan = kPanCentre;
  if (!place(name, x, y, distance, pan)) return 0;
  const unsigned handle = system_->mixer->play_at(name, distance, pan);
  if (handle == 0) return 0;
  loops_[handle] = name;
  return handle;
}

bool PresAudio::update_loop(uint32_t handle, double x, double y) {
  if (!ready()) return false;
  Mixer& mixer = *system_->mixer;
  double distance = 0;
  int pan = kPanCentre;
  const auto it = loops_.find(handle);
  if (it == loops_.end()) {
    // A voice started elsewhere still follows its source, by the on-screen rule.
    locate(x, y, false, distance, pan);
    return mixer.update_voice(handle, distance, pan);
  }
  // After false the handle is forgotten, so a caller that wants the loop back must ask loop_at for
  // a new one.
  if (!place(it->second, x, y, distance, pan)) {
    mixer.stop_voice(handle);
    loops_.erase(it);
    return false;
  }
  if (mixer.update_voice(handle, distance, pan)) return true;
  loops_.erase(it);
  return false;
}

void PresAudio::stop_loop(uint32_t handle) {
  if (handle != 0 && ready()) system_->mixer->stop_voice(handle);
  // Runs even when the mixer is not ready, so no stale entry is left. Handle 0 is harmless, since
  // loop_at does not store it.
  loops_.erase(handle);
}

}  // namespace qv7engine

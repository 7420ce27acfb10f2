// The cue lookups and sound-loop helpers the event-cue passes and the world-event reactions
// share: a memo of cleaned rules values, placed one-shots and loops that count their reason,
// and the turret-rotation and bomb-ticking state machines.
#include "game/presentation/presentation.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Turret loop states: not turning, turning without a voice; larger values are voice handles.
constexpr std::uint32_t kTurretIdle = 0;
// Remembers that a turn has begun without a voice, so the start is not logged, counted and tried
// again on every pass.
constexpr std::uint32_t kTurretSilent = 1;

}  // namespace

// Missing keys are remembered as empty strings, so each key is read from the rules once. Map
// entries do not move when others are added, which lets callers keep pointers to the values.
const std::string& Presentation::w5_bld_key(const std::string& section, const char* key) {
  std::string k = section + "|" + key;
  if (auto it = cue_keys_.find(k); it != cue_keys_.end()) return it->second;
  std::string value = rules_ini_ ? pres_clean(rules_ini_->get(section, key, "")) : std::string();
  return cue_keys_.emplace(std::move(k), std::move(value)).first->second;
}

// The returned reference lies in a vector and lasts only until a higher type index makes it grow;
// the strings its pointers lead to stay where they are.
const Presentation::BuildingCueKeys& Presentation::building_cue_keys(std::size_t type, const std::string& name) {
  if (building_cue_keys_.size() <= type) building_cue_keys_.resize(type + 1);
  BuildingCueKeys& k = building_cue_keys_[type];
  // A null work pointer marks a slot not yet filled, and a different name means the index now
  // belongs to another type.
  if (k.work == nullptr || k.name != name) {
    k.name = name;
    k.work = &w5_bld_key(name, "WorkingSound");
    k.no_work = &w5_bld_key(name, "NotWorkingSound");
    k.turret = &w5_bld_key(name, "TurretRotateSound");
  }
  return k;
}

const std::string& Presentation::w6_av(const char* key) { return w5_bld_key("AudioVisual", key); }

void Presentation::w6_play(const std::string& sound, double x, double y, const char* why) {
  if (sound.empty()) return;
  ++event_counts_[why];
  audio_.play_at(sound, x, y, why);
}

// The caller keeps the returned handle and has to move and stop the loop with it; 0 means there is
// none.
std::uint32_t Presentation::w5_loop(const std::string& sound, double x, double y, const char* why) {
  if (sound.empty()) return 0;
  pres_log(frame_, "sound " + sound + " (" + why + ")");
  ++event_counts_[why];
  return audio_.loop_at(sound, x, y);
}

void Presentation::w5_turret(std::uint32_t& state, bool turning, const std::string& sound, double x,
                             double y) {
  if (!turning) {
    if (state != kTurretIdle && state != kTurretSilent) audio_.stop_loop(state);
    state = kTurretIdle;
    return;
  }
  if (state == kTurretIdle) {
    pres_log(frame_, "sound " + sound + " (turret rotate)");
    ++event_counts_["turret rotate"];
    const std::uint32_t h = audio_.loop_at(sound, x, y);
    // A failed start must not leave 0 here, as that would read as not turning.
    state = h != 0 ? h : kTurretSilent;
    return;
  }
  if (state == kTurretSilent) return;
  // A voice lost in mid-turn stays silent until the turret rests and turns again.
  if (!audio_.ready() || !audio_.update_loop(state, x, y)) state = kTurretSilent;
}

// Acts on the change between attached and now. A caller that sets attached beforehand, as a
// building's first look does, gets neither the attach sound nor the ticking.
void Presentation::w6_bomb(bool& attached, std::uint32_t& handle, bool now, double x, double y) {
  if (now && !attached) {
    w6_play(w6_av("BombAttachSound"), x, y, "bomb attach");
    const std::string& ticking = w6_av("BombTickingSound");
    if (!ticking.empty()) {
      pres_log(frame_, "sound " + ticking + " (bomb ticking)");
      ++event_counts_["bomb ticking"];
      handle = audio_.ready() ? audio_.loop_at(ticking, x, y) : 0;
    }
  } else if (now) {
    if (handle != 0 && !audio_.update_loop(handle, x, y)) handle = 0;
  } else if (attached) {
    if (handle != 0) audio_.stop_loop(handle);
    handle = 0;
  }
  attached = now;
}

}  // namespace qv7engine

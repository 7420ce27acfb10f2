// An audio bundle: a sound bank, a mixer with the rules' sounds registered, a handle on the
// shared audio device and the sound names the match needs at hand.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_mixer.h"
#include "audio/audio_sdl.h"
#include "game/presentation/unit_voices.h"

namespace qv7assets {
class Rules;
class Sounds;
class AudioIdx;
}  // namespace qv7assets

namespace qv7engine {

struct Settings;

// The seed of a bundle's mixer: the bytes "QV7!".
inline constexpr unsigned kAudioMixerSeed = 0x51563721u;

// Members are torn down in reverse: the output closes (the callback lets go of the mixer)
// before the mixer goes, and the mixer before the bank.
struct AudioSystem {
  SoundBank bank;
  std::unique_ptr<Mixer> mixer;
  AudioOutput output;
  std::map<std::string, UnitVoices> voices;
  int eva_clip = -1;
  std::string chrono_out_sound;
  std::string chrono_in_sound;
  std::string enter_transport_sound;
  std::string leave_transport_sound;
  bool ok = false;
};

// Fills the bundle from the game folder `data_dir` (a path prefix). Throws std::runtime_error
// when audio.idx or audio.bag is missing; missing or broken clips are logged and skipped.
// Filling a bundle again first withdraws its old mixer from the device.
void init_audio(AudioSystem& audio, const std::string& data_dir, const qv7assets::Rules& rules);

// Decodes the clips of one sound INI entry into the bundle's bank and returns its definition
// (not registered). A clip that is absent or does not decode is logged and left out.
MixerSound resolve_sound_event(AudioSystem& audio, const qv7assets::Sounds& sounds,
                               const qv7assets::AudioIdx& idx, const std::vector<uint8_t>& bag,
                               const std::string& key);

// The user's three volumes as the mixer's bus gains.
void apply_audio_settings(Mixer& mixer, const Settings& settings);

}  // namespace qv7engine

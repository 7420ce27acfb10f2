// Building an audio bundle from the player's game files. Missing sound data is never fatal:
// an absent or broken clip is logged and left out, and a sound without clips never starts.
#include "game/presentation/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/deferred_scene.h"
#include "app/setting_values.h"
#include "app/settings.h"
#include "assets/audio_bag.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/sounds.h"
#include "assets/wav.h"
#include "game/assets/game_data_access.h"

namespace qv7engine {

namespace {

// Exact, case-sensitive match against a whole word of the list; an empty list gives false.
bool has_word(const std::vector<std::string>& words, const char* word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Reads one whole archive member into memory. An absent one throws std::runtime_error, which
// load_eva_clip turns into -1 but init_audio passes on to its caller, so the sound index and the
// bag are required while the sample clip is not.
std::vector<uint8_t> read_member(const qv7assets::MixFile& mix, const char* name) {
  const qv7assets::MixEntry* entry = mix.find(name);
  if (!entry) throw std::runtime_error(std::string(name) + " not found in language.mix/audio.mix");
  return mix.read(*entry);
}

// The EVA sample clip's bank index, or -1 (logged) when it cannot be had.
int load_eva_clip(SoundBank& bank, const qv7assets::MixFile& audio_mix) {
  // Lookup, reading and decoding share one try, so whichever throws ends in the same logged -1 and
  // the rest of the bundle still loads.
  try {
    std::vector<uint8_t> bytes = read_member(audio_mix, "ceva064.wav");
    qv7assets::WavInfo info;
    std::vector<int16_t> pcm = qv7assets::load_wav_ima(bytes.data(), bytes.size(), info);
    return bank.add(std::move(pcm));
  } catch (const std::exception& e) {
    SDL_Log("[audio] EVA unavailable: %s", e.what());
    return -1;
  }
}

}  // namespace

// Looks the entry's clip names up in the index, decodes each one found out of the bag and collects
// the bank numbers in the entry's order. With three names and the second missing, the sound gets
// two clips. Of the bundle only the bank is touched, so the mixer need not exist yet.
MixerSound resolve_sound_event(AudioSystem& audio, const qv7assets::Sounds& sounds,
                               const qv7assets::AudioIdx& idx, const std::vector<uint8_t>& bag,
                               const std::string& key) {
  const qv7assets::SoundEntry entry = sounds.entry(key);
  MixerSound sound;
  for (const std::string& name : entry.sounds) {
    const qv7assets::BagClip* clip = idx.find(name);
    if (!clip) {
      SDL_Log("[audio] missing clip %s (key %s)", name.c_str(), key.c_str());
      continue;
    }
    try {
      qv7assets::AudioClipInfo info;
      std::vector<int16_t> pcm = qv7assets::decode_bag_clip(bag.data(), bag.size(), *clip, info);
      sound.clips.push_back(audio.bank.add(std::move(pcm)));
    } catch (const std::exception& e) {
      // One damaged clip costs that clip, not the bundle.
      SDL_Log("[audio] missing clip %s (key %s): %s", name.c_str(), key.c_str(), e.what());
    }
  }
  sound.volume = entry.volume;
  sound.limit = entry.limit;
  sound.range = entry.range;
  sound.min_volume = entry.min_volume;
  sound.priority = priority_from_string(entry.priority);
  sound.interrupt = has_word(entry.control, "interrupt");
  sound.global = has_word(entry.type, "global");
  return sound;
}

// Decodes into the bank first, gathering the definitions by name, then builds the mixer over that
// bank, registers them and opens the device last. A throw while the archive or its index is read
// leaves the old mixer in the bundle but already detached.
void init_audio(AudioSystem& audio, const std::string& data_dir, const qv7assets::Rules& rules) {
  load_progress("AUDIO");
  // A bundle filled before may have its mixer playing: the callback lets go of it before it is
  // replaced below (the next pump publishes the new one).
  audio.output.detach();
  const qv7assets::Ini sound_ini = load_ini_from_qv7md(data_dir, "soundmd.ini");
  const qv7assets::Sounds sounds = qv7assets::Sounds::load(sound_ini);

  const qv7assets::MixFile language = qv7assets::MixFile::open_path(game_file_path(data_dir, "language.mix"));
  const qv7assets::MixFile audio_mix = language.open_nested("audio.mix");
  const std::vector<uint8_t> idx_bytes = read_member(audio_mix, "audio.idx");
  const qv7assets::AudioIdx idx = qv7assets::AudioIdx::load(idx_bytes.data(), idx_bytes.size());
  const std::vector<uint8_t> bag = read_member(audio_mix, "audio.bag");

  // Definitions wait here because the mixer that takes them is built only after the clips are in
  // the bank.
  std::map<std::string, MixerSound> collected;
  auto collect = [&](const std::string& name) {
    // An empty name asks for no sound; a name shared by several types, say one voice for E1 and
    // E2, is decoded once.
    if (name.empty() || collected.contains(name)) return;
    collected.emplace(name, resolve_sound_event(audio, sounds, idx, bag, name));
  };
  for (const char* type : {"E1", "E2", "HTNK"}) {
    collect(rules.voice_select(type));
    collect(rules.voice_move(type));
    collect(rules.voice_attack(type));
    collect(rules.die_sound(type));
    const std::string weapon = rules.primary(type);
    if (!weapon.empty()) collect(rules.weapon_report(weapon));
  }
  collect("PlaceBuilding");

  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data_dir, "rulesmd.ini");
  audio.chrono_out_sound = rules_ini.get("CMIN", "ChronoOutSound");
  audio.chrono_in_sound = rules_ini.get("CMIN", "ChronoInSound");
  collect(audio.chrono_out_sound);
  collect(audio.chrono_in_sound);
  // The unit's own section wins; when it has no value the [AudioVisual] one is taken, and if that
  // is empty too, collect skips it.
  auto transport_sound = [&](const char* key) {
    std::string name = rules_ini.get("HTK", key);
    return name.empty() ? rules_ini.get("AudioVisual", key) : name;
  };
  audio.enter_transport_sound = transport_sound("EnterTransportSound");
  audio.leave_transport_sound = transport_sound("LeaveTransportSound");
  collect(audio.enter_transport_sound);
  collect(audio.leave_transport_sound);

  audio.eva_clip = load_eva_clip(audio.bank, audio_mix);

  // Assigning destroys the previous mixer, which is why the output had to be detached at the
  // start.
  audio.mixer = std::make_unique<Mixer>(audio.bank, kAudioMixerSeed);
  for (auto& [name, sound] : collected) audio.mixer->register_sound(name, std::move(sound));

  // Without a device the bundle keeps its bank and mixer; only `ok` tells the difference.
  audio.ok = audio.output.open();
  const char* state = audio.ok ? "ok" : "none";
  SDL_Log("[audio] device=%s clips=%d", state, audio.bank.count());
  SDL_Log("[audio] game handle %s: sdl_devices=%d handles=%d", state, AudioOutput::open_device_count(),
          AudioOutput::handle_count());
}

void apply_audio_settings(Mixer& mixer, const Settings& settings) {
  mixer.set_bus_gain(AudioBus::Sound, volume_gain_permille(settings.SoundVolume));
  mixer.set_bus_gain(AudioBus::Voice, volume_gain_permille(settings.VoiceVolume));
  mixer.set_bus_gain(AudioBus::Music, volume_gain_permille(settings.ScoreVolume));
}

}  // namespace qv7engine

// Lazy registration of the sound INI's sounds with the mixer: a sound's clips are decoded the
// first time it is asked for, never at set-up.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/world/om.h"
#include "game/presentation/pres_audio.h"

namespace qv7engine {

namespace {

bool sound_has_word(const std::vector<std::string>& words, const char* word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

// Brings a clip to one channel at kAudioRate by averaging stereo pairs and interpolating linearly.
// At half the mixer's rate r is 0.5, so 4 samples become 8; output 3 reads position 1.5, and
// samples of 100 and 200 there give 150.
std::vector<int16_t> pres_mixer_pcm(std::vector<int16_t> samples, int rate, int channels) {
  if (channels == 2) {
    std::vector<int16_t> mono(samples.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
      mono[i] = int16_t((int(samples[2 * i]) + int(samples[2 * i + 1])) / 2);
    samples = std::move(mono);
  }
  // A rate of zero or less cannot be converted, so such samples pass through at the speed they
  // have.
  if (rate <= 0 || rate == kAudioRate || samples.empty()) return samples;
  const size_t n = samples.size();
  const double r = double(rate) / double(kAudioRate);
  const size_t out_len = size_t(om::ftol(double(n) / r));
  std::vector<int16_t> out(out_len);
  for (size_t j = 0; j < out_len; ++j) {
    const double p = double(j) * r;
    const size_t i0 = size_t(om::ftol(p));
    // Both indexes stop at the last sample, so positions near the end repeat it instead of reading
    // past the buffer.
    const int a = samples[std::min(i0, n - 1)];
    const int b = samples[std::min(i0 + 1, n - 1)];
    out[j] = int16_t(om::ftol(double(a) + (p - double(i0)) * double(b - a)));
  }
  return out;
}

// Must run before place or any mixer call that relies on the sound's flags. Later calls for the
// same name return at once.
void PresAudio::ensure_sound(const std::string& name) {
  if (name.empty() || registered_.count(name) || !sounds_ || !system_ || !system_->mixer) return;
  // Marked before the work starts, so a sound with missing or damaged clips is tried and logged
  // once, not on each request.
  registered_.insert(name);
  const qv7assets::SoundEntry entry = sounds_->entry(name);

  MixerSound s;
  for (const std::string& clip_name : entry.sounds) {
    bool found = false;
    for (const Bank& bank : banks_) {
      const qv7assets::BagClip* clip = bank.index.find(clip_name);
      // A bank without bag data is passed over even if its index knows the clip, which leaves the
      // next bank a chance.
      if (!clip || bank.bag.empty()) continue;
      found = true;
      // A damaged clip is left out like a missing one: missing audio never ends a match.
      try {
        qv7assets::AudioClipInfo info;
        std::vector<int16_t> pcm =
            qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), *clip, info);
        pcm = pres_mixer_pcm(std::move(pcm), info.sample_rate, info.channels);
        s.clips.push_back(system_->bank.add(std::move(pcm)));
      } catch (const std::exception& e) {
        SDL_Log("[pres-audio] bad clip %s (key %s): %s", clip_name.c_str(), name.c_str(),
                e.what());
      }
      // The first bank that has the clip settles it. A clip that fails to decode there is not
      // looked for in the next bank.
      break;
    }
    if (!found) SDL_Log("[pres-audio] missing clip %s (key %s)", clip_name.c_str(), name.c_str());
  }

  // The settings are filled in and registered even when no clip was found, so the mixer still
  // knows the name.
  s.volume = entry.volume;
  s.priority = priority_from_string(entry.priority);
  s.limit = entry.limit;
  // Words are compared exactly, so "loop" sets the loop flag but "Loop" would not.
  s.interrupt = sound_has_word(entry.control, "interrupt");
  s.global = sound_has_word(entry.type, "global");
  s.range = entry.range;
  s.min_volume = entry.min_volume;
  s.bus = int(AudioBus::Sound);
  s.vshift = entry.vshift;
  s.fshift_min = entry.fshift[0];
  s.fshift_max = entry.fshift[1];
  s.all = sound_has_word(entry.control, "all");
  s.attack = sound_has_word(entry.control, "attack");
  s.decay = sound_has_word(entry.control, "decay");
  s.attack_count = entry.attack;
  s.decay_count = entry.decay;
  s.loop = sound_has_word(entry.control, "loop");
  s.predelay = sound_has_word(entry.control, "predelay");
  s.ambient = sound_has_word(entry.control, "ambient");
  s.delay_min = entry.delay[0];
  s.delay_max = entry.delay[1];
  s.local = sound_has_word(entry.type, "local");
  s.shroud = sound_has_word(entry.type, "shroud");
  system_->mixer->register_sound(name, std::move(s));
}

}  // namespace qv7engine

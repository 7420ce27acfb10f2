// The shared SDL audio device. Its state is touched on the main thread only, except for the
// published mixer and the focus gain, which the callback reads atomically on the audio thread.
#include "audio/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "audio/audio_mixer.h"
#include "engine/world/om.h"

namespace qv7engine {

namespace {

// The device id is nonzero exactly while handles is above zero. The mixer pointer is borrowed, so
// its owner must withdraw it through detach or close before destroying it.
struct SharedDevice {
  SDL_AudioDeviceID device = 0;
  int handles = 0;
  std::atomic<Mixer*> mixer{nullptr};
};

SharedDevice g_audio;
std::atomic<int> g_focus_gain{256};

}  // namespace

bool AudioOutput::open() {
  if (device_ != 0) return true;
  // Later handles only copy the id, so SDL's audio subsystem is started once by the first and shut
  // down once by the last.
  if (g_audio.handles > 0) {
    ++g_audio.handles;
    device_ = g_audio.device;
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want;
  SDL_AudioSpec have;
  SDL_memset(&want, 0, sizeof(want));
  SDL_memset(&have, 0, sizeof(have));
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kAudioBufferFrames;
  want.callback = &AudioOutput::callback;
  want.userdata = nullptr;
  // Passing 0 for the allowed changes makes SDL convert to the hardware's format itself, so the
  // callback can rely on 16-bit stereo at kAudioRate.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  g_audio.device = id;
  // SDL opens a device paused. From here on the callback runs, writing silence until pump
  // publishes a mixer.
  SDL_PauseAudioDevice(id, 0);
  ++g_audio.handles;
  device_ = id;
  return true;
}

void AudioOutput::pump(Mixer& mixer) {
  if (device_ == 0) return;
  // The handle's own copy lets detach tell later whether the published mixer is still the one it
  // supplied.
  mixer_.exchange(&mixer);
  g_audio.mixer.exchange(&mixer);
}

void AudioOutput::detach() {
  if (device_ == 0) return;
  // The device lock waits for a running callback, so the withdrawn mixer is out of use after.
  SDL_LockAudioDevice(device_);
  Mixer* mine = mixer_.load();
  // Another handle may have pumped since; its mixer then stays published.
  if (mine && g_audio.mixer.load() == mine) g_audio.mixer.store(nullptr);
  mixer_.store(nullptr);
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::close() {
  if (device_ == 0) return;
  // Must come before device_ is cleared, because detach returns at once on a closed handle.
  detach();
  device_ = 0;
  if (--g_audio.handles == 0) {
    SDL_CloseAudioDevice(g_audio.device);
    g_audio.device = 0;
    g_audio.mixer.store(nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioOutput::set_paused(bool paused) {
  if (g_audio.device != 0) SDL_PauseAudioDevice(g_audio.device, paused ? 1 : 0);
}

int AudioOutput::open_device_count() { return g_audio.device != 0 ? 1 : 0; }

int AudioOutput::handle_count() { return g_audio.handles; }

void AudioOutput::set_focus_gain(float gain) {
  // Adding 0.5 rounds to the nearest step. A gain of 2.0 gives 512.5 and ends clamped at 256, full
  // level.
  const int64_t raw = om::ftol(static_cast<double>(gain) * 256.0 + 0.5);
  g_focus_gain.exchange(static_cast<int>(std::clamp<int64_t>(raw, 0, 256)));
}

float AudioOutput::focus_gain() { return static_cast<float>(g_focus_gain.load()) / 256.0f; }

int AudioOutput::focus_gain_raw() { return g_focus_gain.load(); }

void AudioOutput::callback(void*, uint8_t* stream, int len) {
  Mixer* mixer = g_audio.mixer.load();
  if (!mixer) {
    SDL_memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  const uint64_t frames = static_cast<uint64_t>(len) / 4;
  auto* samples = reinterpret_cast<int16_t*>(stream);
  mixer->render_stereo(samples, frames);
  const int gain = g_focus_gain.load();
  if (gain < 256) {
    for (uint64_t i = 0; i < frames * 2; ++i) {
      // At gain 128 a sample of 10000 becomes 1280000 >> 8 = 5000.
      samples[i] = static_cast<int16_t>((static_cast<int32_t>(samples[i]) * gain) >> 8);
    }
  }
}

}  // namespace qv7engine

// A bank of small clips and a mixer over it, for the mixer tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_mixer.h"

namespace qv7audiotest {

// `length` samples all of `value`.
inline std::vector<int16_t> flat_clip(size_t length, int16_t value) {
  return std::vector<int16_t>(length, value);
}

// 0, 1, 2, ... length - 1: a sample tells its own position.
inline std::vector<int16_t> ramp_clip(size_t length, int16_t start = 0) {
  std::vector<int16_t> clip(length);
  for (size_t i = 0; i < length; ++i) clip[i] = static_cast<int16_t>(start + static_cast<int>(i));
  return clip;
}

// A sound at full volume on the given clips, otherwise the defaults.
inline qv7engine::MixerSound loud(std::vector<int> clips) {
  qv7engine::MixerSound s;
  s.clips = std::move(clips);
  s.volume = 100;
  return s;
}

// Renders `frames` stereo frames.
inline std::vector<int16_t> stereo(qv7engine::Mixer& mixer, uint64_t frames) {
  std::vector<int16_t> out(frames * 2 + 2, 0x5A5A);
  mixer.render_stereo(out.data(), frames);
  out.resize(frames * 2);
  return out;
}

inline std::vector<int16_t> mono(qv7engine::Mixer& mixer, uint64_t samples) {
  std::vector<int16_t> out(samples, 0);
  mixer.render(out.data(), samples);
  return out;
}

// The left (0) or right (1) channel of a stereo buffer.
inline std::vector<int16_t> channel(const std::vector<int16_t>& frames, int which) {
  std::vector<int16_t> out;
  for (size_t i = static_cast<size_t>(which); i < frames.size(); i += 2) out.push_back(frames[i]);
  return out;
}

}  // namespace qv7audiotest

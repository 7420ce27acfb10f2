// Fuzz target: the save's "AUDI" and "PFX " texts as a resumed match reads them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/scene/scene_sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  qv7engine::AudioSection audio;
  if (qv7engine::read_audio_section(bytes, audio) && audio.track.size() > qv7engine::kAudioTrackMaxBytes)
    __builtin_trap();
  const auto entries = qv7engine::read_particle_section(bytes);
  if (entries.size() > qv7engine::kParticleEntriesMax) __builtin_trap();
  for (const auto& e : entries)
    if (e.type.empty() || e.type.size() > qv7engine::kParticleNameMaxBytes) __builtin_trap();
  return 0;
}

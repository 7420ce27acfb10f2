// Readers of the scene's text sections of a save, which come from other players' files: the
// music state ("AUDI") and the trigger-started particle systems ("PFX "). Both are bounded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv7engine {

// A theme id is a short section name; a longer "track" is damage, not a theme.
inline constexpr std::size_t kAudioTrackMaxBytes = 256;
// A mission starts a handful of particle systems; the list is cut here.
inline constexpr std::size_t kParticleEntriesMax = 1024;
inline constexpr std::size_t kParticleNameMaxBytes = 128;

// "AUDI": the track name up to the first line feed, then "1" when the music played.
struct AudioSection {
  std::string track;
  bool playing = false;  // a line feed followed by "1"
};
// False for a track name over kAudioTrackMaxBytes; the section is then ignored.
bool read_audio_section(const std::vector<std::uint8_t>& bytes, AudioSection& out);

// "PFX ": blank-separated entries of a type name and three real numbers (x, y, z). The first
// item that cannot be read ends the list, as does kParticleEntriesMax; an over-long name is an
// item that cannot be read.
struct ParticleEntry {
  std::string type;
  double x = 0, y = 0, z = 0;
};
std::vector<ParticleEntry> read_particle_section(const std::vector<std::uint8_t>& bytes);

}  // namespace qv7engine

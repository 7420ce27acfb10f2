#pragma once
// What the in-game audio front reads of the synthetic game beyond the plain sound events:
// sounds with every control and type word, clips of each stored form (one of them damaged),
// the announcement table with its recordings, and the theme INI.

#include <cstdint>
#include <vector>

#include "tests/fixtures/audio_writer.h"
#include "tests/fixtures/ini_writer.h"
#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// The clip the bag stores damaged: its index entry names an ADPCM block size no decoder takes.
inline constexpr const char* kDamagedClip = "frbad";

// Bag clips of the front's sounds, appended after the plain sound events' clips.
void append_front_clips(std::vector<qv7fixtures::BagClipSource>& clips);
// Spoils kDamagedClip in the index written for `clips`.
void damage_front_clip(const std::vector<qv7fixtures::BagClipSource>& clips, std::vector<uint8_t>& idx);

// Sections of the front's sounds in the sound INI.
void append_front_sounds(qv7fixtures::IniWriter& out);

// Announcement recordings: those of language.mix's audio.mix ("ceva064.wav" among them), or
// those of langmd.mix's audiomd.mix.
std::vector<NamedFile> eva_files(bool expansion);

}  // namespace qv7gamedata

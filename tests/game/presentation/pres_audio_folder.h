// A small game folder for the tests of the in-game audio front: a sound INI, an EVA table,
// theme INIs, one audio bank and the theme archives, each member open to change before the
// folder is written.
#pragma once

#include <memory>
#include <string>

#include "game/presentation/audio_system.h"
#include "tests/fixtures/audio_writer.h"
#include "tests/game/test_folder.h"

namespace qv7gametest {

// Mono IMA-ADPCM speech of `frames` frames at 22050 Hz, coded in one block when it fits.
std::vector<uint8_t> eva_recording(int frames);

// A theme track of `frames` frames.
std::vector<uint8_t> theme_track(int frames, int rate, int channels);

// The audio front's folder: see the .cpp for the sounds, lines and tracks it holds.
TestFolder audio_front_folder();

// A bundle that plays into nothing: a bank and a mixer with a fixed seed, ok set, no device.
std::unique_ptr<qv7engine::AudioSystem> silent_audio(bool with_mixer = true);

}  // namespace qv7gametest

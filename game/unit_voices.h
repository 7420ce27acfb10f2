// The voice and sound names of one unit type, kept per type in the audio bundle.
#pragma once

namespace qv7engine {

// Filled on demand by the unit voice tables, which are not part of the program yet.
struct UnitVoices {};

}  // namespace qv7engine

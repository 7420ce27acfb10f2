#pragma once
// What the painters read of the in-game scene and the presentation beyond the effects layer:
// whose view is drawn, whether that house is short of power, and the match's map dressing.
// The scene and the presentation set them; painters only read them. Main thread.

namespace qv7engine {

// The map dressing of a match (its objects, bridge decks and mirage cache); only its presence is
// read here.
struct PresMap;

// The house whose view is drawn; 0 outside a match.
extern int g_local_house;

// True while the local house is short of power.
extern bool g_pres_low_power;

// The live map dressing, null when none is loaded (the modes that run without a presentation).
extern const PresMap* g_map_dressing;

}  // namespace qv7engine

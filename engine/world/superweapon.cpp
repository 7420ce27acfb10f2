/*
 * Converts superweapon kinds to names and raw ids to kinds, mapping out-of-range values to None.
 */
#include "engine/world/superweapon.h"

namespace qv7engine {

namespace {

// Indexed by the enum's value, so the order must match SuperweaponType.
constexpr const char* kSuperweaponKindNames[] = {
    "None",       "Nuke",     "IronCurtain",  "LightningStorm",   "ChronoSphere",
    "ChronoWarp", "ParaDrop", "AmerParaDrop", "PsychicDominator", "SpyPlane",
    "GeneticConverter", "ForceShield", "PsychicReveal",
};
// Upper bound of both range checks; a kind added after PsychicReveal must move it.
constexpr int kLastType = static_cast<int>(SuperweaponType::PsychicReveal);

}  // namespace

const char* superweapon_type_name(int type) {
  return type >= 0 && type <= kLastType ? kSuperweaponKindNames[type] : kSuperweaponKindNames[0];
}

const char* superweapon_type_name(SuperweaponType type) {
  return superweapon_type_name(static_cast<int>(type));
}

SuperweaponType superweapon_type_from_id(int id) {
  return id >= 1 && id <= kLastType ? static_cast<SuperweaponType>(id) : SuperweaponType::None;
}

}  // namespace qv7engine

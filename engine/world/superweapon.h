// The superweapon kinds, the kinds of the superweapon event queue and the strike kinds, with
// the names the interface and the logs use.
#pragma once

#include <array>
#include <cstdint>

namespace qv7engine {

// Armour classes a superweapon's verses cover.
inline constexpr int kSwArmorClasses = 11;
using SwVerses = std::array<std::int32_t, kSwArmorClasses>;

// Kinds from PsychicDominator on carry a name, can be granted and charge, but do nothing when
// fired.
enum class SuperweaponType : std::int32_t {
  None = 0,
  Nuke = 1,
  IronCurtain = 2,
  LightningStorm = 3,
  ChronoSphere = 4,
  ChronoWarp = 5,
  ParaDrop = 6,
  AmerParaDrop = 7,
  PsychicDominator = 8,
  SpyPlane = 9,
  GeneticConverter = 10,
  ForceShield = 11,
  PsychicReveal = 12,
};

enum class SwEventKind : std::int32_t {
  Granted = 1,
  Ready = 2,
  Launched = 3,
  NukeDescent = 4,
  Detonated = 5,
  Activated = 6,
  Bolt = 7,
  Dropped = 8,
};

inline constexpr std::int32_t kStrikeNuke = 1;
inline constexpr std::int32_t kStrikeStorm = 2;

// "None" for any value outside the kinds.
const char* superweapon_type_name(SuperweaponType type);
const char* superweapon_type_name(int type);
// The id when it names a kind (1 to 12), else None.
SuperweaponType superweapon_type_from_id(int id);

}  // namespace qv7engine

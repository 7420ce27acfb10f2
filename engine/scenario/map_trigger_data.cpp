/*
 * Supplies the lookups that the map trigger parser and runtime share. MapTriggerData's find
 * methods turn names into list indexes, and those indexes are how triggers, tags and houses refer
 * to each other afterwards. The free functions decode small map fields, such as waypoint letters
 * and the none marker, and give an action id a printable label. Nothing here changes state, so
 * call order does not matter.
 */
#include "engine/scenario/map_trigger.h"

#include "assets/ini_text.h"

namespace qv7engine {

namespace {

// Linear scan that ignores case and returns the first match, or -1 when nothing matches. With
// duplicate names the lower index wins, so list order matters to callers. name_of lets one scan
// serve lists of structs and lists of plain strings.
template <class List, class NameOf>
int map_trigger_find(const List& list, std::string_view name, NameOf name_of) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (qv7assets::iequals(name_of(list[i]), name)) return static_cast<int>(i);
  }
  return -1;
}

constexpr bool map_trigger_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct ActionLabel {
  int id;
  const char* label;
};

// The ids have gaps, for example 7 is followed by 9, so an entry's position is not its id and
// action_label() has to compare ids.
constexpr ActionLabel kActionLabels[] = {
    {0, "None"},
    {1, "Win"},
    {2, "Lose"},
    {3, "ProductionBegins"},
    {4, "CreateTeam"},
    {5, "DestroyTeam"},
    {6, "AllToHunt"},
    {7, "Reinforcement"},
    {9, "FireSale"},
    {10, "PlayMovie"},
    {11, "TextTrigger"},
    {12, "DestroyTrigger"},
    {13, "AutocreateBegins"},
    {16, "RevealAllMap"},
    {17, "RevealAroundWaypoint"},
    {19, "PlaySoundEffect"},
    {20, "PlayMusicTheme"},
    {21, "PlaySpeech"},
    {22, "ForceTrigger"},
    {23, "TimerStart"},
    {24, "TimerStop"},
    {25, "TimerExtend"},
    {26, "TimerShorten"},
    {27, "TimerSet"},
    {28, "GlobalSet"},
    {29, "GlobalClear"},
    {35, "PreferredTarget"},
    {40, "ResizeView"},
    {41, "PlayAnimAt"},
    {44, "IonStorm"},
    {46, "LockInput"},
    {47, "UnlockInput"},
    {48, "MoveCameraToWaypoint"},
    {51, "Reshroud"},
    {53, "EnableTrigger"},
    {54, "DisableTrigger"},
    {55, "CreateRadarEvent"},
    {56, "LocalSet"},
    {57, "LocalClear"},
    {60, "SellBuilding"},
    {61, "TurnOff"},
    {62, "TurnOn"},
    {67, "AnnounceWin"},
    {68, "AnnounceLose"},
    {70, "DestroyTag"},
    {74, "AITriggersBegin"},
    {75, "AITriggersStop"},
    {77, "RatioAir"},
    {78, "RatioInfantry"},
    {80, "ReinforcementAt"},
    {89, "RemoveParticleAnim"},
    {99, "PlaySoundAtWaypoint"},
    {100, "PlayIngameMovie"},
    {101, "ReshroudMapAtWaypoint"},
    {103, "TimerText"},
    {104, "FlashTeam"},
    {107, "ReinforcementByChrono"},
    {108, "CreateCrate"},
    {111, "EvictOccupiers"},
    {112, "CenterCamera"},
    {113, "MakeHouseCheer"},
    {114, "SetTabTo"},
    {115, "FlashCameo"},
    {116, "PlayMovieAndPause"},
    {117, "PlayIngameMoviePause"},
    {125, "CreateBuilding"},
    {131, "FlashBuildingsOfType"},
};

}  // namespace

int MapTriggerData::find_trigger(std::string_view name) const {
  return map_trigger_find(triggers, name, [](const MapTriggerType& t) -> std::string_view { return t.name; });
}

int MapTriggerData::find_tag(std::string_view name) const {
  return map_trigger_find(tags, name, [](const MapTagType& t) -> std::string_view { return t.name; });
}

int MapTriggerData::find_house_type(std::string_view name) const {
  return map_trigger_find(house_types, name, [](const std::string& s) -> std::string_view { return s; });
}

int MapTriggerData::find_building_type(std::string_view name) const {
  return map_trigger_find(building_types, name, [](const std::string& s) -> std::string_view { return s; });
}

// Returns a string literal in every case, so the caller does not own or free it; an id outside the
// table gives "?" and not null.
const char* action_label(int id) {
  for (const ActionLabel& entry : kActionLabels) {
    if (entry.id == id) return entry.label;
  }
  return "?";
}

// Reads one or two letters as a zero-based waypoint number: "A" is 0, "Z" is 25, "AA" is 26 * 1 +
// 0 = 26 and "BA" is 52. Empty text or a first character that is not a letter gives -1. A second
// character that is not a letter is ignored, as is everything after the second.
int map_waypoint_letters(std::string_view letters) {
  if (letters.empty() || !map_trigger_letter(letters[0])) return -1;
  const int first = qv7assets::ascii_upper(letters[0]) - 'A';
  if (letters.size() >= 2 && map_trigger_letter(letters[1])) {
    return 26 * (first + 1) + (qv7assets::ascii_upper(letters[1]) - 'A');
  }
  return first;
}

bool map_trigger_is_none(std::string_view field) {
  return qv7assets::iequals(field, "<none>") || qv7assets::iequals(field, "none");
}

}  // namespace qv7engine

// The campaign's files of the synthetic game folder: the battle, map-selection and mission
// tables of "local.mix", and each side's first mission with a full set of trigger sections.
#pragma once

#include <string>
#include <string_view>

namespace qv7gamedata {

// The first mission of each side: "all01t.map" in "Maps01.mix", "sov01t.map" in "MAPS02.MIX".
inline constexpr const char* kFirstMissionNames[2] = {"all01t.map", "sov01t.map"};
inline constexpr const char* kFirstMissionArchives[2] = {"Maps01.mix", "MAPS02.MIX"};
// The cell of the zone trigger's cell tag in each first mission.
inline constexpr int kZoneCellX = 30;
inline constexpr int kZoneCellY = 40;
// Where each first mission's forces stand: the player's tank and soldier, the enemy's two power
// plants and its tank (out of the force's sight), and the home the camera starts over (a
// waypoint between them).
struct FirstMissionCell {
  int x, y;
};
inline constexpr FirstMissionCell kFirstMissionPlayerTank{40, 50};
inline constexpr FirstMissionCell kFirstMissionPlayerSoldier{41, 51};
inline constexpr FirstMissionCell kFirstMissionEnemyBase[2] = {{46, 44}, {48, 46}};
inline constexpr FirstMissionCell kFirstMissionEnemyTank{47, 47};
inline constexpr int kFirstMissionHome = 98;
inline constexpr FirstMissionCell kFirstMissionHomeCell{44, 47};
// A cell before the outpost, on ground the player's force sees from the start, from where it
// sees the whole outpost.
inline constexpr FirstMissionCell kFirstMissionApproach{44, 48};
// The house the enemy's base stands for, by side; the country it plays is the enemy's.
inline constexpr const char* kFirstMissionEnemyHouse[2] = {"BadGuy1 House", "Americans"};
// The second side's civilian house and its two water towers, out of the fighting's way.
inline constexpr const char* kFirstMissionCivilianHouse = "Civie1 House";
inline constexpr FirstMissionCell kFirstMissionHamlet[2] = {{24, 58}, {26, 58}};
// The training stage's map, in the expansion's campaign map archive; its home and the two
// targets it trains on.
inline constexpr const char* kTrainingMapName = "TRN01T.MAP";
inline constexpr const char* kTrainingMapFile = "trn01t.map";
inline constexpr int kTrainingHome = 98;
inline constexpr FirstMissionCell kTrainingHomeCell{42, 48};
inline constexpr FirstMissionCell kTrainingTargets[2] = {{43, 46}, {45, 48}};
// The text the training ground opens with.
inline constexpr const char* kTrainingText = "Select your tank, then click a target building to attack it.";
// The mission timer the opening sets: the base must fall before it runs out. It leaves a player
// new to the game time to find the outpost and take it at the usual game speed.
inline constexpr int kFirstMissionSeconds = 90;

// The country's position in the rules' [Countries], which is its house number in the triggers;
// -1 for a country the rules do not list.
int campaign_country_index(std::string_view id);

std::string battle_ini();
// Two sides; the first mission of the second side leads to a stage that does not exist.
std::string mapsel_ini();
std::string first_mission_map(int side);
std::string training_mission_map();

}  // namespace qv7gamedata

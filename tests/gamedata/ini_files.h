#pragma once
// The INI files of the synthetic game, built from the roster.

#include <string>

namespace qv7gamedata {

std::string rules_ini();     // rulesmd.ini
// The base game's country and type lists, as the expansion archive's rules.ini carries them
// for the campaign: the same lists as rulesmd.ini.
std::string base_rules_lists();
std::string art_ini();       // artmd.ini
std::string ai_ini();        // aimd.ini
std::string sound_ini();     // soundmd.ini
std::string theme_ini();     // theme.ini (and thememd.ini)
std::string eva_ini();       // evamd.ini
// eva.ini of the base game: the first mission's speech, and an announcement evamd.ini defines
// otherwise.
std::string base_eva_ini();
std::string modes_ini();     // mpmodesmd.ini
std::string battle_mode_ini();  // MPBattleMD.ini: the rules overlay of the battle mode
std::string fixed_mode_ini();   // MPFixedMD.ini: alliances allowed, not changeable
// A mode's rules overlay whose AlliesAllowed is the given text (MPNoAllyMD.ini "no",
// MPOneAllyMD.ini "1", MPEmptyAllyMD.ini empty).
std::string mode_rules_ini(const std::string& allies);
std::string keyboard_ini();  // Keyboard.ini
std::string keyboard_md_ini();  // KeyboardMD.ini
std::string map_list_pkt();  // missionsmd.pkt
std::string credits_txt();   // credits.txt
std::string mission_ini();   // mission.ini: the campaign missions' titles and briefings

}  // namespace qv7gamedata

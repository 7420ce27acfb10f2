#pragma once
// Where a campaign's files live in the player's game folder: the INI files of the local archive
// nested in the main archive, the base game's rules, the campaign maps' archives; and the list
// and text rules every reader of campaign INI data shares.
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "engine/scenario/campaign_tables.h"

namespace qv7engine::camp {

// Cut at the first ';' and trimmed of white space at both ends.
std::string trim_comment(std::string text);

// The section's values in file order through trim_comment, empty ones dropped.
std::vector<std::string> list_values(const qv7assets::Ini& ini, const char* section);

// The position of the first element equal to `name` without regard to ASCII case, or -1.
int index_of(const std::vector<std::string>& list, std::string_view name);

// A file of "local.mix" inside `main_mix`; an empty document when the file is absent. Throws the
// archive reader's error when the main archive holds no "local.mix".
qv7assets::Ini load_qv7_local_ini(const qv7assets::MixFile& main_mix, const std::string& file);

// The base game's "rules.ini": from "expand01.mix" of the folder, else from "local.mix".
qv7assets::Ini load_qv7_rules_ini(const std::string& data_dir, const qv7assets::MixFile& main_mix);

// "mapsmd03.mix" for the expansion's maps (ending in MD.MAP), "MAPS02.MIX" for the second side's
// (starting with SOV), else "Maps01.mix".
std::string mix_for_map(std::string_view map);

// The campaign map parsed; throws "campaign map not found: <map>" when its archive lacks it.
qv7assets::Ini load_map_ini(const std::string& data_dir, const std::string& map);

// The campaign tables of the main archive's "local.mix": "mapsel.ini", "mission.ini" and
// "battle.ini", each empty when absent. Throws the archive reader's error when there is no
// "local.mix".
CampaignTables load_tables(const qv7assets::MixFile& main_mix);

}  // namespace qv7engine::camp

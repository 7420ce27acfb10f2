/*
 * Reads campaign INI data out of the game's archives and cleans its values. Base files come from
 * the archive nested in the main one, with the rules trying an expansion archive first, while a
 * map comes from the archive its file name selects. An absent INI yields an empty document, but an
 * absent map throws.
 */
#include "game/campaign/camp_files.h"

#include <exception>
#include <stdexcept>

#include "assets/ini_text.h"
#include "engine/scenario/campaign_text.h"
#include "game/assets/game_data_access.h"

namespace qv7engine::camp {

std::string trim_comment(std::string text) { return campaign_text::strip(text); }

std::vector<std::string> list_values(const qv7assets::Ini& ini, const char* section) {
  std::vector<std::string> out;
  for (const qv7assets::IniEntry& entry : ini.section(section)) {
    // A value that holds nothing but a comment is empty after stripping and is dropped, so
    // positions in the result need not match the keys in the file.
    std::string value = campaign_text::strip(entry.second);
    if (!value.empty()) out.push_back(std::move(value));
  }
  return out;
}

int index_of(const std::vector<std::string>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (qv7assets::iequals(list[i], name)) return static_cast<int>(i);
  }
  return -1;
}

qv7assets::Ini load_qv7_local_ini(const qv7assets::MixFile& main_mix, const std::string& file) {
  const qv7assets::MixFile local = main_mix.open_nested("local.mix");
  const qv7assets::MixEntry* entry = local.find(file);
  if (entry == nullptr) return qv7assets::Ini::parse("");
  return qv7assets::Ini::parse(local.read(*entry));
}

qv7assets::Ini load_qv7_rules_ini(const std::string& data_dir, const qv7assets::MixFile& main_mix) {
  // A missing or damaged expansion archive only means the local archive's rules are used.
  try {
    const qv7assets::MixFile expand = qv7assets::MixFile::open_path(game_file_path(data_dir, "expand01.mix"));
    // An expansion archive that opens but lacks the file also falls through to the local one. That
    // last lookup stands outside the try, so its errors reach the caller.
    if (const qv7assets::MixEntry* entry = expand.find("rules.ini")) return qv7assets::Ini::parse(expand.read(*entry));
  } catch (const std::exception&) {
  }
  return load_qv7_local_ini(main_mix, "rules.ini");
}

std::string mix_for_map(std::string_view map) {
  const std::string upper = qv7assets::to_upper(map);
  // The suffix is tested before the prefix, so SOV01MD.MAP goes to mapsmd03.mix and not to
  // MAPS02.MIX. The length test asks for at least one character before the six of the suffix.
  if (upper.size() > 6 && upper.ends_with("MD.MAP")) return "mapsmd03.mix";
  return upper.starts_with("SOV") ? "MAPS02.MIX" : "Maps01.mix";
}

qv7assets::Ini load_map_ini(const std::string& data_dir, const std::string& map) {
  const qv7assets::MixFile mix = qv7assets::MixFile::open_path(game_file_path(data_dir, mix_for_map(map)));
  const qv7assets::MixEntry* entry = mix.find(qv7assets::to_lower(map));
  if (entry == nullptr) throw std::runtime_error("campaign map not found: " + map);
  return qv7assets::Ini::parse(mix.read(*entry));
}

CampaignTables load_tables(const qv7assets::MixFile& main_mix) {
  const qv7assets::Ini mapsel = load_qv7_local_ini(main_mix, "mapsel.ini");
  const qv7assets::Ini mission = load_qv7_local_ini(main_mix, "mission.ini");
  const qv7assets::Ini battle = load_qv7_local_ini(main_mix, "battle.ini");
  CampaignTables tables;
  tables.parse(battle, mission, mapsel);
  return tables;
}

}  // namespace qv7engine::camp

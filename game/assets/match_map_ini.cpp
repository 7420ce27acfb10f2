/*
 * Chooses archive and entry name from the match configuration, a campaign map before a chosen map
 * file before the default map, then finds the entry and parses its bytes as INI text.
 */
#include "game/assets/match_map_ini.h"

#include "assets/mix.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/campaign/camp_files.h"

namespace qv7engine {

std::optional<qv7assets::Ini> read_match_map_ini(const std::string& install_dir, const SkirmishConfig& config) {
  std::string archive = "multimd.mix";
  std::string entry;
  if (!config.campaign_map.empty()) {
    archive = camp::mix_for_map(config.campaign_map);
    entry = to_lower(config.campaign_map);
  } else if (config.use_map_file) {
    entry = config.map_file;
  } else {
    archive = kDefaultMapArchive;
  }
  const qv7assets::MixFile mix = qv7assets::MixFile::open_path(install_dir + archive);
  // The name is still empty on the default path, and that selects the lookup by id.
  const qv7assets::MixEntry* e = entry.empty() ? mix.find(kDefaultMapId) : mix.find(entry);
  if (!e) return std::nullopt;
  return qv7assets::Ini::parse(mix.read(*e));
}

}  // namespace qv7engine

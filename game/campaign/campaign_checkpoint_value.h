// The campaign checkpoint: the next mission stored in the settings file after a won mission, so
// that a program closed before that mission starts can offer it again. The value of [Engine]
// ResumeCampaign is the map, the side and the difficulty separated by commas; empty: none.
#pragma once

#include <optional>
#include <string>

namespace qv7engine {

inline constexpr const char* kCheckpointKey = "ResumeCampaign";

struct CampaignCheckpoint {
  std::string map;   // the mission's map file name
  std::string side;  // "DIZ" or "Vuv", in any letter case
  int difficulty = 1;
  friend bool operator==(const CampaignCheckpoint&, const CampaignCheckpoint&) = default;
};

// The checkpoint a stored value names. The value comes from a file the player can edit: nothing
// for a value without a comma, an empty map or side, a side other than DIZ or Vuv, or a map that
// is not a bare file name; a difficulty outside 0 to 2 is clamped, a missing one is 1.
std::optional<CampaignCheckpoint> parse_campaign_checkpoint(const std::string& value);
// The value that stores a checkpoint.
std::string campaign_checkpoint_value(const CampaignCheckpoint& checkpoint);

// The checkpoint of the settings file, if it holds one.
std::optional<CampaignCheckpoint> read_campaign_checkpoint();
// Stores the empty value: there is no checkpoint. Nothing is written without loaded settings.
void campaign_checkpoint_clear();

}  // namespace qv7engine

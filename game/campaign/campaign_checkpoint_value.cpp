/*
 * Turns the checkpoint's settings value into a CampaignCheckpoint and back. A read goes from the
 * settings file through read_campaign_checkpoint() to parse_campaign_checkpoint(), which splits
 * the text at its first two commas and then checks the map and the side. A missing path or value
 * ends in nullopt, and so does the empty value that campaign_checkpoint_clear() stores.
 */
#include "game/campaign/campaign_checkpoint_value.h"

#include <algorithm>
#include <cstdlib>

#include "app/paths.h"
#include "app/settings.h"
#include "assets/ini_text.h"

namespace qv7engine {

namespace {

// Map names of the campaign tables are a few characters; a longer one is not a map.
constexpr std::size_t kCheckpointMaxMap = 64;

// An empty name passes here; the parser tests for that itself. The cast to unsigned char makes
// bytes from 0x80 up compare as large numbers, so they are refused whether or not char is signed.
bool checkpoint_bare_name(const std::string& name) {
  if (name.size() > kCheckpointMaxMap || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || u < 0x20 || u >= 0x7f;
  });
}

bool checkpoint_side_known(const std::string& side) {
  std::string upper = side;
  for (char& c : upper) c = qv7assets::ascii_upper(c);
  return upper == "DIZ" || upper == "VUV";
}

}  // namespace

std::optional<CampaignCheckpoint> parse_campaign_checkpoint(const std::string& value) {
  const std::size_t first = value.find(',');
  if (first == std::string::npos) return std::nullopt;
  CampaignCheckpoint cp;
  cp.map = value.substr(0, first);
  const std::size_t second = value.find(',', first + 1);
  if (second == std::string::npos) {
    cp.side = value.substr(first + 1);
  } else {
    // In a.map,DIZ,7 the commas are at 5 and 9, so the side is the 9 - 5 - 1 = 3 characters from 6
    // on, and the difficulty 7 becomes 2.
    cp.side = value.substr(first + 1, second - first - 1);
    // Leading digits with an optional sign; strtol saturates, so any length clamps safely.
    const long d = std::strtol(value.c_str() + second + 1, nullptr, 10);
    cp.difficulty = static_cast<int>(std::clamp(d, 0L, 2L));
  }
  if (cp.map.empty() || cp.side.empty() || !checkpoint_side_known(cp.side) || !checkpoint_bare_name(cp.map))
    return std::nullopt;
  return cp;
}

std::string campaign_checkpoint_value(const CampaignCheckpoint& checkpoint) {
  return checkpoint.map + "," + checkpoint.side + "," + std::to_string(checkpoint.difficulty);
}

std::optional<CampaignCheckpoint> read_campaign_checkpoint() {
  const std::string path = data_dir_ini_path();
  if (path.empty()) return std::nullopt;
  const std::optional<std::string> value = read_settings_doc(path).get("Engine", kCheckpointKey);
  if (!value || value->empty()) return std::nullopt;
  return parse_campaign_checkpoint(*value);
}

void campaign_checkpoint_clear() { engine_ini_set(kCheckpointKey, ""); }

}  // namespace qv7engine

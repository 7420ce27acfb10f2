// The runtime's name and type questions: houses by name or country, type ids, rules flags, and
// the two per-type answers the frame asks for every object (cached for the mission).
#include <cctype>

#include "assets/ini_text.h"
#include "assets/rules.h"
#include "engine/scenario/campaign_text.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

// The name match runs over the whole list before a country is looked at, so a house called like
// another house's country wins. Case is ignored in both passes. Where several houses share a
// country the first in the list is returned, and -1 means no match.
int CampaignRuntime::engine_house_of_name(std::string_view name) const {
  const std::string wanted = qv7assets::to_upper(name);
  for (std::size_t i = 0; i < house_names_.size(); ++i)
    if (qv7assets::to_upper(house_names_[i]) == wanted) return static_cast<int>(i);
  for (std::size_t i = 0; i < house_names_.size(); ++i)
    if (qv7assets::to_upper(map_ini_.get(house_names_[i], "Country", "")) == wanted) return static_cast<int>(i);
  return -1;
}

std::string CampaignRuntime::building_type_id(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= trigger_data_.building_types.size()) return {};
  return qv7assets::to_upper(trigger_data_.building_types[static_cast<std::size_t>(index)]);
}

// The result is a reference, so the empty answer needs a static string that outlives the call.
// Otherwise it points into the unit's track; copy it if tracks may be added while it is in use.
const std::string& CampaignRuntime::unit_type(int unit) const {
  static const std::string kNoType;
  if (unit < 0 || static_cast<std::size_t>(unit) >= unit_tracks_.size()) return kNoType;
  return unit_tracks_[static_cast<std::size_t>(unit)].type;
}

bool CampaignRuntime::rules_flag_default(const std::string& section, const char* key, bool fallback) const {
  if (!rules_ini_) return fallback;
  // The fallback goes in as text, so a missing key passes through the same parser as a written
  // one.
  return campaign_text::yes(rules_ini_->get(section, key, fallback ? "yes" : "no"));
}

// The answer is kept per type on the first question, even when there are no rules and it is false;
// rules set later would not change it.
bool CampaignRuntime::untracked_type(const std::string& type) const {
  if (const auto hit = untracked_.find(type); hit != untracked_.end()) return hit->second;
  // These two keys are read as written: only their first character counts.
  const auto first_yes = [&](const char* key) {
    if (!rules_ini_) return false;
    const std::string value = rules_ini_->get(type, key, "");
    if (value.empty()) return false;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(value[0])));
    return c == 'y' || c == 't' || c == '1';
  };
  const bool untracked = first_yes("Insignificant") || first_yes("DontScore");
  untracked_.emplace(type, untracked);
  return untracked;
}

// A cache miss loads a whole Rules object, which is too much for a question asked per unit and
// frame. Only the warhead of the Primary weapon counts; a type without one is remembered as false.
bool CampaignRuntime::mind_controller(const std::string& type) {
  if (const auto hit = mind_controllers_.find(type); hit != mind_controllers_.end()) return hit->second;
  bool controls = false;
  if (rules_ini_) {
    const qv7assets::Rules rules = qv7assets::Rules::load(*rules_ini_);
    const std::string warhead = rules.weapon_warhead(rules.section_string(type, "Primary", ""));
    controls = !warhead.empty() && rules.section_flag(warhead, "MindControl", false);
  }
  mind_controllers_.emplace(type, controls);
  return controls;
}

}  // namespace qv7engine

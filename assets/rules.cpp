/*
 * Answers typed questions about the rules by looking a key up in the INI document at each call and
 * converting the text found. Many accessors just fix a key and a default over int_of,
 * section_double, section_flag or the document's own get. The infantry and vehicle tests alone use
 * cached state: the constructor hashes both lists and notes the document's revision, and listed_in
 * scans the document once that revision no longer matches. Copies of a view share the hashed lists
 * and point at the same document.
 */
#include "assets/rules.h"

#include <algorithm>

#include "assets/ini_number.h"
#include "assets/ini_text.h"

namespace qv7assets {
namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kAudioVisual = "AudioVisual";
constexpr std::string_view kInfantryList = "InfantryTypes";
constexpr std::string_view kVehicleList = "VehicleTypes";
constexpr std::string_view kNoArmor = "none";
constexpr int kMaxSight = 10;
constexpr double kDefaultGrowthMinutes = 5.0;
constexpr int kDefaultMpMoney = 10000;

// Default-constructed views point here, so ini_ is never null and lookups need no check.
const Ini kEmptyRulesIni;

}  // namespace

// lists_ stays null, which sends listed_in to its scan of the empty document.
Rules::Rules() : ini_(&kEmptyRulesIni) {}

Rules::Rules(const Ini& ini) : ini_(&ini) {
  auto lists = std::make_shared<TypeLists>();
  // Ties the sets to the contents they were built from; listed_in uses them only while the
  // document reports this same revision.
  lists->revision = ini.revision();
  for (const auto& [key, value] : ini.section(kInfantryList)) lists->infantry.insert(value);
  for (const auto& [key, value] : ini.section(kVehicleList)) lists->vehicles.insert(value);
  // The sets are const from here on, so no copy of the view can change them for another.
  lists_ = std::move(lists);
}

Rules Rules::load(const Ini& ini) { return Rules(ini); }

// A missing key and a written 0 look the same to callers.
int Rules::int_of(std::string_view section, std::string_view key) const { return ini_->get_int(section, key, 0); }

// The list name and the member pointer must describe the same list: the hashed path uses only the
// pointer and the scan only the name, so a mismatched pair would change the answer with the
// document's revision.
bool Rules::listed_in(std::string_view list, const NameSet TypeLists::*set, std::string_view type) const {
  if (lists_ && lists_->revision == ini_->revision()) return ((*lists_).*set).contains(type);
  for (const auto& [key, value] : ini_->section(list))
    if (iequals(value, type)) return true;
  return false;
}

std::string Rules::section_string(std::string_view section, std::string_view key, std::string_view fallback) const {
  return ini_->get(section, key, fallback);
}

double Rules::section_double(std::string_view section, std::string_view key, double fallback) const {
  const std::string_view text = ini_->find(section, key);
  if (text.empty()) return fallback;
  // With a fallback of 5.0, an absent or empty value gives 5.0, but text such as "abc" gives 0.0.
  return leading_double(text).value_or(0.0);
}

bool Rules::section_flag(std::string_view section, std::string_view key, bool fallback) const {
  return read_flag(ini_->find(section, key), fallback);
}

std::string Rules::general_string(std::string_view key, std::string_view fallback) const {
  return ini_->get(kGeneral, key, fallback);
}

double Rules::general_double(std::string_view key, double fallback) const {
  std::string_view text = ini_->find(kGeneral, key);
  // Only empty text moves on to the second section. A [General] value that is not a number gives
  // the fallback without [AudioVisual] being tried.
  if (text.empty()) text = ini_->find(kAudioVisual, key);
  return leading_double(text).value_or(fallback);
}

std::vector<std::string> Rules::prerequisite_group(std::string_view group) const {
  // The key is "Prerequisite" followed by the group's name.
  constexpr std::string_view kPrefix = "Prerequisite";
  std::string key;
  // Both lengths are known, so one reservation covers the two appends. The group "Power" gives the
  // key "PrerequisitePower".
  key.reserve(kPrefix.size() + group.size());
  key.append(kPrefix).append(group);
  return split_trim_upper(ini_->find(kGeneral, key));
}

// An unreadable value gives 0.0 rather than the default, so callers cannot count on a positive
// interval.
double Rules::growth_rate_minutes() const { return section_double(kGeneral, "GrowthRate", kDefaultGrowthMinutes); }

int Rules::mp_money() const { return ini_->get_int("MultiplayerDialogSettings", "Money", kDefaultMpMoney); }

// A type without an Image key answers with its own name.
std::string Rules::image(std::string_view type) const { return ini_->get(type, "Image", type); }
int Rules::speed(std::string_view type) const { return int_of(type, "Speed"); }
int Rules::strength(std::string_view type) const { return int_of(type, "Strength"); }
int Rules::cost(std::string_view type) const { return int_of(type, "Cost"); }
int Rules::power(std::string_view type) const { return int_of(type, "Power"); }
int Rules::adjacent(std::string_view type) const { return int_of(type, "Adjacent"); }
int Rules::tech_level(std::string_view type) const { return int_of(type, "TechLevel"); }
int Rules::rot(std::string_view type) const { return int_of(type, "ROT"); }
int Rules::storage(std::string_view type) const { return int_of(type, "Storage"); }
// The limit works from above only: 14 gives 10, while a negative value passes through.
int Rules::sight(std::string_view type) const { return std::min(int_of(type, "Sight"), kMaxSight); }

// A missing key cannot be told from a written "none".
std::string Rules::armor(std::string_view type) const { return ini_->get(type, "Armor", kNoArmor); }

std::string Rules::explosion_first(std::string_view type) const {
  const std::string_view list = ini_->find(type, "Explosion");
  // Without a comma, find returns npos and substr keeps the whole text. "A, B" gives "A", and an
  // absent key gives an empty string.
  return std::string(trim_space_tab(list.substr(0, list.find(','))));
}

std::string Rules::locomotor(std::string_view type) const { return ini_->get(type, "Locomotor"); }
std::string Rules::primary(std::string_view type) const { return ini_->get(type, "Primary"); }
std::string Rules::free_unit(std::string_view type) const { return ini_->get(type, "FreeUnit"); }
std::string Rules::voice_select(std::string_view type) const { return ini_->get(type, "VoiceSelect"); }
std::string Rules::voice_move(std::string_view type) const { return ini_->get(type, "VoiceMove"); }
std::string Rules::voice_attack(std::string_view type) const { return ini_->get(type, "VoiceAttack"); }
std::string Rules::die_sound(std::string_view type) const { return ini_->get(type, "DieSound"); }

bool Rules::has_turret(std::string_view type) const { return section_flag(type, "Turret", false); }
bool Rules::balloon_hover(std::string_view type) const { return section_flag(type, "BalloonHover", false); }
bool Rules::harvester(std::string_view type) const { return section_flag(type, "Harvester", false); }
bool Rules::spy_sat(std::string_view type) const { return section_flag(type, "SpySat", false); }
bool Rules::is_construction_yard(std::string_view type) const {
  return section_flag(type, "ConstructionYard", false);
}
bool Rules::is_buildcat_combat(std::string_view type) const {
  return iequals(ini_->find(type, "BuildCat"), "combat");
}

std::vector<std::string> Rules::prerequisite(std::string_view type) const {
  return split_trim_upper(ini_->find(type, "Prerequisite"));
}

bool Rules::is_infantry(std::string_view type) const { return listed_in(kInfantryList, &TypeLists::infantry, type); }
bool Rules::is_vehicle(std::string_view type) const { return listed_in(kVehicleList, &TypeLists::vehicles, type); }

int Rules::weapon_damage(std::string_view weapon) const { return int_of(weapon, "Damage"); }
int Rules::weapon_rof(std::string_view weapon) const { return int_of(weapon, "ROF"); }
int Rules::weapon_speed(std::string_view weapon) const { return int_of(weapon, "Speed"); }
// Read as a double to keep fractions, which the int_of accessors cannot return.
double Rules::weapon_range(std::string_view weapon) const { return section_double(weapon, "Range", 0.0); }
std::string Rules::weapon_warhead(std::string_view weapon) const { return ini_->get(weapon, "Warhead"); }
std::string Rules::weapon_projectile(std::string_view weapon) const { return ini_->get(weapon, "Projectile"); }
std::string Rules::weapon_report(std::string_view weapon) const { return ini_->get(weapon, "Report"); }
bool Rules::weapon_omnifire(std::string_view weapon) const { return section_flag(weapon, "OmniFire", false); }

// An item's position carries its meaning, so an empty or unreadable item becomes 0 instead of
// being dropped: "100%,50%,,x" gives 100, 50, 0, 0. The length follows the file, so check it
// before indexing.
std::vector<int> Rules::verses(std::string_view warhead) const {
  const std::string_view list = ini_->find(warhead, "Verses");
  std::vector<int> out;
  // Without this return the loop would run once on empty text and add a 0.
  if (list.empty()) return out;
  size_t pos = 0;
  // The <= lets a trailing comma count as one more item: in "100%," pos becomes 5, equal to the
  // size, and a final 0 is added. After the last item pos is size + 1, which ends the loop before
  // substr could throw.
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view item = trim_space_tab(list.substr(pos, comma - pos));
    // Trimming again after the sign is cut removes the space in "50 %".
    if (!item.empty() && item.back() == '%') item = trim_space_tab(item.substr(0, item.size() - 1));
    out.push_back(leading_int(item).value_or(0));
    pos = comma + 1;
  }
  return out;
}

int Rules::value(std::string_view overlay) const { return int_of(overlay, "Value"); }
// The number comes back as written, neither scaled nor clamped: 25 gives 25.0, not 0.25.
// spread_percentage does the same.
double Rules::growth_percentage(std::string_view overlay) const {
  return section_double(overlay, "GrowthPercentage", 0.0);
}
double Rules::spread_percentage(std::string_view overlay) const {
  return section_double(overlay, "SpreadPercentage", 0.0);
}

}  // namespace qv7assets

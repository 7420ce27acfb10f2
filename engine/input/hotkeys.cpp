/*
 * Keeps the key bindings in two maps, one from key code to command and one from command to key
 * code, and converts them to and from text. `bind` is the one place that writes the maps, and it
 * keeps them mirror images for codes above 0. Loading splits the text into lines, reads the left
 * side with `parse_name` and the right with `hotkey_whole_decimal`, and hands the pair to `bind`;
 * the defaults take the same path from a built-in text. Writing goes the other way, walking the
 * hot command list and asking `code_of` for each entry.
 */
#include "engine/input/hotkeys.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "engine/input/hot_command_list.h"

namespace qv7engine {

namespace {

// A command without a number: the whole name must match, and the slot is 0.
struct HotkeySimpleName {
  const char* name;
  HotCmd cmd;
};

constexpr HotkeySimpleName kSimple[] = {
    {"Options", HotCmd::Options},
    {"CenterView", HotCmd::CenterView},
    {"CenterOnRadarEvent", HotCmd::CenterOnRadarEvent},
    {"ToggleAlliance", HotCmd::ToggleAlliance},
    {"PlaceBeacon", HotCmd::PlaceBeacon},
    {"AllToCheer", HotCmd::AllToCheer},
    {"DeployObject", HotCmd::DeployObject},
    {"Follow", HotCmd::Follow},
    {"GuardObject", HotCmd::GuardObject},
    {"CenterBase", HotCmd::CenterBase},
    {"ToggleRepair", HotCmd::ToggleRepair},
    {"ToggleSell", HotCmd::ToggleSell},
    {"PreviousObject", HotCmd::PreviousObject},
    {"NextObject", HotCmd::NextObject},
    {"CombatantSelect", HotCmd::CombatantSelect},
    {"StopObject", HotCmd::StopObject},
    {"TypeSelect", HotCmd::TypeSelect},
    {"PageUser", HotCmd::PageUser},
    {"ScatterObject", HotCmd::ScatterObject},
    {"VeterancyNav", HotCmd::VeterancyNav},
    {"PlanningMode", HotCmd::PlanningMode},
    {"Delete", HotCmd::Delete},
    {"ScreenCapture", HotCmd::ScreenCapture},
    {"StructureTab", HotCmd::StructureTab},
    {"DefenseTab", HotCmd::DefenseTab},
    {"InfantryTab", HotCmd::InfantryTab},
    {"UnitTab", HotCmd::UnitTab},
    {"SidebarUp", HotCmd::SidebarUp},
    {"SidebarDown", HotCmd::SidebarDown},
    {"HealthNav", HotCmd::HealthNav},
};

// A numbered command: `prefix` followed by a decimal slot from `lowest` to `highest`, both
// included.
struct HotkeyIndexedName {
  const char* prefix;
  HotCmd cmd;
  int lowest, highest;
};

// "SetView" comes before "View", which is no prefix of it anyway; the order is the file's.
constexpr HotkeyIndexedName kIndexed[] = {
    {"TeamSelect_", HotCmd::TeamSelect, 1, 10},   {"TeamAddSelect_", HotCmd::TeamAddSelect, 1, 10},
    {"TeamCreate_", HotCmd::TeamCreate, 1, 10},   {"TeamCenter_", HotCmd::TeamCenter, 1, 10},
    {"SetView", HotCmd::SetView, 1, 4},           {"View", HotCmd::View, 1, 4},
    {"Taunt_", HotCmd::Taunt, 1, 8},
};

// The built-in bindings, in ascending order of code.
constexpr const char* kHotkeyDefaultsText =
    "[Hotkey]\n"
    "CenterView=12\nOptions=27\nCenterOnRadarEvent=32\nTeamSelect_10=48\n"
    "TeamSelect_1=49\nTeamSelect_2=50\nTeamSelect_3=51\nTeamSelect_4=52\nTeamSelect_5=53\n"
    "TeamSelect_6=54\nTeamSelect_7=55\nTeamSelect_8=56\nTeamSelect_9=57\n"
    "ToggleAlliance=65\nPlaceBeacon=66\nAllToCheer=67\nDeployObject=68\nInfantryTab=69\n"
    "Follow=70\nGuardObject=71\nCenterBase=72\nToggleRepair=75\nToggleSell=76\n"
    "PreviousObject=77\nNextObject=78\nCombatantSelect=80\nStructureTab=81\nUnitTab=82\n"
    "StopObject=83\nTypeSelect=84\nPageUser=85\nDefenseTab=87\nScatterObject=88\n"
    "VeterancyNav=89\nPlanningMode=90\nSidebarDown=98\nSidebarUp=104\nDelete=110\n"
    "View1=112\nView2=113\nView3=114\nView4=115\n"
    "Taunt_1=116\nTaunt_2=117\nTaunt_3=118\nTaunt_4=119\nTaunt_5=120\nTaunt_6=121\n"
    "Taunt_7=122\nTaunt_8=123\n"
    "TeamAddSelect_10=304\nTeamAddSelect_1=305\nTeamAddSelect_2=306\nTeamAddSelect_3=307\n"
    "TeamAddSelect_4=308\nTeamAddSelect_5=309\nTeamAddSelect_6=310\nTeamAddSelect_7=311\n"
    "TeamAddSelect_8=312\nTeamAddSelect_9=313\n"
    "ScreenCapture=339\n"
    "TeamCreate_10=560\nTeamCreate_1=561\nTeamCreate_2=562\nTeamCreate_3=563\nTeamCreate_4=564\n"
    "TeamCreate_5=565\nTeamCreate_6=566\nTeamCreate_7=567\nTeamCreate_8=568\nTeamCreate_9=569\n"
    "SetView1=624\nSetView2=625\nSetView3=626\nSetView4=627\n"
    "TeamCenter_10=1072\nTeamCenter_1=1073\nTeamCenter_2=1074\nTeamCenter_3=1075\n"
    "TeamCenter_4=1076\nTeamCenter_5=1077\nTeamCenter_6=1078\nTeamCenter_7=1079\n"
    "TeamCenter_8=1080\nTeamCenter_9=1081\n";

// Tests the characters itself, so the result depends on no locale and a negative `char` is no
// problem, as it would be for `isspace`.
bool hotkey_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// For a text of blanks only, `a` runs up to `b` and the result is empty. Since '\r' counts as a
// blank, lines ending in "\r\n" load like those ending in "\n".
std::string hotkey_trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && hotkey_space(s[a])) ++a;
  while (b > a && hotkey_space(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// A decimal integer in the manner of strtol (leading blanks, a sign) that takes the whole
// text; a value beyond int's range is no number, so that it can neither wrap nor alias a key.
bool hotkey_whole_decimal(const std::string& text, int& out) {
  if (text.empty()) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(begin, &end, 10);
  // Rejects text without digits ("x"), with anything after the number ("12a", "12 ") and beyond
  // the range of long long. `out` is written only once all checks have passed.
  if (end == begin || *end != '\0' || errno == ERANGE) return false;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

bool HotkeyTable::parse_name(const std::string& name, HotBinding& out) {
  for (const HotkeySimpleName& s : kSimple) {
    if (name == s.name) {
      out = {s.cmd, 0};
      return true;
    }
  }
  for (const HotkeyIndexedName& row : kIndexed) {
    std::string prefix = row.prefix;
    // At least one character must follow the prefix, so a bare "View" is no name. The comparison
    // is anchored at the start, so "SetView1" cannot match the "View" row.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    int slot = 0;
    // The slot may be spelled in any way strtoll reads: "TeamSelect_03" and "TeamSelect_3" both
    // give slot 3. "TeamSelect_11" parses as a number but fails the range check below.
    if (!hotkey_whole_decimal(name.substr(prefix.size()), slot)) continue;
    if (slot < row.lowest || slot > row.highest) continue;
    out = {row.cmd, slot};
    return true;
  }
  return false;
}

HotBinding HotkeyTable::lookup(int key, bool shift, bool ctrl, bool alt) const {
  // `key` must be below 0x100, or it would run into the modifier bits. With the defaults, key 49
  // alone finds TeamSelect 1, with Shift 49 + 256 = 305 finds TeamAddSelect 1, and with Ctrl 49 +
  // 512 = 561 finds TeamCreate 1. A combination with no entry does not fall back to the plain key.
  int code = key + (shift ? kHotShift : 0) + (ctrl ? kHotCtrl : 0) + (alt ? kHotAlt : 0);
  auto it = by_code_.find(code);
  return it == by_code_.end() ? HotBinding{} : it->second;
}

int HotkeyTable::code_of(HotCmd cmd, int slot) const {
  auto it = by_binding_.find(HotBinding{cmd, slot});
  return it == by_binding_.end() ? -1 : it->second;
}

void HotkeyTable::bind(const HotBinding& b, int code) {
  // First frees the command's old key, or that key would go on running the command. Only codes
  // above 0 have an entry in `by_code_`, hence the test.
  auto old = by_binding_.find(b);
  if (old != by_binding_.end() && old->second > 0) {
    auto held = by_code_.find(old->second);
    if (held != by_code_.end() && held->second == b) by_code_.erase(held);
  }
  // Then takes the key from its present holder. If StopObject on 83 is bound to 78, held by
  // NextObject, 83 becomes free, NextObject is left with 0 and 78 runs StopObject. Storing 0
  // rather than erasing keeps the loser known, so `code_of` returns 0 and not -1.
  if (code > 0) {
    auto taken = by_code_.find(code);
    if (taken != by_code_.end() && taken->second != b) by_binding_[taken->second] = 0;
  }
  // A code of 0 or below is recorded here but never enters `by_code_`, so no key press finds it.
  by_binding_[b] = code;
  if (code > 0) by_code_[code] = b;
}

int HotkeyTable::load_ini_text(const std::string& text) {
  // Counts lines, not commands: "NextObject=78" followed by "StopObject=78" returns 2, though the
  // second line takes the key from the first.
  int applied = 0;
  bool in_section = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    // The last line may lack its newline; `pos` then becomes size + 1 and ends the loop.
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(pos, eol - pos);
    pos = eol + 1;
    // The comment goes before trimming, so "[Hotkey] ; keys" still opens the section.
    size_t comment = line.find(';');
    if (comment != std::string::npos) line.erase(comment);
    line = hotkey_trim(line);
    if (line.empty()) continue;
    if (line[0] == '[') {
      // The match is exact and case-sensitive. Any other header closes the section, and a later
      // "[Hotkey]" opens it again.
      in_section = line == "[Hotkey]";
      continue;
    }
    if (!in_section) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    HotBinding b;
    if (!parse_name(hotkey_trim(line.substr(0, eq)), b)) continue;
    std::string value = hotkey_trim(line.substr(eq + 1));
    int code = 0;
    // An empty value keeps `code` at 0, so "Follow=" unbinds Follow and counts as applied. A value
    // that is not a number skips the line and leaves the present binding alone.
    if (!value.empty() && !hotkey_whole_decimal(value, code)) continue;
    bind(b, code);
    ++applied;
  }
  return applied;
}

std::string HotkeyTable::to_ini_text() const {
  std::string out = "[Hotkey]\n";
  for (const HotCommandInfo& e : hot_command_list()) {
    int code = code_of(e.binding.cmd, e.binding.slot);
    out += e.ini_name;
    out += '=';
    // Unknown (-1) and unbound both come out as 0, so reading the text back turns an unknown
    // command into a known one without a key. HealthNav, which the defaults do not name, is such a
    // case.
    out += std::to_string(code < 0 ? 0 : code);
    out += '\n';
  }
  return out;
}

HotkeyTable HotkeyTable::defaults() {
  HotkeyTable t;
  t.load_ini_text(kHotkeyDefaultsText);
  return t;
}

std::string hotkey_label(int code) {
  if (code <= 0) return {};
  std::string out;
  if (code & kHotCtrl) out += "Ctrl+";
  if (code & kHotAlt) out += "Alt+";
  if (code & kHotShift) out += "Shift+";
  // The low byte is the key, the bits above it the modifiers: 561 is 0x231, that is Ctrl (0x200)
  // and 0x31, '1', giving "Ctrl+1".
  int k = code & 0xFF;
  // Virtual-key codes of digits and capital letters equal their ASCII codes, so the byte is its
  // own label.
  if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')) return out + static_cast<char>(k);
  // 112 is F1 and 123 is F12, so 116 gives "F5"; below, 96 to 105 are the number pad's digits.
  if (k >= 112 && k <= 123) return out + "F" + std::to_string(k - 111);
  if (k >= 96 && k <= 105) return out + "Num" + std::to_string(k - 96);
  struct HotkeyKeyName {
    int vk;
    const char* name;
  };
  static constexpr HotkeyKeyName kKeyNames[] = {
      {8, "Backspace"}, {9, "Tab"},   {12, "Clear"}, {13, "Enter"},  {27, "Esc"},     {32, "Space"},
      {33, "PgUp"},     {34, "PgDn"}, {35, "End"},   {36, "Home"},   {37, "Left"},    {38, "Up"},
      {39, "Right"},    {40, "Down"}, {45, "Insert"}, {46, "Delete"},
  };
  for (const HotkeyKeyName& n : kKeyNames) {
    if (n.vk == k) return out + n.name;
  }
  return out + "#" + std::to_string(k);
}

}  // namespace qv7engine

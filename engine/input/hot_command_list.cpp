/*
 * Builds, once, the ordered table of commands that the hotkey text is written from. Each entry is
 * made from its hotkey-file name and text keys, and its binding is not typed in but derived from
 * that name by `HotkeyTable::parse_name`. The names here and the name tables in hotkeys.cpp must
 * therefore agree letter for letter. The order of the calls in `hot_command_build` is the order of
 * the finished list, and so of the lines `HotkeyTable::to_ini_text` writes.
 */
#include "engine/input/hot_command_list.h"

namespace qv7engine {

namespace {

void hot_command_add(std::vector<HotCommandInfo>& list, std::string ini_name, std::string name_key,
                     std::string category_key, std::string desc_key, std::string english_name) {
  // The binding starts as {None, 0}. `parse_name` leaves it untouched for a name it does not know,
  // so a new command needs its row in `kSimple` or `kIndexed` as well as its line below.
  HotCommandInfo e{std::move(ini_name), std::move(name_key), std::move(category_key), std::move(desc_key),
                   std::move(english_name), {}};
  // Reads `e.ini_name`, not the parameter, which was moved from when `e` was built.
  HotkeyTable::parse_name(e.ini_name, e.binding);
  list.push_back(std::move(e));
}

// One entry per slot: the numbered commands of a group share their string-table keys.
void hot_command_add_numbered(std::vector<HotCommandInfo>& list, const char* prefix, int count,
                              const char* name_key, const char* category_key, const char* desc_key,
                              const char* english) {
  // Slots count from 1 to `count` inclusive, so `count` must not exceed the `highest` of the
  // matching `kIndexed` row: for "Taunt_" that is 8, and a ninth name would not parse.
  for (int n = 1; n <= count; ++n) {
    std::string num = std::to_string(n);
    // The inner parentheses make " " + num a std::string first; two bare `const char*` cannot be
    // added. With the prefix "TeamSelect_", the text "Select Team" and n = 3 this gives
    // "TeamSelect_3" and "Select Team 3".
    hot_command_add(list, prefix + num, name_key, category_key, desc_key, english + (" " + num));
  }
}

std::vector<HotCommandInfo> hot_command_build() {
  std::vector<HotCommandInfo> l;
  // Category keys used by many entries; the team and taunt groups pass theirs directly.
  const char* ui = "TXT_INTERFACE";
  const char* sel = "TXT_SELECTION";
  const char* ctl = "TXT_CONTROL";
  hot_command_add(l, "StructureTab", "TXT_STRUCTURE_TAB", ui, "TXT_STRUCTURE_TAB_DESC", "Structures Tab");
  hot_command_add(l, "DefenseTab", "TXT_DEFENSE_TAB", ui, "TXT_DEFENSE_TAB_DESC", "Defenses Tab");
  hot_command_add(l, "InfantryTab", "TXT_INFANTRY_TAB", ui, "TXT_INFANTRY_TAB_DESC", "Infantry Tab");
  hot_command_add(l, "UnitTab", "TXT_UNIT_TAB", ui, "TXT_UNIT_TAB_DESC", "Units Tab");
  // The four team groups add 40 entries, one block of ten after another. Their order differs from
  // that in `kIndexed`, which is harmless to parsing but decides where the lines land in the
  // written text.
  hot_command_add_numbered(l, "TeamSelect_", 10, "TXT_SELECT_TEAM", "TXT_TEAM", "TXT_SELECT_TEAM_DESC",
                           "Select Team");
  hot_command_add_numbered(l, "TeamAddSelect_", 10, "TXT_ADD_SELECT_TEAM", "TXT_TEAM",
                           "TXT_ADD_SELECT_TEAM_DESC", "Add To Team");
  hot_command_add_numbered(l, "TeamCenter_", 10, "TXT_CENTER_TEAM", "TXT_TEAM", "TXT_CENTER_TEAM_DESC",
                           "Center Team");
  hot_command_add_numbered(l, "TeamCreate_", 10, "TXT_CREATE_TEAM", "TXT_TEAM", "TXT_CREATE_TEAM_DESC",
                           "Create Team");
  hot_command_add_numbered(l, "Taunt_", 8, "TXT_TAUNT_NUMBER", "TXT_TAUNT", "TXT_TAUNT_DESC", "Taunt");
  hot_command_add(l, "NextObject", "TXT_NEXT_OBJECT", sel, "TXT_NEXT_OBJECT_DESC", "Next Unit");
  hot_command_add(l, "PlanningMode", "Cmnd:PlanningMode", ctl, "Cmnd:PlanningModeDesc", "Planning Mode");
  hot_command_add(l, "CombatantSelect", "Cmnd:CombatantSelect", sel, "Cmnd:CombatantSelectDesc",
                  "Select Combatants");
  hot_command_add(l, "TypeSelect", "Cmnd:TypeSelect", sel, "Cmnd:TypeSelectDesc", "Select Same Type");
  // The string-table keys do not follow from the hotkey-file name: "HealthNav" has
  // "Cmnd:HealthNavigation". Both have to be given in full for each command.
  hot_command_add(l, "HealthNav", "Cmnd:HealthNavigation", sel, "Cmnd:HealthNavigationDesc", "Health Navigation");
  hot_command_add(l, "VeterancyNav", "Cmnd:VetNavigation", sel, "Cmnd:VetNavigationDesc", "Veterancy Navigation");
  hot_command_add(l, "PreviousObject", "TXT_PREV_OBJECT", sel, "TXT_PREV_OBJECT_DESC", "Previous Unit");
  hot_command_add(l, "StopObject", "TXT_STOP_OBJECT", ctl, "TXT_STOP_OBJECT_DESC", "Stop");
  hot_command_add(l, "AllToCheer", "Cmnd:AllCheer", ctl, "Cmnd:AllCheerDesc", "All To Cheer");
  hot_command_add(l, "DeployObject", "TXT_DEPLOY_OBJECT", ctl, "TXT_DEPLOY_OBJECT_DESC", "Deploy");
  hot_command_add(l, "GuardObject", "TXT_GUARD", ctl, "TXT_GUARD_DESC", "Guard");
  hot_command_add(l, "ScatterObject", "TXT_SCATTER", ctl, "TXT_SCATTER_DESC", "Scatter");
  hot_command_add(l, "CenterView", "TXT_CENTER_VIEW", sel, "TXT_CENTER_VIEW_DESC", "Center View");
  hot_command_add(l, "CenterBase", "TXT_CENTER_BASE", sel, "TXT_CENTER_BASE_DESC", "Center Base");
  hot_command_add(l, "ToggleAlliance", "TXT_ALLIANCE", ctl, "TXT_ALLIANCE_DESC", "Alliance");
  hot_command_add(l, "ToggleRepair", "TXT_REPAIR_MODE", ui, "TXT_REPAIR_MODE_DESC", "Repair Mode");
  hot_command_add(l, "ToggleSell", "TXT_SELL_MODE", ui, "TXT_SELL_MODE_DESC", "Sell Mode");
  hot_command_add(l, "PlaceBeacon", "TXT_PLACE_BEACON", ui, "TXT_PLACE_BEACON_DESC", "Place Beacon");
  hot_command_add(l, "CenterOnRadarEvent", "TXT_RADAR_EVENT", ui, "TXT_RADAR_EVENT_DESC", "Center On Radar Event");
  hot_command_add(l, "SidebarUp", "TXT_SIDEBAR_UP", ui, "TXT_SIDEBAR_UP_DESC", "Sidebar Up");
  hot_command_add(l, "SidebarDown", "TXT_SIDEBAR_DOWN", ui, "TXT_SIDEBAR_DOWN_DESC", "Sidebar Down");
  hot_command_add(l, "Options", "TXT_OPTIONS", ui, "TXT_OPTIONS_DESC", "Options");
  // Views have separate string-table keys for each number, so the shared-key helper does not fit:
  // n = 2 gives "TXT_VIEW_BOOKMARK2" and "TXT_VIEW_BOOKMARK2_DESC".
  for (int n = 1; n <= 4; ++n) {
    std::string num = std::to_string(n);
    hot_command_add(l, "View" + num, "TXT_VIEW_BOOKMARK" + num, ui, "TXT_VIEW_BOOKMARK" + num + "_DESC",
                    "View Bookmark " + num);
  }
  // The same scheme for setting a view; the name "SetView2" parses to `HotCmd::SetView` with slot
  // 2.
  for (int n = 1; n <= 4; ++n) {
    std::string num = std::to_string(n);
    hot_command_add(l, "SetView" + num, "TXT_SET_BOOKMARK" + num, ui, "TXT_SET_BOOKMARK" + num + "_DESC",
                    "Set Bookmark " + num);
  }
  hot_command_add(l, "Follow", "TXT_FOLLOW", ui, "TXT_FOLLOW_DESC", "Follow");
  hot_command_add(l, "ScreenCapture", "TXT_SCRNCAP", ui, "TXT_SCRNCAP_DESC", "Screen Capture");
  hot_command_add(l, "PageUser", "TXT_PAGEUSER", ui, "TXT_PAGEUSER_DESC", "Page User");
  hot_command_add(l, "Delete", "Cmnd:Delete", ui, "Cmnd:DeleteDesc", "Delete");
  return l;
}

}  // namespace

const std::vector<HotCommandInfo>& hot_command_list() {
  // Building needs nothing but constant tables, so the first call may come at any time, even while
  // other statics are being initialised. Callers get a reference to this one list, whose entries
  // keep their addresses until the program ends.
  static const std::vector<HotCommandInfo> list = hot_command_build();
  return list;
}

}  // namespace qv7engine

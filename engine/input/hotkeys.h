#pragma once
// The hotkey table: which key press (a Windows virtual-key code plus 0x100 Shift, 0x200 Ctrl and
// 0x400 Alt) runs which hot command, with its text form, the "[Hotkey]" section of the hotkey
// file. A key belongs to one command at most and a command holds one key at most.
#include <map>
#include <string>

namespace qv7engine {

enum class HotCmd : int {
  None = 0,
  Options = 1,
  CenterView = 2,
  CenterOnRadarEvent = 3,
  TeamSelect = 4,
  TeamAddSelect = 5,
  TeamCreate = 6,
  TeamCenter = 7,
  ToggleAlliance = 8,
  PlaceBeacon = 9,
  AllToCheer = 10,
  DeployObject = 11,
  Follow = 12,
  GuardObject = 13,
  CenterBase = 14,
  ToggleRepair = 15,
  ToggleSell = 16,
  PreviousObject = 17,
  NextObject = 18,
  CombatantSelect = 19,
  StopObject = 20,
  TypeSelect = 21,
  PageUser = 22,
  ScatterObject = 23,
  VeterancyNav = 24,
  PlanningMode = 25,
  Delete = 26,
  ScreenCapture = 27,
  HealthNav = 28,
  StructureTab = 29,
  DefenseTab = 30,
  InfantryTab = 31,
  UnitTab = 32,
  SidebarUp = 33,
  SidebarDown = 34,
  View = 35,
  SetView = 36,
  Taunt = 37,
};

inline constexpr int kHotShift = 0x100;
inline constexpr int kHotCtrl = 0x200;
inline constexpr int kHotAlt = 0x400;

// One bindable command: the numbered ones (teams 1..10, views 1..4, taunts 1..8) carry their
// number in `slot`, the others 0.
struct HotBinding {
  HotCmd cmd = HotCmd::None;
  int slot = 0;
  friend bool operator==(const HotBinding&, const HotBinding&) = default;
  friend auto operator<=>(const HotBinding&, const HotBinding&) = default;
};

class HotkeyTable {
 public:
  // The binding a hotkey file names, case-sensitive ("TeamSelect_10", "View2"); false, with
  // `out` untouched, for any other text.
  static bool parse_name(const std::string& name, HotBinding& out);
  // The binding of exactly this key and modifiers; {None, 0} when the key is free.
  HotBinding lookup(int key, bool shift, bool ctrl, bool alt) const;
  // The binding's key code (0 or below: known but unbound); -1 when the table does not know it.
  int code_of(HotCmd cmd, int slot) const;
  // Gives `b` the key `code` (0 or below unbinds it). A command that held that key before keeps
  // its place with no key.
  void bind(const HotBinding& b, int code);
  // Applies the "[Hotkey]" lines of an INI text on top of the table; returns how many applied.
  int load_ini_text(const std::string& text);
  // The "[Hotkey]" section naming every command of the hot command list, in its order.
  std::string to_ini_text() const;
  static HotkeyTable defaults();
  bool operator==(const HotkeyTable&) const = default;

 private:
  std::map<int, HotBinding> by_code_;
  std::map<HotBinding, int> by_binding_;
};

// A key code as menus show it: "Ctrl+Alt+A", "Shift+S", "F1", "Num2", "#110"; empty for 0 or
// below.
std::string hotkey_label(int code);

}  // namespace qv7engine

/*
 * Keeps a two-way table between key codes and command bindings, and reads and writes it as ini
 * text. The command list links the ini names to bindings, both for the built-in defaults and for
 * loaded text. Loading changes the table in place, so commands the text does not name keep their
 * keys. The two maps mirror each other, and every change must touch both.
 */
#include "game/hotkey_standin.h"

#include <cctype>
#include <cstdlib>

namespace qv7engine {

namespace {

// Joined to the command list by ini_name, and a name missing there would be passed over. The code
// is a plain key without modifiers: 72 is labelled H.
struct HotDefault {
  const char* ini_name;
  int code;
};
constexpr HotDefault kHotDefaults[] = {{"Options", 27},     {"CenterBase", 72},   {"GuardObject", 71},
                                       {"StopObject", 83},  {"TypeSelect", 84},   {"TeamSelect_1", 49}};

// The result is a view into the caller's text and must not outlive it.
std::string_view hot_trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool hot_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const std::vector<HotCommandInfo>& hot_command_list() {
  static const std::vector<HotCommandInfo> kList{
      {"Options", "TXT_OPTIONS", "TXT_INTERFACE", "TXT_OPTIONS_DESC", "Options", {1, 0}},
      {"CenterBase", "TXT_CENTER_BASE", "TXT_INTERFACE", "TXT_CENTER_BASE_DESC", "Center Base", {2, 0}},
      {"GuardObject", "TXT_GUARD", "TXT_CONTROL", "TXT_GUARD_DESC", "Guard", {3, 0}},
      {"StopObject", "TXT_STOP", "TXT_CONTROL", "TXT_STOP_DESC", "Stop", {4, 0}},
      {"TypeSelect", "TXT_TYPE_SELECT", "TXT_SELECTION", "TXT_TYPE_SELECT_DESC", "Select Same Type", {5, 0}},
      {"TeamSelect_1", "TXT_TEAM_SELECT", "TXT_TEAM", "TXT_TEAM_SELECT_DESC", "Select Team", {6, 1}},
  };
  return kList;
}

// The low byte is the key and higher bits are modifiers. Key 112 gives F1, 123 gives F12, and 32
// gives "Key 32". Codes of 0 or less give an empty label, which covers the -1 that code_of returns
// for an unbound command.
std::string hotkey_label(int code) {
  if (code <= 0) return {};
  std::string out;
  if (code & kHotCtrl) out += "Ctrl+";
  if (code & kHotAlt) out += "Alt+";
  if (code & kHotShift) out += "Shift+";
  const int key = code & 0xFF;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
    out += static_cast<char>(key);
  } else if (key == 27) {
    out += "Esc";
  } else if (key >= 112 && key <= 123) {
    out += "F" + std::to_string(key - 111);
  } else {
    out += "Key " + std::to_string(key);
  }
  return out;
}

HotkeyTable HotkeyTable::defaults() {
  HotkeyTable t;
  const std::vector<HotCommandInfo>& list = hot_command_list();
  for (const HotDefault& d : kHotDefaults)
    for (const HotCommandInfo& c : list)
      if (std::string_view(c.ini_name) == d.ini_name) t.bind(c.binding, d.code);
  return t;
}

void HotkeyTable::load_ini_text(std::string_view text) {
  bool in_section = false;
  size_t lines = 0;
  size_t start = 0;
  // Blank lines and comments count towards the line limit too.
  while (start < text.size() && lines++ < kMaxHotkeyLines) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = hot_trim(text.substr(start, nl - start));
    start = nl + 1;
    // The comment is cut off before the line is examined, so a semicolon ends a value as well.
    if (const size_t semi = line.find(';'); semi != std::string_view::npos) line = hot_trim(line.substr(0, semi));
    if (line.empty()) continue;
    if (line.front() == '[') {
      // Any other section header switches reading off until the next [Hotkey], in whatever letter
      // case.
      in_section = hot_iequal(line, "[Hotkey]");
      continue;
    }
    const size_t eq = line.find('=');
    if (!in_section || eq == std::string_view::npos) continue;
    const std::string_view name = hot_trim(line.substr(0, eq));
    // At most 8 characters reach strtol, so the number cannot overflow a long.
    const std::string value(hot_trim(line.substr(eq + 1)).substr(0, 8));
    char* end = nullptr;
    const long code = std::strtol(value.c_str(), &end, 10);
    // The whole value must be a number: "72x" stops strtol at the x, the line is ignored and the
    // old key stays.
    if (value.empty() || *end != '\0' || code < 0 || code > kHotMaxCode) continue;
    for (const HotCommandInfo& c : hot_command_list()) {
      if (!hot_iequal(name, c.ini_name)) continue;
      // Zero removes the key, from both maps.
      if (code == 0) {
        if (auto it = by_binding_.find(c.binding); it != by_binding_.end()) {
          by_code_.erase(it->second);
          by_binding_.erase(it);
        }
      } else {
        bind(c.binding, static_cast<int>(code));
      }
    }
  }
}

// Unbound commands are written as 0 instead of being left out, so that loading the text over the
// defaults also removes their default keys.
std::string HotkeyTable::to_ini_text() const {
  std::string out = "[Hotkey]\n";
  for (const HotCommandInfo& c : hot_command_list()) {
    auto it = by_binding_.find(c.binding);
    out += std::string(c.ini_name) + "=" + std::to_string(it == by_binding_.end() ? 0 : it->second) + "\n";
  }
  return out;
}

// Keeps one key per binding and one binding per key. With Options on 27 and CenterBase on 72,
// binding Options to 72 first frees 27, then takes 72 from CenterBase, which ends up without a
// key.
void HotkeyTable::bind(HotBinding binding, int code) {
  if (auto it = by_binding_.find(binding); it != by_binding_.end()) {
    by_code_.erase(it->second);
    by_binding_.erase(it);
  }
  if (auto it = by_code_.find(code); it != by_code_.end()) {
    by_binding_.erase(it->second);
    by_code_.erase(it);
  }
  by_binding_[binding] = code;
  by_code_[code] = binding;
}

int HotkeyTable::code_of(int command, int slot) const {
  auto it = by_binding_.find(HotBinding{command, slot});
  return it == by_binding_.end() ? -1 : it->second;
}

// Null if the key is free. The pointer leads into the table, so it should not be kept across a
// later bind or load.
const HotBinding* HotkeyTable::binding_of(int code) const {
  auto it = by_code_.find(code);
  return it == by_code_.end() ? nullptr : &it->second;
}

}  // namespace qv7engine

// The hot commands and their key bindings as the keyboard page sees them, until the in-game
// interface brings the full table: six commands in display order, and a two-way table of
// bindings read from and written to the "[Hotkey]" text of Keyboard.ini.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv7engine {

// Key codes: the key number plus 256 for Shift, 512 for Ctrl and 1024 for Alt.
inline constexpr int kHotShift = 256;
inline constexpr int kHotCtrl = 512;
inline constexpr int kHotAlt = 1024;
inline constexpr int kHotMaxCode = 2047;
// A Keyboard.ini is a few hundred lines; what lies beyond is not read.
inline constexpr size_t kMaxHotkeyLines = 4096;

struct HotBinding {
  int command = 0;
  int slot = 0;
  bool operator<(const HotBinding& o) const { return command != o.command ? command < o.command : slot < o.slot; }
  bool operator==(const HotBinding& o) const { return command == o.command && slot == o.slot; }
};

struct HotCommandInfo {
  const char* ini_name;
  const char* name_key;
  const char* category_key;
  const char* desc_key;
  const char* english;
  HotBinding binding;
};

const std::vector<HotCommandInfo>& hot_command_list();

// "Ctrl+Shift+A" and the like.
std::string hotkey_label(int code);

class HotkeyTable {
 public:
  static HotkeyTable defaults();
  // Applies "Name=code" lines of a [Hotkey] section; unknown names and codes out of range are
  // skipped.
  void load_ini_text(std::string_view text);
  std::string to_ini_text() const;
  // Binds `code` to the command slot: the slot's old code and the code's old slot let go.
  void bind(HotBinding binding, int code);
  int code_of(int command, int slot) const;
  // The binding a code is bound to, or null.
  const HotBinding* binding_of(int code) const;
  bool operator==(const HotkeyTable& o) const { return by_binding_ == o.by_binding_; }

 private:
  std::map<HotBinding, int> by_binding_;
  std::map<int, HotBinding> by_code_;
};

}  // namespace qv7engine

#pragma once
// The fixed catalogue of every bindable hot command, in the order the hotkey file and the
// keyboard page list them, with the string-table keys of their texts.
#include <string>
#include <vector>

#include "engine/input/hotkeys.h"

namespace qv7engine {

struct HotCommandInfo {
  std::string ini_name;      // "TeamSelect_3"
  std::string name_key;      // string-table key of the display name
  std::string category_key;  // "TXT_INTERFACE", "TXT_TEAM", "TXT_TAUNT", "TXT_SELECTION", "TXT_CONTROL"
  std::string desc_key;      // string-table key of the one-line description
  std::string english_name;  // shown when the string table lacks `name_key`
  HotBinding binding;
};

// The 86 commands; built on first use, thread-safe, never changed.
const std::vector<HotCommandInfo>& hot_command_list();

}  // namespace qv7engine

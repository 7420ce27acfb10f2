// Reads arbitrary bytes as a Keyboard.ini over the default bindings and writes the table back,
// which must read again to the same table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/hot_command_list.h"
#include "engine/input/hotkeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7engine::HotkeyTable table = qv7engine::HotkeyTable::defaults();
  table.load_ini_text(std::string(reinterpret_cast<const char*>(data), size));
  const std::string text = table.to_ini_text();
  qv7engine::HotkeyTable again;
  again.load_ini_text(text);
  if (!(again == table)) __builtin_trap();
  for (const qv7engine::HotCommandInfo& c : qv7engine::hot_command_list())
    (void)qv7engine::hotkey_label(table.code_of(c.binding.cmd, c.binding.slot));
  return 0;
}

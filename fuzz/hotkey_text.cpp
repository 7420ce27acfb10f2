// Reads arbitrary bytes as a Keyboard.ini over the default bindings (HotkeyTable::load_ini_text)
// and writes the table back: the text must read again to the same text, every key must answer
// the command that holds it, and no label may fail.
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
  if (again.load_ini_text(text) != static_cast<int>(qv7engine::hot_command_list().size())) __builtin_trap();
  if (again.to_ini_text() != text) __builtin_trap();
  for (const qv7engine::HotCommandInfo& c : qv7engine::hot_command_list()) {
    const int code = table.code_of(c.binding.cmd, c.binding.slot);
    (void)qv7engine::hotkey_label(code);
    // Codes with bits above the modifiers are stored but no key press forms them.
    if (code > 0 && code <= 0x7FF && table.lookup(code & 0xFF, code & 0x100, code & 0x200, code & 0x400) != c.binding)
      __builtin_trap();
  }
  return 0;
}

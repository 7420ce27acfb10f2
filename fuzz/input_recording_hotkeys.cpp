// An input recording played into the hotkey table as the match takes its keys: every key event
// the reader hands on carries a one-byte key code, looks up without overflow, and a key that
// answers a command is the key the table holds for it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/input_recording.h"
#include "engine/input/hotkeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7engine;
  static const HotkeyTable table = HotkeyTable::defaults();
  InputReplay replay(parse_input_recording(std::string_view(reinterpret_cast<const char*>(data), size)));
  InputEvent ev;
  // Frames without events pass one poll each; cap the walk for recordings that claim many.
  for (int polls = 0; polls < 100000 && !replay.finished(); ++polls) {
    if (!replay.poll(ev) || ev.kind != kEvKey) continue;
    if (ev.vk < 0 || ev.vk > 0xFF) __builtin_trap();
    const HotBinding b = table.lookup(ev.vk, ev.shift, ev.ctrl, ev.alt);
    if (b.cmd == HotCmd::None) continue;
    const int code = ev.vk + (ev.shift ? kHotShift : 0) + (ev.ctrl ? kHotCtrl : 0) + (ev.alt ? kHotAlt : 0);
    if (table.code_of(b.cmd, b.slot) != code) __builtin_trap();
  }
  return 0;
}

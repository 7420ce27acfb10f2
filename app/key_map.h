#pragma once
#include <SDL.h>

#include "engine/input/input_event.h"

namespace qv7engine {

// Windows virtual-key codes the engine's hotkeys and pages use.
inline constexpr int kVkBackspace = 0x08;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkClear = 0x0C;  // Clear, and the keypad 5 without NumLock
inline constexpr int kVkEnter = 0x0D;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkPageUp = 0x21;
inline constexpr int kVkPageDown = 0x22;
inline constexpr int kVkEnd = 0x23;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkDelete = 0x2E;
inline constexpr int kVkNumpad0 = 0x60;
inline constexpr int kVkMultiply = 0x6A;
inline constexpr int kVkAdd = 0x6B;
inline constexpr int kVkSubtract = 0x6D;
inline constexpr int kVkDecimal = 0x6E;
inline constexpr int kVkDivide = 0x6F;
inline constexpr int kVkF1 = 0x70;
inline constexpr int kVkPause = 0x13;
inline constexpr int kVkSemicolon = 0xBA;
inline constexpr int kVkEquals = 0xBB;
inline constexpr int kVkComma = 0xBC;
inline constexpr int kVkMinus = 0xBD;
inline constexpr int kVkPeriod = 0xBE;
inline constexpr int kVkSlash = 0xBF;
inline constexpr int kVkBackquote = 0xC0;
inline constexpr int kVkLeftBracket = 0xDB;
inline constexpr int kVkBackslash = 0xDC;
inline constexpr int kVkRightBracket = 0xDD;
inline constexpr int kVkQuote = 0xDE;

// Fills a key-down event from an SDL key code and modifier mask: Shift, Ctrl and Alt from the
// mask bits 0x0003, 0x00C0 and 0x0300 (NumLock, 0x1000, tells the keypad 5 from Clear), the virtual-key code and the named key, and kind kEvKey;
// kind kEvNone when the key means nothing to the engine (a modifier alone, for one). The time
// is left alone.
void key_event_from_sdl(SDL_Keycode key, Uint16 mod, InputEvent& ev);

}  // namespace qv7engine

/*
 * Turns an SDL key code and modifier mask into the engine's input event. Letters, digits and F1 to
 * F12 are computed as an offset from the first key of their range, and the remaining keys are
 * looked up in a constant table. The ranges are tried first, then the keypad 5 without NumLock,
 * then the table, and a key found nowhere leaves the event marked kEvNone.
 */
#include "app/key_map.h"

namespace qv7engine {

namespace {

// One row ties an SDL key to its virtual-key code and named key. Several SDL keys may share a
// code, as both Enter keys do, but the search stops at the first row for an SDL key.
struct KeyEntry {
  SDL_Keycode sdl;
  int vk;
  int named;
};

// Keys other than letters, digits and F1..F12, which follow from ranges.
constexpr KeyEntry kKeyTable[] = {
    {SDLK_BACKSPACE, kVkBackspace, kKeyBackspace},
    {SDLK_TAB, kVkTab, kKeyOther},
    {SDLK_RETURN, kVkEnter, kKeyEnter},
    {SDLK_KP_ENTER, kVkEnter, kKeyEnter},
    {SDLK_ESCAPE, kVkEscape, kKeyEscape},
    {SDLK_AC_BACK, kVkEscape, kKeyEscape},
    {SDLK_SPACE, kVkSpace, kKeyOther},
    {SDLK_PAGEUP, kVkPageUp, kKeyOther},
    {SDLK_PAGEDOWN, kVkPageDown, kKeyOther},
    {SDLK_END, kVkEnd, kKeyOther},
    {SDLK_HOME, kVkHome, kKeyOther},
    {SDLK_LEFT, kVkLeft, kKeyOther},
    {SDLK_UP, kVkUp, kKeyUp},
    {SDLK_RIGHT, kVkRight, kKeyOther},
    {SDLK_DOWN, kVkDown, kKeyDown},
    {SDLK_INSERT, kVkInsert, kKeyOther},
    {SDLK_DELETE, kVkDelete, kKeyDelete},
    {SDLK_PAUSE, kVkPause, kKeyOther},
    {SDLK_KP_0, kVkNumpad0, kKeyOther},
    {SDLK_KP_1, kVkNumpad0 + 1, kKeyOther},
    {SDLK_KP_2, kVkNumpad0 + 2, kKeyOther},
    {SDLK_KP_3, kVkNumpad0 + 3, kKeyOther},
    {SDLK_KP_4, kVkNumpad0 + 4, kKeyOther},
    {SDLK_KP_5, kVkNumpad0 + 5, kKeyOther},
    // Without NumLock the X server reports the keypad 5 as "begin", which SDL calls Clear: the
    // key Windows calls Clear too.
    {SDLK_CLEAR, kVkClear, kKeyOther},
    {SDLK_KP_6, kVkNumpad0 + 6, kKeyOther},
    {SDLK_KP_7, kVkNumpad0 + 7, kKeyOther},
    {SDLK_KP_8, kVkNumpad0 + 8, kKeyOther},
    {SDLK_KP_9, kVkNumpad0 + 9, kKeyOther},
    {SDLK_KP_PERIOD, kVkDecimal, kKeyOther},
    {SDLK_KP_MULTIPLY, kVkMultiply, kKeyOther},
    {SDLK_KP_PLUS, kVkAdd, kKeyOther},
    {SDLK_KP_MINUS, kVkSubtract, kKeyOther},
    {SDLK_KP_DIVIDE, kVkDivide, kKeyOther},
    {SDLK_SEMICOLON, kVkSemicolon, kKeyOther},
    {SDLK_EQUALS, kVkEquals, kKeyOther},
    {SDLK_COMMA, kVkComma, kKeyOther},
    {SDLK_MINUS, kVkMinus, kKeyOther},
    {SDLK_PERIOD, kVkPeriod, kKeyOther},
    {SDLK_SLASH, kVkSlash, kKeyOther},
    {SDLK_BACKQUOTE, kVkBackquote, kKeyOther},
    {SDLK_LEFTBRACKET, kVkLeftBracket, kKeyOther},
    {SDLK_BACKSLASH, kVkBackslash, kKeyOther},
    {SDLK_RIGHTBRACKET, kVkRightBracket, kKeyOther},
    {SDLK_QUOTE, kVkQuote, kKeyOther},
};

}  // namespace

void key_event_from_sdl(SDL_Keycode key, Uint16 mod, InputEvent& ev) {
  // Each mask holds the left and the right bit of its modifier, so either key sets the flag.
  ev.shift = (mod & 0x0003) != 0;
  ev.ctrl = (mod & 0x00C0) != 0;
  ev.alt = (mod & 0x0300) != 0;
  ev.kind = kEvKey;
  ev.key = kKeyOther;
  // The table gives this key the same code and name as Escape, so only this flag tells them apart.
  ev.back_key = key == SDLK_AC_BACK;
  if (key >= SDLK_a && key <= SDLK_z) {
    // SDL letter codes are lowercase ASCII and virtual-key codes are uppercase: SDLK_c is 2 past
    // SDLK_a, which gives 'C'.
    ev.vk = 'A' + (key - SDLK_a);
    return;
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    ev.vk = '0' + (key - SDLK_0);
    return;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    // F10 is 9 past F1, so it becomes 0x70 + 9 = 0x79.
    ev.vk = kVkF1 + (key - SDLK_F1);
    if (key == SDLK_F1) ev.key = kKeyF1;
    if (key == SDLK_F10) ev.key = kKeyF10;
    return;
  }
  // Where SDL reports the keypad 5 as itself whatever the NumLock state, it is Clear without it.
  if (key == SDLK_KP_5 && (mod & KMOD_NUM) == 0) {
    // The table row for this key would answer kVkNumpad0 + 5, so this case has to return before
    // the search.
    ev.vk = kVkClear;
    return;
  }
  for (const KeyEntry& e : kKeyTable) {
    if (e.sdl == key) {
      ev.vk = e.vk;
      ev.key = e.named;
      return;
    }
  }
  // Takes back the kEvKey set at the top; the modifier flags stay filled in.
  ev.kind = kEvNone;
  ev.vk = 0;
}

}  // namespace qv7engine

/*
 * Checks how one SDL key press becomes an input event: a numeric key code, a named key for those
 * the scenes handle themselves, and modifier flags. Each call is given a keycode and a modifier
 * mask and fills in an event; keys that mean nothing alone leave its kind at none.
 */
#include "app/key_map.h"

#include <gtest/gtest.h>

namespace key_map_test {

using namespace qv7engine;

TEST(KeyMap, KeysAndTheirCodes) {
  struct Case {
    SDL_Keycode sdl;
    int vk;
    int named;
  };
  const Case cases[] = {
      {SDLK_a, 'A', kKeyOther},        {SDLK_z, 'Z', kKeyOther},          {SDLK_0, '0', kKeyOther},
      {SDLK_9, '9', kKeyOther},        {SDLK_F1, 112, kKeyF1},            {SDLK_F10, 121, kKeyF10},
      {SDLK_F12, 123, kKeyOther},      {SDLK_KP_0, 96, kKeyOther},        {SDLK_KP_1, 97, kKeyOther},
      {SDLK_KP_9, 105, kKeyOther},     {SDLK_CLEAR, kVkClear, kKeyOther},
      {SDLK_KP_PERIOD, 110, kKeyOther}, {SDLK_BACKSLASH, 220, kKeyOther}, {SDLK_BACKSPACE, 8, kKeyBackspace},
      {SDLK_TAB, 9, kKeyOther},        {SDLK_RETURN, 13, kKeyEnter},      {SDLK_KP_ENTER, 13, kKeyEnter},
      {SDLK_ESCAPE, 27, kKeyEscape},   {SDLK_AC_BACK, 27, kKeyEscape},    {SDLK_SPACE, 32, kKeyOther},
      {SDLK_UP, 38, kKeyUp},           {SDLK_DOWN, 40, kKeyDown},         {SDLK_LEFT, 37, kKeyOther},
      {SDLK_RIGHT, 39, kKeyOther},     {SDLK_HOME, 36, kKeyOther},        {SDLK_END, 35, kKeyOther},
      {SDLK_PAGEUP, 33, kKeyOther},    {SDLK_PAGEDOWN, 34, kKeyOther},    {SDLK_INSERT, 45, kKeyOther},
      {SDLK_DELETE, 46, kKeyDelete},
  };
  // Different SDL keys may share a result: Return and keypad Enter both give 13, Escape and the
  // Android back key both 27. Keys without a name of their own still carry a code and are named
  // kKeyOther.
  for (const Case& c : cases) {
    InputEvent ev;
    key_event_from_sdl(c.sdl, 0, ev);
    EXPECT_EQ(ev.kind, kEvKey) << c.sdl;
    EXPECT_EQ(ev.vk, c.vk) << c.sdl;
    EXPECT_EQ(ev.key, c.named) << c.sdl;
  }
}

TEST(KeyMap, KeypadFiveIsClearWithoutNumLock) {
  InputEvent ev;
  key_event_from_sdl(SDLK_KP_5, KMOD_NUM, ev);
  // Keypad digits count up from 96, so 5 is 96 + 5 = 101 while Num Lock is on.
  EXPECT_EQ(ev.vk, 101);
  key_event_from_sdl(SDLK_KP_5, 0, ev);
  EXPECT_EQ(ev.kind, kEvKey);
  EXPECT_EQ(ev.vk, kVkClear);
  // The other keypad digits keep their numbers either way: the sidebar keys are keypad 2 and 8.
  key_event_from_sdl(SDLK_KP_2, 0, ev);
  EXPECT_EQ(ev.vk, 98);
}

TEST(KeyMap, ModifierBits) {
  InputEvent ev;
  // The masks are SDL's left Shift, right Ctrl and right Alt bits. The same event is reused, so
  // the false checks show that a call also clears flags left by the previous one.
  key_event_from_sdl(SDLK_a, 0x0001, ev);
  EXPECT_TRUE(ev.shift);
  EXPECT_FALSE(ev.ctrl);
  key_event_from_sdl(SDLK_a, 0x0080, ev);
  EXPECT_TRUE(ev.ctrl);
  EXPECT_FALSE(ev.shift);
  key_event_from_sdl(SDLK_a, 0x0200, ev);
  EXPECT_TRUE(ev.alt);
  EXPECT_FALSE(ev.ctrl);
}

TEST(KeyMap, ModifierAloneMeansNothing) {
  for (SDL_Keycode k : {SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT, SDLK_CAPSLOCK}) {
    InputEvent ev;
    key_event_from_sdl(k, 0, ev);
    EXPECT_EQ(ev.kind, kEvNone) << k;
  }
}

TEST(KeyMap, BackKeyIsMarked) {
  InputEvent ev;
  key_event_from_sdl(SDLK_AC_BACK, 0, ev);
  EXPECT_TRUE(ev.back_key);
  key_event_from_sdl(SDLK_ESCAPE, 0, ev);
  // Both keys act as Escape, so this flag is the only way to tell them apart, and it must not
  // linger from the call before.
  EXPECT_FALSE(ev.back_key);
}

}  // namespace key_map_test

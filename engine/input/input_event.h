#pragma once
// One input event as the scenes see it, whatever made it: SDL, the touch gesture layer, an input
// recording being replayed or a play script.
#include <cstdint>

namespace qv7engine {

// InputEvent::kind
inline constexpr int kEvNone = 0;
inline constexpr int kEvQuit = 1;
inline constexpr int kEvMouseDown = 2;
inline constexpr int kEvMouseUp = 3;
inline constexpr int kEvMouseMove = 4;
inline constexpr int kEvKey = 5;
inline constexpr int kEvText = 6;
inline constexpr int kEvPan = 7;         // two-finger pan: dx, dy step, x0, y0 start
inline constexpr int kEvBackground = 8;
inline constexpr int kEvForeground = 9;
inline constexpr int kEvLowMemory = 10;
inline constexpr int kEvRenderReset = 11;
inline constexpr int kEvResize = 12;     // x, y: the new window size
inline constexpr int kEvLastKind = kEvResize;

// InputEvent::key, the keys that have a meaning of their own to the scenes.
inline constexpr int kKeyOther = 0;
inline constexpr int kKeyBackspace = 1;
inline constexpr int kKeyEnter = 2;
inline constexpr int kKeyUp = 3;
inline constexpr int kKeyDown = 4;
inline constexpr int kKeyDelete = 5;
inline constexpr int kKeyF10 = 6;
inline constexpr int kKeyF1 = 7;
inline constexpr int kKeyEscape = 8;       // also the phone's back key
inline constexpr int kKeyMenuGesture = 9;  // the three-finger tap of the touch layer

inline constexpr int kInputTextBytes = 32;  // 31 bytes of UTF-8 and the terminating zero

struct InputEvent {
  int kind = kEvNone;
  int x = 0, y = 0;       // logical canvas pixels
  int button = 0;         // 1: the right button (or a long press); 0: left or middle
  bool shift = false, ctrl = false, alt = false;
  bool touch = false;     // made by the touch gesture layer
  bool long_press = false;
  bool back_key = false;  // the key event came from a phone's back key
  uint32_t time = 0;      // milliseconds
  int key = kKeyOther;    // named key
  int vk = 0;             // Windows virtual-key code
  int dx = 0, dy = 0;
  int x0 = 0, y0 = 0;
  char text[kInputTextBytes] = {};
};

}  // namespace qv7engine

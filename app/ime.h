#pragma once
// Text input for edit boxes: the platform's text input and, on a phone, its on-screen keyboard.
#include <string>

namespace qv7engine {

// The text and kind of the field being edited, for a phone's on-screen keyboard.
extern std::string g_ime_seed;
extern int g_ime_kind;
// When set, ending an edit always stops platform text input.
extern bool g_ime_force_screen_kb;

// Starts text input for an edit box at (x, y, w, h) in logical canvas pixels holding `text`.
void ime_open(int x, int y, int w, int h, const std::string& text, int kind, int max_len);

}  // namespace qv7engine

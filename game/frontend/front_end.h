// What the front-end screens share: the rules and menu art they were started with, the play
// script's switch for the leave animation, the string-table lookup with an English fallback,
// and the scene every screen returns to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/scene.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

struct MenuArt;

// The rules and menu art loaded for the front end; null until loaded.
extern const qv7assets::Rules* g_menu_rules;
extern const MenuArt* g_menu_art;
// A play script asked for the shell's leave animation (it is skipped in scripted runs else).
extern bool g_play_leave_band;

// The text of a string-table key in the game folder's table ("qv7.csf" loose, else in
// "language.mix"), `fallback` when the table lacks it or its text is the key itself; characters
// outside printable ASCII become blanks (line feeds stay).
std::string gf_csf(std::string_view key, std::string_view fallback);
// Follows the pointer for a page of buttons: the position of every mouse event, and whether the
// left button is held (a right-button event changes only the position). True for a mouse event;
// `left_press` then tells whether it pressed the left button.
bool page_pointer_event(const InputEvent& ev, int& x, int& y, bool& down, bool& left_press);

// "Time HH:MM:SS" (the label from the string table) of a match `frames` logic frames long.
std::string play_time_text(std::int64_t frames);

// Forgets the loaded string table (a test wrote a new one into the same folder).
void gf_csf_reset();

// The main menu over the loaded rules and art; null when either is missing.
std::unique_ptr<Scene> make_main_menu_scene(bool no_audio);

}  // namespace qv7engine

#pragma once
// Small shell pieces built on the painter: word wrap, the small button and the status line.
#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/shell_painter.h"

namespace qv7engine {

inline constexpr SDL_Rect kShellStatusBox{15, 458, 454, 19};

// Lines of `text` that each fit `width` canvas units with the painter's font; a line feed
// forces a break, and a word wider than a line is split between characters.
std::vector<std::string> shell_wrap(const ShellPainter& p, std::string_view text, int width);

void shell_small_button(const ShellPainter& p, const SDL_Rect& r, std::string_view label,
                        bool hover, bool pressed, bool enabled);

void shell_status_line(const ShellPainter& p, std::string_view text);

}  // namespace qv7engine

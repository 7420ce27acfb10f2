#pragma once
// The menu-shot tool: PNG images of five front-end pages as the player sees them (the main
// menu, the single-player, movies and credits, and options pages of the shell, and the
// skirmish set-up page), each built fresh, run for five seconds of menu time, drawn and
// captured, under file names made from one prefix. Main thread.
#include <string>
#include <string_view>

namespace qv7engine {

class Platform;
class Scene;
class TextureCache;

// Updates of 1/15 s a page gets before it is drawn: five seconds of menu time.
inline constexpr int kMenuShotSettleSteps = 75;
inline constexpr double kMenuShotStep = 1.0 / 15;

// The file of the page with suffix `suffix` ("_single", ...): the suffix goes before the file
// name's extension, the last dot after the last path separator; a name without one gets the
// suffix at its end. "shots/menu.png" gives "shots/menu_single.png", "old.shots/menu" gives
// "old.shots/menu_single".
std::string menu_shot_path(std::string_view prefix, std::string_view suffix);

// Runs the page 75 steps of 1/15 s through its own update (its transitions, its background
// movie and its menu sound), draws two whole frames, writes the platform's 1280 by 720 frame
// to `path` as a PNG and then "[menu-shot] wrote <path>" to the error stream. A failed capture
// throws, before the line.
void menu_shot_settle_and_capture(Scene& page, Platform& platform, TextureCache& cache, const std::string& path);

// Writes the five images under `prefix`: the main menu to the prefix itself, then "_single",
// "_movies", "_options" and "_setup". The pages start without sound. Errors are thrown; the
// images written before stay.
void run_menu_shot(const std::string& prefix);

}  // namespace qv7engine

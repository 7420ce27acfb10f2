#pragma once
// The --probe-realplay developer mode: seven real skirmish matches on the game's two-start map,
// played headless the way a player plays them (sidebar tabs and cameos clicked through the
// scene's own input, frames stepped at 1/15 s), with numbered gates on the economy, the
// sidebar's offers, production, the naval yard, walls, the ore purifier and superweapon power.
// Each gate prints one PASS or FAIL line; the exit code is 0 only when none failed.
#include <string>
#include <vector>

#include "render/sidebar_layout.h"

namespace qv7engine {

class GameScene;
struct InputEvent;

struct RealPlayProbe {
  int fails = 0;

  // "[probe] PASS text" or "[probe] FAIL text" (counted), one line on the standard output.
  void check(bool ok, const std::string& text);
  // A left-button press at the middle of the rectangle (halves truncated) through the scene.
  static void click(GameScene& scene, const SbRect& rect);
  static bool has(const std::vector<std::string>& list, const std::string& name);
  // Deploys house 0's first construction vehicle and waits (at most 900 steps) for its yard.
  static void deploy_start(GameScene& scene);
  // The first cell by house 0's first live building where the local house may place the
  // roster entry; false (outputs untouched) when there is none within 14 rings.
  static bool find_spot(GameScene& scene, int roster_index, int& x, int& y);
  // A finished structure of house 0, free and at once, on the first such cell; its building
  // index, or -1.
  static int add_instant(GameScene& scene, const std::string& id);
};

// The event a click on the rectangle hands the scene.
InputEvent realplay_click_event(const SbRect& rect);
// Names joined with "," and no blanks.
std::string realplay_join(const std::vector<std::string>& names);
// The purifier gate: some income without it and at least 1.2 times that with it.
bool realplay_purifier_ok(double without, double with);
// "[probe-realplay] ok fails=0" or "[probe-realplay] FAILED fails=N", with its newline; the
// mode's exit code for the same count.
std::string realplay_summary_line(int fails);
int realplay_exit_code(int fails);

int run_probe_realplay();

}  // namespace qv7engine

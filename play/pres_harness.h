// The scene-shot mode: a skirmish match built straight from the command line (no set-up page),
// optionally with a staged action in it (a fight, a tank battle, a base being built), the camera
// steered to where the action is, and screenshots of the running presentation at chosen match
// times. For looking at animations, effects, map dressing and lighting without playing.
// Its own lines go to the standard error stream; the presentation's trace lines are printed to
// the standard output at the end.
#pragma once

#include <string>
#include <vector>

#include "engine/world/skirmish_config.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

class GameScene;

// What the command line after the output prefix asks for, with the mode's defaults.
struct SceneShotOptions {
  std::string prefix;
  std::string map = "xmp31s2.map";
  std::string script = "none";  // "fight", "tanks", "build"; any other name stages nothing
  std::string side = "allied";  // "soviet" puts house 0 on the Soviet side
  int ai = -1;                  // above 0: the match has exactly ai + 1 slots
  int color = -1;               // not negative: house 0's colour
  bool audio = false;
  bool select = false;
  std::string peek;             // a dressing kind to look at every frame; empty: none
  int view_x = -1, view_y = -1;
  bool reveal = false;
  std::vector<std::string> give;  // building types added finished for house 0, in order
  int mouse_x = -1, mouse_y = -1;
  std::vector<double> secs{2.0};  // the capture times in seconds, as given
};

// Reads argv[pos] as the prefix and the options after it, in any order. A value-taking option
// takes the next argument or "" when there is none; integers are read by atoi, times by atof; a
// pair "a,b" is split at its first comma, and a single number n gives (n, n). Unknown arguments
// are skipped.
SceneShotOptions parse_scene_shot_options(int argc, char** argv, int pos);

// The match set-up: the rules' default skirmish on the options' map, houses at the map's start
// waypoints, grown or cut to ai + 1 slots (added slots are computer players copied from the
// last, on side index & 1 with colour index % 8), then house 0's side and colour.
SkirmishConfig scene_shot_config(const SceneShotOptions& options, const qv7assets::Rules& rules);

// The name of the shot at match time t: prefix + "_" + t rounded to an integer, three digits.
std::string scene_shot_name(const std::string& prefix, double t);

class PresHarness {
 public:
  // Runs the mode for argv[pos] (the output prefix) and the options after it; returns after the
  // last capture. Failures (a game file that cannot be read, a PNG that cannot be written) throw.
  static void run(int argc, char** argv, int pos);
  // Aims the camera between house 0 and its first enemy (k = 0: at house 0, 0.5: halfway) and
  // remembers it; nothing without a building or a unit of house 0.
  static void centre_on_player(GameScene& scene, double k);

 private:
  // The staged base's build order.
  static constexpr const char* kOrder[] = {"GAPOWR", "GAPILE", "GAREFN", "GAWEAP", "GAAIRC"};
  // One step of the staged base: produces and places kOrder's types in turn.
  static void build_step(GameScene& scene);
  // The camera the staged action holds, in screen offsets, and the staged base's next entry of
  // its build order; process-wide as the mode is, and set to 0 when a run starts.
  static int cam_x_, cam_y_;
  static int step_;
};

}  // namespace qv7engine

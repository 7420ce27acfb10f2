#pragma once
// The --probe-combat developer mode: five real skirmish matches on the game's two-start map,
// each with a few units and defences of the game's rules put into the live World, and one PASS
// or FAIL line per numbered gate on the standard output: vehicle damage, defences and power,
// infantry speed, water, anti-aircraft secondaries, deploy-fire infantry and the roster's
// weapons. Headless and without audio; the exit code is 0 only when no gate failed.
#include <functional>
#include <string>
#include <vector>

#include "engine/world/cellxy.h"
#include "engine/world/unit_combat.h"

namespace qv7engine {

class GameScene;

// The map every probe match is played on, an entry of the multiplayer archive.
inline constexpr const char* kProbeMatchMap = "xmp31s2.map";

struct CombatProbe {
  int fail_count = 0;

  // "[probe] PASS what" or "[probe] FAIL what" (counted), one line on the standard output.
  void check(bool ok, const std::string& what);
  // One unit of the type for the house on the first free cell in ring order around (x, y),
  // radius 0 to 12; its unit index, or -1 when no cell was free.
  static int spawn(GameScene& scene, const std::string& type, int house, int x, int y);
  // The profile the match uses for the type: the player roster's, the computer players', else
  // what the rules resolve.
  static UnitCombat combat_of(GameScene& scene, const std::string& type);
};

// The cells at Chebyshev distance k of (cx, cy), row by row (dy from -k to k) and, within a
// row, dx from -k to k; radius 0 is the centre alone, a negative radius nothing.
std::vector<Cellxy> probe_ring(int cx, int cy, int k);

// The mean cell of the walkable cells of a w by h grid (rows outside, columns inside), each
// coordinate truncated toward zero; (0, 0) when none is walkable.
Cellxy probe_walkable_centroid(int w, int h, const std::function<bool(int, int)>& walkable);

// Cells per second of a rules Speed value as the movement rules take it: trunc(S * 256 / 100)
// leptons a frame at 15 frames a second, 255 leptons from 100 up, 0 for 0 or less.
double probe_speed_rule_cps(int rules_speed);
// The gate thresholds of the infantry speed and walk checks: the speed within 1e-9 of the rule's,
// the distance strictly between two thirds and 1.12 times the expected one.
bool probe_gi_speed_ok(double cells_per_second, double expected);
bool probe_gi_walk_ok(double cells, double expected);

// "[probe] combat: ALL PASS fails=0" or "[probe] combat: FAIL fails=N", with its newline; the
// mode's exit code for the same count.
std::string combat_summary_line(int fails);
int combat_exit_code(int fails);

int run_probe_combat();

}  // namespace qv7engine

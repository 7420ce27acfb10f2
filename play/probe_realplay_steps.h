#pragma once
// The pieces the real-play probe's scenarios share, and the scenarios themselves, each on a
// fresh match built from `base` with its own changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/world/skirmish_config.h"
#include "play/probe_realplay.h"

namespace qv7engine {

void realplay_steps(GameScene& scene, int n);
// Clicks sidebar tab `tab` and returns the open strip's names: rules ids of the building roster
// for tabs 0 and 1, of the player unit roster for tabs 2 and 3.
std::vector<std::string> realplay_tab(GameScene& scene, int tab);
// Clicks the tab, then the strip entry of that name; false when the strip lacks it.
bool realplay_click_entry(GameScene& scene, int tab, const std::string& name);
// Clicks the entry and waits up to `steps` steps for the first new unit of house 0; its index,
// or -1 (at once, without waiting, when the strip lacks the name).
int realplay_produce(GameScene& scene, int tab, const std::string& name, int steps);
std::unique_ptr<GameScene> realplay_scene(const SkirmishConfig& cfg);

void realplay_economy(RealPlayProbe& p, const SkirmishConfig& base);
void realplay_allied_sidebar(RealPlayProbe& p, const SkirmishConfig& base);
void realplay_soviet(RealPlayProbe& p, const SkirmishConfig& base);
void realplay_country_tech(RealPlayProbe& p, const SkirmishConfig& base);
void realplay_naval_walls(RealPlayProbe& p, const SkirmishConfig& base);
void realplay_purifier(RealPlayProbe& p, const SkirmishConfig& base);
void realplay_superweapon(RealPlayProbe& p, const SkirmishConfig& base);

}  // namespace qv7engine

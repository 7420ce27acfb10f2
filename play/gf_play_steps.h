// The game-flow self-check's shared steps: the input gestures a player makes and the scenario
// bodies that run_gf_play dispatches to.
#pragma once

#include <string>

#include "play/gf_play.h"

namespace gfplay {

// One scene update: one logic frame at the normal speed.
inline constexpr double kFrameSeconds = 1.0 / 15.0;

// A left press and release at a window point.
void click_point(qv7engine::Scene& scene, int x, int y);
// A left press alone.
void press_point(qv7engine::Scene& scene, int x, int y);
// The middle of a target the scene publishes to play scripts; false when it publishes none of
// that name.
bool target_point(qv7engine::Scene& scene, const std::string& name, int& x, int& y);
// Clicks a published target; false, clicking nothing, when the scene publishes none.
bool click_target(qv7engine::Scene& scene, const std::string& name);
// Centres the view on a cell, then moves, presses and releases at the view's middle and runs
// one update.
void click_cell(qv7engine::GameScene& scene, int x, int y);
// A move, press and release at the middle of a sidebar rectangle.
void click_sidebar(qv7engine::GameScene& scene, int x, int y, int w, int h);
void run_updates(qv7engine::GameScene& scene, int n);

// The house's first live construction yard that stands complete, or -1.
int find_yard(const qv7engine::World& world, int house);

// Builds and places a power plant from the sidebar next to the construction yard `yard`.
void build_power_plant(Ctx& ctx, qv7engine::GameScene& scene, int yard);

// The scenario bodies. False when the run ends at once (no match came from the set-up page).
bool run_match_scenario(Ctx& ctx, const std::string& name, const qv7assets::Rules& rules,
                        const qv7engine::MenuArt& art);
bool run_confirm_scenario(Ctx& ctx, const qv7assets::Rules& rules, const qv7engine::MenuArt& art);
void run_campaign_scenario(Ctx& ctx, const CampaignArgs& args);

}  // namespace gfplay

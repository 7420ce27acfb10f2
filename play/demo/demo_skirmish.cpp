/*
 * Launches a three-house match from a fixed configuration, checks how it was set up, then steps it
 * for 300 frames and checks that something changed. skirmish_fold gives the hash the demo reports:
 * the state at launch seeds the one taken at the end. skirmish_house_signature is a narrower hash
 * that is compared before and after the stepping, so both readings must start from the same basis.
 * The setup flags are read before the first step, since the match itself could change them.
 */
#include "play/demo/demo_skirmish.h"

#include <cmath>
#include <cstdio>

#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

// 300 frames make the 20 seconds of the demo, at 15 frames a second.
constexpr int kSkirmishFrames = 300;

const char* skirmish_yes(bool v) { return v ? "yes" : "no"; }

// A building has to pass both tests, the alive flag and a state other than destroyed, so one that
// fails either is left out of the hashes.
std::uint64_t skirmish_live_buildings(const World& w, int house) {
  std::uint64_t n = 0;
  for (const Building& b : w.buildings_)
    if (b.alive && b.state != kBuildingDestroyed && b.house == house) ++n;
  return n;
}

// Units that are already dying do not count, so a loss shows in the hash as soon as the dying
// begins.
std::uint64_t skirmish_live_units(const World& w, int house) {
  std::uint64_t n = 0;
  for (const Unit& u : w.units_)
    if (u.alive_not_dying() && u.house == house) ++n;
  return n;
}

// Every slot made here is a combatant. Side, colour and team are plain ints passed by position, so
// swapping two of them still compiles.
SkirmishSlot skirmish_slot(int side, int color, const char* country, int team, bool computer, AiDifficulty difficulty) {
  SkirmishSlot s;
  s.side = side;
  s.color = color;
  s.country = country;
  s.team = team;
  s.combatant = true;
  s.computer = computer;
  s.difficulty = difficulty;
  return s;
}

}  // namespace

// The folds and the launch check all take their house count from here, so they agree on which
// houses are walked.
int skirmish_houses(const World& world) { return world.house_count(); }

std::uint64_t skirmish_house_signature(const World& world) {
  std::uint64_t h = kFnvOffsetBasis;
  for (int i = 0; i < skirmish_houses(world); ++i) {
    h = fnv_mix(h, skirmish_live_buildings(world, i));
    h = fnv_mix(h, skirmish_live_units(world, i));
    // Credits are rounded to whole numbers before mixing, so a change of a small fraction usually
    // leaves the hash alone: 9999.8 and 10000.1 both go in as 10000.
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(world.credits(i))));
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(world.ai_credits(i))));
  }
  return h;
}

std::uint64_t skirmish_fold(std::uint64_t h, const World& world) {
  const int count = skirmish_houses(world);
  // The count goes in first, so worlds with different numbers of houses differ from the first
  // value on.
  h = fnv_mix(h, static_cast<std::int32_t>(count));
  for (int i = 0; i < count; ++i) {
    h = fnv_mix(h, skirmish_live_buildings(world, i));
    h = fnv_mix(h, skirmish_live_units(world, i));
    h = fnv_mix(h, world.ai_enabled(i));
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(world.credits(i))));
  }
  // Both directions of a pair go in, so enmity that holds one way only changes the hash. Three
  // houses give 9 values, the pairs of a house with itself included.
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) h = fnv_mix(h, world.is_enemy(i, j));
  return fnv_mix(h, static_cast<std::int32_t>(world.winning_team()));
}

// The checks in simulate_skirmish rest on these slots: slot 0 is the human, slots 1 and 2 are
// computers, and slots 0 and 2 share team 0. Change the slots and the checks together.
SkirmishConfig skirmish_demo_config() {
  SkirmishConfig cfg;
  cfg.map_name = "mapsmd03";
  cfg.credits = 10000;
  cfg.slots = {skirmish_slot(0, 5, "Americans", 0, false, 1), skirmish_slot(1, 1, "Russians", 1, true, 1),
               skirmish_slot(0, 6, "British", 0, true, 0)};
  return cfg;
}

DemoRun simulate_skirmish(DemoRulesBundle& bundle, const DemoFrame& frame) {
  DemoRun run;
  const SkirmishConfig cfg = skirmish_demo_config();
  World w = launch_skirmish(cfg, bundle.data.assets, bundle.data.units, bundle.buildings, *bundle.rules, nullptr,
                            nullptr);
  // Visibility is worked out once before the first hash and picture, without any game time
  // passing.
  w.step_visibility();
  const std::uint64_t start_hash = skirmish_fold(kFnvOffsetBasis, w);
  draw_demo_frame(frame, bundle.data, w, nullptr);
  capture_demo_frame(frame, frame.start_png);

  const int houses = skirmish_houses(w);
  const bool ai0 = w.ai_enabled(0), ai1 = w.ai_enabled(1), ai2 = w.ai_enabled(2);
  // The human's slot must stay without a computer player; two enabled computers alone are not
  // enough.
  const bool ai_ok = ai1 && ai2 && !ai0;
  const bool team02 = w.are_allied(0, 2), enemy01 = w.is_enemy(0, 1);
  const bool victory_shroud = w.victory_enabled_ && w.shroud_any_;
  const double cash0 = w.credits(0);
  // Has to be taken before the stepping loop, because the advance check compares it with sig1.
  const std::uint64_t sig0 = skirmish_house_signature(w);
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "[sk] stage1 launch: houses=%d ai(0)=%s ai(1)=%s ai(2)=%s team(0,2)=%s enemy(0,1)=%s victory=%s "
                "shroud=%s cash0=%.0f",
                houses, skirmish_yes(ai0), skirmish_yes(ai1), skirmish_yes(ai2), skirmish_yes(team02),
                skirmish_yes(enemy01), skirmish_yes(w.victory_enabled_), skirmish_yes(w.shroud_any_), cash0);
  run.lines.emplace_back(buf);

  for (int i = 0; i < kSkirmishFrames; ++i) w.step(kDemoFrameDt);
  // Continues from start_hash, so a difference at launch shows in the final hash even if the two
  // matches end alike.
  run.hash = skirmish_fold(start_hash, w);
  const std::uint64_t sig1 = skirmish_house_signature(w);
  // The buffer from stage 1 is used again. The limit of 224 is below its 256 bytes, and snprintf
  // cuts a longer line and still ends it with a zero.
  std::snprintf(buf, 224, "[sk] stage2 stepped: N=%d cash0=%.0f->%.0f sig=%016llx->%016llx advanced=%s",
                kSkirmishFrames, cash0, w.credits(0), static_cast<unsigned long long>(sig0),
                static_cast<unsigned long long>(sig1), skirmish_yes(sig0 != sig1));
  run.lines.emplace_back(buf);

  if (houses < 3) run.fail("[sk] WEDGE: launch_skirmish did not produce the expected house_count");
  if (!ai_ok) run.fail("[sk] WEDGE: AI slots (1,2) not enabled / human slot 0 wrongly AI");
  if (!(team02 && enemy01)) run.fail("[sk] WEDGE: alliance(0,2) / enemy(0,1) relationships not configured");
  if (!victory_shroud) run.fail("[sk] WEDGE: victory/shroud not enabled by the config launch");
  // One changed count of buildings or units, or a change in rounded credits, is enough to pass;
  // equal signatures mean that 300 steps left none of them different.
  if (sig0 == sig1) run.fail("[sk] WEDGE: the sim did not advance deterministically");
  std::snprintf(buf, 64, "[sk] skirmish_hash=%016llx", static_cast<unsigned long long>(run.hash));
  run.lines.emplace_back(buf);
  draw_demo_frame(frame, bundle.data, w, nullptr);
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_skirmish() {
  const std::unique_ptr<DemoRulesBundle> bundle = load_demo_rules_bundle();
  // Without usable buildings no match can be launched, so the demo reports it and returns 1 before
  // any run starts.
  if (!bundle->available()) {
    demo_report_no_buildings("demo-skirmish");
    return 1;
  }
  const Camera camera = centered_camera(bundle->data.assets.map, kDemoViewW, kDemoViewH);
  // The bundle is owned by this function and outlives the callback, which borrows it by reference
  // and launches a new World at each call.
  return run_demo_twice({"demo-skirmish", "skirmish"}, camera,
                        [&](const DemoFrame& frame) { return simulate_skirmish(*bundle, frame); });
}

}  // namespace qv7engine

/*
 * Plays a fixed repair-and-sell script in a fresh world and compares the outcome with numbers
 * worked out beforehand. The stages share one world and build on each other: the yard healed in
 * stage 1 is judged full in stage 2, put on sale in stage 4 and followed to its payout in stage 5.
 * Each stage adds a line of text and folds the world into a running hash, while the pass or fail
 * checks wait until the last stage is over. The script runs twice, drawn in a window and then
 * headless, and both results go to one report.
 */
#include "play/demo/demo_repair.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/demo_window.h"
#include "engine/world/building_placement.h"
#include "engine/world/repair_sell.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/rules/econ_wiring.h"
#include "game/rules/unit_resolve.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"

namespace qv7engine {

namespace {

// Stage 1 takes 48 points off the yard, which is six steps of 8. Six steps at 14 frames apart fit
// into 90 frames wherever the counter stands, since 6 x 14 = 84.
constexpr int kRepairStepFrames = 90;
// Any 40 frames in a row hold at least two multiples of 14, so the step that cannot be paid falls
// due within stage 3.
constexpr int kRepairBrokeFrames = 40;
// Upper bound for both sale loops, so a sale that never finishes ends its stage and fails the
// checks instead of hanging the demo.
constexpr int kRepairSellCap = 300;
// Counted from the start of stage 5; a sale shorter than 20 frames leaves no middle image.
constexpr int kRepairMidFrame = 20;

const char* repair_yes(bool v) { return v ? "yes" : "no"; }
// A missing exemplar also arrives here as false and prints ALLOWED, because each refusal flag
// requires a valid index first.
const char* repair_refused(bool refused) { return refused ? "refused" : "ALLOWED"; }

// Credits are kept as doubles; comparing them as whole numbers keeps tiny fractions from counting
// as a payment.
long long repair_round(double v) { return std::llround(v); }

// Null for -1 or an index past the table, so callers can pass a failed roster lookup straight in.
const BuildingTypeDef* repair_demo_type(const BuildingAssets& b, int type) {
  return type >= 0 && static_cast<std::size_t>(type) < b.types.size() ? &b.types[static_cast<std::size_t>(type)]
                                                                      : nullptr;
}

// Copies the bundle's figures into the form the engine's rule functions take. A field added to
// RepairSellRules has to be copied here too, or the expectations are computed from its default.
RepairSellRules repair_rules_of(const BuildingAssets& b) {
  RepairSellRules r;
  r.repair_step = b.repair_step;
  r.repair_percent = b.repair_percent;
  r.repair_rate = b.repair_rate;
  r.refund_percent = b.refund_percent;
  r.unit_repair_rate = b.unit_repair_rate;
  r.allied_survivor_divisor = b.allied_survivor_divisor;
  r.soviet_survivor_divisor = b.soviet_survivor_divisor;
  r.third_survivor_divisor = b.third_survivor_divisor;
  return r;
}

// The first live building of `house` of roster type `type`; -1 when none.
int repair_find(const World& w, int house, int type) {
  // A negative type stands for an id the roster does not have, and it must not be compared with
  // the buildings' own types.
  if (type < 0) return -1;
  for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
    const Building& b = w.buildings_[i];
    if (b.alive && b.house == house && b.type == type) return static_cast<int>(i);
  }
  return -1;
}

// Any live building will do here: it tells whether a base has been placed for the house and
// supplies the enemy target for the sale refusal.
int repair_first_of(const World& w, int house) {
  for (std::size_t i = 0; i < w.buildings_.size(); ++i)
    if (w.buildings_[i].alive && w.buildings_[i].house == house) return static_cast<int>(i);
  return -1;
}

// Puts a building of `id` for house 0 on the first cell of rows y0 .. y0 + 12, columns
// x0 .. x0 + 18, that passes the placement check; its index, or -1.
int repair_put(World& w, const BuildingAssets& b, const char* id, int x0, int y0, bool complete) {
  // An id missing from the roster gives a null definition and the result -1, the same answer as
  // when no cell fits.
  const int type = roster_index(b, id);
  const BuildingTypeDef* def = repair_demo_type(b, type);
  if (def == nullptr) return -1;
  const PlacementArea area{&w.passable_, w.grid_w_, w.grid_h_};
  for (int y = y0; y <= y0 + 12; ++y)
    for (int x = x0; x <= x0 + 18; ++x) {
      // The check receives the current occupancy and building list, so a second search from the
      // same corner takes account of what the first one put down.
      const PlacementCheck check = placement_check(x, y, def->foundation_w, def->foundation_h, 0, def->adjacent,
                                                   area, w.occ_, w.buildings_, true, nullptr, nullptr, nullptr);
      if (!check.ok) continue;
      // The art table may be shorter than the type table; such a type gets a buildup time of 0.
      const double buildup = static_cast<std::size_t>(type) < b.art.size()
                                 ? b.art[static_cast<std::size_t>(type)].buildup_seconds
                                 : 0.0;
      return w.add_building(type, x, y, def->foundation_w, def->foundation_h, 0, def->strength, def->armor, buildup,
                            complete, def->sight, def->spy_sat);
    }
  return -1;
}

// The pointer goes straight into the world's building list. Fetch it again after anything that may
// add a building, such as repair_put, and test it for null when the index may be -1.
Building* repair_at(World& w, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < w.buildings_.size() ? &w.buildings_[static_cast<std::size_t>(i)]
                                                                    : nullptr;
}

void repair_push(DemoRun& run, const char* text) { run.lines.emplace_back(text); }

}  // namespace

// Uses the same rule functions as the engine, so these values alone would not reveal an error
// inside those functions; simulate_repair therefore also compares them with fixed numbers.
RepairExpect repair_expectations(const BuildingAssets& buildings, int yard, int power, int refinery) {
  const RepairSellRules rules = repair_rules_of(buildings);
  RepairExpect e;
  e.interval = repair_interval_frames(rules.repair_rate);
  e.step_hp = rules.repair_step;
  // One divisor serves both sales, as the yard and the refinery both belong to house 0.
  const std::int32_t divisor = survivor_divisor(rules, 0);
  if (const BuildingTypeDef* t = repair_demo_type(buildings, yard)) {
    e.step_cost = repair_step_cost(t->cost, t->strength, rules.repair_step, rules.repair_percent);
    e.refund = sell_refund(t->cost, t->soylent, rules.refund_percent, true, 1.0, 1.0);
    // The survivor count is derived from the refund, so the refund has to be set first.
    e.survivors = survivor_count(e.refund, divisor, t->crewed, false);
  }
  if (const BuildingTypeDef* t = repair_demo_type(buildings, power))
    e.power_cost = repair_step_cost(t->cost, t->strength, rules.repair_step, rules.repair_percent);
  if (const BuildingTypeDef* t = repair_demo_type(buildings, refinery)) {
    e.refn_refund = sell_refund(t->cost, t->soylent, rules.refund_percent, true, 1.0, 1.0);
    e.refn_surv = survivor_count(e.refn_refund, divisor, t->crewed, false);
  }
  return e;
}

// Frames 28, 42, 56 pass for an interval of 14. Frames 30, 44, 58 have the right gaps but fail,
// since 30 is not a multiple of 14. An empty list passes, so the caller must check separately that
// steps took place.
bool repair_steps_on_phase(const std::vector<std::uint64_t>& frames, std::int32_t interval) {
  for (std::size_t i = 1; i < frames.size(); ++i)
    if (frames[i] - frames[i - 1] != static_cast<std::uint64_t>(static_cast<std::int64_t>(interval))) return false;
  if (frames.empty()) return true;
  // Guards the remainder below against division by zero; equal frames with an interval of 0 would
  // get past the gap loop.
  if (interval < 1) return false;
  for (std::uint64_t f : frames)
    if (f % static_cast<std::uint64_t>(interval) != 0) return false;
  return true;
}

// The sale loops, the early-payment test, the removal test and the hash all use this one
// definition, so they agree on the frame at which a sale ends.
bool repair_sale_running(const Building& b) { return b.selling && b.alive && b.state != kBuildingDestroyed; }

// The order of the fields is part of the result: moving, adding or dropping one changes the hash
// even when the world behaves the same.
std::uint64_t repair_fold(std::uint64_t h, const World& world) {
  for (const Building& b : world.buildings_) {
    h = fnv_mix(h, b.type);
    h = fnv_mix(h, b.strength);
    h = fnv_mix(h, b.repairing);
    h = fnv_mix(h, repair_sale_running(b));
    // A building without buildup time would divide by zero, so it counts as fully sold once marked
    // and as 0 before. Otherwise 0.5 of 2.0 seconds gives 0.25, folded as 250.
    const double progress = b.buildup_duration > 0 ? b.sell_elapsed / b.buildup_duration : (b.selling ? 1.0 : 0.0);
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(progress * 1000)));
    h = fnv_mix(h, building_sold(b));
    h = fnv_mix(h, b.alive);
    h = fnv_mix(h, b.state);
  }
  for (int house = 0; house < world.house_count(); ++house)
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(world.credits(house))));
  h = fnv_mix(h, static_cast<std::uint64_t>(world.units_.size()));
  for (const Unit& u : world.units_) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.house);
    h = fnv_mix(h, u.alive);
    // Going through unsigned char gives the same hash whether plain char is signed or not.
    for (char c : u.type_name) h = fnv_mix(h, static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
  }
  return fnv_mix(h, world.repair_frame_);
}

// Builds its own world on each call, so two runs with the same bundle can be compared. The stages
// must keep their order, because each starts from the buildings and credits the earlier ones left.
DemoRun simulate_repair(DemoRulesBundle& bundle, const DemoFrame& frame) {
  DemoRun run;
  const BuildingAssets& bld = bundle.buildings;
  const qv7assets::Rules& rules = *bundle.rules;
  World w = build_world(bundle.data.assets, bundle.data.units, 0);
  wire_economy(w, bld, rules);
  const std::string allied_crew = rules.general_string("AlliedCrew", "E1");
  const std::string soviet_crew = rules.general_string("SovietCrew", "E2");
  // The crews are resolved from the rules and set before any sale begins, since the sales in
  // stages 5 and 6 are expected to produce survivors.
  w.set_survivor_crew(0, resolve_combat_unit(rules, allied_crew).combat);
  w.set_survivor_crew(1, resolve_combat_unit(rules, soviet_crew).combat);

  const int gw = w.grid_w_, gh = w.grid_h_;
  const qv7assets::MapCell* start = pick_start_cell(bundle.data.assets.map);
  const int sx = start ? start->x : 0, sy = start ? start->y : 0;
  // Keeps the base away from the grid's edges. On a grid 100 wide, a start at 5 moves to 8 and one
  // at 95 moves to 88; a map without a start cell counts as 0 and also gives 8.
  const int x = sx <= 7 ? 8 : std::min(sx, gw - 12);
  const int y = sy <= 7 ? 8 : std::min(sy, gh - 12);
  spawn_base(w, bld, 0, x, y, true, nullptr, 0, true);
  // The enemy base stands 40 east and 30 south, clamped to the grid. On a map whose playable
  // diamond ends before that corner of its grid the clamped cell is off the map, so the offset
  // is pulled back toward the own base in quarters until the yard stands.
  for (int quarters = 4; quarters >= 1 && repair_first_of(w, 1) < 0; --quarters) {
    // Integer division gives the offsets 40/30, 30/22, 20/15 and 10/7. The loop stops at the first
    // one that leaves house 1 with a live building.
    const int dx = 40 * quarters / 4, dy = 30 * quarters / 4;
    const int ex = x + dx <= 7 ? 8 : std::min(x + dx, gw - 12);
    const int ey = y + dy <= 7 ? 8 : std::min(y + dy, gh - 12);
    spawn_base(w, bld, 1, ex, ey, false, nullptr, 0, false);
  }
  // Far more than the six cheap steps of stage 1 need, so lack of money cannot interrupt that
  // repair.
  w.set_wallet(0, 10000);
  if (w.house_count() > 1) w.set_wallet(1, 10000);

  const int yard_type = roster_index(bld, "GACNST");
  const int power_type = roster_index(bld, "GAPOWR");
  const int refinery_type = roster_index(bld, "GAREFN");
  const int yard = repair_find(w, 0, yard_type);
  const int power = repair_find(w, 0, power_type);
  const int refinery = repair_find(w, 0, refinery_type);
  const int foe = repair_first_of(w, 1);
  // The later stages still run when an exemplar is missing; their index guards skip the work, and
  // the checks at the end report it.
  const bool complete = yard >= 0 && power >= 0 && refinery >= 0 && foe >= 0;
  // A type that is in the roster but not standing on the map is passed as -1 too, which leaves its
  // expected numbers at 0.
  const RepairExpect e = repair_expectations(bld, yard >= 0 ? yard_type : -1, power >= 0 ? power_type : -1,
                                             refinery >= 0 ? refinery_type : -1);

  draw_demo_frame(frame, bundle.data, w, nullptr, &bld);
  capture_demo_frame(frame, frame.start_png);
  std::uint64_t h = repair_fold(kFnvOffsetBasis, w);
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "[rs] stage0 setup: cnst=%s powr=%s refn=%s foe=%s crew=%s/%s interval=%d step_hp=%d step_cost=%d "
                "refund=%d survivors=%d refn_refund=%d refn_surv=%d",
                repair_yes(yard >= 0), repair_yes(power >= 0), repair_yes(refinery >= 0), repair_yes(foe >= 0),
                allied_crew.c_str(), soviet_crew.c_str(), e.interval, e.step_hp, e.step_cost, e.refund, e.survivors,
                e.refn_refund, e.refn_surv);
  repair_push(run, buf);

  // Stage 1: the wrench on the yard.
  std::vector<std::uint64_t> steps;
  bool heal_ok = true, charge_ok = true;
  if (Building* b = repair_at(w, yard)) {
    // 48 is a multiple of the expected step of 8, so the last step should land exactly on full
    // health.
    b->strength = b->max_strength - 48;
    if (!w.set_repair(yard, 0, -1)) run.ok = false;
    int prev_hp = b->strength;
    double prev_credits = w.credits(0);
    for (int i = 0; i < kRepairStepFrames; ++i) {
      // Read before the step, so the value recorded for a heal is the counter the step began with.
      // Reading it afterwards could shift the recorded frames and break the phase test.
      const std::uint64_t noted = w.repair_frame_;
      w.step(kDemoFrameDt);
      // Looked up by index again after each step instead of keeping the pointer b across steps.
      const Building& now = w.buildings_[static_cast<std::size_t>(yard)];
      const double credits = w.credits(0);
      const long long spent = repair_round(prev_credits - credits);
      // Strength and credits must move on the same frame: a frame without healing may not cost
      // anything.
      if (now.strength == prev_hp) {
        if (spent != 0) charge_ok = false;
      } else {
        steps.push_back(noted);
        // A step may heal less than the full amount only when it ends at maximum strength, but it
        // must still cost the full price.
        if (now.strength != prev_hp + e.step_hp && now.strength != now.max_strength) heal_ok = false;
        if (spent != e.step_cost) charge_ok = false;
      }
      prev_hp = now.strength;
      prev_credits = credits;
    }
  }
  const bool phase_ok = repair_steps_on_phase(steps, e.interval);
  h = repair_fold(h, w);
  // Stage 2 reads this pointer as well, which works because nothing steps the world or adds a
  // building in between.
  const Building* yb = repair_at(w, yard);
  std::snprintf(buf, sizeof buf, "[rs] stage1 repair: steps=%d first=%llu gap=%d heal8=%s charge=%s hp=%d/%d credits=%.0f",
                static_cast<int>(steps.size()), static_cast<unsigned long long>(steps.empty() ? 0 : steps.front()),
                e.interval, repair_yes(heal_ok), repair_yes(charge_ok), yb ? yb->strength : -1,
                yb ? yb->max_strength : -1, w.credits(0));
  repair_push(run, buf);

  // Stage 2: the wrench comes off at full health.
  const bool full = yb && yb->strength == yb->max_strength;
  // Full health alone is not enough: the repairing flag must also have been dropped by the world
  // without a second command.
  const bool flag_cleared = full && !yb->repairing;
  std::snprintf(buf, sizeof buf, "[rs] stage2 autostop: full=%s flag_cleared=%s", repair_yes(full),
                repair_yes(flag_cleared));
  repair_push(run, buf);
  h = repair_fold(h, w);

  // Stage 3: too little money for one step of the power plant.
  bool broke_ok = false;
  int broke_cost = 0, hp_before = -1, hp_after = -1;
  bool broke_unchanged = false, broke_cleared = false;
  if (Building* p = repair_at(w, power)) {
    p->strength = p->max_strength - 32;
    broke_cost = e.power_cost;
    // One credit short of a single step. With the expected cost of 1, the wallet is set to 0.
    w.set_wallet(0, broke_cost - 1);
    if (!w.set_repair(power, 0, -1)) run.ok = false;
    hp_before = w.buildings_[static_cast<std::size_t>(power)].strength;
    for (int i = 0; i < kRepairBrokeFrames; ++i) w.step(kDemoFrameDt);
    const Building& now = w.buildings_[static_cast<std::size_t>(power)];
    hp_after = now.strength;
    broke_unchanged = hp_after == hp_before;
    broke_cleared = !now.repairing;
    // The wallet is compared as well, so a partial charge for a step that did not happen also
    // fails.
    broke_ok = broke_unchanged && broke_cleared && repair_round(w.credits(0)) == broke_cost - 1;
  }
  h = repair_fold(h, w);
  std::snprintf(buf, sizeof buf, "[rs] stage3 broke: step_cost=%d hp=%d->%d unchanged=%s flag_cleared=%s credits=%.0f",
                broke_cost, hp_before, hp_after, repair_yes(broke_unchanged), repair_yes(broke_cleared), w.credits(0));
  repair_push(run, buf);

  // Stage 4: what the sell command refuses, and the one sale it allows.
  w.set_wallet(0, 10000);
  // The index test comes first in each of these lines, so a missing building counts as a failed
  // refusal and not as a successful one.
  const bool enemy_refused = foe >= 0 && !w.begin_sell(foe, 0, false);
  const int unfinished = repair_put(w, bld, "GAPOWR", x - 6, y + 10, false);
  const bool unfinished_refused = unfinished >= 0 && !w.begin_sell(unfinished, 0, false);
  const int derrick = repair_put(w, bld, "CAOILD", x - 6, y + 10, true);
  const bool derrick_refused = derrick >= 0 && !w.begin_sell(derrick, 0, false);
  // This call must come before the next one: the second attempt is refused only because the first
  // has already started the sale.
  const bool yard_sold = yard >= 0 && w.begin_sell(yard, 0, false);
  const bool again_refused = yard >= 0 && !w.begin_sell(yard, 0, false);
  h = repair_fold(h, w);
  std::snprintf(buf, sizeof buf,
                "[rs] stage4 refusals: enemy=%s under_construction=%s unsellable_caoild=%s already_selling=%s "
                "full_health_conyard_sellable=%s",
                repair_refused(enemy_refused), repair_refused(unfinished_refused), repair_refused(derrick_refused),
                repair_refused(again_refused), yard_sold ? "yes" : "NO");
  repair_push(run, buf);

  // Stage 5: the yard's sale runs as a mission and pays at its end.
  double noted_credits = w.credits(0);
  std::size_t noted_units = w.units_.size();
  int frames = 0;
  bool paid_early = false;
  while (yard >= 0 && repair_sale_running(w.buildings_[static_cast<std::size_t>(yard)]) && frames < kRepairSellCap) {
    w.step(kDemoFrameDt);
    ++frames;
    if (frames == kRepairMidFrame) {
      draw_demo_frame(frame, bundle.data, w, nullptr, &bld);
      capture_demo_frame(frame, frame.mid_png);
    }
    // Tested after the step and only while the sale still runs, so the frame that completes the
    // sale is free to pay.
    if (repair_sale_running(w.buildings_[static_cast<std::size_t>(yard)]) &&
        repair_round(w.credits(0)) != repair_round(noted_credits))
      paid_early = true;
  }
  const long long paid = repair_round(w.credits(0)) - repair_round(noted_credits);
  // Survivors are counted as growth of the unit list, which holds here because nothing else in
  // this stage adds units.
  const int survivors = static_cast<int>(w.units_.size() - noted_units);
  const Building* sold = repair_at(w, yard);
  const bool removed = sold && building_sold(*sold) && !repair_sale_running(*sold);
  const bool footprint_free = sold && w.walkable(sold->cell_x, sold->cell_y);
  h = repair_fold(h, w);
  std::snprintf(buf, sizeof buf,
                "[rs] stage5 sell: frames=%d paid_early=%s paid=%lld expect=%d survivors=%d expect=%d removed=%s "
                "footprint_free=%s",
                frames, paid_early ? "YES" : "no", paid, e.refund, survivors, e.survivors, repair_yes(removed),
                repair_yes(footprint_free));
  repair_push(run, buf);

  // Stage 6: the refinery's fixed refund.
  noted_credits = w.credits(0);
  noted_units = w.units_.size();
  const bool refn_started = refinery >= 0 && w.begin_sell(refinery, 0, false);
  int refn_frames = 0;
  while (refinery >= 0 && repair_sale_running(w.buildings_[static_cast<std::size_t>(refinery)]) &&
         refn_frames < kRepairSellCap) {
    w.step(kDemoFrameDt);
    ++refn_frames;
  }
  const long long refn_paid = repair_round(w.credits(0)) - repair_round(noted_credits);
  const int refn_survivors = static_cast<int>(w.units_.size() - noted_units);
  h = repair_fold(h, w);
  // The hash chains the fold of the setup and of every stage, so a difference that later evens out
  // still shows in it.
  run.hash = h;
  std::snprintf(buf, sizeof buf,
                "[rs] stage6 soylent: started=%s frames=%d paid=%lld expect=%d survivors=%d expect=%d",
                repair_yes(refn_started), refn_frames, refn_paid, e.refn_refund, refn_survivors, e.refn_surv);
  repair_push(run, buf);
  draw_demo_frame(frame, bundle.data, w, nullptr, &bld);
  capture_demo_frame(frame, frame.end_png);

  // Failures are gathered instead of returning at the first one, so a run reports everything that
  // went wrong.
  auto check = [&run](bool failed, const char* message) {
    if (failed) run.fail("[rs] WEDGE: %s", message);
  };
  check(!complete, "GACNST/GAPOWR/GAREFN/enemy exemplars not spawned");
  // This and the next five checks pin the computed expectations to fixed numbers. Without them, an
  // error in a shared rule function would shift the expected and the actual values alike and go
  // unnoticed.
  check(e.interval != 14, "repair interval is not 14 frames (trunc(RepairRate*900))");
  check(e.step_hp != 8, "RepairStep is not 8");
  check(e.step_cost != 3, "GACNST stepCost is not 3 -- the two-integer-division form was lost");
  check(e.power_cost != 1, "GAPOWR stepCost is not 1 (800/(750/8)=8, *0.15 -> max(1,1))");
  check(e.refund != 1500 || e.survivors != 3, "GACNST refund/survivors are not 1500/3");
  // By the clamp quoted further down, 1500 giving 3 survivors means a divisor of 376 to 500; 300
  // then divides to 0 and is raised to 1.
  check(e.refn_refund != 300 || e.refn_surv != 1, "GAREFN refund/survivors are not 300/1 -- the Soylent override was lost");
  // Six steps are expected; at least five are demanded, which also rules out the empty list that
  // the phase test accepts.
  check(steps.size() < 5, "the wrench never stepped");
  check(!phase_ok, "repair steps are not on the absolute 14-frame phase");
  check(!heal_ok, "a repair step did not heal exactly RepairStep HP");
  check(!charge_ok, "a repair step did not charge exactly stepCost, or credits drained idle");
  check(!flag_cleared, "repair did not auto-stop at full health");
  check(!broke_ok, "out-of-credits did not stop silently with hp untouched");
  check(!enemy_refused, "an enemy building was sellable (ownership)");
  check(!unfinished_refused, "a building under construction was sellable");
  check(!derrick_refused, "CAOILD (Unsellable=yes) was sellable");
  check(!again_refused, "an already-selling building was sellable again");
  check(!yard_sold, "the only full-health Construction Yard was REFUSED -- an invented last-ConYard rule");
  // Also catches a sale that never started, as the loop then counts 0 frames.
  check(frames <= 1, "sell completed instantly -- it is a MISSION");
  check(paid_early, "credits landed before the mission completed");
  check(paid != e.refund, "the refund was not the FLAT recovered value (no HP scaling)");
  check(survivors != e.survivors, "the survivor count does not match clamp(refund/divisor,1,5)");
  check(!removed, "the sold building was not removed/marked sold");
  check(!footprint_free, "the sold building's foundation is still blocked");
  check(refn_survivors != e.refn_surv || !refn_started || refn_paid != e.refn_refund,
        "the refinery sale did not pay Soylent=300 with 1 survivor");
  char last[64];
  std::snprintf(last, sizeof last, "[rs] repair_hash=%016llx", static_cast<unsigned long long>(h));
  repair_push(run, last);
  return run;
}

int run_demo_repair() {
  const std::unique_ptr<DemoRulesBundle> bundle = load_demo_rules_bundle();
  if (!bundle->art_loaded()) {
    demo_report_no_buildings("demo-repair");
    return 1;
  }
  const Camera camera = demo_start_camera(bundle->data.assets.map, 0, 0);
  const std::string base = demo_image_dir();
  DemoFrame drawn;
  drawn.render = true;
  drawn.camera = &camera;
  drawn.start_png = base + "demo_repair_start.png";
  drawn.mid_png = base + "demo_repair_mid.png";
  drawn.end_png = base + "demo_repair_end.png";
  DemoRun r1;
  {
    // The renderer and cache belong to this window and end with the block. After it, only the
    // image paths in drawn may be used.
    DemoWindow window("QV7 Engine (demo-repair)", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = simulate_repair(*bundle, drawn);
  }
  // A default DemoFrame carries no renderer, camera or image paths from the first run, so any
  // difference between the results comes from drawing or from the simulation not repeating itself.
  const DemoRun r2 = simulate_repair(*bundle, DemoFrame{});
  return demo_report({"demo-repair", "repair"}, r1, r2,
                     {{"start", drawn.start_png}, {"mid", drawn.mid_png}, {"end", drawn.end_png}}, stdout, stderr);
}

}  // namespace qv7engine

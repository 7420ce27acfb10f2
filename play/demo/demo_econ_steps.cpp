/*
 * Supplies the economy, production, tech-tree and computer-player demos with their data, frame
 * steps, log watches and hash folds. A demo loads the bundle, builds a wired World from it and
 * advances that World with a step functor: EconStep runs a single queue that carries the wallet,
 * while ProdStep runs a set of queues that each hold a copy of one wallet. Both step the World
 * first, then tick production, cancel work whose factory is gone and collect income, so production
 * sees the buildings as this frame left them. The computer-player watches remember what they last
 * reported and add lines to the run when that changes. The folds mix simulation state into a
 * 64-bit hash in a fixed order, so changing that order changes the result.
 */
#include "play/demo/demo_econ_steps.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/world/building.h"
#include "engine/world/factory.h"
#include "engine/world/ore_field.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/paint/sidebar_draw.h"
#include "game/rules/econ_wiring.h"
#include "game/paint/world_painter.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"
#include "play/demo/demo_build.h"

namespace qv7engine {

namespace {

// The idle queue every availability question of the tech-tree fold is asked against.
ProductionState econ_idle_queue() { return ProductionState{}; }

// The pointer refers to the name inside the list, so it is good only while that list is unchanged.
// An index outside it, such as -1, gives "?".
const char* econ_type_name(const std::vector<BuildingTypeDef>& types, int t) {
  return t >= 0 && static_cast<std::size_t>(t) < types.size() ? types[static_cast<std::size_t>(t)].name.c_str()
                                                              : "?";
}

// Halves go away from zero (2.5 gives 3, -2.5 gives -3), whatever the current floating-point
// rounding mode.
std::int64_t econ_round(double v) { return static_cast<std::int64_t>(std::llround(v)); }

}  // namespace

// The harness data comes first because its directory and main archive locate the rest. Each INI
// must be parsed before the Rules or Art read from it, and the building assets come last because
// they take both.
std::unique_ptr<EconDemoData> load_econ_demo_data() {
  auto d = std::make_unique<EconDemoData>(EconDemoData{load_demo_data(), {}, {}, {}, {}, {}});
  const std::string& dir = d->data.data_dir;
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(game_file_path(dir, "language.mix"));
  d->rules_ini = std::make_unique<qv7assets::Ini>(load_ini_from_qv7md(dir, "rulesmd.ini"));
  d->art_ini = std::make_unique<qv7assets::Ini>(load_ini_from_qv7md(dir, "artmd.ini"));
  d->rules = std::make_unique<qv7assets::Rules>(qv7assets::Rules::load(*d->rules_ini));
  d->art = std::make_unique<qv7assets::Art>(qv7assets::Art::load(*d->art_ini));
  d->buildings = load_building_assets(*d->data.main, language, *d->rules, *d->art);
  return d;
}

EconDemoWorld econ_demo_world(const EconDemoData& d, int squads) {
  EconDemoWorld at{build_world(d.data.assets, d.data.units, squads)};
  wire_economy(at.world, d.buildings, *d.rules);
  // This pointer is obtained from the map inside `d`, so keep `d` alive for as long as the origin
  // is read.
  at.origin = pick_start_cell(d.data.assets.map);
  return at;
}

SidebarLayout econ_demo_sidebar(const BuildingAssets& buildings) {
  return SidebarLayout::compute(kDemoViewW, kDemoViewH, building_buildable_tab(buildings, false, "GA"), 0);
}

void draw_econ_frame(const DemoFrame& frame, DemoData& data, const World& world,
                     const std::vector<VehicleAssets>* vehicles, const BuildingAssets& buildings,
                     const OreArt* ore, const SidebarLayout* layout, const ProductionState* queue,
                     double credits, double time) {
  if (!frame.render || !frame.renderer || !frame.cache || !frame.camera) return;
  draw_demo_frame(frame, data, world, vehicles, &buildings, ore && ore->any_ok ? ore : nullptr);
  // Drawn after the world so that it lies on top. A null layout suppresses it just as a null queue
  // does, and credits are rounded to whole units (99.5 shows as 100).
  if (layout && queue && buildings.sidebar_ok)
    draw_sidebar(frame.renderer, *frame.cache, buildings, *layout, *queue, world,
                 static_cast<int>(std::lround(credits)), time, 0, nullptr, true, 0);
}

DemoRect demo_yard_rect(const World& world, int yard_type) {
  DemoRect r;
  for (std::size_t i = 0; i < world.buildings_.size(); ++i) {
    const Building& b = world.buildings_[i];
    // A negative type, which is what a failed roster lookup gives, matches nothing. The result
    // then keeps index -1, the field that tells "no yard" from a real rectangle.
    if (!b.alive || b.house != 0 || b.type != yard_type || yard_type < 0) continue;
    r = DemoRect{b.cell_x, b.cell_y, b.width, b.height, static_cast<int>(i)};
    break;
  }
  return r;
}

// `ok` is cleared on a failed placement but never set, so the caller must start it at true. One
// failure does not stop the later placements, and the return value reports only whether a start
// cell existed.
bool place_demo_allied_base(World& world, const BuildingAssets& buildings, const qv7assets::MapFile& map,
                            DemoAlliedBase& base, bool& ok) {
  const qv7assets::MapCell* start = pick_start_cell(map);
  if (!start) return false;
  spawn_base(world, buildings, 0, start->x, start->y + 6, false, nullptr, 0, false);
  // Read after spawn_base, because the yard has to stand before its rectangle can anchor the other
  // buildings.
  base.yard = demo_yard_rect(world, roster_index(buildings, "GACNST"));
  base.war_factory = roster_index(buildings, "GAWEAP");
  const DemoRect& y = base.yard;
  // The placements are asked for around the yard's far edges. With a 4 by 3 yard at (10, 20) they
  // are requested at (14, 20), (10, 23) and (14, 23). The cells reported back through px and py
  // are not used.
  int px = 0, py = 0;
  if (!place_player_building(world, buildings, roster_index(buildings, "GAPOWR"), y.x + y.w, y.y, px, py)) ok = false;
  if (!place_player_building(world, buildings, roster_index(buildings, "GAPILE"), y.x, y.y + y.h, px, py)) ok = false;
  if (!place_player_building(world, buildings, base.war_factory, y.x + y.w, y.y + y.h, px, py)) ok = false;
  return true;
}

std::vector<int> buildable_closure(const BuildingAssets& buildings, const std::vector<int>& tab) {
  std::vector<std::string> names{"GACNST"};
  std::vector<bool> in(tab.size(), false);
  // Repeats until a pass adds nothing. For a tab [B, A] where B needs A and A needs the yard, pass
  // one adds A, pass two adds B and pass three ends the loop; the result is still [B, A]. Each
  // further pass needs a new entry, so the loop cannot run forever.
  for (bool added = true; added;) {
    added = false;
    for (std::size_t k = 0; k < tab.size(); ++k) {
      const int t = tab[k];
      if (in[k] || t < 0 || static_cast<std::size_t>(t) >= buildings.types.size()) continue;
      // Rebuilt for every candidate, so a type accepted earlier in the same pass already counts
      // for the ones after it.
      std::vector<Building> owned;
      for (const std::string& n : names) {
        const int ti = roster_index(buildings, n);
        if (ti < 0) continue;
        Building b;
        // These buildings exist only to ask the prerequisite question: house 0, nonzero strength
        // and the complete state present each one as finished and owned.
        b.type = ti;
        b.house = 0;
        b.strength = 1;
        b.max_strength = 1;
        b.state = kBuildingComplete;
        owned.push_back(b);
      }
      if (!prerequisites_met(buildings.types[static_cast<std::size_t>(t)].prerequisites, owned,
                             buildings.types, 0, buildings.prereq_groups))
        continue;
      in[k] = true;
      names.push_back(buildings.types[static_cast<std::size_t>(t)].name);
      added = true;
    }
  }
  std::vector<int> out;
  for (std::size_t k = 0; k < tab.size(); ++k)
    if (in[k]) out.push_back(tab[k]);
  return out;
}

// ---- Economy step ---------------------------------------------------------------------------

void econ_record_unloads(EconUnloads& rec, const std::vector<PendingHarvestEvent>& events,
                         const std::vector<Unit>& units, double player_wallet, double enemy_income) {
  // Each flag latches, so later unloads leave the recorded money alone. The amounts are those
  // passed in for the whole batch of events, not values taken at the moment of each unload.
  for (const PendingHarvestEvent& e : events) {
    if (e.kind != 3 || e.unit < 0 || static_cast<std::size_t>(e.unit) >= units.size()) continue;
    const int owner = units[static_cast<std::size_t>(e.unit)].house;
    if (owner == 0 && !rec.player) {
      rec.player = true;
      rec.player_credits = player_wallet;
    } else if (owner == 1 && !rec.enemy) {
      rec.enemy = true;
      rec.enemy_credits = enemy_income;
    }
  }
}

void EconStep::operator()() {
  world.step(kDemoFrameDt);
  // Summed after the World step, so a building lost or gained in this frame already affects the
  // build speed.
  const PowerTotals totals = power_totals(world.buildings_, buildings.types, 0);
  tick(queue, kDemoFrameDt, build_speed_multiplier(totals, low_power_mod), buildings.types);
  if (queue.busy() && !conyard_alive(world, buildings, 0)) cancel(queue);
  // The queue's credits are the player's wallet. House 1 has no queue here, so its income just
  // adds up in a running total.
  queue.credits += world.take_income(0);
  enemy_income += world.take_income(1);
  // Must follow the two income lines: the recorded money then includes what was collected in this
  // frame.
  econ_record_unloads(unloads, world.take_harvest_events(), world.units_, queue.credits, enemy_income);
  ++frame;
  elapsed += kDemoFrameDt;
}

// The patch is centred on the footprint and starts on the row just under it. For a 4 by 3 building
// at (10, 20) it covers columns 9 to 15 and rows 23 to 29. Cells that already hold ore keep their
// density.
void seed_ore_below(World& world, int x, int y, int w, int h) {
  for (int cy = y + h; cy <= y + h + 6; ++cy)
    for (int cx = x + w / 2 - 3; cx <= x + w / 2 + 3; ++cx)
      if (world.walkable(cx, cy) && world.ore_.in(cx, cy) && !world.ore_.has_ore(cx, cy))
        world.ore_.set(cx, cy, kOreOre, kOreMaxDensity, 0);
}

std::vector<int> ore_densities(const World& world) {
  const OreField& f = world.ore_;
  std::vector<int> d;
  // Negative dimensions are raised to 0 before the cast, which would otherwise turn them into an
  // enormous reservation.
  d.reserve(static_cast<std::size_t>(std::max(0, f.w())) * static_cast<std::size_t>(std::max(0, f.h())));
  for (int y = 0; y < f.h(); ++y)
    for (int x = 0; x < f.w(); ++x) d.push_back(f.density_at(x, y));
  return d;
}

std::optional<OreRise> ore_rise(const std::vector<int>& before, const World& world) {
  const OreField& f = world.ore_;
  // Counts in the same row-by-row order in which ore_densities stores its values: on a field 10
  // cells wide, index 23 is cell (3, 2). The two loops must stay in step.
  std::size_t i = 0;
  for (int y = 0; y < f.h(); ++y)
    for (int x = 0; x < f.w(); ++x, ++i) {
      // A snapshot shorter than the field ends the search with no result instead of reading past
      // its end.
      if (i >= before.size()) return std::nullopt;
      const int now = f.density_at(x, y);
      // Cells that were empty before are passed over, so ore spreading onto new ground does not
      // count as a rise.
      if (before[i] > 0 && now > before[i]) return OreRise{x, y, before[i], now};
    }
  return std::nullopt;
}

// ---- Production step ------------------------------------------------------------------------

const std::vector<std::int32_t>& ProdStep::queue_types(int cat) const {
  // Static, so that the reference returned for a category without a list stays valid after the
  // call.
  static const std::vector<std::int32_t> none;
  if (cat == 0 || cat == 1) return yard_types;
  if (cat == 2) return barracks_types;
  if (cat == 3) return factory_types;
  return none;
}

void ProdStep::cancel_lost(bool yard_alive) {
  // The queues hold copies of one wallet, so a refund has to reach every copy before the next
  // cancel. From 1000, refunds of 300 and 200 give 1300 and then 1500; without the copying, the
  // highest single balance would be 1300 and the second refund would be lost.
  auto cancel_one = [&](int c) {
    cancel(queues[c]);
    for (int k = 0; k < kQueueCount; ++k)
      if (k != c) queues[k].credits = queues[c].credits;
  };
  // Queues 0 and 1 go by the caller's yard answer, not by a factory list as the later queues do.
  if (!yard_alive) {
    if (queues[0].busy()) cancel_one(0);
    if (queues[1].busy()) cancel_one(1);
  }
  // A category without factory types (4 and 5) counts as lost: its busy queue is cancelled.
  for (int c = 2; c < kQueueCount; ++c)
    if (queues[c].busy() && world.factory_category_lost(queue_types(c), 0)) cancel_one(c);
}

void ProdStep::launch_ready() {
  for (int c = 2; c <= 3; ++c) {
    ProductionState& q = queues[c];
    if (!q.ready) continue;
    const int f = primary_factory(world.buildings_, queue_types(c), 0);
    // Without a usable factory the item stays ready and is tried again on the next call.
    if (f < 0 || static_cast<std::size_t>(f) >= world.buildings_.size()) continue;
    // An item that names no known unit can never launch, so it is cleared here; left ready, it
    // would come back every frame.
    if (q.item < 0 || static_cast<std::size_t>(q.item) >= units.size()) {
      placed(q);
      continue;
    }
    const int ft = world.buildings_[static_cast<std::size_t>(f)].type;
    // A negative result means the unit did not get out. The queue is then left ready, and the
    // launch is retried next frame.
    if (world.launch_unit(f, ft, units[static_cast<std::size_t>(q.item)].combat) >= 0) placed(q);
  }
}

void ProdStep::operator()() {
  world.step(kDemoFrameDt);
  work();
}

void ProdStep::work() {
  // Every queue starts the frame from the same balance. The wallet is the lasting value, and money
  // put straight into a queue between frames is overwritten here.
  for (ProductionState& q : queues.q) q.credits = wallet;
  PowerTotals totals = power_totals(world.buildings_, buildings.types, 0);
  // A blackout on house 0 counts as no power output at all, while the rest of the totals stands.
  // It has to be applied before the speed multiplier is worked out.
  if (!world.blackout_frames_.empty() && world.blackout_frames_[0] > 0) totals.output = 0;
  const double mult = build_speed_multiplier(totals, low_power_mod);
  std::array<double, kQueueCount> factors{};
  for (int c = 0; c < kQueueCount; ++c)
    factors[static_cast<std::size_t>(c)] = factory_speedup(world, queue_types(c), multiple_factory);
  queues.tick_all(kDemoFrameDt, mult, factors, buildings.types);
  cancel_lost(conyard_alive(world, buildings, 0));
  // Levelled after the cancels, at the highest balance, so that the copies agree again and refunds
  // are kept.
  double top = queues[0].credits;
  for (const ProductionState& q : queues.q) top = std::max(top, q.credits);
  for (ProductionState& q : queues.q) q.credits = top;
  // Income goes to the wallet alone. With a level of 1000 and an income of 50 the queues still
  // read 1000 until the next call copies 1050 into them.
  wallet = top + world.take_income(0);
  // The events are taken and dropped, since this step reports no unloads.
  world.take_harvest_events();
  // Comes after the tick, so a unit finished in this frame can leave its factory in the same
  // frame.
  launch_ready();
  ++frame;
  elapsed += kDemoFrameDt;
}

// ---- Tech tree ------------------------------------------------------------------------------

std::uint64_t techtree_fold(std::uint64_t h, const World& world, const BuildingAssets& buildings,
                            const std::vector<UnitTypeDef>& unit_types, int unit_a, int unit_b,
                            int building_a, int building_b, bool yard_alive, bool has_factory) {
  h = world_hash(h, world);
  const ProductionState idle = econ_idle_queue();
  // Both questions test for a negative index first, so an absent type never reaches the rules. The
  // factory flag bears on units alone and the yard flag on buildings alone.
  auto unit_ok = [&](int u) {
    return u >= 0 && can_start_unit(idle, u, unit_types, world.buildings_, buildings.types, 0,
                                    buildings.prereq_groups, has_factory);
  };
  auto building_ok = [&](int b) {
    return b >= 0 && can_start(idle, b, buildings.types, world.buildings_, 0, buildings.prereq_groups,
                               yard_alive);
  };
  // Each answer is mixed in even when false, so four values always follow the World's hash and
  // their positions stay fixed.
  h = fnv_mix(h, unit_ok(unit_a));
  h = fnv_mix(h, unit_ok(unit_b));
  h = fnv_mix(h, building_ok(building_a));
  return fnv_mix(h, building_ok(building_b));
}

// ---- Computer players -----------------------------------------------------------------------

void AiBaseWatch::observe(int structure_item, int defense_item, const std::vector<Building>& buildings,
                          const std::vector<BuildingTypeDef>& types, double credits, int frame,
                          DemoRun& run) {
  char line[160];
  const std::pair<int, int*> queues[] = {{structure_item, &last_structure}, {defense_item, &last_defense}};
  const char* names[] = {"structure", "defense"};
  for (int k = 0; k < 2; ++k) {
    const int item = queues[k].first;
    int& last = *queues[k].second;
    // An item is reported when it differs from the one seen last, and -1 means nothing is in
    // production. An idle call resets the memory, so the same type started again after a pause
    // gets a new line, while two in a row without a pause share one.
    if (item != -1 && item != last) {
      std::snprintf(line, 128, "[ai-base] start %s queue=%s frame=%ld", econ_type_name(types, item), names[k],
                    static_cast<long>(frame));
      run.lines.emplace_back(line);
    }
    last = item;
  }
  // The cursor only moves forward, so it relies on buildings being appended and keeping their
  // index. It starts at 1, which leaves the entry at index 0 unreported.
  for (; next_building < buildings.size(); ++next_building) {
    const Building& b = buildings[static_cast<std::size_t>(next_building)];
    std::snprintf(line, sizeof line, "[ai-base] placed %s at (%d,%d) frame=%ld credits=%d",
                  econ_type_name(types, b.type), b.cell_x, b.cell_y, static_cast<long>(frame),
                  static_cast<int>(econ_round(credits)));
    run.lines.emplace_back(line);
  }
}

const char* ai_demo_team_id(const AimdData& aimd, int type) {
  return type >= 0 && static_cast<std::size_t>(type) < aimd.team_types.size()
             ? aimd.team_types[static_cast<std::size_t>(type)].id.c_str()
             : "?";
}

void AiTeamWatch::observe(const std::vector<TeamInstance>* teams, int created, const AimdData& aimd,
                          const std::vector<Unit>& units, int frame, DemoRun& run) {
  char line[200];
  const long f = static_cast<long>(frame);
  if (teams) {
    if (created > created_seen) {
      // Several teams made in one frame give one line, for the one listed last.
      if (!teams->empty()) {
        std::snprintf(line, 160, "[ai-team] created teamtype=%s frame=%ld", ai_demo_team_id(aimd, teams->back().type), f);
        run.lines.emplace_back(line);
      }
      // Caught up even when the list is empty: a team that was created and gone before this call
      // gets no creation line later.
      created_seen = created;
    }
    if (teams->empty()) {
      // Forgetting the old state makes the next team show up as a change, even if its type, state
      // and step equal those of the last one.
      snapshot.clear();
    } else {
      std::vector<std::array<std::int32_t, 3>> now;
      now.reserve(teams->size());
      for (const TeamInstance& t : *teams) now.push_back({t.type, t.state, t.script_step});
      // Member counts are printed but not compared, so losing a member does not by itself produce
      // lines. Any other change, including a new order in the list, prints every team.
      if (now != snapshot) {
        for (const TeamInstance& t : *teams) {
          std::snprintf(line, sizeof line, "[ai-team] team=%s state=%d pc=%d members=%d frame=%ld",
                        ai_demo_team_id(aimd, t.type), t.state, t.script_step, static_cast<int>(t.members.size()), f);
          run.lines.emplace_back(line);
        }
        snapshot = std::move(now);
      }
    }
  }
  // The attack search runs even when `teams` is null, and stops for good once the first order has
  // been reported.
  if (attack) return;
  for (const Unit& u : units) {
    if (u.house != kAiDemoHouse || !u.alive || !u.attack_ordered) continue;
    if (u.target_unit < 0 && u.target_building < 0) continue;
    std::snprintf(line, 96, "[ai-team] FIRST ATTACK ORDER frame=%ld", f);
    run.lines.emplace_back(line);
    attack = true;
    break;
  }
}

std::uint64_t ai_team_fold(const std::vector<TeamInstance>* teams, int created,
                           const std::vector<Unit>& units, double credits) {
  std::uint64_t h = kAiDemoSeed;
  if (teams) {
    // Mixed in for an empty list too, so a null list and an empty one go through different steps.
    h = fnv_mix(h, static_cast<std::int32_t>(created));
    std::vector<std::array<std::int32_t, 4>> quads;
    for (const TeamInstance& t : *teams)
      quads.push_back({t.type, t.state, t.script_step, static_cast<std::int32_t>(t.members.size())});
    // Sorting makes this part independent of the order in which the teams are listed.
    std::sort(quads.begin(), quads.end());
    for (const auto& q : quads)
      for (std::int32_t v : q) h = fnv_mix(h, v);
    for (const TeamInstance& t : *teams) {
      std::vector<std::array<std::int32_t, 3>> cells;
      for (std::int32_t m : t.members) {
        if (m < 0 || static_cast<std::size_t>(m) >= units.size()) continue;
        const Unit& u = units[static_cast<std::size_t>(m)];
        cells.push_back({u.cell_x, u.cell_y, u.strength});
      }
      // Member order within a team does not matter after this sort, but the teams themselves are
      // visited in list order, so that order still affects the hash.
      std::sort(cells.begin(), cells.end());
      for (const auto& c : cells)
        for (std::int32_t v : c) h = fnv_mix(h, v);
    }
  }
  for (const Unit& u : units) {
    if (u.house != kAiDemoHouse) continue;
    // Going through unsigned char gives the same value for bytes above 127 whether plain char is
    // signed or not.
    for (const char c : u.type_name) h = fnv_mix(h, std::uint64_t{static_cast<unsigned char>(c)});
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.strength);
    h = fnv_mix(h, u.alive);
  }
  return fnv_mix(h, econ_round(credits));
}

void AiTriggerWatch::observe(const AiTriggerState* ts, const AimdData& aimd, int frame, DemoRun& run) {
  if (!ts) return;
  char line[240];
  const long f = static_cast<long>(frame);
  const auto& triggers = aimd.ai_trigger_types;
  auto valid = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < triggers.size(); };
  // The counter may have jumped by more than one: going from 2 to 5 gives one report, for the
  // trigger fired last. While no last trigger is known the seen count stays behind, so the report
  // is delayed, not dropped.
  if (fired_seen < ts->fired && ts->last_fired >= 0) {
    const int i = ts->last_fired;
    const double weight = static_cast<std::size_t>(i) < ts->weights.size() ? ts->weights[static_cast<std::size_t>(i)] : 0.0;
    std::snprintf(line, sizeof line, "[ai-trigger] condition met -> trigger=%s selected weight=%.1f frame=%ld",
                  valid(i) ? triggers[static_cast<std::size_t>(i)].id.c_str() : "?", weight, f);
    run.lines.emplace_back(line);
    const int t2 = valid(i) ? triggers[static_cast<std::size_t>(i)].team2 : -1;
    std::snprintf(line, sizeof line, "[ai-trigger] team(s) created team1=%s team2=%s frame=%ld",
                  ai_demo_team_id(aimd, valid(i) ? triggers[static_cast<std::size_t>(i)].team1 : -1),
                  t2 >= 0 ? ai_demo_team_id(aimd, t2) : "<none>", f);
    run.lines.emplace_back(line);
    fired_seen = ts->fired;
  }
  if (adjusted_seen < ts->adjustments && ts->last_adjusted >= 0) {
    const int i = ts->last_adjusted;
    std::snprintf(line, sizeof line, "[ai-trigger] outcome=%s trigger=%s weight %.1f -> %.1f frame=%ld",
                  ts->last_success ? "success" : "failure",
                  valid(i) ? triggers[static_cast<std::size_t>(i)].id.c_str() : "?", ts->weight_before,
                  ts->weight_after, f);
    run.lines.emplace_back(line);
    adjusted_seen = ts->adjustments;
  }
}

std::uint64_t ai_trigger_fold(const AiTriggerState* ts, const std::vector<TeamInstance>* teams,
                              int created, double credits) {
  std::uint64_t h = kAiDemoSeed;
  if (ts) {
    // Weights keep three decimals: 12.3456 is mixed in as 12346.
    for (const double w : ts->weights) h = fnv_mix(h, econ_round(w * 1000));
    h = fnv_mix(h, ts->fired);
    h = fnv_mix(h, ts->adjustments);
  }
  if (teams) {
    h = fnv_mix(h, static_cast<std::int32_t>(created));
    // Teams are mixed in list order here, unlike the sorted states in ai_team_fold, so the same
    // teams in another order give another hash.
    for (const TeamInstance& t : *teams) {
      h = fnv_mix(h, t.type);
      h = fnv_mix(h, t.state);
      h = fnv_mix(h, static_cast<std::uint64_t>(t.members.size()));
    }
  }
  return fnv_mix(h, econ_round(credits));
}

bool exemplar_filters_pass(const AimdData& aimd, const AITriggerType& t) {
  if (!t.usable || !t.enabled || t.blocked || !t.difficulty_flags[1]) return false;
  if (t.side != 0 && t.side != 2) return false;
  if (t.owner != "<all>" && t.owner != "Russians") return false;
  // Equal bounds fail as well, because such a weight has no room to move.
  if (!(t.min_weight < t.max_weight)) return false;
  if (t.team1 < 0 || static_cast<std::size_t>(t.team1) >= aimd.team_types.size()) return false;
  const int tf = aimd.team_types[static_cast<std::size_t>(t.team1)].task_force;
  if (tf < 0 || static_cast<std::size_t>(tf) >= aimd.task_forces.size()) return false;
  // Summed in 64 bits: a file's huge counts must not wrap below the limit.
  std::int64_t units = 0;
  for (const TaskForceMember& m : aimd.task_forces[static_cast<std::size_t>(tf)].members) {
    units += m.count;
    // Exactly 6 still passes: counts of 4 and 2 are accepted, 4 and 3 are not. A task force
    // without members passes with 0.
    if (units > 6) return false;
  }
  return true;
}

int choose_exemplar(const AimdData& aimd) {
  const auto& triggers = aimd.ai_trigger_types;
  // Runs over the whole list before the fallback, so a building-count trigger at index 7 wins over
  // one at index 2 that needs nothing.
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    const AITriggerType& t = triggers[i];
    if (t.condition == 0 && t.object_kind == 2 && exemplar_filters_pass(aimd, t)) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    const AITriggerType& t = triggers[i];
    // Op 3 asks for the count itself in exemplar_need, so with a count of zero or less the
    // condition holds without any building.
    const bool free = t.condition == -1 || (t.condition == 4 && t.comparator.op == 3 && t.comparator.count <= 0);
    if (free && exemplar_filters_pass(aimd, t)) return static_cast<int>(i);
  }
  return -1;
}

ExemplarNeed exemplar_need(const AITriggerType& t, const std::vector<BuildingTypeDef>& types,
                           int sx, int sy, int grid_w, int grid_h) {
  ExemplarNeed n;
  if (t.object_kind != 2 || t.object_type < 0 || static_cast<std::size_t>(t.object_type) >= types.size())
    return n;
  const BuildingTypeDef& def = types[static_cast<std::size_t>(t.object_type)];
  n.object = def.name;
  n.type = t.object_type;
  const std::int64_t count = t.comparator.count;
  // For a count of 2, ops 2 and 3 want 2 buildings, op 4 wants 3 and op 5 wants none, since zero
  // already differs from 2. With a count of 0, op 5 wants one.
  switch (t.comparator.op) {
    case 2:
    case 3: n.wanted = count; break;
    case 4: n.wanted = count + 1; break;
    case 5: n.wanted = count == 0 ? 1 : 0; break;
    default: n.wanted = 0; break;
  }
  // The row runs right from (sx + 1, sy + 9), one cell between buildings; what does not fit on
  // the grid is not placed.
  const std::int64_t w = std::max<std::int64_t>(1, def.foundation_w);
  const std::int64_t h = std::max<std::int64_t>(1, def.foundation_h);
  std::int64_t fits = 0;
  // The cells left over once the first building stands. With grid_w 50, sx 10 and w 3 that is 50 -
  // 11 - 3 = 36, so 36 / 4 + 1 = 10 buildings fit, the last on columns 47 to 49. A negative value
  // means that not even one fits.
  const std::int64_t room = static_cast<std::int64_t>(grid_w) - (static_cast<std::int64_t>(sx) + 1) - w;
  const std::int64_t row = static_cast<std::int64_t>(sy) + 9;
  if (room >= 0 && sx + 1 >= 0 && row >= 0 && row + h <= grid_h) fits = room / (w + 1) + 1;
  const std::int64_t want = std::max<std::int64_t>(0, n.wanted);
  n.capped = want > fits;
  // The cast cannot overflow, because `fits` is bounded by the grid's width. Wanting 12 where 10
  // fit gives 10, with `capped` set.
  n.need = static_cast<int>(std::min(want, fits));
  return n;
}

}  // namespace qv7engine

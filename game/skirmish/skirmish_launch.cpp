/*
 * Builds the World a match starts from. launch_skirmish takes the bare World of build_world, adds
 * houses, economy and terrain, and then places the players: through spawn_start_forces when there
 * is a rules INI, otherwise through spawn_bases. Computer players are armed only after that, and
 * their construction vehicles get the order to deploy at the very end. With the rules INI, one
 * random generator seeded by launch_seed serves both the start positions and the start forces, so
 * the order of its draws is part of the result.
 */
#include "game/skirmish/skirmish_launch.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "app/deferred_scene.h"
#include "app/logging.h"
#include "engine/world/cellxy.h"
#include "engine/world/om.h"
#include "engine/world/world_map.h"
#include "game/rules/depth_setup.h"
#include "game/rules/econ_wiring.h"
#include "game/skirmish/ring_walk.h"
#include "game/skirmish/skirmish.h"
#include "game/rules/skirmish_ai.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/start_base.h"
#include "game/skirmish/start_force.h"
#include "game/rules/unit_resolve.h"

namespace qv7engine {

std::vector<std::int32_t> g_simdiff_starts;
std::vector<std::string> g_gf_spawned;

namespace {

constexpr int kSecondSquadDx = 8;
constexpr int kBaseSquadLastRing = 8;
constexpr int kFallbackSpacing = 14;
constexpr std::uint32_t kFnvBasis = 0x811C9DC5u;
constexpr std::uint32_t kFnvPrime = 0x01000193u;
constexpr std::uint32_t kZeroSeedReplacement = 0x2545F491u;

std::uint32_t fnv1a(const std::string& s) {
  std::uint32_t h = kFnvBasis;
  for (const char c : s) {
    // The cast keeps bytes above 0x7F from being sign-extended into the upper bits, so the hash is
    // the same whether char is signed or not.
    h ^= static_cast<unsigned char>(c);
    h *= kFnvPrime;
  }
  return h;
}

// Narrows to int by clamping at the limits, so that a large 64-bit product cannot wrap into a
// wrong sign.
int saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Where a house goes when no start waypoint is left for it: spaced along the start cell's row,
// or down a diagonal on a map without cells.
Cellxy fallback_position(const qv7assets::MapCell* start, int grid_w, std::size_t slot) {
  const std::int64_t i = static_cast<std::int64_t>(slot);
  // Slot 0 goes to (6, 6) and slot 2 to (18, 14).
  if (start == nullptr) return Cellxy{saturate(6 * i + 6), saturate(4 * i + 6)};
  // On a grid 100 wide the span is 86: slot 3 lands 42 cells right of the start, slot 7 at 98 % 86
  // = 12. The lower limit of 1 avoids a modulus of zero or less on grids up to 14 wide, where
  // every slot gets the start cell itself.
  const std::int64_t span = std::max(1, grid_w - kFallbackSpacing);
  return Cellxy{saturate(start->x + (kFallbackSpacing * i) % span), start->y};
}

void log_world(const World& w, int x, int y) {
  std::ostringstream line;
  line << "[world] spawned " << w.units().size() << " unit(s) near (" << x << "," << y
       << ") grid=" << w.grid_w_ << "x" << w.grid_h_ << " move_cps=" << w.move_cps_;
  log_text(line.str());
}

// The base branch's squad: rings 1 to 8 around (x, y), leaving the centre to the base.
void place_base_squad(World& w, int x, int y, int count, int house, const UnitCombat& profile) {
  int placed = 0;
  // A count of 0 or less places nothing. Rings 1 to 8 hold 288 cells, so a squad that finds too
  // few free ones among them stays smaller than asked.
  for (int r = 1; r <= kBaseSquadLastRing && placed < count; ++r) {
    walk_ring(x, y, r, [&](int cx, int cy) {
      if (!w.walkable(cx, cy) || w.unit_at_cell(cx, cy) >= 0) return false;
      w.add_combat_unit(cx, cy, house, profile);
      return ++placed >= count;
    });
  }
}

void spawn_start_forces(World& w, const SkirmishConfig& cfg, const qv7assets::MapFile& map,
                        const qv7assets::MapCell* start, const BuildingAssets& buildings,
                        const qv7assets::Rules& rules, const qv7assets::Ini& rules_ini,
                        std::vector<int>& ai_mcvs, std::vector<std::string>* log) {
  // The draw of the start list comes first and the start forces follow in slot order, all from
  // this generator. An extra or missing draw anywhere shifts what comes after it.
  GfRng rng{launch_seed(cfg)};
  const std::vector<qv7assets::MapWaypoint> waypoints = map.start_waypoints();
  const std::size_t active = static_cast<std::size_t>(
      std::count_if(cfg.slots.begin(), cfg.slots.end(), [](const SkirmishSlot& s) { return s.combatant; }));
  const std::vector<std::int32_t> drawn = draw_start_list(waypoints, active, rng);
  // The list is drawn even when the agreed starts replace it, so the generator has moved on
  // equally in both cases before the start forces use it.
  const std::vector<std::int32_t>& starts = g_simdiff_starts.empty() ? drawn : g_simdiff_starts;

  gf_arm_mcv(w, buildings, rules, true);
  // A negative setting leaves the flag as it is, 0 turns it off and a positive value turns it on.
  // It comes after gf_arm_mcv so that the set-up has the last word.
  if (cfg.mcv_repacks >= 0) w.mcv_redeploys_ = cfg.mcv_repacks != 0;

  std::size_t k = 0;
  for (std::size_t i = 0; i < cfg.slots.size(); ++i) {
    const SkirmishSlot& slot = cfg.slots[i];
    if (!slot.combatant) continue;
    // Counts combatants only, while i stays the house number: if slot 1 is no combatant, slot 2
    // takes entry 1 of the start list but still plays as house 2.
    const std::size_t entry = k++;
    // Start indices may come from peers: one outside the waypoint list is not used.
    Cellxy at = fallback_position(start, w.grid_w_, i);
    if (entry < starts.size() && starts[entry] >= 0 &&
        static_cast<std::size_t>(starts[entry]) < waypoints.size()) {
      const qv7assets::MapWaypoint& wp = waypoints[static_cast<std::size_t>(starts[entry])];
      at = Cellxy{wp.x, wp.y};
    }
    std::string country = slot.country;
    if (country.empty()) country = slot.side == kSovietSide ? "Russians" : "Americans";
    const int house = static_cast<int>(i);
    const int mcv = gf_spawn_start_force(w, rules_ini, rules, house, country, at.x, at.y,
                                         cfg.unit_count, cfg.tech_level, rng, log);
    // Only computer players' vehicles are collected, for the deploy orders at the end of
    // launch_skirmish; a negative value is not kept.
    if (slot.computer && mcv >= 0) ai_mcvs.push_back(mcv);
  }
}

void spawn_bases(World& w, const SkirmishConfig& cfg, const qv7assets::MapCell* start,
                 const std::vector<qv7assets::MapWaypoint>& waypoints,
                 const BuildingAssets& buildings, const qv7assets::Rules& rules) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < cfg.slots.size(); ++i) {
    const SkirmishSlot& slot = cfg.slots[i];
    if (!slot.combatant) continue;
    const std::size_t entry = k++;
    Cellxy at = fallback_position(start, w.grid_w_, i);
    if (!waypoints.empty()) {
      // Without the rules INI there is no random draw: combatants take the waypoints in order and
      // wrap round, so with 2 waypoints the third combatant shares the first one's.
      const qv7assets::MapWaypoint& wp = waypoints[entry % waypoints.size()];
      at = Cellxy{wp.x, wp.y};
    }
    const int house = static_cast<int>(i);
    if (buildings.loaded) spawn_base(w, buildings, house, at.x, at.y, false, nullptr, 0, false);
    const UnitCombat infantry =
        resolve_combat_unit(rules, slot.side == kSovietSide ? "E2" : "E1").combat;
    place_base_squad(w, at.x, at.y, cfg.unit_count, house, infantry);
  }
}

}  // namespace

std::uint32_t launch_seed(const SkirmishConfig& cfg) {
  if (cfg.session_seed != 0) return cfg.session_seed;
  std::uint32_t h = kFnvBasis;
  if (!cfg.map_file.empty()) {
    h = fnv1a(cfg.map_file);
  } else if (!cfg.map_name.empty()) {
    h = fnv1a(cfg.map_name);
  }
  // The hash of a name can come out as 0, which in session_seed means that no seed is set, so it
  // is swapped for a fixed non-zero value.
  return h == 0 ? kZeroSeedReplacement : h;
}

// Each round scores every free waypoint against all taken ones. With waypoints (0,0), (10,0) and
// (10,10) and a first draw of 0, the scores are 10 and 14, so the list becomes 0, 2, 1.
std::vector<std::int32_t> draw_start_list(const std::vector<qv7assets::MapWaypoint>& waypoints,
                                          std::size_t active, GfRng& rng) {
  std::vector<std::int32_t> list;
  if (waypoints.empty() || active == 0) return list;
  const std::size_t n = waypoints.size();
  std::vector<bool> taken(n, false);
  std::size_t taken_count = 0;
  const auto take = [&](std::size_t w) {
    list.push_back(static_cast<std::int32_t>(w));
    if (!taken[w]) ++taken_count;
    taken[w] = true;
  };
  take(rng.draw(static_cast<std::uint32_t>(n)));
  while (list.size() < active) {
    // With 2 waypoints and 4 active houses the list may read 1, 0, 0, 0. This must come before the
    // search, which would find no free waypoint and leave best at n, outside the list.
    if (taken_count == n) {
      list.push_back(list.back());
      continue;
    }
    std::size_t best = n;
    std::int64_t best_score = 0;
    for (std::size_t c = 0; c < n; ++c) {
      if (taken[c]) continue;
      std::int64_t score = 0;
      for (std::size_t t = 0; t < n; ++t) {
        if (!taken[t]) continue;
        const double dx = waypoints[c].x - waypoints[t].x;
        const double dy = waypoints[c].y - waypoints[t].y;
        // Each distance is truncated before it is added: two distances of 2.83 score 4, not 5.
        score += om::ftol(om::sqrt(dx * dx + dy * dy));
      }
      // Equal scores keep the lower index, except at 0: a best score of 0 is replaced by any later
      // candidate, so among free waypoints that all score 0 the last one wins.
      if (best == n || score > best_score || best_score == 0) {
        best = c;
        best_score = score;
      }
    }
    take(best);
  }
  return list;
}

World build_world(const Assets& assets, const UnitAssets& units, int squad_size) {
  World w(assets.map);
  if (units.e1.speed > 0) w.move_cps_ = unit_move_speed(units.e1.speed);
  for (const auto& [image, seq] : units.anims) w.set_anim(image, seq);
  // A map without cells has no start cell, and nowhere to put a squad.
  const qv7assets::MapCell* start = pick_start_cell(assets.map);
  const int x = start != nullptr ? start->x : -1;
  const int y = start != nullptr ? start->y : -1;
  if (start != nullptr) {
    spawn_squad(w, x, y, squad_size, 0, units.e1.combat);
    spawn_squad(w, x + kSecondSquadDx, y, squad_size, 1, units.e2.combat);
  }
  log_world(w, x, y);
  return w;
}

World build_campaign_world(Assets& assets, const UnitAssets& units) {
  load_progress("CAMPAIGN WORLD");
  World w = build_world(assets, units, 0);
  depth_set_terrain(w, assets);
  return w;
}

World launch_skirmish(const SkirmishConfig& cfg, Assets& assets, const UnitAssets& units,
                      const BuildingAssets& buildings, const qv7assets::Rules& rules,
                      const qv7assets::Ini* rules_ini, std::vector<std::string>* log,
                      const SkirmishAiData* ai) {
  load_progress("SKIRMISH WORLD");
  // The squad size of 0 leaves the units to the spawn step further down, which needs the houses
  // and the economy in place.
  World w = build_world(assets, units, 0);
  configure_skirmish_houses(w, cfg);
  w.repair_rules_ = RepairSellRules{buildings.repair_step,
                                    buildings.repair_percent,
                                    buildings.repair_rate,
                                    buildings.refund_percent,
                                    buildings.unit_repair_rate,
                                    buildings.allied_survivor_divisor,
                                    buildings.soviet_survivor_divisor,
                                    buildings.third_survivor_divisor};
  w.lookup_types_ = buildings.types;
  wire_economy(w, buildings, rules);
  w.set_water_terrain(resolve_land_types(assets.map, assets.theater, w.grid_w_, w.grid_h_));
  depth_set_terrain(w, assets);

  const qv7assets::MapCell* start = pick_start_cell(assets.map);
  std::vector<int> ai_mcvs;
  if (rules_ini != nullptr) {
    spawn_start_forces(w, cfg, assets.map, start, buildings, rules, *rules_ini, ai_mcvs, log);
  } else {
    std::vector<qv7assets::MapWaypoint> waypoints;
    // Unless use_map_file is set the list stays empty, and spawn_bases puts every house at its
    // fallback position.
    if (cfg.use_map_file) waypoints = assets.map.start_waypoints();
    spawn_bases(w, cfg, start, waypoints, buildings, rules);
  }

  // Without a roster or an AI data file the computer players plan and build their bases but
  // form no teams of the file's types.
  const UnitRoster no_roster;
  const qv7assets::Ini no_ini;
  arm_skirmish_ai(w, cfg, buildings, rules, rules_ini != nullptr ? *rules_ini : no_ini,
                  ai != nullptr && ai->roster != nullptr ? *ai->roster : no_roster,
                  ai != nullptr && ai->aimd != nullptr ? *ai->aimd : no_ini, &assets.map, units,
                  ai == nullptr || !ai->armed_again);
  // configure_skirmish_houses gave all combatants their credits as pending income, computer
  // players included. This runs after the arming, which lets them take their start money; human
  // houses keep their pending income.
  for (std::size_t i = 0; i < cfg.slots.size(); ++i)
    // A computer house's money comes with its configuration, not as pending income.
    if (buildings.loaded && w.ai_enabled(static_cast<int>(i))) w.take_income(static_cast<int>(i));
  // Stays empty without the rules INI, since spawn_bases places no construction vehicles.
  for (int mcv : ai_mcvs) w.order_deploy_mcv(mcv);
  return w;
}

}  // namespace qv7engine

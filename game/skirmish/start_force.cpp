/*
 * Reads comma-separated rules lists, prepares the world for structures that undeploy into
 * vehicles, and gives a house its starting units. gf_spawn_start_force places the base vehicle
 * first, turns the remaining unit count into a budget, and spends it on randomly drawn types near
 * the start cell. Random choices all come from the caller's GfRng, so the number and order of
 * draws are part of the result: an added, dropped or reordered draw changes the later ones.
 */
#include "game/skirmish/start_force.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <optional>

#include "assets/ini_text.h"
#include "engine/world/cellxy.h"
#include "game/rules/unit_resolve.h"

namespace qv7engine {

namespace {

constexpr const char* kDefaultBaseUnits = "AMCV,SMCV";
// Inclusive, and shared by both searches; the two constants below are the radii at which they
// begin when the start cell is taken.
constexpr int kLastSearchRadius = 31;
constexpr int kMcvSearchRadius = 1;
constexpr int kForceSearchRadius = 4;
constexpr int kMaxStartUnits = 64;

// Compass directions clockwise from north; y grows downward.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};


// An exact, case-sensitive comparison, so callers pass names already in upper case.
bool listed(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Starts from the resolved combat values, then sets what depends on being a vehicle; the rules
// speed is converted to movement speed here. infantry_profile leaves the turning rate and turret
// as resolved.
UnitCombat vehicle_profile(const qv7assets::Rules& rules, const std::string& type) {
  const ResolvedUnit r = resolve_combat_unit(rules, type);
  UnitCombat c = r.combat;
  c.vehicle = true;
  c.rot = rules.rot(type);
  c.has_turret = rules.has_turret(type);
  c.speed = unit_move_speed(r.speed);
  return c;
}

UnitCombat infantry_profile(const qv7assets::Rules& rules, const std::string& type) {
  const ResolvedUnit r = resolve_combat_unit(rules, type);
  UnitCombat c = r.combat;
  c.vehicle = false;
  c.speed = unit_move_speed(r.speed);
  return c;
}

// Stricter than walkable ground: the cell must also hold no unit and no occupancy. The inside test
// has to precede at, which is then asked only about cells within the grid.
bool gf_cell_free(const World& w, int x, int y) {
  return w.walkable(x, y) && w.unit_at_cell(x, y) < 0 && w.occ_.inside(x, y) &&
         w.occ_.at(x, y) == Occupancy::kEmpty;
}

// Needs a size of at least 1, since std::clamp is undefined when the upper bound is below the
// lower; the search returns early on an empty grid.
int clamp_cell(std::int64_t v, int size) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, size - 1));
}

// A free cell near (x, y) other than (x, y) itself, from radius r0 outwards: per radius the
// eight directions from a drawn one, first exactly and then with a one-cell jitter.
std::optional<Cellxy> gf_free_cell_near(const World& w, int x, int y, int r0, GfRng& g) {
  const int gw = w.grid_w_, gh = w.grid_h_;
  if (gw <= 0 || gh <= 0) return std::nullopt;
  // The centre must be excluded explicitly because clamping can lead back to it: at x = 0 a step
  // west lands on (x, y) again.
  const auto result = [&](int cx, int cy) { return (cx != x || cy != y) && gf_cell_free(w, cx, cy); };
  for (int r = r0; r <= kLastSearchRadius; ++r) {
    // One draw per radius picks the first direction. The two lambdas below capture d by reference,
    // so they follow it through both loops, and eight steps bring it back to this start for the
    // second pass.
    std::uint32_t d = (g.step() >> 8) & 7;
    const auto candidate_x = [&] { return clamp_cell(std::int64_t{x} + r * kDx[d], gw); };
    const auto candidate_y = [&] { return clamp_cell(std::int64_t{y} + r * kDy[d], gh); };
    for (int k = 0; k < 8; ++k, d = (d + 1) & 7) {
      const int cx = candidate_x(), cy = candidate_y();
      if (result(cx, cy)) return Cellxy{cx, cy};
    }
    for (int k = 0; k < 8; ++k, d = (d + 1) & 7) {
      int cx = candidate_x(), cy = candidate_y();
      // A jittered try uses four generator steps: x offset, x sign, y offset, y sign. They are
      // taken even if the offset is 0 or the cell is refused, so each try advances the generator
      // equally.
      const std::uint32_t s1 = GfRng::next(g.state);
      const int jx = static_cast<int>((s1 >> 8) & 1);
      const std::uint32_t s2 = GfRng::next(s1);
      // With cx = 10 and jx = 1, a percentage of 73 gives 9 and one of 20 gives 11; the bounds
      // keep the result on the grid.
      cx = (s2 >> 8) % 100 > 49 ? std::max(0, cx - jx) : std::min(gw - 1, cx + jx);
      const std::uint32_t s3 = GfRng::next(s2);
      const int jy = static_cast<int>((s3 >> 8) & 1);
      g.state = GfRng::next(s3);
      cy = (g.state >> 8) % 100 <= 49 ? std::min(gh - 1, cy + jy) : std::max(0, cy - jy);
      if (result(cx, cy)) return Cellxy{cx, cy};
    }
  }
  return std::nullopt;
}

// A free start cell is returned without touching the generator.
std::optional<Cellxy> start_cell_or_near(const World& w, int x, int y, int r0, GfRng& g) {
  if (gf_cell_free(w, x, y)) return Cellxy{x, y};
  return gf_free_cell_near(w, x, y, r0, g);
}

}  // namespace

// Everything from the first semicolon is dropped, then the pieces are trimmed, upper-cased and
// kept unless blank: " amcv, ,smcv ;x" becomes AMCV and SMCV.
std::vector<std::string> gf_tokens(std::string_view text) {
  text = text.substr(0, text.find(';'));
  std::vector<std::string> out;
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  while (true) {
    const std::size_t cut = text.find(',');
    std::string_view token = text.substr(0, cut);
    const std::size_t first = token.find_first_not_of(kSpace);
    if (first != std::string_view::npos) {
      token = token.substr(first, token.find_last_not_of(kSpace) - first + 1);
      out.push_back(qv7assets::to_upper(token));
    }
    // Must come before the removal: npos + 1 wraps to 0, which would remove nothing and repeat the
    // last piece forever.
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return out;
}

// Totals are stored in the order of assets.art, and cleared first so that a repeated call does not
// append a second set.
void gf_arm_mcv(World& world, const BuildingAssets& assets, const qv7assets::Rules& rules,
                bool skirmish) {
  world.buildup_totals_.clear();
  for (const BuildingArt& a : assets.art) world.buildup_totals_.push_back(a.buildup_seconds);
  for (std::size_t i = 0; i < assets.types.size(); ++i) {
    const std::string u = rules.section_string(assets.types[i].name, "UndeploysInto", "");
    if (u.empty() || !rules.is_vehicle(u)) continue;
    world.set_undeploy_unit(static_cast<int>(i), vehicle_profile(rules, u));
  }
  world.skirmish_session_ = skirmish;
  const std::string v = rules.section_string("MultiplayerDialogSettings", "MCVRedeploys", "yes");
  // Only the first character decides: "yes", "True" and "1" switch it on, "no" and "0" off, and an
  // empty value counts as on.
  world.mcv_redeploys_ = v.empty() || std::string_view("1TtYy").find(v.front()) != std::string_view::npos;
}

// Returns the unit index of the base vehicle, or -1 if none was placed, not the number of units. A
// null log is allowed.
int gf_spawn_start_force(World& world, const qv7assets::Ini& rules_ini,
                         const qv7assets::Rules& rules, int house, const std::string& country,
                         int x, int y, int unit_count, int tech_level, GfRng& rng,
                         std::vector<std::string>* log) {
  const std::vector<std::string> base_units =
      gf_tokens(rules.general_string("BaseUnit", kDefaultBaseUnits));
  const std::string owner = qv7assets::to_upper(country);
  // Both sides are upper-cased, so case does not matter; a type without an Owner list belongs to
  // nobody.
  const auto owned = [&](const std::string& type) {
    return listed(gf_tokens(rules.section_string(type, "Owner", "")), owner);
  };

  std::int64_t n = unit_count;
  int mcv = -1;
  const auto mcv_type = std::find_if(base_units.begin(), base_units.end(), owned);
  if (mcv_type != base_units.end()) {
    // The base vehicle uses up one of the requested units even when no cell is found for it.
    --n;
    if (const std::optional<Cellxy> c = start_cell_or_near(world, x, y, kMcvSearchRadius, rng)) {
      world.add_combat_unit(c->x, c->y, house, vehicle_profile(rules, *mcv_type));
      mcv = static_cast<int>(world.units().size()) - 1;
      if (log != nullptr) log->push_back(*mcv_type);
    }
  }

  // Every type a house may start with counts toward the average cost, whatever its tech level
  // or owners; only the house's own within the tech level are drawn.
  std::vector<std::string> vehicles, infantry;
  std::int64_t count = 0, cost_sum = 0;
  for (const char* list : {"VehicleTypes", "InfantryTypes"}) {
    std::vector<std::string>& into = std::string_view(list) == "VehicleTypes" ? vehicles : infantry;
    for (const auto& entry : rules_ini.section(list)) {
      const std::string name = qv7assets::to_upper(entry.second);
      if (name.empty() || !rules_ini.has(name)) continue;
      if (!rules.section_flag(name, "AllowedToStartInMultiplayer", true)) continue;
      if (listed(base_units, name)) continue;
      ++count;
      cost_sum += rules.cost(name);
      const int level = rules.tech_level(name);
      if (level > tech_level || level < 0 || !owned(name)) continue;
      // A name listed twice counts twice in the average but is entered once here, so its chance of
      // being drawn does not double.
      if (!listed(into, name)) into.push_back(name);
    }
  }
  // Also guards the division below.
  if (count == 0) return mcv;
  // Whole-number average: three types costing 2500 together give 833, so n = 9 makes a budget of
  // 7497 and a vehicle share of 4998.
  const std::int64_t budget = std::max<std::int64_t>(n, 0) * (cost_sum / count);
  if (budget <= 0) return mcv;
  const std::int64_t vehicle_share = 2 * budget / 3;

  std::map<std::string, UnitCombat> profiles;
  std::int64_t spent = 0;
  // Spending is tested before each unit, so the last one may exceed the budget. With 7497,
  // vehicles at 900 and infantry at 200, six vehicles bring it to 5400, then eleven infantry to
  // 7600.
  for (int placed = 0; placed < kMaxStartUnits && spent < budget;) {
    const std::vector<std::string>* from = spent < vehicle_share ? &vehicles : &infantry;
    // When the preferred list is empty the other takes over, so a house with only one kind still
    // spends the whole budget.
    if (from->empty()) from = from == &vehicles ? &infantry : &vehicles;
    if (from->empty()) break;
    const std::string& name = (*from)[rng.draw(static_cast<std::uint32_t>(from->size()))];
    const std::optional<Cellxy> c = start_cell_or_near(world, x, y, kForceSearchRadius, rng);
    // No free cell within the last radius ends the force early; units already placed stay.
    if (!c) break;
    auto it = profiles.find(name);
    if (it == profiles.end()) {
      const bool vehicle = listed(vehicles, name);
      it = profiles.emplace(name, vehicle ? vehicle_profile(rules, name) : infantry_profile(rules, name))
               .first;
    }
    world.add_combat_unit(c->x, c->y, house, it->second);
    if (log != nullptr) log->push_back(name);
    // Counting at least 1 lets types that cost nothing still use up the budget.
    spent += std::max(rules.cost(name), 1);
    ++placed;
  }
  return mcv;
}

}  // namespace qv7engine

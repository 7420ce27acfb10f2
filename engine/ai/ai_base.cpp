// Base planning: the plan, the next building and the search for a cell.
#include "engine/ai/ai_base.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace qv7engine {

namespace {

// Guards the table indexing in this file: a catalog entry of -1 or one past the type table fails
// here, before a cast to size_t turns it into a huge index.
bool ai_base_usable(std::int32_t entry, const std::vector<BuildingTypeDef>& types) {
  return entry >= 0 && static_cast<std::size_t>(entry) < types.size();
}

// The catalog entry a generic prerequisite name stands for, or -1.
std::int32_t ai_base_generic(std::string_view name, const AiCatalog& c) {
  // When the catalog entry is itself -1, the caller falls back to comparing the literal name with
  // the types' own names.
  if (name == "POWER") return c.power_plant;
  if (name == "RADAR") return c.radar;
  if (name == "FACTORY") return c.war_factory;
  if (name == "BARRACKS") return c.barracks;
  if (name == "PROC") return c.refinery;
  return -1;
}

// Appends a node with the next id.
void ai_base_add(std::vector<PlannedNode>& plan, std::int32_t& next_id, std::int32_t type) {
  PlannedNode n;
  n.id = next_id++;
  n.type = type;
  plan.push_back(n);
}

PlannedNode ai_base_node(std::int32_t& next_id, std::int32_t type) {
  PlannedNode n;
  n.id = next_id++;
  n.type = type;
  return n;
}

// A negative count becomes 0 and 250 becomes 100, so a loop over the result stays short.
std::int32_t ai_base_repeats(std::int32_t n) { return std::clamp(n, 0, ai_base_limits::kMaxRepeats); }

bool ai_base_affordable(std::int32_t type, const BaseView& view, const std::vector<BuildingTypeDef>& types,
                        const AiRules& rules, const DifficultyMods& mods) {
  // The reserve must remain after paying: cost 1000 at a multiplier of 0.5 with a reserve of 300
  // needs 800 credits, and exactly 800 is enough. `type` must already have passed ai_base_usable.
  return types[static_cast<std::size_t>(type)].cost * mods.cost_mult + rules.credit_reserve <= view.credits;
}

std::int32_t ai_base_count_of(const BaseView& view, std::int32_t type) {
  return static_cast<std::int32_t>(std::count_if(view.buildings.begin(), view.buildings.end(),
                                                 [&](const BaseBuilding& b) { return b.type == type; }));
}

// Whether a drain of type T needs a power plant first, by the house's surplus.
bool ai_base_needs_power(std::int32_t type, const BaseView& view, const AiCatalog& catalog,
                         const std::vector<BuildingTypeDef>& types, const AiRules& rules) {
  const std::int32_t power = types[static_cast<std::size_t>(type)].power;
  // The plant is exempt from its own test; otherwise a shortage would put a plant before every
  // plant.
  if (power >= 0 || !ai_base_usable(catalog.power_plant, types) || type == catalog.power_plant) return false;
  const auto surplus = static_cast<std::int64_t>(view.power_output - rules.power_surplus);
  // `power` is negative here, so subtracting it adds the new drain. Output 200, wanted surplus 50,
  // drain 120 and a building of -40 give 150 < 160: a plant comes first.
  return surplus < std::int64_t{view.power_drain} - power;
}

BuildChoice ai_base_choose(std::int32_t type, std::int32_t index, const BaseView& view,
                           const std::vector<BuildingTypeDef>& types, const AiRules& rules,
                           const DifficultyMods& mods) {
  BuildChoice c;
  if (ai_base_affordable(type, view, types, rules, mods)) {
    c.type = type;
    c.index = index;
  } else {
    // `type` and `index` stay -1, so a caller must look at `waiting` to tell a building to save
    // for from nothing to build.
    c.waiting = true;
    c.waiting_type = type;
  }
  return c;
}

// Chooses the node at `index` of type T, or a power plant inserted before it when T needs one.
BuildChoice ai_base_due(AiBaseState& state, std::int32_t type, std::size_t index, const BaseView& view,
                        const AiCatalog& catalog, const std::vector<BuildingTypeDef>& types,
                        const AiRules& rules, const DifficultyMods& mods) {
  if (ai_base_needs_power(type, view, catalog, types, rules)) {
    // The plant takes over position `index` and the due node moves one place back, so the same
    // index is right for the returned choice. The insertion stays in the plan even when the plant
    // is not affordable yet.
    state.nodes.insert(state.nodes.begin() + static_cast<std::ptrdiff_t>(index),
                       ai_base_node(state.next_node_id, catalog.power_plant));
    type = catalog.power_plant;
  }
  return ai_base_choose(type, static_cast<std::int32_t>(index), view, types, rules, mods);
}

// 2^j draws as a map of the state's bits: entry [k][v] is the image of nibble k holding v, and
// the image of a state is the exclusive or of its eight nibbles' images.
using AiRandPower = std::array<std::array<std::uint32_t, 16>, 8>;

// Works because shifts and exclusive ors are linear: the image of a state is the exclusive or of
// the images of its bits. Entry j covers 2^j draws.
constexpr std::array<AiRandPower, 32> kAiRandPowers = [] {
  std::array<AiRandPower, 32> out{};
  // The images of the 32 single bits under 2^j draws; the next power applies the map twice.
  std::array<std::uint32_t, 32> cols{};
  for (std::size_t b = 0; b < 32; ++b) {
    std::uint32_t s = std::uint32_t{1} << b;
    // These three shifts must match ai_rand exactly, or skipped and stepped draws would part ways.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    cols[b] = s;
  }
  auto apply = [](const std::array<std::uint32_t, 32>& m, std::uint32_t v) {
    std::uint32_t r = 0;
    for (std::size_t b = 0; b < 32; ++b)
      if ((v >> b) & 1u) r ^= m[b];
    return r;
  };
  for (std::size_t j = 0; j < 32; ++j) {
    // Folding four bits into one look-up: k = 2 and v = 5 stand for 0x500, the combined images of
    // bits 8 and 10.
    for (std::size_t k = 0; k < 8; ++k)
      for (std::uint32_t v = 0; v < 16; ++v) out[j][k][v] = apply(cols, v << (4 * k));
    // Squares the map into a separate array, since `apply` still reads the old columns while the
    // new ones are made.
    std::array<std::uint32_t, 32> twice{};
    for (std::size_t b = 0; b < 32; ++b) twice[b] = apply(cols, cols[b]);
    cols = twice;
  }
  return out;
}();

}  // namespace

std::uint32_t ai_rand_skip(std::uint32_t state, std::uint32_t n) {
  // Below this many draws stepping one by one is no slower than the table look-ups.
  constexpr std::uint32_t kStepped = 24;
  if (n < kStepped) {
    for (std::uint32_t i = 0; i < n; ++i) ai_rand(state);
    return state;
  }
  // Splits n into powers of two: 37 draws are 1 + 4 + 32, so tables 0, 2 and 5 are applied. Their
  // order does not matter, as powers of one map commute.
  for (std::size_t j = 0; n != 0; ++j, n >>= 1) {
    if ((n & 1u) == 0) continue;
    const AiRandPower& p = kAiRandPowers[j];
    std::uint32_t out = 0;
    for (std::size_t k = 0; k < 8; ++k) out ^= p[k][(state >> (4 * k)) & 0xFu];
    state = out;
  }
  return state;
}

bool ai_round32(double v, std::int32_t& out) {
  const double r = std::round(v);
  // The negated test also rejects NaN, which fails both comparisons; casting it or an out-of-range
  // value would be undefined.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  out = static_cast<std::int32_t>(r);
  return true;
}

bool prereqs_in_plan(std::int32_t type, const std::vector<PlannedNode>& plan,
                     const std::vector<BuildingTypeDef>& types, const AiCatalog& catalog) {
  // A type outside the table has no prerequisites to look up and counts as covered.
  if (!ai_base_usable(type, types)) return true;
  for (const std::string& name : types[static_cast<std::size_t>(type)].prerequisites) {
    const std::int32_t generic = ai_base_generic(name, catalog);
    // Looks at planned nodes, not at standing buildings, so the answer depends on what precedes
    // the type in the plan. A generic name matches by catalog entry, another by type name.
    const bool covered = std::any_of(plan.begin(), plan.end(), [&](const PlannedNode& n) {
      if (n.type < 0) return false;
      if (generic >= 0) return n.type == generic;
      return ai_base_usable(n.type, types) && types[static_cast<std::size_t>(n.type)].name == name;
    });
    if (!covered) return false;
  }
  return true;
}

std::vector<PlannedNode> build_base_plan(const BaseView&, const AiCatalog& catalog,
                                         const std::vector<BuildingTypeDef>& types, const AiRules& rules,
                                         const DifficultyMods& mods, std::uint32_t* rng) {
  // Without variation no draw is made and the plan follows from the catalog and rules alone.
  const bool variation = rng != nullptr && rules.extra_refineries >= 0;
  auto usable = [&](std::int32_t e) { return ai_base_usable(e, types); };
  std::vector<PlannedNode> plan;
  std::int32_t next_id = 0;
  // The yard and the plant lead the plan without a prerequisite test.
  if (usable(catalog.const_yard)) ai_base_add(plan, next_id, catalog.const_yard);
  if (usable(catalog.power_plant)) ai_base_add(plan, next_id, catalog.power_plant);

  const std::int32_t defense_count = ai_base_repeats(std::min(mods.defense_target, rules.defense_limit));
  std::vector<std::int32_t> candidates;
  auto candidate = [&](std::int32_t e) {
    if (usable(e)) candidates.push_back(e);
  };
  candidate(catalog.barracks);
  candidate(catalog.war_factory);
  candidate(catalog.radar);
  // With variation only the first refinery is a candidate; the extra ones are spread in after the
  // ordering below.
  const std::int32_t refineries = variation ? 1 : ai_base_repeats(rules.refinery_limit);
  for (std::int32_t i = 0; i < refineries; ++i) candidate(catalog.refinery);
  candidate(catalog.naval_yard);
  candidate(catalog.tech_center);
  for (std::int32_t s : catalog.superweapon_buildings) candidate(s);
  if (!variation && !catalog.base_defenses.empty() && defense_count > 0) {
    // Cycles through the defences: two types and a count of 3 give first, second, first. As many
    // walls follow.
    for (std::int32_t i = 0; i < defense_count; ++i)
      candidate(catalog.base_defenses[static_cast<std::size_t>(i) % catalog.base_defenses.size()]);
    for (std::int32_t i = 0; i < defense_count; ++i) candidate(catalog.concrete_wall);
  }

  while (!candidates.empty()) {
    // Restarts from the front each time, so candidate order is a priority: a war factory that
    // needs a refinery is passed over until one is planned, then taken before anything behind it.
    auto pick = std::find_if(candidates.begin(), candidates.end(),
                             [&](std::int32_t t) { return prereqs_in_plan(t, plan, types, catalog); });
    // When nothing fits, the last candidate is taken anyway. Each pass therefore removes one, and
    // the loop ends even with prerequisites that can't be met.
    if (pick == candidates.end()) pick = candidates.end() - 1;
    ai_base_add(plan, next_id, *pick);
    candidates.erase(pick);
  }
  if (!variation || plan.empty()) return plan;

  const auto first_refinery = std::find_if(plan.begin(), plan.end(), [&](const PlannedNode& n) {
    return catalog.refinery >= 0 && n.type == catalog.refinery;
  });
  if (first_refinery != plan.end() && rules.extra_refineries >= 1) {
    const std::size_t k = static_cast<std::size_t>(first_refinery - plan.begin());
    for (std::int32_t i = 0; i < ai_base_repeats(rules.extra_refineries); ++i) {
      const std::size_t size = plan.size();
      // Picks p from k to size - 1 and inserts after it, so no extra refinery precedes the first.
      // With k = 3 and size 8 the new node lands at 4 to 8. When the first is last, no draw is
      // spent.
      const std::size_t p = k == size - 1 ? k : k + ai_rand(*rng) % (size - k);
      plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(p + 1), ai_base_node(next_id, catalog.refinery));
    }
  }
  if (catalog.base_defenses.empty()) return plan;
  if (plan.size() > 3) {
    for (std::int32_t i = 0; i < defense_count; ++i) {
      const std::size_t size = plan.size();
      // Keeps the first four nodes in place: at size 10 the position is 4 to 10, the end included.
      // Type -1 marks a slot whose building is chosen below.
      const std::size_t at = size <= 4 ? 4 : 4 + ai_rand(*rng) % (size - 3);
      plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(at), ai_base_node(next_id, -1));
    }
  }

  // Slots are filled from front to back against `out`, so a defence or wall is chosen only if its
  // prerequisites come earlier in the final order.
  std::vector<PlannedNode> out;
  out.reserve(plan.size());
  std::int32_t defenses = 0;
  std::int32_t walls = 0;
  for (PlannedNode n : plan) {
    if (n.type >= 0) {
      out.push_back(n);
      continue;
    }
    // The order of these tests decides when a draw is spent, so changing it changes the random
    // sequence. The first slot can't become a wall, and walls never outnumber defences.
    if (catalog.concrete_wall >= 0 && defenses > walls && rules.wall_defense_percent > 0 &&
        static_cast<std::int32_t>(ai_rand(*rng) % 100) < rules.wall_defense_percent &&
        prereqs_in_plan(catalog.concrete_wall, out, types, catalog)) {
      n.type = catalog.concrete_wall;
      ++walls;
      out.push_back(n);
      continue;
    }
    std::vector<std::int32_t> fitting;
    for (std::int32_t d : catalog.base_defenses)
      if (usable(d) && prereqs_in_plan(d, out, types, catalog)) fitting.push_back(d);
    // A slot that no defence fits is dropped along with its id, leaving a gap in the numbering.
    if (fitting.empty()) continue;
    // Rotates among those that fit at this slot, counting the defences placed so far and not the
    // walls.
    n.type = fitting[static_cast<std::size_t>(defenses) % fitting.size()];
    ++defenses;
    out.push_back(n);
  }
  return out;
}

BuildChoice next_build(AiBaseState& state, const BaseView& view, const AiCatalog& catalog,
                       const std::vector<BuildingTypeDef>& types, const AiRules& rules,
                       const DifficultyMods& mods) {
  if (state.nodes.empty()) {
    state.nodes = build_base_plan(view, catalog, types, rules, mods, &state.rng);
    std::int32_t top = -1;
    // Inserted nodes carry higher ids than nodes after them, so the last node need not hold the
    // highest; an empty plan gives 0 as the next id.
    for (const PlannedNode& n : state.nodes) top = std::max(top, n.id);
    state.next_node_id = top + 1;
  }

  // Counts buildings whether or not they are fully built, so one still going up already fills its
  // node.
  std::vector<std::int32_t> standing(types.size(), 0);
  for (const BaseBuilding& b : view.buildings)
    if (ai_base_usable(b.type, types)) ++standing[static_cast<std::size_t>(b.type)];
  std::vector<std::int32_t> matched(types.size(), 0);
  for (std::size_t i = 0; i < state.nodes.size(); ++i) {
    const std::int32_t t = state.nodes[i].type;
    if (!ai_base_usable(t, types)) continue;
    const auto k = static_cast<std::size_t>(t);
    // Nodes are matched by count, not by cell: with two refineries standing, the third refinery
    // node is due. A node marked for rebuilding is due at once and uses up no standing building.
    // The due call may insert into the nodes, which is harmless as the loop ends here.
    if (state.nodes[i].rebuild || matched[k] >= standing[k])
      return ai_base_due(state, t, i, view, catalog, types, rules, mods);
    ++matched[k];
  }

  // Reached only when no node is due. With an allowance of 5 and a largest rival of 12 buildings,
  // growth stops at 17.
  if (static_cast<std::int64_t>(view.buildings.size()) >=
      std::int64_t{rules.base_size_add} + view.rival_buildings)
    return {};
  const std::array<std::pair<std::int32_t, std::int32_t>, 2> growth = {
      std::pair{catalog.refinery, rules.refinery_limit}, std::pair{catalog.war_factory, rules.war_limit}};
  for (const auto& [type, limit] : growth) {
    if (!ai_base_usable(type, types)) continue;
    // An unaffordable type is skipped instead of waited for, so a refinery out of reach does not
    // block a war factory.
    if (ai_base_count_of(view, type) >= limit || !ai_base_affordable(type, view, types, rules, mods)) continue;
    // The node stays in the plan, so later calls find it in the walk above until its building
    // stands.
    ai_base_add(state.nodes, state.next_node_id, type);
    return ai_base_due(state, type, state.nodes.size() - 1, view, catalog, types, rules, mods);
  }
  return {};
}

Cellxy find_build_location(const BaseView& view, bool defense,
                           const std::function<bool(std::int32_t, std::int32_t)>& accept) {
  std::vector<Cellxy> ring;
  for (std::int32_t r = 0; r <= ai_base_limits::kLocationRings; ++r) {
    ring.clear();
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      const bool edge_row = dy == -r || dy == r;
      // Top and bottom rows are walked in full, the rows between only at their two ends, so ring 2
      // yields 16 cells. Cells may lie off the map or be negative; `accept` has to judge that.
      for (std::int32_t dx = -r; dx <= r; dx += edge_row || r == 0 ? 1 : 2 * r)
        ring.push_back({view.base_x + dx, view.base_y + dy});
    }
    if (defense) {
      auto dist = [&](const Cellxy& c) {
        const std::int64_t dx = std::int64_t{c.x} - view.enemy_x;
        const std::int64_t dy = std::int64_t{c.y} - view.enemy_y;
        return dx * dx + dy * dy;
      };
      // Sorting only within a ring keeps closeness to the base first. The stable sort leaves
      // equally distant cells in row order, so peers settle on the same cell.
      std::stable_sort(ring.begin(), ring.end(), [&](const Cellxy& a, const Cellxy& b) { return dist(a) < dist(b); });
    }
    for (const Cellxy& c : ring)
      if (accept(c.x, c.y)) return c;
  }
  return {-1, -1};
}

}  // namespace qv7engine

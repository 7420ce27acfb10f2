// Carrying out a computer team's command in the World, and the quarry choices behind it: which
// unit or building a team attacks, where a building of a coded type stands, and the water cell
// a naval team can reach.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <optional>

#include "engine/ai/ai_quarry.h"
#include "engine/world/cargo.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Offsets for one 3x3 block: centre first, then the four straight neighbours, then the diagonals.
// A member takes slot i % 9, and the move order multiplies the offset by 3 when scattering, so
// member 5 goes to the destination plus (3, 3). Member 9 shares slot 0 with member 0. The two
// arrays must be kept in step.
constexpr std::array<int, 9> kAiFormationDx = {0, 1, -1, 0, 0, 1, -1, 1, -1};
constexpr std::array<int, 9> kAiFormationDy = {0, 0, 0, 1, -1, 1, -1, -1, 1};
// A quarry owned by a house other than the chosen enemy loses against every one it owns.
constexpr std::int64_t kAiOtherHousePenalty = 1000000000000;
// Radius of the land search around a commanded cell; rings 0 to 8 cover a square of 17 by 17
// cells.
constexpr int kAiMoveRings = 8;
// Limit on cells taken from the queue in one water search, which bounds its cost on a large sea.
// When it runs out, the best cell found so far stands.
constexpr std::size_t kAiWaterSearchCells = 65536;
// Building codes: the low 16 bits index the rules' building list; bit 16 asks for the farthest.
constexpr std::int32_t kAiCodeIndexMask = 0xFFFF;
// Honoured only while bits 18 and up are clear. Code 0x10003 means list entry 3, farthest; 0x40003
// and 0x50003 both mean entry 3, nearest. Bit 17 has no effect on either choice.
constexpr std::int32_t kAiCodeFarthest = 0x10000;
constexpr std::int32_t kAiCodeHighBits = ~0x3FFFF;

// Squared distance is enough for ranking, so no root is taken. The operands are widened before the
// subtraction, so neither the difference nor the squares can overflow a 32-bit int.
std::int64_t ai_cmd_dist2(int x0, int y0, int x1, int y1) {
  const std::int64_t dx = std::int64_t{x0} - x1;
  const std::int64_t dy = std::int64_t{y0} - y1;
  return dx * dx + dy * dy;
}

}  // namespace

// Without configured houses there are no relations to consult, so anyone but the house itself
// counts as hostile.
bool World::ai_hostile_unit_owner(int house, int owner) const {
  if (owner == house) return false;
  return !houses_configured_ || is_enemy(house, owner);
}

// The picks ask the same owner again for thousands of units: each answer is looked up once.
std::vector<std::uint8_t> World::ai_hostile_owners(int house) const {
  // Indexed by house number. The clamp stops a negative count from turning into a huge size in the
  // cast.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(house_count(), 0)), 0);
  for (std::size_t o = 0; o < out.size(); ++o) out[o] = ai_hostile_unit_owner(house, static_cast<int>(o)) ? 1 : 0;
  return out;
}

// Stricter than the unit rule: once houses are configured, both sides must be combatants and not
// allied.
bool World::ai_hostile_building_owner(int house, int owner) const {
  if (owner == house) return false;
  if (!houses_configured_) return true;
  return house_combatant(house) && house_combatant(owner) && !are_allied(house, owner);
}

// A target index alone does not count; attack_ordered must be set as well. A unit that merely
// holds a target is still open to a team's attack command.
bool World::ai_has_attack_target(const Unit& u) const {
  return u.attack_ordered && (u.target_unit >= 0 || u.target_building >= 0);
}

// Answers yes at the first match, units before buildings, and draws no random numbers, so asking
// does not disturb a later pick. The plain field tests come first and the legal-threat test last,
// so that it runs on few candidates.
bool World::ai_quarry_exists(int house, const HouseAiRec& rec, int quarry) const {
  const std::vector<std::uint8_t> hostile = ai_hostile_owners(house);
  auto hostile_owner = [&](int owner) {
    // An owner outside the table is asked about directly instead of being read out of bounds.
    return owner >= 0 && static_cast<std::size_t>(owner) < hostile.size() ? hostile[static_cast<std::size_t>(owner)] != 0
                                                                          : ai_hostile_unit_owner(house, owner);
  };
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (!u.alive_not_dying() || u.carrier >= 0 || u.air_naval.an_type.uses_ammo ||
        u.air_naval.an_type.missile_spawn)
      continue;
    if (!hostile_owner(u.house) || !ai_quarry_admits_unit(quarry, u)) continue;
    if (legal_threat_unit(house, static_cast<int>(i))) return true;
  }
  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    const Building& b = buildings_[i];
    if (!b.alive || b.state == kBuildingDestroyed || building_is_wall(b)) continue;
    if (!ai_hostile_building_owner(house, b.house) || !ai_quarry_admits_building(rec, quarry, b))
      continue;
    if (legal_threat_building(house, static_cast<int>(i))) return true;
  }
  return false;
}

// Takes a snapshot of hostile, uncarried, living units that pass the legal-threat test. No quarry
// filter is applied here, so one list can serve picks for different quarries. It holds copied
// positions and goes stale once units move or die.
std::vector<AiQuarryUnit> World::ai_quarry_units(int house) const {
  const std::vector<std::uint8_t> hostile = ai_hostile_owners(house);
  std::vector<AiQuarryUnit> out;
  // Room for as many as the longest list yet: grown one doubling at a time, the list would be
  // allocated again and again in every house's step.
  thread_local std::size_t longest = 0;
  out.reserve(longest);
  live_units_.for_each(units_, [&](std::size_t i) {
    const Unit& u = units_[i];
    // The owner first: most units a house passes over are its own or its allies'.
    const bool hostile_owner = u.house >= 0 && static_cast<std::size_t>(u.house) < hostile.size()
                                   ? hostile[static_cast<std::size_t>(u.house)] != 0
                                   : ai_hostile_unit_owner(house, u.house);
    if (!hostile_owner || !u.alive_not_dying() || u.carrier >= 0) return;
    if (!legal_threat_unit(house, u)) return;
    // The first field is the index into units_, which is how a pick leads back to the unit. The
    // flight flag needs both flier and a nonzero flight_state, so a flier in state 0 is not listed
    // as flying.
    out.push_back({static_cast<std::int32_t>(i), u.house, u.cell_x, u.cell_y,
                   u.flier && u.flight_state != 0, u.harvester, u.vehicle});
  });
  longest = std::max(longest, out.size());
  return out;
}

// Builds a full candidate list for a single pick. For several picks in a row, build the index once
// and call ai_pick_quarry_unit_from.
int World::ai_pick_quarry_unit(int house, int quarry, int x, int y, std::uint32_t& rng, bool can_hit_air) const {
  return ai_pick_quarry_unit_from(AiQuarryIndex(ai_quarry_units(house)), house, quarry, x, y, rng, can_hit_air);
}

int World::ai_pick_quarry_unit_from(const AiQuarryIndex& candidates, int house, int quarry, int x, int y,
                                    std::uint32_t& rng, bool can_hit_air) const {
  AiQuarryAsk ask;
  // The value -1 stands for no chosen enemy, and the test keeps ai_houses_ from being indexed for
  // a house without an AI.
  ask.enemy = ai_enabled(house) ? ai_houses_[static_cast<std::size_t>(house)].enemy_house : -1;
  ask.quarry = quarry;
  ask.x = x;
  ask.y = y;
  ask.can_hit_air = can_hit_air;
  return candidates.pick(ask, rng);
}

// Returns the index of the building with the lowest score, or -1 when none qualifies. The score is
// the squared distance times a random 90 to 110, so near buildings are favoured without being
// certain. At distance 10 the score runs from 9000 to 11000, at distance 11 from 10890 to 13310,
// so the farther one can win now and then.
int World::ai_pick_quarry_building(int house, const HouseAiRec& rec, int quarry, int x, int y,
                                   std::uint32_t& rng) const {
  int best = -1;
  std::int64_t best_score = 0;
  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    const Building& b = buildings_[i];
    if (!b.alive || b.state == kBuildingDestroyed || building_is_wall(b)) continue;
    if (!ai_hostile_building_owner(house, b.house) || !ai_quarry_admits_building(rec, quarry, b))
      continue;
    if (!legal_threat_building(house, static_cast<int>(i))) continue;
    // Drawn once per building that passed the tests above. Moving the draw, or changing those
    // tests, shifts the random stream for all later users of this rng.
    const std::uint32_t r = ai_rand(rng);
    std::int64_t score =
        ai_cmd_dist2(b.cell_x, b.cell_y, x, y) * static_cast<std::int64_t>(r % 21 + 90);
    // The penalty outweighs any distance score on a map of ordinary size, so other houses are
    // chosen only when the enemy house has nothing suitable. Without a chosen enemy, all compete
    // on distance alone.
    if (rec.enemy_house >= 0 && b.house != rec.enemy_house) score += kAiOtherHousePenalty;
    if (best < 0 || score < best_score) {
      best = static_cast<int>(i);
      best_score = score;
    }
  }
  return best;
}

// Turns a coded type into a building index, or -1 for a negative code, an index past the list, an
// unmapped entry or no match. With hostile set it looks among other houses, otherwise among the
// house's own. No randomness is involved, and on a tie the lower index wins.
int World::ai_find_typed_building(int house, const HouseAiRec& rec, int code, bool hostile, int x, int y) const {
  const auto& map = rec.config->team.aimd_building_types;
  const int index = code & kAiCodeIndexMask;
  if (code < 0 || static_cast<std::size_t>(index) >= map.size()) return -1;
  const std::int32_t type = map[static_cast<std::size_t>(index)];
  if (type < 0) return -1;
  const bool farthest = (code & kAiCodeFarthest) != 0 && (code & kAiCodeHighBits) == 0;
  const int neutral = neutral_house();
  int best = -1;
  std::int64_t best_score = 0;
  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    const Building& b = buildings_[i];
    if (!b.alive || b.state == kBuildingDestroyed || b.type != type) continue;
    std::int64_t score = ai_cmd_dist2(b.cell_x, b.cell_y, x, y);
    if (hostile) {
      if (b.house == house) continue;
      // Neutral buildings are accepted although they need not belong to a combatant; for other
      // owners, allies and non-combatants are dropped.
      if (houses_configured_ && b.house != neutral &&
          !(house_combatant(b.house) && !are_allied(house, b.house)))
        continue;
      // The sign follows the direction of the search. Farthest keeps the highest score, so a
      // building of another house must be pushed down, not up, to lose. Neutral buildings escape
      // the penalty and compete evenly with the enemy's.
      if (rec.enemy_house >= 0 && b.house != rec.enemy_house && b.house != neutral)
        score += farthest ? -kAiOtherHousePenalty : kAiOtherHousePenalty;
    } else if (b.house != house) {
      continue;
    }
    if (best < 0 || (farthest ? score > best_score : score < best_score)) {
      best = static_cast<int>(i);
      best_score = score;
    }
  }
  return best;
}

// Breadth-first flood over water from (x0, y0), stepping in four directions, so it finds only
// cells joined to the start by water. It returns the unheld cell closest to (x, y), or the start
// itself when nothing is closer. A start that is not water gives -1, and callers then keep their
// original cell.
int World::ai_nearest_reachable_water(int x0, int y0, int x, int y) const {
  auto water = [&](int cx, int cy) {
    if (!on_map(cx, cy)) return false;
    const std::size_t i = static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(cx);
    return i < water_passable_.size() && water_passable_[i] != 0;
  };
  if (!water(x0, y0)) return -1;
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(grid_w_) * static_cast<std::size_t>(grid_h_), 0);
  std::deque<Cellxy> queue;
  auto visit = [&](int cx, int cy) {
    const std::size_t i = static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(cx);
    if (seen[i] != 0) return;
    // Marked when queued, not when taken, so a cell enters the queue at most once.
    seen[i] = 1;
    queue.push_back({cx, cy});
  };
  visit(x0, y0);
  Cellxy best{x0, y0};
  std::int64_t best_d = ai_cmd_dist2(x0, y0, x, y);
  std::size_t taken = 0;
  while (!queue.empty() && taken < kAiWaterSearchCells) {
    const Cellxy c = queue.front();
    queue.pop_front();
    ++taken;
    // A held cell cannot be the destination, but its neighbours are still explored below, so a
    // ship in a narrow channel does not cut off the water beyond. The start needs no test, being
    // the initial best.
    if ((c.x != x0 || c.y != y0) && ai_cell_unheld(c.x, c.y)) {
      const std::int64_t d = ai_cmd_dist2(c.x, c.y, x, y);
      // The strict comparison keeps the cell reached in the fewest steps among equally close ones.
      if (d < best_d) {
        best = c;
        best_d = d;
      }
    }
    const std::array<Cellxy, 4> next = {Cellxy{c.x + 1, c.y}, Cellxy{c.x - 1, c.y}, Cellxy{c.x, c.y + 1},
                                        Cellxy{c.x, c.y - 1}};
    for (const Cellxy& n : next)
      if (water(n.x, n.y)) visit(n.x, n.y);
  }
  // Both coordinates are packed into one int: (12, 5) becomes 327692, and callers recover 12 with
  // % 65536 and 5 with / 65536. This needs x below 65536.
  return best.x + best.y * 65536;
}

// The first matching rule wins, so the order matters. An explicit category in the type overrides
// the rest, and a refinery that also yields power is still infiltrated for money.
InfiltratePurpose World::ai_infiltrate_purpose(int building) const {
  if (!valid_building(building)) return kInfiltrateNone;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const auto& types = building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return kInfiltrateNone;
  const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
  if (!t.spyable) return kInfiltrateNone;
  if (t.w5.ai_category > kInfiltrateNone) return static_cast<InfiltratePurpose>(t.w5.ai_category);
  if (std::find(refinery_types_.begin(), refinery_types_.end(), b.type) != refinery_types_.end())
    return kInfiltrateStealMoney;
  if (t.power > 0) return kInfiltrateBlackout;
  if (b.grants_superweapon) return kInfiltrateResetSuperweapon;
  if (t.factory_kind != 0) return kInfiltrateVeteranUnits;
  return kInfiltrateReshroud;
}

// A positive passengers field marks the transport, and the first such member in team order is
// used. Whether anything is aboard is a separate question, which the unload command answers from
// cargo.
int World::ai_team_transport(const TeamInstance& team) const {
  for (std::int32_t m : team.members)
    if (unit_alive_not_dying(m) && units_[static_cast<std::size_t>(m)].passengers > 0) return m;
  return -1;
}

// An engineer or spy sent at a building: capture or infiltrate when the building allows it.
void World::ai_send_specialist(const HouseAiRec& rec, int unit, int building) {
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  // A specialist already on its way to capture or enter keeps that order, so repeating the team
  // command does not restart it.
  if (u.capture_target >= 0 || u.enter_target >= 0 || !valid_building(building)) return;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const auto& types = building_types();
  const bool typed = b.type >= 0 && static_cast<std::size_t>(b.type) < types.size();
  const auto& roles = rec.config->team.building_roles;
  // The role table is bounds-checked on its own, as its length need not match the type list. The
  // role lets an engineer be sent even to a type that is not capturable.
  const bool needs_engineer = b.type >= 0 && static_cast<std::size_t>(b.type) < roles.size() &&
                              (roles[static_cast<std::size_t>(b.type)] & kAiRoleNeedsEngineer) != 0;
  if (unit_is_engineer(unit)) {
    if ((typed && types[static_cast<std::size_t>(b.type)].capturable) || needs_engineer)
      order_engineer_capture(unit, building);
  } else {
    // Anyone who is not an engineer is handled as a spy here, so callers must filter members
    // first, as ai_team_attack does.
    order_spy_infiltrate(unit, building, ai_infiltrate_purpose(building), 0.5, 1000);
  }
}

void World::ai_execute_team_command(int house, HouseAiRec& rec, TeamInstance& team, const TeamCommand& cmd) {
  ai_execute_team_command_with(house, rec, team, cmd, nullptr);
}

// A caller that runs many commands can pass one shared index. With null, the list is built on
// first use and at most once per call, so commands such as move or guard never pay for it.
void World::ai_execute_team_command_with(int house, HouseAiRec& rec, TeamInstance& team, const TeamCommand& cmd,
                                         const AiQuarryIndex* quarry_units) {
  std::optional<AiQuarryIndex> own_list;
  auto quarry_list = [&]() -> const AiQuarryIndex& {
    if (quarry_units != nullptr) return *quarry_units;
    if (!own_list) own_list.emplace(ai_quarry_units(house));
    return *own_list;
  };
  auto live = [&](std::int32_t m) { return unit_alive_not_dying(m); };
  // Indexes units_ directly, so the member must have passed live or valid_unit first.
  auto carried = [&](std::int32_t m) { return units_[static_cast<std::size_t>(m)].carrier >= 0; };
  switch (cmd.kind) {
    case kTeamCmdMove: {
      int reference = -1;
      bool naval = false;
      // The team counts as naval only if all its living, uncarried members have move_class 1. A
      // single other member switches the whole team to the land search.
      for (std::int32_t m : team.members) {
        if (!live(m) || carried(m)) continue;
        const bool water = units_[static_cast<std::size_t>(m)].move_class == 1;
        if (reference < 0) {
          reference = m;
          naval = water;
        } else {
          naval = naval && water;
        }
      }
      Cellxy dest{cmd.x, cmd.y};
      if (reference >= 0 && naval) {
        const Unit& r = units_[static_cast<std::size_t>(reference)];
        // The flood starts from the first usable member, so the destination is water that this
        // ship can actually reach.
        const int w = ai_nearest_reachable_water(r.cell_x, r.cell_y, cmd.x, cmd.y);
        if (w >= 0) dest = {w % 65536, w / 65536};
      } else {
        bool found = false;
        // Searches outward ring by ring and stops at the first free walkable cell. If all 289
        // cells fail, the commanded cell itself stays the destination.
        for (int i = 0; i <= kAiMoveRings && !found; ++i)
          for (int dy = -i; dy <= i && !found; ++dy)
            for (int dx = -i; dx <= i && !found; ++dx) {
              // Keeps just the border of the square, since the inside was tested by smaller rings.
              if (std::max(std::abs(dx), std::abs(dy)) != i) continue;
              const int cx = cmd.x + dx;
              const int cy = cmd.y + dy;
              if (!on_map(cx, cy) || !walkable(cx, cy) || !ai_cell_unheld(cx, cy)) continue;
              dest = {cx, cy};
              found = true;
            }
      }
      team.target_x = dest.x;
      team.target_y = dest.y;
      const int spread = cmd.scatter ? 3 : 1;
      // The slot comes from the position in the member list, counting dead and carried members
      // too, so one loss does not move the others' places while the list is unchanged.
      for (std::size_t i = 0; i < team.members.size(); ++i) {
        const std::int32_t m = team.members[i];
        if (!live(m) || carried(m)) continue;
        Unit& u = units_[static_cast<std::size_t>(m)];
        if (u.deployed && u.deploy_fire) order_deploy(m);
        int tx = dest.x + spread * kAiFormationDx[i % 9];
        int ty = dest.y + spread * kAiFormationDy[i % 9];
        if (naval) {
          // Every ship floods again from its own cell, because its formation slot may fall on land
          // or in water it cannot reach.
          const int w = ai_nearest_reachable_water(u.cell_x, u.cell_y, tx, ty);
          if (w >= 0) {
            tx = w % 65536;
            ty = w / 65536;
          }
        }
        order_unit_move(m, tx, ty);
      }
      return;
    }
    case kTeamCmdAttack: {
      ai_team_attack(house, rec, team, cmd, quarry_list());
      return;
    }
    case kTeamCmdGuard:
      for (std::int32_t m : team.members)
        if (live(m)) {
          units_[static_cast<std::size_t>(m)].tgt.guard_cell.x = cmd.x;
          units_[static_cast<std::size_t>(m)].tgt.guard_cell.y = cmd.y;
        }
      return;
    case kTeamCmdLoad: {
      const int transport = ai_team_transport(team);
      if (transport < 0) return;
      for (std::int32_t m : team.members) {
        if (m == transport || !live(m) || carried(m)) continue;
        Unit& u = units_[static_cast<std::size_t>(m)];
        // Skipping those already boarding lets the next call move on to another member. One member
        // is ordered per command, so loading a whole team takes repeated calls.
        if (u.boarding == transport || !can_load(units_, transport, m, nullptr)) continue;
        cargo_any_ = true;
        // The old attack is dropped together with its flag, so the unit no longer counts as having
        // an attack target while it heads for the transport.
        u.target_unit = -1;
        u.target_building = -1;
        u.boarding = transport;
        u.attack_ordered = false;
        u.unloading = false;
        const Unit& t = units_[static_cast<std::size_t>(transport)];
        order_unit_move(m, t.cell_x, t.cell_y);
        return;
      }
      return;
    }
    case kTeamCmdUnload: {
      const int transport = ai_team_transport(team);
      if (transport < 0) return;
      Unit& t = units_[static_cast<std::size_t>(transport)];
      if (!t.cargo.empty()) {
        t.unloading = true;
        cargo_any_ = true;
      }
      return;
    }
    case kTeamCmdDeploy:
      for (std::int32_t m : team.members)
        if (valid_unit(m) && units_[static_cast<std::size_t>(m)].alive && !carried(m) && !is_mcv(m)) order_deploy(m);
      return;
    case kTeamCmdIronCurtain:
    case kTeamCmdChronosphere: {
      // Settles on the first living, uncarried member, then swaps it once for the first vehicle if
      // there is one. A team of infantry, tank, tank uses the first tank.
      int reference = -1;
      for (std::int32_t m : team.members)
        if (live(m) && !carried(m) &&
            (reference < 0 || (units_[static_cast<std::size_t>(m)].vehicle &&
                               !units_[static_cast<std::size_t>(reference)].vehicle)))
          reference = m;
      if (reference < 0) return;
      const Unit& r = units_[static_cast<std::size_t>(reference)];
      if (cmd.kind == kTeamCmdIronCurtain) {
        fire_superweapon_at(house, SuperweaponType::IronCurtain, r.cell_x, r.cell_y, -1, -1);
        return;
      }
      int tx = -1;
      int ty = -1;
      // A coded type is final: if no such building stands, nothing is fired. A quarry tries
      // buildings first and units second, the reverse of ai_team_attack.
      const int b = cmd.building_type >= 0
                        ? ai_find_typed_building(house, rec, cmd.building_type, true, r.cell_x, r.cell_y)
                        : ai_pick_quarry_building(house, rec, cmd.quarry, r.cell_x, r.cell_y, rec.team_rng);
      if (b >= 0) {
        tx = buildings_[static_cast<std::size_t>(b)].cell_x;
        ty = buildings_[static_cast<std::size_t>(b)].cell_y;
      } else if (cmd.building_type < 0) {
        const int u =
            ai_pick_quarry_unit_from(quarry_list(), house, cmd.quarry, r.cell_x, r.cell_y, rec.team_rng, r.primary_aa);
        if (u >= 0) {
          tx = units_[static_cast<std::size_t>(u)].cell_x;
          ty = units_[static_cast<std::size_t>(u)].cell_y;
        }
      }
      if (tx < 0) return;
      // Aims two cells short of the target on both axes and no lower than 1. With a width of 100,
      // a target at x 50 gives 48, and one at x 1 gives 1.
      const int dx = std::max(1, std::min(tx, grid_w_) - 2);
      const int dy = std::max(1, std::min(ty, grid_h_) - 2);
      fire_superweapon_at(house, SuperweaponType::ChronoSphere, r.cell_x, r.cell_y, dx, dy);
      return;
    }
    default: return;
  }
}

// Works in two passes. The first member alive picks a common target, and the members able to use
// it are sent there. Members still without an attack order then pick for themselves from their own
// cells. Quarry picks share rec.team_rng, so member order affects the outcome.
void World::ai_team_attack(int house, HouseAiRec& rec, TeamInstance& team, const TeamCommand& cmd,
                           const AiQuarryIndex& quarry_units) {
  int reference = -1;
  for (std::int32_t m : team.members)
    if (unit_alive_not_dying(m)) {
      reference = m;
      break;
    }
  int target_unit = -1;
  int target_building = -1;
  // Writes at most one of the two outputs and leaves the other alone, so callers must start both
  // at -1. A coded type looks for buildings only; a quarry falls back to a building when no unit
  // is found.
  auto pick = [&](int from, int& tu, int& tb) {
    const Unit& r = units_[static_cast<std::size_t>(from)];
    if (cmd.building_type >= 0) {
      tb = ai_find_typed_building(house, rec, cmd.building_type, true, r.cell_x, r.cell_y);
      return;
    }
    tu = ai_pick_quarry_unit_from(quarry_units, house, cmd.quarry, r.cell_x, r.cell_y, rec.team_rng, r.primary_aa);
    if (tu < 0) tb = ai_pick_quarry_building(house, rec, cmd.quarry, r.cell_x, r.cell_y, rec.team_rng);
  };
  if (reference >= 0) pick(reference, target_unit, target_building);
  auto specialist = [&](int m) { return unit_is_engineer(m) || unit_is_spy(m); };

  for (std::int32_t m : team.members) {
    if (!unit_alive_not_dying(m) || units_[static_cast<std::size_t>(m)].carrier >= 0) continue;
    const Unit& u = units_[static_cast<std::size_t>(m)];
    // With a common building, specialists go to capture or infiltrate it. The others attack only
    // if they are idle and can damage it; the rest are left to the second pass.
    if (target_building >= 0) {
      if (specialist(m)) {
        ai_send_specialist(rec, m, target_building);
      } else if (!ai_has_attack_target(u) && unit_can_damage_building(m, target_building)) {
        ai_order_attack_building(m, target_building);
      }
      continue;
    }
    if (!specialist(m)) {
      // A flier is assigned only to members with primary_aa. The common pick was made with the
      // first member's ability, which the others may lack.
      if (!ai_has_attack_target(u) && target_unit >= 0 &&
          (!units_[static_cast<std::size_t>(target_unit)].flier || u.primary_aa))
        ai_order_attack(m, target_unit);
    } else if (u.capture_target < 0 && u.enter_target < 0 && cmd.building_type >= 0) {
      const int b = ai_find_typed_building(house, rec, cmd.building_type, true, u.cell_x, u.cell_y);
      if (b >= 0) ai_send_specialist(rec, m, b);
    }
  }
  // Runs after the common orders so that members already attacking are passed over. Picking from
  // the member's own cell can give a different, nearer target than the team's.
  for (std::int32_t m : team.members) {
    if (!unit_alive_not_dying(m) || ai_has_attack_target(units_[static_cast<std::size_t>(m)])) continue;
    int tu = -1;
    int tb = -1;
    pick(m, tu, tb);
    if (tu >= 0)
      ai_order_attack(m, tu);
    else if (tb >= 0 && unit_can_damage_building(m, tb))
      ai_order_attack_building(m, tb);
  }
}

}  // namespace qv7engine

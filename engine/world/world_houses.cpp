// Houses, the directed alliance matrix and diplomacy.
#include "engine/world/world.h"

namespace qv7engine {

namespace {
// Answers how houses stand to each other and who may command them, and changes those relations
// during play. Relations live in a square byte matrix with one row per viewing house, so a can
// count b as an ally without the reverse. When the matrix does not fit the house count, the
// queries fall back to comparing teams. toggle_alliance picks make_ally or make_enemy, which edit
// single entries and adjust computer anger; make_ally also drops targets that became friendly.
// Until set_house has run, houses_configured_ is false and a house is allied only with itself.
template <typename T>
void grow_to(std::vector<T>& v, int n, const T& value) {
  // Only ever grows, so existing entries keep their values; testing n first keeps a negative n
  // from becoming a huge size in the cast.
  if (n > 0 && v.size() < static_cast<std::size_t>(n)) v.resize(static_cast<std::size_t>(n), value);
}
}  // namespace

int World::house_side(int h) const {
  if (!houses_configured_) return h == 1 ? 1 : 0;
  return has_house_record(h) ? houses_[static_cast<std::size_t>(h)].side : 0;
}

int World::house_color(int h) const {
  if (!houses_configured_) return h == 1 ? 1 : 2;
  return has_house_record(h) ? houses_[static_cast<std::size_t>(h)].color : 2;
}

int World::house_team(int h) const {
  if (has_house_record(h)) {
    const int team = houses_[static_cast<std::size_t>(h)].team;
    // A negative team falls through to the house's own index, so two different houses without a
    // team do not match each other.
    if (team >= 0) return team;
  }
  return h;
}

bool World::house_combatant(int h) const {
  return has_house_record(h) ? houses_[static_cast<std::size_t>(h)].combatant : true;
}

bool World::house_passive(int h) const {
  return h >= 0 && static_cast<std::size_t>(h) < passive_houses_.size() &&
         passive_houses_[static_cast<std::size_t>(h)] == 1;
}

namespace {
// The matrix entry, or -1 when the matrix does not decide for this pair.
int matrix_entry(const std::vector<std::uint8_t>& pairs, int n, int a, int b) {
  // A matrix built for another number of houses has the wrong row length, so it is ignored as a
  // whole.
  if (pairs.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) return -1;
  if (a < 0 || b < 0 || a >= n || b >= n) return -1;
  // Row a is the viewer and column b the viewed: with n = 3, a = 2 and b = 1 the entry is number
  // 7.
  return pairs[static_cast<std::size_t>(a) * static_cast<std::size_t>(n) + static_cast<std::size_t>(b)];
}
}  // namespace

// The combatant test comes before the matrix, so a non-combatant is allied with nobody but itself,
// whatever its entries say.
bool World::are_allied(int a, int b) const {
  if (a == b) return true;
  if (!houses_configured_) return false;
  if (!house_combatant(a) || !house_combatant(b)) return false;
  const int e = matrix_entry(ally_pairs_, house_count(), a, b);
  if (e >= 0) return e != 0;
  return house_team(a) == house_team(b);
}

// Here the matrix comes first and the combatant test guards only the team fallback, so a set entry
// makes even a non-combatant an ally.
bool World::allied_with(int a, int b) const {
  if (a == b) return true;
  if (!houses_configured_) return false;
  const int e = matrix_entry(ally_pairs_, house_count(), a, b);
  if (e >= 0) return e != 0;
  if (!house_combatant(a) || !house_combatant(b)) return false;
  return house_team(a) == house_team(b);
}

// With configured houses, a pair that includes a non-combatant is neither allied nor hostile.
bool World::is_enemy(int a, int b) const {
  if (!houses_configured_) return a != b;
  if (a == b) return false;
  if (!house_combatant(a) || !house_combatant(b)) return false;
  const int e = matrix_entry(ally_pairs_, house_count(), a, b);
  if (e >= 0) return e == 0;
  return house_team(a) != house_team(b);
}

// Refuses an alliance that would put all the houses still able to fight into one camp. With four
// eligible houses and a already allied with one, adding b gives 3 < 4 and is allowed; with three
// eligible houses, 3 < 3 fails.
bool World::can_ally(int a, int b) const {
  const int n = house_count();
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return false;
  if (houses_configured_ && allied_with(a, b)) return false;
  if (!house_combatant(b) || house_passive(b) || house_defeated(a)) return false;
  int eligible = 0;
  int camp = 0;
  // b may be defeated here, since only a was tested for that; it is then missing from both counts.
  bool b_eligible_outside = false;
  for (int i = 0; i < n; ++i) {
    if (!house_combatant(i) || house_defeated(i) || house_passive(i)) continue;
    ++eligible;
    const bool in_camp = i == a || (houses_configured_ && allied_with(a, i));
    if (in_camp) ++camp;
    if (i == b && !in_camp) b_eligible_outside = true;
  }
  const int with_b = camp + (b_eligible_outside ? 1 : 0);
  return with_b < eligible;
}

// Checks the game's alliance switches and that b is a human house. toggle_alliance does not ask
// this itself, so a caller that must respect the switches asks first.
bool World::alliance_toggle_allowed(int a, int b) const {
  const int n = house_count();
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return false;
  if (!allies_allowed_ || !ally_change_allowed_) return false;
  if (house_defeated(a) || house_defeated(b) || !house_combatant(b)) return false;
  // The bound on b comes before the shift, because shifting a 64-bit value by 64 or more is
  // undefined.
  if (b >= 64 || (human_mask_ & (std::uint64_t{1} << b)) == 0) return false;
  if (static_cast<std::size_t>(b) < ai_houses_.size()) return !ai_houses_[static_cast<std::size_t>(b)].enabled;
  return true;
}

bool World::human_commanded(int h) const {
  if (h >= 0 && h < 64 && (human_mask_ & (std::uint64_t{1} << h)) != 0) return true;
  // The record's human flag is not consulted for house 0; only the mask can make that house human.
  if (h > 0 && has_house_record(h)) return houses_[static_cast<std::size_t>(h)].human;
  return false;
}

// Player -1 may command every house. Another player needs a bit in the human mask, and the house a
// record flagged human.
bool World::can_command(int player, int h) const {
  if (player == h || player == -1) return true;
  if (h > 0 && has_house_record(h)) {
    return player >= 0 && player < 64 && (human_mask_ & (std::uint64_t{1} << player)) != 0 &&
           houses_[static_cast<std::size_t>(h)].human;
  }
  return false;
}

// Leaves houses_configured_ alone, so the queries keep their index-based answers although records
// now exist.
void World::ensure_houses_default() {
  if (!houses_.empty()) return;
  houses_.resize(3);
  houses_[0] = HouseRec{0, 2, "", 0, true, false};
  houses_[1] = HouseRec{1, 1, "", 1, true, false};
  houses_[2] = HouseRec{3, 2, "", 2, false, false};
  grow_house_arrays(3);
}

void World::grow_house_arrays(int n) {
  grow_to<std::int32_t>(blackout_frames_, n, 0);
  grow_to<std::uint8_t>(produced_veteran_, n, 0);
  grow_to<std::vector<std::uint8_t>>(explored_, n, {});
  grow_to<std::vector<std::uint8_t>>(visible_, n, {});
  grow_to<std::uint8_t>(map_reveal_, n, 0);
  grow_to<double>(house_credits_, n, 0.0);
}

void World::set_house(int h, const HouseRec& rec) {
  if (h < 0) return;
  // The defaults go in first, so setting house 5 on an empty table gives 3 default records, then
  // blank ones for 3 and 4. Growing the table also makes an existing alliance matrix the wrong
  // size, so houses belong before alliances.
  ensure_houses_default();
  if (houses_.size() < static_cast<std::size_t>(h) + 1) {
    houses_.resize(static_cast<std::size_t>(h) + 1, HouseRec{});
    grow_house_arrays(h + 1);
  }
  houses_[static_cast<std::size_t>(h)] = rec;
  houses_configured_ = true;
}

void World::set_pair_alliance(int a, int b, bool allied) {
  const int n = static_cast<int>(houses_.size());
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
  // Read before the matrix is touched, because the old relation decides below whether anger is
  // due.
  const bool was = houses_configured_ && are_allied(a, b);
  const std::size_t un = static_cast<std::size_t>(n);
  // The first explicit entry moves all pairs from teams to the matrix, so the matrix is seeded
  // from teams; zeros alone would split teammates.
  if (ally_pairs_.size() != un * un) {
    ally_pairs_.assign(un * un, 0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        ally_pairs_[static_cast<std::size_t>(i) * un + static_cast<std::size_t>(j)] =
            (i == j || house_team(i) == house_team(j)) ? 1 : 0;
  }
  ally_pairs_[static_cast<std::size_t>(a) * un + static_cast<std::size_t>(b)] = allied ? 1 : 0;
  ally_pairs_[static_cast<std::size_t>(b) * un + static_cast<std::size_t>(a)] = allied ? 1 : 0;
  auto anger = [&](int x, int y) {
    const HouseAiRec* rec = ai_record(x);
    if (rec == nullptr || !rec->enabled) return;
    if (allied) {
      const int current = static_cast<std::size_t>(y) < rec->anger.size()
                              ? rec->anger[static_cast<std::size_t>(y)]
                              : 0;
      ai_add_anger(x, y, -current);
    } else if (was) {
      // Only a broken alliance angers a computer house; a pair that was not allied before adds
      // nothing.
      ai_add_anger(x, y, 1);
    }
  };
  anger(a, b);
  anger(b, a);
}

void World::set_ally_view(int a, int b, bool value) {
  const int n = static_cast<int>(houses_.size());
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
  const std::size_t un = static_cast<std::size_t>(n);
  // Setting the pair to the relation it already has builds the matrix; after that just one
  // direction is written.
  if (ally_pairs_.size() != un * un) set_pair_alliance(a, b, are_allied(a, b));
  ally_pairs_[static_cast<std::size_t>(a) * un + static_cast<std::size_t>(b)] = value ? 1 : 0;
}

World::AllyChange World::make_ally(int a, int b) {
  if (!can_ally(a, b)) return AllyChange::Nothing;
  set_ally_view(a, b, true);
  if (const HouseAiRec* rec = ai_record(a); rec != nullptr && rec->enabled) {
    const int current =
        static_cast<std::size_t>(b) < rec->anger.size() ? rec->anger[static_cast<std::size_t>(b)] : 0;
    ai_add_anger(a, b, -current);
  }
  // The units and buildings of a let go of targets owned by any house it now counts as an ally,
  // not just b.
  for (Unit& u : units_) {
    if (u.house != a) continue;
    if (valid_unit(u.target_unit)) {
      const int o = units_[static_cast<std::size_t>(u.target_unit)].house;
      if (o != a && allied_with(a, o)) u.target_unit = -1;
    }
    if (valid_building(u.target_building)) {
      const int o = buildings_[static_cast<std::size_t>(u.target_building)].house;
      if (o != a && allied_with(a, o)) u.target_building = -1;
    }
  }
  for (Building& s : buildings_) {
    if (s.house != a) continue;
    if (valid_unit(s.target_unit)) {
      const int o = units_[static_cast<std::size_t>(s.target_unit)].house;
      if (o != a && allied_with(a, o)) s.target_unit = -1;
    }
    if (valid_unit(s.garrison_target_unit)) {
      const int o = units_[static_cast<std::size_t>(s.garrison_target_unit)].house;
      if (o != a && allied_with(a, o)) s.garrison_target_unit = -1;
    }
  }
  return houses_configured_ && allied_with(b, a) ? AllyChange::Mutual : AllyChange::Allies;
}

World::AllyChange World::make_enemy(int a, int b) {
  const int n = house_count();
  if (a < 0 || b < 0 || a >= n || b >= n || a == b || house_passive(a) || house_passive(b))
    return AllyChange::Nothing;
  const HouseAiRec* rec = ai_record(a);
  const bool ai = rec != nullptr && rec->enabled;
  // Anger rises even when there is no alliance to break. Breaking a mutual one adds a second point
  // below.
  if (ai) ai_add_anger(a, b, 1);
  if (!houses_configured_ || !allied_with(a, b)) return AllyChange::Nothing;
  set_ally_view(a, b, false);
  if (!allied_with(b, a)) return AllyChange::War;
  // b's view is dropped too, so a mutual alliance does not linger as a one-sided one.
  set_ally_view(b, a, false);
  if (ai) ai_add_anger(a, b, 1);
  return AllyChange::MutualBroken;
}

World::AllyChange World::toggle_alliance(int a, int b) {
  if (a == b) return AllyChange::Nothing;
  if (!houses_configured_ || !allied_with(a, b)) return make_ally(a, b);
  return make_enemy(a, b);
}

const HouseAiRec* World::ai_record(int house) const {
  if (house < 0 || static_cast<std::size_t>(house) >= ai_houses_.size()) return nullptr;
  return &ai_houses_[static_cast<std::size_t>(house)];
}

bool World::ai_enabled(int house) const {
  const HouseAiRec* rec = ai_record(house);
  return rec != nullptr && rec->enabled;
}

}  // namespace qv7engine

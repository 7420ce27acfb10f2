// The soak's measurements and report lines: the per-frame counters, the minute line and the
// end-of-run lines. Everything is read straight from the World, so two runs of one set-up
// print the same lines (the hash cost line aside, which holds timings).
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/ai/ai_team.h"
#include "engine/world/building.h"
#include "engine/world/superweapon.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "play/ai_soak.h"

namespace qv7engine {

namespace {

constexpr int kSoakHuman = 0;
constexpr int kSoakComputer = 1;
// Units of this move class count as navy even without the naval flag.
constexpr int kSoakAmphibious = 2;
// Sizes the tally in soak_houses_part. The last element gathers state 7 and above, so an
// unexpected state cannot index past the array.
constexpr std::size_t kSoakHarvestStates = 8;  // states above 7 count as 7

// Stricter than the bare `alive` flag, which can still be set on a building in the destroyed
// state. Strength sums and building counts use this test.
bool soak_standing(const Building& b) { return b.alive && b.state != kBuildingDestroyed; }

std::string soak_num(long long v) { return std::to_string(v); }

// The default stream format of a double: up to 6 significant digits, no trailing zeros.
std::string soak_real(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Truncation toward zero to 64 bits; a value no 64-bit integer holds reads 0.
long long soak_trunc(double v) {
  // Written as a negation so that NaN, which fails both comparisons, also gives 0. The bounds lie
  // just inside the 64-bit range, because converting a double outside it is undefined.
  if (!(v > -9.2e18 && v < 9.2e18)) return 0;
  return static_cast<long long>(v);
}

// Moving means that path steps remain: with a path of 5, steps 0 to 4 count and step 5 does not.
bool soak_moving(const Unit& u) {
  return !u.path.empty() && u.path_step >= 0 && static_cast<std::uint64_t>(u.path_step) < u.path.size();
}

// Null for a type index outside the list; callers test for it and leave the building out of the
// figures that need its type.
const BuildingTypeDef* soak_type(const std::vector<BuildingTypeDef>& types, const Building& b) {
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return nullptr;
  return &types[static_cast<std::size_t>(b.type)];
}

// Gives one group per combatant house, such as " h1{u=12 b=7 cr=4300 harv=0/2/1/0/0/0}". The six
// harvester figures are states 1 to 6; states 0 and 7 are tallied but not printed.
std::string soak_houses_part(const World& world) {
  std::string s;
  const std::vector<Unit>& units = world.units();
  const std::vector<Building>& buildings = world.buildings();
  for (int h = 0; h < world.house_count(); ++h) {
    if (!world.house_combatant(h)) continue;
    long long u_count = 0, b_count = 0;
    long long harv[kSoakHarvestStates] = {};
    for (const Unit& u : units) {
      // Harvesters are counted by state even while dying. Other units count towards u only while
      // their death clock is below 0.
      if (u.house != h || !u.alive) continue;
      if (u.harvester) {
        ++harv[u.harvest_state < kSoakHarvestStates ? u.harvest_state : kSoakHarvestStates - 1];
      } else if (u.death_clock < 0) {
        ++u_count;
      }
    }
    for (const Building& b : buildings) b_count += b.house == h && soak_standing(b);
    s += " h" + soak_num(h) + "{u=" + soak_num(u_count) + " b=" + soak_num(b_count) +
         " cr=" + soak_num(soak_trunc(world.credits(h))) + " harv=";
    for (std::size_t k = 1; k <= 6; ++k) s += soak_num(harv[k]) + (k < 6 ? "/" : "}");
  }
  return s;
}

}  // namespace

// The maximum is compared first, because a building gained or lost changes the sum without being
// damage as tracked here. While the maximum holds, hp keeps the highest value seen. From 1000, a
// drop to 900 at frame 500 records 500 and leaves hp at 1000, and a later drop changes nothing.
void AiSoakBaseTrack::update(std::int64_t frame, std::int64_t base_hp, std::int64_t base_max) {
  if (base_max != max) {
    hp = base_hp;
    max = base_max;
  } else if (first_damage_frame < 0 && base_hp < hp) {
    first_damage_frame = frame;
  } else if (base_hp > hp) {
    hp = base_hp;
  }
}

std::string AiSoakBaseTrack::first_damage_minutes() const {
  if (first_damage_frame < 0) return "-1";
  // Frame 1350 gives "1.5" and frame 1000 gives "1.11111".
  return soak_real(static_cast<double>(first_damage_frame) / static_cast<double>(kSoakFramesPerMinute));
}

// Both outputs are reset first, so a house without standing buildings gives 0 and 0. A building
// with negative strength adds nothing to hp but still adds its maximum.
void ai_soak_base_hp(const World& world, int house, std::int64_t& hp, std::int64_t& max) {
  hp = max = 0;
  for (const Building& b : world.buildings()) {
    if (b.house != house || !soak_standing(b)) continue;
    hp += b.strength > 0 ? b.strength : 0;
    max += b.max_strength;
  }
}

// Call it once per frame, after the scene's update and before the caller refreshes seen_units; a
// second call would count the same units and shots again.
void ai_soak_frame_update(const World& world, std::int64_t frame, std::int32_t sw_seq_before, AiSoakCounters& c) {
  // The log may still hold events of earlier frames, so the sequence number decides which are new.
  // Launches and activations count as shots; other kinds do not.
  for (const SwEvent& e : world.an_.sw_events)
    if (e.seq > sw_seq_before && e.house == kSoakComputer &&
        (e.kind == static_cast<std::int32_t>(SwEventKind::Launched) ||
         e.kind == static_cast<std::int32_t>(SwEventKind::Activated)))
      ++c.sw_shots;

  const std::vector<Unit>& units = world.units();
  // Treats the unit list as one that grows at its end. With 40 units seen and 43 present, entries
  // 40 to 42 are new, and those of house 1 are added.
  for (std::size_t i = c.seen_units < 0 ? 0 : static_cast<std::size_t>(c.seen_units); i < units.size(); ++i)
    c.units_built += units[i].house == kSoakComputer;

  std::int64_t hp = 0, max = 0;
  ai_soak_base_hp(world, kSoakHuman, hp, max);
  c.human.update(frame, hp, max);

  // Recounted from zero each frame. It includes units that are dying, unlike most figures of the
  // minute line; the caller derives the maximum from it.
  c.units_alive = 0;
  for (const Unit& u : units) c.units_alive += u.house == kSoakComputer && u.alive;

  for (const Building& b : world.buildings()) {
    if (b.house != kSoakComputer || !b.alive) continue;
    // These are sums over buildings and frames: two buildings under repair for 10 frames add 20.
    c.repair_frames += b.repairing;
    c.sell_frames += b.selling;
  }
}

// Takes the running totals from the counters and measures the rest afresh from the world. Two runs
// are compared by this text, so a changed label, order or spacing makes it differ from output kept
// earlier.
std::string ai_soak_minute_line(const World& world, const std::vector<BuildingTypeDef>& types,
                                const AiSoakCounters& c, std::int64_t frame) {
  const std::vector<Unit>& units = world.units();
  const std::vector<Building>& buildings = world.buildings();
  long long ai_buildings = 0, ai_tech = 0;
  std::map<std::string, long long> census;  // ordered by bytes: std::string compares so
  for (const Building& b : buildings) {
    if (b.house != kSoakComputer || !b.alive) continue;
    const BuildingTypeDef* t = soak_type(types, b);
    // Counts buildings whose type produces cash. It comes before the standing test, so `alive` is
    // enough here.
    if (t && t->produce_cash_amount > 0) ++ai_tech;
    if (!soak_standing(b)) continue;
    ++ai_buildings;
    if (t) ++census[t->name];
  }
  long long miners = 0, navy = 0, air = 0, eng = 0, spy = 0, deployed = 0, aboard = 0;
  for (const Unit& u : units) {
    if (u.house != kSoakComputer || !u.alive) continue;
    // Counted before the death clock is looked at, so a dying harvester is still included; the
    // figures below leave dying units out.
    miners += u.harvester;
    if (u.death_clock >= 0) continue;
    // Units marked as spawned stay out of the navy and air figures.
    if (!u.air_naval.an_type.spawned) {
      navy += u.naval || u.move_class == kSoakAmphibious;
      air += u.flier;
    }
    const bool is_eng = u.type_name == "ENGINEER", is_spy = u.type_name == "SPY";
    eng += is_eng;
    spy += is_spy;
    // The deployed and aboard figures cover engineers and spies alone. A carrier index of 0 or
    // more means the unit is riding in another.
    if (is_eng || is_spy) {
      deployed += u.deployed;
      aboard += u.carrier >= 0;
    }
  }
  const std::vector<TeamInstance>* teams = world.ai_team_state(kSoakComputer);
  long long created = 0, live = 0, executing = 0;
  // Without team state for the house the three figures stay 0. `created` is a running total, while
  // `live` is the number of teams at this moment.
  if (teams) {
    created = world.ai_houses_[kSoakComputer].teams_created;
    live = static_cast<long long>(teams->size());
    for (const TeamInstance& t : *teams) executing += t.state == kTeamRunning;
  }
  const AiTriggerState* triggers = world.ai_trigger_state(kSoakComputer);
  std::int64_t human_hp = 0, human_max = 0;
  ai_soak_base_hp(world, kSoakHuman, human_hp, human_max);
  long long ore_cells = 0, mine_spawned = 0;
  const OreField& ore = world.ore_;
  for (int y = 0; y < ore.h(); ++y)
    for (int x = 0; x < ore.w(); ++x) ore_cells += ore.has_ore(x, y);
  for (const OreMine& m : ore.mines_) mine_spawned += m.spawned;
  // -1 when house 1 has no computer player, in which case its record is not read.
  const int enemy = world.ai_enabled(kSoakComputer) ? world.ai_houses_[kSoakComputer].enemy_house : -1;

  std::string s = "min " + soak_num(frame / kSoakFramesPerMinute) + ": ai_buildings=" + soak_num(ai_buildings) +
                  " ai_miners=" + soak_num(miners) +
                  " ai_credits=" + soak_num(soak_trunc(world.ai_credits(kSoakComputer))) +
                  " ai_units_alive=" + soak_num(c.units_alive) + " ai_units_built=" + soak_num(c.units_built) +
                  " teams_created=" + soak_num(created) + " teams_live=" + soak_num(live) +
                  " executing=" + soak_num(executing) + " triggers_fired=" + soak_num(triggers ? triggers->fired : 0) +
                  " sw_shots=" + soak_num(c.sw_shots) + " ai_navy=" + soak_num(navy) + " ai_air=" + soak_num(air) +
                  " human_base_hp=" + soak_num(human_hp) + "/" + soak_num(human_max) +
                  " ore_cells=" + soak_num(ore_cells) + " mines=" + soak_num(static_cast<long long>(ore.mines_.size())) +
                  " mine_spawned=" + soak_num(mine_spawned);
  s += soak_houses_part(world);
  s += " ai_eng=" + soak_num(eng) + " ai_spy=" + soak_num(spy) + " ai_deployed=" + soak_num(deployed) +
       " ai_aboard=" + soak_num(aboard) + " ai_tech=" + soak_num(ai_tech) + " ai_enemy=" + soak_num(enemy) + "  [";
  // Each entry ends in a space, the last one too, so the list looks like "[GAREFNx1 NAREFNx2 ]".
  for (const auto& [name, count] : census) s += name + "x" + soak_num(count) + " ";
  s += "]\n";
  return s;
}

namespace {

// Writes one line per live team of each house that has team state. Script details are added when
// the type and step can be looked up, so the fields vary between lines.
std::string soak_team_lines(const World& world) {
  std::string s;
  const std::vector<Unit>& units = world.units();
  // The position of house 0's first living building, printed with every team that has living
  // members, to show how far the team is from it. It stays (-1,-1) without one.
  int base_x = -1, base_y = -1;
  for (const Building& b : world.buildings())
    if (b.house == kSoakHuman && b.alive) {
      base_x = b.cell_x;
      base_y = b.cell_y;
      break;
    }
  for (int h = 0; h < world.house_count(); ++h) {
    const std::vector<TeamInstance>* teams = world.ai_team_state(h);
    // Tested before the house's record and its config pointer are used on the next line.
    if (!teams) continue;
    const AimdData& aimd = world.ai_houses_[static_cast<std::size_t>(h)].config->team.aimd;
    for (const TeamInstance& t : *teams) {
      long long count = 0, sum_x = 0, sum_y = 0, moving = 0;
      for (const std::int32_t m : t.members) {
        // A member list can name units that are gone, so the index is checked before the unit is
        // read. `members` in the output is therefore the living count, not the list's length.
        if (!world.valid_unit(m) || !units[static_cast<std::size_t>(m)].alive) continue;
        const Unit& u = units[static_cast<std::size_t>(m)];
        ++count;
        sum_x += u.cell_x;
        sum_y += u.cell_y;
        moving += soak_moving(u);
      }
      s += "[ai-soak] team h" + soak_num(h) + " tt=" + soak_num(t.type) + " state=" + soak_num(t.state) +
           " pc=" + soak_num(t.script_step) + " members=" + soak_num(count);
      // The type, its script and the current step are each checked against their lists. When one
      // is out of range, the rest of the details are left out and the line goes on.
      if (world.ai_enabled(h) && t.type >= 0 && static_cast<std::size_t>(t.type) < aimd.team_types.size()) {
        const TeamType& type = aimd.team_types[static_cast<std::size_t>(t.type)];
        s += " '" + type.name + "'";
        if (type.script >= 0 && static_cast<std::size_t>(type.script) < aimd.script_types.size()) {
          const std::vector<ScriptAction>& steps = aimd.script_types[static_cast<std::size_t>(type.script)].actions;
          if (t.script_step >= 0 && static_cast<std::size_t>(t.script_step) < steps.size()) {
            const ScriptAction& a = steps[static_cast<std::size_t>(t.script_step)];
            s += " line=" + soak_num(a.action) + "," + soak_num(a.argument);
          }
        }
      }
      s += " gather=(" + soak_num(t.target_x) + "," + soak_num(t.target_y) + ") issued=" +
           soak_num(t.order_given ? 1 : 0) + " moving=" + soak_num(moving) + " stall=" + soak_num(t.stall_retries);
      // The average cell in whole numbers, with the fraction cut off: columns 10, 11 and 13 give
      // 34 / 3 = 11. A team without living members would divide by zero, so it gets no position.
      if (count > 0)
        s += " at=(" + soak_num(sum_x / count) + "," + soak_num(sum_y / count) + ") human_base=(" + soak_num(base_x) +
             "," + soak_num(base_y) + ")";
      s += "\n";
    }
  }
  return s;
}

// Lists the harvesters of every house, each with its index in the unit list. Those with a valid
// refinery also get the state of the cell where they dock.
std::string soak_miner_lines(const World& world) {
  std::string s;
  const std::vector<Unit>& units = world.units();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!u.alive || !u.harvester) continue;
    s += "[ai-soak] miner " + soak_num(static_cast<long long>(i)) + " h" + soak_num(u.house) + " at=(" +
         soak_num(u.cell_x) + "," + soak_num(u.cell_y) + ") st=" + soak_num(u.harvest_state) +
         " bales=" + soak_real(u.ore_bales + u.gem_bales) + " ref=" + soak_num(u.refinery) +
         " moving=" + soak_num(soak_moving(u) ? 1 : 0) + " path=" + soak_num(static_cast<long long>(u.path.size())) +
         " target=(" + soak_num(u.harvest_x) + "," + soak_num(u.harvest_y) + ")";
    if (world.valid_building(u.refinery)) {
      const Building& r = world.buildings()[static_cast<std::size_t>(u.refinery)];
      // The cell just below the footprint, at half its width: a refinery at (10,20) that is 4 wide
      // and 3 high gives (12,23).
      const long long dx = static_cast<long long>(r.cell_x) + r.width / 2;
      const long long dy = static_cast<long long>(r.cell_y) + r.height;
      // Computed in 64 bits and compared with the narrowed values, so a sum that does not fit an
      // int counts as off the map.
      const bool on = world.on_map(static_cast<int>(dx), static_cast<int>(dy)) && dx == static_cast<int>(dx) &&
                      dy == static_cast<int>(dy);
      // Off the map the occupancy grid is not read and the owner prints as -1; the walkable test
      // is skipped in the same way.
      const int owner = on ? world.occ_.at(static_cast<int>(dx), static_cast<int>(dy), 0) : -1;
      const bool pass = on && world.walkable(static_cast<int>(dx), static_cast<int>(dy));
      s += " dock=(" + soak_num(dx) + "," + soak_num(dy) + ") dock_owner=" + soak_num(owner) +
           " pass=" + soak_num(pass ? 1 : 0);
    }
    s += "\n";
  }
  return s;
}

}  // namespace

// Joins team and miner lines, the computer base, the optional hash cost and the result line. It
// changes nothing in the world or the counters.
std::string ai_soak_end_lines(const World& world, const AiSoakCounters& c) {
  std::string s = soak_team_lines(world) + soak_miner_lines(world);
  std::int64_t ai_hp = 0, ai_max = 0;
  ai_soak_base_hp(world, kSoakComputer, ai_hp, ai_max);
  s += "[ai-soak] ai_base_hp_end=" + soak_num(ai_hp) + "/" + soak_num(ai_max) +
       " repair_frames=" + soak_num(c.repair_frames) + " sell_frames=" + soak_num(c.sell_frames) + "\n";
  if (c.hash_samples > 0) {
    char buf[256];
    // At least 1 inside this branch, so the averages below have a divisor.
    const double n = static_cast<double>(c.hash_samples);
    std::snprintf(buf, sizeof buf,
                  "[ai-soak] hash cost: %lld samples, full world_sync_hash avg %.1f us max %.1f us; frame crc avg "
                  "%.2f us max %.2f us\n",
                  static_cast<long long>(c.hash_samples), c.sync_us_sum / n, c.sync_us_max, c.crc_us_sum / n,
                  c.crc_us_max);
    s += buf;
  }
  std::int64_t human_hp = 0, human_max = 0;
  ai_soak_base_hp(world, kSoakHuman, human_hp, human_max);
  // The first human_base_hp figure is the tracked one, the highest since the maximum last changed;
  // the second is the sum at the end. A base worn down from 1000 to 900 prints "1000 -> 900".
  s += "[ai-soak] RESULT ai_units_built=" + soak_num(c.units_built) + " max_ai_units_alive=" +
       soak_num(c.max_units_alive) + " sw_ever_ready=" + soak_num(c.sw_ever_ready ? 1 : 0) +
       " sw_shots=" + soak_num(c.sw_shots) + " human_base_hp " + soak_num(c.human.hp) + " -> " + soak_num(human_hp) +
       " first_human_damage_min=" + c.human.first_damage_minutes() +
       " human_defeated=" + soak_num(world.house_defeated(kSoakHuman) ? 1 : 0) +
       " winning_team=" + soak_num(world.winning_team()) + "\n";
  return s;
}

}  // namespace qv7engine

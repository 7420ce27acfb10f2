// The crate phases of the veterancy demo: crates switched on with a fixed seed, a picker that
// walks to ten crates of given kinds, and the expiry of the crate that lay from the start.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "engine/world/crate.h"
#include "engine/world/world.h"
#include "game/rules/crate_rules.h"
#include "play/demo/demo_veterancy.h"

namespace qv7engine {

namespace {

constexpr std::uint32_t kCrateDemoSeed = 1345672771u;
// The most frames the picker gets to reach one crate.
constexpr long kCrateDemoWait = 200;
constexpr int kCrateMoney = 0, kCrateUnit = 1, kCrateHealBase = 2, kCrateReveal = 8, kCrateArmor = 9,
              kCrateSpeed = 10, kCrateFirepower = 11, kCrateVeteran = 14;
// Armor comes twice in a row on purpose: the picker already has it the second time, and the check
// expects money to be applied instead. The closing -1 names none of the kinds above, so that crate
// only has to be collected.
constexpr std::array<int, 10> kCrateDemoSequence = {kCrateMoney,    kCrateArmor,  kCrateArmor, kCrateFirepower,
                                                    kCrateSpeed,    kCrateVeteran, kCrateHealBase, kCrateReveal,
                                                    kCrateUnit,     -1};

// Records by slot which crates are lying; a negative cell_x marks an empty slot.
std::vector<bool> crate_demo_taken(const World& w) {
  std::vector<bool> taken;
  for (const Crate& c : w.crates_) taken.push_back(c.cell_x >= 0);
  return taken;
}

// Offers the cells of rings 2 to 8 around (px, py) until one takes the crate; then the slot
// that holds a crate now and held none before is the new crate's.
bool crate_demo_place(World& w, int px, int py, int powerup, Cellxy& at) {
  const std::vector<bool> before = crate_demo_taken(w);
  bool placed = false;
  // Starting at ring 2 leaves a gap around the picker, so he has to walk to the crate.
  for (int r = 2; r <= 8 && !placed; ++r)
    for (int y = py - r; y <= py + r && !placed; ++y)
      for (int x = px - r; x <= px + r && !placed; ++x) {
        if (std::max(std::abs(x - px), std::abs(y - py)) != r) continue;
        if (!w.walkable(x, y) || w.unit_at_cell(x, y) >= 0) continue;
        // A cell that looks free may still be refused here, in which case the search simply goes
        // on.
        placed = w.place_crate(x, y, powerup);
      }
  if (!placed) return false;
  bool found = false;
  for (std::size_t i = 0; i < w.crates_.size(); ++i) {
    // The slot list may have grown since the snapshot; a slot beyond its end counts as formerly
    // empty.
    const bool was = i < before.size() && before[i];
    if (w.crates_[i].cell_x >= 0 && !was) {
      at = Cellxy{w.crates_[i].cell_x, w.crates_[i].cell_y};
      found = true;
    }
  }
  return found;
}

}  // namespace

CrateDemoChecks run_crate_phases(DemoRun& run, VetDemoState& s, const qv7assets::Rules& rules) {
  World& w = s.world;
  CrateDemoChecks checks;
  World::CrateConfig config;
  config.rules = resolve_crate_rules(rules);
  config.seed = kCrateDemoSeed;
  config.players = 1;
  config.units = {s.hero};
  config.initial_crates = true;
  const bool enabled = w.enable_crates(config);
  int initial = 0, first_slot = -1, first_x = -1, first_y = -1;
  std::uint64_t first_frame = 0;
  std::int64_t first_lifetime = 0;
  for (std::size_t i = 0; i < w.crates_.size(); ++i) {
    const Crate& c = w.crates_[i];
    if (c.cell_x < 0) continue;
    // Counts every crate lying but remembers only the first, whose slot, cell, frame and lifetime
    // the expiry phase compares later.
    if (initial++ == 0) {
      first_slot = static_cast<int>(i);
      first_x = c.cell_x;
      first_y = c.cell_y;
      first_frame = c.placed_frame;
      first_lifetime = c.lifetime_frames;
    }
  }
  run.log("[crate] enabled=%s radius=%d regen=%.1f initial=%d at (%d,%d) lifetime=%d", enabled ? "yes" : "no",
          static_cast<int>(config.rules.radius), config.rules.regen, initial, first_x, first_y,
          static_cast<int>(first_lifetime));
  s.h = veterancy_fold(s.h, w);
  checks.enabled_one = enabled && initial == 1;

  // The picker is a new unit without rank, not the elite hero, so the crates' effects on him start
  // from the plain profile.
  const Cellxy pc = ring_free_cell(w, s.sx - 8, s.sy - 8).value_or(Cellxy{0, 0});
  w.add_combat_unit(pc.x, pc.y, 0, s.hero);
  const int picker = static_cast<int>(w.units_.size()) - 1;
  const Cellxy bc = ring_free_cell(w, pc.x - 4, pc.y - 4).value_or(Cellxy{0, 0});
  const int base = w.add_building(0, bc.x, bc.y, 1, 1, 0, 800, 0, 0.0, true, 0, false);
  // Damaged by hand so that the HealBase crate has something to restore; the later check wants
  // full strength again.
  w.buildings_[static_cast<std::size_t>(base)].strength = 300;

  std::array<int, kCrateDemoSequence.size()> applied{};
  checks.collected_all = true;
  for (std::size_t i = 0; i < kCrateDemoSequence.size(); ++i) {
    const double credits0 = w.credits(0);
    const std::size_t units0 = w.units_.size();
    // Looked up by index in each round, because the steps of the round before may have added
    // units.
    const Unit& p = w.units_[static_cast<std::size_t>(picker)];
    Cellxy at;
    bool got = false;
    CrateEvent event;
    if (crate_demo_place(w, p.cell_x, p.cell_y, kCrateDemoSequence[i], at)) {
      w.group_move(-1, {picker}, at.x, at.y);
      const long limit = s.counter + kCrateDemoWait;
      while (!got) {
        s.step();
        // The events are drained after every step, and only the picker's first one is kept. The
        // frame limit is tested after this, so a pick-up in the last allowed frame still counts.
        for (const CrateEvent& e : w.take_crate_events())
          if (!got && e.unit == picker) {
            event = e;
            got = true;
          }
        if (s.counter >= limit) break;
      }
    }
    if (!got) {
      run.log("[crate] %d: NOT collected", static_cast<int>(i));
      // A value that equals none of the crate kinds, so a round that was not collected also fails
      // the check of the effects. Such a round is not folded into the hash on its own.
      applied[i] = -2;
      checks.collected_all = false;
      continue;
    }
    run.log("[crate] %d: picked=%s applied=%s at (%d,%d) amount=%d affected=%d credits+%ld units+%d",
            static_cast<int>(i), powerup_name(event.rolled), powerup_name(event.applied), event.cell_x, event.cell_y,
            event.value, event.affected, static_cast<long>(std::llround(w.credits(0) - credits0)),
            static_cast<int>(w.units_.size() - units0));
    applied[i] = event.applied;
    s.h = veterancy_fold(s.h, w);
  }
  const Unit& p = w.units_[static_cast<std::size_t>(picker)];
  const Building& b = w.buildings_[static_cast<std::size_t>(base)];
  run.log(
      "[crate] picker: armor=%.2f firepower=%.2f speed=%.2f veterancy=%.2f dmg=%d; base hp=%d/%d",
      p.vet.crate_armor, p.vet.crate_firepower, p.vet.crate_speed,
      static_cast<double>(p.vet.veterancy), p.damage, b.strength, b.max_strength);
  // Entry 2 asked for Armor and must have given money. Entries 7 and 9 are left out here and count
  // only towards collected_all.
  checks.typed = applied[0] == kCrateMoney && applied[1] == kCrateArmor && applied[2] == kCrateMoney &&
                 applied[3] == kCrateFirepower && applied[4] == kCrateSpeed && applied[5] == kCrateVeteran &&
                 applied[6] == kCrateHealBase && applied[8] == kCrateUnit;
  checks.base_healed = b.strength == b.max_strength;

  if (first_slot >= 0) {
    // The wait is a full lifetime from now, although the crate has been lying since before the
    // picking began, so its time is certainly up. The two extra frames leave room for the
    // replacement.
    for (std::int64_t f = 0; f < first_lifetime + 2; ++f) s.step();
    const Crate& c = w.crates_[static_cast<std::size_t>(first_slot)];
    // A replacement may land on the same cell, so a new placement frame alone is enough. If no
    // crate lay at the start, this stays false and the check fails.
    checks.relocated = c.placed_frame != first_frame || c.cell_x != first_x || c.cell_y != first_y;
    int active = 0;
    for (const Crate& k : w.crates_) active += k.cell_x >= 0 ? 1 : 0;
    run.log("[crate] expiry: slot %d (%d,%d)@%llu -> (%d,%d)@%llu lifetime=%d active=%d", first_slot, first_x, first_y,
            static_cast<unsigned long long>(first_frame), c.cell_x, c.cell_y, static_cast<unsigned long long>(c.placed_frame),
            static_cast<int>(c.lifetime_frames), active);
  }
  s.h = veterancy_fold(s.h, w);
  return checks;
}

}  // namespace qv7engine

// The cliff-step watch: a step to a neighbouring cell may change a unit's walking height (its
// cell's level, four more on a high-bridge deck) by one level at most. Every logic frame the
// scene compares each grounded unit with the frame before, counts and reports every breach, and
// counts the steps that end on a deck; the probe publishes the counters and the walking heights
// so that a scripted walk over ramps and bridges can check that nobody jumped a cliff.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

constexpr int kCliffDeckLevels = 4;
constexpr int kCliffHouseSlots = 16;

// The per-step trace of selected units: asked once per process, the first time a step is
// examined, and kept (the initialisation of a function-local static is thread-safe).
bool cliff_trace_on() {
  static const bool on = std::getenv("QV7_R210_TRACE") != nullptr;
  return on;
}

// Owners outside the sixteen counted houses share the last slot.
std::size_t cliff_house_slot(int owner) {
  return static_cast<std::size_t>(owner >= 0 && owner < kCliffHouseSlots ? owner : kCliffHouseSlots - 1);
}

bool cliff_live_free(const Unit& u) { return u.alive_not_dying() && u.carrier < 0; }

int cliff_walk_height(const World& world, const Unit& u) {
  return world.cell_level(u.cell_x, u.cell_y) + (u.on_deck != 0 ? kCliffDeckLevels : 0);
}

}  // namespace

void GameScene::r210_track_steps() {
  const std::vector<Unit>& units = world_.units();
  if (step_track_.size() < units.size()) step_track_.resize(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    StepTrack& t = step_track_[i];
    // Fliers (the airborne flag, landed or not) go over cliffs by right.
    if (!cliff_live_free(u) || u.flier) {
      t.x = -1;
      continue;
    }
    const int x = u.cell_x, y = u.cell_y;
    const int h = cliff_walk_height(world_, u);
    const int dx = x - t.x, dy = y - t.y;
    if (t.x >= 0 && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && (dx != 0 || dy != 0)) {
      const std::size_t o = cliff_house_slot(u.house);
      if (h - t.h > 1 || t.h - h > 1) {
        ++cliff_steps_;
        ++cliff_steps_by_house_[o];
        std::fprintf(stderr, "[r210] cliff step unit %zu %s (%d,%d h%d) -> (%d,%d h%d)\n", i,
                     play_unit_id(u).c_str(), t.x, t.y, t.h, x, y, h);
      }
      if (u.on_deck != 0) ++deck_steps_by_house_[o];
      if (cliff_trace_on() && input_.selection_.selected(static_cast<int>(i)))
        std::fprintf(stderr, "[r210] step %s (%d,%d) h%d%s\n", play_unit_id(u).c_str(), x, y, h,
                     u.on_deck != 0 ? " deck" : "");
    }
    t.x = x;
    t.y = y;
    t.h = h;
  }
}

void GameScene::r210_play_probe(qv7play::Probe& probe) const {
  probe.families.insert({"cliff_steps", "deck_steps", "udeck", "uheight"});
  probe.nums["cliff_steps"] = cliff_steps_;
  for (int h = 0; h < kCliffHouseSlots; ++h) {
    const std::string arg = "(" + std::to_string(h) + ")";
    if (const int n = cliff_steps_by_house_[std::size_t(h)]; n != 0) probe.nums["cliff_steps" + arg] = n;
    if (const int n = deck_steps_by_house_[std::size_t(h)]; n != 0) probe.nums["deck_steps" + arg] = n;
  }

  // Unit tags: owner, play id and running number of that owner and id within this call.
  std::map<std::pair<int, std::string>, int> next_number;
  int sel_n = 0, sel_deck = 0, sel_min_cy = -1, sel_max_cy = -1;
  const std::vector<Unit>& units = world_.units();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!cliff_live_free(u)) continue;
    std::string id = play_unit_id(u);
    int& number = next_number[{u.house, id}];
    const std::string tag = "(" + std::to_string(u.house) + "," + id + "," + std::to_string(number++) + ")";
    probe.nums["udeck" + tag] = u.on_deck != 0 ? 1 : 0;
    probe.nums["uheight" + tag] = cliff_walk_height(world_, u);
    if (!input_.selection_.selected(static_cast<int>(i))) continue;
    ++sel_n;
    if (u.on_deck != 0) ++sel_deck;
    sel_min_cy = sel_n == 1 ? u.cell_y : std::min(sel_min_cy, u.cell_y);
    sel_max_cy = sel_n == 1 ? u.cell_y : std::max(sel_max_cy, u.cell_y);
  }
  probe.nums["sel_n"] = sel_n;
  probe.nums["sel_deck"] = sel_deck;
  probe.nums["sel_min_cy"] = sel_min_cy;
  probe.nums["sel_max_cy"] = sel_max_cy;
}

}  // namespace qv7engine

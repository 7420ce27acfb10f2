/*
 * Stores the selection as a growable array of flags whose position is the unit index, so ids come
 * out in ascending order without sorting. Setting a flag may lengthen the array and pruning
 * shortens it, so its length need not match the unit count.
 */
#include "engine/input/selection.h"

#include <algorithm>

#include "engine/input/unit_facts.h"
#include "engine/world/world.h"

namespace qv7engine {

void Selection::set(int index, bool on) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) >= flags_.size()) flags_.resize(static_cast<std::size_t>(index) + 1, 0);
  flags_[static_cast<std::size_t>(index)] = on ? 1 : 0;
}

void Selection::prune(const World& world) {
  const std::vector<Unit>& units = world.units();
  // Cutting first keeps units[i] in range in the loop below.
  if (flags_.size() > units.size()) flags_.resize(units.size());
  for (std::size_t i = 0; i < flags_.size(); ++i) {
    if (!flags_[i]) continue;
    const Unit& u = units[i];
    // A dying unit stays selected until its body is gone.
    if (input_unit_carried(u) || (!u.alive && u.death_clock < 0) || input_unit_spawned(u))
      flags_[i] = 0;
  }
}

std::vector<int> Selection::ids() const {
  std::vector<int> out;
  for (std::size_t i = 0; i < flags_.size(); ++i) {
    if (flags_[i]) out.push_back(static_cast<int>(i));
  }
  return out;
}

bool Selection::any() const {
  return std::any_of(flags_.begin(), flags_.end(), [](std::uint8_t f) { return f != 0; });
}

}  // namespace qv7engine

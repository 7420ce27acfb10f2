#pragma once
// The player's unit selection: one flag byte per unit index, pruned against the World every
// frame and before every input event so that nothing works on units that died or boarded.
#include <cstdint>
#include <vector>

namespace qv7engine {

class World;

class Selection {
 public:
  // A negative index does nothing; the flags grow to hold any other.
  void set(int index, bool on);
  // Cuts the flags to the unit count and clears carried, dead (not dying) and spawned units.
  void prune(const World& world);
  // The selected indices in ascending order.
  std::vector<int> ids() const;

  bool selected(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < flags_.size() && flags_[static_cast<std::size_t>(index)];
  }
  bool any() const;
  void clear() { flags_.clear(); }
  // Selects `index` alone.
  void only(int index) {
    flags_.clear();
    set(index, true);
  }
  std::size_t size() const { return flags_.size(); }
  const std::vector<std::uint8_t>& flags() const { return flags_; }

 private:
  std::vector<std::uint8_t> flags_;
};

}  // namespace qv7engine

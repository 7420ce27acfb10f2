// A set of names compared without regard to ASCII case, for lookups that must not scan a list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv7assets {

class NameSet {
 public:
  void insert(std::string_view name);
  bool contains(std::string_view name) const;

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t index = 0xffffffffu;
  };
  void grow();

  std::vector<std::string> names_;  // upper-cased
  std::vector<Slot> slots_;
};

}  // namespace qv7assets

/*
 * Turns an armour name into its class index by a linear scan of the fixed list.
 */
#include "engine/world/armor.h"

namespace qv7engine {

int armor_index(std::string_view name) {
  for (int i = 0; i < kArmorCount; ++i) {
    const std::string_view candidate = kArmorNames[i];
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      char c = name[k];
      // Only the input is lowered, so the listed names must stay lower case.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == candidate[k];
    }
    if (same) return i;
  }
  return 0;
}

}  // namespace qv7engine

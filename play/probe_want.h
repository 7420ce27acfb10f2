// The keys a frame reads of a probe when all it does is wait or test an until: a scene may then
// fill only the groups of keys that could answer one of them. A probe taken without a want is
// a whole one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv7play {

struct ProbeWant {
  std::vector<std::string> keys;

  // Whether some wanted key begins with one of the prefixes (an empty prefix begins every key).
  bool any_prefixed(const std::vector<std::string_view>& prefixes) const {
    for (const std::string& key : keys)
      for (const std::string_view prefix : prefixes)
        if (std::string_view(key).substr(0, prefix.size()) == prefix) return true;
    return false;
  }
};

}  // namespace qv7play

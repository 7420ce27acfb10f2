// What a scene publishes to a play script: its name, numbers and texts by key, the call-form
// key families whose unknown members read as 0, and named target rectangles in frame pixels.
#pragma once

#include <map>
#include <set>
#include <string>

namespace qv7play {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Probe {
 public:
  std::string name;
  std::map<std::string, double> nums;
  std::map<std::string, std::string> texts;
  std::set<std::string> families;
  std::map<std::string, Rect> targets;

  double num(const std::string& key) const {
    auto it = nums.find(key);
    return it == nums.end() ? 0.0 : it->second;
  }
  bool has_target(const std::string& key) const { return targets.count(key) != 0; }
};

}  // namespace qv7play

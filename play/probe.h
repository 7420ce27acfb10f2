// What a scene publishes to a play script: numbers and texts by key, the call-form key families
// whose unknown members read as 0, its name, named target rectangles in logical canvas pixels and
// the callbacks through which the driver finds, converts, places and cheats. A callback left
// empty means the scene does not offer it.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "play/probe_want.h"

namespace qv7play {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The part of a probe that expressions read and that the dump and the hash cover. A key should be
// in one map only; when it is in both, lookups find the number.
struct ProbeData {
  std::map<std::string, double> nums;
  std::map<std::string, std::string> texts;
  std::set<std::string> families;

  double num(const std::string& key) const {
    auto it = nums.find(key);
    return it == nums.end() ? 0.0 : it->second;
  }
};

struct Probe : ProbeData {
  std::string scene = "unknown";
  // The keys this probe is taken for; null for the whole probe. A scene that honours it fills
  // only the key groups that could answer one of them and says so in partial.
  const ProbeWant* want = nullptr;
  bool partial = false;
  std::map<std::string, Rect> targets;

  // World position in cells to a canvas point; false when it lies off the visible playfield.
  std::function<bool(double cx, double cy, int& sx, int& sy)> cell_to_screen;
  std::function<void(double cx, double cy)> center_on;
  std::function<bool(const std::string& selector, double& cx, double& cy)> find_unit;
  std::function<bool(const std::string& selector, double& cx, double& cy)> find_building;
  // Footprint of the named building: top-left cell and size in cells.
  std::function<bool(const std::string& selector, int& x, int& y, int& w, int& h)> building_cells;
  // A valid cell for the structure that is ready for placement.
  std::function<bool(int& cx, int& cy)> auto_place;
  std::function<bool(int cx, int cy, int& ox, int& oy)> auto_place_near;
  std::function<bool(const std::string& name, double& cx, double& cy)> find_point;
  // Runs a scene cheat given as words; returns its reply.
  std::function<std::string(const std::vector<std::string>& words)> cheat;

  bool has_target(const std::string& key) const { return targets.count(key) != 0; }
  // Whether a group writing keys with these prefixes is to be filled.
  bool wants(const std::vector<std::string_view>& prefixes) const {
    return want == nullptr || want->any_prefixed(prefixes);
  }
};

}  // namespace qv7play

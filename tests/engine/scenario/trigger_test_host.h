// A trigger host that answers from tables and records every world effect and visual request.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scenario/map_trigger_system.h"

namespace qv7engine::testing {

// Tests fill the public tables and then read back applied and presented. A house missing from
// houses answers 0 or false in the house queries built on that table, so a test lists just the
// houses it needs; a listed one starts with one building, one vehicle, one infantry and a factory.
struct TableTriggerHost : TriggerHost {
  struct House {
    int buildings = 1;
    int vehicles = 1;
    int infantry = 1;
    int naval = 0;
    int credits = 0;
    double power = 1.0;
    bool factory = true;
  };
  std::map<int, House> houses;  // the houses in the match
  std::vector<int> polled;      // house_instances; all houses in order when empty
  int player = 0;
  // Kept apart from House::buildings: adding a type count here does not change what
  // house_buildings returns, so a test that needs both must set both.
  std::map<std::pair<int, int>, int> building_types;  // (house, type) -> count
  std::map<std::string, int> technos;
  std::map<int, std::pair<int, int>> waypoints;
  // What apply returns. The effect is recorded before this is returned, so a refused effect still
  // shows up in applied.
  bool apply_result = true;
  std::string note;
  std::vector<TriggerEffect> applied;
  std::vector<VisualRequest> presented;

  bool house_exists(int house) const override { return houses.count(house) != 0; }
  std::vector<int> house_instances() const override {
    if (!polled.empty()) return polled;
    std::vector<int> all;
    for (const auto& [h, _] : houses) all.push_back(h);
    return all;
  }
  int player_house_type() const override { return player; }
  int house_buildings(int h) const override { return houses.count(h) ? houses.at(h).buildings : 0; }
  int house_vehicles(int h) const override { return houses.count(h) ? houses.at(h).vehicles : 0; }
  int house_infantry(int h) const override { return houses.count(h) ? houses.at(h).infantry : 0; }
  int house_naval_units(int h) const override { return houses.count(h) ? houses.at(h).naval : 0; }
  int house_building_type_count(int h, int type) const override {
    const auto it = building_types.find({h, type});
    return it == building_types.end() ? 0 : it->second;
  }
  int house_credits(int h) const override { return houses.count(h) ? houses.at(h).credits : 0; }
  double house_power_ratio(int h) const override { return houses.count(h) ? houses.at(h).power : 0.0; }
  bool house_has_factory(int h) const override { return houses.count(h) && houses.at(h).factory; }
  // An empty id asks for the total over the table. An id that is not listed gives -1, which
  // differs from a listed one with a count of 0.
  int techno_count(const std::string& id) const override {
    if (id.empty()) {
      int all = 0;
      for (const auto& [_, n] : technos) all += n;
      return all;
    }
    const auto it = technos.find(id);
    return it == technos.end() ? -1 : it->second;
  }
  // On an unknown waypoint x and y are left as the caller had them.
  bool waypoint_cell(int waypoint, int& x, int& y) const override {
    const auto it = waypoints.find(waypoint);
    if (it == waypoints.end()) return false;
    x = it->second.first;
    y = it->second.second;
    return true;
  }
  bool apply(const TriggerEffect& effect) override {
    applied.push_back(effect);
    return apply_result;
  }
  // Hands the note over and clears it in one step, so a second call returns an empty string until
  // a test sets a new note.
  std::string take_note() override { return std::exchange(note, std::string()); }
  void present(const VisualRequest& request) override { presented.push_back(request); }
};

}  // namespace qv7engine::testing

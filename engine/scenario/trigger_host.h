// The narrow window through which the trigger engine sees the world and acts on it. Houses are
// house-type indices of the map's trigger data; any int may arrive, and a house that is not in
// the match is answered with false, 0 or -1.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qv7engine {

// One fired action's world effect.
struct TriggerEffect {
  int kind = 0;  // the action id
  int house = -1;
  int trigger_house = -1;  // the firing trigger's own house when it takes part, else -1
  std::string team;
  int waypoint = -1;
  int value = 0;
  std::string text;
  std::string trigger_name;
  int trigger_index = -1;
  std::array<int, 4> params{};
};

// One fired action's request for the screen.
struct VisualRequest {
  int action = 0;
  int value = 0;
  int waypoint = -1;
  int house = -1;
  std::string team;
  std::string text;
};

class TriggerHost {
 public:
  virtual ~TriggerHost() = default;

  virtual bool house_exists(int house) const = 0;
  // The houses whose house-polled tags are visited, in this order.
  virtual std::vector<int> house_instances() const = 0;
  virtual int player_house_type() const = 0;
  virtual int house_buildings(int house) const = 0;
  // Naval units included.
  virtual int house_vehicles(int house) const = 0;
  virtual int house_infantry(int house) const = 0;
  virtual int house_naval_units(int /*house*/) const { return 0; }
  virtual int house_building_type_count(int house, int building_type) const = 0;
  virtual int house_credits(int house) const = 0;
  // Produced over used; below 1.0 is low power.
  virtual double house_power_ratio(int house) const = 0;
  virtual bool house_has_factory(int house) const = 0;
  virtual int house_destroyed_buildings(int /*house*/) const { return 0; }
  virtual int house_destroyed_units(int /*house*/) const { return 0; }
  virtual bool house_discovered(int /*house*/) const { return false; }
  // Kind 0 building, 1 vehicle, 2 infantry, 3 aircraft; -1 when nothing was built.
  virtual int house_last_built(int /*house*/, int /*kind*/) const { return -1; }
  // Live objects of that id over all houses, -1 for an unknown id; all live objects for "".
  virtual int techno_count(const std::string& type_id) const = 0;
  virtual bool team_left_map(const std::string& /*team_type*/) const { return false; }
  virtual bool waypoint_cell(int /*waypoint*/, int& /*x*/, int& /*y*/) const { return false; }
  virtual std::string infantry_type_id(int /*index*/) const { return {}; }
  // True when the effect did something.
  virtual bool apply(const TriggerEffect& effect) = 0;
  // A short note on the effect just applied; handed over once.
  virtual std::string take_note() { return {}; }
  virtual void present(const VisualRequest& /*request*/) {}
};

}  // namespace qv7engine

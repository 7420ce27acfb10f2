// The campaign's answer to the trigger engine: house, object, team and waypoint questions read
// from the World and the runtime's shadow records; visual requests and team notes handed over
// through the runtime. It keeps no state of its own.
#pragma once

#include <string>
#include <vector>

#include "engine/scenario/trigger_host.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

class CampaignRuntime::Host : public TriggerHost {
 public:
  explicit Host(CampaignRuntime& runtime) : runtime_(&runtime) {}

  bool house_exists(int house) const override;
  std::vector<int> house_instances() const override;
  int player_house_type() const override;
  int house_buildings(int house) const override;
  int house_vehicles(int house) const override;
  int house_infantry(int house) const override;
  int house_naval_units(int house) const override;
  int house_building_type_count(int house, int building_type) const override;
  int house_credits(int house) const override;
  double house_power_ratio(int house) const override;
  bool house_has_factory(int house) const override;
  int house_destroyed_buildings(int house) const override;
  int house_destroyed_units(int house) const override;
  bool house_discovered(int house) const override;
  int house_last_built(int house, int kind) const override;
  int techno_count(const std::string& type_id) const override;
  bool team_left_map(const std::string& team_type) const override;
  bool waypoint_cell(int waypoint, int& x, int& y) const override;
  std::string infantry_type_id(int index) const override;
  // Carried out by the runtime's apply.
  bool apply(const TriggerEffect& effect) override;
  std::string take_note() override;
  void present(const VisualRequest& request) override;

 private:
  // The first engine house playing the trigger house, or -1.
  int engine_house(int house) const;
  // Kind 0 vehicle, 1 infantry, 2 naval: the counted units of the engine house of that kind.
  int count_units(int house, int kind) const;

  CampaignRuntime* runtime_;
};

}  // namespace qv7engine

// Each house playing with a player economy builds by its own rules: the scene gathers them from
// its rosters, factory lists and real-play tables.
#include <string>

#include "game/rules/econ_rules.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

// The iterators select the vector's range constructor, so the values are copied one by one into
// the fixed-width type.
std::vector<std::int32_t> game_scene_econ_ints(const std::vector<int>& v) { return {v.begin(), v.end()}; }

}  // namespace

PlayerEconRules GameScene::make_econ_rules(int house) {
  EconRulesSources s;
  s.rules = &rules_;
  s.buildings = &building_assets_;
  s.infantry_anims = &unit_assets_.anims;
  if (house == local_house_) {
    s.units = player_roster_.types;
  } else {
    // The roster is looked up first and loaded only when the house has none yet, so building rules
    // for a new house can add to the scene's extra rosters.
    const UnitRoster* roster = nullptr;
    for (const auto& [slot, r] : extra_rosters_)
      if (slot == house) roster = &r;
    s.units = (roster ? *roster : load_extra_roster(house)).types;
  }
  // The first two entries share the list of building factories. The position in the array tells
  // the lists apart, so their order must not change.
  s.factory_types[0] = game_scene_econ_ints(building_factories_);
  s.factory_types[1] = game_scene_econ_ints(building_factories_);
  s.factory_types[2] = game_scene_econ_ints(infantry_factories_);
  s.factory_types[3] = game_scene_econ_ints(war_factories_);
  s.factory_types[4] = game_scene_econ_ints(naval_factories_);
  s.factory_types[5] = game_scene_econ_ints(air_factories_);
  s.real_play = rp_active_;
  s.base_normal = rp_base_normal_;
  s.build_off_ally = config_.build_off_ally;
  s.build_speed = build_speed_;
  s.low_power_mod = low_power_penalty_;
  s.multiple_factory = multiple_factory_;
  // The bounds test guards the slot access below: with two slots, house 2 has none. Such a house,
  // like every house in a campaign, gets own_allowed false and its country is left unset.
  const bool has_slot = house >= 0 && house < static_cast<int>(config_.slots.size());
  s.own_allowed = config_.campaign_map.empty() && has_slot;
  if (s.own_allowed) s.country = rp_player_country(rules_, config_.slots[std::size_t(house)]);
  s.tech_level = config_.tech_level;
  s.superweapons = config_.superweapons;
  s.shared_allowed = rp_buildable_;
  return make_player_econ_rules(s);
}

// The result is the number of houses in the world, not of those given rules: with eight houses and
// two player economies it is 8.
int GameScene::install_econ_rules() {
  const int houses = world_.house_count();
  for (int h = 0; h < houses; ++h)
    if (world_.player_economy(h)) world_.set_player_econ_rules(h, make_econ_rules(h));
  return houses;
}

}  // namespace qv7engine

// World effects of fired triggers on each side's first mission of the synthetic game folder,
// handed to the campaign runtime through its trigger host: a structure resolved from the
// folder's rules, a weapon strike numbered by those rules and a resize of the map's playfield.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_map_rules.h"
#include "game/campaign/campaign_host.h"
#include "game/rules/unit_resolve.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/terrain.h"

namespace campaign_effects_folder_test {

using qv7engine::CampaignRuntime;
using qv7engine::TriggerEffect;

// One side's first mission with its runtime over a plain World; waypoint 0 is (20, 20). Engine
// house 1, the enemy, plays trigger house 1.
struct EffectMission {
  // Members initialise in declaration order, and the order matters: the overlay needs the map, the
  // parsed rules need the overlay, the world needs its cells and the host needs the runtime.
  qv7assets::Ini map;
  qv7assets::Ini rules;
  qv7assets::Rules parsed;
  qv7assets::Ini art_ini;
  qv7assets::Art art = qv7assets::Art::load(art_ini);
  // An archive without entries, enough to satisfy the type tables' constructor.
  qv7assets::MixFile main = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  qv7engine::UnitAssets unit_assets;
  qv7engine::BuildingAssets building_assets;
  qv7assets::MapFile cells = qv7engine::testing::flat_map(64, 64);
  qv7engine::World world{cells};
  CampaignRuntime runtime;
  CampaignRuntime::Host host{runtime};

  // The runtime is given the addresses of this object's own world, rules and building tables, so
  // the object must stay where it was built: a copy's runtime would still point into the first
  // one.
  EffectMission(const std::string& folder, int side, const qv7assets::Ini& folder_rules)
      : map(qv7engine::camp::load_map_ini(folder, qv7gamedata::kFirstMissionNames[side])),
        rules(qv7engine::camp::overlay_map_rules(folder_rules, map)),
        parsed(qv7assets::Rules::load(rules)) {
    CampaignRuntime& r = runtime;
    r.world_ = &world;
    r.rules_ini_ = &rules;
    // The folder's rules without the map's overrides; the pointer set above leads to the overlaid
    // ones.
    r.base_rules_ = folder_rules;
    r.map_ini_ = map;
    r.building_assets_ = &building_assets;
    // Index 0 is the side being played and 1 its opponent, so side 1 gives Russians, then
    // Americans.
    r.house_names_ = {side == 0 ? "Americans" : "Russians", side == 0 ? "Russians" : "Americans"};
    r.house_type_of_ = {0, 1};
    r.last_built_.resize(2);
    // Has to come before the next line, which reaches into the tables created here to enter E1 by
    // hand.
    r.types_.emplace(folder, main, unit_assets, parsed, art, rules);
    r.types_->units["E1"] = {qv7engine::resolve_combat_unit(parsed, "E1").combat, true};
    cells.waypoints.push_back({0, 20, 20});
  }

  // Leave the waypoint at -1 for an effect that names no place, as the playfield test does.
  static TriggerEffect effect(int kind, int waypoint = -1) {
    TriggerEffect e;
    e.kind = kind;
    e.house = 1;
    e.waypoint = waypoint;
    return e;
  }
};

class CampaignEffectsFolder : public qv7gamedata::FolderSuite {
 protected:
  static qv7assets::Ini folder_rules() { return qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini"); }
};

// Each side gets a fresh mission, so a structure raised for one cannot satisfy the checks of the
// other.
TEST_F(CampaignEffectsFolder, AStructureOfTheFoldersRulesRisesAtTheWaypoint) {
  const qv7assets::Ini rules = folder_rules();
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    EffectMission m(folder(), side, rules);
    TriggerEffect e = EffectMission::effect(125, 0);
    // Lower case on purpose of the check below: the type found must still be named GAPOWR.
    e.text = "gapowr";
    ASSERT_TRUE(m.host.apply(e));
    const int b = m.world.building_at_cell(20, 20);
    ASSERT_GE(b, 0);
    const qv7engine::Building& raised = m.world.buildings_[static_cast<std::size_t>(b)];
    EXPECT_EQ(raised.house, 1);
    const qv7engine::BuildingTypeDef& type = m.building_assets.types[static_cast<std::size_t>(raised.type)];
    EXPECT_EQ(type.name, "GAPOWR");
    EXPECT_EQ(raised.strength, type.strength);
    // The raised structure's type number is looked up in the asset tables above, so the world's
    // own type list must not differ from them in length.
    EXPECT_EQ(m.world.building_types().size(), m.building_assets.types.size());
  }
}

TEST_F(CampaignEffectsFolder, AWeaponStrikeHitsWithTheRulesDamageAndShowsItsWarhead) {
  EffectMission m(folder(), 0, folder_rules());
  const std::string weapon = m.runtime.qv7_weapon_by_index(0);
  ASSERT_FALSE(weapon.empty());
  // The expected damage is read from the rules instead of being written here. A missing or
  // non-numeric entry comes out as 0, which the later assertion rejects, since such a strike could
  // not prove a loss of health.
  const int damage = std::atoi(qv7engine::camp::trim_comment(m.rules.get(weapon, "Damage", "0")).c_str());
  // The target stands on waypoint 0's cell and belongs to house 1, the same house the effect
  // carries, so the test also needs the strike to hurt that house's own unit.
  const int k = m.runtime.place_unit("E1", 1, 20, 20, 0, "", "", false, -1, -1, -1);
  ASSERT_GE(k, 0);
  // Taken as a plain number before the strike, which changes the unit in place.
  const int health = m.world.units_[static_cast<std::size_t>(k)].strength;
  ASSERT_TRUE(m.host.apply(EffectMission::effect(42, 0)));
  ASSERT_GT(damage, 0) << weapon;
  EXPECT_LT(m.world.units_[static_cast<std::size_t>(k)].strength, health);
  ASSERT_EQ(m.runtime.visuals_.size(), 1u);
  EXPECT_EQ(m.runtime.visuals_[0].value, damage);
  EXPECT_EQ(m.runtime.visuals_[0].text, qv7engine::camp::trim_comment(m.rules.get(weapon, "Warhead", "")));
}

TEST_F(CampaignEffectsFolder, TheMapsPlayfieldTakesTheTriggersArea) {
  EffectMission m(folder(), 1, folder_rules());
  TriggerEffect e = EffectMission::effect(40);
  // The third value is the new local width, 50. The full map width has to stay at kMapSize, so
  // only the playable part shrinks.
  e.params = {5, 6, 50, 40};
  ASSERT_TRUE(m.host.apply(e));
  EXPECT_EQ(m.host.take_note(), "[local 5,6,50,40]");
  EXPECT_EQ(m.runtime.local_size_.width, qv7gamedata::kMapSize);
  EXPECT_EQ(m.runtime.local_size_.local_width, 50);
  EXPECT_EQ(m.runtime.playfield_changes_, 1);
}

}  // namespace campaign_effects_folder_test

// The in-game scene's free functions: the local slot of a set-up, the bare entry names a set-up
// from elsewhere may carry, and the state hash.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "game/scene/game_scene.h"

namespace game_scene_setup_test {

using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

// Puts the hand-over values back after each case.
struct SetupScope {
  ~SetupScope() {
    qv7engine::g_net_local_house = -1;
    qv7engine::g_debug_local_house = -1;
  }
};

SkirmishConfig setup_of_three() {
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "", -1, true, false, 1}, SkirmishSlot{1, 1, "", -1, true, true, 1},
               SkirmishSlot{0, 2, "", -1, false, false, 1}};
  return cfg;
}

TEST(GameSceneSetup, LocalSlotTable) {
  SetupScope scope;
  const struct {
    int net;
    int debug;
    bool campaign;
    int want;
  } cases[] = {
      {-1, -1, false, 0},
      {-1, 1, false, 0},   // a computer slot: the first slot
      {-1, 2, false, 0},   // a slot not in play
      {-1, 5, false, 0},   // outside the list
      {2, 1, false, 2},    // the network's local house wins
      {3, -1, false, 0},   // outside the list
      {1, 1, true, 0},     // a campaign is always slot 0
  };
  for (const auto& c : cases) {
    SkirmishConfig cfg = setup_of_three();
    if (c.campaign) cfg.campaign_map = "all01umd.map";
    qv7engine::g_net_local_house = c.net;
    qv7engine::g_debug_local_house = c.debug;
    EXPECT_EQ(qv7engine::local_slot_of(cfg), c.want) << c.net << " " << c.debug << " " << c.campaign;
  }
  SkirmishConfig human = setup_of_three();
  human.slots[1].computer = false;
  qv7engine::g_net_local_house = -1;
  qv7engine::g_debug_local_house = 1;
  EXPECT_EQ(qv7engine::local_slot_of(human), 1);
  EXPECT_EQ(qv7engine::local_slot_of(SkirmishConfig{}), 0);
}

TEST(GameSceneSetup, NamesFromElsewhereAreEntriesNotPaths) {
  const struct {
    std::string name;
    bool ok;
  } cases[] = {{"", true},           {"mapsmd03", true}, {"tour.map", true},    {"../qv7.mix", false},
               {"maps/tour.map", false}, {"..", false},    {"C:tour.map", false}, {"a\\b", false},
               {std::string("a\0b", 3), false}};
  for (const auto& c : cases) {
    for (int field = 0; field < 4; ++field) {
      SkirmishConfig cfg;
      std::string* target[] = {&cfg.map_name, &cfg.map_file, &cfg.mode_rules_file, &cfg.campaign_map};
      *target[field] = c.name;
      EXPECT_EQ(qv7engine::setup_names_are_entries(cfg), c.ok) << c.name << " in field " << field;
    }
  }
}

TEST(GameSceneSetup, StateHashRunsOverEveryBlobInOrder) {
  using Blobs = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
  EXPECT_EQ(qv7engine::scene_state_hash({}), qv7engine::kSceneStateHashStart);
  const Blobs ab{{"world", {1, 2}}, {"scene", {3}}};
  const Blobs joined{{"world", {1, 2, 3}}};
  const Blobs swapped{{"scene", {3}}, {"world", {1, 2}}};
  // The names do not count, only the bytes in their order.
  EXPECT_EQ(qv7engine::scene_state_hash(ab), qv7engine::scene_state_hash(joined));
  EXPECT_NE(qv7engine::scene_state_hash(ab), qv7engine::scene_state_hash(swapped));
  std::uint64_t h = qv7engine::kSceneStateHashStart;
  for (const std::uint8_t b : {1, 2, 3}) {
    h ^= b;
    h *= 0x100000001B3ull;
  }
  EXPECT_EQ(qv7engine::scene_state_hash(ab), h);
}

}  // namespace game_scene_setup_test

// The trigger state section: its layout and round trip.
#include <gtest/gtest.h>

#include "engine/save/sync_hash.h"
#include "engine/save/trigger_section.h"

namespace trigger_section_test {

using qv7engine::MapTriggerSystem;
using qv7engine::save::Bytes;

MapTriggerSystem running_triggers() {
  MapTriggerSystem t;
  t.difficulty = 2;
  t.rand_state = 0xDEADBEEFu;
  t.frame = 300;
  t.globals[3] = 1;
  t.locals[99] = 1;
  t.mission_timer_start = -1;
  t.mission_timer_length = 900;
  MapTriggerSystem::Tag tag;
  tag.type = 4;
  tag.trigs.resize(2);
  tag.trigs[1].fired = true;
  tag.trigs[1].occurred = 5;
  tag.attach_count = 3;
  t.tags = {tag, MapTriggerSystem::Tag{}};
  t.tag_instance = {-1, 0, 1};
  t.house_instances = {{0}, {}, {1, 0}};
  t.house_flags = {0xFFFFFFFFu, 1};
  t.log = {"trigger a fired", "action 7 ran"};
  t.firings = 4;
  t.firing_trigger = "a";
  t.timer_text = "Reinforcements";
  return t;
}

TEST(TriggerSection, AStateSurvivesSaveAndLoad) {
  const MapTriggerSystem t = running_triggers();
  MapTriggerSystem back;
  ASSERT_TRUE(qv7engine::save::load_triggers(back, qv7engine::save::save_triggers(t)));
  EXPECT_EQ(back, t);
  EXPECT_EQ(back.mission_timer_start, -1);
  EXPECT_EQ(back.log, t.log);
}

TEST(TriggerSection, ATagTakes27BytesAnd42PerTrigger) {
  MapTriggerSystem empty;
  empty.tags.clear();
  MapTriggerSystem one = empty;
  one.tags.resize(1);
  one.tags[0].trigs.resize(2);
  EXPECT_EQ(qv7engine::save::save_triggers(one).size() - qv7engine::save::save_triggers(empty).size(),
            27u + 2u * 42u);
}

TEST(TriggerSection, AHouseFlagWordIsZeroExtended) {
  MapTriggerSystem t;
  t.house_flags = {0xFFFFFFFFu};
  const Bytes bytes = qv7engine::save::save_triggers(t);
  const Bytes word{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), word.begin(), word.end()), bytes.end());
  MapTriggerSystem back;
  ASSERT_TRUE(qv7engine::save::load_triggers(back, bytes));
  EXPECT_EQ(back.house_flags[0], 0xFFFFFFFFu);
}

TEST(TriggerSection, ACutOrLongerSectionDoesNotLoad) {
  const Bytes good = qv7engine::save::save_triggers(running_triggers());
  for (std::size_t n = 0; n < good.size(); ++n) {
    MapTriggerSystem t;
    EXPECT_FALSE(qv7engine::save::load_triggers(t, Bytes(good.begin(), good.begin() + static_cast<long>(n))));
  }
  Bytes longer = good;
  longer.push_back(0);
  MapTriggerSystem t;
  EXPECT_FALSE(qv7engine::save::load_triggers(t, longer));
}

}  // namespace trigger_section_test

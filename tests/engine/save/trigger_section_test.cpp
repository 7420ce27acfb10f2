// The trigger state section: its layout, its round trip, and the indices a loaded state must
// fit before the engine built for the map uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/save/sync_hash.h"
#include "engine/save/trigger_section.h"

namespace trigger_section_test {

using qv7engine::MapTriggerData;
using qv7engine::MapTriggerSystem;
using qv7engine::save::Bytes;

// Three tags over two triggers with three events, three houses.
MapTriggerData section_map() {
  // These counts are the limits the loader holds a state to: tag types 0 to 2, triggers 0 and 1,
  // three houses, and three event slots, two for the first trigger and one for the second.
  MapTriggerData d;
  d.house_types = {"Americans", "Russians", "Neutral"};
  d.triggers.resize(2);
  d.triggers[0].name = "t0";
  d.triggers[0].events.resize(2);
  d.triggers[1].name = "t1";
  d.triggers[1].events.resize(1);
  d.tags = {{"g0", 0, 0}, {"g1", 2, 1}, {"g2", 0, -1}};
  return d;
}

const MapTriggerData& map() {
  // Built on the first call and shared from then on, so all the systems in these tests refer to
  // one unchanging map.
  static const MapTriggerData d = section_map();
  return d;
}

// A state that fits the map in full, with few members left at rest. The refusal cases below spoil
// one thing in it at a time, so it must stay loadable itself.
MapTriggerSystem running_triggers() {
  MapTriggerSystem t{map(), 2, 0xDEADBEEFu};
  t.frame_ = 300;
  t.globals_[3] = 1;
  t.locals_[99] = 1;
  // A start of -1 is accepted, while a frame of -1 is refused below.
  t.timer_start_ = -1;
  t.timer_length_ = 900;
  MapTriggerSystem::Tag tag;
  tag.type = 1;
  tag.trigs.resize(2);
  tag.trigs[0].trigger = 1;
  tag.trigs[1].trigger = 0;
  tag.trigs[1].done = true;
  tag.trigs[1].latched = 5;
  tag.objects = 3;
  MapTriggerSystem::Tag other;
  other.type = 0;
  t.instances_ = {tag, other};
  // One entry per tag of the map, holding an index into instances_ or -1 for none. It mirrors the
  // types above: tag 0 is instance 1, tag 1 is instance 0, and tag 2 has no instance.
  t.instance_of_ = {1, 0, -1};
  t.logic_tags_ = {1};
  t.house_tags_ = {{0}, {}, {1, 0}};
  t.house_flags_ = {0xFFFFFFFFu, 1, 0};
  t.event_house_ = {2, -1, 0};
  t.log_ = {"trigger a fired", "action 7 ran"};
  t.fires_ = 4;
  t.current_trigger_ = "a";
  t.timer_text_ = "Reinforcements";
  return t;
}

TEST(TriggerSection, AStateSurvivesSaveAndLoad) {
  const MapTriggerSystem t = running_triggers();
  // Built with other arguments than the saved state, so a value the load left alone could show up
  // in the comparison.
  MapTriggerSystem back{map(), 0, 1};
  ASSERT_TRUE(qv7engine::save::load_triggers(back, qv7engine::save::save_triggers(t)));
  EXPECT_EQ(back, t);
  EXPECT_EQ(back.timer_start_, -1);
  EXPECT_EQ(back.state_hash(), t.state_hash());
}

TEST(TriggerSection, ATagTakes27BytesAnd42PerTrigger) {
  const MapTriggerSystem empty{map(), 1, 0};
  MapTriggerSystem one = empty;
  one.instances_.resize(1);
  one.instances_[0].trigs.resize(2);
  // Subtracting the empty state's size cancels everything but the new tag: 27 + 84 = 111 bytes.
  EXPECT_EQ(qv7engine::save::save_triggers(one).size() - qv7engine::save::save_triggers(empty).size(),
            27u + 2u * 42u);
}

TEST(TriggerSection, AHouseFlagWordIsZeroExtended) {
  MapTriggerSystem t{map(), 1, 0};
  t.house_flags_ = {0xFFFFFFFFu, 0, 0};
  const Bytes bytes = qv7engine::save::save_triggers(t);
  const Bytes word{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), word.begin(), word.end()), bytes.end());
  MapTriggerSystem back{map(), 1, 0};
  ASSERT_TRUE(qv7engine::save::load_triggers(back, bytes));
  // Bit 31 is set in this word, the case where sign and zero extension differ.
  EXPECT_EQ(back.house_flags_[0], 0xFFFFFFFFu);
}

TEST(TriggerSection, ACutOrLongerSectionDoesNotLoad) {
  const Bytes good = qv7engine::save::save_triggers(running_triggers());
  // The cuts include the empty section and those that fall exactly between two members; a loader
  // that filled the rest with defaults would pass some of them.
  for (std::size_t n = 0; n < good.size(); ++n) {
    MapTriggerSystem t{map(), 1, 0};
    EXPECT_FALSE(qv7engine::save::load_triggers(t, Bytes(good.begin(), good.begin() + static_cast<long>(n))));
  }
  Bytes longer = good;
  // The loader has to use up the section exactly, so even a single spare zero is refused.
  longer.push_back(0);
  MapTriggerSystem t{map(), 1, 0};
  EXPECT_FALSE(qv7engine::save::load_triggers(t, longer));
}

// Each index a saved state holds is checked against the map before the engine follows it; a
// refused section leaves the engine as it was.
TEST(TriggerSection, AnIndexOutsideTheMapRefusesTheSection) {
  // With two instances, 2 is the first index past the end, and the logic, map and house lists do
  // not accept -1 as instance_of_ does. Lists sized by the map are refused when one entry too long
  // or too short. The timer cases start at frame 301 while the state stands at 300. Give a newly
  // saved index its own row here.
  const struct {
    const char* what;
    std::function<void(MapTriggerSystem&)> spoil;
  } cases[] = {
      {"tag type", [](MapTriggerSystem& t) { t.instances_[0].type = 3; }},
      {"trigger", [](MapTriggerSystem& t) { t.instances_[0].trigs[0].trigger = 2; }},
      {"negative trigger", [](MapTriggerSystem& t) { t.instances_[0].trigs[0].trigger = -1; }},
      {"instance of a tag", [](MapTriggerSystem& t) { t.instance_of_[2] = 2; }},
      {"one tag too many", [](MapTriggerSystem& t) { t.instance_of_.push_back(-1); }},
      {"logic list", [](MapTriggerSystem& t) { t.logic_tags_.push_back(5); }},
      {"map list", [](MapTriggerSystem& t) { t.map_tags_.push_back(-1); }},
      {"house list", [](MapTriggerSystem& t) { t.house_tags_[2].push_back(2); }},
      {"house count", [](MapTriggerSystem& t) { t.house_tags_.emplace_back(); }},
      {"house flags", [](MapTriggerSystem& t) { t.house_flags_.pop_back(); }},
      {"event slots", [](MapTriggerSystem& t) { t.event_house_.push_back(-1); }},
      {"event base", [](MapTriggerSystem& t) { t.event_base_[1] = 1; }},
      {"globals", [](MapTriggerSystem& t) { t.globals_.pop_back(); }},
      {"difficulty", [](MapTriggerSystem& t) { t.difficulty_ = 3; }},
      {"negative frame", [](MapTriggerSystem& t) { t.frame_ = -1; }},
      {"frame near wrapping", [](MapTriggerSystem& t) { t.frame_ = INT32_MAX; }},
      {"mission timer after the frame", [](MapTriggerSystem& t) { t.timer_start_ = t.frame_ + 1; }},
      {"state timer after the frame", [](MapTriggerSystem& t) { t.instances_[0].trigs[1].timer_start = t.frame_ + 1; }},
  };
  for (const auto& c : cases) {
    MapTriggerSystem bad = running_triggers();
    c.spoil(bad);
    MapTriggerSystem t{map(), 1, 7};
    // The target differs from the state being loaded, so the comparison shows that a refusal
    // happens before anything is stored in it.
    const MapTriggerSystem before = t;
    EXPECT_FALSE(qv7engine::save::load_triggers(t, qv7engine::save::save_triggers(bad))) << c.what;
    EXPECT_EQ(t, before) << c.what;
  }
}

}  // namespace trigger_section_test

/*
 * Checks how the INI text of a map becomes a MapTriggerData. The parse tests feed literal text
 * through the parse() helper, which supplies fixed house and building lists, and compare the
 * fields of the result; the catalog tests call the lookup functions directly. Triggers, tags,
 * teams and houses are referred to by index, with -1 for none, so many expectations pin the order
 * in which names are first met. A trigger or tag named before its own line, or without one, still
 * takes an index as a placeholder.
 */
#include "engine/scenario/map_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace map_trigger_parse_test {

using qv7engine::MapAction;
using qv7engine::MapCellTag;
using qv7engine::MapEvent;
using qv7engine::MapTriggerData;
using qv7engine::parse_map_triggers;

const std::vector<std::string> kHouses = {"Americans", "Russians", "Neutral"};
const std::vector<std::string> kBuildings = {"GAPOWR", "NAPOWR"};

MapTriggerData parse(const char* text) {
  return parse_map_triggers(qv7assets::Ini::parse(text), kHouses, kBuildings);
}

// With A as 0, two letters give (first + 1) * 26 + second: "ba" is 2 * 26 + 0 = 52. Reading stops
// at a non-letter, so "A1" is 0, and after two letters, so "ABC" counts as "AB", 27. Without a
// leading letter the result is -1.
TEST(MapTriggerCatalog, WaypointLetters) {
  const struct {
    const char* letters;
    int number;
  } cases[] = {{"", -1}, {"a", 0}, {"Z", 25}, {"AA", 26}, {"ba", 52}, {"ZZ", 701},
               {"A1", 0}, {"1A", -1}, {"ABC", 27}};
  for (const auto& c : cases) EXPECT_EQ(qv7engine::map_waypoint_letters(c.letters), c.number) << c.letters;
}

TEST(MapTriggerCatalog, ActionLabels) {
  int labelled = 0;
  for (int id = -5; id < 300; ++id) labelled += std::string(qv7engine::action_label(id)) != "?";
  EXPECT_EQ(labelled, 67);
  for (int id : {8, -1, 132}) EXPECT_STREQ(qv7engine::action_label(id), "?") << id;
  EXPECT_STREQ(qv7engine::action_label(131), "FlashBuildingsOfType");
  EXPECT_STREQ(qv7engine::action_label(22), "ForceTrigger");
}

TEST(MapTriggerCatalog, LookupsIgnoreCaseAndEmptyFindsOnlyEmpty) {
  MapTriggerData d;
  // The empty name is a real entry here, so looking it up must give its own index 1 and never a
  // match on Tag01.
  d.tags = {{"Tag01", 0, -1}, {"", 0, -1}};
  EXPECT_EQ(d.find_tag("TAG01"), 0);
  EXPECT_EQ(d.find_tag(""), 1);
  EXPECT_EQ(d.find_tag("tag0"), -1);
  d.house_types = kHouses;
  EXPECT_EQ(d.find_house_type("russians"), 1);
}

TEST(MapTriggerParse, NameListsKeepCallerOrderThenMapAdditions) {
  // Names that match a caller's entry apart from case add nothing; new ones go on the end, so the
  // caller's indices stay valid. Among repeated team names the first spelling is kept.
  const MapTriggerData d = parse(
      "[Countries]\n1=russians\n2=Ostland\n[BuildingTypes]\n1=NEWBLD\n2=gapowr\n"
      "[TeamTypes]\n1=T1\n2=t1\n3=T2\n");
  EXPECT_EQ(d.house_types, (std::vector<std::string>{"Americans", "Russians", "Neutral", "Ostland"}));
  EXPECT_EQ(d.building_types, (std::vector<std::string>{"GAPOWR", "NAPOWR", "NEWBLD"}));
  EXPECT_EQ(d.teams, (std::vector<std::string>{"T1", "T2"}));
  EXPECT_EQ(d.variable_init.size(), 100u);
}

TEST(MapTriggerParse, TriggerLineFields) {
  const MapTriggerData d = parse(
      "[Triggers]\n"
      "01=Russians,02,First trigger,0,1,0,1,0\n"
      "02=<none>,<none>,Second,1,1,1,1,0\n"
      "03=Nobody,none,Short\n"
      "04=none,,,0,1,1,1\n");
  ASSERT_EQ(d.triggers.size(), 5u);
  EXPECT_EQ(d.triggers[0].house, 1);
  EXPECT_EQ(d.triggers[0].linked, 1);
  EXPECT_EQ(d.triggers[0].display_name, "First trigger");
  EXPECT_TRUE(d.triggers[0].enabled);
  EXPECT_EQ(d.triggers[0].difficulty, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(d.triggers[1].house, 0);  // "<none>" names the first house
  EXPECT_EQ(d.triggers[1].linked, -1);
  EXPECT_FALSE(d.triggers[1].enabled);
  EXPECT_EQ(d.triggers[2].house, -1);
  EXPECT_FALSE(d.triggers[2].enabled);  // fewer than four fields
  EXPECT_EQ(d.triggers[2].difficulty, (std::array<bool, 3>{false, false, false}));
  // "none" is looked up as a house name; the empty fields shift "0" into the linked place.
  EXPECT_EQ(d.triggers[3].house, -1);
  EXPECT_EQ(d.triggers[3].linked, 4);
  EXPECT_EQ(d.triggers[4].name, "0");
  EXPECT_FALSE(d.triggers[4].defined);
}

TEST(MapTriggerParse, LinkedTriggerBeforeItsLineIsAPlaceholderThenFilledIn) {
  const MapTriggerData d = parse("[Triggers]\nA=Americans,B,a,0,1,1,1,0\n");
  ASSERT_EQ(d.triggers.size(), 2u);
  EXPECT_EQ(d.triggers[1].name, "B");
  EXPECT_FALSE(d.triggers[1].defined);
  EXPECT_TRUE(d.triggers[1].enabled);
  EXPECT_EQ(d.triggers[1].difficulty, (std::array<bool, 3>{true, true, true}));
  // B's own line fills the entry that A's link made, in place, so the index 1 held by A stays
  // right.
  const MapTriggerData later = parse("[Triggers]\nA=Americans,B,a,0,1,1,1,0\nB=Russians,A,b,1,0,0,0,0\n");
  ASSERT_EQ(later.triggers.size(), 2u);
  EXPECT_TRUE(later.triggers[1].defined);
  EXPECT_EQ(later.triggers[1].house, 1);
  EXPECT_EQ(later.triggers[1].linked, 0);
}

TEST(MapTriggerParse, EventsReverseAndPadShortLines) {
  // Events are stored back to front, so 13, first in the text, ends up last. Kind 2 takes a fourth
  // field as text, while kind 1 reads its third field as text and leaves the value 0. B claims two
  // events but has fields for one; the zero-filled second therefore comes first.
  const MapTriggerData d = parse(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\nB=Americans,<none>,b,0,1,1,1,0\n"
      "C=Americans,<none>,c,0,1,1,1,0\n"
      "[Events]\nA=3,13,0,30,1,2,5,Houses,36,1,Hello\nB=2,13,0,30\nC=0,13,0,30\n");
  EXPECT_EQ(d.triggers[0].events,
            (std::vector<MapEvent>{{36, 0, "Hello"}, {1, 5, "Houses"}, {13, 30, ""}}));
  EXPECT_EQ(d.triggers[1].events, (std::vector<MapEvent>{{0, 0, ""}, {13, 30, ""}}));
  EXPECT_TRUE(d.triggers[2].events.empty());
}

TEST(MapTriggerParse, EventAndActionCountsFarAboveTheFieldsStayBounded) {
  // The list sizes must follow the fields present, not the claimed count. Event 13 is last because
  // events are reversed; actions keep map order, so id 1 is first.
  const MapTriggerData d = parse(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n"
      "[Events]\nA=2000000000,13,0,30\n[Actions]\nA=2000000000,1,0,0,0,0,0,0,A\n");
  EXPECT_LE(d.triggers[0].events.size(), 3u);
  EXPECT_EQ(d.triggers[0].events.back(), (MapEvent{13, 30, ""}));
  EXPECT_LE(d.triggers[0].actions.size(), 8u);
  EXPECT_EQ(d.triggers[0].actions.front().id, 1);
}

TEST(MapTriggerParse, ActionShapesByParameterKind) {
  // An action takes eight fields: id, kind, parameter, four numbers and a final field. The kind
  // decides how the parameter is read (1 team, 2 trigger, 3 tag, 4 text) and whether the final
  // field is a waypoint in letters or a value.
  const MapTriggerData d = parse(
      "[TeamTypes]\n1=TeamA\n2=TeamB\n"
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n"
      "[Actions]\nA=9,"
      "4,1,TeamB,0,0,0,0,C,"         // team by name, waypoint C
      "4,5,1,0,0,0,0,7,"             // team by short number, final field a value
      "22,2,Later,0,0,0,0,A,"        // trigger by name: a placeholder
      "70,3,NewTag,0,0,0,0,B,"       // tag by name: appended
      "11,4, Some text ,0,0,0,0,1A," // trimmed text, a waypoint not starting with a letter
      "103,9,ABCDEFGHIJKLMNOPQRSTUVWXYZ,0,0,0,0,12,"
      "28,11,5,1,2,3,4,ZZ,"
      "4,1,<none>,0,0,0,0,A,"
      "4,1,-1,0,0,0,0,A\n");
  const std::vector<MapAction>& a = d.triggers[0].actions;
  ASSERT_EQ(a.size(), 9u);
  EXPECT_EQ(a[0].team, 1);
  EXPECT_EQ(a[0].text, "TeamB");
  EXPECT_EQ(a[0].waypoint, 2);
  EXPECT_EQ(a[1].team, 1);
  EXPECT_EQ(a[1].value, 7);
  EXPECT_EQ(a[1].waypoint, -1);
  EXPECT_EQ(a[2].trigger, 1);
  EXPECT_EQ(d.triggers[1].name, "Later");
  EXPECT_FALSE(d.triggers[1].defined);
  EXPECT_EQ(a[3].tag, 0);
  EXPECT_EQ(d.tags[0].name, "NewTag");
  EXPECT_EQ(a[4].text, "Some text");
  EXPECT_EQ(a[4].waypoint, -1);
  EXPECT_EQ(a[5].text, "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(a[5].value, 12);
  EXPECT_EQ(a[6].value, 5);
  EXPECT_EQ(a[6].params, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(a[6].waypoint, -1);  // kind 11 ignores the final field
  EXPECT_EQ(a[7].team, -1);
  EXPECT_EQ(a[8].team, -1);
}

TEST(MapTriggerParse, TagOrderAndFields) {
  // Tags are numbered by first mention: team sections, actions, [Tags], then [CellTags]. ActTag
  // already has index 1 when its own line supplies its persistence and trigger.
  const MapTriggerData d = parse(
      "[TeamTypes]\n1=TeamA\n[TeamA]\nTag=TeamTag\n"
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n"
      "[Actions]\nA=1,70,3,ActTag,0,0,0,0,A\n"
      "[Tags]\nActTag=1,name,A\nOther=2,,A\nThird=0,x,Missing\n"
      "[CellTags]\n12345=CellOnly\n12345=Loser\n7=Other\n");
  ASSERT_EQ(d.tags.size(), 6u);
  EXPECT_EQ(d.tags[0].name, "TeamTag");
  EXPECT_EQ(d.tags[1].name, "ActTag");
  EXPECT_EQ(d.tags[1].persistence, 1);
  EXPECT_EQ(d.tags[1].trigger, 0);
  EXPECT_EQ(d.tags[2].trigger, -1);  // the empty field shifts the trigger into the name's place
  EXPECT_EQ(d.tags[3].trigger, d.find_trigger("Missing"));
  EXPECT_EQ(d.tags[4].name, "CellOnly");
  EXPECT_EQ(d.tags[5].name, "Loser");
  // A cell key is y * 1000 + x, so 12345 is x 345, y 12. The first tag on a cell holds it, yet
  // Loser still gets a tag entry.
  EXPECT_EQ(d.cell_tags, (std::vector<MapCellTag>{{345, 12, 4}, {7, 0, 2}}));
}

TEST(MapTriggerParse, Variables) {
  // A nonzero value such as 7 is stored as 1. Keys 100 and -1 are out of range and set nothing,
  // but they still use up places among the hundred entries read.
  std::string text = "[VariableNames]\n0=Zero,1\n1=,1\n2=Two,1\n2=Two,0\n100=Out,1\n-1=Neg,1\n5=Five,7\n";
  for (int i = 6; i < 110; ++i) text += std::to_string(i) + "=V,1\n";
  const MapTriggerData d = parse(text.c_str());
  EXPECT_EQ(d.variable_init[0], 1);
  EXPECT_EQ(d.variable_init[1], 0);  // a lone field is the name
  EXPECT_EQ(d.variable_init[2], 0);  // a later entry overrides
  EXPECT_EQ(d.variable_init[5], 1);
  // Seven entries come before key 6, so keys 6 to 98 are the first hundred; 99 is past them.
  EXPECT_EQ(d.variable_init[98], 1);
  EXPECT_EQ(d.variable_init[99], 0);
}

TEST(MapTriggerParse, LeadingBlankIsKeptInNames) {
  // Trimming the blank would bind the tag to trigger 0 instead of a new placeholder at index 1.
  const MapTriggerData d = parse("[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Tags]\nT=0,x, A\n");
  ASSERT_EQ(d.triggers.size(), 2u);
  EXPECT_EQ(d.triggers[1].name, " A");
  EXPECT_EQ(d.tags[0].trigger, 1);
}

TEST(MapTriggerParse, ParsingTwiceGivesEqualData) {
  const char* text = "[Triggers]\nA=Americans,B,a,0,1,1,1,0\n[Events]\nA=1,13,0,30\n[Tags]\nT=0,x,A\n";
  EXPECT_EQ(parse(text), parse(text));
}

}  // namespace map_trigger_parse_test

/*
 * Checks the reading of team and trigger data from ini text, from whole documents down to the
 * helpers for waypoint letters, comma splitting and comparators. Most tests go through read, which
 * loads task forces, scripts and team types and then adds the triggers to the same AimdData.
 * unit_of and building_of play the part of the game's type lists and answer -1 for a name they
 * refuse. Unusable entries are expected to drop out while their neighbours survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/ini.h"
#include "engine/ai/aimd_parse.h"

namespace {

using qv7assets::Ini;
using qv7engine::AimdData;
using qv7engine::TriggerComparator;

// Units E1, E2, MTNK are roster entries 0, 1, 2; buildings GAPOWR and GAREFN are 0 and 1, and
// GATECH is a building the resolver refuses.
std::int32_t unit_of(const std::string& name) {
  if (name == "E1") return 0;
  if (name == "E2") return 1;
  if (name == "MTNK") return 2;
  return -1;
}

std::int32_t building_of(const std::string& name) {
  if (name == "GAPOWR") return 0;
  if (name == "GAREFN") return 1;
  return -1;
}

AimdData read(const std::string& text) {
  const Ini ini = Ini::parse(text);
  // Team types have to be loaded first, since parse_ai_triggers turns the team names in its lines
  // into indexes into d.
  AimdData d = qv7engine::parse_aimd(ini, unit_of);
  qv7engine::parse_ai_triggers(ini, d, unit_of, building_of);
  return d;
}

// A comparator is 64 hex digits: 8 for the count, 8 for the operator and these 48. The constant
// must stand above kAtLeastFive, which is built from it at start-up.
const std::string kZeros48(48, '0');
const std::string kAtLeastFive = "05000000" "03000000" + kZeros48;

// A document with one usable task force, script and team type, and trigger lines appended.
std::string with_triggers(const std::string& lines, const std::string& enable = "") {
  return "[TaskForces]\n0=TF1\n[TF1]\n0=1,E1\n[ScriptTypes]\n0=SC1\n[SC1]\n0=0,1\n"
         "[TeamTypes]\n0=TT1\n[TT1]\nTaskForce=TF1\nScript=SC1\n[AITriggerTypes]\n" +
         lines + (enable.empty() ? "" : "[AITriggerTypesEnable]\n" + enable);
}

std::string trigger_line(const std::string& key, const std::string& object, const std::string& comparator,
                         const std::string& tail = ",TT1,1,1,1") {
  // With the default tail the line has 18 fields: 14 up to the tail, then the second team and
  // three difficulty flags. The blank after 50.000000 checks that a number may have trailing
  // space.
  return key + "=Name,TT1,<all>,3,1," + object + "," + comparator + ",50.000000 ,10,100,1,0,2,0" + tail + "\n";
}

TEST(AimdParse, EmptyDocumentGivesEmptyLists) {
  const AimdData d = read("");
  EXPECT_TRUE(d.task_forces.empty() && d.script_types.empty() && d.team_types.empty() &&
              d.ai_trigger_types.empty());
}

TEST(AimdParse, TaskForcesDroppedWholeOrKeptInFileOrder) {
  // ZERO goes because one member has a count of 0, BLANK because the space keeps its unit name
  // from resolving, and NAMED because it has no members. tf1 and TF1 lead to the same section and
  // give one entry.
  const AimdData d = read(
      "[TaskForces]\n0=zero\n1=blank\n2=named\n3=tf1\n4=TF1\n5=keep\n"
      "[ZERO]\n0=2,E1\n1=0,E2\n"
      "[BLANK]\n0=2, E1\n"
      "[NAMED]\nName=only a name\nGroup=4\n"
      "[TF1]\nName=First\nGroup=7\n0=1,E1\n"
      "[KEEP]\n5=1,MTNK\n0=2,e2\n17=3,E1\nName=Kept\n");
  ASSERT_EQ(d.task_forces.size(), 2u);
  EXPECT_EQ(d.task_forces[0].id, "TF1");
  EXPECT_EQ(d.task_forces[0].name, "First");
  EXPECT_EQ(d.task_forces[0].group, 7);
  // Members follow the order of the lines, keys 5, 0 and 17, not the size of the keys. e2 resolves
  // although unit_of knows only upper case, so the parser converts the name first.
  const auto& m = d.task_forces[1].members;
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].unit_type, 2);
  EXPECT_EQ(m[1].unit_type, 1);
  EXPECT_EQ(m[1].count, 2);
  EXPECT_EQ(m[2].unit_type, 0);
  EXPECT_EQ(d.task_forces[1].group, -1);
}

TEST(AimdParse, MemberCountsAreCapped) {
  // The count does not fit in 32 bits, so it has to be capped and must not wrap.
  const AimdData d = read("[TaskForces]\n0=BIG\n[BIG]\n0=999999999999,E1\n");
  ASSERT_EQ(d.task_forces.size(), 1u);
  EXPECT_EQ(d.task_forces[0].members[0].count, qv7engine::aimd_format::kMaxMemberCount);
}

TEST(AimdParse, ScriptLinesWithoutCommaAreSkippedAlone) {
  // In SC the line without a comma is skipped, the third value of 5,2,9 is ignored and the
  // argument x reads as 0. EMPTY has no line with a comma, so the whole script goes.
  const AimdData d = read("[ScriptTypes]\n0=SC\n1=EMPTY\n[SC]\n0=3\n1=5,2,9\n2=-4,x\n[EMPTY]\nName=n\n0=7\n");
  ASSERT_EQ(d.script_types.size(), 1u);
  const auto& a = d.script_types[0].actions;
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].action, 5);
  EXPECT_EQ(a[0].argument, 2);
  EXPECT_EQ(a[1].action, -4);
  EXPECT_EQ(a[1].argument, 0);
}

TEST(AimdParse, TeamTypesResolveUpperCasedAndRepeat) {
  const AimdData d = read(
      "[TaskForces]\n0=TF1\n1=DROP\n[TF1]\n0=1,E1\n[DROP]\n0=1,NOPE\n"
      "[ScriptTypes]\n0=SC1\n[SC1]\n0=0,1\n"
      "[TeamTypes]\n0=tt\n1=TT\n2=LOST\n3=NOSECTION\n"
      "[TT]\nTaskForce=tf1\nScript=sc1\nPriority=-5\nMax=x5\nAutocreate=yes\nFull=true\nSuicide=on\n"
      "Waypoint=c\nHouse=Russians\nIsBaseDefense=1\n"
      "[LOST]\nTaskForce=DROP\nScript=SC1\n");
  ASSERT_EQ(d.team_types.size(), 2u);
  const auto& t = d.team_types[0];
  EXPECT_EQ(t.id, "TT");
  EXPECT_EQ(t.priority, -5);
  EXPECT_EQ(t.max, 0);
  EXPECT_TRUE(t.autocreate && t.full && t.base_defense);
  EXPECT_FALSE(t.suicide);
  EXPECT_EQ(t.waypoint, 2);
  EXPECT_EQ(t.house, "Russians");
}

TEST(AimdParse, WaypointLetters) {
  // Letters count like spreadsheet columns, starting from 0: AB is 1 * 26 + 2 - 1 = 27. AAAAAAA
  // would be 321272406, which still fits an int, so its refusal is not a matter of overflow.
  const std::pair<const char*, int> cases[] = {
      {"c", 2}, {"AB", 27}, {"12", -1}, {"", -1}, {"A", 0}, {"Z", 25}, {"AA", 26}, {"AZ", 51},
      {"BA", 52}, {"ZZ", 701}, {"AAA", 702}, {"b", 1}, {"A B", -1}, {"ZZZZZZ", 321272405}, {"AAAAAAA", -1}};
  for (const auto& [text, want] : cases) EXPECT_EQ(qv7engine::waypoint_from_letter(text), want) << text;
  const AimdData d = read(
      "[TaskForces]\n0=TF1\n[TF1]\n0=1,E1\n[ScriptTypes]\n0=SC1\n[SC1]\n0=0,1\n"
      "[TeamTypes]\n0=A\n1=B\n[A]\nTaskForce=TF1\nScript=SC1\n[B]\nTaskForce=TF1\nScript=SC1\nWaypoint=12\n");
  ASSERT_EQ(d.team_types.size(), 2u);
  EXPECT_EQ(d.team_types[0].waypoint, -1);
  EXPECT_EQ(d.team_types[1].waypoint, -1);
}

TEST(AimdParse, Split2KeepsTheRestWhole) {
  std::string a = "x";
  std::string b = "y";
  // Without a comma neither output is touched. Otherwise the cut is at the first comma and blanks
  // are kept.
  EXPECT_FALSE(qv7engine::split2("nocomma", a, b));
  EXPECT_EQ(a + b, "xy");
  EXPECT_TRUE(qv7engine::split2(" 5 ,2,9", a, b));
  EXPECT_EQ(a, " 5 ");
  EXPECT_EQ(b, "2,9");
}

TEST(AimdComparator, DecodesLowByteFirst) {
  TriggerComparator c;
  ASSERT_TRUE(qv7engine::decode_comparator(kAtLeastFive, c));
  EXPECT_EQ(c.count, 5);
  EXPECT_EQ(c.op, 3);
  ASSERT_TRUE(qv7engine::decode_comparator("0a000000" "02000000" + kZeros48, c));
  EXPECT_EQ(c.count, 10);
  EXPECT_EQ(c.op, 2);
  ASSERT_TRUE(qv7engine::decode_comparator("03000000" "05000000" + kZeros48, c));
  EXPECT_EQ(c.count, 3);
  EXPECT_EQ(c.op, 5);
  // The bytes 00 01 00 00 make 256. Digits may be in either case, and eight f's give -1 because
  // the value is signed.
  ASSERT_TRUE(qv7engine::decode_comparator("00010000" "FFffFFff" + kZeros48, c));
  EXPECT_EQ(c.count, 256);
  EXPECT_EQ(c.op, -1);
  // One digit short, one too many, then a wrong character in the last and in the first place at
  // the right length of 64.
  for (const std::string& bad : {kAtLeastFive.substr(1), kAtLeastFive + "0", kAtLeastFive.substr(0, 63) + "g",
                                 std::string("g") + kAtLeastFive.substr(1)})
    EXPECT_FALSE(qv7engine::decode_comparator(bad, c)) << bad;
}

TEST(AimdTriggers, ReadsFieldsAndDropsUnusableLines) {
  const AimdData d = read(with_triggers(
      trigger_line("ok", "gapowr", kAtLeastFive) +             // a building object
      trigger_line("UNIT", "MTNK", kAtLeastFive, ",<none>,1,0,1") +
      trigger_line("SHORT63", "<NONE>", kAtLeastFive.substr(1)) +
      trigger_line("LONG65", "<NONE>", kAtLeastFive + "0") +
      trigger_line("REFUSED", "GATECH", kAtLeastFive) +
      trigger_line("NOTEAM", "<none>", kAtLeastFive).replace(12, 3, "<NONE>") +
      "FIELDS17=N,TT1,<all>,3,1,<none>," + kAtLeastFive + ",1,1,1,1,0,0,0,TT1,1,1\n" +
      "FIELDS20=N,TT1,<all>,3,1,<none>," + kAtLeastFive + ",1,1,1,1,0,0,0,TT1,1,1,1,x,y\n"));
  // ok, UNIT and FIELDS20 remain. A comparator of 63 or 65 digits, an object that neither resolver
  // knows, a first team of <NONE> or just 17 fields drops the line, while fields past the 18th are
  // ignored.
  ASSERT_EQ(d.ai_trigger_types.size(), 3u);
  const auto& t = d.ai_trigger_types[0];
  EXPECT_EQ(t.id, "OK");
  EXPECT_EQ(t.name, "Name");
  EXPECT_EQ(t.team1, 0);
  EXPECT_EQ(t.team2, 0);
  EXPECT_EQ(t.owner, "<all>");
  EXPECT_EQ(t.tech_level, 3);
  EXPECT_EQ(t.condition, 1);
  // Kind 2 is a building and kind 1 a unit; object_type is the index in the matching list.
  EXPECT_EQ(t.object_kind, 2);
  EXPECT_EQ(t.object_type, 0);
  EXPECT_EQ(t.comparator, (TriggerComparator{5, 3}));
  EXPECT_DOUBLE_EQ(t.weight, 50.0);
  EXPECT_DOUBLE_EQ(t.min_weight, 10.0);
  EXPECT_DOUBLE_EQ(t.max_weight, 100.0);
  EXPECT_TRUE(t.usable && t.enabled);
  EXPECT_EQ(t.side, 2);
  EXPECT_FALSE(t.blocked);
  EXPECT_EQ(t.difficulty_flags, (std::array<bool, 3>{true, true, true}));
  const auto& u = d.ai_trigger_types[1];
  EXPECT_EQ(u.object_kind, 1);
  EXPECT_EQ(u.object_type, 2);
  EXPECT_EQ(u.team2, -1);
  EXPECT_EQ(u.difficulty_flags, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(d.ai_trigger_types[2].id, "FIELDS20");
}

TEST(AimdTriggers, EnableListLastLineDecides) {
  const AimdData d = read(with_triggers(trigger_line("A", "<none>", kAtLeastFive) +
                                            trigger_line("B", "<none>", kAtLeastFive) +
                                            trigger_line("C", "<none>", kAtLeastFive) +
                                            trigger_line("D", "<none>", kAtLeastFive),
                                        "a=yes\nA=no\nB=\nC=false\nD=0\nNOBODY=no\n"));
  // A disabled trigger stays in the list with its flag off, so the indexes do not shift. a and A
  // mean the same trigger and the later "no" wins; NOBODY matches none and is ignored.
  ASSERT_EQ(d.ai_trigger_types.size(), 4u);
  EXPECT_FALSE(d.ai_trigger_types[0].enabled);
  EXPECT_TRUE(d.ai_trigger_types[1].enabled);
  EXPECT_FALSE(d.ai_trigger_types[2].enabled);
  EXPECT_FALSE(d.ai_trigger_types[3].enabled);
}

TEST(AimdTriggers, SharedTeamIdentifierRefersToTheLaterTeam) {
  const AimdData d = read(
      "[TaskForces]\n0=TF1\n[TF1]\n0=1,E1\n[ScriptTypes]\n0=SC1\n[SC1]\n0=0,1\n"
      "[TeamTypes]\n0=TT1\n1=TT1\n[TT1]\nTaskForce=TF1\nScript=SC1\n[AITriggerTypes]\n" +
      trigger_line("X", "<none>", kAtLeastFive));
  ASSERT_EQ(d.team_types.size(), 2u);
  ASSERT_EQ(d.ai_trigger_types.size(), 1u);
  EXPECT_EQ(d.ai_trigger_types[0].team1, 1);
}

}  // namespace

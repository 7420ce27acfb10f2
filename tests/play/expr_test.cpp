// Play-script expressions over probe data: operand rules, comparisons, connectives and their
// result codes; the probe's dump and hash.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "play/expr.h"

namespace expr_test {

using qv7play::Value;

// The values sit on the edges the cases test. f and g differ from 0.1 by 1e-10 and 2e-9, so f
// counts as equal and g does not, though both print as 0.1. "three" holds a digit as text. The
// family "unit" lets an absent unit(7) read as 0, while tank(7), of no listed family, is reported
// missing.
qv7play::ProbeData sample_probe() {
  qv7play::ProbeData p;
  p.nums = {{"power", 1500}, {"zero", 0}, {"f", 0.1000000001}, {"g", 0.100000002}};
  p.texts = {{"side", "Allied"}, {"three", "3"}, {"pair", "a b"}, {"empty", ""}};
  p.families = {"unit"};
  return p;
}

// One number and one text, because only a number takes an offset: $v+1 gives 5, while $s+1 is
// reported as a missing probe.
std::map<std::string, Value> sample_vars() {
  return {{"v", Value{true, 4, ""}}, {"s", Value{false, 0, "four"}}};
}

// Code 0 means the expression holds and 1 that it does not. Code 2 means an operand could not be
// resolved, and 3 that the expression is malformed or orders a string.
struct ExprCase {
  const char* expr;
  int code;
  const char* detail;
};

// Connectives apply strictly left to right, with no precedence for "and": "power > 1 or zero == 0
// and zero == 1" is (true or true) and false, so 1. A true left side of "or" does not skip the
// right side, so a missing key there still gives 2. A text matches a number literal by its
// spelling: "3" equals 3 but not 3.0, although the detail prints both as 3.
TEST(PlayExpr, ClausesAndConnectivesGiveTheirCodeAndDetail) {
  const ExprCase cases[] = {
      {"power >= 1000", 0, "power=1500 >= 1000"},
      {"power < 1000", 1, "power=1500 < 1000"},
      {"side == Allied", 0, "side=\"Allied\" == \"Allied\""},
      {"side != Allied", 1, "side=\"Allied\" != \"Allied\""},
      {"three == side", 1, "three=\"3\" == \"Allied\""},
      {"side < Allied", 3, "side=\"Allied\" < \"Allied\" (ordering on a string)"},
      {"power > side", 3, "power=1500 > \"Allied\" (ordering on a string)"},
      {"three == 3", 0, "three=\"3\" == 3"},
      {"three == 3.0", 1, "three=\"3\" == 3"},
      {"three == \"3\"", 0, "three=\"3\" == \"3\""},
      {"f == 0.1", 0, "f=0.1 == 0.1"},
      {"g == 0.1", 1, "g=0.1 == 0.1"},
      {"f != 0.1", 1, "f=0.1 != 0.1"},
      {"pair == \"a b\"", 0, "pair=\"a b\" == \"a b\""},
      {"power", 0, "power=1500"},
      {"zero", 1, "zero=0"},
      {"empty", 1, "empty=\"\""},
      {"nokey", 2, "missing-probe:nokey"},
      {"nokey == 1", 2, "missing-probe:nokey"},
      {"power == $w", 2, "missing-probe:$w"},
      {"slot.power == 0", 0, "slot.power=0 == 0"},
      {"unit(7) == 0", 0, "unit(7)=0 == 0"},
      {"tank(7) == 0", 2, "missing-probe:tank(7)"},
      {"power == unit(2)", 1, "power=1500 == 0"},
      {"\"x.y\" == x.y", 0, "\"x.y\"=\"x.y\" == \"x.y\""},
      {"zero == 1 or power > 1 and side == Allied", 0,
       "zero=0 == 1 or power=1500 > 1 and side=\"Allied\" == \"Allied\""},
      {"power > 1 or zero == 0 and zero == 1", 1, "power=1500 > 1 or zero=0 == 0 and zero=0 == 1"},
      {"power > 1 or nokey == 1", 2, "power=1500 > 1 or missing-probe:nokey"},
      {"power > 1 and zero or zero", 1, "power=1500 > 1 and zero=0 or zero=0"},
      {"$v+1 == 5", 0, "$v+1=5 == 5"},
      {"$v-1.5 == 2.5", 0, "$v-1.5=2.5 == 2.5"},
      {"$v == 4", 0, "$v=4 == 4"},
      {"$s == four", 0, "$s=\"four\" == \"four\""},
      {"$s+1 == 5", 2, "missing-probe:$s+1"},
      {"$never+1 == 5", 2, "missing-probe:$never+1"},
      {"$v+ == 4", 2, "missing-probe:$v+"},
      {"power == 1.5e3", 0, "power=1500 == 1500"},
      {"and power", 3, "dangling 'and'"},
      {"power and and zero", 3, "dangling 'and'"},
      {"power or", 3, "dangling operator"},
      {"power zero", 3, "malformed clause"},
      {"power = 1", 3, "malformed clause"},
      {"power == 1 == 2", 3, "malformed clause"},
      {"", 3, "empty expression"},
      {" \t ", 3, "empty expression"},
  };
  const qv7play::ProbeData probe = sample_probe();
  const auto vars = sample_vars();
  for (const ExprCase& c : cases) {
    // Starting from a non-empty string shows that eval_expr replaces the detail instead of
    // appending to it.
    std::string detail = "stale";
    EXPECT_EQ(qv7play::eval_expr(c.expr, probe, vars, detail), c.code) << c.expr;
    EXPECT_EQ(detail, c.detail) << c.expr;
  }
}

TEST(PlayExpr, ProbeKeysComeBeforeTheTextLiteral) {
  qv7play::ProbeData probe = sample_probe();
  std::string detail;
  // The bare word on the right is now a key as well, so it reads as "Soviet" and the comparison
  // that held in the sample probe fails.
  probe.texts["Allied"] = "Soviet";
  EXPECT_EQ(qv7play::eval_expr("side == Allied", probe, {}, detail), 1);
  EXPECT_EQ(detail, "side=\"Allied\" == \"Soviet\"");
  probe.nums["side"] = 2;  // a key in both maps reads as its number
  EXPECT_EQ(qv7play::eval_expr("side == 2", probe, {}, detail), 0);
}

// The last three fields are the expected Value. An operand that does not resolve is expected to
// leave the number 0 with an empty string.
struct OperandCase {
  const char* token;
  bool strict;
  bool resolved;
  bool is_num;
  double num;
  const char* str;
};

// The same bare word fails when strict and otherwise becomes its own text. An unclosed quote is
// caught before the dotted-name rule, so "a.b with only its opening quote fails under strict
// instead of reading as 0. A key holding "3" stays a text and is not turned into a number.
TEST(PlayExpr, OperandsResolveByTheFirstRuleThatMatches) {
  const OperandCase cases[] = {
      {"\"5\"", true, true, false, 0, "5"},
      {"0x10", true, true, true, 16, ""},
      {"-2e1", false, true, true, -20, ""},
      {"\"\"", true, true, false, 0, ""},
      {"\"open", true, false, true, 0, ""},
      {"\"open", false, true, false, 0, "\"open"},
      {"\"a.b", true, false, true, 0, ""},
      {"word", true, false, true, 0, ""},
      {"word", false, true, false, 0, "word"},
      {"$nothing", false, false, true, 0, ""},
      {"", false, false, true, 0, ""},
      {"three", true, true, false, 0, "3"},
  };
  const qv7play::ProbeData probe = sample_probe();
  const auto vars = sample_vars();
  for (const OperandCase& c : cases) {
    // Every field starts with a value no case expects in combination, so a rule that leaves part
    // of the Value unwritten shows up, on failure too.
    Value v{false, 9, "stale"};
    EXPECT_EQ(qv7play::resolve_operand(c.token, probe, vars, c.strict, v), c.resolved) << c.token;
    EXPECT_EQ(v.is_num, c.is_num) << c.token;
    EXPECT_EQ(v.num, c.num) << c.token;
    EXPECT_EQ(v.str, c.str) << c.token;
  }
}

TEST(PlayExprDump, NumbersThenTextsEachInKeyOrder) {
  qv7play::ProbeData p;
  p.nums = {{"b", 2}, {"a", 1}, {"big", 1234567}};
  p.texts = {{"t", "x \"q\""}, {"c", ""}};
  // The family is set to show that it leaves no trace in the dump.
  p.families = {"unit"};
  // Numbers keep six significant digits, so 1234567 becomes 1.23457e+06, and quotes inside a text
  // are written without escaping.
  EXPECT_EQ(qv7play::probe_dump(p), "a=1\nb=2\nbig=1.23457e+06\nc=\"\"\nt=\"x \"q\"\"\n");
  EXPECT_EQ(qv7play::probe_dump(qv7play::ProbeData{}), "");
}

TEST(PlayExprDump, HashIsFnv1aOfTheDumpFromTheBasis) {
  const std::uint64_t basis = 0xcbf29ce484222325ULL;
  // An empty probe has an empty dump, so no byte is mixed in and the seed comes back unchanged.
  EXPECT_EQ(qv7play::probe_hash(qv7play::ProbeData{}, 77), 77u);
  qv7play::ProbeData p;
  p.nums["a"] = 1;
  std::uint64_t h = basis;
  // FNV-1a xors the byte in before multiplying; the other order would give a different hash.
  for (unsigned char c : std::string("a=1\n")) h = (h ^ c) * 0x100000001b3ULL;
  EXPECT_EQ(qv7play::probe_hash(p, basis), h);
  qv7play::ProbeData q = p, r = p;
  // The hash sees only the printed form. 1000000 and 1000001 both print as 1e+06 and collide,
  // while 1000010 prints as 1.00001e+06 and differs.
  q.nums["a"] = 1000000;
  r.nums["a"] = 1000001;
  EXPECT_EQ(qv7play::probe_hash(q, basis), qv7play::probe_hash(r, basis));
  r.nums["a"] = 1000010;
  EXPECT_NE(qv7play::probe_hash(q, basis), qv7play::probe_hash(r, basis));
  EXPECT_NE(qv7play::probe_hash(q, basis), qv7play::probe_hash(q, basis + 1));
}

// Keys come in the order they appear. Numbers, quoted texts and $ variables are left out, but a
// bare word on the right is listed, since the probe is consulted before the word is taken as text.
TEST(PlayExpr, KeysAreTheOperandsThatMayReadTheProbe) {
  struct KeysCase {
    const char* expr;
    std::vector<std::string> keys;
  };
  const KeysCase cases[] = {
      {"power >= 1000", {"power"}},
      {"side == Allied", {"side", "Allied"}},
      {"three == side and zero", {"three", "side", "zero"}},
      {"unit(3) > 0 or $v == 4", {"unit(3)"}},
      {"side == \"a b\" or obj.x == -2.5", {"side", "obj.x"}},
      {"$s+1 != \"four\"", {}},
  };
  for (const KeysCase& c : cases) EXPECT_EQ(qv7play::expr_keys(c.expr), c.keys) << c.expr;
}

// This ties expr_keys to eval_expr: if the key list left out an operand that evaluation reads, the
// reduced probe would give another code or detail.
TEST(PlayExpr, AProbeHoldingOnlyTheKeysGivesTheSameVerdictAndDetail) {
  const qv7play::ProbeData full = sample_probe();
  const std::map<std::string, Value> vars = sample_vars();
  const char* const exprs[] = {"power >= 1000", "three == side", "side == power", "unit(2) == 0", "nothing == 0",
                               "zero or empty", "obj.x == 0", "side == Allied and power > $v", "$v == 4 or ghost"};
  for (const char* text : exprs) {
    qv7play::ProbeData light;
    // Families are not among the keys, yet unit(2) reads as 0 only when its family is listed, so
    // they are copied whole.
    light.families = full.families;
    for (const std::string& key : qv7play::expr_keys(text)) {
      // A key absent from the full probe stays absent here, so both runs must report the same
      // missing probe, as for ghost.
      if (const auto n = full.nums.find(key); n != full.nums.end()) light.nums.insert(*n);
      if (const auto t = full.texts.find(key); t != full.texts.end()) light.texts.insert(*t);
    }
    std::string full_detail, light_detail;
    EXPECT_EQ(qv7play::eval_expr(text, light, vars, light_detail), qv7play::eval_expr(text, full, vars, full_detail))
        << text;
    EXPECT_EQ(light_detail, full_detail) << text;
  }
}

// The callbacks start empty and test as false, so code can check whether a probe offers one before
// calling it.
TEST(PlayProbe, AFreshProbeIsUnknownAndOffersNothing) {
  const qv7play::Probe p;
  EXPECT_EQ(p.scene, "unknown");
  EXPECT_TRUE(p.nums.empty() && p.texts.empty() && p.families.empty() && p.targets.empty());
  EXPECT_FALSE(p.cell_to_screen || p.center_on || p.find_unit || p.find_building || p.building_cells ||
               p.auto_place || p.auto_place_near || p.find_point || p.cheat);
}

}  // namespace expr_test

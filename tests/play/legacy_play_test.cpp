// The older play-script API: its word parser, integer checks, value dump and hash.
#include "play/legacy_play.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace legacy_play_test {

using namespace qv7engine::play;

TEST(LegacyPlay, ParsesWordsAndCutsCommentsWithoutQuoting) {
  std::vector<Command> out{{"end", {}, 0}};
  std::string err;
  ASSERT_TRUE(parse_script("wait 3\n\n  click \"a b\" # comment\n# whole line\nend\n", out, err)) << err;
  ASSERT_EQ(out.size(), 4u);  // appended to what was there
  EXPECT_EQ(out[1].op, "wait");
  EXPECT_EQ(out[1].args, (std::vector<std::string>{"3"}));
  EXPECT_EQ(out[1].line, 1);
  EXPECT_EQ(out[2].args, (std::vector<std::string>{"\"a", "b\""}));
  EXPECT_EQ(out[2].line, 3);
  EXPECT_EQ(out[3].op, "end");
  EXPECT_EQ(out[3].line, 5);
}

// Command names are case-sensitive, and until takes exactly four words after its name, so one
// extra is refused like one missing.
TEST(LegacyPlay, RefusesBadLinesWithTheirMessage) {
  const struct {
    const char* text;
    const char* err;
  } cases[] = {
      {"WAIT 1", "line 1: unknown command 'WAIT'"},
      {"wait 1 2", "line 1: wait needs one non-negative integer"},
      {"\nwait -1", "line 2: wait needs one non-negative integer"},
      {"wait x", "line 1: wait needs one non-negative integer"},
      {"assert a ==", "line 1: assert needs '<key> <op> <int>'"},
      {"until x a == 1", "line 1: until needs 'N <key> <op> <int>'"},
      {"until 5 a == 1 2", "line 1: until needs 'N <key> <op> <int>'"},
      {"shot", "line 1: shot needs arguments"},
  };
  for (const auto& c : cases) {
    std::vector<Command> out;
    std::string err;
    EXPECT_FALSE(parse_script(c.text, out, err)) << c.text;
    EXPECT_EQ(err, c.err) << c.text;
  }
  std::vector<Command> out;
  std::string err;
  // Unlike wait, until accepts a negative count at parse time.
  EXPECT_TRUE(parse_script("until -4 a == 1\nend", out, err)) << err;
}

// The right-hand side must be an integer as a whole token, so 5x is refused instead of being read
// as 5.
TEST(LegacyPlay, AssertsOverIntegerValuesWithAbsentKeysAsZero) {
  const std::map<std::string, std::int64_t> values{{"a", 5}};
  const struct {
    std::vector<std::string> tokens;
    // ok says whether the expression could be evaluated, passed whether it held; a comparison that
    // is false is not an error.
    bool ok, passed;
    const char* err;
  } cases[] = {
      {{"a", "==", "5"}, true, true, ""},    {{"a", "!=", "5"}, true, false, ""},
      {{"a", "<", "6"}, true, true, ""},     {{"a", "<=", "4"}, true, false, ""},
      {{"a", ">", "4"}, true, true, ""},     {{"a", ">=", "6"}, true, false, ""},
      {{"gone", "==", "0"}, true, true, ""}, {{"a", "=", "5"}, false, false, "unknown operator '='"},
      {{"a", "==", "5x"}, false, false, "right-hand side '5x' is not an integer"},
      {{"a", "=="}, false, false, "expression needs three tokens"},
  };
  for (const auto& c : cases) {
    bool passed = false;
    std::string err;
    EXPECT_EQ(eval_assert(c.tokens, values, passed, err), c.ok) << c.tokens[0];
    // The verdict is checked only for a valid expression and the message only for a refused one.
    if (c.ok) EXPECT_EQ(passed, c.passed) << c.tokens[1];
    else EXPECT_EQ(err, c.err);
  }
}

TEST(LegacyPlay, DumpsInKeyOrderAndHashesWithFnv1a) {
  // Pairs are joined by single spaces with none at the end, sorted by key whatever order they were
  // given in.
  EXPECT_EQ(probe_line({{"b", 2}, {"a", -1}}), "a=-1 b=2");
  EXPECT_EQ(probe_line({}), "");
  // The second argument is the starting hash, so empty text returns it unchanged.
  EXPECT_EQ(fnv1a("", 1234), 1234u);
  EXPECT_EQ(fnv1a("a", 0xcbf29ce484222325ULL), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(fnv1a("foobar", 0xcbf29ce484222325ULL), 0x85944171f73967e8ULL);
}

}  // namespace legacy_play_test

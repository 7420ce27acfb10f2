// Play-script parsing: the messages of bad lines, what good lines store, and the bounds on
// what repeat blocks and if guards may build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/script.h"

namespace script_test {

using qv7play::Cmd;
using qv7play::Script;

// Success comes back as (parsed), which none of the expected messages equals, so a bad line that
// slips through fails the comparison.
std::string parse_error(const std::string& text) {
  Script s;
  std::string err;
  if (qv7play::parse_script(text, s, err)) return "(parsed)";
  return err;
}

struct BadCase {
  const char* text;
  const char* message;
};

TEST(PlayScriptParse, BadLinesReportTheirLineAndUsage) {
  const BadCase cases[] = {
      {"Frobnicate 1", "line 1: unknown command 'Frobnicate'"},
      {"click a\n\n  FroB x", "line 3: unknown command 'FroB'"},
      {"wait", "line 1: 'wait' needs 1 argument(s)"},
      {"wait -1", "line 1: wait N"},
      {"wait 3x", "line 1: wait N"},
      {"wait \"\"", "line 1: wait N"},
      {"wait 4294967297", "line 1: wait N"},
      {"hold a 0", "line 1: hold KEY N"},
      {"hold a", "line 1: 'hold' needs 2 argument(s)"},
      {"until 30", "line 1: 'until' needs 2 argument(s)"},
      {"waituntil soon ready", "line 1: until N EXPR"},
      {"cycle a", "line 1: 'cycle' needs 2 argument(s)"},
      {"assert", "line 1: 'assert' needs 1 argument(s)"},
      {"click", "line 1: 'click' needs 1 argument(s)"},
      {"let x 5", "line 1: let NAME = OPERAND"},
      {"let x =", "line 1: let NAME = OPERAND"},
      {"if then click a", "line 1: if EXPR then CMD"},
      {"if a == 1 then", "line 1: if EXPR then CMD"},
      {"if a == 1 click b", "line 1: if EXPR then CMD"},
      {"if a then until 3 b", "line 1: 'if' cannot guard 'until'"},
      {"if a then if b then click c", "line 1: 'if' cannot guard 'if'"},
      {"wait 1\nif a then frob", "line 2: if ... then: line 1: unknown command 'frob'"},
      {"if a then ; only a comment", "line 1: if ... then: "},
      {"repeat 2\nclick a\nendrepeat\nfrob", "line 3: unknown command 'frob'"},
      {"repeat", "line 1: unknown command 'repeat'"},
      {"repeat 2\nclick a", "repeat without endrepeat"},
      {"click a\nEndRepeat # done", "line 2: endrepeat without repeat"},
      {"repeat -1\nendrepeat", "line 1: repeat needs a non-negative count"},
      {"repeat two\nendrepeat", "line 1: repeat needs a non-negative count"},
      {"wait 1\r\nfrob\r\n", "line 2: unknown command 'frob'"},
  };
  for (const BadCase& c : cases) EXPECT_EQ(parse_error(c.text), c.message) << c.text;
}

Script parsed(const std::string& text) {
  Script s;
  std::string err;
  EXPECT_TRUE(qv7play::parse_script(text, s, err)) << text << ": " << err;
  return s;
}

TEST(PlayScriptParse, LinesWithoutCommandsParseToNothing) {
  for (const char* text : {"", "\n\n", "  # a comment\n; a note\n\t\n", "@tag @other\n"})
    EXPECT_TRUE(parsed(text).cmds.empty()) << text;
}

struct GoodCase {
  const char* text;
  const char* op;
  std::vector<std::string> args;
  std::vector<std::string> tags;
  const char* expr;
  int n;
  // The expected Cmd::text: words joined by single blanks, without tags or comments, in the case
  // they were typed.
  const char* normal;
};

TEST(PlayScriptParse, CommandsStoreTheirParts) {
  // op is lower-cased. A # inside quotes is text, a quote inside a word is an ordinary character,
  // a closing quote ends its word even with more text glued on, and a missing one lets the word
  // run to the end of the line. args loses the quotes while expr keeps them. n is filled for wait,
  // hold and until but stays 0 for cycle, whose 5 is found in args.
  const GoodCase cases[] = {
      {"CLICK \"button:Skirmish Game\" @menu @first", "click", {"button:Skirmish Game"}, {"menu", "first"}, "", 0,
       "CLICK \"button:Skirmish Game\""},
      {"type \"a#b\"  # typed", "type", {"a#b"}, {}, "", 0, "type \"a#b\""},
      {"type x\"y\"z", "type", {"x\"y\"z"}, {}, "", 0, "type x\"y\"z"},
      {"key \"Enter\"glued", "key", {"Enter", "glued"}, {}, "", 0, "key \"Enter\" glued"},
      {"type \"open to the end", "type", {"open to the end"}, {}, "", 0, "type \"open to the end"},
      {"wait 0", "wait", {"0"}, {}, "", 0, "wait 0"},
      {"wait +12", "wait", {"+12"}, {}, "", 12, "wait +12"},
      {"hold Shift 3", "hold", {"Shift", "3"}, {}, "", 3, "hold Shift 3"},
      {"until 30 power  >= 1000 @slow", "until", {"30", "power", ">=", "1000"}, {"slow"}, "power >= 1000", 30,
       "until 30 power >= 1000"},
      {"cycle 5 a b", "cycle", {"5", "a", "b"}, {}, "a b", 0, "cycle 5 a b"},
      {"assert title == \"Main Menu\"", "assert", {"title", "==", "Main Menu"}, {}, "title == \"Main Menu\"", 0,
       "assert title == \"Main Menu\""},
      {"let v = 5", "let", {"v", "=", "5"}, {}, "5", 0, "let v = 5"},
      {"end", "end", {}, {}, "", 0, "end"},
      {"place", "place", {}, {}, "", 0, "place"},
      {"place near 12 30", "place", {"near", "12", "30"}, {}, "", 0, "place near 12 30"},
      {"shot menu\r", "shot", {"menu"}, {}, "", 0, "shot menu"},
  };
  for (const GoodCase& c : cases) {
    const Script s = parsed(c.text);
    ASSERT_EQ(s.cmds.size(), 1u) << c.text;
    const Cmd& cmd = s.cmds[0];
    EXPECT_EQ(cmd.line, 1) << c.text;
    EXPECT_EQ(cmd.op, c.op) << c.text;
    EXPECT_EQ(cmd.args, c.args) << c.text;
    EXPECT_EQ(cmd.tags, c.tags) << c.text;
    EXPECT_EQ(cmd.expr, c.expr) << c.text;
    EXPECT_EQ(cmd.n, c.n) << c.text;
    EXPECT_EQ(cmd.text, c.normal) << c.text;
    EXPECT_TRUE(cmd.then.empty()) << c.text;
  }
}

TEST(PlayScriptParse, IfGuardsOneCommandThatCarriesItsLineAndTags) {
  const Script s = parsed("wait 1\n\nif menu_open == 1 then click \"button:Abort\" @menu\n");
  ASSERT_EQ(s.cmds.size(), 2u);
  const Cmd& c = s.cmds[1];
  EXPECT_EQ(c.op, "if");
  EXPECT_EQ(c.line, 3);
  EXPECT_EQ(c.expr, "menu_open == 1");
  EXPECT_EQ(c.tags, std::vector<std::string>{"menu"});
  EXPECT_EQ(c.text, "if menu_open == 1 then click \"button:Abort\"");
  ASSERT_EQ(c.then.size(), 1u);
  const Cmd& g = c.then[0];
  EXPECT_EQ(g.op, "click");
  EXPECT_EQ(g.line, 3);
  EXPECT_EQ(g.args, std::vector<std::string>{"button:Abort"});
  EXPECT_EQ(g.tags, std::vector<std::string>{"menu"});
  // Copying a Cmd has to bring its guarded command along, arguments included.
  const Cmd copy = c;
  EXPECT_EQ(copy.then[0].args, g.args);
}

TEST(PlayScriptParse, RepeatsExpandBeforeLinesAreCounted) {
  // The outer body is written out twice and the inner one not at all, so frob is gone before
  // commands are checked and causes no error. That leaves click a, click a and wait 4, numbered 1
  // to 3.
  const Script s = parsed("Repeat 2 # twice\n  click a\n  REPEAT 0\n    frob\n  endrepeat\nendREPEAT\nwait 4\n");
  ASSERT_EQ(s.cmds.size(), 3u);
  EXPECT_EQ(s.cmds[0].line, 1);
  EXPECT_EQ(s.cmds[1].line, 2);
  EXPECT_EQ(s.cmds[2].op, "wait");
  EXPECT_EQ(s.cmds[2].line, 3);
}

TEST(PlayScriptParse, CrLfLinesParseLikeLfLines) {
  const Script lf = parsed("click a @t\nuntil 5 x == 1\n");
  // The first line ends in a tag and the second in an expression, so a carriage return left on
  // would show in one of them.
  const Script crlf = parsed("click a @t\r\nuntil 5 x == 1\r\n");
  ASSERT_EQ(crlf.cmds.size(), lf.cmds.size());
  for (std::size_t i = 0; i < lf.cmds.size(); ++i) {
    EXPECT_EQ(crlf.cmds[i].args, lf.cmds[i].args);
    EXPECT_EQ(crlf.cmds[i].tags, lf.cmds[i].tags);
    EXPECT_EQ(crlf.cmds[i].text, lf.cmds[i].text);
    EXPECT_EQ(crlf.cmds[i].expr, lf.cmds[i].expr);
  }
}

TEST(PlayScriptParse, AFailureKeepsTheEarlierCommandsAndTheName) {
  Script s;
  s.name = "road";
  // Five stale commands: parsing has to clear them, so that only the two read before the bad line
  // are left. A caller must go by the return value, since s then holds part of a script.
  s.cmds.resize(5);
  std::string err;
  EXPECT_FALSE(qv7play::parse_script("click a\nwait 1\nwait x\nclick b", s, err));
  EXPECT_EQ(err, "line 3: wait N");
  EXPECT_EQ(s.name, "road");
  ASSERT_EQ(s.cmds.size(), 2u);
  EXPECT_EQ(s.cmds[1].op, "wait");
}

std::string nested_repeats(int depth) {
  std::string text;
  // One pass a level keeps the expansion to a single click, so only the depth can trip a bound.
  for (int i = 0; i < depth; ++i) text += "repeat 1\n";
  text += "click a\n";
  for (int i = 0; i < depth; ++i) text += "endrepeat\n";
  return text;
}

std::string chained_ifs(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "if a then ";
  return text + "click b";
}

TEST(PlayScriptParse, RepeatNestingAndExpansionAreBounded) {
  EXPECT_EQ(parsed(nested_repeats(64)).cmds.size(), 1u);
  EXPECT_EQ(parse_error(nested_repeats(65)), "line 65: repeats nest deeper than 64");
  // 1.3 MB of body repeated 20 times, or a tiny body repeated two billion times.
  EXPECT_EQ(parse_error("repeat 20\nrepeat 100000\nclick aaaaaa\nendrepeat\nendrepeat"),
            "line 1: script expands past 16 MiB");
  EXPECT_EQ(parse_error("wait 1\nrepeat 2147483647\nclick a\nendrepeat"), "line 2: script expands past 16 MiB");
  // A nested body runs out of room while it is still being built.
  const std::string filler = "log " + std::string(12 << 20, 'x') + "\n";
  EXPECT_EQ(parse_error(filler + "repeat 1\nrepeat 1000000\nclick a\nendrepeat\nendrepeat"),
            "line 3: script expands past 16 MiB");
  // Blanks hold no command and still count: the bound is on bytes of text.
  EXPECT_EQ(parse_error(std::string(17 << 20, ' ')), "line 1: script expands past 16 MiB");
  // A body line of 1024 bytes with its line feed: 16384 copies fill the bound exactly.
  const std::string body = "repeat N\nclick " + std::string(1017, 'a') + "\nendrepeat";
  // Position 7 is the N of the repeat line. Working on a copy leaves body ready for the next
  // count.
  auto with_count = [&](const char* n) { return std::string(body).replace(7, 1, n); };
  const Script full = parsed(with_count("16384"));
  ASSERT_EQ(full.cmds.size(), 16384u);
  EXPECT_EQ(full.cmds.back().line, 16384);
  EXPECT_EQ(parse_error(with_count("16385")), "line 1: script expands past 16 MiB");
}

// Empty bodies cost a byte a pass: nested empty repeats of the largest count end at once,
// refused, instead of spinning through their passes; small ones still expand to nothing.
TEST(PlayScriptParse, NestedEmptyRepeatsAreCountedAgainstTheBound) {
  // The innermost repeat, on line depth, is refused: 2147483647 passes at a byte each are far past
  // 16 MiB.
  for (int depth : {1, 8, 64}) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "repeat 2147483647\n";
    for (int i = 0; i < depth; ++i) text += "endrepeat\n";
    EXPECT_EQ(parse_error(text), "line " + std::to_string(depth) + ": script expands past 16 MiB") << depth;
  }
  EXPECT_EQ(parsed("repeat 1000\nrepeat 1000\n# nothing\nendrepeat\nendrepeat\nclick a").cmds.size(), 1u);
  // 16777216 passes at one byte come exactly to the bound. The charge is not carried on, since
  // click a still fits after it.
  EXPECT_EQ(parsed("repeat 16777216\nendrepeat\nclick a").cmds.size(), 1u);
  EXPECT_EQ(parse_error("repeat 16777217\nendrepeat"), "line 1: script expands past 16 MiB");
}

TEST(PlayScriptParse, ChainedIfGuardsAreBounded) {
  // The second if refuses the third, and the first adds its prefix. A guard is parsed before its
  // kind is refused, so a long chain recurses until the depth limit of 8 ends it.
  EXPECT_EQ(parse_error(chained_ifs(3)), "line 1: if ... then: line 1: 'if' cannot guard 'if'");
  const std::string deep = parse_error(chained_ifs(2000));
  // Levels that hand the error up put their prefix in front, so the cause is searched for and only
  // the start is compared.
  EXPECT_NE(deep.find("if guards nest deeper than 8"), std::string::npos);
  EXPECT_EQ(deep.rfind("line 1: if ... then: ", 0), 0u);
}

}  // namespace script_test

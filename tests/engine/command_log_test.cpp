/*
 * Checks the text form of commands, the reader of whole command logs and the screening of commands
 * against a world. Single lines go through command_to_line and command_from_line, which judge only
 * syntax and field width. parse_command_log builds on the same line format and adds rules about
 * the log: known kinds, no negative house, frames that never go backwards, a frame limit and
 * nothing after the end line. Its refusals are exceptions whose text is compared whole in most
 * cases, so the wording and the line numbers are part of what is fixed here. valid_net_command
 * comes last and needs a World, since it checks houses, units and cells against it.
 */
#include "engine/commands/command_log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/commands/command_host.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// Its line reads, after the C: frame 10, house 0, seq 3, kind 14, mission -1, two targets as kind
// and id, then 1 5 0 for rtti, index and flag, four cells, the value, and the counts of whom and
// ids.
Command produce_example() {
  Command c = make_type_event(EventType::Produce, 1, 5, 0);
  c.frame = 10;
  c.house = 0;
  c.seq = 3;
  return c;
}

// Returns the message of the refusal. If the text is accepted, the failure is recorded without
// ending the test, and the empty string then fails the caller's comparison as well. Exceptions of
// other types are not caught here.
std::string expect_reject(const std::string& text) {
  try {
    parse_command_log(text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  ADD_FAILURE() << "accepted: " << text;
  return {};
}

TEST(CommandLine, ProduceExample) {
  EXPECT_EQ(command_to_line(produce_example()), "C 10 0 3 14 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0 0 0");
}

// House -1 and a frame of 4294967295 must survive at this level, although parse_command_log
// refuses both. The cells sit at the ends of 16 bits, the value and the first id at the ends of
// 32.
TEST(CommandLine, RoundTripsEveryField) {
  Command c;
  c.type = EventType::MegaMission;
  c.house = -1;
  c.frame = 0xFFFFFFFFu;
  c.seq = 4000000000u;
  c.whom = {{1, 5}, {6, 2}, {15, -3}};
  c.mission = 25;
  c.tarcom = {6, 1};
  c.navcom = Target::cell(40, 77);
  c.rtti = -8;
  c.index = 12;
  c.flag = 1;
  c.cells = {-32768, 32767, 0, -1};
  c.value = INT32_MIN;
  c.ids = {INT32_MAX, 0, -1};
  Command back;
  ASSERT_TRUE(command_from_line(command_to_line(c), back));
  EXPECT_EQ(back, c);

  Command empty;
  const std::string line = command_to_line(empty);
  EXPECT_EQ(line.substr(line.size() - 4), " 0 0");
  // Starts from a filled command, so a field that the parse failed to overwrite would break the
  // equality.
  Command back_empty = produce_example();
  ASSERT_TRUE(command_from_line(line, back_empty));
  EXPECT_EQ(back_empty, empty);
  EXPECT_EQ(static_cast<std::uint8_t>(back_empty.mission), 255);
}

TEST(CommandLine, TableOfMalformedAndAcceptedLines) {
  // Ends after the value field, so each case can add its own counts. In " 1 6 2 1 9" there is one
  // whom pair (6, 2), then one id, 9.
  const std::string base = "C 10 0 3 14 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0";
  struct Case {
    std::string line;
    bool ok;
  } cases[] = {
      {"C", false},
      {base, false},                      // no counts
      {base + " 0", false},               // no second count
      {base + " 0 0", true},
      {"   \t" + base + " 0 0", true},     // blanks before the C
      {"C10 0 3 14 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0 0 0", true},
      {"X 10", false},
      {base + " 1 6", false},             // pair cut short
      {base + " 1 6 2 1 9", true},
      {base + " 0 0 trailing text", false},  // words after the last field
      {base + " -1 0", false},            // negative count reads huge
      {base + " 1000001 0", false},
      {base + " 0 1000001", false},
      {"C 10 0 3 14 -1 0 2147483648 0 -1 1 5 0 -1 -1 -1 -1 0 0 0", false},  // id out of range
      {"C 99999999999999999999 0 3 14 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0 0 0", false},
      {"C 10 0 3 14 -1 0 x 0 -1 1 5 0 -1 -1 -1 -1 0 0 0", false},
  };
  for (const Case& t : cases) {
    // Starts filled, so that a parse which stores fields before it finds the error would be
    // noticed.
    Command c = produce_example();
    const Command before = c;
    EXPECT_EQ(command_from_line(t.line, c), t.ok) << t.line;
    if (!t.ok) {
      EXPECT_EQ(c, before) << "changed by a failed parse: " << t.line;
    }
  }
}

// 4294967306 is 2^32 + 10, 300 - 256 = 44 and 270 - 256 = 14, so a plain narrowing cast would turn
// these lines into believable commands. The reader has to compare each number with its field's
// range before storing it.
TEST(CommandLine, RefusesNumbersWiderThanTheirField) {
  // Cut to their field's width these would read as frame 10, house 0 or 44, kind 14.
  const char* lines[] = {
      "C 4294967306 0 3 14 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0 0 0",
      "C -1 0 3 14 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0 0 0",
      "C 10 -256 3 14 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0 0 0",
      "C 10 300 3 14 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0 0 0",
      "C 10 0 3 270 -1 0 -1 0 -1 1 5 0 -1 -1 -1 -1 0 0 0",
  };
  for (const char* line : lines) {
    Command c;
    EXPECT_FALSE(command_from_line(line, c)) << line;
  }
  // The widest values each field holds.
  Command c;
  // House and mission are signed bytes, a target's kind is an unsigned one, and cells are signed
  // 16-bit numbers.
  ASSERT_TRUE(command_from_line("C 4294967295 127 4294967295 14 127 255 1 0 -1 1 5 0 32767 -32768 -1 -1 0 1 255 7 0", c));
  EXPECT_EQ(c.frame, 4294967295u);
  EXPECT_EQ(c.house, 127);
  EXPECT_EQ(c.seq, 4294967295u);
  EXPECT_EQ(c.mission, 127);
  EXPECT_EQ(c.tarcom.kind, 255);
  EXPECT_EQ(c.cells[0], 32767);
  EXPECT_EQ(c.cells[1], -32768);
  EXPECT_EQ(c.whom, (std::vector<Target>{{255, 7}}));
}

// The limit on a count is inclusive: 1000000 is read here, while the table above refuses 1000001.
TEST(CommandLine, AcceptsAMillionEntries) {
  std::string line = "C 1 0 0 0 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 1000000";
  line.reserve(line.size() + 2000000);
  for (int i = 0; i < 1000000; ++i) line += " 7";
  Command c;
  ASSERT_TRUE(command_from_line(line, c));
  EXPECT_EQ(c.ids.size(), 1000000u);
}

TEST(CommandLog, WritesAndReadsAWholeLog) {
  // The header, checkpoint and end helpers bring their own line breaks, while command_to_line does
  // not, so one is added after each command. Comments, blank lines, unknown words and a carriage
  // return before the line break must not disturb the reader. Hashes come back as text, padded to
  // 16 hexadecimal digits.
  std::string text = command_log_header("0.1.0", {0x00, 0xab, 0x7f}, 4242, 800, 600);
  text += command_to_line(produce_example()) + "\n";
  text += command_log_checkpoint_line(30, 0x1234abcdULL);
  text += "# a comment\r\n\r\nSOMETHING else\n";
  Command second = produce_example();
  second.frame = 40;
  text += command_to_line(second) + "\r\n";
  text += command_log_end_line(99, 0xfeedULL);

  EXPECT_EQ(text.substr(0, 15), "QV7CMD 1 0.1.0\n");
  const CommandLog log = parse_command_log(text);
  EXPECT_EQ(log.version, "0.1.0");
  EXPECT_EQ(log.config, (std::vector<std::uint8_t>{0x00, 0xab, 0x7f}));
  EXPECT_TRUE(log.has_seed);
  EXPECT_EQ(log.seed, 4242u);
  EXPECT_EQ(log.canvas_w, 800);
  EXPECT_EQ(log.canvas_h, 600);
  ASSERT_EQ(log.commands.size(), 2u);
  EXPECT_EQ(log.commands[0], produce_example());
  EXPECT_EQ(log.commands[1].frame, 40u);
  ASSERT_EQ(log.checkpoints.size(), 1u);
  EXPECT_EQ(log.checkpoints[0].frame, 30u);
  EXPECT_EQ(log.checkpoints[0].hash, "000000001234abcd");
  EXPECT_TRUE(log.has_end);
  EXPECT_EQ(log.end_frame, 99u);
  EXPECT_EQ(log.end_hash, "000000000000feed");
}

TEST(CommandLog, RejectsWithLineNumberAndReason) {
  const std::string head = "QV7CMD 1 x\n";
  EXPECT_NE(expect_reject("QV7CMX 1\n").find("QV7CMD 1"), std::string::npos);
  EXPECT_NE(expect_reject("").find("QV7CMD 1"), std::string::npos);
  EXPECT_EQ(expect_reject(head + "CFG 0g\n"), "cmdlog: line 2: configuration byte is not hexadecimal");
  EXPECT_EQ(expect_reject(head + "# c\nSEED abc\n"), "cmdlog: line 3: seed is not a number");
  EXPECT_EQ(expect_reject(head + "SEED -4\n"), "cmdlog: line 2: seed is not a number");
  EXPECT_EQ(expect_reject(head + "C 1 2\n"), "cmdlog: line 2: malformed command line");
  EXPECT_EQ(expect_reject(head + "C 1 -1 0 0 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n"),
            "cmdlog: line 2: command of a negative house");
  // The width check comes before the house check: -1 fits a signed byte and is refused as a
  // negative house, while -256 does not fit and makes the line malformed.
  EXPECT_EQ(expect_reject(head + "C 1 -256 0 0 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n"),
            "cmdlog: line 2: malformed command line");
  EXPECT_EQ(expect_reject(head + "C 1 0 0 200 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n"),
            "cmdlog: line 2: unknown command kind");
  EXPECT_EQ(expect_reject(head + "C 9 0 0 14 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n"
                                 "C 8 0 1 14 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n"),
            "cmdlog: line 3: command frame goes backwards");
  EXPECT_EQ(expect_reject(head + "H 30 ab\nH 29 cd\n"), "cmdlog: line 3: checkpoint frame goes backwards");
  EXPECT_EQ(expect_reject(head + "END 5 ab\nC 6 0 0 14 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n"),
            "cmdlog: line 3: line after the end line");
  EXPECT_EQ(expect_reject(head + "END 5 ab\nEND 6 ab\n"), "cmdlog: line 3: line after the end line");
  EXPECT_EQ(expect_reject(head + "H 5\n"), "cmdlog: line 2: checkpoint needs a frame and a hash");
  EXPECT_EQ(expect_reject(head + "CANVAS 5\n"), "cmdlog: line 2: canvas size is not two numbers");
  // One long comment line, which the reader would otherwise skip, so only the size can be the
  // reason. This refusal names no line.
  std::string big(kCommandLogMaxBytes + 1, '#');
  EXPECT_EQ(expect_reject("QV7CMD 1\n" + big), "cmdlog: file too large");
}

// A replay runs to the last frame its log names: six hours at 15 frames a second is the most a
// log may name, on its END, checkpoint and command lines; one frame more is refused by its line.
TEST(CommandLog, FramesPastSixHoursAreRefusedByTheirLine) {
  // 6 * 3600 * 15 = 324000. The messages below spell the number out, so a change of the constant
  // has to stop here first.
  ASSERT_EQ(kCommandLogMaxFrame, 324000u);
  const std::string head = "QV7CMD 1 x\n# a comment\n";
  const std::string past = " past 324000 (six hours at 15 frames a second)";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {head + "END 4294967295 ab\n", "cmdlog: line 3: end frame" + past},
      {head + "END 324001 ab\n", "cmdlog: line 3: end frame" + past},
      {head + "H 30 ab\nH 4294967295 cd\n", "cmdlog: line 4: checkpoint frame" + past},
      {head + "H 324001 ab\n", "cmdlog: line 3: checkpoint frame" + past},
      {head + "C 324001 0 0 14 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n", "cmdlog: line 3: command frame" + past},
  };
  for (const auto& c : cases) EXPECT_EQ(expect_reject(c.text), c.error) << c.text;
  // The limit itself is still allowed on all three kinds of line.
  const CommandLog at = parse_command_log(head + "H 324000 ab\nC 324000 0 0 14 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n"
                                                 "END 324000 cd\n");
  EXPECT_EQ(at.end_frame, 324000u);
  ASSERT_EQ(at.checkpoints.size(), 1u);
  EXPECT_EQ(at.checkpoints[0].frame, 324000u);
  ASSERT_EQ(at.commands.size(), 1u);
}

// What a reader that cuts or skips would take as some other log is refused by its line: a number
// past its field's width (mission 258 is not mission 2, target kind 267 not a cell), words after
// a command's last field, another format version, a half configuration byte, and commands or
// checkpoints past the END frame, which a replay would never apply or check.
TEST(CommandLog, RefusesByItsLineWhatACutOrSkipWouldMisread) {
  const std::string head = "QV7CMD 1 x\n";
  // A MEGAMISSION of frame 1: mission 2 to cell (3, 1) for vehicle 5; the fields after the
  // kind, one word each, so that a case can put another number in one of them.
  const std::vector<std::string> fine = {"2", "0", "-1", "11", "65539", "0", "-1", "0", "-1",
                                         "-1", "-1", "-1", "0", "1", "1", "5", "0"};
  // Puts value in place of word number at. An index of fine.size() matches no word, which yields
  // the unchanged line.
  auto line = [&](std::size_t at, const std::string& value) {
    std::string out = "C 1 0 0 4";
    for (std::size_t i = 0; i < fine.size(); ++i) out += " " + (i == at ? value : fine[i]);
    return out + "\n";
  };
  const std::string good = line(fine.size(), "");
  const std::string malformed = "cmdlog: line 2: malformed command line";
  // The substr(9) cases cut off "C 1 0 0 4", nine characters, to write another seq in front of the
  // same fields. In the cases past the END frame the error names the line of the command or
  // checkpoint, not that of END, although the conflict shows only once END is read.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {head + line(0, "258"), malformed},    // mission
      {head + line(0, "-129"), malformed},
      {head + line(1, "267"), malformed},    // target kind
      {head + line(3, "-1"), malformed},     // destination kind
      {head + line(8, "40000"), malformed},  // cells
      {head + line(11, "-32769"), malformed},
      {head + line(14, "257"), malformed},   // a unit's kind
      {head + line(16, "0 7"), malformed},   // a word after the last field
      {head + "# c\nC 1 0 99999999999 4" + good.substr(9), "cmdlog: line 3: malformed command line"},  // seq
      {head + "C 1 0 -1 4" + good.substr(9), malformed},
      {"QV7CMD 12 future\n", "cmdlog: line 1: format version 12, this program reads version 1"},
      {"QV7CMD 1x\n", "cmdlog: line 1: format version 1x, this program reads version 1"},
      {head + "CFG 0a1\n", "cmdlog: line 2: configuration has an odd number of hexadecimal digits"},
      {head + good + "C 9 0 1 14 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\nEND 5 ab\n",
       "cmdlog: line 3: command frame past the end frame 5"},
      {head + "H 30 ab\nH 60 cd\nEND 45 ab\n", "cmdlog: line 3: checkpoint frame past the end frame 45"},
  };
  for (const auto& c : cases) EXPECT_EQ(expect_reject(c.text), c.error) << c.text;
  // The same lines with every field in range read, up to the END line's frame.
  const CommandLog log = parse_command_log("QV7CMD 1\nCFG 0a\n" + good + "H 1 ab\nEND 1 cd\n");
  EXPECT_EQ(log.version, "");
  EXPECT_EQ(log.config, (std::vector<std::uint8_t>{0x0a}));
  ASSERT_EQ(log.commands.size(), 1u);
  EXPECT_EQ(log.command_lines, (std::vector<std::size_t>{3}));
  EXPECT_EQ(log.commands[0].mission, 2);
  EXPECT_EQ(log.commands[0].tarcom, (Target{0, -1}));
  // A cell's id holds y above the low 16 bits and x in them: 65539 = 1 * 65536 + 3.
  EXPECT_EQ(log.commands[0].navcom, Target::cell(3, 1));
  EXPECT_EQ(log.commands[0].whom, (std::vector<Target>{{1, 5}}));
  ASSERT_EQ(log.checkpoints.size(), 1u);
  EXPECT_EQ(log.checkpoints[0].line, 4u);
}

// The map is 8 by 6, so (7, 5) is its last cell, and the world holds one unit, number 0. Each
// check changes one thing in the same command, so every field has to be put back before the next
// one is tried.
TEST(ValidNetCommand, ScreensIndicesAndCells) {
  const auto map = testing::flat_map(8, 6);
  World w(map);
  w.add_combat_unit(1, 1, 0, UnitCombat{});
  Command c = make_type_event(EventType::Produce, 1, 5, 0);
  EXPECT_TRUE(valid_net_command(w, c));
  c.house = 3;
  EXPECT_FALSE(valid_net_command(w, c));
  c.house = -1;
  EXPECT_FALSE(valid_net_command(w, c));
  c.house = 2;
  c.type = static_cast<EventType>(200);  // no such kind: applying it would do nothing
  EXPECT_FALSE(valid_net_command(w, c));
  c.type = EventType::Produce;
  c.whom = {{1, 0}};
  EXPECT_TRUE(valid_net_command(w, c));
  // Unit 1 does not exist. Kind 6 with id 0 is refused below although unit 0 exists, so that kind
  // is not looked up among the units.
  c.whom = {{15, 1}};
  EXPECT_FALSE(valid_net_command(w, c));
  c.whom = {{6, 0}};
  EXPECT_FALSE(valid_net_command(w, c));
  c.whom.clear();
  c.navcom = Target::cell(7, 5);
  EXPECT_TRUE(valid_net_command(w, c));
  c.navcom = Target::cell(8, 5);
  EXPECT_FALSE(valid_net_command(w, c));
  // The low half, 0x8001, is 32769, or -32767 when read as signed 16 bits. Either way x is off the
  // map.
  c.navcom = Target{Target::kCell, 0x8000 | 1};
  EXPECT_FALSE(valid_net_command(w, c));
  c.navcom = Target{};
  c.type = EventType::Place;
  c.cells = {7, 5, -1, -1};
  EXPECT_TRUE(valid_net_command(w, c));
  c.cells = {7, 6, -1, -1};
  EXPECT_FALSE(valid_net_command(w, c));
  c.type = EventType::SpecialPlace;
  // The second pair counts only when its x is not -1: (-1, 99) passes as no cell, while (2, -1) is
  // a cell off the map.
  c.cells = {1, 1, -1, 99};
  EXPECT_TRUE(valid_net_command(w, c));
  c.cells = {1, 1, 2, -1};
  EXPECT_FALSE(valid_net_command(w, c));
}

TEST(RulesOf, FallsBackToTheDefaults) {
  struct Host : CommandHost {
    OrderRules rules;
    const OrderRules* order_rules() override { return &rules; }
  } host;
  host.rules.infiltrate_frames = 5;
  EXPECT_EQ(rules_of(&host).infiltrate_frames, 5);
  // Addresses are compared, since a missing host and a host without rules must both give the
  // shared kNone object, not a copy.
  EXPECT_EQ(&rules_of(nullptr), &OrderRules::kNone);
  CommandHost plain;
  EXPECT_EQ(&rules_of(&plain), &OrderRules::kNone);
}

}  // namespace
}  // namespace qv7engine

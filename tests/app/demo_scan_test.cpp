// Which demo mode or tool a command line starts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/demo_scan.h"

namespace demo_scan_test {

// Passes lists of command line words to scan_demo_modes and checks the choice that comes back. The
// first table looks at the option with its parsed numbers or file, the second at the raw words
// handed on by modes that start at once. A case with an empty option expects no choice at all.
struct ScanCase {
  std::vector<std::string> args;
  std::string option;  // empty: nothing chosen
  std::vector<int> numbers;
  std::string file;
};

TEST(DemoScan, ChoosesTheModeOfTheCommandLine) {
  // Precedence does not depend on word order: naval beats tank, tank beats transport, and a demo
  // beats the screenshot. A repeated --demo-move keeps its last pair, 3 and 4, while one with too
  // few numbers is not chosen. Number parsing differs by mode: --demo-move reads "x" as 0 and "4y"
  // as 4, but --demo-combat drops "x7" and "7x" and still starts, with no number.
  const ScanCase cases[] = {
      {{"--demo-tank", "--demo-naval"}, "--demo-naval", {}, ""},
      {{"--demo-naval", "--demo-tank"}, "--demo-naval", {}, ""},
      {{"--demo-tank", "--demo-transport"}, "--demo-tank", {}, ""},
      {{"--demo-transport", "--demo-tank"}, "--demo-tank", {}, ""},
      {{"--screenshot", "out.png", "--demo-transport"}, "--demo-transport", {}, ""},
      {{"--screenshot", "out.png"}, "--screenshot", {}, "out.png"},
      {{"--demo-move", "12"}, "", {}, ""},
      {{"--demo-move", "12", "7"}, "--demo-move", {12, 7}, ""},
      {{"--demo-move", "1", "2", "--demo-move", "3", "4"}, "--demo-move", {3, 4}, ""},
      {{"--demo-group", "5", "10", "11"}, "--demo-group", {5, 10, 11}, ""},
      {{"--demo-group", "5", "10"}, "", {}, ""},
      {{"--demo-retarget", "1", "2", "3", "4"}, "--demo-retarget", {1, 2, 3, 4}, ""},
      {{"--demo-move", "x", "4y"}, "--demo-move", {0, 4}, ""},
      {{"--demo-combat", "7", "--demo-tank"}, "--demo-tank", {}, ""},
      {{"--demo-combat", "7"}, "--demo-combat", {7}, ""},
      {{"--demo-combat", " -7"}, "--demo-combat", {-7}, ""},
      {{"--demo-combat", "x7"}, "--demo-combat", {}, ""},
      {{"--demo-combat", "7x"}, "--demo-combat", {}, ""},
      {{"--demo-combat", "-"}, "--demo-combat", {}, ""},
      {{"--demo-combat", "--demo-naval"}, "--demo-naval", {}, ""},
      {{"--data", "/games/x", "--demo-aircraft"}, "--demo-aircraft", {}, ""},
      {{"--menu-shot"}, "", {}, ""},
      {{"--menu-shot", "shots/m"}, "--menu-shot", {}, "shots/m"},
      {{"--demo-move", "1", "2", "--demo-combat", "--demo-audio"}, "--demo-combat", {}, ""},
      {{"--demo-group", "1", "2", "3", "--demo-retarget", "1", "2", "3", "4"}, "--demo-group", {1, 2, 3}, ""},
      {{"--fps", "--no-audio"}, "", {}, ""},
      {{}, "", {}, ""},
  };
  for (const ScanCase& c : cases) {
    // The joined words label a failure, since the cases share one test body.
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const std::optional<qv7engine::DemoChoice> got = qv7engine::scan_demo_modes(c.args);
    if (c.option.empty()) {
      EXPECT_FALSE(got.has_value());
      continue;
    }
    // Stops the test here if nothing was chosen, because the checks below dereference the
    // optional.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->option, c.option);
    EXPECT_EQ(got->numbers, c.numbers);
    EXPECT_EQ(got->file, c.file);
  }
}

// The modes whose issues only register a driver start at once and carry every word after them.
TEST(DemoScan, ModesStartedAtOnceCarryTheWordsAfterThem) {
  struct WordsCase {
    std::vector<std::string> args;
    std::string option;
    std::vector<std::string> words;
  };
  // Words before the option are left out: --no-audio is not passed to --probe-realplay. What
  // follows is carried unparsed, even if it names another mode, as --demo-tank does after
  // --demo-roster2. For --demo-move the words include its own two numbers.
  const WordsCase cases[] = {
      {{"--probe-combat"}, "--probe-combat", {}},
      {{"--no-audio", "--probe-realplay", "x"}, "--probe-realplay", {"x"}},
      {{"--ai-soak", "--frames", "9"}, "--ai-soak", {"--frames", "9"}},
      {{"--demo-roster2", "--demo-tank"}, "--demo-roster2", {"--demo-tank"}},
      {{"--depth-dump", "a", "b", "c", "d", "e"}, "--depth-dump", {"a", "b", "c", "d", "e"}},
      {{"--demo-tank", "--depth-survey", "m.map"}, "--depth-survey", {"m.map"}},
      {{"--demo-move", "3", "4", "--data", "d"}, "--demo-move", {"3", "4", "--data", "d"}},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.option);
    const std::optional<qv7engine::DemoChoice> got = qv7engine::scan_demo_modes(c.args);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->option, c.option);
    EXPECT_EQ(got->words, c.words);
    // Ties the two functions together: an option the scan can choose here must also be recognised
    // by name.
    EXPECT_TRUE(qv7engine::is_demo_scan_option(c.option));
  }
  EXPECT_FALSE(qv7engine::is_demo_scan_option("--play"));
}

TEST(DemoScan, ScreenshotWithAnEmptyFileStartsNothing) {
  EXPECT_FALSE(qv7engine::scan_demo_modes({"--screenshot", ""}).has_value());
}

}  // namespace demo_scan_test

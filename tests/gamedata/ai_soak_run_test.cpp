// Whole AI soak runs on the synthetic game folder, in process and through the program's own
// entry point: the lines of short runs, fault minutes, the start list's life time, dump and
// picture failures, and two runs of one set-up that print the same hashes and dumps.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/paths.h"
#include "game/skirmish/skirmish_launch.h"
#include "play/ai_soak.h"
#include "tests/build_config.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/ai_four_map.h"
#include "tests/gamedata/folder_suite.h"

namespace ai_soak_run_test {

using namespace qv7engine;

std::vector<std::string> soak_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Resumes one character after each hit. A pattern such as "\nmin " counts only where a newline
// comes before it, so it finds whole minute lines and passes over "at min 1" inside a probe line.
std::size_t soak_count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A file that cannot be opened reads as an empty string, so callers check for content before they
// compare.
std::string soak_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The line that starts with `prefix`, or "".
std::string soak_line(const std::string& text, const std::string& prefix) {
  for (const std::string& line : soak_lines(text))
    if (line.rfind(prefix, 0) == 0) return line;
  return std::string();
}

// Fixture for runs inside the test process. The preference folder and the output folder are
// scratch folders that live as long as one test.
class AiSoakRun : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    // A skip here keeps the test body from running, but gtest still calls TearDown.
    if (qv7test::sanitized()) GTEST_SKIP() << "the sanitizer build plays the soak once, through its CTest entry";
    set_install_dir(folder());
    // The environment belongs to the whole process, so without the restore in TearDown later tests
    // would see this test's folder.
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
  }
  void TearDown() override { qv7fixtures::restore_pref_dir(); }
  // Runs the soak in this process on the options; returns its standard output.
  std::string soak(std::vector<std::string> options) {
    std::vector<std::string> words{"qv7engine", "--ai-soak"};
    words.insert(words.end(), options.begin(), options.end());
    // The pointers are taken only once all words are in place; adding a word afterwards could move
    // the strings and leave argv dangling.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    ::testing::internal::CaptureStdout();
    const int code = run_ai_soak(static_cast<int>(argv.size()), argv.data());
    const std::string out = ::testing::internal::GetCapturedStdout();
    // An ASSERT cannot be used in a function that returns a value. Exit code 0 is expected of
    // every soak call here, including those whose map name is refused.
    EXPECT_EQ(code, 0);
    return out;
  }
  std::string out_file(const std::string& name) const { return out_.path() + name; }

  qv7fixtures::ScratchDir pref_, out_;
};

TEST_F(AiSoakRun, AShortRunDumpsEveryFrameAndPrintsNoMinuteLineButEveryEndLine) {
  const std::string dump = out_file("d5");
  const std::string out = soak({"--frames", "5", "--diff-dump", dump});
  // rfind with position 0 tests only the start of the text. With no options for them, map, side,
  // difficulty and minutes show their defaults.
  EXPECT_EQ(out.rfind("[ai-soak] map=xmp31s2.map ai_side=Soviet diff=1 minutes=15\n", 0), 0u) << out;
  // A minute is 900 frames, as the longer runs show (1800 frames print two minute lines), so five
  // frames end before the first.
  EXPECT_EQ(soak_count(out, "\nmin "), 0u) << out;
  EXPECT_EQ(soak_count(out, "hash cost"), 0u) << out;
  EXPECT_EQ(soak_count(out, "[ai-soak] ai_base_hp_end="), 1u) << out;
  EXPECT_EQ(soak_count(out, "[ai-soak] RESULT ai_units_built="), 1u) << out;
  EXPECT_NE(out.find("first_human_damage_min=-1 "), std::string::npos) << out;
  const std::vector<std::string> lines = soak_lines(out);
  // With fewer than two lines, size() - 2 would wrap around to a huge index.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].rfind("[ai-soak] RESULT ", 0), 0u) << out;
  EXPECT_EQ(lines.back().rfind("[ai-soak] state_hash=", 0), 0u) << out;
  EXPECT_NE(lines.back().find(" bytes="), std::string::npos) << out;

  const std::vector<std::string> dumped = soak_lines(soak_read(dump));
  ASSERT_FALSE(dumped.empty());
  EXPECT_EQ(dumped[0], "# simdiff v1 src=engine seed=00000000 session=5 scenario=xmp31s2.map every=1");
  std::vector<std::string> frames;
  // Cut before " crc" so that only the frame number is compared, not a checksum that may change
  // with the simulation.
  for (const std::string& line : dumped)
    if (line.rfind("F ", 0) == 0) frames.push_back(line.substr(0, line.find(" crc")));
  EXPECT_EQ(frames, (std::vector<std::string>{"F 0", "F 1", "F 2", "F 3", "F 4"}));
  for (const std::string& line : dumped) {
    if (line.rfind("O ", 0) != 0) continue;
    // Eleven blanks mean twelve fields in each object line.
    EXPECT_EQ(soak_count(line, " "), 11u) << line;
  }
}

TEST_F(AiSoakRun, MinuteLinesHashSamplesAndAPassiveComputer) {
  const std::string out = soak({"--frames", "1800", "--hash-every", "600", "--ai-passive"});
  // 1800 frames at one sample per 600 make three.
  EXPECT_EQ(soak_count(out, "[ai-soak] hash f="), 3u) << out;
  EXPECT_NE(out.find("[ai-soak] hash f=1200 h="), std::string::npos) << out;
  EXPECT_NE(out.find("[ai-soak] hash cost: 3 samples, full world_sync_hash avg "), std::string::npos) << out;
  const std::string min1 = soak_line(out, "min 1: ai_buildings=");
  const std::string min2 = soak_line(out, "min 2: ai_buildings=");
  ASSERT_FALSE(min1.empty()) << out;
  ASSERT_FALSE(min2.empty()) << out;
  // Both lines were asserted non-empty above, which back() needs.
  for (const std::string* line : {&min1, &min2}) {
    EXPECT_NE(line->find(" ai_enemy=-1  ["), std::string::npos) << *line;
    EXPECT_NE(line->find(" teams_created=0 teams_live=0 executing=0 triggers_fired=0 "), std::string::npos) << *line;
    EXPECT_NE(line->find(" h0{u="), std::string::npos) << *line;
    EXPECT_EQ(line->back(), ']') << *line;
  }
}

TEST_F(AiSoakRun, FaultMinutesInRangeFireOnceBeforeThatFramesUpdate) {
  // 1800 frames cover minutes 1 and 2, so the faults set for those minutes fire, while minute 0 is
  // out of range and must print nothing.
  const std::string out =
      soak({"--frames", "1800", "--damage-ai-at", "1", "--kill-ai-conyard-at", "0", "--ruin-ai-at", "2"});
  EXPECT_EQ(soak_count(out, "[ai-soak] probe: AI buildings halved at min 1 ai_base_hp="), 1u) << out;
  EXPECT_EQ(soak_count(out, "ConYard destroyed"), 0u) << out;
  EXPECT_EQ(soak_count(out, "[ai-soak] probe: AI economy ruined at min 2 refineries="), 1u) << out;
  // The colon keeps the second search from matching the probe line itself, which has "min 1 "
  // without one. The fault must come first so that the minute line already shows its effect.
  EXPECT_LT(out.find("halved at min 1"), out.find("min 1: ")) << out;
  EXPECT_LT(out.find("economy ruined at min 2"), out.find("min 2: ")) << out;

  // 900 frames just reach minute 1; minute 9 would need 8100, so that fault stays silent.
  const std::string kill = soak({"--frames", "900", "--kill-ai-conyard-at", "1", "--damage-ai-at", "9"});
  EXPECT_EQ(soak_count(kill, "[ai-soak] probe: AI ConYard destroyed at min 1\n"), 1u) << kill;
  EXPECT_EQ(soak_count(kill, "halved"), 0u) << kill;
}

TEST_F(AiSoakRun, TheStartListLastsOneRunAndOptionsChangeTheOpeningLine) {
  // A list left by someone else is not this run's: the hash equals that of a run without it.
  const std::string plain = soak_line(soak({"--frames", "3"}), "[ai-soak] state_hash=");
  // Plants a stale global list. The run has to ignore it and also leave it empty, or it would leak
  // into the next run in this process.
  g_simdiff_starts = {7, 7, 7};
  EXPECT_EQ(soak_line(soak({"--frames", "3"}), "[ai-soak] state_hash="), plain);
  EXPECT_TRUE(g_simdiff_starts.empty());
  // A run's own starts do not reach the next run.
  soak({"--frames", "3", "--starts", "1,0"});
  EXPECT_TRUE(g_simdiff_starts.empty());
  // A plain run straight after one with its own starts must give the first hash again.
  EXPECT_EQ(soak_line(soak({"--frames", "3"}), "[ai-soak] state_hash="), plain);

  // The line prints the parsed values, not the words typed: "default" becomes <default>, "allied"
  // becomes Allied and "easy" becomes 0.
  EXPECT_EQ(soak({"--frames", "2", "--map", "default", "--ai-side", "allied", "--diff", "easy", "--minutes", "3"})
                .rfind("[ai-soak] map=<default> ai_side=Allied diff=0 minutes=3\n", 0),
            0u);
  // The computer's country does not change the side the line names.
  EXPECT_EQ(soak({"--frames", "2", "--ai-country", "Americans"}).rfind("[ai-soak] map=xmp31s2.map ai_side=Soviet ", 0),
            0u);
}

TEST_F(AiSoakRun, AnUnopenableDumpOrPictureCostsOneLineAndTheRunGoesOn) {
  // The parent folders do not exist, so neither file can be created there.
  const std::string missing = out_.path() + "no/such/folder/";
  const std::string out = soak({"--frames", "2", "--diff-dump", missing + "d", "--png", missing + "p.png"});
  EXPECT_EQ(soak_count(out, "[ai-soak] diff dump not written: cannot open " + missing + "d\n"), 1u) << out;
  EXPECT_EQ(soak_count(out, "[ai-soak] png not written: " + missing + "p.png: "), 1u) << out;
  // The failure line says "png not written", so "png=" would appear only if a picture were
  // reported as saved.
  EXPECT_EQ(soak_count(out, "png="), 0u) << out;
  EXPECT_EQ(soak_count(out, "[ai-soak] state_hash="), 1u) << out;

  const std::string shot = out_file("p.png");
  const std::string drawn = soak({"--frames", "2", "--png", shot});
  EXPECT_NE(drawn.find("png=" + shot + "\n"), std::string::npos) << drawn;
  // A loose lower bound: it fails for a missing or nearly empty file without fixing the exact size
  // of the picture.
  EXPECT_GT(soak_read(shot).size(), 1000u);
}

TEST_F(AiSoakRun, AMapIsAnArchiveEntryNeverAPath) {
  // A parent path, an absolute path and a backslash path: one name for each way of leaving the
  // archive.
  for (const char* map : {"../xmp31s2.map", "/tmp/x.map", "a\\b.map"}) {
    const std::string out = soak({"--frames", "2", "--map", map});
    // Compares the whole output, so the refusal must be the only line, with no opening line and no
    // hash.
    EXPECT_EQ(out, std::string("[ai-soak] --map names a map of the game's archive, not a path: ") + map + "\n");
  }
}

// Appends the command's standard output to `out` and returns its exit code, or -1 when the pipe
// cannot be opened or the process did not exit normally, for example when a signal ended it.
int soak_exec(const std::string& cmd, std::string& out) {
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // Called only after reading to the end, so the child is never cut off while still writing; it
  // also waits for the child's status.
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps the order and number of the matching lines, so comparing two results also catches a
// missing or extra line.
std::string soak_lines_with(const std::string& text, const std::string& prefix) {
  std::string s;
  for (const std::string& line : soak_lines(text))
    if (line.rfind(prefix, 0) == 0) s += line + "\n";
  return s;
}

// Starts the built program as a separate process, so two runs share no globals. It inherits the
// folders and the sanitizer skip.
class AiSoakProgram : public AiSoakRun {
 protected:
  int run_program(const std::string& options, std::string& out) {
    // The variables are set for the child alone; the dummy and software drivers let it run without
    // a display or sound device. Paths stand in single quotes for the shell.
    return soak_exec("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software QV7_PREF_DIR='" +
                         pref_.path() + "' '" + qv7test::engine_exe() + "' --data '" + folder() + "' --ai-soak " + options,
                     out);
  }
};

TEST_F(AiSoakProgram, TwoRunsOfOneSetUpPrintTheSameHashesAndDumps) {
  std::string first, second;
  // The two commands differ only in the dump's file name.
  ASSERT_EQ(run_program("--frames 2700 --hash-every 300 --diff-dump '" + out_file("d1") + "'", first), 0) << first;
  ASSERT_EQ(run_program("--frames 2700 --hash-every 300 --diff-dump '" + out_file("d2") + "'", second), 0) << second;
  // 2700 / 300 = 9 samples, and 2700 / 900 = 3 minute lines.
  EXPECT_EQ(soak_count(first, "[ai-soak] hash f="), 9u) << first;
  EXPECT_EQ(soak_count(first, "\nmin "), 3u) << first;
  const std::string hashes = soak_lines_with(first, "[ai-soak] state_hash=");
  // Without this, two runs that both lack the line would compare equal as empty strings.
  ASSERT_FALSE(hashes.empty()) << first;
  EXPECT_EQ(hashes, soak_lines_with(second, "[ai-soak] state_hash="));
  EXPECT_EQ(soak_lines_with(first, "[ai-soak] hash f="), soak_lines_with(second, "[ai-soak] hash f="));
  const std::string d1 = soak_read(out_file("d1"));
  // The header line stands before the first frame, so every frame line follows a newline and is
  // counted.
  EXPECT_EQ(soak_count(d1, "\nF "), 2700u);
  EXPECT_EQ(d1, soak_read(out_file("d2")));
}

TEST_F(AiSoakProgram, FourPlayersOnTheFourStartMapEndWithTheResultLine) {
  std::string out;
  ASSERT_EQ(run_program(std::string("--players 4 --map ") + qv7gamedata::kAiFourMapName, out), 0) << out;
  EXPECT_EQ(out.rfind(std::string("[ai-soak] map=") + qv7gamedata::kAiFourMapName + " ", 0), 0u) << out;
  // No frame count is given, so the run lasts its default 15 minutes.
  EXPECT_EQ(soak_count(out, "\nmin "), 15u) << out;
  // Houses count from h0, so h3 shows that the fourth player is in the game.
  EXPECT_NE(soak_line(out, "min 15: ").find(" h3{u="), std::string::npos) << out;
  const std::vector<std::string> lines = soak_lines(out);
  ASSERT_GE(lines.size(), 2u) << out;
  EXPECT_EQ(lines[lines.size() - 2].rfind("[ai-soak] RESULT ai_units_built=", 0), 0u) << out;
  EXPECT_EQ(lines.back().rfind("[ai-soak] state_hash=", 0), 0u) << out;
}

TEST_F(AiSoakProgram, ANineFrameRunExitsWithZero) {
  std::string out;
  // A very short run must still shut down cleanly as a process, not just print its result.
  EXPECT_EQ(run_program("--frames 9", out), 0) << out;
  EXPECT_EQ(soak_count(out, "[ai-soak] RESULT "), 1u) << out;
}

}  // namespace ai_soak_run_test

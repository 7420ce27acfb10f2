// The script driver against a scene of the test's own: frame timing of waits and the frame
// limit, the events a click queues, shot names, and points relative to a published rectangle.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/platform.h"
#include "play/probe.h"
#include "play/script.h"
#include "play/script_driver.h"
#include "tests/fixtures/scratch_dir.h"

namespace script_driver_test {

using qv7play_drv::Runner;

// Publishes what a test sets: numbers and target rectangles.
class StubScene : public qv7engine::Scene {
 public:
  void play_probe(qv7play::Probe& p) override {
    p.nums = nums;
    p.targets = targets;
  }
  const char* name() const override { return "stub"; }
  std::map<std::string, double> nums;
  std::map<std::string, qv7play::Rect> targets;
};

// Honours a probe's want as the match scene does, writing "hp" and "other" only when wanted,
// and keeps what each probe was taken for: "*" for a whole one, else the wanted keys.
class WantingScene : public qv7engine::Scene {
 public:
  void play_probe(qv7play::Probe& p) override {
    std::string asked = "*";
    // A null want asks for the whole probe. Otherwise the probe is marked partial and each wanted
    // key is noted with a blank after it, so a probe that wants nothing is noted as an empty
    // string.
    if (p.want != nullptr) {
      p.partial = true;
      asked.clear();
      for (const std::string& key : p.want->keys) asked += key + " ";
    }
    if (p.wants({"hp"})) p.nums["hp"] = hp;
    if (p.wants({"other"})) p.nums["other"] = 7;
    asks.push_back(asked);
  }
  const char* name() const override { return "wanting"; }
  int hp = 0;
  std::vector<std::string> asks;
};

qv7play::Script parsed(const std::string& text) {
  qv7play::Script s;
  std::string err;
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value. A bad script
  // still fails the test, with the parser's message.
  EXPECT_TRUE(qv7play::parse_script(text, s, err)) << err;
  s.name = "t";
  return s;
}

// Binary mode keeps line ends as written, so comparisons are exact. A file that is not there reads
// as an empty string.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<qv7engine::InputEvent> drain(Runner& r) {
  std::vector<qv7engine::InputEvent> out;
  qv7engine::InputEvent ev;
  while (r.poll(ev)) out.push_back(ev);
  return out;
}

TEST(ScriptDriver, AWaitOfThreeAtFrameTenLetsTheNextCommandRunOnFrameThirteen) {
  qv7fixtures::ScratchDir dir;
  Runner r(parsed("wait 9\nwait 3\nlog next\n"), dir.path());
  StubScene scene;
  int ran_at = 0;
  // begin(loop) runs frame loop + 1. The wait of 9 on frame 1 lets the second wait run on frame
  // 10, and 10 + 3 = 13. The bound of 20 keeps a broken wait from looping forever.
  for (int loop = 0; loop < 20 && !ran_at; ++loop) {
    const bool going = r.begin(loop, scene);
    if (r.frame == 10) {
      EXPECT_EQ(r.pc, 2u) << "the second wait runs on frame 10";
    }
    // pc is the index of the next command, so 3 means the log line has run. It is read before the
    // break because begin already returns false on the frame that runs the last command.
    if (r.pc == 3) ran_at = r.frame;
    if (!going) break;
  }
  EXPECT_EQ(ran_at, 13);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.finish("driver returned"), 0);
}

TEST(ScriptDriver, WaitsAndUntilsTakeLightProbesAndTheCommandsAfterThemWholeOnes) {
  qv7fixtures::ScratchDir dir;
  Runner r(parsed("wait 2\nuntil 10 hp >= 5 and $n == 0\nassert other == 7\n"), dir.path());
  // $n is a script variable and not a scene number, which is why the light probes below ask for hp
  // alone.
  r.vars["n"] = qv7play::Value{true, 0, {}};
  WantingScene scene;
  int loop = 0;
  for (; loop < 20; ++loop) {
    // hp is one less than the frame number, so hp >= 5 first holds on frame 6, at the third light
    // probe.
    scene.hp = loop;
    if (!r.begin(loop, scene)) break;
  }
  // Frame 1 runs the wait and frame 2 only waits; frame 3 starts the until on its whole probe,
  // frames 4 to 6 test it on light ones until it holds, and the assert after it reads the whole
  // probe in that same frame.
  const std::vector<std::string> asks = {"*", "", "*", "hp ", "hp ", "hp ", "*"};
  EXPECT_EQ(scene.asks, asks);
  EXPECT_TRUE(r.failures.empty());
  EXPECT_EQ(r.finish("driver returned"), 0);
}

TEST(ScriptDriver, TheFrameLimitIsAHardFailureOnLineMinusOne) {
  qv7fixtures::ScratchDir dir;
  Runner r(parsed("set max_frames 5\nwait 100\n"), dir.path());
  StubScene scene;
  int loop = 0;
  while (r.begin(loop, scene)) ++loop;
  // Five frames are allowed; the limit trips as the sixth begins, long before the wait of 100 is
  // over.
  EXPECT_EQ(r.frame, 6);
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0].line, -1);
  EXPECT_EQ(r.failures[0].text, "max_frames");
  EXPECT_EQ(r.failures[0].why, "run exceeded 5 frames");
  EXPECT_TRUE(r.failures[0].hard);
  // finish writes result.txt, so it has to come before the read below.
  EXPECT_EQ(r.finish("driver returned"), 1);
  const std::string result = read_all(dir.path() + "/result.txt");
  EXPECT_EQ(result.rfind("play_result=FAIL script=t frames=6 failures=1 unreached=0\n", 0), 0u) << result;
  EXPECT_NE(result.find("FAIL L-1 f=6 | max_frames | run exceeded 5 frames |  | HARD"), std::string::npos) << result;
}

TEST(ScriptDriver, AClickQueuesMoveDownUpAtTheFramesTimeThenTheParkMove) {
  struct Case {
    std::string click;
    bool parks;
  };
  for (const Case& c : {Case{"click ok", true}, Case{"click ok nopark", false}}) {
    SCOPED_TRACE(c.click);
    qv7fixtures::ScratchDir dir;
    Runner r(parsed("wait 4\n" + c.click + "\nwait 1\n"), dir.path());
    StubScene scene;
    // The click goes to the middle: 100 + 20 / 2 = 110 and 100 + 10 / 2 = 105.
    scene.targets["ok"] = {100, 100, 20, 10};
    for (int loop = 0; loop < 4; ++loop) {
      r.begin(loop, scene);
      EXPECT_TRUE(drain(r).empty());
    }
    r.begin(4, scene);  // frame 5: the click
    const std::vector<qv7engine::InputEvent> click = drain(r);
    ASSERT_EQ(click.size(), 3u);
    const int kinds[] = {qv7engine::kEvMouseMove, qv7engine::kEvMouseDown, qv7engine::kEvMouseUp};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(click[i].kind, kinds[i]);
      EXPECT_EQ(click[i].x, 110);
      EXPECT_EQ(click[i].y, 105);
      EXPECT_EQ(click[i].button, 0);
      // Event time is worked out from the frame number and not read from a clock, so it is the
      // same in every run: 5 * 67 + 1000 = 1335.
      EXPECT_EQ(click[i].time, 5u * 67u + 1000u);
    }
    // The park move comes one frame later, so on the click's own frame the pointer is still on the
    // target.
    r.begin(5, scene);
    const std::vector<qv7engine::InputEvent> after = drain(r);
    if (!c.parks) {
      EXPECT_TRUE(after.empty());
      continue;
    }
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].kind, qv7engine::kEvMouseMove);
    EXPECT_EQ(after[0].x, 560);
    EXPECT_EQ(after[0].y, 360);
    EXPECT_EQ(after[0].time, 6u * 67u + 1000u);
  }
}

TEST(ScriptDriver, PointsRelativeToAPublishedRectangle) {
  struct Case {
    std::vector<std::string> words;
    int x, y;
  };
  // Fraction 1 gives the last pixel inside: 100 + 200 - 1 = 299. An offset of +5 counts from the
  // far edge, 100 + 200 + 5 = 305, while +0 leaves y at 149. The offset abc is no number, and the
  // 3 beside it is then dropped as well. Two bare numbers are a point, and a bare target name
  // means its middle.
  const Case cases[] = {
      {{"rel", "panel", "0.5", "0.5"}, 200, 125},
      {{"rel", "panel", "1", "1"}, 299, 149},
      {{"rel", "panel", "1", "1", "+5", "+0"}, 305, 149},
      {{"rel", "panel", "0", "0", "abc", "3"}, 100, 100},
      {{"640", "360"}, 640, 360},
      {{"xy", "7", "9"}, 7, 9},
      {{"panel"}, 200, 125},
  };
  qv7fixtures::ScratchDir dir;
  Runner r(parsed(""), dir.path());
  qv7play::Probe p;
  p.targets["panel"] = {100, 100, 200, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + (c.words.size() > 2 ? c.words[2] : ""));
    qv7play::Cmd cmd;
    cmd.op = "click";
    cmd.args = c.words;
    int x = 0, y = 0;
    ASSERT_TRUE(r.point_of(cmd, p, 0, x, y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  EXPECT_TRUE(r.failures.empty());
  qv7play::Cmd bad;
  bad.op = "click";
  // A point that cannot be worked out returns false and also records a failure, so a caller need
  // not report it again.
  bad.args = {"xy", "10"};
  int x = 0, y = 0;
  EXPECT_FALSE(r.point_of(bad, p, 0, x, y));
  bad.args = {"rel", "nopanel", "0", "0"};
  EXPECT_FALSE(r.point_of(bad, p, 0, x, y));
  ASSERT_EQ(r.failures.size(), 2u);
  EXPECT_EQ(r.failures[0].why, "xy X Y");
  // The probe was filled by hand without a scene name, hence 'unknown'.
  EXPECT_EQ(r.failures[1].why, "no target 'nopanel' on scene 'unknown'");
}

TEST(ScriptDriver, KeyNames) {
  struct Case {
    const char* name;
    SDL_Scancode code;
  };
  // Names match in any case. plus is the key that carries both = and +. A name that is not known
  // gives SDL_SCANCODE_UNKNOWN, which a caller has to test for.
  const Case cases[] = {{"Escape", SDL_SCANCODE_ESCAPE}, {"ESC", SDL_SCANCODE_ESCAPE}, {"esc", SDL_SCANCODE_ESCAPE},
                        {"f5", SDL_SCANCODE_F5},         {"a", SDL_SCANCODE_A},        {"plus", SDL_SCANCODE_EQUALS},
                        {"nosuchkey", SDL_SCANCODE_UNKNOWN}};
  for (const Case& c : cases) EXPECT_EQ(qv7play_drv::scancode_for(c.name), c.code) << c.name;
  EXPECT_EQ(qv7play_drv::join_tags({"first", "smoke"}), "@first @smoke");
  EXPECT_EQ(qv7play_drv::join_tags({}), "");
}

// Shots are taken at the end of the frame: the anim tick fills "{tick}", and a name that would
// leave the out folder is refused.
TEST(ScriptDriver, ShotNames) {
  struct Case {
    std::string name;
    bool has_tick;
    std::string file;  // empty: refused
    std::string shots_line;
  };
  const Case cases[] = {
      {"s_{tick}", true, "s_120.png", "s_120 -1 -1\n"},
      {"s_{tick}", false, "s_na.png", "s_na -1 -1\n"},
      {"done.png", false, "done.png", "done.png -1 -1\n"},
      {"../escape", false, "", ""},
      {"sub/inner", false, "", ""},
      {"back\\slash", false, "", ""},
  };
  qv7engine::Platform platform;
  platform.create("shot test", qv7engine::kCanvasW, qv7engine::kCanvasH, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qv7fixtures::ScratchDir dir;
    // The out folder sits inside the scratch folder, so a shot that climbed out with ../ would
    // show up beside it. No separator is added here, so dir.path() has to end in one.
    const std::string out = dir.path() + "out";
    std::filesystem::create_directories(out);
    Runner r(parsed("shot " + c.name + "\n"), out);
    r.log.open(out + "/play.log");
    StubScene scene;
    if (c.has_tick) scene.nums["anim_tick"] = 120;
    r.begin(0, scene);
    platform.begin_frame();
    // begin only runs the command; the picture is taken in end, from the frame opened between the
    // two.
    r.end(0, scene, platform);
    // The log is still open, so text left in its buffer would be missing from the reads below.
    r.log.flush();
    if (c.file.empty()) {
      // Nothing beside the out folder: the shot was not written above it.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
                1);
      EXPECT_NE(read_all(out + "/play.log").find("PLAY shot " + c.name + " FAILED"), std::string::npos);
      EXPECT_FALSE(std::filesystem::exists(out + "/shots.txt"));
      continue;
    }
    EXPECT_TRUE(std::filesystem::exists(out + "/" + c.file));
    // The list keeps the name as the script gave it, with the tick filled in, while the file gets
    // .png only when the name lacks it.
    EXPECT_EQ(read_all(out + "/shots.txt"), c.shots_line);
  }
}

}  // namespace script_driver_test

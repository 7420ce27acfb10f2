/*
 * Runs run_scene_driver on a hidden window with scripted events and compares what the loop did
 * with an exact log. ScriptedSource hands out the events, while LogScene and RecordingHooks write
 * into one shared vector, so scene calls, hook calls and destruction can be checked as a single
 * order. Further tests follow a deferred build with its loading screen, the error scene after a
 * failed build, texture cache handling, input recording and lingering nets. Much of this goes
 * through globals, so the fixture resets the factories and the recording path after each of its
 * tests.
 */
#include "app/scene_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/shell_painter.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/deferred_scene.h"
#include "app/error_scene.h"
#include "app/input_recording.h"
#include "app/scene_factories.h"
#include "app/texture_cache.h"
#include "sdl_fixture.h"
#include "test_util.h"

namespace scene_driver_test {

using namespace qv7engine;

// Hands out a queue of events per frame.
class ScriptedSource : public EventSource {
 public:
  std::vector<std::vector<InputEvent>> frames;
  // The false that ends a frame's queue also steps to the next queue, so queue n matches frame n
  // only while the loop stops polling at the first false. Past the last queue it goes on returning
  // false, so an empty script means idle frames without end and something else must stop the loop.
  bool poll(InputEvent& ev) override {
    if (frame_ < frames.size() && pos_ < frames[frame_].size()) {
      ev = frames[frame_][pos_++];
      return true;
    }
    ++frame_;
    pos_ = 0;
    return false;
  }

 private:
  size_t frame_ = 0, pos_ = 0;
};

InputEvent event(int kind, int key = kKeyOther) {
  InputEvent ev;
  ev.kind = kind;
  ev.key = key;
  return ev;
}

// Logs what the loop does to it.
class LogScene : public Scene {
 public:
  // The log is held by reference and written to even by the destructor, so it must outlive the
  // scene. A negative quit_after means the scene never asks to quit.
  LogScene(std::string name, std::vector<std::string>& log, int quit_after = -1)
      : name_(std::move(name)), log_(log), quit_after_(quit_after) {}
  // Logged so that a test can see when the driver drops a scene in relation to the successor's
  // first update.
  ~LogScene() override { log_.push_back(name_ + ":destroyed"); }
  void handle(const InputEvent& ev) override { log_.push_back(name_ + ":handle" + std::to_string(ev.kind)); }
  void update(double dt) override {
    dts.push_back(dt);
    log_.push_back(name_ + ":update");
  }
  void render(Platform&, TextureCache&) override { log_.push_back(name_ + ":render"); }
  // Moving the pointer out leaves successor null, so the hand-over happens once and later calls
  // return null.
  std::unique_ptr<Scene> next() override { return std::move(successor); }
  // Counts updates, not renders: with quit_after 2 it turns true right after the second update.
  bool wants_quit() const override { return quit_after_ >= 0 && static_cast<int>(dts.size()) >= quit_after_; }
  int logical_width() const override { return 640; }

  std::unique_ptr<Scene> successor;
  std::vector<double> dts;

 private:
  std::string name_;
  std::vector<std::string>& log_;
  int quit_after_;
};

class SceneDriverTest : public qv7test::SdlWindowTest {
 protected:
  // The factories stored by a test capture its locals by reference, so they must not stay in the
  // global once the test body has ended. A recording path left behind would make the next test
  // record as well.
  void TearDown() override {
    g_scene_factories = SceneFactories{};
    g_input_record_path.clear();
  }
  std::vector<std::string> log;
};

TEST_F(SceneDriverTest, FrameOrderAndQuitWhenTheSceneWantsTo) {
  TextureCache cache(platform.renderer());
  ScriptedSource src;
  // One queue with two events and one empty queue: both events must arrive before the first
  // update, and the second frame must run without input.
  src.frames = {{event(kEvMouseMove), event(kEvKey)}, {}};
  auto scene = std::make_unique<LogScene>("a", log, 2);
  int frames = run_scene_driver(platform, cache, std::move(scene), &src, 0.05);
  EXPECT_EQ(frames, 2);
  // The digits after "handle" are the numeric values of kEvMouseMove and kEvKey. The wish to quit
  // is there after the second update, yet that frame is still rendered before the scene is
  // destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"a:handle4", "a:handle5", "a:update", "a:render", "a:update", "a:render",
                                           "a:destroyed"}));
  // Both widths follow the scene's logical_width() of 640 and not the size the fixture gave the
  // window.
  EXPECT_EQ(g_ui_w, 640);
  EXPECT_EQ(platform.width(), 640);
}

TEST_F(SceneDriverTest, QuitEventEndsTheLoopBeforeTheRestOfTheFrame) {
  TextureCache cache(platform.renderer());
  ScriptedSource src;
  // Frame 0 is idle and gives one update and one render. In frame 1 the quit comes first, so the
  // key behind it is never handled and no further update runs.
  src.frames = {{}, {event(kEvQuit), event(kEvKey)}};
  run_scene_driver(platform, cache, std::make_unique<LogScene>("a", log), &src, 0.05);
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:render", "a:destroyed"}));
}

TEST_F(SceneDriverTest, SuccessorTakesOverAndTheOldSceneIsDestroyed) {
  TextureCache cache(platform.renderer());
  ScriptedSource src;
  auto first = std::make_unique<LogScene>("a", log);
  // The first scene has no quit limit, so the loop can end only through the second one, which
  // quits after one update.
  first->successor = std::make_unique<LogScene>("b", log, 1);
  run_scene_driver(platform, cache, std::move(first), &src, 0.05);
  // The old scene is gone before the new one gets its first update, so the two are never updated
  // side by side.
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:render", "a:destroyed", "b:update", "b:render",
                                           "b:destroyed"}));
}

TEST_F(SceneDriverTest, FixedStepIsPassedOnAndWallClockStepsAreCapped) {
  TextureCache cache(platform.renderer());
  ScriptedSource src;
  // Collects the steps it is given in a vector of the test, because the driver owns the scene and
  // destroys it before the test can look.
  struct Steps : Scene {
    std::vector<double>* out;
    void update(double dt) override { out->push_back(dt); }
    bool wants_quit() const override { return out->size() >= 6; }
  };
  std::vector<double> dts;
  auto fixed = std::make_unique<Steps>();
  fixed->out = &dts;
  // A positive step replaces the clock: six updates must get exactly 0.25 each.
  run_scene_driver(platform, cache, std::move(fixed), &src, 0.25);
  EXPECT_EQ(dts, std::vector<double>(6, 0.25));

  // Wall-clock: the frame cap keeps every frame at least 16 ms apart.
  dts.clear();
  auto timed = std::make_unique<Steps>();
  timed->out = &dts;
  ScriptedSource idle;
  // A step of 0.0 makes the driver measure real time between frames.
  run_scene_driver(platform, cache, std::move(timed), &idle, 0.0);
  ASSERT_EQ(dts.size(), 6u);
  // Starts at 1 because the first step has no earlier frame to be kept apart from.
  for (size_t i = 1; i < dts.size(); ++i) EXPECT_GE(dts[i], 0.016) << i;
  for (double dt : dts) EXPECT_LE(dt, kMaxFrameSeconds);
}

// Writes into the same log as the scenes, which shows where each hook falls between a scene's
// update, render and destruction.
struct RecordingHooks : DriverHooks {
  std::vector<std::string>& log;
  int swallow = 0;
  int stop_at = -1;
  explicit RecordingHooks(std::vector<std::string>& l) : log(l) {}
  // Returning false ends the loop at once: the frame gets no update, no render and no end call.
  bool begin(int frame, Scene&) override {
    log.push_back("begin" + std::to_string(frame));
    return frame != stop_at;
  }
  void end(int frame, Scene&, Platform&) override { log.push_back("end" + std::to_string(frame)); }
  void quit(int frame, Scene*, const char* reason) override {
    log.push_back("quit" + std::to_string(frame) + ":" + reason);
  }
  // Only even frames are rendered, so frame 1 shows an update followed directly by its end call.
  bool want_render(int frame) override { return frame % 2 == 0; }
  // Counts down once per quit event: with swallow at 1 the first call sees 1 > 0 and swallows, the
  // second sees 0 > 0 and lets the quit through.
  bool swallow_quit(int) override { return swallow-- > 0; }
  void transition(int frame) override { log.push_back("transition" + std::to_string(frame)); }
  bool want_relaunch() override { return false; }
  std::unique_ptr<Scene> relaunch_scene() override { return nullptr; }
};

TEST_F(SceneDriverTest, HooksSeeEveryFrameAndCanSwallowAQuit) {
  TextureCache cache(platform.renderer());
  ScriptedSource src;
  src.frames = {{event(kEvQuit)}, {event(kEvQuit)}};
  RecordingHooks hooks(log);
  hooks.swallow = 1;
  auto a = std::make_unique<LogScene>("a", log);
  a->successor = std::make_unique<LogScene>("b", log);
  run_scene_driver(platform, cache, std::move(a), &src, 0.05, &hooks);
  // The swallowed quit leaves frame 0 complete. The transition is reported after the old scene's
  // destruction, and in frame 1 the quit hook gets its reason while the current scene still
  // exists; no end call follows.
  EXPECT_EQ(log, (std::vector<std::string>{"begin0", "a:update", "a:render", "end0", "a:destroyed", "transition0",
                                           "begin1", "quit1:Quit event", "b:destroyed"}));
}

TEST_F(SceneDriverTest, HooksCanEndTheLoopAndSkipRendering) {
  TextureCache cache(platform.renderer());
  ScriptedSource src;
  RecordingHooks hooks(log);
  hooks.stop_at = 2;
  run_scene_driver(platform, cache, std::make_unique<LogScene>("a", log), &src, 0.05, &hooks);
  EXPECT_EQ(log, (std::vector<std::string>{"begin0", "a:update", "a:render", "end0", "begin1", "a:update", "end1",
                                           "begin2", "a:destroyed"}));
}

TEST_F(SceneDriverTest, RenderResetClearsTheCacheAndLowMemoryTrimsIt) {
  TextureCache cache(platform.renderer());
  const uint8_t rgba[4] = {1, 2, 3, 4};
  cache.get_rgba("kept-by-pin", rgba, 1, 1);
  // The pin is what separates the two textures: only the other one may go when memory is low.
  cache.pin("kept-by-pin");
  cache.get_rgba("old", rgba, 1, 1);
  cache.next_frame();
  // Read before the run, so that the comparison at the end can see the change.
  uint64_t generation = cache.generation();
  ScriptedSource src;
  src.frames = {{event(kEvLowMemory)}, {event(kEvRenderReset)}};
  // Samples the cache size in update(), which runs after the frame's events, so each sample shows
  // the effect of that frame's event.
  struct Probe : Scene {
    TextureCache* cache;
    std::vector<size_t>* sizes;
    void update(double) override { sizes->push_back(cache->size()); }
    bool wants_quit() const override { return sizes->size() >= 2; }
  };
  std::vector<size_t> sizes;
  auto scene = std::make_unique<Probe>();
  scene->cache = &cache;
  scene->sizes = &sizes;
  run_scene_driver(platform, cache, std::move(scene), &src, 0.05);
  // Low memory drops the unpinned texture and leaves 1 of 2. The render reset then drops the
  // pinned one too and leaves 0.
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 0}));
  EXPECT_NE(cache.generation(), generation);
}

TEST_F(SceneDriverTest, RecordsTheInputItPolls) {
  qv7test::TempDir dir;
  g_input_record_path = dir.file("rec");
  TextureCache cache(platform.renderer());
  ScriptedSource src;
  // The events sit in frames 0, 2 and 2, with an idle frame between, so the recording must keep
  // frame numbers and not just the order of events.
  src.frames = {{event(kEvMouseMove)}, {}, {event(kEvKey, kKeyEscape), event(kEvQuit)}};
  run_scene_driver(platform, cache, std::make_unique<LogScene>("a", log), &src, 0.05);
  InputRecording rec = read_input_recording(dir.file("rec"));
  ASSERT_EQ(rec.error, "");
  ASSERT_EQ(rec.events.size(), 3u);
  EXPECT_EQ(rec.events[0].frame, 0u);
  EXPECT_EQ(rec.events[1].frame, 2u);
  EXPECT_EQ(rec.events[2].ev.kind, kEvQuit);
  // The frame that was cut short by the quit counts as well: frames 0, 1 and 2 make 3.
  EXPECT_EQ(rec.frames, 3u);
}

TEST_F(SceneDriverTest, DeferredSceneBuildsBehindTheLoadingScreen) {
  TextureCache cache(platform.renderer());
  ScriptedSource src;
  int painted = 0;
  // Starts below any real fraction, so the check for more than 0 fails if nothing was painted.
  float last_fraction = -1;
  auto deferred = defer_scene(
      "LOADING",
      [&]() -> std::unique_ptr<Scene> {
        // The loading screen is registered only while the build runs; after the driver returns it
        // must be null again.
        EXPECT_NE(g_loading_screen, nullptr);
        for (int i = 0; i < 5; ++i) {
          load_progress("STEP");
          SDL_Delay(i == 2 ? 40 : 0);  // one step slow enough for a redraw
        }
        return std::make_unique<LogScene>("built", log, 1);
      },
      [&](SDL_Renderer*, TextureCache&, float fraction) {
        ++painted;
        last_fraction = fraction;
      });
  run_scene_driver(platform, cache, std::move(deferred), &src, 0.05);
  EXPECT_EQ(g_loading_screen, nullptr);
  // The number of load_progress calls this build made is kept as the expected count.
  EXPECT_EQ(g_load_expected_steps, 5);
  EXPECT_GE(painted, 2);  // the first frame and at least one redraw
  EXPECT_GT(last_fraction, 0.0f);
  EXPECT_LE(last_fraction, kLoadingMaxFraction);
  // The built scene asks to quit after one update, and nothing of the loading frames reaches its
  // log.
  EXPECT_EQ(log, (std::vector<std::string>{"built:update", "built:render", "built:destroyed"}));
  load_progress("after the build");  // no loading screen: nothing happens
}

TEST_F(SceneDriverTest, FailedBuildShowsTheErrorSceneThenTheMenu) {
  TextureCache cache(platform.renderer());
  std::string seen_title, seen_text;
  // Notes the texts and still returns a real ErrorScene, so that its dismissal and the change to
  // the menu are run too.
  g_scene_factories.error = [&](const std::string& title, const std::string& text) -> std::unique_ptr<Scene> {
    seen_title = title;
    seen_text = text;
    return std::make_unique<ErrorScene>(title, text);
  };
  g_scene_factories.main_menu = [&](bool) -> std::unique_ptr<Scene> { return std::make_unique<LogScene>("menu", log, 1); };
  ScriptedSource src;
  src.frames = {{event(kEvKey, kKeyEnter)}};
  auto deferred = defer_scene("LOADING", []() -> std::unique_ptr<Scene> {
    throw std::runtime_error("cannot open file: /games/q/maps01.mix");
  });
  run_scene_driver(platform, cache, std::move(deferred), &src, 0.05);
  EXPECT_EQ(seen_title, "COULD NOT START THE GAME");
  // rfind with position 0 can match only at the start. The folder that follows depends on where
  // the test runs, so it is left out of the comparison.
  EXPECT_EQ(seen_text.rfind("THE GAME FILE maps01.mix IS MISSING. COPY IT INTO ", 0), 0u) << seen_text;
  EXPECT_EQ(log, (std::vector<std::string>{"menu:update", "menu:render", "menu:destroyed"}));
}

TEST(DescribeLoadFailure, NamesTheMissingFileAndTheFolder) {
  struct Case {
    const char* message;
    const char* expected;
  };
  // Whatever precedes "cannot open file: " is skipped, and the name is what follows the last slash
  // or backslash: "C:\Q\LANGUAGE.MIX" gives LANGUAGE.MIX. Messages of another kind, and the empty
  // one, come back unchanged.
  const Case cases[] = {
      {"cannot open file: /games/q/qv7.mix", "THE GAME FILE qv7.mix IS MISSING. COPY IT INTO /data/ AND TRY AGAIN."},
      {"mix: cannot open file: C:\\Q\\LANGUAGE.MIX",
       "THE GAME FILE LANGUAGE.MIX IS MISSING. COPY IT INTO /data/ AND TRY AGAIN."},
      {"cannot open file: theme.mix", "THE GAME FILE theme.mix IS MISSING. COPY IT INTO /data/ AND TRY AGAIN."},
      {"mix: truncated header", "mix: truncated header"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(describe_load_failure(c.message, "/data/"), c.expected) << c.message;
}

TEST(ErrorSceneTest, DismissedWithoutAMenuItQuits) {
  ErrorScene scene("T", "text");
  // Null here means not dismissed yet. After the key it is null again because no main menu factory
  // is set, and then the scene asks to quit.
  EXPECT_EQ(scene.next(), nullptr);
  EXPECT_FALSE(scene.wants_quit());
  scene.handle(event(kEvKey, kKeyEscape));
  EXPECT_EQ(scene.next(), nullptr);
  EXPECT_TRUE(scene.wants_quit());
}

// Pixels of one colour in an area of the frame.
int pixels_of(SDL_Renderer* r, SDL_Rect area, uint32_t rgb) {
  // Holds one 32-bit value per pixel, without padding, which is why the row pitch below is the
  // width times 4.
  std::vector<uint32_t> px(static_cast<size_t>(area.w) * area.h);
  SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGBA8888, px.data(), area.w * 4);
  // RGBA8888 has red in the top byte and alpha in the lowest, so 0xFF785A is searched as
  // 0xFF785AFF. Only exact, fully opaque matches count; blended edge pixels do not.
  return static_cast<int>(std::count(px.begin(), px.end(), (rgb << 8) | 255u));
}

TEST(ErrorSceneTest, ShowsItsTitleTextAndButtonWhereThePageSays) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Platform platform;
  platform.create("t", 1280, 720, true);
  TextureCache cache(platform.renderer());
  // The folder is long enough for the message to wrap to two rows, which the row checks below
  // need.
  const std::string text = describe_load_failure("cannot open file: /games/qv7/LANGUAGE.MIX", "/games/a-longer-folder/qv7/");
  ErrorScene scene("COULD NOT START THE GAME", text);
  platform.begin_frame();
  scene.render(platform, cache);
  SDL_Renderer* r = platform.renderer();
  const uint32_t kTitle = 0xFF785A, kText = 0xDCDCDC, kFill = 0x461E1A, kEdge = 0xD2463C;
  EXPECT_GT(pixels_of(r, SDL_Rect{80, 120, 1200, 21}, kTitle), 100);
  const int lines = static_cast<int>(error_wrap(text).size());
  ASSERT_EQ(lines, 2);
  // Rows start 24 pixels apart from y = 190 and 14 pixels of each are searched, so the second
  // covers y 214 to 227.
  for (int i = 0; i < lines; ++i) EXPECT_GT(pixels_of(r, SDL_Rect{80, 190 + 24 * i, 1200, 14}, kText), 50) << i;
  // Nothing of the text above its first row, between its rows or below its last.
  EXPECT_EQ(pixels_of(r, SDL_Rect{0, 0, 1280, 190}, kText), 0);
  EXPECT_EQ(pixels_of(r, SDL_Rect{0, 190 + 24 * lines, 1280, 720 - 190 - 24 * lines}, kText), 0);
  // Starts one pixel inside the border, where all 20 * 10 = 200 pixels must have the fill colour.
  EXPECT_EQ(pixels_of(r, SDL_Rect{81, 561, 20, 10}, kFill), 200);
  EXPECT_EQ(pixels_of(r, SDL_Rect{80, 560, 240, 1}, kEdge), 240);
  EXPECT_GT(pixels_of(r, SDL_Rect{146, 585, 108, 14}, 0xEBEBF0), 50);  // "MAIN MENU" or "QUIT"
}

TEST(LingeringNets, PolledUntilDoneOrTimedOut) {
  int polls = 0;
  // Reports that it is done at its third poll. It refers to a local, so the list must be empty
  // again before the test ends.
  g_net_lingering.push_back({[&] { return ++polls >= 3; }, false, 0});
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Platform platform;
  platform.create("t", 64, 64, true);
  // Seen kLingerMs ago (the subtraction wraps in a young process, as the loop's own does).
  g_net_lingering.push_back({[] { return false; }, true, SDL_GetTicks() - kLingerMs});
  TextureCache cache(platform.renderer());
  struct Frames : Scene {
    int n = 0;
    void update(double) override { ++n; }
    // One frame more than the three polls needed: the count staying at 3 shows that a finished
    // entry is not polled again.
    bool wants_quit() const override { return n >= 4; }
  };
  ScriptedSource src;
  run_scene_driver(platform, cache, std::make_unique<Frames>(), &src, 0.05);
  EXPECT_EQ(polls, 3);
  EXPECT_TRUE(g_net_lingering.empty());
}

}  // namespace scene_driver_test

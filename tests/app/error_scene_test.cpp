// The error page's choices and exit code, the page a failed start-up load ends on, and what a
// failed build hands to it.
#include "app/error_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/deferred_scene.h"
#include "app/exit_codes.h"
#include "app/game_file_error.h"
#include "app/missing_files_scene.h"
#include "app/scene_driver.h"
#include "app/scene_factories.h"
#include "app/shell_xform.h"
#include "app/startup_failure_page.h"
#include "app/texture_cache.h"
#include "sdl_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace error_scene_test {

using namespace qv7engine;

// Checks where the error page leads, when it quits and with which exit code, and how a failed load
// reaches such a page. Most page tests call handle and then ask next and wants_quit; the
// ErrorPageRun tests send events through run_scene_driver instead. Named scenes stand in as
// destinations that can be told apart by name. The menu factory lives in the global
// g_scene_factories and changes what a page offers, so both fixtures reset it after each test.
struct Named : Scene {
  explicit Named(const char* n) : n_(n) {}
  const char* name() const override { return n_; }
  const char* n_;
};

InputEvent key(int k) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.key = k;
  return ev;
}

// Aims at the middle of the rectangle, so the tests follow the button if the layout moves. It is a
// release because a press alone does not trigger the page.
InputEvent release_on(const SDL_Rect& d) {
  InputEvent ev;
  ev.kind = kEvMouseUp;
  ev.x = d.x + d.w / 2;
  ev.y = d.y + d.h / 2;
  return ev;
}

class ErrorPage : public ::testing::Test {
 protected:
  // The registered factory captures this fixture, so leaving it in the global would keep a pointer
  // to a destroyed object.
  void TearDown() override { g_scene_factories = SceneFactories{}; }
  int menus_built = 0;
  void register_menu() {
    g_scene_factories.main_menu = [this](bool) -> std::unique_ptr<Scene> {
      ++menus_built;
      return std::make_unique<Named>("menu");
    };
  }
  // With quit_on_close the close button says QUIT and ends the run even when a menu is registered;
  // another_folder adds the second button, which Enter then picks.
  static ErrorScene::Choices startup_choices() {
    ErrorScene::Choices c;
    c.quit_on_close = true;
    c.another_folder = [] { return std::make_unique<Named>("folder"); };
    return c;
  }
};

TEST_F(ErrorPage, AStartUpFailureQuitsWithAFailureCodeAndNeverLoadsAgain) {
  // The menu factory would load the same data again: closing must not go there.
  register_menu();
  ErrorScene page("T", "text", startup_choices());
  EXPECT_STREQ(page.close_label(), "QUIT");
  for (int k : {kKeyOther, kKeyUp, kKeyF1}) {
    page.handle(key(k));
    EXPECT_EQ(page.next(), nullptr) << k;
    EXPECT_FALSE(page.wants_quit()) << "any key is not a choice: " << k;
  }
  // Escape takes the close choice. The page quits without a next scene, and the zero count below
  // shows that the menu factory was not called on the way.
  page.handle(key(kKeyEscape));
  EXPECT_EQ(page.next(), nullptr);
  EXPECT_TRUE(page.wants_quit());
  EXPECT_EQ(menus_built, 0);
  EXPECT_EQ(page.exit_code(), kExitLoadFailed);
}

TEST_F(ErrorPage, TheButtonsAndEnterLeadWhereTheySay) {
  struct Case {
    InputEvent ev;
    const char* next;  // null: the page quits
  };
  // Used for its rectangles and labels only; each case gets a new page that has seen no input.
  ErrorScene probe("T", "text", startup_choices());
  const Case cases[] = {
      {key(kKeyEnter), "folder"},
      {release_on(probe.folder_rect()), "folder"},
      {release_on(probe.close_rect()), nullptr},
  };
  for (const Case& c : cases) {
    ErrorScene page("T", "text", startup_choices());
    page.handle(c.ev);
    std::unique_ptr<Scene> next = page.next();
    if (c.next) {
      ASSERT_NE(next, nullptr) << c.next;
      EXPECT_STREQ(next->name(), c.next);
      EXPECT_FALSE(page.wants_quit());
    } else {
      EXPECT_EQ(next, nullptr);
      EXPECT_TRUE(page.wants_quit());
    }
  }
  int x = 0, y = 0;
  ASSERT_TRUE(probe.locate("button:CHOOSE ANOTHER FOLDER", x, y));
  EXPECT_TRUE(point_in(probe.folder_rect(), x, y));
  EXPECT_TRUE(probe.locate("button:QUIT", x, y));
  // A label that is not on the page is not located: with quit_on_close the button is QUIT, so MAIN
  // MENU must not be found.
  EXPECT_FALSE(probe.locate("button:MAIN MENU", x, y));
}

TEST_F(ErrorPage, TheMainMenuButtonTakesReleasesOfEitherButtonInsideIt) {
  register_menu();
  struct Case {
    int x, y, button;
    bool closes;
  };
  // The points sit on the button's edges. x = 80 and 319 close, 79 and 320 do not; y = 560 and 623
  // close, 624 does not. That makes the button 240 wide and 64 high, with its centre at 80 + 120 =
  // 200 and 560 + 32 = 592, the point locate gives below. Button 1 works like button 0.
  for (const Case& c : {Case{79, 560, 0, false}, Case{80, 560, 0, true}, Case{319, 623, 0, true},
                        Case{320, 600, 0, false}, Case{200, 592, 1, true}, Case{200, 624, 0, false}}) {
    ErrorScene page("T", "text");
    InputEvent ev;
    ev.kind = kEvMouseDown;  // a press alone does nothing
    ev.x = c.x;
    ev.y = c.y;
    ev.button = c.button;
    page.handle(ev);
    EXPECT_EQ(page.next(), nullptr);
    ev.kind = kEvMouseUp;
    page.handle(ev);
    EXPECT_EQ(page.next() != nullptr, c.closes) << c.x << "," << c.y;
  }
  ErrorScene page("T", "text");
  int x = 0, y = 0;
  ASSERT_TRUE(page.locate("button:MAIN MENU", x, y));
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 592);
}

TEST(ErrorWrap, LinesHoldAtMost80CharactersBrokenAtSpaces) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  const std::vector<std::string> lines = error_wrap(text + std::string(100, 'x'));
  ASSERT_GE(lines.size(), 3u);
  // The last line is left out because its single word of 100 characters has no space to break at
  // and stays whole, beyond the limit.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u);
    // Requires each line to be full: the next line's first word must not have fitted. The first
    // line runs from word0 to word12 and is exactly 80 characters long. Breaking before word12
    // would leave 73, and 73 + 1 + 6 = 80 is not over 80, so the check would fail. If the next
    // line has no space, substr takes all of it.
    EXPECT_GT(lines[i].size() + 1 + lines[i + 1].substr(0, lines[i + 1].find(' ')).size(), 80u);
  }
  EXPECT_EQ(lines.back(), std::string(100, 'x'));
}

// Without a menu factory the close button can only quit. Once one is registered, a new page offers
// MAIN MENU, and Enter goes there because no folder choice exists; a folder rectangle of width 0
// means that button is absent.
TEST_F(ErrorPage, WithAMenuAnOrdinaryErrorPageGoesBackToIt) {
  ErrorScene before_menu("T", "text");
  EXPECT_STREQ(before_menu.close_label(), "QUIT");
  EXPECT_EQ(before_menu.folder_rect().w, 0);
  register_menu();
  ErrorScene page("T", "text");
  EXPECT_STREQ(page.close_label(), "MAIN MENU");
  page.handle(key(kKeyEnter));
  std::unique_ptr<Scene> next = page.next();
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->name(), "menu");
  EXPECT_EQ(menus_built, 1);
}

// The arguments are the full message, the file, the reason and the folder. A reason saying the
// file cannot be opened gives the IS MISSING text, another reason is quoted in brackets.
TEST(DescribeGameFileFailure, NamesTheFileThatCouldNotBeRead) {
  EXPECT_EQ(describe_game_file_failure("qv7.mix: mix: entry out of range", "qv7.mix", "mix: entry out of range",
                                       "/g/"),
            "THE GAME FILE qv7.mix COULD NOT BE READ (mix: entry out of range). REPLACE IT IN /g/ AND TRY AGAIN.");
  // A file that is not there at all is missing, not damaged.
  EXPECT_EQ(describe_game_file_failure("cannot open file: /g/maps.mix", "maps.mix", "cannot open file: /g/maps.mix",
                                       "/g/"),
            "THE GAME FILE maps.mix IS MISSING. COPY IT INTO /g/ AND TRY AGAIN.");
  // With no file to name, the message is returned unchanged.
  EXPECT_EQ(describe_game_file_failure("no scene", "", "", "/g/"), "no scene");
}

// The file name is put before the reason unless the reason already contains it, as "x.ini not
// found in a.mix" does.
TEST(GameFileErrorTest, NamesTheFileOnceAndKeepsTheInnermost) {
  EXPECT_STREQ(GameFileError("a.mix", "mix: bad").what(), "a.mix: mix: bad");
  EXPECT_STREQ(GameFileError("a.mix", "x.ini not found in a.mix").what(), "x.ini not found in a.mix");
  try {
    // The inner call turns the runtime_error into a GameFileError for inner.mix. The outer call
    // must let that pass as it is; wrapping it again would blame outer.mix.
    reading_game_file("outer.mix", []() -> int {
      return reading_game_file("inner.mix", []() -> int { throw std::runtime_error("csf: short"); });
    });
    FAIL();
  } catch (const GameFileError& e) {
    EXPECT_EQ(e.file(), "inner.mix");
    EXPECT_EQ(e.reason(), "csf: short");
  }
  // On success the callable's own result is returned.
  EXPECT_EQ(reading_game_file("a.mix", [] { return 7; }), 7);
}

TEST_F(ErrorPage, AStartUpFailureWithAKnownFileOffersTheMissingFilesPageOnIt) {
  int retries = 0;
  // Counts how often a load is started, so the test can show that opening the missing files page
  // does not start one.
  auto retry = [&retries]() -> std::unique_ptr<Scene> {
    ++retries;
    return std::make_unique<Named>("load");
  };
  std::unique_ptr<Scene> page =
      make_startup_failure_page({"qv7.mix: mix: entry out of range", "qv7.mix", "mix: entry out of range"}, retry);
  auto* error = dynamic_cast<ErrorScene*>(page.get());
  ASSERT_NE(error, nullptr);
  EXPECT_NE(error->text().find("THE GAME FILE qv7.mix COULD NOT BE READ"), std::string::npos) << error->text();
  EXPECT_STREQ(error->close_label(), "QUIT");
  error->handle(key(kKeyEnter));
  std::unique_ptr<Scene> folder = error->next();
  // The cast pointer only borrows the scene; folder has to stay alive while missing is used.
  auto* missing = dynamic_cast<MissingFilesScene*>(folder.get());
  ASSERT_NE(missing, nullptr);
  // The file that failed is listed as unreadable on the new page, carried over from the failure's
  // file field.
  EXPECT_EQ(missing->check().unreadable, std::vector<std::string>{"qv7.mix"});
  EXPECT_EQ(missing->exit_code(), kExitLoadFailed);
  EXPECT_EQ(retries, 0) << "nothing loads until a folder is chosen";

  // Without a file to name there is nothing to look for elsewhere.
  std::unique_ptr<Scene> plain = make_startup_failure_page({"the scene was not built", "", ""}, retry);
  EXPECT_EQ(dynamic_cast<ErrorScene*>(plain.get())->folder_rect().w, 0);
}

class ErrorPageRun : public qv7test::SdlWindowTest {
 protected:
  void TearDown() override { g_scene_factories = SceneFactories{}; }
};

// Hands out one list of events for the first frame.
struct FirstFrame : EventSource {
  std::vector<InputEvent> events;
  size_t at = 0;
  // The position never goes back, so once the list is used up every later poll returns false and
  // the run gets no more input.
  bool poll(InputEvent& ev) override {
    if (at >= events.size()) return false;
    ev = events[at++];
    return true;
  }
};

TEST_F(ErrorPageRun, TheRunEndsWithTheCodeOfTheSceneItEndedOn) {
  InputEvent quit;
  quit.kind = kEvQuit;
  struct Case {
    // A function rather than a scene, because the cases are const and a unique_ptr could not be
    // moved out of them; the scene is built when its case runs.
    std::function<std::unique_ptr<Scene>()> first;
    InputEvent ev;
    int code;
  };
  const Case cases[] = {
      {[] { return std::make_unique<ErrorScene>("T", "t"); }, key(kKeyEscape), kExitLoadFailed},
      {[] { return std::make_unique<ErrorScene>("T", "t"); }, quit, kExitLoadFailed},  // the quit timer
      {[] { return std::make_unique<Named>("plain"); }, quit, kExitOk},
  };
  for (const Case& c : cases) {
    TextureCache cache(platform.renderer());
    FirstFrame src;
    // The second event ends the run if the case's own event did not; the code must still come from
    // the scene that was showing.
    src.events = {c.ev, quit};
    int code = -1;
    run_scene_driver(platform, cache, c.first(), &src, 0.05, nullptr, &code);
    EXPECT_EQ(code, c.code);
  }
}

// Follows a failure all the way: the exception thrown inside reading_game_file gains the file
// name, the deferred scene turns it into a BuildFailure, and the on_failure callback returns the
// page shown next.
TEST_F(ErrorPageRun, AFailedBuildHandsTheFileToItsFailurePage) {
  TextureCache cache(platform.renderer());
  BuildFailure seen;
  auto deferred = defer_scene("LOADING", []() -> std::unique_ptr<Scene> {
    return reading_game_file("qv7md.mix", []() -> std::unique_ptr<Scene> { throw std::runtime_error("mix: bad"); });
  });
  deferred->on_failure([&](const BuildFailure& f) -> std::unique_ptr<Scene> {
    // Copied, since f is only a reference and the fields are checked after the run has ended.
    seen = f;
    return std::make_unique<ErrorScene>("T", f.message);
  });
  FirstFrame src;
  // Escape closes the failure page, which has no menu to go to and so quits with its own exit
  // code.
  src.events = {key(kKeyEscape)};
  int code = -1;
  run_scene_driver(platform, cache, std::move(deferred), &src, 0.05, nullptr, &code);
  EXPECT_EQ(seen.file, "qv7md.mix");
  EXPECT_EQ(seen.reason, "mix: bad");
  EXPECT_EQ(seen.message, "qv7md.mix: mix: bad");
  EXPECT_EQ(code, kExitLoadFailed);
}

// The number of milliseconds on the log line of a loading step.
int step_ms(const std::string& log, const std::string& step) {
  // The spaces on both sides match the step name as a whole word. The result is -1 if the step was
  // not logged; otherwise stoi reads the digits after the next plus sign and stops at the first
  // other character.
  size_t at = log.find(" " + step + " ");
  if (at == std::string::npos) return -1;
  size_t plus = log.find('+', at);
  return std::stoi(log.substr(plus + 1));
}

TEST_F(ErrorPageRun, EachLoadingStepIsLoggedWithItsOwnTime) {
  TextureCache cache(platform.renderer());
  // The step lines are the log's debug level.
  qv7fixtures::capture_log();
  // A step's time runs from its own load_progress call to the next one, so the 120 ms delay counts
  // for SLOW and not for LAST. The limit of 100 leaves some room for timing. No call follows LAST,
  // so its line has to be written when the build ends.
  auto deferred = defer_scene("LOADING", [] {
    load_progress("QUICK");
    load_progress("SLOW");
    SDL_Delay(120);
    load_progress("LAST");
    return std::make_unique<ErrorScene>("T", "t");  // quits on the first Escape
  });
  FirstFrame src;
  src.events = {key(kKeyEscape)};
  run_scene_driver(platform, cache, std::move(deferred), &src, 0.05);
  const std::string log = qv7fixtures::captured_log();
  EXPECT_GE(step_ms(log, "SLOW"), 100) << log;
  EXPECT_LT(step_ms(log, "QUICK"), 100) << log;
  EXPECT_LT(step_ms(log, "LAST"), 100) << log;
  // In order, each once, the last one too.
  EXPECT_LT(log.find("  1 QUICK"), log.find("  2 SLOW")) << log;
  EXPECT_LT(log.find("  2 SLOW"), log.find("  3 LAST")) << log;
  // Equal first and last positions mean that the line occurs once.
  EXPECT_EQ(log.find("  3 LAST"), log.rfind("  3 LAST")) << log;
}

}  // namespace error_scene_test

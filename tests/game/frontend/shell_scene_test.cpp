// The shell's pages: button tables, navigation with the leave animation, the slot animation,
// the exit question, tool tips and what scripts see.
#include "game/frontend/shell_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/paths.h"
#include "app/settings.h"
#include "assets/rules.h"
#include "assets/bink.h"
#include "assets/bink_video.h"
#include "game/movies/bink_async.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "render/pres_log.h"
#include "play/probe.h"
#include "tests/fixtures/bink_test_movie.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace shell_scene_test {

using namespace qv7engine;

// Only a mouse press is made, without a release: the shell's buttons act on the press.
InputEvent shell_click(int x, int y, int button = 0) {
  InputEvent ev;
  ev.kind = kEvMouseDown;
  ev.x = x;
  ev.y = y;
  ev.button = button;
  return ev;
}

// The back flag tells the phone's back key from a plain Escape, which the main menu treats
// differently.
InputEvent shell_key(int key, bool back = false) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.key = key;
  ev.back_key = back;
  return ev;
}

// The frame point at the centre of a button.
SDL_Point centre_of(ShellScene& s, const std::string& label) {
  // EXPECT is used because ASSERT needs a function that returns void. A button that is not found
  // therefore fails the test but lets it run on, with a point that need not lie on any button.
  int x = -1, y = -1;
  EXPECT_TRUE(s.locate("button:" + label, x, y)) << label;
  return {x, y};
}

class Shell : public ::testing::Test {
 protected:
  // These globals outlive a test, and a failed ASSERT leaves the body before its own resets.
  // Setting them here gives each test a live run with animations and no settings.
  void SetUp() override {
    g_pres_play_log = false;
    g_play_leave_band = false;
    g_user_settings = nullptr;
  }
  // A test may point this at a Settings object of its own, which is gone once its body ends.
  void TearDown() override { g_user_settings = nullptr; }

  std::unique_ptr<ShellScene> page(ShellPage p) { return std::make_unique<ShellScene>(rules_, true, art_, p); }

  qv7assets::Rules rules_;
  MenuArt art_;
};

TEST_F(Shell, EveryButtonSitsInTheColumnAtItsSlot) {
  for (ShellPage p = kPageMain; p <= kPageCampaign; ++p) {
    for (const ShellPageButton& b : shell_page_layout(p, true)) {
      EXPECT_EQ(b.x, 484) << b.label;
      EXPECT_EQ(b.w, 156) << b.label;
      EXPECT_EQ(b.h, 42) << b.label;
      // Slots are 42 units apart from y 199, so the six possible tops are 199, 241, 283, 325, 367
      // and 409.
      EXPECT_EQ((b.y - 199) % 42, 0) << b.label;
      EXPECT_GE(b.y, 199);
      EXPECT_LE(b.y, 409);
    }
  }
  struct Case {
    ShellPage page;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {kPageMain, {"Single Player", "Internet", "Network", "Movies & Credits", "Options", "Exit Game"}},
      {kPageSingle, {"New Campaign", "Load Saved Game", "Skirmish", "Main Menu"}},
      {kPageMovies, {"Sneak Peeks", "Play Movies", "View Credits", "Main Menu"}},
      {kPageOptions, {"Keyboard", "Network", "About", "Main Menu"}},
      {kPageCampaign, {"Load", "Back"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const ShellPageButton& b : shell_page_layout(c.page, true)) got.push_back(b.label);
    EXPECT_EQ(got, c.labels) << shell_page_title(c.page);
  }
  EXPECT_STREQ(shell_page_title(7), "Main Menu");
  // The indexes follow the label lists above: entry 0 of the Movies page is "Sneak Peeks" and
  // entry 1 "Play Movies", which follows the second argument. Entry 1 of the Options page is
  // "Network", disabled even though the main menu's button of that name works.
  EXPECT_FALSE(shell_page_layout(kPageMovies, true)[0].enabled);
  EXPECT_FALSE(shell_page_layout(kPageMovies, false)[1].enabled);
  EXPECT_TRUE(shell_page_layout(kPageMovies, true)[1].enabled);
  EXPECT_FALSE(shell_page_layout(kPageOptions, true)[1].enabled);
}

TEST_F(Shell, APageChangeWaitsForTheLeaveAnimationAndIgnoresInputMeanwhile) {
  auto s = page(kPageMain);
  const SDL_Point p = centre_of(*s, "Options");
  s->handle(shell_click(p.x, p.y));
  // The press starts the leave clock at 0, and only update() moves it on. A negative leave_time()
  // means that no leave is running, which other tests rely on.
  EXPECT_DOUBLE_EQ(s->leave_time(), 0.0);
  // Input during the animation goes nowhere: no exit question opens.
  const SDL_Point exit = centre_of(*s, "Exit Game");
  s->handle(shell_click(exit.x, exit.y));
  EXPECT_FALSE(s->confirm().open);
  // The new page is not there at 0.44 s and is there at 0.45 s.
  s->update(0.44);
  EXPECT_EQ(s->next(), nullptr);
  s->update(0.01);
  std::unique_ptr<Scene> next = s->next();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(static_cast<ShellScene&>(*next).page(), kPageOptions);
}

TEST_F(Shell, AScriptedRunSkipsTheAnimationUnlessItAsksForIt) {
  g_pres_play_log = true;
  auto s = page(kPageMain);
  const SDL_Point p = centre_of(*s, "Single Player");
  s->handle(shell_click(p.x, p.y));
  // In a scripted run the next page is ready without a single update(), so scripts need not wait
  // for the column to close.
  EXPECT_NE(s->next(), nullptr);
  g_play_leave_band = true;
  auto t = page(kPageMain);
  t->handle(shell_click(p.x, p.y));
  EXPECT_EQ(t->next(), nullptr);
  EXPECT_GE(t->leave_time(), 0.0);
  g_pres_play_log = false;
  g_play_leave_band = false;
}

TEST_F(Shell, ButtonsAreHitInFramePixelsMappedFromTheCanvas) {
  // "Single Player" covers canvas x 484..639, y 199..240: frame x 886..1119, y 299..360.
  struct Case {
    int x, y;
    bool hit;
  };
  // Frame x is 160 + 1.5 times canvas x and frame y is 1.5 times canvas y, floored on the way
  // back. Canvas 484 gives 886, while 885 floors to 483 and misses. For y, 298 / 1.5 floors to
  // 198, just above the button, and 361 / 1.5 to 240, its last row.
  for (const Case& c : {Case{886, 299, true}, Case{1119, 360, true}, Case{885, 320, false}, Case{1000, 298, false},
                        Case{1000, 361, true}}) {
    auto s = page(kPageMain);
    s->handle(shell_click(c.x, c.y));
    // y 361 is still the last row of "Single Player"; "Internet" starts at 362.
    const bool acted = s->leave_time() >= 0.0 || s->next() != nullptr;
    EXPECT_EQ(acted, c.hit) << c.x << "," << c.y;
  }
}

TEST_F(Shell, EscapePressesTheBackButtonAndDoesNothingOnTheMainMenu) {
  auto single = page(kPageSingle);
  single->handle(shell_key(kKeyEscape));
  EXPECT_GE(single->leave_time(), 0.0);
  // Half a second is more than the leave animation takes, so one update() is enough to produce the
  // next page.
  single->update(0.5);
  auto back = single->next();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(static_cast<ShellScene&>(*back).page(), kPageMain);

  auto campaign = page(kPageCampaign);
  campaign->handle(shell_key(kKeyEscape));
  campaign->update(0.5);
  auto to_single = campaign->next();
  ASSERT_NE(to_single, nullptr);
  EXPECT_EQ(static_cast<ShellScene&>(*to_single).page(), kPageSingle);

  auto main = page(kPageMain);
  main->handle(shell_key(kKeyEscape));
  // The main menu has no back button to press, so plain Escape must neither start a leave nor open
  // the question.
  EXPECT_LT(main->leave_time(), 0.0);
  EXPECT_FALSE(main->confirm().open);
  main->handle(shell_key(kKeyEscape, true));  // the phone's back key asks to exit
  EXPECT_TRUE(main->confirm().open);
}

TEST_F(Shell, TheExitQuestionEndsTheProgramOnOkOnly) {
  auto s = page(kPageMain);
  const SDL_Point exit = centre_of(*s, "Exit Game");
  s->handle(shell_click(exit.x, exit.y));
  ASSERT_TRUE(s->confirm().open);
  ASSERT_EQ(s->confirm().labels.size(), 2u);
  s->handle(shell_key(kKeyEscape));
  EXPECT_FALSE(s->confirm().open);
  EXPECT_FALSE(s->wants_quit());
  // Escape closed the question without changing the page, so the same point still hits "Exit
  // Game".
  s->handle(shell_click(exit.x, exit.y));
  // Button 0 of the two is the OK button.
  const SDL_Rect ok = popup_button_dev(0, 2);
  s->handle(shell_click(ok.x + 2, ok.y + 2));
  EXPECT_TRUE(s->wants_quit());
}

TEST_F(Shell, DisabledButtonsNeverAct) {
  auto movies = page(kPageMovies);
  // The rectangle is worked out from the first slot because locate() refuses a disabled button, as
  // the last check shows.
  const SDL_Rect sneak = kShellXform.dev(484, 199, 156, 42);
  movies->handle(shell_click(sneak.x + 5, sneak.y + 5));
  EXPECT_LT(movies->leave_time(), 0.0);
  int x = 0, y = 0;
  EXPECT_FALSE(movies->locate("button:Sneak Peeks", x, y));
}

TEST_F(Shell, ButtonsLeadToTheirScenes) {
  struct Case {
    ShellPage page;
    const char* label;
    const char* scene;
  };
  for (const Case& c : {Case{kPageMain, "Network", "mp-lan"}, Case{kPageMain, "Internet", "mp-online"},
                        Case{kPageSingle, "Skirmish", "lobby"}, Case{kPageMovies, "View Credits", "credits"},
                        Case{kPageOptions, "About", "about"}}) {
    auto s = page(c.page);
    const SDL_Point p = centre_of(*s, c.label);
    s->handle(shell_click(p.x, p.y));
    // Scenes outside the shell are ready at once, with no update() in between. Only a change from
    // one shell page to another waits for the leave animation.
    auto next = s->next();
    ASSERT_NE(next, nullptr) << c.label;
    EXPECT_STREQ(next->name(), c.scene) << c.label;
  }
}

TEST_F(Shell, TheColumnOpensFromTheTopAndClosesFromTheTop) {
  const std::vector<ShellPageButton> main = shell_page_layout(kPageMain, true);
  int f[6];
  // Entering: slot 0 starts opening at once, slot 5 five steps (150 ms) later.
  ASSERT_TRUE(shell_slot_frames(main, false, 0.001, f));
  EXPECT_EQ(f[0], 10);
  EXPECT_EQ(f[5], 10);
  ASSERT_TRUE(shell_slot_frames(main, false, 0.031, f));
  EXPECT_EQ(f[0], 9);
  EXPECT_EQ(f[5], 10);
  ASSERT_TRUE(shell_slot_frames(main, false, 0.151, f));
  EXPECT_EQ(f[0], 5);
  EXPECT_EQ(f[5], 10);
  ASSERT_TRUE(shell_slot_frames(main, false, 0.181, f));
  EXPECT_EQ(f[5], 9);
  // Slot 5 starts at step 5 and needs six steps, so the last one ends at 11 x 30 = 330 ms. From
  // then on the function returns false, as no slot is animating.
  ASSERT_TRUE(shell_slot_frames(main, false, 0.329, f));
  EXPECT_FALSE(shell_slot_frames(main, false, 0.331, f));
  // Leaving: the top slot closes first, one step apart; closed frame 10 at the end.
  ASSERT_TRUE(shell_slot_frames(main, true, 0.0, f));
  // While leaving, -1 marks a slot whose turn has not come.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(f[k], -1);
  // Two full steps have passed: slot 0 is on its second closing frame, 6, slot 1 on its first, 5,
  // and slot 2 has not started.
  ASSERT_TRUE(shell_slot_frames(main, true, 0.061, f));
  EXPECT_EQ(f[0], 6);
  EXPECT_EQ(f[1], 5);
  EXPECT_EQ(f[2], -1);
  // Slot 5 reaches frame 10 at step 11, or 330 ms. All slots then hold it until the page changes
  // at 0.45 s, so the column does not flash open again.
  ASSERT_TRUE(shell_slot_frames(main, true, 0.44, f));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(f[k], 10);
  // An empty slot of the Campaign page runs the shutter frames 11 on.
  const std::vector<ShellPageButton> campaign = shell_page_layout(kPageCampaign, true);
  ASSERT_TRUE(shell_slot_frames(campaign, true, 0.061, f));
  EXPECT_EQ(f[0], 6);
  EXPECT_EQ(f[1], 11);
  ASSERT_TRUE(shell_slot_frames(campaign, false, 0.001, f));
  // An empty slot has no button to open, so it has no frame when the page is entered.
  EXPECT_EQ(f[1], -1);
}

TEST_F(Shell, ToolTipsFollowTheSettingAndThePage) {
  Settings settings;
  g_user_settings = &settings;
  auto options = page(kPageOptions);
  InputEvent move;
  move.kind = kEvMouseMove;
  const SDL_Point about = centre_of(*options, "About");
  move.x = about.x;
  move.y = about.y;
  options->handle(move);
  EXPECT_EQ(options->status_text(), "Version, licence and third-party notices");
  // The pointer has not moved: status_text() reads the setting on each call, so switching tips off
  // takes effect without a new mouse event.
  settings.ToolTips = false;
  EXPECT_EQ(options->status_text(), "");
}

TEST_F(Shell, TheBackgroundMovieKeepsItsPlaceAcrossPages) {
  const qv7assets::BinkFile file =
      qv7assets::BinkFile::parse(qv7fixtures::bink_test_movie({.width = 16, .height = 16, .frames = 10}));
  qv7assets::BinkVideoDecoder decoder(file);
  // Declared before the scenes, so it is destroyed after them and they never hold a dead movie.
  BinkAsync movie(&decoder, 10);
  // The fields of BinkAsync are shared under its mutex, so even a read in a test takes the lock.
  const auto wanted = [&movie] {
    std::lock_guard<std::mutex> lock(movie.mu);
    return movie.wanted;
  };
  art_.bink_async = &movie;
  art_.bink_frames = 10;
  art_.bink_width = 16;
  art_.bink_height = 16;
  // The place in the movie is a static of ShellScene, which is how one page hands it to the next;
  // -1 means that it has not started.
  ShellScene::g_menu_bink_frame = -1;
  auto main = page(kPageMain);
  main->update(0.01);
  EXPECT_EQ(main->movie_frame(), 0);
  EXPECT_EQ(wanted(), 0);
  ShellScene::g_menu_bink_frame = 7;
  auto single = page(kPageSingle);
  single->update(0.01);
  EXPECT_EQ(single->movie_frame(), 7);
  EXPECT_EQ(wanted(), 7);
  // A scripted run advances the movie at 15 frames a second and wraps at its end.
  g_pres_play_log = true;
  // Three frames on from 7 is 10, one past the last of ten, so it wraps to 0. The extra
  // millisecond keeps rounding from leaving it a frame short.
  single->update(3.0 / 15 + 0.001);
  EXPECT_EQ(single->movie_frame(), 0);
  {
    // Scripted runs wait for the frame they ask for.
    std::lock_guard<std::mutex> lock(movie.mu);
    EXPECT_EQ(movie.ready, 0);
    EXPECT_EQ(movie.back.size(), 16u * 16u * 4u);
  }
  EXPECT_EQ(ShellScene::g_menu_bink_frame, 0);
  g_pres_play_log = false;
  ShellScene::g_menu_bink_frame = 12;  // past the end: the movie starts over
  auto movies = page(kPageMovies);
  movies->update(0.01);
  EXPECT_EQ(movies->movie_frame(), 0);
  auto options = page(kPageOptions);
  options->update(0.01);
  EXPECT_EQ(options->movie_frame(), -1);  // no movie behind the Options page
  ShellScene::g_menu_bink_frame = -1;
  // The art belongs to the fixture and outlives the local movie, so the pointer is cleared before
  // the movie goes.
  art_.bink_async = nullptr;
}

TEST_F(Shell, PlayMoviesIsOfferedWhenMovieFilesAreFoundAtTheFirstLook) {
  qv7fixtures::ScratchDir game, movies;
  // The install folder is global to the program, so the old one is kept and put back at the end.
  const std::string before = env_install_dir();
  set_install_dir(game.path());
  struct Case {
    const char* file;
    size_t bytes;
    bool in_movie_dir;
    bool offered;
  };
  // The extension is matched in either case, but a bare ".bik" has no name and does not count. An
  // archive in the install folder counts by its name and from 64 bytes up: 63 is too small, and
  // maps01.mix is large enough but has the wrong name.
  for (const Case& c : {Case{"", 0, false, false}, Case{"intro.BIK", 10, true, true}, Case{".bik", 10, true, false},
                        Case{"movmd01.mix", 63, false, false}, Case{"MOVMD01.mix", 64, false, true},
                        Case{"movies02.mix", 100, false, true}, Case{"maps01.mix", 100, false, false}}) {
    // Both folders are emptied for each case, which also removes the late.bik written by the case
    // before.
    for (const auto& e : std::filesystem::directory_iterator(game.path())) std::filesystem::remove(e.path());
    for (const auto& e : std::filesystem::directory_iterator(movies.path())) std::filesystem::remove(e.path());
    // The name is appended without a separator, so path() has to end in one.
    if (c.file[0] != '\0')
      qv7fixtures::write_file((c.in_movie_dir ? movies.path() : game.path()) + c.file, std::vector<uint8_t>(c.bytes, 1));
    setenv("QV7_MOVIE_DIR", movies.path().c_str(), 1);
    // The answer is cached, so it must be dropped after the files and the variable are in place
    // and before the first question; otherwise the answer of the previous case would come back.
    movies_supplied_reset();
    EXPECT_EQ(movies_supplied(), c.offered) << c.file;
    // The answer is kept for the run: files that appear later change nothing.
    qv7fixtures::write_file(movies.path() + "late.bik", {1});
    EXPECT_EQ(movies_supplied(), c.offered) << c.file;
    EXPECT_EQ(shell_page_layout(kPageMovies, movies_supplied())[1].enabled, c.offered);
  }
  unsetenv("QV7_MOVIE_DIR");
  movies_supplied_reset();
  set_install_dir(before);
}

TEST_F(Shell, ScriptsSeeEveryButtonAndTheBackButton) {
  auto single = page(kPageSingle);
  qv7play::Probe probe;
  single->play_probe(probe);
  EXPECT_EQ(probe.scene, "shell:Single Player");
  EXPECT_EQ(probe.texts["page"], "Single Player");
  EXPECT_TRUE(probe.has_target("button:Back"));
  // "Back" is a second name for the page's way out, at the same height as the button labelled
  // "Main Menu", so a script can go back without knowing the label. The main menu has no such
  // target.
  EXPECT_EQ(probe.targets["button:Back"].y, probe.targets["button:Main Menu"].y);
  EXPECT_EQ(probe.num("button_enabled(Skirmish)"), 1);
  EXPECT_EQ(probe.num("dialog_open"), 0);
  int x = 0, y = 0;
  EXPECT_TRUE(single->locate("button:Back", x, y));
  auto main = page(kPageMain);
  EXPECT_FALSE(main->locate("button:Back", x, y));
  std::map<std::string, int64_t> values;
  single->probe(values);
  EXPECT_EQ(values["scene.shell"], 1);
  EXPECT_EQ(values["page"], kPageSingle);
}

}  // namespace shell_scene_test

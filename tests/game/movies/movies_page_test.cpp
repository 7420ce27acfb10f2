// The movies page: paging through the list, the rows a click chooses, one row per movie with
// its first label, the empty list, and where Back and a chosen movie lead.
#include "game/movies/movies_page.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/shell_ui.h"
#include "assets/rules.h"
#include "game/frontend/menu_art.h"
#include "game/movies/movie_scene.h"
#include "play/probe.h"
#include "render/pres_log.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/game/movies/movie_folder.h"

namespace movies_page_test {

using qv7engine::InputEvent;
using qv7engine::MovieEntry;
using qv7engine::MoviesPageScene;

// The page takes events in device coordinates, so the canvas box goes through ui_dev first.
// Clicking its middle keeps rounding at the edges out of the result.
InputEvent mpg_click(const SDL_Rect& canvas, int button = 0) {
  const SDL_Rect d = qv7engine::ui_dev(canvas);
  InputEvent ev;
  ev.kind = qv7engine::kEvMouseDown;
  ev.button = button;
  ev.x = d.x + d.w / 2;
  ev.y = d.y + d.h / 2;
  return ev;
}

// The three buttons stand directly below one another: 325 + 42 = 367, and 367 + 42 = 409.
constexpr SDL_Rect kPrev{484, 325, 156, 42};
constexpr SDL_Rect kNext{484, 367, 156, 42};
constexpr SDL_Rect kBack{484, 409, 156, 42};
// Rows are 20 high from y 46, so row 2 starts at 86 and the last of the 18 on a page ends at 406.
SDL_Rect mpg_row(int k) { return SDL_Rect{28, 46 + 20 * k, 415, 20}; }

// These go in through set_entries(), which keeps them although no such movies exist. add_entry()
// would drop them.
std::vector<MovieEntry> mpg_entries(int n) {
  std::vector<MovieEntry> out;
  for (int i = 0; i < n; ++i) out.push_back({"m" + std::to_string(i), "Movie " + std::to_string(i)});
  return out;
}

// The rules and the art stay empty: paging, clicks and the probe have to work without game data.
class MoviesPage : public ::testing::Test {
 protected:
  qv7assets::Rules rules_;
  qv7engine::MenuArt art_;
};

// page() is the index of the first entry shown, not a page number, so it goes 0, 18, 36. At 36 the
// list has 40 - 36 = 4 rows left, movie0 to movie3. Clicks on a disabled Prev or Next leave it
// where it is.
TEST_F(MoviesPage, FortyEntriesPageByEighteen) {
  MoviesPageScene page(rules_, true, art_);
  page.set_entries(mpg_entries(40));
  EXPECT_FALSE(page.prev_enabled());
  page.handle(mpg_click(kPrev));
  EXPECT_EQ(page.page(), 0);
  page.handle(mpg_click(kNext));
  EXPECT_EQ(page.page(), 18);
  page.handle(mpg_click(kNext));
  EXPECT_EQ(page.page(), 36);
  EXPECT_FALSE(page.next_enabled());
  page.handle(mpg_click(kNext));
  EXPECT_EQ(page.page(), 36);
  qv7play::Probe probe;
  page.play_probe(probe);
  EXPECT_EQ(probe.scene, "movies");
  EXPECT_EQ(probe.num("movie_count"), 40);
  EXPECT_TRUE(probe.has_target("movie3"));
  EXPECT_FALSE(probe.has_target("movie4"));  // page 36 shows four rows
  page.handle(mpg_click(kPrev));
  EXPECT_EQ(page.page(), 18);
  page.handle(mpg_click(kPrev));
  EXPECT_EQ(page.page(), 0);
  EXPECT_EQ(page.chosen(), -1);
}

// A click chooses the page's first entry plus the row, here 18 + 2 = 20. pressed() holds from the
// press to the release, while chosen() stays until next() hands the movie over and sets it back to
// -1.
TEST_F(MoviesPage, ARowClickChoosesOnItsPageAndTheRightButtonDoesNothing) {
  MoviesPageScene page(rules_, true, art_);
  page.set_entries(mpg_entries(40));
  page.handle(mpg_click(mpg_row(2), 1));
  EXPECT_EQ(page.chosen(), -1);
  EXPECT_FALSE(page.pressed());
  page.handle(mpg_click(kNext));
  page.handle(mpg_click(mpg_row(2)));
  EXPECT_EQ(page.chosen(), 20);
  EXPECT_TRUE(page.pressed());
  InputEvent up;
  up.kind = qv7engine::kEvMouseUp;
  page.handle(up);
  EXPECT_FALSE(page.pressed());
  // The chosen movie plays through a movie scene; it is not there, so the page comes back
  // rebuilt at once.
  qv7test::MovieFolder folder;
  std::unique_ptr<qv7engine::Scene> movie = page.next();
  ASSERT_NE(movie, nullptr);
  EXPECT_NE(dynamic_cast<qv7engine::MovieScene*>(movie.get()), nullptr);
  EXPECT_EQ(page.chosen(), -1);
  std::unique_ptr<qv7engine::Scene> back = movie->next();
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->name(), "movies");
}

// The last constructor argument is the first entry to show. It is checked once the list is known:
// 36 lies past 30 entries and falls back to 0, while 18 is kept.
TEST_F(MoviesPage, AShorterListOnReturnStartsAtTheFirstPage) {
  MoviesPageScene page(rules_, true, art_, 36);
  page.set_entries(mpg_entries(30));
  EXPECT_EQ(page.page(), 0);
  MoviesPageScene kept(rules_, true, art_, 18);
  kept.set_entries(mpg_entries(30));
  EXPECT_EQ(kept.page(), 18);
}

// add_entry() looks the movie up, so the folder and the file must exist first. It compares names
// without regard to case, and drops names with no file as well as an empty name.
TEST_F(MoviesPage, AMovieNamedTwiceIsListedOnceWithItsFirstLabel) {
  qv7test::MovieFolder folder;
  qv7fixtures::write_file(folder.movies.path() + "intro.bik", qv7test::small_movie());
  MoviesPageScene page(rules_, true, art_);
  page.add_entry("intro", "First - Intro");
  page.add_entry("INTRO", "Second - Intro");
  page.add_entry("missing", "Gone");
  page.add_entry("", "Nothing");
  // Stops the test here if the list is empty, because the next lines read its first element.
  ASSERT_EQ(page.entries().size(), 1u);
  EXPECT_EQ(page.entries()[0].movie, "intro");
  EXPECT_EQ(page.entries()[0].label, "First - Intro");
}

// The game folder is empty, so build() finds no list and writes a line saying so. The page still
// has to offer a way out: Back is the one target left, and a click where the first row would be
// chooses nothing.
TEST_F(MoviesPage, WithoutGameDataTheListIsEmptyAndOnlyBackWorks) {
  qv7test::MovieFolder folder;
  qv7fixtures::SdlLogCapture log;
  MoviesPageScene page(rules_, true, art_);
  page.build();
  EXPECT_NE(log.text().find("[movies] list unavailable: "), std::string::npos) << log.text();
  EXPECT_TRUE(page.entries().empty());
  EXPECT_FALSE(page.prev_enabled());
  EXPECT_FALSE(page.next_enabled());
  qv7play::Probe probe;
  page.play_probe(probe);
  EXPECT_EQ(probe.num("movie_count"), 0);
  EXPECT_EQ(probe.targets.size(), 1u);
  EXPECT_TRUE(probe.has_target("back"));
  page.handle(mpg_click(mpg_row(0)));
  EXPECT_EQ(page.next(), nullptr);
  page.handle(mpg_click(kBack));
  std::unique_ptr<qv7engine::Scene> shell = page.next();
  ASSERT_NE(shell, nullptr);
  EXPECT_STREQ(shell->name(), "shell");
}

// Escape needs neither entries nor a build() call to lead away from the page.
TEST_F(MoviesPage, EscapeReturnsToTheShell) {
  MoviesPageScene page(rules_, true, art_);
  InputEvent esc;
  esc.kind = qv7engine::kEvKey;
  esc.key = qv7engine::kKeyEscape;
  page.handle(esc);
  EXPECT_NE(page.next(), nullptr);
}

// Each character counts as 10 wide, so 40 of them take 400 and fit, while 45 are cut back to 40.
// The rest is dropped with no dots put in its place.
TEST(MoviesPageLabel, ALongLabelIsCutAtTheEnd) {
  const auto width = [](const std::string& s) { return static_cast<double>(s.size()) * 10; };
  EXPECT_EQ(MoviesPageScene::fit_label(std::string(40, 'a'), width), std::string(40, 'a'));
  EXPECT_EQ(MoviesPageScene::fit_label(std::string(45, 'b'), width), std::string(40, 'b'));
  EXPECT_EQ(MoviesPageScene::fit_label("", width), "");
}

}  // namespace movies_page_test

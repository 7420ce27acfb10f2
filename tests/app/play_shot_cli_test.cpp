// A play script's shots through the real program: a shot is the frame the player sees when the
// script asks for it, a page with its buttons, also as the script's last command and also when a
// click that leaves the page follows it at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/folder_cli_suite.h"
#include "tests/app/png_checks.h"
#include "tests/app/test_util.h"

namespace play_shot_cli_test {

using qv7test::quoted;

class PlayShotCli : public qv7test::FolderCliSuite {};

TEST_F(PlayShotCli, AShotShowsThePageBeforeTheNextClickAndTheLastShotIsTaken) {
  const std::string script = images_.file("shots.txt");
  qv7test::write_text(script,
                      "until 30 scene == \"shell:Main Menu\"\n"
                      "shot menu\n"
                      "click button Movies & Credits\n"
                      "until 30 scene == \"shell:Movies & Credits\"\n"
                      "shot movies\n");
  const std::string out = images_.file("out");
  const qv7test::RunResult r = run("--play " + quoted(script) + " --out " + quoted(out));
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("play_result=PASS"), std::string::npos) << r.out;
  const std::string menu = out + "/menu.png", movies = out + "/movies.png";
  ASSERT_TRUE(std::filesystem::exists(menu)) << r.out;
  ASSERT_TRUE(std::filesystem::exists(movies)) << r.out;
  // The menu art with its buttons, not a cleared frame; and the two pages are not one picture.
  EXPECT_GT(qv7test::png_colours(menu), 16);
  EXPECT_GT(qv7test::png_colours(movies), 16);
  EXPECT_GT(qv7test::png_differing_pixels(menu, movies), 1000);
}

// A movie shot and skipped at once: the shot holds the movie's picture as it played, the skip
// comes after it; the page the skip returns to is drawn in the next shot.
TEST_F(PlayShotCli, AShotBeforeASkipHoldsTheMovieThatPlayed) {
  const std::string script = images_.file("skip.txt");
  qv7test::write_text(script,
                      "click button Movies & Credits\n"
                      "until 30 scene == \"shell:Movies & Credits\"\n"
                      "click button Play Movies\n"
                      "until 60 scene == \"movies\"\n"
                      "click movie0\n"
                      "until 60 scene == \"movie\"\n"
                      "wait 3\n"
                      "shot playing\n"
                      "click skip\n"
                      "until 60 scene == \"movies\"\n"
                      "shot page\n");
  const std::string out = images_.file("out");
  const qv7test::RunResult r = run("--play " + quoted(script) + " --out " + quoted(out));
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_GT(qv7test::png_colours(out + "/playing.png"), 64) << r.out;
  EXPECT_GT(qv7test::png_colours(out + "/page.png"), 16) << r.out;
}

}  // namespace play_shot_cli_test

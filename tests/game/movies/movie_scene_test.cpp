// The campaign's movie hand-over while no movie can be played: every movie asked for is reported
// missing, and the movie scene passes on to its successor once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/movies/movie_scene.h"
#include "tests/fixtures/sdl_log_capture.h"

namespace movie_scene_test {

TEST(MovieHandOver, NoMovieIsFoundAndEachOneAskedForIsLogged) {
  qv7fixtures::SdlLogCapture log;
  EXPECT_FALSE(qv7engine::any_movie({"DIZintro", "DIZbrief"}));
  EXPECT_FALSE(qv7engine::any_movie({}));
  EXPECT_EQ(log.text(), "[movie] DIZintro unavailable\n[movie] DIZbrief unavailable\n");
}

TEST(MovieHandOver, TheSuccessorIsBuiltOnceAndHandedOver) {
  int built = 0;
  qv7engine::MovieScene s({"DIZwin"}, [&built]() -> std::unique_ptr<qv7engine::Scene> {
    ++built;
    return std::make_unique<qv7engine::Scene>();
  });
  EXPECT_EQ(s.movies(), (std::vector<std::string>{"DIZwin"}));
  EXPECT_NE(s.next(), nullptr);
  EXPECT_EQ(s.next(), nullptr);
  EXPECT_EQ(built, 1);
}

}  // namespace movie_scene_test

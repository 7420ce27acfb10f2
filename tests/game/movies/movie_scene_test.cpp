// The movie scene: a list played in order with the missing ones passed over, skipping by key
// or press, the music given back, and the hand-over to the scene that follows.
#include "game/movies/movie_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_mixer.h"
#include "audio/music_stream.h"
#include "game/frontend/menu_art.h"
#include "play/probe.h"
#include "render/pres_log.h"
#include "tests/game/movies/movie_folder.h"

namespace movie_scene_test {

using qv7engine::InputEvent;
using qv7engine::MovieScene;
using qv7fixtures::write_file;

// The button stays 0 for a key event, where the skip test has no use for it.
InputEvent mst_event(int kind, int button = 0) {
  InputEvent ev;
  ev.kind = kind;
  ev.button = button;
  ev.x = 640;
  ev.y = 360;
  return ev;
}

// Two short movies with sound lie in the movie folder and before_ plays in the mixer, so a test
// can tell by pointer whether the scene has given the music back. All of this has to stand before
// a scene is built, because its constructor already starts the first movie it finds.
class MovieSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7engine::g_pres_log.clear();
    keep_ = qv7engine::g_pres_play_log;
    qv7engine::g_pres_play_log = true;
    qv7engine::g_movie_audio = nullptr;
    qv7engine::g_movie_mixer = &mixer_;
    mixer_.set_music(before_);
    write_file(folder_.movies.path() + "one.bik",
               qv7fixtures::bink_test_movie({.frames = 3, .audio_rate = 22050}));
    write_file(folder_.movies.path() + "two.bik",
               qv7fixtures::bink_test_movie({.frames = 2, .audio_rate = 22050}));
  }
  void TearDown() override {
    qv7engine::g_pres_play_log = keep_;
    qv7engine::g_pres_log.clear();
    qv7engine::g_movie_mixer = nullptr;
  }
  // The factory counts the scenes it makes in built_. It holds the fixture's this pointer, so a
  // scene that keeps it must not outlive the test.
  qv7engine::SceneFactory counted() {
    return [this]() -> std::unique_ptr<qv7engine::Scene> {
      ++built_;
      return std::make_unique<qv7engine::Scene>();
    };
  }

  qv7test::MovieFolder folder_;
  qv7engine::SoundBank bank_;
  qv7engine::Mixer mixer_{bank_, 3};
  std::shared_ptr<qv7engine::MusicSource> before_ =
      std::make_shared<qv7engine::PcmMusic>(std::vector<int16_t>(64, 0));
  int built_ = 0;

 private:
  bool keep_ = false;
};

// With nothing to play the scene is done as soon as it is built. next() hands the following scene
// over one time and then returns null, and built_ shows that the factory is not called again.
// Without a factory next() is null from the start.
TEST_F(MovieSceneTest, AnEmptyListHandsOverAtOnceAndOnce) {
  MovieScene s({}, counted());
  EXPECT_TRUE(s.done());
  EXPECT_EQ(s.played(), 0);
  EXPECT_NE(s.next(), nullptr);
  EXPECT_EQ(s.next(), nullptr);
  EXPECT_EQ(built_, 1);
  MovieScene no_factory({"absent"}, nullptr);
  EXPECT_EQ(no_factory.next(), nullptr);
}

// played() counts movies that started and next_index() the place reached in the list, so a missing
// movie moves the second (to 2) but not the first (1).
TEST_F(MovieSceneTest, AMissingMovieIsPassedOverForThePresentOne) {
  MovieScene s({"DIZintro", "one"}, counted());
  EXPECT_FALSE(s.done());
  EXPECT_EQ(s.played(), 1);
  EXPECT_EQ(s.next_index(), 2u);
  EXPECT_TRUE(s.player().playing());
  // While a movie is playing there is nothing to hand over.
  EXPECT_EQ(s.next(), nullptr);
  qv7play::Probe probe;
  s.play_probe(probe);
  EXPECT_EQ(probe.scene, "movie");
  EXPECT_EQ(probe.num("movies_played"), 1);
  ASSERT_TRUE(probe.has_target("skip"));
  // The target is 160 wide from 560, so its middle is at 640.
  EXPECT_EQ(probe.targets["skip"].x, 560);
  EXPECT_EQ(probe.targets["skip"].w, 160);
  EXPECT_STREQ(s.name(), "scene");
}

// Skipping works in two steps: handle() stops the movie and gives the music back at once, and the
// next update() marks the scene done. Until then done() stays false.
TEST_F(MovieSceneTest, AKeyInTheLastMovieBringsTheMusicBackAtOnce) {
  MovieScene s({"one"}, counted());
  EXPECT_NE(mixer_.music(), before_);
  s.handle(mst_event(qv7engine::kEvKey));
  EXPECT_EQ(mixer_.music(), before_);
  EXPECT_FALSE(s.done());
  s.update(0.01);
  EXPECT_TRUE(s.done());
  EXPECT_NE(s.next(), nullptr);
  EXPECT_EQ(built_, 1);
}

// Button 1 is the right one and does not skip, while presses of 0 and 2 do. Releases and moves
// with button 0 do not skip either. Each case needs a new scene, since a skip ends its movie.
TEST_F(MovieSceneTest, OnlyKeysAndPressesOfOtherButtonsThanTheRightSkip) {
  struct Case {
    int kind, button;
    bool skips;
  };
  for (const Case& c : {Case{qv7engine::kEvMouseDown, 1, false}, Case{qv7engine::kEvMouseUp, 0, false},
                        Case{qv7engine::kEvMouseMove, 0, false}, Case{qv7engine::kEvMouseDown, 0, true},
                        Case{qv7engine::kEvMouseDown, 2, true}, Case{qv7engine::kEvKey, 0, true}}) {
    MovieScene s({"one"}, counted());
    s.handle(mst_event(c.kind, c.button));
    EXPECT_EQ(s.player().playing(), !c.skips) << c.kind << "/" << c.button;
  }
}

// The first movie is over well within 1.0 s, and "absent" is passed over on the way, so
// next_index() is 3 after two movies played.
TEST_F(MovieSceneTest, AListPlaysInOrderAndTheEarlierMusicReturnsAfterIt) {
  MovieScene s({"one", "absent", "two"}, counted());
  qv7play::Probe probe;
  s.update(1.0);  // "one" ends and "two" starts in the same update
  EXPECT_EQ(s.played(), 2);
  EXPECT_EQ(s.next_index(), 3u);
  EXPECT_TRUE(s.player().playing());
  s.play_probe(probe);
  EXPECT_EQ(probe.num("movies_played"), 2);
  s.update(1.0);
  // One update both ends the last movie and returns the music. The player on its own would wait
  // for the update after the end.
  EXPECT_TRUE(s.done());
  // The music of before the list, not the first movie's sound.
  EXPECT_EQ(mixer_.music(), before_);
  EXPECT_NE(s.next(), nullptr);
}

}  // namespace movie_scene_test

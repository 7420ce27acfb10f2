// The movie player: its frame clock, where the picture goes, the sound it hands the mixer and
// the music it gives back, and the lines it writes for movies it cannot play.
#include "game/movies/movie_player.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "audio/audio_mixer.h"
#include "audio/music_stream.h"
#include "render/pres_log.h"
#include "tests/fixtures/le_bytes.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/game/movies/movie_folder.h"

namespace movie_player_test {

using qv7engine::MoviePlayer;
using qv7fixtures::write_file;
using qv7test::MovieFolder;

// Passes the rate on as it is given, 0/0 included, which the frame time test needs. The tests
// about sound ask for an audio rate of 22050, the others leave it at 0.
std::vector<uint8_t> mpt_movie(int frames, int fps_num, int fps_den, int audio_rate = 0, int w = 16, int h = 16) {
  return qv7fixtures::bink_test_movie(
      {.width = w, .height = h, .frames = frames, .fps_num = fps_num, .fps_den = fps_den, .audio_rate = audio_rate});
}

// The presentation log kept for one test, and the player's frames waited for.
class MoviePlayerTest : public ::testing::Test {
 protected:
  // The fixture's members are built before SetUp runs, so the movie folder is already in force
  // here. The mixer pointer starts at null: a test that wants sound sets it itself, and has to do
  // so before start(), which is where the player puts its own sound in place of the music.
  void SetUp() override {
    qv7engine::g_pres_log.clear();
    // The switch is a global, so its earlier value is kept for TearDown. It has to be on for
    // logged() to find the lines the tests look for.
    keep_ = qv7engine::g_pres_play_log;
    qv7engine::g_pres_play_log = true;
    qv7engine::g_movie_mixer = nullptr;
  }
  void TearDown() override {
    qv7engine::g_pres_play_log = keep_;
    qv7engine::g_pres_log.clear();
    // The global must not keep pointing at mixer_, which is destroyed with the fixture right after
    // TearDown.
    qv7engine::g_movie_mixer = nullptr;
  }
  // Looks for the part anywhere in a line and in all lines since SetUp, so a line from an earlier
  // start() in the same test matches too. Tests that start several movies tell them apart by name
  // or path.
  bool logged(const std::string& part) const {
    for (const std::string& l : qv7engine::g_pres_log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  MovieFolder folder_;
  // Declared before the mixer, which is built from it: members are initialised in the order they
  // are declared.
  qv7engine::SoundBank bank_;
  qv7engine::Mixer mixer_{bank_, 7};

 private:
  bool keep_ = false;
};

// The frame time is the denominator over the numerator: 2997/100 gives 100/2997, about 0.0334 s. A
// header rate of 0/0 falls back to 1/15 s instead of dividing by zero. The same file is rewritten
// for each case and read by a new player.
TEST_F(MoviePlayerTest, TheFrameTimeComesFromTheHeader) {
  struct Case {
    int num, den;
    double frame_time;
  };
  for (const Case& c : {Case{0, 0, 1.0 / 15}, Case{30, 1, 1.0 / 30}, Case{2997, 100, 100.0 / 2997}}) {
    write_file(folder_.movies.path() + "rate.bik", mpt_movie(2, c.num, c.den));
    MoviePlayer p;
    ASSERT_TRUE(p.start("rate"));
    EXPECT_DOUBLE_EQ(p.frame_time(), c.frame_time) << c.num << "/" << c.den;
  }
}

// Two players split the check. The first shows that one frame time moves one frame and half of one
// moves none. The second takes 1.0 s in one step, which at 15 frames a second is 15 frames with
// nothing left over, still inside the 20 the movie has.
TEST_F(MoviePlayerTest, TheClockAdvancesWholeFramesAndAsksForTheLastOnly) {
  write_file(folder_.movies.path() + "clock.bik", mpt_movie(20, 15, 1));
  MoviePlayer p;
  ASSERT_TRUE(p.start("clock"));
  EXPECT_EQ(p.frame(), 0);
  EXPECT_TRUE(p.playing());
  p.update(p.frame_time());  // exactly one frame's time is one frame
  EXPECT_EQ(p.frame(), 1);
  p.update(p.frame_time() / 2);
  EXPECT_EQ(p.frame(), 1);
  MoviePlayer q;
  ASSERT_TRUE(q.start("clock"));
  q.update(1.0);
  EXPECT_EQ(q.frame(), 15);
  EXPECT_NEAR(q.elapsed(), 0.0, 1e-9);
  // The decoding state is shared with the worker, so its fields are read under its mutex.
  std::lock_guard<std::mutex> lock(q.async()->mu);
  // The jump from frame 0 to 15 leaves 15 as the frame asked for.
  EXPECT_EQ(q.async()->wanted, 15);
  EXPECT_EQ(q.async()->ready, 15);  // blocking in scripted runs
}

// Three frames at 15 a second last 0.2 s, so the step of 1.0 s runs well past the end. The music
// is compared by pointer: the mixer has to hold the very object it held before, not an equal one.
TEST_F(MoviePlayerTest, TheMusicComesBackOnTheUpdateAfterTheEnd) {
  write_file(folder_.movies.path() + "sound.bik", mpt_movie(3, 15, 1, 22050));
  auto before = std::make_shared<qv7engine::PcmMusic>(std::vector<int16_t>(64, 0));
  mixer_.set_music(before);
  // Set before start(), or the movie would play without sound and leave the music alone, as in the
  // test without a mixer.
  qv7engine::g_movie_mixer = &mixer_;
  MoviePlayer p;
  ASSERT_TRUE(p.start("sound"));
  EXPECT_TRUE(p.audio_on());
  EXPECT_GT(p.audio_frames(), 0u);
  EXPECT_NE(mixer_.music(), before);
  EXPECT_TRUE(logged("movie sound audio frames=" + std::to_string(p.audio_frames())));
  p.update(1.0);
  EXPECT_FALSE(p.playing());
  // An ended movie stands one past its last index: the frames are 0 to 2 and frame() says 3.
  EXPECT_EQ(p.frame(), 3);
  EXPECT_NE(mixer_.music(), before);  // not yet: the update that ends the movie keeps it
  p.update(0.01);
  EXPECT_EQ(mixer_.music(), before);
  EXPECT_FALSE(p.audio_on());
}

// Here the player's destructor does the work, not update(), so the inner braces matter: each
// player has to be gone before the mixer is looked at. A player that never started must leave the
// music as it is.
TEST_F(MoviePlayerTest, LeavingWithTheSoundInGivesTheMusicBack) {
  write_file(folder_.movies.path() + "sound.bik", mpt_movie(3, 15, 1, 22050));
  auto before = std::make_shared<qv7engine::PcmMusic>(std::vector<int16_t>(64, 0));
  mixer_.set_music(before);
  qv7engine::g_movie_mixer = &mixer_;
  {
    MoviePlayer idle;  // never started: nothing happens
  }
  EXPECT_EQ(mixer_.music(), before);
  {
    MoviePlayer p;
    ASSERT_TRUE(p.start("sound"));
    // Shows that the movie's sound really was in, since otherwise the check after the braces would
    // pass without anything being given back.
    EXPECT_NE(mixer_.music(), before);
  }
  EXPECT_EQ(mixer_.music(), before);
}

// SetUp left the mixer pointer at null. The movie still starts and the line about its audio is
// still written; what tells the silent case is audio_on().
TEST_F(MoviePlayerTest, WithoutAMixerTheMoviePlaysSilently) {
  write_file(folder_.movies.path() + "sound.bik", mpt_movie(3, 15, 1, 22050));
  MoviePlayer p;
  ASSERT_TRUE(p.start("sound"));
  EXPECT_FALSE(p.audio_on());
  EXPECT_TRUE(logged("movie sound audio frames="));
  EXPECT_TRUE(logged("movie sound playing from " + folder_.movies.path() + "sound.bik"));
}

// One player goes through three failures in turn, and start() returns false for each. An empty
// name is treated as a missing movie, which is why its line has two spaces in a row.
TEST_F(MoviePlayerTest, MissingAndUndecodableMoviesWriteTheirLines) {
  qv7fixtures::SdlLogCapture log;
  MoviePlayer p;
  EXPECT_FALSE(p.start(""));
  EXPECT_NE(log.text().find("[pres] movie  unavailable (skipped)"), std::string::npos) << log.text();
  EXPECT_TRUE(logged("movie  unavailable"));
  EXPECT_FALSE(p.start("Absent.BIK"));
  EXPECT_NE(log.text().find("[pres] movie Absent.BIK unavailable (skipped)"), std::string::npos);
  // A first frame the engine cannot decode.
  qv7fixtures::BinkMovieInput in;
  in.width = 16;
  in.height = 16;
  in.frames = 2;
  // The file itself is well formed; it is the payload of both frames that does not decode. The
  // movie is therefore found, and fails in start() on frame 0, with "undecodable" in its line and
  // not "unavailable".
  in.video = [](int) { return std::vector<uint8_t>(64, 0xFF); };
  write_file(folder_.movies.path() + "broken.bik", qv7fixtures::write_bink(in));
  EXPECT_FALSE(p.start("broken"));
  EXPECT_TRUE(logged("movie broken undecodable (bink: frame 0: "));
  // The error stream names the file with libavcodec's reason.
  EXPECT_NE(log.text().find("[pres] movie broken undecodable: " + folder_.movies.path() + "broken.bik: bink: frame 0: "),
            std::string::npos)
      << log.text();
  EXPECT_FALSE(p.playing());
  // A failed start leaves no movie data behind in the player.
  EXPECT_EQ(p.file().video, nullptr);
  p.update(0.1);  // an idle player stays idle
  // With nothing started frame() is -1, unlike after a movie that ran to its end, where it is the
  // frame count.
  EXPECT_EQ(p.frame(), -1);
}

// Both files are good movies with header fields overwritten afterwards. Only the width is changed
// in the first, so the reason names 5000x16, and the 1 over 2147483647 of the second appears in
// its reason as the frame rate.
TEST_F(MoviePlayerTest, AMovieThatCannotBeShownIsRefusedByNameAndReason) {
  qv7fixtures::SdlLogCapture log;
  std::vector<uint8_t> huge = mpt_movie(2, 15, 1);
  qv7fixtures::set32(huge, 20, 5000);  // width
  write_file(folder_.movies.path() + "huge.bik", huge);
  std::vector<uint8_t> still = mpt_movie(2, 15, 1);
  qv7fixtures::set32(still, 28, 1);           // one frame in
  qv7fixtures::set32(still, 32, 0x7FFFFFFF);  // 2^31 - 1 seconds
  write_file(folder_.movies.path() + "still.bik", still);
  MoviePlayer p;
  EXPECT_FALSE(p.start("huge"));
  EXPECT_NE(log.text().find("[pres] movie huge unavailable (skipped)"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("[pres] movie huge refused: " + folder_.movies.path() +
                            "huge.bik: bink: picture 5000x16 larger than the 4096x4096 a movie may show"),
            std::string::npos)
      << log.text();
  EXPECT_FALSE(p.start("still"));
  EXPECT_NE(log.text().find("[pres] movie still refused: " + folder_.movies.path() +
                            "still.bik: bink: frame rate 1/2147483647 holds each picture longer than 10 s"),
            std::string::npos)
      << log.text();
  // A good copy further on is still found: the refused file only stopped being a candidate.
  write_file(folder_.game.path() + "huge.bik", mpt_movie(2, 15, 1));
  // The refused copy still lies in the movie folder, so this passes only if the search goes on to
  // the game folder after a refusal.
  EXPECT_TRUE(p.start("huge"));
  EXPECT_TRUE(logged("movie huge playing from " + folder_.game.path() + "huge.bik"));
}

// The two logs word the same refusal differently: the error stream has "refused: " and the source,
// the presentation log puts the source in brackets. In the error stream the refusal must follow
// directly on the "unavailable" line, so both are matched as one string.
TEST_F(MoviePlayerTest, EachPassedOverCandidateIsNamedWithItsFileAndReason) {
  qv7fixtures::SdlLogCapture log;
  MoviePlayer p;
  int n = 0;
  for (const qv7test::RefusedCase& c : qv7test::refused_cases()) {
    // A new stem for each case, refused0 onwards, keeps lines and files of earlier cases from
    // matching. It is in lower case, as write_refused asks.
    const std::string stem = "refused" + std::to_string(n++);
    const std::string refused = qv7test::write_refused(folder_, c.kind, stem) + ": " + c.reason;
    EXPECT_FALSE(p.start(stem)) << c.reason;
    EXPECT_NE(log.text().find("[pres] movie " + stem + " unavailable (skipped)\n[pres] movie " + stem +
                              " refused: " + refused + "\n"),
              std::string::npos)
        << log.text();
    EXPECT_TRUE(logged("movie " + stem + " unavailable"));
    EXPECT_TRUE(logged("movie " + stem + " refused (" + refused + ")")) << c.reason;
    EXPECT_FALSE(p.playing());
  }
}

// Frames 0 and 1 carry real video and frame 2 does not decode. start() succeeds because the first
// frame is good, and the failure shows up in the update that reaches frame 2, which ends the
// movie.
TEST_F(MoviePlayerTest, AFrameThatFailsLaterEndsTheMovieWithItsReason) {
  qv7fixtures::SdlLogCapture log;
  const qv7fixtures::BinkVideoMovie video = qv7fixtures::encode_bink_video(16, 16, 3, {0});
  qv7fixtures::BinkMovieInput in;
  in.width = 16;
  in.height = 16;
  in.frames = 3;
  in.video = [&](int i) { return i == 2 ? std::vector<uint8_t>(64, 0xFF) : video.payloads[size_t(i)]; };
  write_file(folder_.movies.path() + "late.bik", qv7fixtures::write_bink(in));
  MoviePlayer p;
  ASSERT_TRUE(p.start("late"));
  p.update(1.0 / 15);
  EXPECT_EQ(p.frame(), 1);
  p.update(1.0 / 15);  // frame 2 does not decode: the blocking worker has failed by now
  EXPECT_FALSE(p.playing());
  EXPECT_TRUE(logged("movie late stopped (bink: frame 2: "));
  EXPECT_NE(log.text().find("[pres] movie late stopped: " + folder_.movies.path() + "late.bik: bink: frame 2: "),
            std::string::npos)
      << log.text();
}

// The picture is scaled by the smaller of the two ratios and centred. For 640x480 on 1280x720
// these are 2 and 1.5, so it becomes 960x720 with (1280 - 960) / 2 = 160 on either side. A canvas
// of 0x0 gives the same result as 1280x720.
TEST(MovieLetterbox, ThePictureFitsTheCanvasCentred) {
  struct Case {
    int cw, ch, w, h;
    SDL_Rect want;
  };
  for (const Case& c : {Case{1280, 720, 640, 480, {160, 0, 960, 720}}, Case{1280, 720, 640, 400, {64, 0, 1152, 720}},
                        Case{0, 0, 640, 480, {160, 0, 960, 720}}, Case{640, 480, 640, 240, {0, 120, 640, 240}}}) {
    const SDL_Rect r = qv7engine::movie_letterbox(c.cw, c.ch, c.w, c.h);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
  }
}

TEST_F(MoviePlayerTest, RendersLetterboxedAndTakesANewTextureForANewSize) {
  // The software renderer draws into this surface, so the test can read the result straight from
  // its pixels.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr);
  SDL_RenderSetLogicalSize(r, 1280, 720);
  write_file(folder_.movies.path() + "small.bik", mpt_movie(2, 15, 1, 0, 16, 16));
  write_file(folder_.movies.path() + "wide.bik", mpt_movie(2, 15, 1, 0, 32, 24));
  MoviePlayer p;
  ASSERT_TRUE(p.start("small"));
  p.render(r);
  EXPECT_EQ(p.uploaded(), 0);
  // The same player starts a second movie while it still holds a 16x16 picture. A 32x24 frame
  // needs a texture of its own size, and uploaded() must name frame 0 again.
  ASSERT_TRUE(p.start("wide"));
  p.render(r);
  EXPECT_EQ(p.uploaded(), 0);
  // 32 x 24 fills 960 x 720 from x 160: the bars stay black, the picture does not.
  const auto* px = static_cast<const uint32_t*>(target->pixels);
  // The surface's pitch is in bytes, and a pixel takes four.
  const int pitch = target->pitch / 4;
  // Column 100 lies in the left bar (0 to 159) and column 1200 in the right one (from 1120). The
  // mask drops the alpha byte, which is the top one in this format.
  EXPECT_EQ(px[360 * pitch + 100] & 0xFFFFFFu, 0u);
  EXPECT_EQ(px[360 * pitch + 1200] & 0xFFFFFFu, 0u);
  bool lit = false;
  // One pixel that is not black is enough, so the search along the middle row stops at the first.
  for (int x = 160; x < 1120 && !lit; x += 7) lit = (px[360 * pitch + x] & 0xFFFFFFu) != 0;
  EXPECT_TRUE(lit);
  p.update(10.0);
  p.render(r);  // ended: black only
  EXPECT_EQ(px[360 * pitch + 640] & 0xFFFFFFu, 0u);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace movie_player_test

// The game folder's movies, read from where the folder keeps them with the movie readers:
// every frame decodes to the pictures the writer made, also after seeks, and the first
// track converts to 22050 Hz stereo about as long as the pictures last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_audio.h"
#include "assets/bink_video.h"
#include "assets/mix.h"
#include "assets/read_file.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace {

using qv7gamedata::GameMovie;

class MovieFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv7fixtures::ScratchDir;
    qv7gamedata::write_game_folder(dir_->path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::vector<uint8_t> member(const std::string& archive, const std::string& name) {
    const qv7assets::MixFile mix = qv7assets::MixFile::open_path(dir_->path() + archive);
    const qv7assets::MixEntry* e = mix.find(name);
    if (!e) return {};
    return mix.read(*e);
  }
  static qv7fixtures::ScratchDir* dir_;
};
qv7fixtures::ScratchDir* MovieFolder::dir_ = nullptr;

bool movie_folder_same(const qv7assets::BinkVideoDecoder& d, const qv7fixtures::BinkPlanes& want) {
  const uint8_t* got[3] = {d.y(), d.u(), d.v()};
  for (size_t p = 0; p < 3; ++p) {
    if (!std::equal(want.planes[p].begin(), want.planes[p].end(), got[p])) return false;
  }
  return true;
}

TEST_F(MovieFolder, EachMovieDecodesToItsPicturesAndSound) {
  struct Where {
    const char* archive;  // empty: a loose file
    const char* name;
    GameMovie movie;
    int width, height, frames, channels;
  };
  const Where movies[] = {
      {"", "Movies/DIZintro.bik", GameMovie::clip_mono_dct, 64, 48, 30, 1},
      {"movmd01.mix", "DIZwin.bik", GameMovie::clip_stereo_fft, 64, 48, 30, 2},
      {"language.mix", "qv7ts_s.bik", GameMovie::small, 33, 17, 4, 1},
  };
  for (const Where& w : movies) {
    SCOPED_TRACE(w.name);
    std::vector<uint8_t> bytes = w.archive[0] ? member(w.archive, w.name) : qv7assets::read_file(dir_->path() + w.name);
    ASSERT_FALSE(bytes.empty());
    const qv7assets::BinkFile file = qv7assets::BinkFile::parse(std::move(bytes));
    EXPECT_EQ(file.width, w.width);
    EXPECT_EQ(file.height, w.height);
    ASSERT_EQ(file.frames, w.frames);
    ASSERT_EQ(file.tracks.size(), 1u);
    EXPECT_EQ(file.tracks[0].rate, 22050);
    EXPECT_EQ((file.tracks[0].flags & qv7assets::bink_layout::kTrackStereo) != 0, w.channels == 2);
    const qv7fixtures::BinkTestMovie made = qv7gamedata::game_folder_movie(w.movie);
    if (w.movie != GameMovie::small) {
      // The clips hold every block kind the engine's tables cover (all but the run kinds).
      for (int k = 0; k < 14; ++k) {
        const auto kind = static_cast<qv7fixtures::BinkBlockKind>(k);
        const bool run = kind == qv7fixtures::BinkBlockKind::run || kind == qv7fixtures::BinkBlockKind::scaled_run;
        EXPECT_EQ(made.video.kinds_used[static_cast<size_t>(k)] > 0, !run) << "kind " << k;
      }
    }
    qv7assets::BinkVideoDecoder d(file);
    for (int i = 0; i < file.frames; ++i) {
      d.decode_frame(i);
      ASSERT_TRUE(movie_folder_same(d, made.video.planes[static_cast<size_t>(i)])) << "frame " << i;
      EXPECT_EQ(d.rgba().size(), size_t(w.width) * size_t(w.height) * 4);
    }
    for (int i : {w.frames - 2, 1, w.frames - 1, 0}) {
      d.decode_frame(i);
      ASSERT_TRUE(movie_folder_same(d, made.video.planes[static_cast<size_t>(i)])) << "seek to " << i;
    }
    std::string refused;
    const std::vector<int16_t> sound = qv7assets::bink_sound_22050_stereo(file, &refused);
    EXPECT_TRUE(refused.empty()) << refused;
    // Stereo frames at 22050 Hz for frames / 15 seconds, give or take a coding block.
    const double seconds = double(sound.size()) / 2 / 22050;
    EXPECT_NEAR(seconds, w.frames / 15.0, 0.1);
  }
}

}  // namespace

/*
 * Runs pips_load on small made-up archives and checks g_pips, its flags, its frame counts and what
 * goes to stderr. The main archive is built in memory from tarrock.mix and cache.mix, while the
 * expansion's qv7md.mix is found through the install dir, which the fixture points at a scratch
 * directory. Loaded art is kept between calls, so a case starts with pips_reset, or an earlier
 * good load would answer for it. Without the brackets, health pips or palette g_pips stays null;
 * the bomb, small pips and self-heal marks have flags of their own.
 */
#include "render/pip_art.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/mix.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/pal_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/render/pip_fixture.h"

namespace pip_art_test {

using namespace qv7engine;
using qv7fixtures::MixMember;
using Members = std::vector<MixMember>;

// Eight small pips here against twenty in the expansion let a test tell by frame_count() which
// archive pips2 came from.
Members base_sprites() {
  return {{"pipbrd.shp", qv7rendertest::bracket_file()},
          {"pips.shp", qv7rendertest::health_pips_file()},
          {"bomb.shp", qv7rendertest::bomb_file()},
          {"pips2.shp", qv7rendertest::small_pips_file(8)}};
}

Members cache_files() { return {{"palette.pal", qv7fixtures::write_pal(qv7fixtures::test_palette())}}; }

// Members with the one of that name left out or replaced.
Members changed(Members m, const std::string& name, const std::vector<std::uint8_t>* bytes) {
  // A replacement goes to the end of the list, and a name that was not there before is added
  // rather than ignored.
  Members out;
  for (MixMember& e : m)
    if (e.name != name) out.push_back(std::move(e));
  if (bytes) out.emplace_back(name, *bytes);
  return out;
}

// Gives each test an unloaded pip state and an install dir of its own. Both are process-wide, so
// the old dir is read before it is replaced, and it is put back after a reset has dropped what the
// test loaded.
class PipArtLoad : public ::testing::Test {
 protected:
  PipArtLoad() : old_dir_(env_install_dir()) {
    pips_reset();
    set_install_dir(dir_.path());
  }
  ~PipArtLoad() override {
    pips_reset();
    set_install_dir(old_dir_);
  }

  // The main archive holding these nested archives; a null list leaves that archive out.
  static qv7assets::MixFile main_of(const Members* tarrock, const Members* cache) {
    // Leaving an archive out is not the same as passing an empty list: the first makes the loader
    // report a missing entry, the second only lacks the files inside.
    Members m;
    if (tarrock) m.emplace_back("tarrock.mix", qv7fixtures::write_mix(*tarrock));
    if (cache) m.emplace_back("cache.mix", qv7fixtures::write_mix(*cache));
    return qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(m));
  }
  qv7assets::MixFile good_main() const {
    const Members t = base_sprites(), c = cache_files();
    return main_of(&t, &c);
  }
  void write_expansion(const Members& tarrmd) const {
    qv7fixtures::write_file(dir_.path() + "qv7md.mix",
                            qv7fixtures::write_mix({{"tarrmd.mix", qv7fixtures::write_mix(tarrmd)}}));
  }
  // What pips_load writes to stderr.
  static std::string load(const qv7assets::MixFile& main) {
    qv7fixtures::capture_log();
    pips_load(main);
    return qv7fixtures::captured_log();
  }

  qv7fixtures::ScratchDir dir_;
  std::string old_dir_;
};

TEST_F(PipArtLoad, EverySpriteFromTheBaseGameAndTheExpansion) {
  write_expansion({{"pips2.shp", qv7rendertest::small_pips_file(20)},
                   {"pips.shp", qv7rendertest::heal_marks_file(21)}});
  EXPECT_EQ(load(good_main()), "");
  ASSERT_NE(g_pips, nullptr);
  EXPECT_TRUE(g_pips->ok);
  EXPECT_EQ(g_pips->pipbrd.frame_count(), 2);
  EXPECT_EQ(g_pips->pips.frame_count(), 18);
  const qv7assets::Palette want = qv7fixtures::test_palette();
  EXPECT_EQ(std::memcmp(&g_pips->pal, &want, sizeof want), 0);
  EXPECT_TRUE(g_pips->bomb_ok);
  EXPECT_EQ(g_pips->bomb.frame_count(), 12);
  EXPECT_TRUE(g_pips->pips2_ok);
  EXPECT_EQ(g_pips->pips2.frame_count(), 20);  // the expansion's
  EXPECT_TRUE(g_pips->pips_df_ok);
  EXPECT_EQ(g_pips->pips_df.frame_count(), 21);

  // Loaded once: a later call only sets the pointer again.
  const PipArt* art = g_pips;
  g_pips = nullptr;
  // This main archive is empty and reading it would log a missing nested entry, so the silence and
  // the unchanged pointer show that nothing was read again.
  EXPECT_EQ(load(main_of(nullptr, nullptr)), "");
  EXPECT_EQ(g_pips, art);
  EXPECT_EQ(g_pips->pips2.frame_count(), 20);
}

TEST_F(PipArtLoad, TheExpansionsSpritesFallBackOrStayOffSilently) {
  struct Case {
    const char* what;
    int expansion_pips2, expansion_pips;  // frames; 0 leaves the file out
    bool with_archive;
    int pips2_frames;
    bool pips_df_ok;
  };
  // The rows pin two limits: 5 small pips fall back to the base game's 8 while 6 are taken, and 20
  // self-heal frames are refused while 21 are accepted. The vehicle mark is frame 20, so a file
  // needs 21 frames to hold it.
  const Case cases[] = {
      {"no expansion archive", 0, 0, false, 8, false},
      {"neither file", 0, 0, true, 8, false},
      {"five small pips are too few", 5, 21, true, 8, true},
      {"six are enough", 6, 21, true, 6, true},
      {"twenty self-heal frames are too few", 20, 20, true, 20, false},
  };
  for (const Case& c : cases) {
    pips_reset();
    std::remove((dir_.path() + "qv7md.mix").c_str());
    if (c.with_archive) {
      Members tarrmd;
      if (c.expansion_pips2)
        tarrmd.emplace_back("pips2.shp", qv7rendertest::small_pips_file(c.expansion_pips2));
      if (c.expansion_pips) tarrmd.emplace_back("pips.shp", qv7rendertest::heal_marks_file(c.expansion_pips));
      write_expansion(tarrmd);
    }
    EXPECT_EQ(load(good_main()), "") << c.what;
    ASSERT_NE(g_pips, nullptr) << c.what;
    EXPECT_TRUE(g_pips->pips2_ok) << c.what;
    EXPECT_EQ(g_pips->pips2.frame_count(), c.pips2_frames) << c.what;
    EXPECT_EQ(g_pips->pips_df_ok, c.pips_df_ok) << c.what;
  }
}

// A file that is absent from its archive or has too few frames is skipped without a word. The
// failure is not remembered: the good load follows with no reset between and still succeeds.
TEST_F(PipArtLoad, UnusableMainFilesLeaveThePointerNullAndAreTriedAgain) {
  const std::vector<std::uint8_t> one_bracket =
      qv7rendertest::solid_sprite_file(20, 10, {{0, 0, 20, 1, 20}});
  const std::vector<std::uint8_t> seventeen = qv7rendertest::health_pips_file(17);
  struct Case {
    const char* what;
    Members tarrock;
    Members cache;
  };
  const Case cases[] = {
      {"no bracket", changed(base_sprites(), "pipbrd.shp", nullptr), cache_files()},
      {"no health pips", changed(base_sprites(), "pips.shp", nullptr), cache_files()},
      {"no palette", base_sprites(), {}},
      {"one bracket frame", changed(base_sprites(), "pipbrd.shp", &one_bracket), cache_files()},
      {"17 health pip frames", changed(base_sprites(), "pips.shp", &seventeen), cache_files()},
  };
  for (const Case& c : cases) {
    pips_reset();
    EXPECT_EQ(load(main_of(&c.tarrock, &c.cache)), "") << c.what;
    EXPECT_EQ(g_pips, nullptr) << c.what;
    EXPECT_EQ(load(good_main()), "") << c.what;
    EXPECT_NE(g_pips, nullptr) << c.what;
  }
}

// Here the loader does log: a missing nested archive, or bytes that cannot be read as a palette or
// sprite, give one line with the cause, and g_pips stays null.
TEST_F(PipArtLoad, FailuresOfTheMainFilesWriteOneLine) {
  const std::vector<std::uint8_t> junk{1, 2, 3};
  const Members tarrock = base_sprites(), cache = cache_files();
  const Members bad_pal = changed(cache_files(), "palette.pal", &junk);
  const Members bad_pips = changed(base_sprites(), "pips.shp", &junk);
  struct Case {
    const char* what;
    const Members* tarrock;
    const Members* cache;
    std::string line;
  };
  const Case cases[] = {
      {"no tarrock.mix", nullptr, &cache, "mix: nested entry not found: tarrock.mix"},
      {"no cache.mix", &tarrock, nullptr, "mix: nested entry not found: cache.mix"},
      {"short palette", &tarrock, &bad_pal, "pal: need 768 bytes"},
      {"damaged pips", &bad_pips, &cache, "shp: too small"},
  };
  for (const Case& c : cases) {
    pips_reset();
    EXPECT_EQ(load(main_of(c.tarrock, c.cache)), "[pips] unavailable: " + c.line + "\n") << c.what;
    EXPECT_EQ(g_pips, nullptr) << c.what;
  }
}

// The log says unavailable although g_pips is set, because the brackets, health pips and palette
// were in place before the bomb failed. An absent bomb, unlike a damaged one, only leaves bomb_ok
// off, and loading goes on to the small pips.
TEST_F(PipArtLoad, ADamagedBombEndsTheLoadingAfterTheMainFiles) {
  write_expansion({{"pips2.shp", qv7rendertest::small_pips_file(20)}});
  const std::vector<std::uint8_t> junk{1, 2, 3};
  const Members tarrock = changed(base_sprites(), "bomb.shp", &junk), cache = cache_files();
  EXPECT_EQ(load(main_of(&tarrock, &cache)), "[pips] unavailable: shp: too small\n");
  ASSERT_NE(g_pips, nullptr);
  EXPECT_FALSE(g_pips->bomb_ok);
  EXPECT_FALSE(g_pips->pips2_ok);  // neither archive's small pips were reached

  pips_reset();
  const Members without_bomb = changed(base_sprites(), "bomb.shp", nullptr);
  EXPECT_EQ(load(main_of(&without_bomb, &cache)), "");
  ASSERT_NE(g_pips, nullptr);
  EXPECT_FALSE(g_pips->bomb_ok);
  EXPECT_TRUE(g_pips->pips2_ok);
}

}  // namespace pip_art_test

// The save's music and particle sections as the resume reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_file.h"
#include "game/scene/scene_sections.h"

namespace scene_sections_test {

// Copies the characters alone, without a closing zero byte, as a section holds them.
std::vector<std::uint8_t> scene_sections_bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(SceneAudioSection, TrackAndPlayingFlag) {
  // The first line is the track, spaces included, and the second the flag. Only "1" means playing,
  // with or without its line end; "0", "2" or no second line is false. Nothing here is an error:
  // an empty section reads as no track, not playing.
  const struct {
    std::string text;
    std::string track;
    bool playing;
  } cases[] = {
      {"theme7\n1\n", "theme7", true},  {"theme7\n0\n", "theme7", false}, {"theme7", "theme7", false},
      {"\n1\n", "", true},              {"", "", false},                   {"theme7\n", "theme7", false},
      {"a b\n1", "a b", true},          {"x\n2\n", "x", false},
  };
  for (const auto& c : cases) {
    qv7engine::AudioSection a;
    ASSERT_TRUE(qv7engine::read_audio_section(scene_sections_bytes(c.text), a)) << c.text;
    EXPECT_EQ(a.track, c.track) << c.text;
    EXPECT_EQ(a.playing, c.playing) << c.text;
  }
  // A track name of exactly the limit is read; one byte more refuses the section.
  qv7engine::AudioSection a;
  EXPECT_FALSE(qv7engine::read_audio_section(
      scene_sections_bytes(std::string(qv7engine::kAudioTrackMaxBytes + 1, 't') + "\n1\n"), a));
  EXPECT_TRUE(qv7engine::read_audio_section(
      scene_sections_bytes(std::string(qv7engine::kAudioTrackMaxBytes, 't') + "\n1\n"), a));
}

// An entry is a name and three numbers. A broken one ends the reading, but those before it are
// kept, so there is no error result, only a shorter list.
TEST(SceneParticleSection, EntriesUntilTheFirstBrokenOne) {
  const auto two = qv7engine::read_particle_section(scene_sections_bytes("Smoke 1.5 2 -3\nSpark 4 5 6\n"));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].type, "Smoke");
  EXPECT_DOUBLE_EQ(two[0].x, 1.5);
  EXPECT_DOUBLE_EQ(two[0].z, -3);
  EXPECT_EQ(two[1].type, "Spark");
  // The second entry lacks its z: only the first is taken.
  EXPECT_EQ(qv7engine::read_particle_section(scene_sections_bytes("Smoke 1 2 3\nSpark 4 5\n")).size(), 1u);
  EXPECT_EQ(qv7engine::read_particle_section(scene_sections_bytes("Smoke 1 x 3\n")).size(), 0u);
  // "nan" would parse as a number but is not taken as a position.
  EXPECT_EQ(qv7engine::read_particle_section(scene_sections_bytes("Smoke 1 2 nan\n")).size(), 0u);
  // One byte over the name limit breaks the entry; the name is not cut short to fit.
  const std::string long_name(qv7engine::kParticleNameMaxBytes + 1, 'n');
  EXPECT_EQ(qv7engine::read_particle_section(scene_sections_bytes(long_name + " 1 2 3\n")).size(), 0u);
  // Five entries more than the limit: the list stops at the limit and keeps what it has.
  std::string many;
  for (std::size_t i = 0; i < qv7engine::kParticleEntriesMax + 5; ++i) many += "P 1 2 3\n";
  EXPECT_EQ(qv7engine::read_particle_section(scene_sections_bytes(many)).size(), qv7engine::kParticleEntriesMax);
}

// The writer's whole lines (however long the name) read back.
TEST(SceneParticleSection, ReadsTheSaveWritersLines) {
  // particle_line ends its own line, so the two are simply joined. A name of 120 characters must
  // stay within the reader's limit, or the second entry would be lost.
  std::string text = qv7engine::save::particle_line("Smoke", 10.25, 20.5, 30) +
                     qv7engine::save::particle_line(std::string(120, 'q'), 1, 2, 3);
  const auto back = qv7engine::read_particle_section(scene_sections_bytes(text));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].type, std::string(120, 'q'));
  EXPECT_DOUBLE_EQ(back[0].x, 10.25);
  EXPECT_DOUBLE_EQ(back[1].z, 3);
}

}  // namespace scene_sections_test

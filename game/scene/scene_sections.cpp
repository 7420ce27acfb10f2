/*
 * Parses two text sections of a save through string views over the raw bytes, so no terminating
 * zero is needed. The music reader splits at the first line feed. The particle reader moves one
 * shared position through the text word by word and keeps the complete entries read before the
 * first bad item.
 */
#include "game/scene/scene_sections.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace qv7engine {

bool read_audio_section(const std::vector<std::uint8_t>& bytes, AudioSection& out) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t feed = text.find('\n');
  // Without a line feed `feed` is npos, so the whole text is the track and `playing` becomes
  // false.
  const std::string_view track = text.substr(0, feed);
  if (track.size() > kAudioTrackMaxBytes) return false;
  out.track.assign(track);
  out.playing = feed != std::string_view::npos && feed + 1 < text.size() && text[feed + 1] == '1';
  return true;
}

namespace {

// The next blank-separated word of `text` from `pos`, empty at the end.
std::string_view scene_sections_word(std::string_view text, std::size_t& pos) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (pos < text.size() && blank(text[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < text.size() && !blank(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

bool scene_sections_number(std::string_view word, double& v) {
  if (word.empty()) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // The whole word must be used up, so "12x" fails. from_chars also accepts "inf" and "nan", which
  // isfinite turns away.
  return ec == std::errc() && end == word.data() + word.size() && std::isfinite(v);
}

}  // namespace

std::vector<ParticleEntry> read_particle_section(const std::vector<std::uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<ParticleEntry> out;
  std::size_t pos = 0;
  while (out.size() < kParticleEntriesMax) {
    const std::string_view name = scene_sections_word(text, pos);
    if (name.empty() || name.size() > kParticleNameMaxBytes) break;
    ParticleEntry e;
    e.type.assign(name);
    // `||` runs left to right, so x, y and z take their words in order. "A 1 2 3 B 4 x" yields A
    // alone, as B stops before the push.
    if (!scene_sections_number(scene_sections_word(text, pos), e.x) ||
        !scene_sections_number(scene_sections_word(text, pos), e.y) ||
        !scene_sections_number(scene_sections_word(text, pos), e.z))
      break;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace qv7engine

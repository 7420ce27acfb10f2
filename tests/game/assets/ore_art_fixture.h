// Main archives for the ore and pip art tests: nested archives by name, each a list of members,
// with sprites whose frame count tells which file was taken.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/mix.h"
#include "assets/theater_name.h"
#include "game/assets/game_data_access.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/pal_writer.h"
#include "tests/fixtures/shp_writer.h"

namespace qv7gametest {

using Nested = std::map<std::string, std::vector<qv7fixtures::MixMember>>;

// A sprite of `frames` 2 by 2 frames.
inline std::vector<uint8_t> sprite_of_frames(int frames) {
  std::vector<qv7fixtures::ShpFrameSpec> f;
  for (int i = 0; i < frames; ++i) f.push_back({0, 0, 2, 2, 1, std::vector<uint8_t>(4, uint8_t(i + 1))});
  return qv7fixtures::write_shp(2, 2, f);
}

// Bytes that no sprite reader takes.
inline std::vector<uint8_t> damaged_sprite() { return {1, 2, 3}; }

// A palette whose entry 1 has the given red value (a multiple of 4).
inline std::vector<uint8_t> palette_with_red(uint8_t red) {
  qv7assets::Palette p{};
  p[1] = {red, 0, 0, 255};
  return qv7fixtures::write_pal(p);
}

// An archive whose members are these nested archives; a member named without ".mix" is stored
// as raw bytes.
inline std::vector<uint8_t> archive_of(const Nested& nested, std::vector<qv7fixtures::MixMember> top = {}) {
  for (const auto& [name, members] : nested) top.emplace_back(name, qv7fixtures::write_mix(members));
  return qv7fixtures::write_mix(top);
}

inline qv7assets::MixFile main_of(const Nested& nested) {
  return qv7assets::MixFile::open_bytes(archive_of(nested));
}

// Sets the art chain for one test and restores it afterwards.
class ChainScope {
 public:
  explicit ChainScope(const char* theater) : old_(qv7engine::g_art_chain) {
    qv7engine::g_art_chain = theater ? qv7assets::theater_chain(theater) : nullptr;
  }
  ~ChainScope() { qv7engine::g_art_chain = old_; }
  ChainScope(const ChainScope&) = delete;
  ChainScope& operator=(const ChainScope&) = delete;

 private:
  const qv7assets::TheaterChain* old_;
};

}  // namespace qv7gametest

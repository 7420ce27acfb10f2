// Small game folders for the tests of the game-data layer: the archives under their game names,
// each member listed so that a test can add, drop or change one before writing the folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/mix_writer.h"

namespace qv7gametest {

using Members = std::vector<qv7fixtures::MixMember>;

// A text as the bytes of an archive member.
inline std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

struct TestFolder {
  // Top-level archives by file name: their own members, and archives nested in them by name.
  std::map<std::string, Members> members;
  std::map<std::string, std::map<std::string, Members>> nested;
};

// A folder with the TEMPERATE and SNOW theaters (tile palettes, theater INIs, tile archives,
// theater archives, "animtem.pal" and "animsno.pal"), the expansion's rules and art with an
// overlay list, both string tables and the default map (8 by 8 cells, TEMPERATE) in its archive
// under its id.
TestFolder standard_folder();

// The map text of a small map of the theater named as given.
std::string small_map(const std::string& theater);

// A palette whose entry 1 has the given red value (6-bit).
std::vector<uint8_t> marked_palette(uint8_t red);

// A one-frame sprite whose canvas is `width` pixels wide.
std::vector<uint8_t> sprite_of_width(int width);

// Writes each top-level archive with its nested archives into `dir` (ending in a separator).
void write_folder(const TestFolder& folder, const std::string& dir);

}  // namespace qv7gametest

/*
 * Makes a small tileset in memory, with no files read: templates come from the fixture writers,
 * are packed into an archive and opened again from its bytes, and a matching INI text is written
 * separately.
 */
#include "fuzz/support/fixed_theater.h"

#include <cstdint>
#include <vector>

#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"

namespace qv7fuzz {

qv7assets::MixFile fixed_theater_archive() {
  std::vector<qv7fixtures::MixMember> members;
  uint8_t seed = 1;
  auto add = [&](const char* name, int cols, int rows) {
    members.emplace_back(name, qv7fixtures::make_tmp(qv7fixtures::sample_tmp(cols, rows, seed++)));
  };
  // Each call takes the next seed, 1 to 8 here, so inserting or reordering calls changes the
  // templates after it.
  add("clear01.tem", 1, 1);
  add("clear02.tem", 2, 2);
  add("clear03.tem", 2, 1);
  add("clear04.tem", 1, 3);
  add("water01.tem", 2, 2);
  add("water02.tem", 1, 1);
  add("cliff01.tem", 3, 2);
  add("road01.tem", 1, 2);
  return qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(members));
}

std::string fixed_theater_ini() {
  // A set's position is its number in the keys below: "WaterSet" 1 is the second entry.
  return qv7fixtures::make_theater_ini(
      {{"Clear", "clear", 4, {{2, "FOUNTAIN", 1, 10, -5}}},
       {"Water", "water", 2, {}},
       {"Cliffs", "cliff", 1, {}},
       {"Roads", "road", 1, {}},
       {"Rough", "rough", 2, {}}},
      {{"WaterSet", 1}, {"CliffSet", 2}, {"PaveTile", 3}, {"RoughTile", 4}});
}

}  // namespace qv7fuzz

// The sim-diff dump: per soak frame, the state of the crate random stream and every object on
// the map in a fixed column layout ("# simdiff v1"), to be compared line by line with a dump of
// the same layout from another simulation of the same match. Columns this engine does not fill
// are "-".
#pragma once

#include <cstdint>
#include <string>

namespace qv7engine {

class World;
struct GameRandom;
struct Unit;

// The header line, with its line end: the World's session seed and the scenario file name.
std::string simdiff_header(const World& world, const std::string& scenario);

// 32-bit FNV-1a over the stream's 250 table words, each from its lowest byte to its highest.
std::uint32_t simdiff_rng_hash(const GameRandom& rng);

// The facing column of a unit: infantry its 8-way index times 8192, others the body facing
// truncated toward zero to its low 16 bits; and the turret column (-1 for infantry and
// aircraft).
std::int32_t simdiff_facing(const Unit& u);
std::int32_t simdiff_turret(const Unit& u);

// Appends the F line of `frame`, an O line per present unit and one per standing building.
void simdiff_frame(std::string& out, const World& world, std::int64_t frame);

}  // namespace qv7engine

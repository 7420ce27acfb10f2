// The byte form of a match set-up, as the saved game's match section and the command-log
// header carry it: 32-bit integers widened to 64-bit little-endian values, flags as one byte,
// doubles as their bit pattern, strings and lists with a 64-bit length in front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/world/skirmish_config.h"

namespace qv7engine {

// Bounds on what a reader accepts before it allocates. No set-up of this program comes near
// them; a record beyond them is damaged or hostile.
inline constexpr std::uint64_t kMaxSkirmishSlots = 64;
inline constexpr std::uint64_t kMaxSkirmishString = 255;

// Every NaN is written and read as this one pattern, so that peers and saves agree bit for bit.
inline constexpr std::uint64_t kSkirmishNanBits = 0x7FF8000000000000ull;

// Appends the byte form of `cfg` to `out`.
void write_skirmish_config(std::vector<std::uint8_t>& out, const SkirmishConfig& cfg);
std::vector<std::uint8_t> skirmish_config_bytes(const SkirmishConfig& cfg);

// Reads a record starting at `pos` and moves `pos` past it. Returns false when the bytes run
// short or hold a count, length or value out of range (every field after that point is left
// zero or empty), or when a file name is not a bare archive entry name (that name is cleared).
bool read_skirmish_config(std::span<const std::uint8_t> bytes, std::size_t& pos,
                          SkirmishConfig& out);
bool read_skirmish_config(std::span<const std::uint8_t> bytes, SkirmishConfig& out);

}  // namespace qv7engine

// LCW, the game's byte-oriented LZ codec ("format 80"): literal runs, short copies relative to
// the output position, long copies from absolute offsets into the output, and byte fills.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/form_guess.h"

namespace qv7assets {

// Decodes one LCW stream from src[0, src_size) into dst[0, dst_size) and returns the number of
// bytes written; decoding stops at the end command. Throws std::runtime_error "lcw: src overrun"
// when the stream reads past its input (the end command missing included), "lcw: dst overrun"
// when it would write past dst_size, and "lcw: copy source out of range" when a copy refers to
// output not yet written.
size_t lcw_decompress(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size);

// The way lcw_decompress takes through a stream's ordinary commands (see form_guess.h), and
// the decoder held to one way, for tests and benchmarks: both ways give the same output and
// the same errors.
LzWay lcw_way(const uint8_t* src, size_t src_size, size_t dst_size);
size_t lcw_decompress(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size, LzWay way);

}  // namespace qv7assets

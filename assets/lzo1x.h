// LZO1X decompression (the stream format written by the LZO1X-1 compressor and its relatives).
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/form_guess.h"

namespace qv7assets {

// Decodes one LZO1X stream from src[0, src_size) into dst[0, dst_size) and returns the number
// of bytes written; decoding stops at the end-of-stream marker, and input after it is ignored.
// Throws std::runtime_error "lzo1x: input overrun" when the stream reads past its input (the
// end marker missing included), "lzo1x: output overrun" when it would write past dst_size, and
// "lzo1x: lookbehind overrun" when a match refers to bytes before the start of the output.
size_t lzo1x_decompress(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size);

// The way lzo1x_decompress takes through a stream's ordinary instructions (see form_guess.h),
// and the decoder held to one way, for tests and benchmarks: both ways give the same output
// and the same errors.
LzWay lzo1x_way(const uint8_t* src, size_t src_size, size_t dst_size);
size_t lzo1x_decompress(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size, LzWay way);

}  // namespace qv7assets

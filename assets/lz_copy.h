// Forward match copy shared by the LZ-style decoders. A match may overlap its own output
// (distance shorter than length); the result must then repeat the last `distance` bytes, exactly
// as a byte-by-byte forward copy would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv7assets {

// Copies `n` bytes from `op - distance` to `op`. The caller has checked that `distance` is at
// least 1, that `distance` bytes are already written before `op`, and that `n` bytes fit at `op`.
// Never writes past `op + n`.
inline void lz_copy_forward(uint8_t* op, size_t distance, size_t n) {
  const uint8_t* src = op - distance;
  if (distance >= n) {
    std::memcpy(op, src, n);
    return;
  }
  if (distance == 1) {
    std::memset(op, *src, n);
    return;
  }
  if (distance < 8) {
    // Output is periodic with period `distance`, so any multiple of it is a valid distance too.
    // Lay down enough bytes one at a time to reach a period of at least 8, then go wide.
    const size_t period = distance * ((8 + distance - 1) / distance);
    const size_t head = period - distance < n ? period - distance : n;
    for (size_t i = 0; i < head; ++i) op[i] = src[i];
    if (head == n) return;
    op += head;
    n -= head;
    src = op - period;
  }
  // Here the distance is at least 8: each 8-byte step reads only bytes already written.
  size_t i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(op + i, src + i, 8);
  if (i < n) {
    if (n >= 8) {
      // Finish with one step that ends exactly at `n`; its source bytes are all written by now.
      std::memcpy(op + n - 8, src + n - 8, 8);
    } else {
      for (; i < n; ++i) op[i] = src[i];
    }
  }
}

// How far past the end of a copy the over-copying forms below may write (and read, for
// copy_over): a caller uses them only while that much room is left, and the exact forms near the
// end of the output or input.
inline constexpr size_t kOverCopy = 16;

// Copies `n` bytes from `src` to `op` (not overlapping) in 16-byte steps: may read and write up to
// kOverCopy - 1 bytes past the `n`.
inline void copy_over(uint8_t* op, const uint8_t* src, size_t n) {
  size_t i = 0;
  do {
    std::memcpy(op + i, src + i, 16);
    i += 16;
  } while (i < n);
}

// The rarer cases of lz_copy_over. Kept apart from its common cases: with all of them in one
// body the compiler would not inline lz_copy_over into the LZO1X decoder, and a call per match
// cost more than the rest of decoding the match.
inline void lz_copy_over_long(uint8_t* op, size_t distance, size_t n) {
  const uint8_t* src = op - distance;
  if (distance >= 16) {
    if (distance >= n) {
      std::memcpy(op, src, n);  // long and not overlapping: the library's wide copy
    } else {
      copy_over(op, src, n);  // each 16-byte step reads bytes that lie before its own output
    }
    return;
  }
  if (distance >= 8) {
    if (n <= distance) {
      // Both ends read before either is written: a wide load of bytes just stored would wait.
      uint64_t head, tail;
      std::memcpy(&head, src, 8);
      std::memcpy(&tail, src + n - 8, 8);
      std::memcpy(op, &head, 8);
      std::memcpy(op + n - 8, &tail, 8);
      return;
    }
    for (size_t i = 0; i < n; i += 8) std::memcpy(op + i, src + i, 8);
    return;
  }
  if (distance == 1) {
    const uint64_t word = uint64_t{*src} * 0x0101010101010101ull;
    for (size_t i = 0; i < n; i += 8) std::memcpy(op + i, &word, 8);
    return;
  }
  // A period of 2 to 7: lay down 8 bytes one at a time, after which the output repeats with a
  // period of the smallest multiple of `distance` that is at least 8, and go 8 bytes a step.
  for (size_t i = 0; i < 8; ++i) op[i] = src[i];
  const size_t period = (8 + distance - 1) / distance * distance;
  for (size_t i = 8; i < n; i += 8) std::memcpy(op + i, op + i - period, 8);
}

// lz_copy_forward in fixed-size steps: the same `n` bytes come out, and up to kOverCopy - 1
// bytes past them are overwritten with garbage. The caller has checked that `distance` is at
// least 1, that `distance` bytes are already written before `op`, and that n + kOverCopy bytes
// fit at `op`.
inline void lz_copy_over(uint8_t* op, size_t distance, size_t n) {
  if (n <= 8 && distance >= 8) [[likely]] {
    // The common short match, one step whatever its distance: the 8 bytes read all lie before
    // `op`, so none of them is one this step writes.
    std::memcpy(op, op - distance, 8);
    return;
  }
  if (distance >= 16 && n <= 64) {
    // Each 16-byte step reads bytes that lie before its own output; a short copy takes a few.
    copy_over(op, op - distance, n);
    return;
  }
  lz_copy_over_long(op, distance, n);
}

// lz_copy_over for the decoders' fast paths: a match from 16 or more back, the common one,
// takes one 16-byte step and a loop only when longer, so that the choice the data makes most
// often costs no branch on the length. Shorter distances keep lz_copy_over's steps, which never
// read back bytes a step of the same copy just wrote: a load that overlaps a store still in
// flight waits for it, and that cost more than the branches it saved.
inline void lz_copy_match(uint8_t* op, size_t distance, size_t n) {
  if (distance >= 16) [[likely]] {
    const uint8_t* src = op - distance;
    std::memcpy(op, src, 16);
    if (n > 16) copy_over(op + 16, src + 16, n - 16);
    return;
  }
  lz_copy_over(op, distance, n);
}

}  // namespace qv7assets

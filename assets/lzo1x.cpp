#include "assets/lzo1x.h"

#include <cstring>
#include <stdexcept>

#include "assets/form_guess.h"
#include "assets/lz_copy.h"
#include "assets/lzo1x_steps.h"

namespace qv7assets {
namespace {

// Instruction classes by first byte, and what they mean. "State" is the number of literals the
// previous instruction copied (0, 1 to 3, or 4 for a longer run); it changes the meaning of the
// bytes below 16.
//   0..15, state 0     literal run of 3 + n bytes (n = 0 means an extended count follows)
//   0..15, state 1..3  2-byte match, distance 1 + (t >> 2) + (next << 2)
//   0..15, state 4     3-byte match, distance 2049 + (t >> 2) + (next << 2)
//   16..31             match of 2 + n bytes, distance 16384 + ((t & 8) << 11) + (le16 >> 2);
//                      distance 16384 exactly marks the end of the stream
//   32..63             match of 2 + n bytes, distance 1 + (le16 >> 2)
//   64..255            match of (t >> 5) + 1 bytes, distance 1 + ((t >> 2) & 7) + (next << 3)
// Every match carries in the low two bits of its last byte the number of literals (0 to 3)
// that follow it. A first byte above 17 is a literal run of (byte - 17) bytes.
constexpr uint8_t kFirstLiteralBias = 17;
constexpr uint8_t kMatchM4 = 16;
constexpr uint8_t kMatchM3 = 32;
constexpr uint8_t kMatchM2 = 64;
constexpr size_t kLongRunBias = 15;
constexpr size_t kM3LengthBias = 31;
constexpr size_t kM4LengthBias = 7;
constexpr size_t kM1FarDistance = 2049;
constexpr size_t kM4Distance = 0x4000;
constexpr size_t kExtendStep = 255;
// Room the fast path keeps in the input and the output before an instruction: enough for
// the longest one it takes without a further check (a literal run of 32 copied in one fixed
// step, or a match of 33 and a 4-byte step over its trailing literals) with its over-copy.
constexpr size_t kLzoFastRoom = 96;
constexpr size_t kLzoFastLiterals = 32;

[[noreturn]] void lzo1x_fail(const char* what) { throw std::runtime_error(what); }

// Walks the stream's first instructions without decoding them, for FormGuess. Stops early at
// the end marker or where the input runs out; a damaged stream only makes a poor guess, and
// the decoder proper reports it.
bool lzo1x_forms_irregular(const uint8_t* src, size_t src_size) {
  FormGuess guess;
  size_t i = 0;
  size_t state = 0;
  if (src_size > 0 && src[0] > kFirstLiteralBias) {
    const size_t n = src[0] - kFirstLiteralBias;
    i = 1 + n;
    state = n < 4 ? n : 4;
  }
  while (guess.count() < FormGuess::kSample && !guess.decided() && i + 4 <= src_size) {
    const size_t t = src[i];
    const lzo1x_steps::Form f = lzo1x_steps::form_of(lzo1x_steps::state_row(state), t, src[i + 1] & 3);
    size_t in = f.header + f.trailing;
    size_t out = f.length + f.trailing;
    size_t trailing = f.trailing;
    const size_t count_mask = t >= kMatchM3 ? 31 : 7;
    if ((f.literal && t == 0) || (t >= kMatchM4 && t < kMatchM2 && (t & count_mask) == 0)) {
      // An extended count: its zero bytes, then the byte that ends it.
      size_t j = i + 1;
      size_t n = 0;
      while (j < src_size && src[j] == 0) {
        n += kExtendStep;
        ++j;
      }
      if (j + 3 > src_size) break;
      const size_t extension = j - i;
      if (f.literal) {
        n += kLongRunBias + src[j] + 3;
        in = 1 + extension + n;
        out = n;
      } else {
        n += (t >= kMatchM3 ? kM3LengthBias : kM4LengthBias) + src[j] + 2;
        trailing = src[j + 1] & 3;
        in = 1 + extension + 2 + trailing;
        out = n + trailing;
      }
    } else if (t >= kMatchM4 && t < kMatchM3 && ((t & 8) | src[i + 1] | src[i + 2]) == 0) {
      break;  // the end marker
    }
    guess.see(uint8_t(t), out);
    i += in;
    state = f.literal ? 4 : trailing;
  }
  return guess.irregular();
}

// Short copies are the bulk of ordinary data: while the output (and, for literals, the input)
// has kOverCopy bytes of room past a copy, it is done in fixed-size steps that may write past
// its end (those bytes are written again by what follows); near either end the copy is exact.
template <bool kByTable>
size_t lzo1x_decode(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size) {
  const uint8_t* ip = src;
  const uint8_t* const ip_end = src + src_size;
  uint8_t* op = dst;
  uint8_t* const op_end = dst + dst_size;

  auto need_input = [&](size_t n) {
    if (size_t(ip_end - ip) < n) lzo1x_fail("lzo1x: input overrun");
  };
  auto need_output = [&](size_t n) {
    if (size_t(op_end - op) < n) lzo1x_fail("lzo1x: output overrun");
  };
  auto copy_literals = [&](size_t n) {
    if (size_t(ip_end - ip) >= n + kOverCopy && size_t(op_end - op) >= n + kOverCopy) {
      copy_over(op, ip, n);
    } else {
      need_input(n);
      need_output(n);
      std::memcpy(op, ip, n);
    }
    ip += n;
    op += n;
  };
  // An extended count: each zero byte adds 255, the first non-zero byte ends it.
  auto extended_count = [&]() {
    size_t n = 0;
    for (;;) {
      need_input(1);
      const uint8_t b = *ip++;
      if (b != 0) return n + b;
      n += kExtendStep;
    }
  };

  size_t state = 0;
  need_input(1);
  if (*ip > kFirstLiteralBias) {
    const size_t n = size_t(*ip++) - kFirstLiteralBias;
    copy_literals(n);
    state = n < 4 ? n : 4;
  }

  const uint8_t* const ip_fast = src_size > kLzoFastRoom ? ip_end - kLzoFastRoom : src;
  uint8_t* const op_fast = dst_size > kLzoFastRoom ? op_end - kLzoFastRoom : dst;
  // The table steps take output positions from 8, so that every distance they take is one
  // whole 8-byte step back, to where op_fast begins; one compare checks both ends (a position
  // below 8 wraps around).
  const size_t table_span = dst_size > kLzoFastRoom + 8 ? dst_size - kLzoFastRoom - 8 : 0;

  for (;;) {
    // Far from both ends, an instruction of up to 16 bytes from 8 or more back goes by the
    // tables, without a branch on its form: two 8-byte steps whatever its length, then one
    // 4-byte step over its trailing literals. A second step the copy does not need reads the
    // input rather than output just written, which would wait for those stores.
    if constexpr (kByTable) {
      size_t row = lzo1x_steps::state_row(state);
      while (size_t(op - dst) - 8 < table_span && ip < ip_fast) {
        const size_t head = size_t(ip[0]) | size_t(ip[1]) << 8;
        const lzo1x_steps::Advance a = lzo1x_steps::kAdvance.at[row][head & lzo1x_steps::kAdvanceIndexMask];
        const lzo1x_steps::Shape& s = lzo1x_steps::kShape.at[row][head & 0xff];
        const size_t distance = s.distance_base + ((head >> 8) * s.mul_b1 >> 2) + size_t(ip[2]) * s.mul_b2;
        if ((size_t(distance < s.distance_min) | size_t(distance > size_t(op - dst))) != 0) break;
        // The source, picked by masks: earlier output for a match, the input for a run.
        const uintptr_t match_from = reinterpret_cast<uintptr_t>(op - distance);
        const uintptr_t from = match_from + ((reinterpret_cast<uintptr_t>(ip + 1) - match_from) &
                                             uintptr_t(intptr_t(s.literal_mask)));
        const uintptr_t input = reinterpret_cast<uintptr_t>(ip);
        const uintptr_t from_wide = input + ((from + 8 - input) & uintptr_t(intptr_t(s.wide_mask)));
        std::memcpy(op, reinterpret_cast<const uint8_t*>(from), 8);
        std::memcpy(op + 8, reinterpret_cast<const uint8_t*>(from_wide), 8);
        ip += a.in;
        op += a.out;
        std::memcpy(op - a.trailing, ip - a.trailing, 4);
        row = a.next_row;
      }
      state = lzo1x_steps::row_state(row);
    }

    // Far from both ends, one check of room covers the whole of a common instruction, and a
    // literal run of up to 32 goes in one fixed step whatever its length. The rest (counts
    // extended past one byte, the end marker, the last bytes of either buffer) goes the exact
    // way below.
    if (ip < ip_fast && op < op_fast) [[likely]] {
      const size_t t = ip[0];
      const size_t b1 = ip[1];
      size_t length;
      size_t distance;
      size_t trailing;
      if (t >= kMatchM2) [[likely]] {
        // The most common form is finished here rather than in the shared tail below: its
        // lengths are 3 to 8, so from 8 or more back (almost always) one 8-byte step does,
        // with no look at the length and no 16-byte test that ordinary data often fails.
        distance = 1 + ((t >> 2) & 7) + (b1 << 3);
        length = (t >> 5) + 1;
        trailing = t & 3;
        if (distance > size_t(op - dst)) lzo1x_fail("lzo1x: lookbehind overrun");
        if (distance >= 8) [[likely]] {
          std::memcpy(op, op - distance, 8);
        } else {
          lz_copy_over(op, distance, length);
        }
        op += length;
        std::memcpy(op, ip + 2, 4);
        ip += 2 + trailing;
        op += trailing;
        state = trailing;
        continue;
      } else if (t >= kMatchM3) {
        const uint8_t* p = ip + 1;
        length = t & 31;
        if (length == 0) {
          // One extension byte counts up to 255 more; longer ones go the exact way.
          if (b1 == 0) goto exact;
          length = kM3LengthBias + b1;
          ++p;
          if (size_t(op_end - op) < length + kLzoFastRoom) goto exact;
        }
        length += 2;
        distance = 1 + ((size_t(p[0]) | size_t(p[1]) << 8) >> 2);
        trailing = p[0] & 3;
        ip = p + 2;
      } else if (t >= kMatchM4) {
        const uint8_t* p = ip + 1;
        length = t & 7;
        if (length == 0) {
          if (b1 == 0) goto exact;
          length = kM4LengthBias + b1;
          ++p;
          if (size_t(op_end - op) < length + kLzoFastRoom) goto exact;
        }
        length += 2;
        const size_t far = ((t & 8) << 11) + ((size_t(p[0]) | size_t(p[1]) << 8) >> 2);
        if (far == 0) goto exact;  // the end marker
        distance = far + kM4Distance;
        trailing = p[0] & 3;
        ip = p + 2;
      } else if (state == 0) {
        size_t n = t + 3;
        size_t head = 1;
        if (t == 0) {
          if (b1 == 0) goto exact;
          n = kLongRunBias + 3 + b1;
          head = 2;
          if (n > kLzoFastLiterals &&
              (size_t(ip_end - ip) < head + n + kOverCopy || size_t(op_end - op) < n + kOverCopy)) {
            goto exact;
          }
        }
        ip += head;
        std::memcpy(op, ip, 16);
        std::memcpy(op + 16, ip + 16, 16);
        if (n > kLzoFastLiterals) copy_over(op + kLzoFastLiterals, ip + kLzoFastLiterals, n - kLzoFastLiterals);
        ip += n;
        op += n;
        state = 4;
        continue;
      } else {
        distance = (state == 4 ? kM1FarDistance : 1) + (t >> 2) + (b1 << 2);
        length = state == 4 ? 3 : 2;
        trailing = t & 3;
        ip += 2;
      }
      if (distance > size_t(op - dst)) lzo1x_fail("lzo1x: lookbehind overrun");
      lz_copy_match(op, distance, length);
      op += length;
      std::memcpy(op, ip, 4);
      ip += trailing;
      op += trailing;
      state = trailing;
      continue;
    }

  exact:
    need_input(1);
    const size_t t = *ip++;
    size_t length;
    size_t distance;
    size_t trailing;

    if (t >= kMatchM2) {
      need_input(1);
      distance = 1 + ((t >> 2) & 7) + (size_t(*ip++) << 3);
      length = (t >> 5) + 1;
      trailing = t & 3;
    } else if (t < kMatchM4) {
      if (state == 0) {
        const size_t n = t != 0 ? t : kLongRunBias + extended_count();
        copy_literals(n + 3);
        state = 4;
        continue;
      }
      need_input(1);
      const size_t high = size_t(*ip++) << 2;
      if (state == 4) {
        distance = kM1FarDistance + (t >> 2) + high;
        length = 3;
      } else {
        distance = 1 + (t >> 2) + high;
        length = 2;
      }
      trailing = t & 3;
    } else if (t >= kMatchM3) {
      length = (t & 31) != 0 ? (t & 31) : kM3LengthBias + extended_count();
      length += 2;
      need_input(2);
      distance = 1 + ((size_t(ip[0]) | size_t(ip[1]) << 8) >> 2);
      trailing = ip[0] & 3;
      ip += 2;
    } else {
      length = (t & 7) != 0 ? (t & 7) : kM4LengthBias + extended_count();
      length += 2;
      need_input(2);
      const size_t far = ((t & 8) << 11) + ((size_t(ip[0]) | size_t(ip[1]) << 8) >> 2);
      trailing = ip[0] & 3;
      ip += 2;
      if (far == 0) return size_t(op - dst);
      distance = far + kM4Distance;
    }

    if (distance > size_t(op - dst)) lzo1x_fail("lzo1x: lookbehind overrun");
    if (size_t(op_end - op) >= length + kOverCopy) {
      // From 16 or more back, 16-byte steps whatever the length: lengths vary widely (3 to 33
      // without an extended count), and a choice between an 8-byte step and the loop would
      // often be mispredicted.
      if (distance >= 16 && length <= 64) [[likely]] {
        copy_over(op, op - distance, length);
      } else {
        lz_copy_over(op, distance, length);
      }
      op += length;
      // Zero to three literals: one 4-byte step whatever their number (the output has
      // kOverCopy bytes of room left after the match).
      if (size_t(ip_end - ip) >= 4) [[likely]] {
        std::memcpy(op, ip, 4);
        ip += trailing;
        op += trailing;
        state = trailing;
        continue;
      }
    } else {
      need_output(length);
      lz_copy_forward(op, distance, length);
      op += length;
    }
    if (trailing != 0) copy_literals(trailing);
    state = trailing;
  }
}

}  // namespace

LzWay lzo1x_way(const uint8_t* src, size_t src_size, size_t dst_size) {
  return way_for(src, src_size, dst_size, lzo1x_forms_irregular);
}

size_t lzo1x_decompress(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size, LzWay way) {
  return way == LzWay::kTables ? lzo1x_decode<true>(src, src_size, dst, dst_size)
                               : lzo1x_decode<false>(src, src_size, dst, dst_size);
}

size_t lzo1x_decompress(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size) {
  return lzo1x_decompress(src, src_size, dst, dst_size, lzo1x_way(src, src_size, dst_size));
}

}  // namespace qv7assets

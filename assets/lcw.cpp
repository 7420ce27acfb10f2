#include "assets/lcw.h"

#include <cstring>
#include <stdexcept>

#include "assets/form_guess.h"
#include "assets/lcw_steps.h"
#include "assets/lz_copy.h"

namespace qv7assets {
namespace {

// Command bytes. The top bits select the command; the rest carry a count.
//   0ccc pppp pppppppp          copy count+3 bytes from (output position - p), p 12 bits
//   10cc cccc                   copy c literal bytes; c = 0 ends the stream
//   11cc cccc oooooooo oooooooo copy c+3 bytes from absolute output offset o (c < 62)
//   1111 1110 cccccccc cccccccc v    fill c bytes with v
//   1111 1111 cccccccc cccccccc oooooooo oooooooo  copy c bytes from absolute output offset o
constexpr uint8_t kLiteralFlag = 0x80;
constexpr uint8_t kAbsoluteFlag = 0x40;
constexpr uint8_t kEndCommand = 0x80;
constexpr uint8_t kFillCommand = 0xFE;
constexpr uint8_t kLongCopyCommand = 0xFF;
constexpr size_t kShortCopyBias = 3;
constexpr size_t kMediumCopyBias = 3;

// Room the fast path keeps in the input and the output before a command: enough for the
// longest one it takes (a literal run of 63 copied in two 32-byte steps, a copy of 66 in
// 16-byte steps) with its over-copy.
constexpr size_t kLcwFastRoom = 96;
constexpr size_t kLcwFastLiterals = 32;

[[noreturn]] void lcw_fail(const char* what) { throw std::runtime_error(what); }

inline size_t read_u16(const uint8_t* p) { return size_t(p[0]) | size_t(p[1]) << 8; }

// Walks the stream's first commands without decoding them, for FormGuess. Stops early at the
// end command or where the input runs out; a damaged stream only makes a poor guess, and the
// decoder proper reports it.
bool lcw_forms_irregular(const uint8_t* src, size_t src_size) {
  FormGuess guess;
  size_t i = 0;
  while (guess.count() < FormGuess::kSample && !guess.decided() && i + 5 <= src_size) {
    const size_t c = src[i];
    const lcw_steps::Advance a = lcw_steps::kAdvance.at[c];
    size_t in = a.in;
    size_t out = a.out;
    if (in == 0) [[unlikely]] {
      if (c == kEndCommand) break;
      in = c == kFillCommand ? 4 : 5;
      out = read_u16(src + i + 1);
    }
    guess.see(uint8_t(c), out);
    i += in;
  }
  return guess.irregular();
}

template <bool kByTable>
size_t lcw_decode(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size) {
  const uint8_t* ip = src;
  const uint8_t* const ip_end = src + src_size;
  uint8_t* op = dst;
  uint8_t* const op_end = dst + dst_size;

  auto need_input = [&](size_t n) {
    if (size_t(ip_end - ip) < n) lcw_fail("lcw: src overrun");
  };
  auto need_output = [&](size_t n) {
    if (size_t(op_end - op) < n) lcw_fail("lcw: dst overrun");
  };
  // A copy from earlier output: in fixed-size steps while the output has room past it (the
  // bytes written past it are written again by what follows), exact near the end. A copy of a
  // count that varies widely (3 to 64), from 16 or more back, goes in 16-byte steps whatever
  // its count: a choice between an 8-byte step and the loop would often be mispredicted.
  auto copy_match = [&](size_t distance, size_t count, bool wide_counts) {
    if (size_t(op_end - op) >= count + kOverCopy) {
      if (wide_counts && distance >= 16 && count <= 64) [[likely]] {
        copy_over(op, op - distance, count);
      } else {
        lz_copy_over(op, distance, count);
      }
    } else {
      need_output(count);
      lz_copy_forward(op, distance, count);
    }
    op += count;
  };

  // Below these a literal command of any count (at most 63) fits with kOverCopy to spare.
  constexpr size_t kLiteralRoom = 63 + kOverCopy;
  const uint8_t* const ip_literal_fast = src_size >= kLiteralRoom ? ip_end - kLiteralRoom : src;
  uint8_t* const op_literal_fast = dst_size >= kLiteralRoom ? op_end - kLiteralRoom : dst;

  const uint8_t* const ip_fast = src_size > kLcwFastRoom ? ip_end - kLcwFastRoom : src;
  uint8_t* const op_fast = dst_size > kLcwFastRoom ? op_end - kLcwFastRoom : dst;
  // The table steps take output positions from 8, so that every distance they take is one
  // whole 8-byte step back, to where op_fast begins; one compare checks both ends (a position
  // below 8 wraps around).
  const size_t table_span = dst_size > kLcwFastRoom + 8 ? dst_size - kLcwFastRoom - 8 : 0;

  for (;;) {
    // Far from both ends, a command of up to 16 bytes from 8 or more back goes by the tables,
    // without a branch on its kind: two 8-byte steps whatever its count. A second step the copy
    // does not need reads the input rather than output just written, which would wait for
    // those stores.
    if constexpr (kByTable) {
      while (size_t(op - dst) - 8 < table_span && ip < ip_fast) {
        const size_t c = ip[0];
        const lcw_steps::Advance a = lcw_steps::kAdvance.at[c];
        const lcw_steps::Shape& s = lcw_steps::kShape.at[c];
        const size_t pos = size_t(op - dst);
        const size_t distance = ((s.distance_base + ip[1]) & size_t(intptr_t(s.relative_mask))) |
                                ((pos - read_u16(ip + 1)) & size_t(intptr_t(s.absolute_mask)));
        if ((s.general | size_t(distance < s.distance_min) | size_t(distance > pos)) != 0) break;
        const uintptr_t match_from = reinterpret_cast<uintptr_t>(op - distance);
        const uintptr_t from = match_from + ((reinterpret_cast<uintptr_t>(ip + 1) - match_from) &
                                             uintptr_t(intptr_t(s.literal_mask)));
        const uintptr_t input = reinterpret_cast<uintptr_t>(ip);
        const uintptr_t from_wide = input + ((from + 8 - input) & uintptr_t(intptr_t(s.wide_mask)));
        std::memcpy(op, reinterpret_cast<const uint8_t*>(from), 8);
        std::memcpy(op + 8, reinterpret_cast<const uint8_t*>(from_wide), 8);
        ip += a.in;
        op += a.out;
      }
    }

    // Far from both ends, one check of room covers a whole command, and a literal run goes in
    // one or two fixed steps whatever its count. Fills, long copies, the end command and the
    // last bytes of either buffer go the exact way below.
    if (ip < ip_fast && op < op_fast) [[likely]] {
      const size_t cmd = ip[0];
      if ((cmd & (kLiteralFlag | kAbsoluteFlag)) != kLiteralFlag) {
        if (cmd >= kFillCommand) goto exact;
        const size_t pos = size_t(op - dst);
        size_t count, distance;
        if (cmd < kLiteralFlag) {
          count = ((cmd >> 4) & 0x07) + kShortCopyBias;
          distance = (cmd & 0x0F) << 8 | ip[1];
          ip += 2;
        } else {
          count = (cmd & 0x3F) + kMediumCopyBias;
          distance = pos - read_u16(ip + 1);
          ip += 3;
        }
        // An absolute offset at or past the output position wraps to a distance of 0 or
        // beyond the output, as does a relative distance of 0: one compare rejects all.
        if (distance - 1 >= pos) lcw_fail("lcw: copy source out of range");
        lz_copy_match(op, distance, count);
        op += count;
        continue;
      }
      const size_t count = cmd & 0x3F;
      if (count == 0) goto exact;
      std::memcpy(op, ip + 1, kLcwFastLiterals);
      if (count > kLcwFastLiterals) std::memcpy(op + kLcwFastLiterals, ip + 1 + kLcwFastLiterals, kLcwFastLiterals);
      ip += 1 + count;
      op += count;
      continue;
    }

  exact:
    need_input(1);
    const uint8_t cmd = *ip++;

    if (!(cmd & kLiteralFlag)) {
      need_input(1);
      const size_t count = ((cmd >> 4) & 0x07) + kShortCopyBias;
      const size_t distance = size_t(cmd & 0x0F) << 8 | *ip++;
      // Distance 0 wraps around to the largest value: one compare rejects it and any distance
      // reaching before the output.
      if (distance - 1 >= size_t(op - dst)) lcw_fail("lcw: copy source out of range");
      copy_match(distance, count, false);
      continue;
    }

    if (!(cmd & kAbsoluteFlag)) {
      if (cmd == kEndCommand) return size_t(op - dst);
      const size_t count = cmd & 0x3F;
      if (ip < ip_literal_fast && op < op_literal_fast) {
        copy_over(op, ip, count);
      } else {
        need_input(count);
        need_output(count);
        std::memcpy(op, ip, count);
      }
      ip += count;
      op += count;
      continue;
    }

    if (cmd == kFillCommand) {
      need_input(3);
      const size_t count = read_u16(ip);
      const uint8_t value = ip[2];
      ip += 3;
      if (count == 0) continue;
      need_output(count);
      std::memset(op, value, count);
      op += count;
      continue;
    }

    size_t count;
    if (cmd == kLongCopyCommand) {
      need_input(4);
      count = read_u16(ip);
      ip += 2;
    } else {
      need_input(2);
      count = (cmd & 0x3F) + kMediumCopyBias;
    }
    const size_t offset = read_u16(ip);
    ip += 2;
    if (count == 0) continue;
    // A forward copy reads byte offset+i after writing byte pos+i-1, so it only ever reads
    // written output exactly when the offset lies before the current position.
    const size_t pos = size_t(op - dst);
    if (offset >= pos) lcw_fail("lcw: copy source out of range");
    copy_match(pos - offset, count, true);
  }
}

}  // namespace

LzWay lcw_way(const uint8_t* src, size_t src_size, size_t dst_size) {
  return way_for(src, src_size, dst_size, lcw_forms_irregular);
}

size_t lcw_decompress(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size, LzWay way) {
  return way == LzWay::kTables ? lcw_decode<true>(src, src_size, dst, dst_size)
                               : lcw_decode<false>(src, src_size, dst, dst_size);
}

size_t lcw_decompress(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size) {
  return lcw_decompress(src, src_size, dst, dst_size, lcw_way(src, src_size, dst_size));
}

}  // namespace qv7assets

// Tables that let the LZO1X decoder take an ordinary instruction without a branch on its form.
// On ordinary data (programs, text with short repeats) the forms follow one another in no order
// a branch predictor can learn, and a mispredicted form cost more than the whole of decoding it;
// here one lookup gives what the form decides, and arithmetic the rest.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv7assets::lzo1x_steps {

// What the previous instruction left behind, which changes the meaning of a first byte below 16:
// no literals (or the start), 1 to 3 trailing literals, or a literal run of 4 or more.
enum Row : uint8_t { kAfterMatch = 0, kAfterFew = 1, kAfterRun = 2 };
inline constexpr size_t kRows = 3;

constexpr size_t row_state(size_t row) { return row == kAfterMatch ? 0 : row == kAfterRun ? 4 : 1; }
constexpr uint8_t state_row(size_t state) {
  return state == 0 ? kAfterMatch : state >= 4 ? kAfterRun : kAfterFew;
}

// How far an instruction moves the input and the output, indexed by its first byte and the low
// two bits of its second (the trailing literal count of the 3-byte forms): the decoder's chain
// from one instruction to the next is then two loads and an add.
struct Advance {
  uint8_t in;        // the whole instruction with its trailing literals
  uint8_t out;       // the match or run with its trailing literals
  uint8_t trailing;  // how many of `out` the 4-byte step writes (none for a run: it writes past)
  uint8_t next_row;
};

// Where the copy comes from, indexed by the first byte:
// distance = base + (second byte * mul_b1 >> 2) + third byte * mul_b2.
struct Shape {
  uint16_t distance_base;
  // Below this distance (or past the output written so far) the instruction goes the general
  // way: short distances overlap the fixed-size copy, and 0xffff, above every distance the
  // format can give, marks a form the table does not take at all (extended counts, copies over
  // 16 bytes, the end marker's distance).
  uint16_t distance_min;
  uint8_t mul_b1;
  uint8_t mul_b2;
  int8_t literal_mask;  // all ones: a literal run, copied from the input after its first byte
  int8_t wide_mask;     // all ones: more than 8 bytes, so the copy takes a second 8-byte step
};

inline constexpr size_t kAdvanceIndexBits = 10;
inline constexpr size_t kAdvanceIndexMask = (size_t(1) << kAdvanceIndexBits) - 1;
inline constexpr size_t kTableMaxCopy = 16;

struct AdvanceTable {
  Advance at[kRows][size_t(1) << kAdvanceIndexBits];
};
struct ShapeTable {
  Shape at[kRows][256];
};

// The parts of an instruction from its first byte `t` (and the low bits `b1_low` of the
// second), as the format defines them.
struct Form {
  size_t header;
  size_t length;
  size_t trailing;
  bool literal;
};

constexpr Form form_of(size_t row, size_t t, size_t b1_low) {
  const size_t state = row_state(row);
  if (t >= 64) return {2, (t >> 5) + 1, t & 3, false};
  if (t >= 32) return {3, (t & 31) + 2, b1_low, false};
  if (t >= 16) return {3, (t & 7) + 2, b1_low, false};
  if (state == 0) return {1 + t + 3, t + 3, 0, true};
  return {2, state == 4 ? size_t(3) : size_t(2), t & 3, false};
}

constexpr AdvanceTable make_advance_table() {
  AdvanceTable table{};
  for (size_t row = 0; row < kRows; ++row) {
    for (size_t i = 0; i < (size_t(1) << kAdvanceIndexBits); ++i) {
      const Form f = form_of(row, i & 0xff, i >> 8);
      Advance& a = table.at[row][i];
      a.in = uint8_t(f.header + f.trailing);
      a.out = uint8_t(f.length + f.trailing);
      a.trailing = uint8_t(f.trailing);
      a.next_row = f.literal ? uint8_t(kAfterRun) : state_row(f.trailing);
    }
  }
  return table;
}

constexpr ShapeTable make_shape_table() {
  ShapeTable table{};
  for (size_t row = 0; row < kRows; ++row) {
    const size_t state = row_state(row);
    for (size_t t = 0; t < 256; ++t) {
      Shape& s = table.at[row][t];
      const Form f = form_of(row, t, 0);
      bool general = f.length > kTableMaxCopy;
      s.distance_min = 8;
      if (t >= 64) {
        s.distance_base = uint16_t(1 + ((t >> 2) & 7));
        s.mul_b1 = 32;
      } else if (t >= 16) {
        const bool far = t < 32;
        s.distance_base = far ? uint16_t(0x4000 + ((t & 8) << 11)) : uint16_t(1);
        if (far && (t & 8) == 0) s.distance_min = 0x4001;  // distance 0x4000 is the end marker
        s.mul_b1 = 1;
        s.mul_b2 = 64;
        general = general || (t & (far ? 7 : 31)) == 0;
      } else if (state == 0) {
        s.distance_min = 0;
        s.literal_mask = -1;
        general = general || t == 0;
      } else {
        s.distance_base = uint16_t((state == 4 ? 2049 : 1) + (t >> 2));
        s.mul_b1 = 16;
      }
      s.wide_mask = f.length > 8 ? -1 : 0;
      if (general) s.distance_min = 0xffff;
    }
  }
  return table;
}

inline constexpr AdvanceTable kAdvance = make_advance_table();
inline constexpr ShapeTable kShape = make_shape_table();

}  // namespace qv7assets::lzo1x_steps

// Tables that let the LCW decoder take an ordinary command without a branch on its kind (see
// form_guess.h for when that pays).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv7assets::lcw_steps {

// How far a command moves the input and the output: the decoder's chain from one command to
// the next is then two loads and an add.
struct Advance {
  uint8_t in;  // 0 for the commands the table does not take
  uint8_t out;
};

// Where the copy comes from. A relative copy: distance = base + second byte; an absolute one:
// distance = output position - (second and third bytes); a literal run: the input after its
// command byte. The masks pick among them without a branch.
struct Shape {
  uint16_t distance_base;
  // Below this distance (or past the output written so far) the command goes the general way:
  // short distances overlap the fixed-size copy.
  uint8_t distance_min;
  // The commands the table does not take at all: the end, fills, long copies, counts over 16.
  uint8_t general;
  int8_t relative_mask;
  int8_t absolute_mask;
  int8_t literal_mask;
  int8_t wide_mask;  // all ones: more than 8 bytes, so the copy takes a second 8-byte step
};

inline constexpr size_t kTableMaxCopy = 16;

struct AdvanceTable {
  Advance at[256];
};
struct ShapeTable {
  Shape at[256];
};

// The command's form (0 relative, 1 literal, 2 absolute, 3 the rest), its length in the input
// and its count, as the format defines them; the rest report 0 for both.
struct Form {
  unsigned form;
  size_t in;
  size_t count;
};

constexpr Form form_of(size_t c) {
  if (c < 0x80) return {0, 2, ((c >> 4) & 7) + 3};
  if (c == 0x80) return {3, 0, 0};
  if (c < 0xC0) return {1, 1 + (c & 0x3F), c & 0x3F};
  if (c < 0xFE) return {2, 3, (c & 0x3F) + 3};
  return {3, 0, 0};
}

constexpr AdvanceTable make_advance_table() {
  AdvanceTable table{};
  for (size_t c = 0; c < 256; ++c) {
    const Form f = form_of(c);
    table.at[c] = {uint8_t(f.in), uint8_t(f.count)};
  }
  return table;
}

constexpr ShapeTable make_shape_table() {
  ShapeTable table{};
  for (size_t c = 0; c < 256; ++c) {
    const Form f = form_of(c);
    Shape& s = table.at[c];
    s.distance_min = f.form == 1 ? 0 : 8;
    s.general = f.form == 3 || f.count > kTableMaxCopy;
    s.distance_base = f.form == 0 ? uint16_t((c & 0x0F) << 8) : uint16_t(0);
    s.relative_mask = f.form == 0 ? -1 : 0;
    s.absolute_mask = f.form == 2 ? -1 : 0;
    s.literal_mask = f.form == 1 ? -1 : 0;
    s.wide_mask = f.count > 8 ? -1 : 0;
  }
  return table;
}

inline constexpr AdvanceTable kAdvance = make_advance_table();
inline constexpr ShapeTable kShape = make_shape_table();

}  // namespace qv7assets::lcw_steps

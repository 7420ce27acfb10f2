/*
 * Holds the process-wide mark pointer and folds whole byte vectors into FNV-1a, either to a state
 * or to a table that replays the same bytes.
 */
#include "engine/save/archive.h"

namespace qv7engine::save {

FieldMarks*& field_marks() {
  static FieldMarks* marks = nullptr;
  return marks;
}

std::uint64_t fnv1a(const Bytes& bytes, std::uint64_t h) {
  SyncHasher hasher(h);
  hasher.block(bytes.data(), bytes.size());
  return hasher.value();
}

void fnv_fold_table(const Bytes& bytes, std::uint64_t& power, std::array<std::uint64_t, 256>& from_low) {
  FoldLanes lanes;
  for (const std::uint8_t b : bytes) lanes.byte(b);
  lanes.finish(power, from_low);
}

}  // namespace qv7engine::save

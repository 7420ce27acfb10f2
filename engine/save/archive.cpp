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

}  // namespace qv7engine::save

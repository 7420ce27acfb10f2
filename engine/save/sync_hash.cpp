/*
 * Runs the World's field list through a hasher for one number over the whole state, or through a
 * byte writer for one number per member. The const_casts are needed because the list takes a
 * mutable World for reading too.
 */
#include "engine/save/sync_hash.h"

#include "engine/save/save_access.h"
#include "engine/save/trigger_section.h"

namespace qv7engine::save {

std::uint64_t world_sync_hash(const World& w, const MapTriggerSystem* triggers) {
  SyncHasher hasher;
  SaveAccess::world(hasher, const_cast<World&>(w));  // the hasher only reads
  if (triggers != nullptr) fields(hasher, const_cast<MapTriggerSystem&>(*triggers));
  return hasher.value();
}

std::uint64_t world_save_hash(const World& w, std::uint64_t seed) {
  SaveHasher hasher(seed);
  SaveAccess::world(hasher, const_cast<World&>(w));  // the hasher only reads
  return hasher.value();
}

std::vector<std::pair<std::string, std::uint32_t>> world_field_hashes(const World& w) {
  FieldMarks marks;
  BasicWriter<true> writer;
  // The marks are local, so the shared pointer must be cleared after the walk and before this
  // function returns.
  field_marks() = &marks;
  SaveAccess::world(writer, const_cast<World&>(w));  // the writer only reads
  field_marks() = nullptr;
  const Bytes& bytes = writer.out;
  std::vector<std::pair<std::string, std::uint32_t>> hashes;
  hashes.reserve(marks.size());
  std::uint64_t start = 0;
  // Each mark holds a member's end offset: ends 4, 4 and 10 give bytes 0 to 3, none, and 4 to 9.
  for (auto& [name, end] : marks) {
    std::uint32_t h = kFnv32OffsetBasis;
    for (std::uint64_t i = start; i < end && i < bytes.size(); ++i) h = (h ^ bytes[i]) * kFnv32Prime;
    hashes.emplace_back(std::move(name), h);
    start = end;
  }
  return hashes;
}

}  // namespace qv7engine::save

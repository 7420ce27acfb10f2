// The WRLD section: the World's save view written and read through its field list.
#include <cstdio>
#include <string>

#include "assets/asset_log.h"
#include "engine/save/save_access.h"

namespace qv7engine::save {

Bytes save_world(const World& w) {
  // The last section's size as a first guess spares most of the growing of a large one. It
  // only sets the capacity: the bytes never depend on it.
  static std::size_t g_last_world_bytes = 0;
  BasicWriter<false> writer;
  writer.out.reserve(g_last_world_bytes + g_last_world_bytes / 8);
  SaveAccess::world(writer, const_cast<World&>(w));  // a writer only reads
  g_last_world_bytes = writer.out.size();
  return std::move(writer.out);
}

bool load_world(World& w, const Bytes& bytes) {
  Reader reader(bytes);
  SaveAccess::world(reader, w);
  if (!reader.done()) return false;
  std::string why;
  if (!SaveAccess::valid_world(w, &why)) {
    qv7assets::asset_warn("[saveload] load_world: index out of range: " + why);
    return false;
  }
  return true;
}

}  // namespace qv7engine::save

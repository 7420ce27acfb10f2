// The theater INI on arbitrary text, over a fixed archive of well-formed templates: the tile
// table, every tile's file name, land type and animation, and the templates it names.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "assets/theater.h"
#include "fuzz/support/fixed_theater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qv7assets::MixFile archive = qv7fuzz::fixed_theater_archive();
  try {
    qv7engine::Theater theater(archive, std::string_view(reinterpret_cast<const char*>(data), size),
                               qv7fuzz::kFixedTheaterExtension);
    const size_t count = theater.templates().size();
    // Reading templates costs far more than the table: the first few tiles show the lookups.
    constexpr size_t kTemplatesRead = 64;
    for (size_t tile = 0; tile <= count; ++tile) {
      const auto t = static_cast<unsigned>(tile);
      const bool inside = tile < count;
      if (theater.filename_for_tile(t).empty() == inside) __builtin_trap();
      if (static_cast<int>(theater.land_type_of_cell(t)) >= qv7assets::kLandTypeCount) __builtin_trap();
      (void)theater.tile_anim(t);
      if (tile < kTemplatesRead || !inside) {
        const qv7assets::TmpFile* tmp = theater.tmp_for_tile(t);
        if (tmp && tmp->cell_count() > 0) (void)tmp->image_header(0);
      }
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}

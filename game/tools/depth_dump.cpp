#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "app/exit_codes.h"
#include "app/paths.h"
#include "assets/mix.h"
#include "game/assets/game_data_access.h"
#include "game/tools/depth_tools.h"

namespace qv7engine {

namespace {

// Cells in the inclusive range, in 64 bits: the ends come from atoi and may be any ints.
std::int64_t depth_dump_span(int first, int last) {
  return first > last ? 0 : static_cast<std::int64_t>(last) - first + 1;
}

// atoi's reading of a word: leading blanks, a sign, digits, anything after ignored, 0 for none;
// beyond int's range the nearest end of it rather than undefined behaviour.
int depth_dump_number(const std::string& word) {
  const long long v = std::strtoll(word.c_str(), nullptr, 10);
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

bool depth_dump_rect_fits(int x0, int y0, int x1, int y1) {
  return depth_dump_span(x0, x1) <= kDepthDumpMaxSide && depth_dump_span(y0, y1) <= kDepthDumpMaxSide;
}

std::string depth_dump_text(const qv7assets::MapFile& map, int x0, int y0, int x1, int y1) {
  std::string out;
  if (!depth_dump_rect_fits(x0, y0, x1, y1)) return out;
  const std::int64_t rows = depth_dump_span(y0, y1), columns = depth_dump_span(x0, x1);
  out.reserve(static_cast<std::size_t>(rows * (6 + 4 * columns)));
  // The counters stay in 64 bits: a range ending at INT_MAX would overflow an int loop variable.
  for (std::int64_t row = 0; row < rows; ++row) {
    const int y = static_cast<int>(y0 + row);
    if (y <= 99) out += ' ';
    out += std::to_string(y);
    out += ": ";
    for (std::int64_t column = 0; column < columns; ++column) {
      const int x = static_cast<int>(x0 + column);
      const int id = map.overlay_at(x, y);
      if (id < 0) {
        out += map.at(x, y) ? "  .." : "    ";
        continue;
      }
      out += id <= 99 ? "  " : " ";
      out += std::to_string(id);
    }
    out += '\n';
  }
  return out;
}

int run_depth_dump(const std::string& map_name, int x0, int y0, int x1, int y1) {
  // Developer input, but a side of a billion cells would still print for hours.
  if (!depth_dump_rect_fits(x0, y0, x1, y1)) {
    std::fprintf(stderr, "qv7engine: --depth-dump: a side of the rectangle is over the %d-cell map grid\n",
                 qv7assets::MapFile::kGridSize);
    return kExitUsage;
  }
  const std::string dir = env_install_dir();
  const qv7assets::MixFile archive = qv7assets::MixFile::open_path(game_file_path(dir, "multimd.mix"));
  const qv7assets::MixEntry* entry = archive.find(map_name);
  if (!entry) {
    std::fprintf(stderr, "no map %s\n", map_name.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = archive.read(*entry);
  const qv7assets::MapFile map = qv7assets::MapFile::parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::string text = depth_dump_text(map, x0, y0, x1, y1);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return 0;
}

int run_depth_dump_words(const std::vector<std::string>& words) {
  if (words.size() < 5) {
    std::fprintf(stderr, "qv7engine: --depth-dump needs a map file and x0 y0 x1 y1\n");
    return kExitUsage;
  }
  return run_depth_dump(words[0], depth_dump_number(words[1]), depth_dump_number(words[2]),
                        depth_dump_number(words[3]), depth_dump_number(words[4]));
}

}  // namespace qv7engine

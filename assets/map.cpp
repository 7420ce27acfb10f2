/*
 * Builds a MapFile from INI text and answers questions about its cells, overlays and waypoints.
 * Parsing runs in a fixed order: the map size comes first, because filling in the diamond's
 * missing cells needs width and height. Packed sections are joined, Base64-decoded and
 * decompressed, then read either as fixed-size cell records or as one byte per grid slot. The cell
 * list and its grid index are built together, and the lookups depend on the two staying in step. A
 * missing map section or a bad size throws, while off-grid cells and malformed waypoints are
 * skipped.
 */
#include "assets/map.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "assets/base64.h"
#include "assets/ini_text.h"
#include "assets/mappack.h"

namespace qv7assets {
namespace {

constexpr std::string_view kMapSection = "Map";
constexpr std::string_view kCellPackSection = "IsoMapPack5";
constexpr std::string_view kOverlayPackSection = "OverlayPack";
constexpr std::string_view kOverlayDataPackSection = "OverlayDataPack";
constexpr std::string_view kWaypointSection = "Waypoints";

constexpr size_t kGridCells = size_t(MapFile::kGridSize) * MapFile::kGridSize;

// A cell record of the cell pack: x u16, y u16, tile i32, sub-tile u8, level u8, one byte
// unused here, all little-endian.
constexpr size_t kCellRecordSize = 11;
// Both spellings of "no tile" that map files use; either means the clear tile 0.
constexpr uint32_t kNoTileShort = 0xFFFF;
constexpr uint32_t kNoTile = 0xFFFFFFFF;

// Waypoint values are y * kWaypointRow + x.
constexpr int64_t kWaypointRow = 1000;

[[noreturn]] void map_fail(const std::string& what) { throw std::runtime_error("MapFile::parse: " + what); }

// Exactly `count` comma-separated decimal integers, each with an optional sign; false when the
// text holds a different number of them or anything else.
bool parse_ints(std::string_view text, int64_t* out, size_t count) {
  size_t n = 0;
  size_t pos = 0;
  for (;;) {
    const size_t comma = text.find(',', pos);
    std::string_view item = trim(text.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
    // Testing the count before storing keeps writes inside `out`; an empty item also rejects a
    // trailing comma. On false, `out` may already be partly filled.
    if (n == count || item.empty()) return false;
    bool negative = false;
    if (item[0] == '-' || item[0] == '+') {
      negative = item[0] == '-';
      item.remove_prefix(1);
    }
    // At most nine digits, so each value stays within 999,999,999 and sums of two cannot overflow.
    if (item.empty() || item.size() > 9) return false;
    int64_t v = 0;
    for (const char c : item) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    out[n++] = negative ? -v : v;
    if (comma == std::string_view::npos) return n == count;
    pos = comma + 1;
  }
}

// A non-negative decimal integer that fits in int32, digits only.
bool parse_count(std::string_view text, int64_t& out) {
  // Ten digits fit easily in int64, so the sum cannot overflow before the INT32_MAX test:
  // 2147483647 passes, 2147483648 does not.
  if (text.empty() || text.size() > 10) return false;
  int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > INT32_MAX) return false;
  out = v;
  return true;
}

// The Base64 text of a packed section, spread over its keys in file order, decoded and unpacked.
std::vector<uint8_t> unpack_section(const Ini& ini, std::string_view section, MapPackCodec codec,
                                    size_t max_output) {
  // The values are joined before decoding because a line may end in the middle of a four-character
  // Base64 group.
  const auto& lines = ini.section(section);
  size_t length = 0;
  for (const auto& [key, value] : lines) length += value.size();
  std::string text;
  text.reserve(length);
  for (const auto& [key, value] : lines) text += value;
  return decompress_mappack(base64_decode(text), codec, max_output);
}

// All four numbers must parse, but only the last two, width and height, are kept.
void read_size(const Ini& ini, MapFile& map) {
  int64_t size[4];
  if (!parse_ints(ini.find(kMapSection, "Size"), size, 4)) map_fail("[Map] Size is not four integers");
  const int64_t w = size[2];
  const int64_t h = size[3];
  // Every cell of the diamond must have a place on the grid: coordinates reach w + h - 1.
  if (w < 1 || h < 1 || w + h > MapFile::kGridSize)
    map_fail("map size out of range: " + std::to_string(w) + " by " + std::to_string(h));
  map.width = int32_t(w);
  map.height = int32_t(h);
}

void read_cells(const Ini& ini, MapFile& map) {
  if (ini.has(kCellPackSection)) {
    const std::vector<uint8_t> raw =
        unpack_section(ini, kCellPackSection, MapPackCodec::Lzo1x, kGridCells * kCellRecordSize);
    // The division drops an incomplete last record: 25 bytes give 2 records and 3 ignored bytes.
    const size_t count = raw.size() / kCellRecordSize;
    map.cells.reserve(count + size_t(2 * map.width - 1) * size_t(map.height));
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* r = &raw[i * kCellRecordSize];
      MapCell c;
      c.x = int32_t(r[0] | r[1] << 8);
      c.y = int32_t(r[2] | r[3] << 8);
      // Widened to unsigned before shifting, since a high byte shifted by 24 could run into the
      // sign bit of an int.
      c.tile = uint32_t(r[4]) | uint32_t(r[5]) << 8 | uint32_t(r[6]) << 16 | uint32_t(r[7]) << 24;
      if (c.tile == kNoTile || c.tile == kNoTileShort) c.tile = 0;
      c.sub_tile = r[8];
      c.level = r[9];
      // A record the grid cannot hold is no cell of any map.
      if (!MapFile::on_grid(c.x, c.y)) continue;
      map.cells.push_back(c);
    }
  }
  // Must run after the records are loaded and before the fill below, which takes a slot of -1 to
  // mean a missing cell.
  map.build_index();
  for_each_diamond_cell(map.width, map.height, [&](int32_t x, int32_t y) {
    int32_t& slot = map.cell_index[MapFile::grid_slot(x, y)];
    if (slot >= 0) return;
    // The size before the push is the new cell's position, so the index stays right without a
    // rebuild. `slot` refers into cell_index, so growing `cells` does not invalidate it.
    slot = int32_t(map.cells.size());
    map.cells.push_back(MapCell{x, y, 0, 0, 0});
  });
}

std::vector<uint8_t> read_grid(const Ini& ini, std::string_view section, uint8_t fill) {
  std::vector<uint8_t> grid = unpack_section(ini, section, MapPackCodec::Lcw, kGridCells);
  // Short data is padded with `fill` and long data cut, giving the exact size the overlay lookups
  // require.
  grid.resize(kGridCells, fill);
  return grid;
}

void read_waypoints(const Ini& ini, MapFile& map) {
  for (const auto& [key, value] : ini.section(kWaypointSection)) {
    int64_t number;
    int64_t where;
    if (!parse_count(key, number) || !parse_count(value, where)) continue;
    // A value of 45012 gives x = 12 and y = 45. The position is not checked against the grid, and
    // repeated numbers are all kept.
    map.waypoints.push_back(
        MapWaypoint{int32_t(number), int32_t(where % kWaypointRow), int32_t(where / kWaypointRow)});
  }
}

}  // namespace

MapFile MapFile::parse(std::string_view text) {
  MapFile map;
  map.ini = Ini::parse(text);
  const Ini& ini = map.ini;
  if (!ini.has(kMapSection)) map_fail("input has no [Map] section");
  read_size(ini, map);
  map.theater = ini.get(kMapSection, "Theater");
  read_cells(ini, map);
  if (ini.has(kOverlayPackSection)) {
    map.overlay = read_grid(ini, kOverlayPackSection, kNoOverlay);
    if (ini.has(kOverlayDataPackSection)) map.overlay_data = read_grid(ini, kOverlayDataPackSection, 0);
  }
  read_waypoints(ini, map);
  return map;
}

// When several cells share a position, the first one keeps the slot. Call this again after
// reordering or removing cells, as the slots hold positions in `cells`.
void MapFile::build_index() {
  cell_index.assign(kGridCells, -1);
  for (size_t i = 0; i < cells.size(); ++i) {
    const MapCell& c = cells[i];
    if (!on_grid(c.x, c.y)) continue;
    int32_t& slot = cell_index[grid_slot(c.x, c.y)];
    if (slot < 0) slot = int32_t(i);
  }
}

const MapCell* MapFile::at(int x, int y) const {
  if (!cell_index.empty()) {
    if (!on_grid(x, y)) return nullptr;
    const int32_t i = cell_index[grid_slot(x, y)];
    return i >= 0 && size_t(i) < cells.size() ? &cells[size_t(i)] : nullptr;
  }
  // Without an index, a linear scan also returns the first match. The pointer returned either way
  // lasts only until `cells` reallocates.
  for (const MapCell& c : cells)
    if (c.x == x && c.y == y) return &c;
  return nullptr;
}

int MapFile::overlay_at(int x, int y) const {
  if (overlay.size() != kGridCells || !on_grid(x, y)) return -1;
  const uint8_t id = overlay[grid_slot(x, y)];
  return id == kNoOverlay ? -1 : id;
}

int MapFile::overlay_data_at(int x, int y) const {
  // overlay_at has already checked the position, and data under a cell without an overlay reads as
  // -1.
  if (overlay_at(x, y) < 0 || overlay_data.size() != kGridCells) return -1;
  return overlay_data[grid_slot(x, y)];
}

// Keeps numbers 0 to 7 in the order they are stored, neither sorted nor stripped of duplicates.
std::vector<MapWaypoint> MapFile::start_waypoints() const {
  constexpr int32_t kLastStart = 7;
  std::vector<MapWaypoint> out;
  for (const MapWaypoint& w : waypoints)
    if (w.number >= 0 && w.number <= kLastStart) out.push_back(w);
  return out;
}

}  // namespace qv7assets

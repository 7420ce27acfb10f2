// The lit cells of the light sources and the order the light map draws the map's cells in.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "render/pres_light.h"

namespace qv7engine {

namespace {

// A map may set any LightVisibility; beyond this radius (64 cells) a light would only cost a
// square of cells per source without lighting anything the view can tell apart.
constexpr std::int32_t kPresLightMaxVisibility = 64 * 256;

// Thousandths summed over all sources reaching one cell, before cell_colour turns them into light.
struct PresLightSums {
  std::int64_t intensity = 0, red = 0, green = 0, blue = 0;
};

// Row-major key that rebuild splits again with % and /, so x must stay within 0..4095: cell (5, 2)
// gives 8197.
std::int32_t pres_light_cell_key(int x, int y) { return y * 4096 + x; }

}  // namespace

// Compares by hash instead of field by field. After true, rebuild and then build_order must run,
// because cells_ still holds indices into the old lit list.
bool PresLight::set_sources(std::vector<Src> srcs) {
  std::uint64_t h = std::uint64_t(srcs.size()) ^ 0x14650FB0739D0383ull;
  for (const Src& s : srcs) {
    const double fields[7] = {s.x, s.y, double(s.visibility), double(s.intensity),
                              double(s.red), double(s.green), double(s.blue)};
    // Values count in sixteenths, so a shift from 100.00 to 100.05 leptons (1600 both times) is no
    // change. Order matters to the hash.
    for (double f : fields) h = (h ^ std::uint64_t(std::int64_t(std::trunc(f * 16)))) * 0x100000001B3ull;
  }
  // src_hash_ starts at 0 but an empty list hashes to the seed, so even a first empty list reports
  // a change.
  if (h == src_hash_ && srcs.size() == srcs_.size()) return false;
  srcs_ = std::move(srcs);
  src_hash_ = h;
  lit_.clear();
  ++revision_;
  return true;
}

void PresLight::rebuild(const qv7assets::MapFile& map) {
  std::map<std::int32_t, PresLightSums> sums;
  for (const Src& s : srcs_) {
    // Also keeps the division by vis below from hitting zero.
    if (s.visibility <= 0) continue;
    const std::int32_t vis = std::min(s.visibility, kPresLightMaxVisibility);
    // One cell more than the radius, since the source may sit off its cell's centre: 640 leptons
    // search 3 cells each way.
    const int r = (vis >> 8) + 1;
    const int cx = int(std::trunc(s.x)) / 256, cy = int(std::trunc(s.y)) / 256;
    const int j0 = std::max(cy - r, 0), j1 = std::min(cy + r, qv7assets::MapFile::kGridSize - 1);
    const int k0 = std::max(cx - r, 0), k1 = std::min(cx + r, qv7assets::MapFile::kGridSize - 1);
    for (int j = j0; j <= j1; ++j) {
      for (int k = k0; k <= k1; ++k) {
        if (!map.at(k, j)) continue;
        const double dx = 256.0 * k + 128 - s.x, dy = 256.0 * j + 128 - s.y;
        const std::int64_t d = std::int64_t(std::sqrt(dx * dx + dy * dy));
        if (vis < d) continue;
        // Linear falloff to 0 at the rim: visibility 1024 at distance 256 gives 750, so an
        // intensity of 200 adds 150.
        const std::int64_t f = ((vis - d) * 1000) / vis;
        PresLightSums& c = sums[pres_light_cell_key(k, j)];
        c.intensity += std::int64_t(s.intensity) * f / 1000;
        c.red += std::int64_t(s.red) * f / 1000;
        c.green += std::int64_t(s.green) * f / 1000;
        c.blue += std::int64_t(s.blue) * f / 1000;
      }
    }
  }
  lit_.clear();
  std::uint8_t amb[3];
  cell_colour(0, 0, 0, 0, amb, nullptr);
  for (const auto& [key, c] : sums) {
    LitCell l;
    l.x = key % 4096;
    l.y = key / 4096;
    const qv7assets::MapCell* mc = map.at(l.x, l.y);
    l.level = mc ? mc->level : 0;
    cell_colour(double(c.intensity), double(c.red), double(c.green), double(c.blue), l.mod.data(),
                l.add.data());
    // Drops cells whose deltas cancel out or round away, so lit_ holds only cells that look
    // different from the ambient light.
    const bool differs = l.mod[0] != amb[0] || l.mod[1] != amb[1] || l.mod[2] != amb[2] ||
                         l.add[0] || l.add[1] || l.add[2];
    if (differs) lit_.push_back(l);
  }
}

// Stores indices into lit_, so it must follow rebuild. Without lit cells the order stays empty.
void PresLight::build_order(const qv7assets::MapFile& map) {
  cells_.clear();
  if (lit_.empty()) return;
  std::map<std::int32_t, std::int32_t> by_key;
  for (std::size_t i = 0; i < lit_.size(); ++i)
    by_key.emplace(pres_light_cell_key(lit_[i].x, lit_[i].y), std::int32_t(i));
  cells_.reserve(map.cells.size());
  for (const qv7assets::MapCell& c : map.cells) {
    int low = c.level;
    // The three neighbours nearer the viewer: level 4 beside levels 4, 2 and 3 gives a drop of 2.
    const int nx[3] = {c.x + 1, c.x, c.x + 1}, ny[3] = {c.y, c.y + 1, c.y + 1};
    for (int n = 0; n < 3; ++n)
      if (const qv7assets::MapCell* o = map.at(nx[n], ny[n])) low = std::min(low, int(o->level));
    PCell p;
    p.x = c.x;
    p.y = c.y;
    p.level = c.level;
    p.drop = c.level - low;
    auto it = by_key.find(pres_light_cell_key(c.x, c.y));
    p.lit = it == by_key.end() ? -1 : it->second;
    cells_.push_back(p);
  }
  // Back to front by screen row, lower ground first within a row; x makes the order of equal cells
  // repeatable.
  std::sort(cells_.begin(), cells_.end(), [](const PCell& a, const PCell& b) {
    if (a.x + a.y != b.x + b.y) return a.x + a.y < b.x + b.y;
    if (a.level != b.level) return a.level < b.level;
    return a.x < b.x;
  });
  SDL_Log("[light] sources=%zu lit-cells=%zu", srcs_.size(), lit_.size());
}

}  // namespace qv7engine

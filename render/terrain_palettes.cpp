/*
 * Hashes palettes and keeps the borrowed set of level palettes together with its combined hash.
 */
#include "render/terrain_palettes.h"

namespace qv7engine {
namespace {

constexpr uint64_t kHashStart = 0x14650fb0739d0383ull;
constexpr uint64_t kHashPrime = 0x100000001b3ull;
constexpr uint64_t kSumFactor = 31;

}  // namespace

const std::vector<qv7assets::Palette>* g_level_pals = nullptr;
uint64_t g_level_sum = 0;

uint64_t terrain_palette_hash(const qv7assets::Palette& pal) {
  uint64_t h = kHashStart;
  for (const qv7assets::Palette::Color& c : pal.colors) {
    const uint64_t colour = uint64_t{c.r} | uint64_t{c.g} << 8 | uint64_t{c.b} << 16;
    h = (h ^ colour) * kHashPrime;
  }
  return h;
}

void set_terrain_level_palettes(const std::vector<qv7assets::Palette>* pals) {
  if (pals == nullptr || pals->empty()) {
    g_level_pals = nullptr;
    g_level_sum = 0;
    return;
  }
  g_level_pals = pals;
  uint64_t sum = 0;
  // Multiplying first makes the order count: hashes 2 then 5 give 67, but 5 then 2 give 157.
  // Colours changed later inside the vector need another call to bring the sum up to date.
  for (const qv7assets::Palette& p : *pals) sum = sum * kSumFactor + terrain_palette_hash(p);
  g_level_sum = sum;
}

}  // namespace qv7engine

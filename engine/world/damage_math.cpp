// Verses and falloff. The reach is taken in single precision and the line in double, with
// every conversion truncating through ftol, so that every peer computes the same damage.
#include "engine/world/damage_math.h"

#include <algorithm>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

// The limits are -2^63 and 2^63, both exact in double. The upper one is excluded because the
// largest 64-bit integer is one less.
constexpr double kInt64Lo = -9223372036854775808.0;
constexpr double kInt64Hi = 9223372036854775808.0;

}  // namespace

int verses_percent(const std::vector<std::int32_t>& verses, int armor) {
  if (armor >= 0 && static_cast<std::size_t>(armor) < verses.size())
    return verses[static_cast<std::size_t>(armor)];
  // Reads element 0, so the list must not be empty; both callers below test that first.
  return verses[0];
}

int damage_vs(int damage, const std::vector<std::int32_t>& verses, int armor) {
  if (verses.empty()) return damage;
  const std::int64_t v = verses_percent(verses, armor);
  const std::int64_t product = static_cast<std::int64_t>(damage) * v;
  // Damage 5 at 10 percent gives 50, which would divide to 0 and is raised to 1. At 0 percent the
  // hit stays 0.
  if (damage > 0 && v > 0 && product < 100) return 1;
  return static_cast<int>(product / 100);
}

int modify_damage(int damage, const std::vector<std::int32_t>& verses, int armor,
                  double spread_cells, double percent_at_max, int distance) {
  if (damage == 0) return 0;
  if (damage < 0) return distance < 8 ? damage : 0;
  std::int64_t d = damage;
  const float reach = static_cast<float>(spread_cells) * 256.0f;
  // A reach that is no number fails this test as well, and the damage then keeps its full value.
  if (reach >= kInt64Lo && reach < kInt64Hi) {
    const float full = static_cast<float>(d);
    const float at_max = static_cast<float>(percent_at_max) * full;
    const std::int64_t l = om::ftol(reach);
    if (full != at_max && l != 0) {
      // Damage 100, one cell of spread and half at the edge: distance 128 gives 128 * 50 / 256 +
      // 50 = 75, and distance 384 gives 25. From 512 on the result is 0.
      const double line = static_cast<double>(l - distance) *
                              (static_cast<double>(full) - static_cast<double>(at_max)) /
                              static_cast<double>(l) +
                          static_cast<double>(at_max);
      d = std::max<std::int64_t>(om::ftol(line), 0);
    }
  }
  const std::int64_t v = verses.empty() ? 100 : verses_percent(verses, armor);
  // Unlike damage_vs this has no minimum of 1, so a small hit can end at 0.
  const std::int64_t r = d * v / 100;
  return static_cast<int>(std::min<std::int64_t>(r, kMaxHitDamage));
}

}  // namespace qv7engine

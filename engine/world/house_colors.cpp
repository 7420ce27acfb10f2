/*
 * Recolours the remap ramp of a palette for a house and copies the other entries unchanged.
 * World::house_palette takes the colour route through pal_for_color once houses are configured,
 * and the fixed tint of pal_for_house before that. pal_for_color finds a scheme among the built-in
 * ones or the replaceable extra ones and hands it to pal_for_hsv. The extra schemes are the shared
 * state here: they are copied out under the mutex, so palettes are computed without holding it.
 */
#include "engine/world/house_colors.h"

#include <mutex>

#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// The match set-up replaces the schemes on the main thread while the vehicle pre-render
// worker may be recolouring palettes: every access goes through the lock.
std::mutex& extra_schemes_mu() {
  static std::mutex mu;
  return mu;
}

// Hands out a bare reference, so the caller must hold extra_schemes_mu() for as long as it uses
// it.
std::vector<Hsv>& extra_schemes() {
  static std::vector<Hsv> schemes;
  return schemes;
}

bool extra_scheme(std::size_t k, Hsv& out) {
  std::lock_guard<std::mutex> lock(extra_schemes_mu());
  if (k >= extra_schemes().size()) return false;
  out = extra_schemes()[k];
  return true;
}

int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

int ramp_index(int i, double step, double start, int fixed_first, int offset) {
  if (i == 0) return fixed_first;
  const float angle = static_cast<float>(i * step + start);
  const int n = static_cast<int>(angle * 2607.5945f);
  // Halves n and rounds an odd n up: 5 gives 3.
  return (n >> 1) + (n & 1) + offset;
}

}  // namespace

// House 1 keeps the base ramp. For the rest, a grey of 150 becomes (60, 90, 150).
Palette pal_for_house(const Palette& base, int house) {
  Palette out = base;
  if (house == 1) return out;
  for (int e = kRampFirst; e < kRampFirst + kRampLength; ++e) {
    Palette::Color& c = out[static_cast<std::size_t>(e)];
    const int g = (c.r + c.g + c.b) / 3;
    c.r = static_cast<std::uint8_t>((2 * g) / 5);
    c.g = static_cast<std::uint8_t>((3 * g) / 5);
    c.b = static_cast<std::uint8_t>(g);
  }
  return out;
}

Palette pal_for_hsv(const Palette& base, int hue, int sat, int val) {
  Palette out = base;
  const int h = clamp255(hue);
  // Splits the hue into a sector and a remainder: 43 gives 258, so sector 1 with f 3. Hue 255
  // gives sector 6 with f 0, which the switch treats like sector 0.
  const int d = h * 6;
  const int sector = d / 255;
  const int f = d % 255;
  for (int i = 0; i < kRampLength; ++i) {
    const int si = ramp_index(i, 0.046542113386515455, 0.8726646259971648, 1138, 0);
    const int vi = ramp_index(i, 0.08144869842640204, 0.3490658503988659, 2304, 2048);
    const int s = clamp255(static_cast<int>(om::sin_table(si) * static_cast<float>(sat)));
    const int v = clamp255(static_cast<int>(om::sin_table(vi) * static_cast<float>(val)));
    const int p = 255 - s;
    const int q = 255 - (s * f) / 255;
    const int t = 255 - (s * (255 - f)) / 255;
    const int P = (p * v) / 255;
    const int Q = (q * v) / 255;
    const int T = (t * v) / 255;
    int r = v, g = T, b = P;
    switch (sector) {
      case 1: r = Q, g = v, b = P; break;
      case 2: r = P, g = v, b = T; break;
      case 3: r = P, g = Q, b = v; break;
      case 4: r = T, g = P, b = v; break;
      case 5: r = v, g = P, b = Q; break;
      default: break;  // sectors 0 and 6
    }
    Palette::Color& c = out[static_cast<std::size_t>(kRampFirst + i)];
    c.r = static_cast<std::uint8_t>(r);
    c.g = static_cast<std::uint8_t>(g);
    c.b = static_cast<std::uint8_t>(b);
  }
  return out;
}

Palette pal_for_color(const Palette& base, int color) {
  if (color >= 0 && color < static_cast<int>(kHsv.size())) {
    const Hsv& s = kHsv[static_cast<std::size_t>(color)];
    return pal_for_hsv(base, s.hue, s.sat, s.val);
  }
  if (color >= static_cast<int>(kHsv.size())) {
    // Colour 8 is extra scheme 0. A negative or unknown colour returns the base palette.
    const auto k = static_cast<std::size_t>(color - static_cast<int>(kHsv.size()));
    Hsv s;
    if (extra_scheme(k, s)) return pal_for_hsv(base, s.hue, s.sat, s.val);
  }
  return base;
}

void set_color_schemes(const std::vector<Hsv>& schemes) {
  std::vector<Hsv> copy = schemes;
  std::lock_guard<std::mutex> lock(extra_schemes_mu());
  // The lock is released before copy is destroyed, so the old schemes are freed outside it.
  extra_schemes().swap(copy);
}

int color_scheme_count() {
  std::lock_guard<std::mutex> lock(extra_schemes_mu());
  return static_cast<int>(extra_schemes().size());
}

Palette World::house_palette(const Palette& base, int house) const {
  // A house without a record gets colour 2.
  if (houses_configured_) return pal_for_color(base, has_house_record(house) ? house_color(house) : 2);
  return pal_for_house(base, house);
}

}  // namespace qv7engine

// The power bar: 3-pixel segments from the bottom, the lit part growing with the house's total
// power, drain in frame 3 and a surplus of up to 100 in frame 2; short of power, the lit part
// blinks with a 0.2-second period.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/world/om.h"
#include "game/paint/sidebar_parts.h"
#include "render/local_house.h"
#include "render/shp_blit.h"

namespace qv7engine {

namespace {

constexpr int kSegmentH = 3;
constexpr double kHalfBarPower = 400.0;  // the total at which half the bar is lit
constexpr int kSurplusCap = 100;
constexpr double kBlinkPeriod = 0.2;
constexpr int kBlinkFrame = 4;

}  // namespace

std::vector<int> power_bar_frames(int segments, int output, int drain, double time) {
  const int segs = std::max(1, segments);
  const double total = static_cast<double>(output) + drain;
  const std::int64_t q = std::clamp<std::int64_t>(
      om::ftol(segs * kHalfBarPower / (total + kHalfBarPower)), 0, segs - 1);
  const int lit = segs - static_cast<int>(q);
  const bool short_of_power = output < drain;
  const double denom = short_of_power ? drain : output;
  const double surplus = short_of_power ? 0 : std::min(output - drain, kSurplusCap);
  long drain_segs = 0, surplus_segs = 0;
  if (denom > 0) {
    drain_segs = std::lround(static_cast<double>(drain) * lit / denom);
    surplus_segs = std::lround(surplus * lit / denom);
  }
  const bool blink = short_of_power && om::ftol(time / kBlinkPeriod) % 2 == 0;
  std::vector<int> frames(static_cast<std::size_t>(segs));
  for (int k = 0; k < segs; ++k) {
    int frame = k < drain_segs ? 3 : k < drain_segs + surplus_segs ? 2 : k < lit ? 1 : 0;
    if (frame >= 1 && k < lit && blink) frame = kBlinkFrame;
    frames[static_cast<std::size_t>(k)] = frame;
  }
  return frames;
}

void draw_sidebar_power(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                        const SidebarLayout& layout, const World& world, double time) {
  const int house = g_local_house;
  PowerTotals totals = power_totals(world.buildings(), assets.types, house);
  if (house >= 0 && house < world.house_count() &&
      static_cast<std::size_t>(house) < world.blackout_frames_.size() &&
      world.blackout_frames_[static_cast<std::size_t>(house)] > 0)
    totals.output = 0;
  const std::vector<int> frames =
      power_bar_frames(layout.power_segments, totals.output, totals.drain, time);
  const SbRect& bar = layout.power;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const int frame = frames[k];
    const int y = bar.y + bar.h - kSegmentH * static_cast<int>(k) - kSegmentH;
    blit_shp(r, cache, "sb:pp" + std::to_string(frame), assets.sb_power, frame,
             assets.sidebar_palette, bar.x, y);
  }
}

}  // namespace qv7engine

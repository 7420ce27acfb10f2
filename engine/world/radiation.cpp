// The radiation field. Distances go through the table root and are truncated with ftol so that
// every peer lays the same cone; sites are visited in creation order.
#include "engine/world/radiation.h"

#include <algorithm>
#include <limits>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

constexpr int kLeptons = 256;

// Levels and lives are int fields; a long chain of reinforcements must not wrap them.
std::int32_t saturate(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

// Gives the site a fresh life for its current level.
void restart_site(RadSite& s, std::uint64_t frame, const AbilityRules& rules) {
  s.duration_frames = saturate(static_cast<std::int64_t>(s.level) * rules.rad_duration_multiple);
  s.frames_left = s.duration_frames;
  s.last_decay_frame = frame;
  s.decay_interval = rules.rad_level_delay;
  s.decay_steps = rad_level_steps(s.duration_frames, s.decay_interval);
}

}  // namespace

int rad_spread_leptons(int cells) {
  return saturate(static_cast<std::int64_t>(cells) * kLeptons + kLeptons / 2);
}

double rad_cell_amount(int distance, int radius_leptons, int level) {
  if (radius_leptons < 1 || radius_leptons < distance) return 0;
  return static_cast<double>(radius_leptons - distance) / radius_leptons * level;
}

int rad_level_steps(int duration, int delay) { return delay < 1 ? 0 : duration / delay; }

int rad_add_current(int level, int remaining, int duration) {
  if (duration < 1) return 0;
  return saturate(static_cast<std::int64_t>(level) * remaining / duration);
}

double rad_deactivate_amount(double amount, int steps, int remaining, int delay) {
  if (steps < 1 || delay < 1) return 0;
  return (remaining / delay + 1) * (amount / steps);
}

bool rad_apply_due(std::uint64_t frame, const AbilityRules& rules) {
  if (rules.rad_application_delay <= 0) return false;
  return frame % static_cast<std::uint64_t>(rules.rad_application_delay) == 0;
}

int rad_damage(double level, const AbilityRules& rules) {
  const std::int64_t l = om::ftol(std::min(level, static_cast<double>(rules.rad_level_max)));
  if (l <= 0) return 0;
  return saturate(om::ftol(static_cast<double>(l) * rules.rad_level_factor));
}

void RadField::init(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  grid.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0);
  sites.clear();
}

double RadField::level_at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(x)];
}

void RadField::radiate(const RadSite& site, double fraction, bool add) {
  // Widened so that a huge spread cannot wrap the bounds; the square is clipped to the grid.
  const std::int64_t r = site.radius;
  const int x0 = static_cast<int>(std::max<std::int64_t>(site.cell_x - r, 0));
  const int x1 = static_cast<int>(std::min<std::int64_t>(site.cell_x + r, width - 1));
  const int y0 = static_cast<int>(std::max<std::int64_t>(site.cell_y - r, 0));
  const int y1 = static_cast<int>(std::min<std::int64_t>(site.cell_y + r, height - 1));
  for (int i = y0; i <= y1; ++i) {
    for (int j = x0; j <= x1; ++j) {
      const double dx = static_cast<double>(j - site.cell_x) * kLeptons;
      const double dy = static_cast<double>(i - site.cell_y) * kLeptons;
      const auto distance = static_cast<int>(saturate(om::ftol(om::sqrt(dx * dx + dy * dy))));
      const double amount = rad_cell_amount(distance, site.radius_leptons, site.level);
      double& entry = grid[static_cast<std::size_t>(i) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(j)];
      if (add) {
        entry += amount * fraction;
      } else {
        entry = std::max(entry - amount * fraction, 0.0);
      }
    }
  }
}

void RadField::detonate(int x, int y, int spread, int level, std::uint64_t frame,
                        const AbilityRules& rules) {
  if (width == 0 || level <= 0) return;
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  for (RadSite& s : sites) {
    if (!s.active || s.cell_x != x || s.cell_y != y) continue;
    // Reinforcing: the undecayed part of the old cone gives way to one cone of the summed level.
    const int residual = rad_add_current(s.level, s.frames_left, s.duration_frames);
    if (s.decay_steps > 0 && rules.rad_level_delay >= 1) {
      const double undecayed = static_cast<double>(s.frames_left / rules.rad_level_delay + 1);
      radiate(s, undecayed / s.decay_steps, false);
    }
    s.level = saturate(static_cast<std::int64_t>(level) + residual);
    restart_site(s, frame, rules);
    radiate(s, 1.0, true);
    return;
  }
  RadSite s;
  s.cell_x = x;
  s.cell_y = y;
  s.radius = spread;
  s.radius_leptons = rad_spread_leptons(spread);
  s.level = level;
  restart_site(s, frame, rules);
  s.active = true;
  radiate(s, 1.0, true);
  sites.push_back(s);
}

void RadField::step(std::uint64_t frame, const AbilityRules& rules) {
  for (RadSite& s : sites) {
    if (!s.active) continue;
    s.frames_left -= 1;
    const auto interval = static_cast<std::uint64_t>(static_cast<std::int64_t>(s.decay_interval));
    if (frame - s.last_decay_frame >= interval) {
      if (s.decay_steps > 0) radiate(s, 1.0 / s.decay_steps, false);
      s.last_decay_frame = frame;
      s.decay_interval = rules.rad_level_delay;
    }
    // An ended site leaves whatever it still holds in the grid.
    if (s.frames_left <= 0) s.active = false;
  }
}

int RadField::live_sites() const {
  return static_cast<int>(std::count_if(sites.begin(), sites.end(),
                                        [](const RadSite& s) { return s.active; }));
}

double RadField::total() const {
  // Most cells hold none. Adding a zero leaves the sum as it was (it starts at +0 and no sum of
  // these turns into -0), so the zeros are passed over without the add that waits on the last.
  double sum = 0;
  for (const double v : grid)
    if (v != 0) sum += v;
  return sum;
}

}  // namespace qv7engine

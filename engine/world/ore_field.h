// The World's ore field: per-cell ore or gems with a density and an image variant, grown and
// spread on a timer and seeded by ore mines. Harvesters take bales from it one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/random.h"

namespace qv7assets {
struct MapFile;
}

namespace qv7engine {

struct Occupancy;

enum OreKind : std::uint8_t { kOreNone = 0, kOreOre = 1, kOreGems = 2 };

inline constexpr int kOreMaxDensity = 11;
inline constexpr int kOreVariants = 12;

// The ore kind of a map overlay number, 0 for an overlay that is not ore or gems.
int overlay_ore_kind(int overlay);
// The image variant of an ore overlay: its offset in its group (0 past the twelfth), -1 for an
// overlay that is not ore or gems.
int overlay_ore_variant(int overlay);

// A terrain object that seeds ore around itself in bursts of pulses.
struct OreMine {
  std::int32_t cell_x = 0;
  std::int32_t cell_y = 0;
  std::int32_t pulses_per_spawn = 1;
  std::int32_t pulse_frames = 1;
  double activate_chance = 0;
  std::int32_t pulses = 0;
  std::int32_t active_period = 0;  // 0 while idle
  std::int32_t countdown = 0;
  std::int32_t spawned = 0;
  friend bool operator==(const OreMine&, const OreMine&) = default;
};

class OreField {
 public:
  OreField() = default;
  OreField(int w, int h);

  // A field of the given size filled from the map's overlay layer.
  static OreField from_map(const qv7assets::MapFile& map, int w, int h);

  int w() const { return w_; }
  int h() const { return h_; }
  bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  int kind_at(int x, int y) const { return in(x, y) ? kind_[index(x, y)] : 0; }
  int variant_at(int x, int y) const { return in(x, y) ? variant_[index(x, y)] : 0; }
  int density_at(int x, int y) const {
    return in(x, y) && kind_[index(x, y)] != 0 ? density_[index(x, y)] : 0;
  }
  bool has_ore(int x, int y) const { return kind_at(x, y) != 0; }
  // Stores a cell; the density is clamped to 0..11.
  void set(int x, int y, OreKind kind, int density, int variant);
  // Removes one bale and returns the kind it had; 0 outside the field or on an empty cell.
  OreKind take_bale(int x, int y);
  double timer() const { return timer_; }
  void add_mine(int x, int y, int pulses, int period, double chance);
  bool is_mine(int x, int y) const;

  // One World frame of growth and spread. `allowed` holds one byte per cell of the field's
  // width; ore is seeded only where it is not 0. `occ` may be null.
  void step(double dt, double interval_s, double growth_rate, double spread_rate,
            const std::vector<std::uint8_t>& allowed, OreRng& rng, const Occupancy* occ);
  // The frame-interval growth and spread.
  void step_original(double dt, double growth_rate, double spread_rate,
                     const std::vector<std::uint8_t>& allowed, OreRng& rng,
                     const Occupancy* occ);
  // Runs the mines for a number of frames; the number of cells they seeded.
  int step_mines(int frames, const std::vector<std::uint8_t>& allowed, OreRng& rng);

  friend bool operator==(const OreField&, const OreField&) = default;

  // Members in their fixed order (saves and the sync hash visit them so).
  std::int32_t w_ = 0;
  std::int32_t h_ = 0;
  std::vector<std::uint8_t> kind_;
  std::vector<std::uint8_t> density_;
  std::vector<std::uint8_t> variant_;
  double timer_ = 0;
  std::vector<OreMine> mines_;
  std::int32_t growth_frames_ = 0;
  std::int32_t spread_frames_ = 0;
  double spread_timer_ = 0;

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
           static_cast<std::size_t>(x);
  }
  std::size_t cells() const { return kind_.size(); }
  bool seedable(int x, int y, const std::vector<std::uint8_t>& allowed, bool avoid_mines) const;
  void seconds_growth(double rate, OreRng& rng);
  void seconds_spread(double rate, OreRng& rng, const std::vector<std::uint8_t>& allowed);
  void frame_growth(double rate, OreRng& rng);
  void frame_spread(double rate, OreRng& rng, const std::vector<std::uint8_t>& allowed,
                    const Occupancy* occ);
};

}  // namespace qv7engine

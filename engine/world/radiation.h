// Radiation left on the ground: a level per map cell, fed by sites that each add a cone of
// level around a centre cell and give it back in equal slices until they end.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/ability_records.h"

namespace qv7engine {

struct RadSite {
  std::int32_t cell_x = 0, cell_y = 0;  // centre cell
  std::int32_t radius = 0;              // radius in cells
  std::int32_t radius_leptons = 0;      // radius × 256 + 128
  std::int32_t level = 0;               // level at the centre
  std::int32_t decay_steps = 0;         // decay slices over the site's life
  std::int32_t duration_frames = 0;     // life in frames
  std::int32_t frames_left = 0;         // frames of life left
  std::uint64_t last_decay_frame = 0;   // ability frame of the last decay slice
  std::int32_t decay_interval = 0;      // frames between two slices
  bool active = false;
  friend bool operator==(const RadSite&, const RadSite&) = default;
};

struct RadField {
  std::vector<double> grid;    // width × height, row-major
  std::vector<RadSite> sites;  // creation order; an ended site stays, inactive
  std::int32_t width = 0;
  std::int32_t height = 0;

  // Zeroes the grid at the given size (negative sizes give an empty grid) and drops the sites.
  void init(int w, int h);
  // The level of a cell; 0 off the grid.
  double level_at(int x, int y) const;
  // Adds fraction × the site's cone to the grid, or takes it away without going below 0.
  void radiate(const RadSite& site, double fraction, bool add);
  // Creates a site at the cell, or reinforces the active one already centred there.
  void detonate(int x, int y, int spread, int level, std::uint64_t frame,
                const AbilityRules& rules);
  // Ages every active site by one frame and applies its due decay slice.
  void step(std::uint64_t frame, const AbilityRules& rules);
  int live_sites() const;
  double total() const;

  friend bool operator==(const RadField&, const RadField&) = default;
};

// The pieces of arithmetic the field uses, exposed so that each can be checked on its own.
int rad_spread_leptons(int cells);
double rad_cell_amount(int distance, int radius_leptons, int level);
int rad_level_steps(int duration, int delay);
int rad_add_current(int level, int remaining, int duration);
double rad_deactivate_amount(double amount, int steps, int remaining, int delay);

// Radiation hurts units only on frames that are a multiple of the application delay.
bool rad_apply_due(std::uint64_t frame, const AbilityRules& rules);
// Damage before verses of a level: the capped level, truncated, times the level factor.
int rad_damage(double level, const AbilityRules& rules);

}  // namespace qv7engine

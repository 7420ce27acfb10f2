// Tech structures that pay their owner at a fixed interval, the countdown of power blackouts
// that shares their frame step, and the stolen technology of each house.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Neutral-owned structures pay no one; without a neutral house only the first two houses earn.
bool tech_income_earns(const World& w, const TechIncome& t) {
  if (!w.valid_building(t.building)) return false;
  const Building& b = w.buildings_[static_cast<std::size_t>(t.building)];
  if (!b.alive || b.state == kBuildingDestroyed) return false;
  if (b.house < 0 || b.house >= w.house_count()) return false;
  const int neutral = w.neutral_house();
  if (neutral >= 0) return b.house != neutral;
  return b.house == 0 || b.house == 1;
}

// Logic frames in a step of dt seconds. Time never runs backwards (a negative or unreadable dt
// is no time at all), and an absurdly long step is cut short rather than overflowing counters.
std::int32_t tech_step_frames(double dt) {
  constexpr std::int32_t kMaxStepFrames = 1 << 20;
  const double f = dt * 15.0;
  if (!(f > 0)) return 0;
  if (f >= kMaxStepFrames) return kMaxStepFrames;
  return static_cast<std::int32_t>(std::llround(f));
}

}  // namespace

void World::register_tech_income(int building, int amount, int interval_frames) {
  if (amount <= 0 || interval_frames <= 0 || building < 0) return;
  for (const TechIncome& t : tech_income_)
    if (t.building == building) return;
  tech_income_.push_back({building, amount, interval_frames, 0});
  capture_any_ = true;
}

void World::step_tech_structures(double dt) {
  if (!capture_any_) return;
  const std::int32_t frames = tech_step_frames(dt);
  for (TechIncome& t : tech_income_) {
    if (!tech_income_earns(*this, t) || t.interval_frames <= 0) continue;
    const std::size_t owner =
        static_cast<std::size_t>(buildings_[static_cast<std::size_t>(t.building)].house);
    if (house_credits_.size() <= owner) house_credits_.resize(owner + 1, 0.0);
    std::int64_t progress = std::int64_t{t.elapsed_frames} + frames;  // an interval near the limit
    while (progress >= t.interval_frames) {
      progress -= t.interval_frames;
      house_credits_[owner] += t.amount;
    }
    t.elapsed_frames = static_cast<std::int32_t>(progress);
  }
  const std::size_t houses =
      std::min(blackout_frames_.size(), static_cast<std::size_t>(house_count()));
  for (std::size_t h = 0; h < houses; ++h)
    if (blackout_frames_[h] > 0) blackout_frames_[h] = std::max(0, blackout_frames_[h] - frames);
}

void World::grant_stolen_tech(int house, std::uint8_t bits) {
  if (house < 0 || bits == 0) return;
  const std::size_t h = static_cast<std::size_t>(house);
  if (w5_.stolen_tech.size() <= h) w5_.stolen_tech.resize(h + 1, 0);
  w5_.stolen_tech[h] = static_cast<std::uint8_t>(w5_.stolen_tech[h] | bits);
}

std::uint8_t World::stolen_tech_bits(int house) const {
  if (house < 0 || static_cast<std::size_t>(house) >= w5_.stolen_tech.size()) return 0;
  return w5_.stolen_tech[static_cast<std::size_t>(house)];
}

void World::apply_stolen_tech_gate(std::vector<UnitTypeDef>& units, int house) const {
  const std::uint8_t have = stolen_tech_bits(house);
  for (UnitTypeDef& u : units) {
    if (u.stolen_tech_bits == 0) continue;
    u.tech_level = (u.stolen_tech_bits & have) == u.stolen_tech_bits ? u.base_tech_level : 0;
  }
}

}  // namespace qv7engine

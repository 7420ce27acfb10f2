#include "engine/save/setup_agreement.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace qv7engine::save {

namespace {

// The set-up page and the lobby offer far less; beyond these a record is damaged or hostile
// (the start force is placed unit by unit while the match is built).
constexpr double kSetupMaxCredits = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSetupMaxUnitCount = 1000;
// A team shares its numbers with the houses (a house without a team is a team of its own), and
// a set-up holds at most 64 slots.
constexpr std::int32_t kSetupMaxTeam = 63;
// The difficulty picks entries of three-entry tables; the speeds are the seven of the speed table.
constexpr std::int32_t kSetupMaxDifficulty = 2;
constexpr std::int32_t kSetupMaxSpeed = 6;

std::string setup_out_of(const std::string& what, double value, std::int64_t lo, std::int64_t hi) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return what + " " + text + ", not " + std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

std::string setup_range_fault(const SkirmishConfig& cfg) {
  for (std::size_t i = 0; i < cfg.slots.size(); ++i) {
    const SkirmishSlot& s = cfg.slots[i];
    const std::string slot = "slot " + std::to_string(i);
    if (s.difficulty < 0 || s.difficulty > kSetupMaxDifficulty)
      return setup_out_of(slot + " difficulty", s.difficulty, 0, kSetupMaxDifficulty);
    if (s.team < -1 || s.team > kSetupMaxTeam) return setup_out_of(slot + " team", s.team, -1, kSetupMaxTeam);
  }
  if (!std::isfinite(cfg.credits) || cfg.credits < 0 || cfg.credits > kSetupMaxCredits)
    return setup_out_of("credits", cfg.credits, 0, static_cast<std::int64_t>(kSetupMaxCredits));
  if (cfg.unit_count < 0 || cfg.unit_count > kSetupMaxUnitCount)
    return setup_out_of("unit count", cfg.unit_count, 0, kSetupMaxUnitCount);
  if (cfg.game_speed < -1 || cfg.game_speed > kSetupMaxSpeed)
    return setup_out_of("game speed", cfg.game_speed, -1, kSetupMaxSpeed);
  if (cfg.campaign_difficulty < 0 || cfg.campaign_difficulty > kSetupMaxDifficulty)
    return setup_out_of("campaign difficulty", cfg.campaign_difficulty, 0, kSetupMaxDifficulty);
  return {};
}

std::string setup_world_fault(const SkirmishConfig& cfg, const World& w) {
  std::string fault = setup_range_fault(cfg);
  if (!fault.empty()) return fault;
  // House i of the World is slot i; a World may hold more houses than slots, never fewer.
  if (cfg.slots.size() > static_cast<std::size_t>(w.house_count()))
    return std::to_string(cfg.slots.size()) + " slots against " + std::to_string(w.house_count()) + " houses";
  return {};
}

}  // namespace qv7engine::save

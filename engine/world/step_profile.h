// Where the time of a logic frame goes. A benchmark or a developer attaches a profile to a
// World; each part of the frame then adds its wall time to it. Measuring changes nothing the
// frame computes, and a World without a profile reads no clock.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace qv7engine {

// The main parts of a frame, in the order the frame runs them. Re-planning is measured inside
// movement and counted in both.
enum class StepPart : std::uint8_t {
  movement,
  replanning,
  sight,
  specials,
  structures,
  combat,
  missions,
  houses,
  count
};

inline constexpr const char* kStepPartNames[] = {"movement",   "replanning", "sight",
                                                 "specials",   "structures", "combat",
                                                 "missions",   "houses"};

struct StepProfile {
  std::array<std::int64_t, static_cast<std::size_t>(StepPart::count)> ns{};
  std::int64_t& operator[](StepPart p) { return ns[static_cast<std::size_t>(p)]; }
};

// Adds the time from its construction to the end of its scope to one part of the profile,
// when there is one.
class StepPartTimer {
 public:
  StepPartTimer(StepProfile* profile, StepPart part) : profile_(profile), part_(part) {
    if (profile_ != nullptr) start_ = std::chrono::steady_clock::now();
  }
  ~StepPartTimer() {
    if (profile_ == nullptr) return;
    (*profile_)[part_] += std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now() - start_)
                              .count();
  }
  StepPartTimer(const StepPartTimer&) = delete;
  StepPartTimer& operator=(const StepPartTimer&) = delete;

 private:
  StepProfile* profile_;
  StepPart part_;
  std::chrono::steady_clock::time_point start_{};
};

// The World's handle on a profile. It is no part of the match: two Worlds compare equal
// whatever profiles they carry, and a copy of a World measures into the same profile.
struct StepProfileLink {
  StepProfile* profile = nullptr;
  friend bool operator==(const StepProfileLink&, const StepProfileLink&) { return true; }
};

}  // namespace qv7engine

#pragma once
// The performance overlay (--fps or QV7_PERF): a strip of bars, one per recent frame, as tall as
// the frame took (a line marks the 16.7 ms frame budget), and a log line every second.
#include <SDL.h>

#include <array>
#include <cstdint>

namespace qv7engine {

extern bool g_perf_overlay;
// Logic frames the running match has stepped, over the whole run; the once-a-second line shows
// how many fell into that second.
extern std::uint64_t g_perf_logic_ticks;

class PerfOverlay {
 public:
  static constexpr int kFrames = 120;
  // Notes the time a whole frame took.
  void record(double frame_ms, uint32_t now_ms);
  void draw(SDL_Renderer* r) const;
  double last_ms() const { return ms_[(pos_ + kFrames - 1) % kFrames]; }

 private:
  std::array<double, kFrames> ms_{};
  int pos_ = 0;
  uint32_t second_start_ms_ = 0;
  int second_frames_ = 0;
  double second_worst_ms_ = 0;
  std::uint64_t second_logic_start_ = 0;
};

}  // namespace qv7engine

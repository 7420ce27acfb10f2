/*
 * Keeps the last 120 frame times in a ring and draws them as bars, while separate running totals
 * feed a log line about once a second. record() is meant to run once per frame; draw() only reads
 * the ring.
 */
#include "app/perf_overlay.h"

#include <algorithm>

namespace qv7engine {

bool g_perf_overlay = false;
std::uint64_t g_perf_logic_ticks = 0;

namespace {

constexpr int kLeft = 8, kTop = 8, kHeight = 64;
constexpr double kPixelsPerMs = 2.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

}  // namespace

void PerfOverlay::record(double frame_ms, uint32_t now_ms) {
  ms_[pos_] = frame_ms;
  pos_ = (pos_ + 1) % kFrames;
  ++second_frames_;
  second_worst_ms_ = std::max(second_worst_ms_, frame_ms);
  // The unsigned difference stays right when the millisecond clock wraps. A start of 0 means no
  // window has been opened yet, so the first pass opens one without logging its partial totals.
  if (now_ms - second_start_ms_ >= 1000) {
    if (second_start_ms_ != 0)
      SDL_Log("[perf] %d fps, worst frame %.1f ms, %llu logic frames", second_frames_, second_worst_ms_,
              static_cast<unsigned long long>(g_perf_logic_ticks - second_logic_start_));
    second_start_ms_ = now_ms;
    second_logic_start_ = g_perf_logic_ticks;
    second_frames_ = 0;
    second_worst_ms_ = 0;
  }
}

void PerfOverlay::draw(SDL_Renderer* r) const {
  SDL_Rect back{kLeft, kTop, kFrames * 2, kHeight};
  SDL_SetRenderDrawColor(r, 0, 0, 0, 160);
  SDL_RenderFillRect(r, &back);
  for (int i = 0; i < kFrames; ++i) {
    // pos_ is the slot written next and so the oldest one; starting there puts the newest frame at
    // the right edge.
    double ms = ms_[(pos_ + i) % kFrames];
    // A 20 ms frame gives 40 pixels; from 32 ms on the bar is cut at 64.
    int h = std::min(kHeight, static_cast<int>(ms * kPixelsPerMs));
    if (ms > kBudgetMs + 1.0) SDL_SetRenderDrawColor(r, 255, 64, 64, 255);
    else SDL_SetRenderDrawColor(r, 64, 255, 64, 255);
    SDL_Rect bar{kLeft + i * 2, kTop + kHeight - h, 2, h};
    SDL_RenderFillRect(r, &bar);
  }
  int budget_y = kTop + kHeight - static_cast<int>(kBudgetMs * kPixelsPerMs);
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  SDL_RenderDrawLine(r, kLeft, budget_y, kLeft + kFrames * 2 - 1, budget_y);
}

}  // namespace qv7engine

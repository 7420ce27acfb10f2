/*
 * Turns an environment variable into a single delayed SDL_QUIT event, which reaches the program
 * through the normal event queue. The text is parsed strictly first, and a timer is started only
 * for a valid number.
 */
#include "app/quit_after_load.h"

#include <SDL.h>

#include <cstdlib>

namespace qv7engine {

namespace {

constexpr size_t kMaxQuitDigits = 9;

Uint32 post_quit(Uint32 /*interval*/, void* /*param*/) {
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  return 0;  // once
}

}  // namespace

std::optional<uint32_t> quit_after_load_ms(const char* value) {
  if (!value || !*value) return std::nullopt;
  uint32_t ms = 0;
  size_t digits = 0;
  for (const char* p = value; *p; ++p, ++digits) {
    // The tenth digit is refused, so the largest value, 999999999, fits in 32 bits.
    if (*p < '0' || *p > '9' || digits == kMaxQuitDigits) return std::nullopt;
    ms = ms * 10 + static_cast<uint32_t>(*p - '0');
  }
  return ms;
}

bool arm_quit_after_load() {
  static bool armed = false;
  const char* raw = std::getenv(kQuitAfterLoadVar);
  if (armed || !raw) return false;
  const std::optional<uint32_t> ms = quit_after_load_ms(raw);
  if (!ms) {
    SDL_Log("[load] %s ignored: not a number of milliseconds: %s", kQuitAfterLoadVar, raw);
    return false;
  }
  // Set before the timer is tried, so a failed start is not retried, while a rejected value leaves
  // it clear.
  armed = true;
  if (SDL_InitSubSystem(SDL_INIT_TIMER) != 0 || SDL_AddTimer(*ms > 0 ? *ms : 1, post_quit, nullptr) == 0) {
    SDL_Log("[load] %s: no timer: %s", kQuitAfterLoadVar, SDL_GetError());
    return false;
  }
  SDL_Log("[load] quitting in %u ms (%s)", static_cast<unsigned>(*ms), kQuitAfterLoadVar);
  return true;
}

}  // namespace qv7engine

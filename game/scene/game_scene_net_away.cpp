// A network player who puts the program in the background is away, not gone: the peers are
// told how long to wait, and coming back restarts the wait clock. An absence longer than the
// others were willing to wait ends the match for the one who left.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "game/scene/game_scene.h"
#include "net/lockstep.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// The absence announced to the peers when the program goes to the background.
constexpr std::uint32_t kAwaySeconds = 90;
// After coming back from a touch session, mouse events that the system replays do not move
// the pointer for this long.
constexpr std::uint64_t kMouseGraceMs = 1500;
// The network's time unit, in milliseconds.
constexpr std::uint64_t kNetTickMs = 16;
// The give-up limit is measured from the last frame the peers saw; the absence allowed adds
// this many network time units to it.
constexpr std::uint64_t kAwayAllowanceTicks = 6250;

}  // namespace

bool GameScene::net_lifecycle(const InputEvent& ev) {
  if (ev.kind == kEvBackground) {
    if (away_) return true;
    away_ = true;
    away_since_ms_ = net_->now_ms();
    away_touch_ = !pointer_known_;
    away_camera_ = camera_;
    net_->game->send_away(false, kAwaySeconds);
    SDL_Log("[lifecycle] background in a network game: AWAY sent (%u s)", kAwaySeconds);
    pres_log(0, "net sent away");
    return true;
  }
  if (ev.kind == kEvForeground) {
    if (away_) net_come_back();
    return true;
  }
  return ev.kind == kEvLowMemory || ev.kind == kEvRenderReset;
}

void GameScene::net_come_back() {
  away_ = false;
  const std::uint64_t now = net_->now_ms();
  const std::uint64_t away = now - away_since_ms_;
  qv7::net::NetGame& game = *net_->game;
  game.send_away(true, 0);
  SDL_Log("[lifecycle] foreground in a network game: BACK sent (away %llu ms)", static_cast<unsigned long long>(away));
  pres_log(0, "net sent back");

  const qv7::net::WaitTimeouts limits = qv7::net::wait_timeouts(game.mode());
  game.session().hold_wait();
  hold_until_ms_ = now + kNetTickMs * std::uint64_t(limits.slow_floor);
  const std::uint64_t allowed = kNetTickMs * (std::uint64_t(limits.give_up) + kAwayAllowanceTicks);
  if (away > allowed && !net_ended_ && game.connected_players() > 1) {
    net_ended_ = true;
    net_end_title_ = "Removed from the game";
    net_end_text_ = "You were away for " + std::to_string(away / 1000) + " s; the other players waited " +
                    std::to_string(allowed / 1000) + " s and continued without you.";
    std::fprintf(stderr, "[net] away %llu ms > %llu ms: removed\n", static_cast<unsigned long long>(away),
                 static_cast<unsigned long long>(allowed));
    pres_log(0, "net end away-too-long");
  }
  if (away_touch_) {
    pointer_known_ = false;
    mouse_grace_until_ms_ = now + kMouseGraceMs;
  }
  camera_ = away_camera_;
}

}  // namespace qv7engine

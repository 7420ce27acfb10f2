// The end of a windowed replay: the last recorded frame holds, a notice says that the replay
// has ended, and a key or a click leaves, as closing the window does.
#include <SDL.h>

#include <algorithm>

#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "render/hud_text.h"

namespace qv7engine {

namespace {

constexpr const char* kReplayEndTitle = "THE REPLAY HAS ENDED";
constexpr const char* kReplayEndHint = "Press a key or click to leave";
// What a play script reads: both lines of the notice.
constexpr const char* kReplayEndNotice = "The replay has ended. Press a key or click to leave.";
constexpr int kReplayEndPanelW = 360;
constexpr int kReplayEndPanelH = 64;

// The notice's panel in a view `view_w` wide and `view_h` high: centred, a third down.
SDL_Rect replay_end_panel(int view_w, int view_h) {
  const int w = std::min(kReplayEndPanelW, view_w);
  return SDL_Rect{view_w / 2 - w / 2, view_h / 3, w, kReplayEndPanelH};
}

}  // namespace

void GameScene::set_replay_end(std::uint32_t frame) {
  replay_end_known_ = true;
  replay_end_frame_ = frame;
}

bool GameScene::replay_at_end() {
  if (!replaying_ || !replay_end_known_ || logic_frame_ < replay_end_frame_) return false;
  if (!replay_ended_) {
    replay_ended_ = true;
    SDL_Log("[replay] ended at tick %u: press a key or click to leave", logic_frame_);
  }
  return true;
}

bool GameScene::replay_end_handle(const InputEvent& ev) {
  if (!replay_ended_ || (ev.kind != kEvKey && ev.kind != kEvMouseDown)) return false;
  quit_ = true;
  return true;
}

void GameScene::draw_replay_end_notice(SDL_Renderer* r, TextureCache& cache) const {
  if (!replay_ended_) return;
  const SDL_Rect panel = replay_end_panel(view_w_ > 0 ? view_w_ : kWinW, kWinH);
  const int cx = panel.x + panel.w / 2;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, kHudBackdrop.r, kHudBackdrop.g, kHudBackdrop.b, kHudBackdrop.a);
  SDL_RenderFillRect(r, &panel);
  const SDL_Color c = hud_ui_color();
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_RenderDrawRect(r, &panel);
  hud_text(r, cache, kReplayEndTitle, cx, panel.y + 14, c, kHudAlignCentre, false, 1.0);
  hud_text(r, cache, kReplayEndHint, cx, panel.y + 38, c, kHudAlignCentre, false, 1.0);
}

void GameScene::replay_end_probe(qv7play::Probe& probe) const {
  probe.nums["replay_ended"] = replay_ended_ ? 1 : 0;
  if (!replay_ended_) return;
  probe.texts["notice"] = kReplayEndNotice;
  const SDL_Rect panel = replay_end_panel(view_w_ > 0 ? view_w_ : kWinW, kWinH);
  probe.targets["replay:notice"] = {panel.x, panel.y, panel.w, panel.h};
}

}  // namespace qv7engine

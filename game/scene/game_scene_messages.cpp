// The scene's timed messages: posting, ageing on the HUD clock, the low-power notice, the
// campaign's texts, and their pass of the frame.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/texture_cache.h"
#include "engine/world/production.h"
#include "game/campaign/camp_text.h"
#include "game/scene/game_scene.h"
#include "render/hud_font.h"
#include "render/hud_text.h"

namespace qv7engine {

namespace {

// A resumed game does not show again the campaign texts raised this many frames before it.
constexpr std::int32_t kCampMsgReplayFrames = 300;

int game_scene_messages_line_height() {
  return g_hud_font != nullptr ? g_hud_font->line_height() - kHudSkipRows : kHudFallbackPitch;
}

}  // namespace

void GameScene::post_message(std::string text, double seconds, SDL_Color colour) {
  const double duration =
      hud_message_duration(seconds, rules_.general_double("MessageDelay", kHudDefaultMessageDelay));
  hud_message_post(messages_, std::move(text), hud_clock_, duration, colour);
}

void GameScene::messages_tick(double dt) {
  hud_clock_ += dt;
  hud_message_expire(messages_, hud_clock_);
  const PowerTotals power = power_totals(world_.buildings(), world_.building_types(), local_house_);
  const bool low = power.output < power.drain;
  if (low && !low_power_shown_) post_message(camp::csf_text(install_dir_, "TXT_LOW_POWER"));
  low_power_shown_ = low;
  if (campaign_) post_campaign_texts();
}

// The runtime's new texts, wrapped to the view; on the scene's first tick the old ones of a
// resumed game are skipped.
void GameScene::post_campaign_texts() {
  const std::vector<CampaignRuntime::Objective>& list = campaign_->objectives_;
  if (list.size() < camp_msg_cursor_) camp_msg_cursor_ = 0;
  const int limit = hud_wrap_limit(view_w_, hud_touch_scale());
  for (std::size_t i = camp_msg_cursor_; i < list.size(); ++i) {
    if (!camp_msg_started_ && list[i].frame < campaign_->frame_ - kCampMsgReplayFrames) continue;
    post_message(hud_wrap_words(list[i].text, limit));
  }
  camp_msg_cursor_ = list.size();
  camp_msg_started_ = true;
}

void GameScene::draw_messages(SDL_Renderer* r, TextureCache& cache) const {
  const double s = hud_touch_scale() ? 1.5 : 1.0;
  const int line_height = game_scene_messages_line_height();
  int y = 8;
  for (const HudMsg& m : messages_) {
    if (m.expiry <= hud_clock_) continue;
    const bool own = m.colour.r != 0 || m.colour.g != 0 || m.colour.b != 0 || m.colour.a != 0;
    hud_text(r, cache, m.text, 8, y, own ? m.colour : hud_ui_color(), kHudAlignLeft, false, s);
    const int breaks = static_cast<int>(std::count(m.text.begin(), m.text.end(), '\n'));
    y += static_cast<int>(std::trunc((breaks * line_height + 13) * s)) + 4;
  }
}

}  // namespace qv7engine

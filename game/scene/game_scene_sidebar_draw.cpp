// The sidebar's production state on screen: which tabs have entries and which flash, the queue
// the strip shows, the count and state labels over the cameos and the cameo pop-up menu.
#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "app/block_font.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "render/hud_text.h"
#include "render/sidebar_inputs.h"

namespace qv7engine {

namespace {

QueueCat sidebar_draw_cat(int c) { return static_cast<QueueCat>(c); }

}  // namespace

// Per frame before the sidebar is drawn: a tab has entries when its list is not empty; the two
// building tabs flash while their structure waits to be placed.
void GameScene::sidebar_publish_tabs() {
  for (int t = 0; t < 4; ++t) g_tab_has[static_cast<std::size_t>(t)] = tab_buildable(t).empty() ? 0 : 1;
  const ProductionQueues& queues = local_queues();
  g_tab_flash[0] = queues[QueueCat::Structure].ready ? 1 : 0;
  g_tab_flash[1] = queues[QueueCat::Defense].ready ? 1 : 0;
}

// The queue the strip of the current tab shows: the vehicle tab shows the first of vehicles,
// ships and aircraft that has something in production.
int GameScene::sidebar_category() const {
  if (current_tab_ <= 0) return 0;
  if (current_tab_ <= 2) return current_tab_;
  const ProductionQueues& queues = local_queues();
  for (int c = 3; c <= 5; ++c)
    if (queues[sidebar_draw_cat(c)].busy()) return c;
  return 3;
}

// Unit categories whose every factory is lost show their strip as unavailable.
bool GameScene::sidebar_factory_available(int category) const {
  const std::vector<int>* factories = category == 2   ? &infantry_factories_
                                      : category == 3 ? &war_factories_
                                      : category == 4 ? &naval_factories_
                                      : category == 5 ? &air_factories_
                                                      : nullptr;
  if (factories == nullptr) return true;
  return !world_.factory_category_lost(std::vector<std::int32_t>(factories->begin(), factories->end()), local_house_);
}

// Over each cameo: how many are queued, and "Ready" or "On Hold" on the item in production.
void GameScene::draw_cameo_labels(SDL_Renderer* r, TextureCache& cache) {
  const ProductionQueues& queues = local_queues();
  for (const CameoSlot& slot : sidebar_layout_.slots) {
    const int i = slot.item;
    if (i < 0) continue;
    int c = current_tab_ < 2 ? (current_tab_ < 0 ? 0 : current_tab_) : 2;
    if (current_tab_ >= 2 && static_cast<std::size_t>(i) < player_roster_.types.size())
      c = static_cast<int>(unit_production_queue(player_roster_.types[static_cast<std::size_t>(i)]));
    const QueueCat cat = sidebar_draw_cat(c);
    const int count = world_.econ_queued_count(local_house_, cat, i);
    const bool current = queues[cat].item == i;
    std::string state;
    if (current) state = queues[cat].ready ? g_txt_ready : world_.econ_held(local_house_, cat) ? g_txt_hold : "";
    const int x = slot.rect.x, y = slot.rect.y;
    if (count >= 2 || (count >= 1 && !current)) {
      hud_text(r, cache, std::to_string(count), x + 60, y + 1, hud_ui_color(), kHudAlignRight, true, 1.0);
      if (!state.empty()) hud_text(r, cache, state, x + 2, y + 1, hud_ui_color(), kHudAlignLeft, true, 1.0);
    } else if (!state.empty()) {
      hud_text(r, cache, state, x + 30, y + 1, hud_ui_color(), kHudAlignCentre, true, 1.0);
    }
  }
}

void GameScene::draw_cameo_menu(SDL_Renderer* r) {
  const std::vector<CameoMenuBtn> buttons = cameo_menu_buttons();
  if (buttons.empty()) return;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (const CameoMenuBtn& b : buttons) {
    const SDL_Rect rect{b.rect.x, b.rect.y, b.rect.w, b.rect.h};
    const bool pause = b.id == kCameoMenuPause || b.id == kCameoMenuResume;
    SDL_SetRenderDrawColor(r, pause ? 30 : 120, 30, 28, 224);
    SDL_RenderFillRect(r, &rect);
    SDL_SetRenderDrawColor(r, 230, 190, 60, 240);
    SDL_RenderDrawRect(r, &rect);
    const int len = static_cast<int>(b.label.size());
    draw_text(r, b.label, b.rect.x + (b.rect.w - 12 * len + 2) / 2, b.rect.y + (b.rect.h - 14) / 2, 2, 240, 230, 210);
  }
}

}  // namespace qv7engine

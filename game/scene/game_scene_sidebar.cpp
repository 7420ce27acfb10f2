// The sidebar's side of production: which items each tab offers, the current tab and the strip's
// scroll row, and the cameo clicks and pop-up menu that become production orders of the local
// player with their EVA feedback.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <exception>
#include <string>

#include "engine/world/building_lookup.h"
#include "engine/world/production.h"
#include "game/assets/building_roster.h"
#include "game/campaign/camp_files.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

constexpr int kSidebarDefaultTechLimit = 10;
constexpr int kCameoMenuBtnW = 84;
constexpr int kCameoMenuBtnH = 44;
constexpr int kCameoMenuBtnStep = 46;
constexpr int kCameoMenuBtnLeft = 90;
constexpr int kStripPanRow = 48;  // pixels of a finger's drag per row of the strip

std::string sidebar_upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// What the local house's queue reads: idle, not ready and not held without an economy record.
struct SidebarQueueState {
  int current = -1;
  bool ready = false;
  bool held = false;
};

SidebarQueueState sidebar_queue_state(const World& world, int house, QueueCat queue) {
  SidebarQueueState s;
  const HouseEcon* e = world.econ(house);
  if (e == nullptr) return s;
  s.current = e->queues[queue].item;
  s.ready = e->queues[queue].ready;
  s.held = world.econ_held(house, queue);
  return s;
}

}  // namespace

// ---- Buildable lists -------------------------------------------------------------------------

// Outside a campaign the set-up's tech level; in one, the campaign player's, read once from the
// mission map (10 when the map or its player says nothing).
int GameScene::sidebar_tech_limit() const {
  if (config_.campaign_map.empty()) return config_.tech_level;
  if (campaign_tech_level_ >= 0) return campaign_tech_level_;
  int limit = kSidebarDefaultTechLimit;
  try {
    const qv7assets::Ini map = camp::load_map_ini(install_dir_, config_.campaign_map);
    const std::string player = map.get("Basic", "Player", "");
    if (!player.empty()) limit = map.get_int(player, "TechLevel", kSidebarDefaultTechLimit);
  } catch (const std::exception&) {
    limit = kSidebarDefaultTechLimit;
  }
  campaign_tech_level_ = limit;
  return limit;
}

std::vector<int> GameScene::tab_buildable(int tab) const {
  if (rp_active_) return rp_tab_buildable(tab);
  const bool vuv = !config_.campaign_map.empty() && sidebar_upper(config_.campaign_side) == "VUV";
  const int limit = sidebar_tech_limit();
  std::vector<int> out;
  if (tab <= 1) {
    for (const int i : building_buildable_tab(building_assets_, tab == 1, vuv ? "NA" : "GA"))
      if (building_assets_.types[static_cast<std::size_t>(i)].tech_level <= limit) out.push_back(i);
    return out;
  }
  for (std::size_t i = 0; i < player_roster_.types.size(); ++i) {
    const UnitTypeDef& u = player_roster_.types[i];
    if ((u.kind == kUnitKindVehicle) == (tab == 3) && u.tech_level <= limit) out.push_back(static_cast<int>(i));
  }
  return out;
}

// A roster entry on a real-play unit tab: in production, or allowed by its level, its
// prerequisites and its build limit.
bool GameScene::sidebar_lists_unit(const UnitTypeDef& u, int index, int tab) const {
  const QueueCat queue = unit_production_queue(u);
  if ((queue == QueueCat::Infantry) != (tab == 2)) return false;
  if (sidebar_queue_state(world_, local_house_, queue).current == index) return true;
  if (u.tech_level <= 0) return false;
  if (!prerequisites_met(u.prerequisites, world_.buildings(), building_assets_.types, local_house_,
                         building_assets_.prereq_groups))
    return false;
  const std::size_t i = static_cast<std::size_t>(index);
  const int limit = i < rp_build_limits_.size() ? rp_build_limits_[i] : 0;
  if (limit <= 0) return true;
  int live = 0;
  for (const Unit& unit : world_.units())
    if (unit.house == local_house_ && unit.alive_not_dying() && unit.type_name == u.name) ++live;
  return live < limit;
}

std::vector<int> GameScene::rp_tab_buildable(int tab) const {
  std::vector<int> out;
  if (tab <= 1) {
    const QueueCat queue = tab == 1 ? QueueCat::Defense : QueueCat::Structure;
    const int current = sidebar_queue_state(world_, local_house_, queue).current;
    const OwnedTypes owned(world_.buildings(), building_assets_.types, local_house_);
    for (std::size_t i = 0; i < building_assets_.types.size(); ++i) {
      const BuildingTypeDef& t = building_assets_.types[i];
      const bool art = i < building_assets_.art.size() && building_assets_.art[i].has_main;
      const bool allowed = i < rp_buildable_.size() && rp_buildable_[i] != 0;
      const bool defense = i < building_assets_.combat.size() && building_assets_.combat[i] != 0;
      if (!art || t.cameo.empty() || !allowed || defense != (tab == 1)) continue;
      if (current == static_cast<int>(i) ||
          owned.prerequisites_met(t.prerequisites, building_assets_.prereq_groups))
        out.push_back(static_cast<int>(i));
    }
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
      return building_assets_.types[static_cast<std::size_t>(a)].tech_level <
             building_assets_.types[static_cast<std::size_t>(b)].tech_level;
    });
    return out;
  }
  for (std::size_t i = 0; i < player_roster_.types.size(); ++i)
    if (sidebar_lists_unit(player_roster_.types[i], static_cast<int>(i), tab)) out.push_back(static_cast<int>(i));
  return out;
}

// After every logic frame: the open tab follows what the player may build now.
void GameScene::sidebar_refresh_rp_tab() {
  if (!rp_active_) return;
  std::vector<int> items = rp_tab_buildable(current_tab_);
  if (items == tab_items_) return;
  tab_items_ = std::move(items);
  sidebar_layout_ = SidebarLayout::compute(kWinW, kWinH, tab_items_, sidebar_layout_.scroll);
}

// ---- Tabs and the strip ------------------------------------------------------------------------

void GameScene::switch_tab(int tab) {
  current_tab_ = tab;
  tab_items_ = tab_buildable(tab);
  sidebar_layout_ = SidebarLayout::compute(kWinW, kWinH, tab_items_, 0);
}

int GameScene::strip_scroll(int rows) {
  const int total = (static_cast<int>(tab_items_.size()) + 1) / 2;
  const int visible = sidebar_layout_.rows;
  const int current = sidebar_layout_.scroll;
  int target = 0;
  if (total > visible) {
    const int last = total - visible;
    const int wanted = current + rows;
    if ((wanted > last && current == last) || (wanted <= 0 && current == 0)) return current;
    target = std::clamp(wanted, 0, last);
  } else if (current == 0) {
    return current;
  }
  sidebar_layout_ = SidebarLayout::compute(kWinW, kWinH, tab_items_, target);
  return sidebar_layout_.scroll;
}

// ---- Cameo clicks ------------------------------------------------------------------------------

void GameScene::interface_eva(const std::string& name) {
  interface_voice_ = name;
  gf_eva(name);
}

void GameScene::cameo_click(int item, bool right, bool shift) {
  if (current_tab_ > 1) {
    const std::size_t i = static_cast<std::size_t>(item);
    const QueueCat queue =
        item >= 0 && i < player_roster_.types.size() ? unit_production_queue(player_roster_.types[i]) : QueueCat::Infantry;
    const SidebarQueueState q = sidebar_queue_state(world_, local_house_, queue);
    if (!right) {
      issue_type_event(EventType::Produce, false, item);
    } else if (shift) {
      interface_eva("EVA_Canceled");
      issue_type_event(EventType::AbandonAll, false, item);
    } else if (q.current == item && !q.held && !q.ready) {
      interface_eva("EVA_OnHold");
      issue_type_event(EventType::Suspend, false, item);
    } else {
      interface_eva("EVA_Canceled");
      issue_type_event(EventType::Abandon, false, item);
    }
    return;
  }
  const QueueCat queue = current_tab_ == 1 ? QueueCat::Defense : QueueCat::Structure;
  const SidebarQueueState q = sidebar_queue_state(world_, local_house_, queue);
  if (!right) {
    if (q.current >= 0 && q.current == item) {
      if (q.ready) {
        if (static_cast<std::size_t>(item) >= building_assets_.types.size()) return;
        const BuildingTypeDef& t = building_assets_.types[static_cast<std::size_t>(item)];
        place_category_ = current_tab_ == 1 ? 1 : 0;
        input_.begin_placement(item, t.foundation_w, t.foundation_h);
      } else if (q.held) {
        issue_type_event(EventType::Produce, true, item);
      }
    } else if (q.current >= 0) {
      interface_eva("EVA_UnableToComply");
    } else {
      issue_type_event(EventType::Produce, true, item);
    }
    return;
  }
  if (q.current < 0 || q.current != item) return;
  if (q.held || q.ready) {
    interface_eva("EVA_Canceled");
    issue_type_event(EventType::Abandon, true, item);
  } else {
    interface_eva("EVA_OnHold");
    issue_type_event(EventType::Suspend, true, item);
  }
}

// ---- The cameo pop-up menu -------------------------------------------------------------------

void GameScene::cameo_menu_open(int item, const SbRect& cameo) {
  cameo_menu_item_ = item;
  cameo_menu_tab_ = current_tab_;
  cameo_menu_rect_ = cameo;
  if (cameo_menu_buttons().empty()) cameo_menu_item_ = -1;
}

int GameScene::cameo_menu_top(int buttons, const SbRect& cameo, int win_h) {
  const int centred = cameo.y + cameo.h / 2 - 23 * buttons + 1;
  return std::clamp(centred, 0, std::max(0, win_h - kCameoMenuBtnStep * buttons));
}

std::vector<GameScene::CameoMenuBtn> GameScene::cameo_menu_buttons() const {
  std::vector<CameoMenuBtn> out;
  const int item = cameo_menu_item_;
  if (item < 0 || current_tab_ != cameo_menu_tab_) return out;
  const bool units = current_tab_ > 1;
  QueueCat queue = current_tab_ == 1 ? QueueCat::Defense : QueueCat::Structure;
  if (units) {
    const std::size_t i = static_cast<std::size_t>(item);
    queue = i < player_roster_.types.size() ? unit_production_queue(player_roster_.types[i]) : QueueCat::Infantry;
  }
  const SidebarQueueState q = sidebar_queue_state(world_, local_house_, queue);
  const bool current = q.current == item;
  int count = 1;
  if (units) {
    count = world_.econ_queued_count(local_house_, queue, item);
    if (count == 0 && !current) return out;
  } else if (!current) {
    return out;
  }
  if (current) {
    if (q.held)
      out.push_back({kCameoMenuResume, "RESUME", {}});
    else if (!q.ready)
      out.push_back({kCameoMenuPause, "PAUSE", {}});
  }
  out.push_back({kCameoMenuCancel, "CANCEL", {}});
  if (units && count > 1) out.push_back({kCameoMenuCancelAll, "ALL", {}});

  const int n = static_cast<int>(out.size());
  const int top = cameo_menu_top(n, cameo_menu_rect_, kWinH);
  for (int k = 0; k < n; ++k)
    out[static_cast<std::size_t>(k)].rect = {cameo_menu_rect_.x - kCameoMenuBtnLeft, top + kCameoMenuBtnStep * k,
                                             kCameoMenuBtnW, kCameoMenuBtnH};
  return out;
}

// While the menu is open its buttons take presses and releases; a release performs the button
// and closes the menu, a press elsewhere only closes it.
bool GameScene::cameo_menu_event(const InputEvent& ev) {
  if (cameo_menu_item_ < 0 || (ev.kind != kEvMouseDown && ev.kind != kEvMouseUp)) return false;
  for (const CameoMenuBtn& b : cameo_menu_buttons()) {
    if (!b.rect.contains(ev.x, ev.y)) continue;
    if (ev.kind == kEvMouseUp) {
      const int item = cameo_menu_item_;
      cameo_menu_item_ = -1;
      switch (b.id) {
        case kCameoMenuPause: cameo_click(item, true, false); break;
        case kCameoMenuResume: cameo_click(item, false, false); break;
        case kCameoMenuCancel:
          interface_eva("EVA_Canceled");
          issue_type_event(EventType::Abandon, current_tab_ < 2, item);
          break;
        default: cameo_click(item, true, true); break;
      }
    }
    return true;
  }
  if (ev.kind == kEvMouseDown) cameo_menu_item_ = -1;
  return false;
}

// A finger dragged along the sidebar scrolls the strip a row for every 48 pixels; the radar
// keeps its own drags.
bool GameScene::sidebar_pan(const InputEvent& ev) {
  if (ev.kind != kEvPan || !sidebar_shown_ || !sidebar_layout_.panel.contains(ev.x, ev.y)) return false;
  if (sidebar_layout_.radar.contains(ev.x, ev.y)) {
    radar_pan(ev);
    return true;
  }
  strip_pan_acc_ += ev.dy;
  for (; strip_pan_acc_ < -47; strip_pan_acc_ += kStripPanRow) (void)strip_scroll(1);
  for (; strip_pan_acc_ > 47; strip_pan_acc_ -= kStripPanRow) (void)strip_scroll(-1);
  return true;
}

// ---- Presses inside the sidebar ----------------------------------------------------------------

// The options and diplomacy buttons above the radar are as large as their art (70 by 16 when
// the art gives no size); empty without the art.
SbRect GameScene::sidebar_menu_rect(bool diplomacy) const {
  if (!sidebar_shown_ || !building_assets_.has_opt_diplo) return SbRect{0, 0, 0, 0};
  const SbRect& at = diplomacy ? sidebar_layout_.diplomacy : sidebar_layout_.options;
  const qv7assets::ShpFile& art = diplomacy ? building_assets_.sb_diplomacy : building_assets_.sb_options;
  return SbRect{at.x, at.y, art.width() > 0 ? art.width() : 70, art.height() > 0 ? art.height() : 16};
}

// The buttons work while a mission trigger locks the input, as Escape and F10 do: the player
// can always reach the menu.
bool GameScene::sidebar_menu_button(const InputEvent& ev) {
  if (ev.kind != kEvMouseDown || ev.button != 0) return false;
  if (sidebar_menu_rect(false).contains(ev.x, ev.y)) {
    open_ingame_menu();
    return true;
  }
  if (sidebar_menu_rect(true).contains(ev.x, ev.y)) {
    // A mission has no diplomacy: the button pauses it, where the briefing panel shows.
    if (campaign_)
      user_paused_ = true;
    else
      open_diplomacy();
    return true;
  }
  return false;
}

// A press inside the sidebar never reaches the map. Right: the cameo's cancel or hold (a long
// touch press opens its menu). Left, first match: a superweapon, repair and sell, the strip
// arrows, a tab, a cameo.
void GameScene::sidebar_press(const InputEvent& ev) {
  const SidebarLayout& l = sidebar_layout_;
  const int slot = l.cameo_at(ev.x, ev.y);
  const CameoSlot* cameo = slot >= 0 ? &l.slots[static_cast<std::size_t>(slot)] : nullptr;
  if (cameo != nullptr && cameo->item < 0) cameo = nullptr;
  if (ev.button != 0) {
    if (cameo == nullptr) return;
    if (ev.touch && ev.long_press)
      cameo_menu_open(cameo->item, cameo->rect);
    else
      cameo_click(cameo->item, true, ev.shift);
    return;
  }
  // A touch press snapped onto a menu button.
  if (sidebar_menu_button(ev)) return;
  const std::vector<SuperweaponType> sw = world_.sw_types(local_house_);
  for (std::size_t k = 0; k < sw.size(); ++k) {
    const SbRect button{l.panel.x + 22 + 60 * static_cast<int>(k % 2), l.radar.y + 2 + 48 * static_cast<int>(k / 2),
                        60, 48};
    if (!button.contains(ev.x, ev.y)) continue;
    if (world_.sw_ready(local_house_, sw[k])) w2_arm_sw(sw[k]);
    return;
  }
  if (building_assets_.has_repair_sell) {
    if (l.repair.contains(ev.x, ev.y)) {
      input_.set_repair_mode(-1);
      return;
    }
    if (l.sell.contains(ev.x, ev.y)) {
      input_.set_sell_mode(-1);
      return;
    }
  }
  if (l.scroll_up.contains(ev.x, ev.y)) {
    (void)strip_scroll(-1);
    return;
  }
  if (l.scroll_down.contains(ev.x, ev.y)) {
    (void)strip_scroll(1);
    return;
  }
  if (radar_click(ev)) return;
  const int tab = l.tab_at(ev.x, ev.y);
  if (tab >= 0) {
    if (tab != current_tab_) switch_tab(tab);
    return;
  }
  if (cameo != nullptr) cameo_click(cameo->item, false, ev.shift);
}

}  // namespace qv7engine

// What a play script reads of the sidebar and production: the power of every house, the
// sidebar's tabs, buttons, cameos and touch buttons as click targets, which types each tab
// offers and may start, the six production queues, and the base modes.
#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/world/building_lookup.h"
#include "engine/world/iso_project.h"
#include "engine/world/production.h"
#include "engine/world/superweapon.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// Indexed by queue number in probe_queues, so the order must match that of the queues. Too few
// names would leave null pointers at the end, which must not be turned into strings.
constexpr const char* kSidebarProbeQueues[kQueueCount] = {"structure", "defense", "infantry",
                                                          "vehicle",   "naval",   "aircraft"};
// Houses 16 and up are never listed in the power keys.
constexpr int kSidebarProbePowerHouseEnd = 16;

qv7play::Rect sidebar_probe_rect(const SbRect& r) { return qv7play::Rect{r.x, r.y, r.w, r.h}; }

// A listed index's name: the rules id of a structure type or a roster entry's id; "?" outside
// the table.
template <class Table>
std::string sidebar_probe_name(const Table& table, int index) {
  // The negative test comes first, since a negative index cast to std::size_t would turn into a
  // huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return "?";
  return table[static_cast<std::size_t>(index)].name;
}

}  // namespace

// Writes the local house's totals without an argument, then one set of keys for each numbered
// house that produces or uses power.
void GameScene::probe_power(qv7play::Probe& probe) const {
  const std::vector<BuildingTypeDef>& types = world_.building_types();
  const PowerTotals own = power_totals(world_.buildings(), types, local_house_);
  probe.nums["power_out"] = own.output;
  probe.nums["power_drain"] = own.drain;
  const int slots = static_cast<int>(config_.slots.size());
  // Houses are counted from 1 and end is exclusive: 4 slots list houses 1 to 3, 20 slots are cut
  // to houses 1 to 15, and a match without slots lists houses 1 and 2.
  const int end = slots > 0 ? std::min(slots, kSidebarProbePowerHouseEnd) : 3;
  for (int h = 1; h < end; ++h) {
    const PowerTotals t = power_totals(world_.buildings(), types, h);
    // A house with neither output nor drain gets no keys at all, so a script finds them missing
    // instead of zero.
    if (t.output == 0 && t.drain == 0) continue;
    const std::string arg = "(" + std::to_string(h) + ")";
    probe.nums["power_out" + arg] = t.output;
    probe.nums["power_drain" + arg] = t.drain;
    probe.nums["low_power" + arg] = world_.house_low_power(h) ? 1 : 0;
  }
}

void GameScene::probe_sidebar(qv7play::Probe& probe) const {
  const SidebarLayout& l = sidebar_layout_;
  probe.nums["tab"] = current_tab_;
  probe.nums["sidebar"] = sidebar_shown_ ? 1 : 0;
  for (std::size_t i = 0; i < l.tabs.size(); ++i)
    probe.targets["tab:" + std::to_string(i)] = sidebar_probe_rect(l.tabs[i]);
  // Without the art for these buttons no targets are published for them.
  if (building_assets_.has_repair_sell) {
    probe.targets["repair"] = sidebar_probe_rect(l.repair);
    probe.targets["sell"] = sidebar_probe_rect(l.sell);
  }

  // The superweapon buttons sit over the radar, two a row, where the sidebar draws and hit-tests
  // them.
  const int sw_left = l.panel.x + 22, sw_top = l.radar.y + 2;
  // The plain "sw" target covers the same rectangle as the first button in the loop below.
  if (world_.sw_state(local_house_) != nullptr) probe.targets["sw"] = qv7play::Rect{sw_left, sw_top, 60, 48};
  const std::vector<SuperweaponType> sw = world_.sw_types(local_house_);
  // The remainder picks the column and the quotient the row: button 3 lies at sw_left + 60 and
  // sw_top + 48.
  for (std::size_t i = 0; i < sw.size(); ++i)
    probe.targets[std::string("sw:") + superweapon_type_name(sw[i])] =
        qv7play::Rect{sw_left + 60 * static_cast<int>(i % 2), sw_top + 48 * static_cast<int>(i / 2), 60, 48};

  if (sidebar_shown_ && building_assets_.has_opt_diplo) {
    const qv7assets::ShpFile& art = building_assets_.sb_options;
    // An image without a size falls back to 70 by 16, so the target keeps an area that can be
    // clicked.
    const int w = art.width() > 0 ? art.width() : 70, h = art.height() > 0 ? art.height() : 16;
    probe.targets["options"] = qv7play::Rect{l.options.x, l.options.y, w, h};
  }

  // A slot names the entry it shows, which is the one a click on it takes.
  for (std::size_t i = 0; i < l.slots.size(); ++i) {
    // Tabs 0 and 1 number their items in the building types, tabs 2 and up in the player's roster.
    // Slots whose item lies outside the table share the name "?", and the last of them keeps that
    // target.
    const int item = l.slots[i].item;
    const std::string name = current_tab_ >= 2 ? sidebar_probe_name(player_roster_.types, item)
                                               : sidebar_probe_name(building_assets_.types, item);
    probe.targets["cameo:" + name] = sidebar_probe_rect(l.slots[i].rect);
  }

  if (touch_panel_usable() && !confirm_open_) {
    const std::vector<TouchBtn>& buttons = touch_buttons();
    // A closed panel shows only its first button. The min keeps the count at 0 when there are no
    // buttons.
    const std::size_t shown = touch_panel_open_ ? buttons.size() : std::min<std::size_t>(1, buttons.size());
    const int top = touch_button_top();
    // Buttons run down in columns of eight, 52 pixels apart across and 58 down: button 9 falls in
    // column 1, row 1, at x 56 and y top + 58.
    for (std::size_t i = 0; i < shown; ++i)
      probe.targets[std::string("touch:") + buttons[i].label] =
          qv7play::Rect{4 + 52 * static_cast<int>(i / 8), top + 58 * static_cast<int>(i % 8), 50, 56};
  }

  if (building_assets_.loaded) {
    // The first structure of a type this publication found a pixel for keeps the target.
    std::set<std::string> art_found;
    const std::vector<Building>& buildings = world_.buildings();
    for (std::size_t bi = 0; bi < buildings.size(); ++bi) {
      const Building& b = buildings[bi];
      if (b.house != local_house_ || !building_standing(b)) continue;
      // The type indexes two tables, names and art, so it has to lie inside both.
      if (b.type < 0 || static_cast<std::size_t>(b.type) >= building_assets_.types.size() ||
          static_cast<std::size_t>(b.type) >= building_assets_.art.size())
        continue;
      const qv7assets::ShpFile& art = building_assets_.art[static_cast<std::size_t>(b.type)].main_shp;
      // Frame 0 is read below, so art without frames must be passed over.
      if (art.frame_count() < 1) continue;
      const std::string& type_name = building_assets_.types[static_cast<std::size_t>(b.type)].name;
      if (art_found.count(type_name) != 0) continue;
      // A pixel of the sprite's upper middle that picks this structure, tried outwards from the
      // frame's middle column.
      const ScreenPos v = cell_top_vertex(b.cell_x, b.cell_y, map_level_at(b.cell_x, b.cell_y));
      const qv7assets::ShpFrame& f = art.frames()[0];
      // The image is centred on the cell's top vertex and the row lies a fifth of the way down the
      // frame. With an image 100 high and a frame 50 high at offset 20, that is 50 up, 20 down and
      // 10 down: 20 pixels above the vertex.
      const int y = v.second + camera_.y - art.height() / 2 + f.y + f.height / 5;
      const int x0 = v.first + camera_.x - art.width() / 2 + f.x + f.width / 2;
      for (int k = 0; k < f.width; ++k) {
        // Steps to alternate sides of the middle: k of 0, 1, 2, 3, 4 gives offsets 0, -1, 1, -2,
        // 2.
        const int x = x0 + (k % 2 == 0 ? k / 2 : -(k + 1) / 2);
        // The scene's own hit test must name this very structure, so a pixel that another one
        // covers is passed over. If no pixel in the row fits, the type stays out of art_found and
        // a later structure of it may still supply the target.
        if (input_.building_art_at(x, y) != static_cast<int>(bi)) continue;
        probe.targets["art:" + type_name] = qv7play::Rect{x, y, 1, 1};
        art_found.insert(type_name);
        break;
      }
    }
  }

  // The left edge never goes below 176: a view 800 wide gives 680 + 56 = 736, one 200 wide gives
  // 120 + 56 = 176.
  if (touch_banner_visible())
    probe.targets["touch:cancel"] = qv7play::Rect{std::max(view_w_ - 120, 120) + 56, kWinH - 60, 56, 56};
  for (const CameoMenuBtn& b : cameo_menu_buttons()) probe.targets["cmenu:" + b.label] = sidebar_probe_rect(b.rect);
}

void GameScene::probe_cameos(qv7play::Probe& probe) const {
  const ProductionQueues& queues = local_queues();
  const std::vector<Building>& buildings = world_.buildings();
  const std::vector<BuildingTypeDef>& types = building_assets_.types;
  const std::vector<PrereqGroup>& groups = building_assets_.prereq_groups;
  const std::vector<UnitTypeDef>& roster = player_roster_.types;
  const bool yard = world_.econ_conyard_alive(local_house_);
  std::string tab_ids;
  // Goes through all four tabs, not just the open one, so scripts can ask about a type without
  // switching tabs. A name listed in two tabs keeps the values of the later one.
  for (int tab = 0; tab < 4; ++tab) {
    bool first = true;
    for (const int index : tab_buildable(tab)) {
      const bool valid_unit = index >= 0 && static_cast<std::size_t>(index) < roster.size();
      const std::string name =
          tab >= 2 ? sidebar_probe_name(roster, index) : sidebar_probe_name(types, index);
      const std::string arg = "(" + name + ")";
      probe.nums["cameo" + arg] = 1;
      probe.nums["cameo_tab" + arg] = tab;
      bool can = false;
      // Tabs 0 and 1 hold structures and are tested against the building types; the other tabs are
      // tested against the roster, in the queue each unit belongs to.
      if (tab <= 1) {
        can = can_start(queues[tab == 1 ? QueueCat::Defense : QueueCat::Structure], index, types, buildings,
                        local_house_, groups, yard);
      } else {
        // An index outside the roster must not be used to read it, so the infantry queue stands
        // in.
        const QueueCat cat =
            valid_unit ? unit_production_queue(roster[static_cast<std::size_t>(index)]) : QueueCat::Infantry;
        can = can_start_unit(queues[cat], index, roster, buildings, types, local_house_, groups,
                             sidebar_factory_available(static_cast<int>(cat)));
      }
      probe.nums["can_build" + arg] = can ? 1 : 0;
      // The cameo and can_build keys are already written for every tab; only the list of ids is
      // limited to the open one.
      if (tab != current_tab_) continue;
      // The comma goes before each name but the first, so the text has none at either end.
      if (!first) tab_ids += ",";
      tab_ids += name;
      first = false;
    }
  }
  probe.texts["tab_ids"] = tab_ids;
}

void GameScene::probe_queues(qv7play::Probe& probe) const {
  const HouseEcon* econ = world_.econ(local_house_);
  const ProductionQueues& queues = local_queues();
  // Queues 0 and 1 name their item from the building types, the rest from the roster. The name is
  // written even when empty, so an idle queue can be told by its blank text.
  for (int c = 0; c < kQueueCount; ++c) {
    const ProductionState& q = queues[c];
    const std::string arg = std::string("(") + kSidebarProbeQueues[c] + ")";
    std::string name;
    if (econ != nullptr && q.item >= 0)
      name = c <= 1 ? sidebar_probe_name(building_assets_.types, q.item)
                    : sidebar_probe_name(player_roster_.types, q.item);
    probe.texts["queue" + arg] = name;
    probe.nums["queue_stage" + arg] = q.step;
    probe.nums["queue_ready" + arg] = q.ready ? 1 : 0;
  }
}

void GameScene::probe_base_mode(qv7play::Probe& probe) const {
  const char* mode = "none";
  switch (input_.base_mode_) {
    case Input::BaseMode::repair: mode = "repair"; break;
    case Input::BaseMode::sell: mode = "sell"; break;
    case Input::BaseMode::power: mode = "power"; break;
    default: break;
  }
  probe.texts["base_mode"] = mode;
  int down = 0;
  for (const Building& b : world_.buildings())
    if (b.alive && b.house == local_house_ && b.powered_down) ++down;
  // The 0 is a fixed part of the key: the count is that of the local house, whatever its number.
  probe.nums["powered_down(0)"] = down;
  probe.nums["sw_targeting"] = input_.sw_mode_ ? 1 : 0;
}

}  // namespace qv7engine

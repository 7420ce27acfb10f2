// What a hotkey does during a match: the scene looks the key up in its own table (reloaded when
// the keyboard page saved a new one) and runs the bound command on the mouse model, the camera,
// the sidebar or the command stream.
#include <SDL.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/hotkey_files.h"
#include "engine/input/unit_facts.h"
#include "game/frontend/keyboard_page.h"
#include "game/scene/game_scene.h"
#include "net/global_msg.h"
#include "render/pres_state.h"

namespace qv7engine {

namespace {

// Alive, out of its death sequence and not carried.
bool hotkey_unit_live(const Unit& u) { return u.alive && u.death_clock < 0 && u.carrier < 0; }

// Health band 0 healthy, 1 damaged, 2 badly damaged; veterancy band 0 rookie, 1 veteran, 2 elite.
int hotkey_nav_band(const Unit& u, bool veterancy, double yellow) {
  if (veterancy) {
    const int rank = u.vet.vet_armed ? vet_rank(u.vet.veterancy) : u.rank;
    return rank <= 0 ? 0 : rank == 1 ? 1 : 2;
  }
  const double ratio = u.max_strength < 1 ? 1.0 : static_cast<double>(u.strength) / u.max_strength;
  return ratio > yellow ? 0 : ratio > yellow / 2 ? 1 : 2;
}

// A unit made from a combat profile carries the profile's name and must be marked a combatant
// there; any other armed unit counts unless it harvests.
bool hotkey_combat_unit(const Unit& u) {
  if (u.damage <= 0) return false;
  if (!u.tgt.tgt_type.name.empty()) return u.tgt.tgt_type.selectable_combatant;
  return !u.harvester;
}

}  // namespace

bool GameScene::hotkey(const InputEvent& ev) {
  if (ev.kind != kEvKey || ev.vk == 0) return false;
  if (g_hotkeys_version != hotkeys_version_) {
    hotkeys_ = load_hotkey_table<HotkeyTable>();
    hotkeys_version_ = g_hotkeys_version;
  }
  const HotBinding b = hotkeys_.lookup(ev.vk, ev.shift, ev.ctrl, ev.alt);
  const int n = b.slot;
  switch (b.cmd) {
    case HotCmd::None:
      return false;
    case HotCmd::Options:
      open_ingame_menu();
      break;
    case HotCmd::CenterView:
      input_.center_on_selection();
      break;
    case HotCmd::CenterOnRadarEvent:
      hotkey_radar_event(ev.time);
      break;
    case HotCmd::TeamSelect:
      input_.group_select(n, ev.time);
      break;
    case HotCmd::TeamAddSelect:
      input_.group_add_select(n);
      break;
    case HotCmd::TeamCreate:
      input_.group_create(n);
      break;
    case HotCmd::TeamCenter:
      input_.group_center(n);
      break;
    case HotCmd::ToggleAlliance: {
      int other = -1;
      const int lowest = input_.lowest_selected();
      const std::vector<Unit>& units = world_.units();
      if (lowest >= 0 && static_cast<std::size_t>(lowest) < units.size())
        other = units[static_cast<std::size_t>(lowest)].house;
      if ((lowest < 0 || other < 0) && input_.selected_building_valid())
        other = world_.buildings()[static_cast<std::size_t>(input_.selected_building_)].house;
      if (other >= 0 && other != local_house_) hotkey_alliance(other);
      break;
    }
    case HotCmd::PlaceBeacon:
      hotkey_place_beacon();
      break;
    case HotCmd::AllToCheer:
      hotkey_cheer();
      break;
    case HotCmd::DeployObject:
      deploy_selected();
      break;
    case HotCmd::Follow:
      hotkey_follow();
      break;
    case HotCmd::GuardObject:
      input_.guard_selected();
      break;
    case HotCmd::CenterBase:
      center_base();
      break;
    case HotCmd::ToggleRepair:
      if (building_assets_.has_repair_sell) input_.set_repair_mode(-1);
      break;
    case HotCmd::ToggleSell:
      if (building_assets_.has_repair_sell) input_.set_sell_mode(-1);
      break;
    case HotCmd::PreviousObject:
      cycle_object(-1);
      break;
    case HotCmd::NextObject:
      cycle_object(+1);
      break;
    case HotCmd::CombatantSelect:
      hotkey_combatants();
      break;
    case HotCmd::StopObject:
      input_.stop_selected();
      break;
    case HotCmd::TypeSelect:
      input_.type_select();
      break;
    case HotCmd::ScatterObject:
      input_.scatter_selected();
      break;
    case HotCmd::VeterancyNav:
      hotkey_nav(true);
      break;
    case HotCmd::HealthNav:
      hotkey_nav(false);
      break;
    case HotCmd::Delete:
      hotkey_delete_beacon();
      break;
    case HotCmd::ScreenCapture:
      screenshot_pending_ = true;
      break;
    case HotCmd::StructureTab:
    case HotCmd::DefenseTab:
    case HotCmd::InfantryTab:
    case HotCmd::UnitTab: {
      const int tab = static_cast<int>(b.cmd) - static_cast<int>(HotCmd::StructureTab);
      if (tab != current_tab_) switch_tab(tab);
      break;
    }
    case HotCmd::SidebarUp:
      hotkey_strip_scroll(-1);
      break;
    case HotCmd::SidebarDown:
      hotkey_strip_scroll(+1);
      break;
    case HotCmd::View:
      if (n >= 1 && n <= 4 && view_bookmark_set_[static_cast<std::size_t>(n - 1)])
        camera_ = view_bookmarks_[static_cast<std::size_t>(n - 1)];
      break;
    case HotCmd::SetView:
      if (n >= 1 && n <= 4) {
        view_bookmarks_[static_cast<std::size_t>(n - 1)] = camera_;
        view_bookmark_set_[static_cast<std::size_t>(n - 1)] = true;
      }
      break;
    case HotCmd::PageUser:
    case HotCmd::PlanningMode:
    case HotCmd::Taunt:
      break;  // consumed: nothing to do in this engine
  }
  return true;
}

// Repeated presses within 1.6 s step back through older radar events and wrap to the newest.
void GameScene::hotkey_radar_event(unsigned int now_ms) {
  nav_mode_ = 0;
  const std::vector<Presentation::RadarEv> events = pres_.radar_events_;
  if (events.empty()) return;
  int k = 0;
  if (radar_event_cycle_ >= 0 && now_ms - radar_event_last_ms_ < 1600u) k = radar_event_cycle_ + 1;
  radar_event_last_ms_ = now_ms;
  if (k >= static_cast<int>(events.size())) k = 0;
  radar_event_cycle_ = k;
  const Presentation::RadarEv& e = events[events.size() - 1 - static_cast<std::size_t>(k)];
  input_.center_on_cell(e.x, e.y, 0);
}

// Selects the next band (health or veterancy) that has units, preferring those in view.
void GameScene::hotkey_nav(bool veterancy) {
  const int mode = veterancy ? 2 : 1;
  int band = nav_mode_ == mode ? nav_band_ : -1;
  nav_mode_ = mode;
  const std::vector<Unit>& units = world_.units();
  const double yellow = building_assets_.condition_yellow;
  auto takes_part = [&](const Unit& u) {
    return hotkey_unit_live(u) && world_.can_command(world_.local_house_, u.house);
  };
  for (int tries = 0; tries < 3; ++tries) {
    band = (band + 1) % 3;
    nav_band_ = band;
    bool any = false, any_on_screen = false;
    for (const Unit& u : units) {
      if (!takes_part(u) || hotkey_nav_band(u, veterancy, yellow) != band) continue;
      any = true;
      if (unit_on_screen(u)) any_on_screen = true;
    }
    if (!any) continue;
    input_.selection_.clear();
    for (std::size_t i = 0; i < units.size(); ++i) {
      const Unit& u = units[i];
      if (!takes_part(u) || hotkey_nav_band(u, veterancy, yellow) != band) continue;
      if (!any_on_screen || unit_on_screen(u)) input_.selection_.set(static_cast<int>(i), true);
    }
    return;
  }
}

// A first press takes the combat units in view; a second, with all of those selected, the
// whole map's.
void GameScene::hotkey_combatants() {
  const std::vector<Unit>& units = world_.units();
  if (units.empty()) {
    input_.selection_.clear();
    nav_mode_ = 0;
    return;
  }
  auto combat = [&](const Unit& u) {
    return world_.can_command(world_.local_house_, u.house) && hotkey_unit_live(u) &&
           hotkey_combat_unit(u);
  };
  bool any_on_screen = false, all_selected = true;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!combat(units[i]) || !unit_on_screen(units[i])) continue;
    any_on_screen = true;
    if (!input_.selection_.selected(static_cast<int>(i))) all_selected = false;
  }
  input_.selection_.clear();
  const bool whole_map = any_on_screen && all_selected;
  for (std::size_t i = 0; i < units.size(); ++i)
    if (combat(units[i]) && (whole_map || unit_on_screen(units[i]))) input_.selection_.set(static_cast<int>(i), true);
  nav_mode_ = 0;
}

void GameScene::cycle_object(int step) {
  const std::vector<Unit>& units = world_.units();
  const int count = static_cast<int>(units.size());
  if (count == 0) return;
  const int lowest = input_.lowest_selected();
  int i = lowest >= 0 ? (4 * count + step + lowest) % count : step > 0 ? 0 : count - 1;
  for (int tried = 0; tried < count; ++tried, i = ((i + step) % count + count) % count) {
    const Unit& u = units[static_cast<std::size_t>(i)];
    if (!hotkey_unit_live(u) || !world_.can_command(world_.local_house_, u.house)) continue;
    input_.selection_.only(i);
    input_.center_on_selection();
    return;
  }
}

// The primary construction yard, else the first yard, else the first own building; without
// any, the first own unit that lives.
void GameScene::center_base() {
  const std::vector<Building>& buildings = world_.buildings();
  int pick = -1;
  bool pick_yard = false;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const Building& b = buildings[i];
    if (!b.alive || b.house != local_house_ || b.state == kBuildingDestroyed) continue;
    const bool yard = b.type >= 0 && static_cast<std::size_t>(b.type) < building_assets_.types.size() &&
                      building_assets_.types[static_cast<std::size_t>(b.type)].construction_yard;
    if (yard && b.primary) {
      pick = static_cast<int>(i);
      break;
    }
    if (pick < 0 || (yard && !pick_yard)) {
      pick = static_cast<int>(i);
      pick_yard = yard;
    }
  }
  if (pick >= 0) {
    const Building& b = buildings[static_cast<std::size_t>(pick)];
    input_.center_on_cell(b.cell_x + b.width / 2.0 - 0.5, b.cell_y + b.height / 2.0 - 0.5, 0);
    return;
  }
  for (const Unit& u : world_.units()) {
    if (!hotkey_unit_live(u) || !world_.can_command(world_.local_house_, u.house)) continue;
    input_.center_on_cell(input_unit_x(u), input_unit_y(u), 0);
    return;
  }
}

// One deploy order for the selection and a garrisoned own building; units of other houses go
// along and the World refuses them.
void GameScene::deploy_selected() {
  input_.selection_.prune(world_);
  std::vector<Target> whom;
  if (input_.selected_building_valid()) {
    const Building& b = world_.buildings()[static_cast<std::size_t>(input_.selected_building_)];
    if (b.house == local_house_ && !b.occupants.empty())
      whom.push_back(Target::building(input_.selected_building_));
  }
  int speaker = -1;
  for (const int i : input_.selection_.ids()) {
    whom.push_back(Target::unit(world_, i));
    if (speaker < 0 &&
        world_.can_command(world_.local_house_, world_.units()[static_cast<std::size_t>(i)].house))
      speaker = i;
  }
  if (whom.empty()) return;
  Command c;  // no mission (255); `issue` stamps the house
  c.type = EventType::Deploy;
  c.whom = std::move(whom);
  issue(std::move(c));
  if (speaker < 0 || !presentation_ready()) return;
  const std::string voice = pres_.voices_of(world_.units()[static_cast<std::size_t>(speaker)]).deploy;
  if (!voice.empty()) pres_.queue_voice(speaker, voice, "deploy order");
}

// At most one cheer per 30 presentation ticks.
void GameScene::hotkey_cheer() {
  nav_mode_ = 0;
  if (g_pres_tick < next_cheer_tick_) return;
  next_cheer_tick_ = g_pres_tick + 30;
  Command c;
  c.type = EventType::AllCheer;
  issue(std::move(c));
  if (!presentation_ready()) return;
  pres_.w5_init_once();
  if (!pres_.cheer_sound_.empty()) pres_.audio_.play_scaled(pres_.cheer_sound_, 1.0, "cheer");
}

void GameScene::hotkey_follow() {
  if (follow_unit_ >= 0) {
    follow_unit_ = -1;
    return;
  }
  const int lowest = input_.lowest_selected();
  if (lowest >= 0 && static_cast<std::size_t>(lowest) < world_.units().size()) follow_unit_ = lowest;
}

// The camera stays on the followed unit while it lives; then following ends.
void GameScene::follow_step() {
  if (follow_unit_ < 0) return;
  const std::vector<Unit>& units = world_.units();
  if (static_cast<std::size_t>(follow_unit_) >= units.size() || !hotkey_unit_live(units[static_cast<std::size_t>(follow_unit_)])) {
    follow_unit_ = -1;
    return;
  }
  const Unit& u = units[static_cast<std::size_t>(follow_unit_)];
  input_.center_on_cell(input_unit_x(u), input_unit_y(u), u.height);
}

bool GameScene::unit_on_screen(const Unit& u) const {
  const double x = input_unit_x(u), y = input_unit_y(u);
  const double sx = (x - y) * 30 + camera_.x + 30;
  const double sy = (x + y) * 15 + camera_.y + 15 - u.height * 15;
  return sx >= 0 && sx < view_w_ && sy >= 0 && sy < kWinH;
}

// The cameo strip, alliances and beacons are the sidebar's and the network game's; these are
// the hotkeys' ways in.
void GameScene::hotkey_strip_scroll(int rows) { strip_scroll(rows); }

void GameScene::hotkey_alliance(int other) { mp_request_alliance(other); }

void GameScene::hotkey_place_beacon() {
  if (net_ && !observer_) set_beacon_placing(true);
}

// The local player's selected beacon goes, here and on every peer.
void GameScene::hotkey_delete_beacon() {
  const int s = beacon_sel_;
  if (!net_ || s < 0 || s > 2 || local_house_ < 0 || local_house_ > 7) return;
  Beacon& b = beacons_[std::size_t(local_house_)][std::size_t(s)];
  if (!b.active) return;
  b = Beacon{};
  ++beacon_events_;
  qv7::net::BeaconMsg m;
  m.kind = qv7::net::msg_format::kBeaconRemove;
  m.name = net_->name_of(local_house_);
  m.slot = static_cast<std::uint8_t>(s);
  net_->game->send_beacon(m);
  if (beacon_sel_ == s) beacon_sel_ = -1;
  SDL_Log("[net] beacon deleted house %d slot %d", local_house_, s);
}

}  // namespace qv7engine

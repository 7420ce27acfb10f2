/*
 * Drives a match much as a player would, through sidebar clicks and timed updates, and offers the
 * helpers with which the play-through steps deploy a base, find sites, order entries and wait for
 * units. Sidebar helpers build on one another: opening a tab fills the strip, an entry is then
 * looked up by name and scrolled into view, and production waits for a new unit. They act on the
 * scene's open tab and scroll position, which stay changed afterwards. The runner passes one
 * configuration and one failure counter through all the steps.
 */
#include "play/probe_realplay.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <utility>

#include "app/paths.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/input/input_event.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish.h"
#include "play/probe_combat.h"
#include "play/probe_realplay_steps.h"

namespace qv7engine {

namespace {

constexpr double kRealplayStepSeconds = 1.0 / 15.0;

// The search of find_spot and add_instant: rings 1 to 14 around house 0's first live building.
bool realplay_base_ring(GameScene& scene, int roster_index, int& x, int& y) {
  const World& w = scene.world();
  const Building* base = nullptr;
  // The first live building in list order serves as the base, whatever its type.
  for (const Building& b : w.buildings_)
    if (b.alive && b.house == 0) {
      base = &b;
      break;
    }
  if (!base || base->cell_x < 0) return false;
  // Ring 0 is left out, being the base's own cell.
  for (int r = 1; r <= 14; ++r)
    for (const Cellxy& c : probe_ring(base->cell_x, base->cell_y, r))
      if (w.econ_placement(scene.local_house(), roster_index, c.x, c.y).ok) {
        x = c.x;
        y = c.y;
        return true;
      }
  return false;
}

}  // namespace

void realplay_steps(GameScene& scene, int n) {
  for (int i = 0; i < n; ++i) scene.update(kRealplayStepSeconds);
}

void RealPlayProbe::check(bool ok, const std::string& text) {
  std::cout << (ok ? "[probe] PASS " : "[probe] FAIL ") << text << "\n" << std::flush;
  if (!ok) ++fails;
}

InputEvent realplay_click_event(const SbRect& rect) {
  InputEvent ev;
  ev.kind = kEvMouseDown;
  ev.button = 0;
  // Integer halves: a rectangle at (10, 20) of 60 by 48 is clicked at (40, 44).
  ev.x = rect.x + rect.w / 2;
  ev.y = rect.y + rect.h / 2;
  return ev;
}

void RealPlayProbe::click(GameScene& scene, const SbRect& rect) { scene.handle(realplay_click_event(rect)); }

bool RealPlayProbe::has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void RealPlayProbe::deploy_start(GameScene& scene) {
  World& w = scene.world();
  // Only the first construction vehicle found is told to deploy; further ones stay as they are.
  for (std::size_t i = 0; i < w.units_.size(); ++i)
    if (w.units_[i].house == 0 && w.is_mcv(static_cast<int>(i))) {
      w.order_deploy_mcv(static_cast<int>(i));
      break;
    }
  const auto& types = scene.building_assets().types;
  // The yard is looked for before each step, so one that already stands costs no time. After 900
  // steps, one minute of match time, the function returns without a word, so a caller that needs
  // the base must check for it, as combat_defence_match does.
  for (int step = 0; step < 900; ++step) {
    for (const Building& b : w.buildings_)
      if (b.alive && b.house == 0 && b.state == kBuildingComplete && b.type >= 0 &&
          static_cast<std::size_t>(b.type) < types.size() && types[static_cast<std::size_t>(b.type)].construction_yard)
        return;
    scene.update(kRealplayStepSeconds);
  }
}

bool RealPlayProbe::find_spot(GameScene& scene, int roster_index, int& x, int& y) {
  // In this body the parameter hides the free function roster_index, which add_instant below calls
  // by the same name.
  if (roster_index < 0) return false;
  return realplay_base_ring(scene, roster_index, x, y);
}

int RealPlayProbe::add_instant(GameScene& scene, const std::string& id) {
  const int type = roster_index(scene.building_assets(), id);
  const auto& types = scene.building_assets().types;
  if (type < 0 || static_cast<std::size_t>(type) >= types.size()) return -1;
  int x = 0, y = 0;
  // The site comes from the same search as find_spot, so both give the same cell for an unchanged
  // world.
  if (!realplay_base_ring(scene, type, x, y)) return -1;
  const BuildingTypeDef& def = types[static_cast<std::size_t>(type)];
  return scene.world().add_building(type, x, y, def.foundation_w, def.foundation_h, 0, def.strength, def.armor, 0.0,
                                    true, def.sight, def.spy_sat);
}

std::string realplay_join(const std::vector<std::string>& names) {
  std::string out;
  // The comma goes in front of every name but the first: "A" and "B" give "A,B", and an empty list
  // gives an empty text.
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i];
  return out;
}

// The first test matters when nothing was earned: 0 >= 0 would otherwise pass. With 1000 earned
// without it, 1250 passes and 1150 does not.
bool realplay_purifier_ok(double without, double with) { return without > 0 && with >= without * 1.2; }

std::string realplay_summary_line(int fails) {
  return std::string("[probe-realplay] ") + (fails > 0 ? "FAILED" : "ok") + " fails=" + std::to_string(fails) + "\n";
}

int realplay_exit_code(int fails) { return fails > 0 ? 1 : 0; }

namespace {

// The strip name of a roster index on a tab; empty for an index outside its roster.
std::string realplay_entry_name(GameScene& scene, int tab, int item) {
  if (item < 0) return {};
  const std::size_t i = static_cast<std::size_t>(item);
  // Tabs 0 and 1 index the building types, the others the player's unit types, so the same number
  // names different things on different tabs.
  if (tab < 2) return i < scene.building_assets().types.size() ? scene.building_assets().types[i].name : std::string();
  return i < scene.player_roster().types.size() ? scene.player_roster().types[i].name : std::string();
}

}  // namespace

std::vector<std::string> realplay_tab(GameScene& scene, int tab) {
  // The click has to come first, since tab_items is read for the tab that is open. The mask keeps
  // the index within four tabs.
  RealPlayProbe::click(scene, scene.sidebar_layout().tabs[static_cast<std::size_t>(tab & 3)]);
  std::vector<std::string> names;
  for (int item : scene.tab_items()) {
    std::string name = realplay_entry_name(scene, tab, item);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

bool realplay_click_entry(GameScene& scene, int tab, const std::string& name) {
  // Called for its side effect of opening the tab; the names it returns are not needed.
  realplay_tab(scene, tab);
  int item = -1;
  for (int i : scene.tab_items())
    if (realplay_entry_name(scene, tab, i) == name) {
      item = i;
      break;
    }
  // An item outside its roster has an empty name, so an empty request could match one; it is
  // refused here.
  if (item < 0 || name.empty()) return false;
  // A long strip is scrolled down row by row until the entry's slot shows, as a player would.
  for (std::size_t tries = 0; tries <= scene.tab_items().size(); ++tries) {
    for (const CameoSlot& slot : scene.sidebar_layout().slots)
      if (slot.item == item) {
        RealPlayProbe::click(scene, slot.rect);
        return true;
      }
    const int row = scene.sidebar_layout().scroll;
    scene.strip_scroll(1);
    if (scene.sidebar_layout().scroll == row) break;  // the last row shows already
  }
  return false;
}

int realplay_produce(GameScene& scene, int tab, const std::string& name, int steps) {
  // Counted before the click, so that every unit from this index on is new.
  const std::size_t before = scene.world().units_.size();
  if (!realplay_click_entry(scene, tab, name)) return -1;
  for (int s = 0; s < steps; ++s) {
    scene.update(kRealplayStepSeconds);
    const auto& units = scene.world().units_;
    for (std::size_t i = before; i < units.size(); ++i)
      if (units[i].house == 0) return static_cast<int>(i);
  }
  // The same -1 stands for an entry that could not be clicked and for a unit that did not appear
  // in time.
  return -1;
}

std::unique_ptr<GameScene> realplay_scene(const SkirmishConfig& cfg) { return std::make_unique<GameScene>(true, cfg); }

SkirmishConfig realplay_config(const qv7assets::Rules& rules) {
  SkirmishConfig cfg = default_skirmish_config(rules);
  cfg.map_file = kProbeMatchMap;
  cfg.use_map_file = true;
  return cfg;
}

int run_probe_realplay() {
  const std::string data = env_install_dir();
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data, "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  RealPlayProbe p;
  // Const, so no step can alter the settings that the next one starts from.
  const SkirmishConfig base = realplay_config(rules);
  realplay_economy(p, base);
  realplay_allied_sidebar(p, base);
  realplay_soviet(p, base);
  realplay_country_tech(p, base);
  realplay_naval_walls(p, base);
  realplay_purifier(p, base);
  realplay_superweapon(p, base);
  std::cout << realplay_summary_line(p.fails) << std::flush;
  return realplay_exit_code(p.fails);
}

}  // namespace qv7engine

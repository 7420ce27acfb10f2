// The in-game scene's own cheat verbs: what a play script changes in a running match when the
// probe's cheat callback does not take its words (reveal, credits, units on decks or under
// parachutes, crates, camera moves, single unit fields shown by the presentation). A verb is
// known only with its own word counts; false means unknown, wrong count or no target.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/logging.h"
#include "engine/commands/command.h"
#include "engine/world/building_lookup.h"
#include "engine/world/crate.h"
#include "game/probe/cheat_rings.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

constexpr int kCheatvPowerups = 19;
constexpr std::int8_t kCheatvMoveMission = 2;
constexpr std::size_t kCheatvDeckLines = 40;
// "econ_place" looks this many rings around the base.
constexpr int kCheatvPlaceRings = 14;

int cheatv_num(const std::string& text) { return std::atoi(text.c_str()); }

bool cheatv_unit_live(const Unit& u) { return u.alive && u.death_clock < 0; }

// The index of a dressing entry's cell in a World grid, -1 when the cell lies outside it.
long cheatv_grid_index(const World& world, const std::vector<std::uint8_t>& grid, int x, int y) {
  if (x < 0 || y < 0 || x >= world.grid_w_) return -1;
  const long index = static_cast<long>(y) * world.grid_w_ + x;
  return static_cast<std::size_t>(index) < grid.size() ? index : -1;
}

}  // namespace

int GameScene::cheat_select_unit(const std::string& selector) const {
  return std::max(cheat_find_unit(selector, CheatUnitType::id_or_any, false), -1);
}

bool GameScene::cheat_spawn_unit(const std::string& type, int house, int x, int y) {
  UnitCombat combat;
  if (!cheat_unit_combat(type, false, combat) || combat.image.empty()) return false;
  // The World keeps its units on the map.
  if (!world_.on_map(x, y)) return false;
  cheat_add_unit(x, y, house, combat);
  return true;
}

bool GameScene::cheat(const std::vector<std::string>& words) {
  const std::size_t n = words.size();
  if (n == 0) return false;
  const std::string& verb = words[0];
  const std::vector<Unit>& units = world_.units();
  const std::vector<Building>& buildings = world_.buildings();

  // A mission's own verbs first; one they do not take is no other verb either.
  if (campaign_runtime() && verb.rfind("camp_", 0) == 0 && campaign_cheat(words)) return true;
  if ((n == 1 && verb == "art_dump") ||
      (n == 2 && (verb == "map_ascii" || verb == "map_levels" || verb == "map_terrain")))
    return cheat_dump(words);

  if (n == 1) {
    if (verb == "reveal") {
      world_.reveal_all_house(0);
      return true;
    }
    if (verb == "poison_next_load") {
      g_play_poison_next_load = true;
      return true;
    }
    if (verb == "center_own") {
      for (const Unit& u : units)
        if (cheatv_unit_live(u) && u.carrier < 0 && u.house == local_house_) {
          input_.center_on_cell(u.pos_x, u.pos_y, 0);
          return true;
        }
      return false;
    }
    if (verb == "power_mode") {
      input_.set_power_mode(1);
      return input_.base_mode_ == Input::BaseMode::power;
    }
    return false;
  }

  if ((n == 2 || n == 3) && (verb == "view_building" || verb == "view_unit" || verb == "view_dressing")) {
    const std::string& name = words[1];
    const int want = n == 3 ? cheatv_num(words[2]) : 0;
    int seen = 0;
    if (verb == "view_building") {
      for (const Building& b : buildings) {
        if (!b.alive || b.type < 0 || static_cast<std::size_t>(b.type) >= building_assets_.types.size()) continue;
        if (building_assets_.types[static_cast<std::size_t>(b.type)].name != name) continue;
        if (seen++ != want) continue;
        input_.center_on_cell(b.cell_x + b.width * 0.5, b.cell_y + b.height * 0.5, 0);
        return true;
      }
    } else if (verb == "view_unit") {
      for (const Unit& u : units) {
        if (!cheatv_unit_live(u) || u.type_name != name) continue;
        if (seen++ != want) continue;
        input_.center_on_cell(u.pos_x, u.pos_y, 0);
        return true;
      }
    } else {
      const std::string key = "civ:" + name;
      for (const PresMap::Obj& o : map_dressing_.terrain_) {
        if (o.key != key) continue;
        if (seen++ != want) continue;
        input_.center_on_cell(o.x + o.w * 0.5, o.y + o.h * 0.5, 0);
        return true;
      }
    }
    return false;
  }

  if ((n == 2 || n == 3) && verb == "view_key") {
    const std::string& prefix = words[1];
    const int want = n == 3 ? cheatv_num(words[2]) : 0;
    int seen = 0;
    for (const std::vector<PresMap::Obj>* list : {&map_dressing_.terrain_, &map_dressing_.overlays_, &map_dressing_.smudges_})
      for (const PresMap::Obj& o : *list) {
        if (!o.shp || o.key.compare(0, prefix.size(), prefix) != 0) continue;
        if (seen++ != want) continue;
        input_.center_on_cell(o.x + o.w * 0.5, o.y + o.h * 0.5, 0);
        LogLine() << "[view_key] " << o.key << " cell=" << o.x << "," << o.y << " level=" << o.level
                  << " canvas=" << o.shp->width() << "x" << o.shp->height() << " frame=" << o.frame;
        return true;
      }
    return false;
  }

  if (n == 2) {
    if (verb == "deck_layers") {
      map_dressing_.deck_layers_ = words[1] == "on";
      return true;
    }
    if (verb == "pres_iron") {
      const int i = cheat_select_unit(words[1]);
      if (i < 0) return false;
      world_.units_[static_cast<std::size_t>(i)].air_naval.curtain_frames =
          std::max(world_.an_.params.iron_curtain_duration, 1);
      return true;
    }
    if (verb == "credits") {
      world_.set_wallet(local_house_, std::atof(words[1].c_str()));
      return true;
    }
    if (verb == "deploy_house") {
      const int house = cheatv_num(words[1]);
      bool ordered = false;
      for (std::size_t i = 0; i < world_.units().size(); ++i) {
        const Unit& u = world_.units()[i];
        if (!cheatv_unit_live(u) || u.house != house || !world_.is_mcv(static_cast<int>(i))) continue;
        world_.order_deploy(static_cast<int>(i));
        ordered = true;
      }
      return ordered;
    }
    if (verb == "econ_place") {
      const int house = cheatv_num(words[1]);
      const Building* base = nullptr;
      for (const Building& b : buildings)
        if (b.alive && b.house == house) {
          base = &b;
          break;
        }
      if (!base || base->cell_x < 0) return false;
      const int x = base->cell_x, y = base->cell_y;
      for (const QueueCat cat : {QueueCat::Structure, QueueCat::Defense}) {
        const HouseEcon* econ = world_.econ(house);
        if (!econ || !econ->queues.q[static_cast<std::size_t>(cat)].ready) continue;
        if (cheat_rings_find(x, y, kCheatvPlaceRings, [&](int cx, int cy) {
              return world_.econ_place(house, cat, cx, cy) == EconResult::Placed;
            }))
          return true;
      }
      return false;
    }
    return false;
  }

  if (n == 3) {
    if (verb == "pres_vet") {
      const int i = cheat_select_unit(words[1]);
      if (i < 0) return false;
      world_.units_[static_cast<std::size_t>(i)].vet.veterancy = static_cast<float>(std::atof(words[2].c_str()));
      return true;
    }
    if (verb == "pan") {
      input_.pan(cheatv_num(words[1]), cheatv_num(words[2]));
      return true;
    }
    if (verb == "econ_produce") {
      const int house = cheatv_num(words[1]);
      const PlayerEconRules* rules = world_.player_econ_rules(house);
      if (!rules) return false;
      const std::string& name = words[2];
      for (std::size_t i = 0; i < building_assets_.types.size(); ++i) {
        if (building_assets_.types[i].name != name) continue;
        const bool defense = i < building_assets_.combat.size() && building_assets_.combat[i] != 0;
        const EconResult r =
            world_.econ_produce(house, defense ? QueueCat::Defense : QueueCat::Structure, static_cast<int>(i));
        return r == EconResult::Started || r == EconResult::Resumed;
      }
      for (std::size_t i = 0; i < rules->units.size(); ++i) {
        const UnitTypeDef& t = rules->units[i];
        if (t.name != name) continue;
        const QueueCat cat = t.aircraft ? QueueCat::Aircraft
                             : t.naval  ? QueueCat::Naval
                                        : (t.kind == kUnitKindInfantry ? QueueCat::Infantry : QueueCat::Vehicle);
        const EconResult r = world_.econ_produce(house, cat, static_cast<int>(i));
        return r == EconResult::Started || r == EconResult::Queued || r == EconResult::Resumed;
      }
      return false;
    }
  }

  if (n == 4) {
    if (verb == "building") {
      for (std::size_t i = 0; i < building_assets_.types.size(); ++i) {
        const BuildingTypeDef& def = building_assets_.types[i];
        if (def.name != words[1]) continue;
        // As the demo modes put down a finished player structure, at the cell given.
        const double buildup = i < building_assets_.art.size() ? building_assets_.art[i].buildup_seconds : 0.0;
        world_.add_building(static_cast<int>(i), cheatv_num(words[2]), cheatv_num(words[3]), def.foundation_w,
                            def.foundation_h, 0, def.strength, def.armor, buildup, true, def.sight, def.spy_sat);
        return true;
      }
      return false;
    }
    if (verb == "crate") {
      int powerup = -1;
      for (int p = 0; p < kCheatvPowerups && powerup < 0; ++p)
        if (words[1] == powerup_name(p)) powerup = p;
      int chosen = -1;
      for (std::size_t i = 0; i < units.size() && chosen < 0; ++i)
        if (input_.selection_.selected(static_cast<int>(i))) chosen = static_cast<int>(i);
      if (chosen < 0 || powerup < 0 || !world_.crates_any_) return false;
      const std::vector<Crate> before = world_.crates_;
      const Unit& u = units[static_cast<std::size_t>(chosen)];
      if (!world_.place_crate(u.cell_x + cheatv_num(words[2]), u.cell_y + cheatv_num(words[3]), powerup)) return false;
      const std::vector<Crate>& after = world_.crates_;
      for (std::size_t c = 0; c < after.size(); ++c) {
        if (after[c].cell_x < 0) continue;
        if (c < before.size() && before[c].cell_x >= 0) continue;
        issue(make_mega(world_, input_.selection_.ids(), kCheatvMoveMission, Target{},
                        Target::cell(after[c].cell_x, after[c].cell_y)));
        break;
      }
      return true;
    }
  }

  if (n >= 3 && n <= 5 && verb == "deck_spawn") {
    const int skip = n >= 4 ? cheatv_num(words[3]) : 0;
    const bool land = n == 5 && words[4] == "land";
    const std::vector<std::uint8_t>& water = world_.water_passable_;
    int passed = 0;
    for (const std::int32_t d : map_dressing_.decks_) {
      if (d < 0 || static_cast<std::size_t>(d) >= map_dressing_.overlays_.size()) continue;
      const PresMap::Obj& o = map_dressing_.overlays_[static_cast<std::size_t>(d)];
      const long wi = cheatv_grid_index(world_, water, o.x, o.y);
      if (wi < 0) continue;
      const bool wet = water[static_cast<std::size_t>(wi)] != 0;
      if (wet == land) continue;
      if (passed++ < skip) continue;
      const bool ok = cheat_spawn_unit(words[1], cheatv_num(words[2]), o.x, o.y);
      if (ok) {
        input_.center_on_cell(o.x, o.y, 0);
        LogLine() << "[deck_spawn] " << words[1] << " at deck cell " << o.x << "," << o.y << " level=" << o.level;
      }
      return ok;
    }
    LogLine() << "[deck_spawn] decks=" << map_dressing_.decks_.size() << " water-grid=" << water.size();
    std::size_t listed = 0;
    for (const std::int32_t d : map_dressing_.decks_) {
      if (listed++ >= kCheatvDeckLines) break;
      if (d < 0 || static_cast<std::size_t>(d) >= map_dressing_.overlays_.size()) continue;
      const PresMap::Obj& o = map_dressing_.overlays_[static_cast<std::size_t>(d)];
      const long wi = cheatv_grid_index(world_, water, o.x, o.y);
      const long pi = cheatv_grid_index(world_, world_.passable_, o.x, o.y);
      LogLine() << "  deck " << o.key << " " << o.x << "," << o.y << " L" << o.level << " fr=" << o.frame
                << " water=" << (wi < 0 ? -1 : water[static_cast<std::size_t>(wi)])
                << " pass=" << (pi < 0 ? -1 : world_.passable_[static_cast<std::size_t>(pi)]);
    }
    return false;
  }

  if (n == 6 && verb == "pres_para") {
    int bx = 0, by = 0;
    for (const Building& b : buildings)
      if (b.alive && b.house == 0) {
        bx = b.cell_x;
        by = b.cell_y;
        break;
      }
    const int x = bx + cheatv_num(words[3]), y = by + cheatv_num(words[4]);
    const std::size_t count = units.size();
    if (!cheat_spawn_unit(words[1], cheatv_num(words[2]), x, y)) return false;
    if (world_.units().size() <= count) return false;
    Unit& u = world_.units_.back();
    u.carrier = World::kParachuteCarrier;
    u.air_naval.chute_height = std::atof(words[5].c_str());
    input_.center_on_cell(x, y, 0);
    LogLine() << "[pres_para] " << u.type_name << " at " << x << "," << y << " alt " << u.air_naval.chute_height;
    return true;
  }

  return false;
}

}  // namespace qv7engine

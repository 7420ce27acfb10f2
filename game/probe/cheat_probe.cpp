// The probe's cheat callback: the verbs a play script tries first to reach into a running match
// (kill a house, hurt one object, break a bridge, call a bolt, add credits, drop a unit or a
// building), each acting on the World at once. An empty answer means done; any other answer says
// why not, and the driver then offers the same words to the scene's own cheat verbs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/world/building_lookup.h"
#include "game/assets/building_roster.h"
#include "game/probe/cheat_rings.h"
#include "game/rules/depth_setup.h"
#include "game/rules/unit_resolve.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

const char* const kCheatpUnknown =
    "unknown cheat (have: kill_house H, damage_building H:TYPE[:n] DMG, credits N, spawn TYPE H cell X Y | "
    "spawn TYPE H building H:T[:n] +DX +DY)";
const char* const kCheatpCampaign =
    ": no effect (campaign only; no matching object -- camp_deploy needs a controllable MCV on the map, not "
    "inside a transport)";
const char* const kCheatpSpawnUsage =
    "spawn TYPE H cell X Y | spawn TYPE H building H:T[:n] +DX +DY | spawn TYPE H point NAME +DX +DY";
// "w2 build" looks this many rings around the base for a legal spot.
constexpr int kCheatpBuildRings = 30;

int cheatp_num(const std::string& text) { return std::atoi(text.c_str()); }

// In play for a cheat: alive, not dying and not carried.
bool cheatp_unit_in_play(const Unit& u) { return u.alive && u.death_clock < 0 && u.carrier < 0; }

// Strength after `damage` (negative heals), kept between 1 and the largest strength.
std::int32_t cheatp_hurt(std::int32_t strength, int damage) {
  const std::int64_t left = static_cast<std::int64_t>(strength) - damage;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(left, 1, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int GameScene::cheat_find_unit(const std::string& spec, CheatUnitType match, bool countdown) const {
  int house = 0, n = 0;
  std::string type;
  if (!play_parse_spec(spec, house, type, n)) return -2;
  if (countdown) n = std::max(n, 0);
  if (n < 0) return -1;
  // The roster entries of that id name the image the units of the type carry.
  const auto roster_image = [&](const Unit& u) {
    for (const UnitRoster* roster : {&player_roster_, &ai_roster_})
      for (const UnitTypeDef& t : roster->types)
        if (t.name == type && t.combat.image == u.type_name) return true;
    return false;
  };
  const auto matches = [&](const Unit& u) {
    switch (match) {
      case CheatUnitType::id_or_any:
        if (type == "*") return true;
        [[fallthrough]];
      case CheatUnitType::id:
        return play_unit_id(u) == type;
      case CheatUnitType::roster_image:
        return roster_image(u);
    }
    return false;
  };
  const std::vector<Unit>& units = world_.units();
  int seen = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!cheatp_unit_in_play(u) || u.house != house || !matches(u)) continue;
    if (seen++ == n) return static_cast<int>(i);
  }
  return -1;
}

bool GameScene::cheat_unit_combat(const std::string& type, bool rules_section, UnitCombat& combat) const {
  for (const UnitRoster* roster : {&player_roster_, &ai_roster_})
    for (const UnitTypeDef& t : roster->types)
      if (t.name == type) {
        combat = t.combat;
        return true;
      }
  // A type the rules do not know has no image: nothing could draw or name it.
  if (type.empty() || (rules_section && !rules_ini_.has(type))) return false;
  combat = resolve_combat_unit(rules_, type).combat;
  return !combat.image.empty();
}

void GameScene::cheat_add_unit(int x, int y, int house, const UnitCombat& combat) {
  world_.add_combat_unit(x, y, house, combat);
  const auto anim = unit_assets_.anims.find(combat.image);
  world_.set_anim(combat.image, anim != unit_assets_.anims.end() ? anim->second : default_anim());
}

void GameScene::cheat_kill_unit(int unit, int killer, bool record_killer) {
  if (!world_.valid_unit(unit)) return;
  // The World's own death: the cells the unit holds are let go at once, like any other unit
  // that dies, so nothing waits on a corpse that keeps its place after the World retires it.
  world_.ability_kill_unit(unit, -1);
  if (record_killer) world_.units_[static_cast<std::size_t>(unit)].vet.killer = killer;
}

std::string GameScene::play_cheat(const std::vector<std::string>& words) {
  const std::size_t n = words.size();
  const std::string verb = n > 0 ? words[0] : std::string();

  if (verb == "kill_house" && n >= 2) {
    const int house = cheatp_num(words[1]);
    for (std::size_t i = 0; i < world_.units().size(); ++i) {
      const Unit& u = world_.units()[i];
      if (u.alive_not_dying() && u.house == house) world_.ability_kill_unit(static_cast<int>(i), -1);
    }
    for (std::size_t j = 0; j < world_.buildings().size(); ++j) {
      const Building& b = world_.buildings()[j];
      if (!building_standing(b) || b.house != house) continue;
      const int strength = b.strength < std::numeric_limits<std::int32_t>::max() ? b.strength + 1 : b.strength;
      world_.ability_damage_building(static_cast<int>(j), strength);
    }
    return "";
  }

  if (verb == "damage_building" && n >= 3) {
    const int j = play_find_building(words[1]);
    if (j < 0) return "no building " + words[1];
    world_.ability_damage_building(j, cheatp_num(words[2]));
    return "";
  }

  if (verb == "bridge_hit" && n >= 4) {
    const int x = cheatp_num(words[1]), y = cheatp_num(words[2]);
    const int z = n >= 5 ? cheatp_num(words[4]) : world_.deck_z(x, y);
    world_.bridge_explosion(x, y, cheatp_num(words[3]), true, z);
    return "";
  }

  if (verb == "storm_bolt" && n >= 3) {
    const int house = n >= 4 ? cheatp_num(words[3]) : local_house_;
    if (!world_.trigger_lightning_strike(house, cheatp_num(words[1]), cheatp_num(words[2])))
      return "storm_bolt off the map";
    return "";
  }

  if (verb == "infkill" && n >= 3) {
    const int i = cheat_find_unit(words[1], CheatUnitType::id_or_any, true);
    if (i == -2) return "bad spec " + words[1];
    if (i < 0) return "no unit " + words[1];
    cheat_kill_unit(i, cheatp_num(words[2]), true);
    return "";
  }

  if (verb == "cheer" && n >= 2) {
    const int house = cheatp_num(words[1]);
    for (Unit& u : world_.units_)
      if (u.alive_not_dying() && u.house == house && !u.vehicle) u.anim.cheer_request = true;
    return "";
  }

  if (verb == "credits" && n >= 2) {
    world_.set_wallet(local_house_, world_.credits(local_house_) + std::atof(words[1].c_str()));
    return "";
  }

  if (verb == "damage_unit" && n >= 3) {
    const int i = cheat_find_unit(words[1], CheatUnitType::id_or_any, true);
    if (i == -2) return "bad spec " + words[1];
    if (i < 0) return "no unit " + words[1];
    Unit& u = world_.units_[static_cast<std::size_t>(i)];
    u.strength = cheatp_hurt(u.strength, cheatp_num(words[2]));
    return "";
  }

  if (verb == "place" && n >= 7 && words[3] == "building") {
    const std::string& type = words[1];
    int t = roster_index(building_assets_, type);
    if (t < 0) {
      if (!depth_world_building(rules_, type)) return "no building type " + type;
      t = depth_register_building(building_assets_, main_mix_, rules_, art_, type);
      world_.refresh_building_types(building_assets_.types);
      if (t < 0) return "no building type " + type;
    }
    if (static_cast<std::size_t>(t) >= building_assets_.types.size()) return "no building type " + type;
    const int a = play_find_building(words[4]);
    if (a < 0) return "no building " + words[4];
    const Building& anchor = world_.buildings()[static_cast<std::size_t>(a)];
    const BuildingTypeDef& def = building_assets_.types[static_cast<std::size_t>(t)];
    world_.add_building(t, anchor.cell_x + cheatp_num(words[5]), anchor.cell_y + cheatp_num(words[6]),
                        def.foundation_w, def.foundation_h, cheatp_num(words[2]), def.strength, def.armor, 0.0, true,
                        def.sight, def.spy_sat);
    return "";
  }

  if (verb == "spawn" && n >= 5) {
    const std::string& type = words[1];
    UnitCombat combat;
    if (!cheat_unit_combat(type, true, combat)) return "unknown unit type " + type;
    const std::string& mode = words[3];
    const int house = cheatp_num(words[2]);
    int x = 0, y = 0;
    if (mode == "cell") {
      x = cheatp_num(words[4]);
      y = n >= 6 ? cheatp_num(words[5]) : 0;
    } else if (mode == "building" && n >= 7) {
      const int a = play_find_building(words[4]);
      if (a < 0) return "no building " + words[4];
      const Building& anchor = world_.buildings()[static_cast<std::size_t>(a)];
      x = anchor.cell_x + cheatp_num(words[5]);
      y = anchor.cell_y + cheatp_num(words[6]);
    } else if (mode == "point" && n >= 7) {
      double px = 0, py = 0;
      if (!play_find_point(words[4], px, py)) return "no point " + words[4];
      // A point far outside any map would not truncate to a cell at all.
      if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e6 || std::fabs(py) > 1e6)
        return "no point " + words[4];
      x = static_cast<int>(px) + cheatp_num(words[5]);
      y = static_cast<int>(py) + cheatp_num(words[6]);
    } else {
      return kCheatpSpawnUsage;
    }
    // The World keeps its units on the map: a cell outside it has no place for one.
    if (!world_.on_map(x, y)) return "spawn off the map";
    cheat_add_unit(x, y, house, combat);
    return "";
  }

  if (verb == "w2" && n >= 2) {
    const std::string& sub = words[1];
    if (sub == "build" && n >= 3) {
      const std::string& type = words[2];
      int t = -1;
      for (std::size_t i = 0; i < building_assets_.types.size(); ++i)
        if (building_assets_.types[i].name == type) t = static_cast<int>(i);
      if (t < 0) return "unknown building " + type;
      const int owner = n >= 4 ? cheatp_num(words[3]) : 0;
      const Building* base = nullptr;
      for (const Building& b : world_.buildings())
        if (building_standing(b) && b.house == local_house_) {
          base = &b;
          break;
        }
      if (!base) return "no own building";
      const int cx = base->cell_x + base->width / 2, cy = base->cell_y + base->height / 2;
      if (cx < 0) return "no own building";
      const BuildingTypeDef& def = building_assets_.types[static_cast<std::size_t>(t)];
      const double buildup = static_cast<std::size_t>(t) < building_assets_.art.size()
                                 ? building_assets_.art[static_cast<std::size_t>(t)].buildup_seconds
                                 : 0.0;
      const bool built = cheat_rings_find(cx, cy, kCheatpBuildRings, [&](int x, int y) {
        if (!world_.econ_placement(local_house_, t, x, y).ok) return false;
        world_.add_building(t, x, y, def.foundation_w, def.foundation_h, owner, def.strength, def.armor, buildup, true,
                            def.sight, def.spy_sat);
        return true;
      });
      return built ? "" : "no spot for " + type;
    }
    // The w2 specs need a house and a type; their ordinal is taken exactly.
    if (sub == "kill" && n >= 3) {
      if (words[2].find(':') == std::string::npos) return "kill H:TYPE[:n]";
      const int i = cheat_find_unit(words[2], CheatUnitType::id, false);
      if (i < 0) return "no unit " + words[2];
      cheat_kill_unit(i, -1, false);
      return "";
    }
    if (sub == "damage" && n >= 4) {
      if (words[2].find(':') == std::string::npos) return "damage H:TYPE[:n] DMG";
      const int i = cheat_find_unit(words[2], CheatUnitType::roster_image, false);
      if (i < 0) return "no unit " + words[2];
      Unit& hurt = world_.units_[static_cast<std::size_t>(i)];
      hurt.strength = cheatp_hurt(hurt.strength, cheatp_num(words[3]));
      return "";
    }
    return "unknown w2 cheat";
  }

  if (n > 0 && verb.rfind("camp_", 0) == 0) return verb + kCheatpCampaign;
  return kCheatpUnknown;
}

}  // namespace qv7engine

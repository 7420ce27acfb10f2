// The campaign verbs of the scene's cheat slot: a play script drives a mission's story without
// playing it, by firing triggers by name, reading the trigger log, placing map units, killing or
// attacking what a trigger waits for and moving or deploying the player's units. Every word
// comes from a script, so numbers are read leniently and counts are bounded before they loop.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/world/pathfind.h"
#include "game/campaign/campaign_runtime.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

// One call places at most this many units: a script's COUNT must not stall the frame.
constexpr int kCampSpawnMax = 64;
// The rings "camp_deploy" searches around a vehicle that cannot unpack where it stands.
constexpr int kCampDeployRings = 14;

// atoi's reading of a word, held within int: digits past the range give its end, not UB.
int camp_cheat_atoi(const std::string& word) {
  const long long v = std::strtoll(word.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The i-th word as a number (0 is the verb); 0 when there are fewer words.
int camp_cheat_arg(const std::vector<std::string>& words, std::size_t i) {
  return i < words.size() ? camp_cheat_atoi(words[i]) : 0;
}

bool camp_cheat_live_free(const Unit& u) { return u.alive && u.death_clock < 0 && u.carrier < 0; }

bool camp_cheat_standing(const Building& b) { return b.alive && b.state != kBuildingDestroyed; }

// The rules name of a building's World type; empty for an invalid type index.
std::string camp_cheat_btype(const World& world, const Building& b) {
  const std::vector<BuildingTypeDef>& types = world.building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return std::string();
  return types[static_cast<std::size_t>(b.type)].name;
}

// Enough damage to destroy the building whatever its strength.
void camp_cheat_destroy(World& world, int building) {
  const Building& b = world.buildings()[static_cast<std::size_t>(building)];
  world.ability_damage_building(building, b.strength < INT_MAX ? std::max(b.strength, 0) + 1 : INT_MAX);
}

// Forces the named trigger and turns what it logged into the runtime's requests; the number of
// trigger states that fired.
int camp_cheat_force(CampaignRuntime& runtime, const std::string& name) {
  const int fired = runtime.triggers_->force_fire(name, *runtime.host_);
  runtime.drain_log();
  return fired;
}

}  // namespace

bool GameScene::camp_unit_is(int unit, const std::string& type) const {
  if (type == "*") return true;
  if (campaign_ && campaign_->unit_type(unit) == type) return true;
  return world_.valid_unit(unit) && world_.units()[static_cast<std::size_t>(unit)].type_name == type;
}

int GameScene::camp_find_b(int house, const std::string& type) const {
  const std::vector<Building>& buildings = world_.buildings();
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const Building& b = buildings[i];
    if (!camp_cheat_standing(b) || (house >= 0 && b.house != house)) continue;
    if (camp_cheat_btype(world_, b) == type) return static_cast<int>(i);
  }
  return -1;
}

bool GameScene::campaign_cheat(const std::vector<std::string>& words) {
  if (!campaign_ || words.empty()) return false;
  const std::string& verb = words[0];
  const std::size_t n = words.size();
  const std::vector<Unit>& units = world_.units();
  const std::vector<Building>& buildings = world_.buildings();
  const auto commandable = [&](const Unit& u) { return world_.can_command(world_.local_house_, u.house); };

  if (verb == "camp_fire") {
    if (n < 2 || !campaign_->triggers_ || !campaign_->host_) return false;
    std::string name = words[1];
    for (std::size_t i = 2; i < n; ++i) name += " " + words[i];
    if (camp_cheat_force(*campaign_, name) > 0) return true;
    // Scripts cannot pass a space inside one word: an underscore stands for it.
    std::replace(name.begin(), name.end(), '_', ' ');
    return camp_cheat_force(*campaign_, name) >= 1;
  }
  if (verb == "camp_log") {
    const std::string filter = n >= 2 ? words[1] : std::string();
    for (const std::string& line : campaign_->log_)
      if (filter.empty() || line.find(filter) != std::string::npos) std::cout << "[camp-log] " << line << "\n";
    std::cout.flush();
    return true;
  }
  if (verb == "camp_killb") {
    if (n < 3) return false;
    const int house = camp_cheat_arg(words, 1);
    for (std::size_t i = 0; i < buildings.size(); ++i) {
      const Building& b = buildings[i];
      if (camp_cheat_standing(b) && (house < 0 || b.house == house) && camp_cheat_btype(world_, b) == words[2])
        camp_cheat_destroy(world_, static_cast<int>(i));
    }
    return true;
  }
  if (verb == "camp_killu") {
    if (n < 3) return false;
    const int house = camp_cheat_arg(words, 1);
    // A death may leave survivors behind: they join the table after the units looked at.
    const std::size_t count = units.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Unit& u = units[i];
      if (camp_cheat_live_free(u) && u.house == house && camp_unit_is(static_cast<int>(i), words[2]))
        world_.ability_kill_unit(static_cast<int>(i), -1);
    }
    return true;
  }
  if (verb == "camp_killdef") {
    const std::size_t types = world_.building_types().size();
    for (std::size_t i = 0; i < buildings.size(); ++i) {
      const Building& b = buildings[i];
      if (!camp_cheat_standing(b) || b.type < 0 || static_cast<std::size_t>(b.type) >= types) continue;
      const auto t = static_cast<std::size_t>(b.type);
      const bool defence = t < building_assets_.combat.size() && building_assets_.combat[t] != 0;
      if (defence && world_.is_enemy(local_house_, b.house)) camp_cheat_destroy(world_, static_cast<int>(i));
    }
    return true;
  }
  if (verb == "camp_spawn") {
    if (n < 5) return false;
    const int count = n >= 6 ? std::min(camp_cheat_arg(words, 5), kCampSpawnMax) : 1;
    if (count <= 0) return false;
    const int house = camp_cheat_arg(words, 2);
    const int x = camp_cheat_arg(words, 3);
    const int y = camp_cheat_arg(words, 4);
    bool placed = false;
    for (int k = 0; k < count; ++k)
      if (campaign_->place_unit(words[1], house, x, y, 256, std::string(), "Guard", true, -1, -1, -1) >= 0)
        placed = true;
    return placed;
  }
  if (verb == "camp_move") {
    if (n < 4) return false;
    const int x = camp_cheat_arg(words, 2);
    const int y = camp_cheat_arg(words, 3);
    for (std::size_t i = 0; i < units.size(); ++i) {
      const Unit& u = units[i];
      if (camp_cheat_live_free(u) && commandable(u) && !u.naval && camp_unit_is(static_cast<int>(i), words[1]))
        world_.order_unit_move(static_cast<int>(i), x, y);
    }
    return true;
  }
  if (verb == "camp_capture" || verb == "camp_occupy") {
    if (n < 4) return false;
    const int b = camp_find_b(camp_cheat_arg(words, 2), words[3]);
    if (b < 0) return false;
    for (std::size_t i = 0; i < units.size(); ++i) {
      const Unit& u = units[i];
      if (!camp_cheat_live_free(u) || !commandable(u) || !camp_unit_is(static_cast<int>(i), words[1])) continue;
      if (verb == "camp_capture")
        world_.order_engineer_capture(static_cast<int>(i), b);
      else
        world_.order_occupy(static_cast<int>(i), b);
      return true;
    }
    return false;
  }
  if (verb == "camp_attackb") {
    if (n < 3) return false;
    const int b = camp_find_b(camp_cheat_arg(words, 1), words[2]);
    if (b < 0) return false;
    const std::string type = n >= 4 ? words[3] : std::string("*");
    for (std::size_t i = 0; i < units.size(); ++i) {
      const Unit& u = units[i];
      if (camp_cheat_live_free(u) && commandable(u) && camp_unit_is(static_cast<int>(i), type))
        world_.ai_order_attack_building(static_cast<int>(i), b);
    }
    return true;
  }
  if (verb == "camp_attacku") {
    if (n < 4) return false;
    const int house = camp_cheat_arg(words, 2);
    int target = -1;
    for (std::size_t i = 0; i < units.size() && target < 0; ++i)
      if (camp_cheat_live_free(units[i]) && units[i].house == house && camp_unit_is(static_cast<int>(i), words[3]))
        target = static_cast<int>(i);
    if (target < 0) return false;
    for (std::size_t i = 0; i < units.size(); ++i) {
      const Unit& u = units[i];
      if (camp_cheat_live_free(u) && commandable(u) && camp_unit_is(static_cast<int>(i), words[1]))
        world_.ai_order_attack(static_cast<int>(i), target);
    }
    return true;
  }
  if (verb == "camp_deploy") {
    int mcv = -1;
    for (std::size_t i = 0; i < units.size() && mcv < 0; ++i)
      if (camp_cheat_live_free(units[i]) && commandable(units[i]) && world_.is_mcv(static_cast<int>(i)))
        mcv = static_cast<int>(i);
    if (mcv < 0) return false;
    if (world_.order_deploy_mcv(mcv)) return true;
    // Where it stands it cannot unpack: the nearest reachable cell where it can, ring by ring.
    const Unit& u = world_.units()[static_cast<std::size_t>(mcv)];
    const Cellxy from{u.cell_x, u.cell_y};
    for (int r = 1; r <= kCampDeployRings; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          const int cx = from.x + dx;
          const int cy = from.y + dy;
          int left = 0, top = 0;
          if (!world_.walkable(cx, cy) || !world_.can_deploy_at(mcv, cx, cy, left, top)) continue;
          if (find_path(world_.passable_, world_.grid_w_, world_.grid_h_, from, Cellxy{cx, cy}).size() <= 1) continue;
          world_.order_unit_move(mcv, cx, cy);
          return true;
        }
    return false;
  }
  return false;
}

}  // namespace qv7engine

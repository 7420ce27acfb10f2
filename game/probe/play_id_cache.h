// A unit's play id depends only on its roster id, type name and harvester flags; a crowded match holds
// thousands of units of a few dozen types, so a probe that names every unit looks each
// combination up once a call.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "game/scene/game_scene.h"

namespace qv7engine {

class PlayIdCache {
 public:
  explicit PlayIdCache(const GameScene& scene) : scene_(scene) {}
  const std::string& of(const Unit& u) {
    if (!u.roster_id.empty()) return u.roster_id;
    auto key = std::make_tuple(u.type_name, u.harvester, u.chrono_miner);
    auto it = ids_.find(key);
    if (it == ids_.end()) it = ids_.emplace(std::move(key), scene_.play_unit_id(u)).first;
    return it->second;
  }

 private:
  const GameScene& scene_;
  std::map<std::tuple<std::string, bool, bool>, std::string> ids_;
};

}  // namespace qv7engine

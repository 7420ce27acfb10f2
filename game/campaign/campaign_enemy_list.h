// The units and structures one house may be sent to hunt, in index order, so that the nearest of
// them is the one a walk over the whole World finds. A frame of standing orders may send hundreds
// of hunters, and a walk over every unit and structure for each of them took several times the
// frame's budget; the houses' lists are made once a pass and kept right as the orders go out.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/world/world.h"

namespace qv7engine {

// Whether `house` may be sent against the unit or the structure, whatever the kind of target.
bool campaign_hunts_unit(const World& world, int house, const Unit& u);
bool campaign_hunts_building(const World& world, int house, const Building& b);

class CampaignEnemyList {
 public:
  // The nearest unit, or else structure, `house` may hunt from (x, y), with nearest_enemy's
  // answer for a target of any kind; -1 when there is none.
  int nearest(const World& world, int house, int x, int y, bool& is_building);
  // Orders changed the unit and nothing else: it is listed again for every house listed so far.
  void refresh_unit(const World& world, int unit);
  // The World's lists may have changed: each house's list is made again when next asked.
  void clear() { houses_.clear(); }

 private:
  struct Entry {
    std::int32_t index = 0, x = 0, y = 0;
  };
  struct Targets {
    std::vector<Entry> units, buildings;
  };
  Targets& targets_of(const World& world, int house);

  std::map<int, Targets> houses_;
};

}  // namespace qv7engine

// Electric assault: infantry next to an allied overpowerable defence charge it, and enough
// chargers keep it running through a power shortage.
#include <algorithm>
#include <array>

#include "engine/world/world.h"
#include "engine/world/world_w5.h"

namespace qv7engine {

namespace {

// The eight neighbours, clockwise from north.
constexpr std::array<std::array<int, 2>, 8> kAssaultNeighbours{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Whether the cell lies on the foundation or the one-cell ring around it.
bool beside_foundation(const Building& b, int x, int y) {
  const int x1 = b.cell_x + b.width - 1;
  const int y1 = b.cell_y + b.height - 1;
  const int d = std::max({b.cell_x - x, b.cell_y - y, x - x1, y - y1, 0});
  return d <= 1;
}

}  // namespace

void World::w5_step_assault() {
  const auto& types = building_types();
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (!u.w5.profile.electric_assault) continue;
    if (!w5_live(u) || !w5_free(u) || !w5_idle(u)) {
      u.w5.charge_building = -1;
      continue;
    }
    int b = u.w5.charge_building;
    const bool keep =
        valid_building(b) && w5_standing(buildings_[static_cast<std::size_t>(b)]) &&
        allied_with(u.house, buildings_[static_cast<std::size_t>(b)].house) &&
        beside_foundation(buildings_[static_cast<std::size_t>(b)], u.cell_x, u.cell_y);
    if (!keep) {
      b = -1;
      for (const auto& d : kAssaultNeighbours) {
        const int k = building_at_cell(u.cell_x + d[0], u.cell_y + d[1]);
        if (!valid_building(k)) continue;
        const Building& c = buildings_[static_cast<std::size_t>(k)];
        if (!allied_with(u.house, c.house)) continue;
        if (c.type < 0 || static_cast<std::size_t>(c.type) >= types.size()) continue;
        if (!types[static_cast<std::size_t>(c.type)].w5.overpowerable) continue;
        b = k;
        break;
      }
    }
    u.w5.charge_building = b;
    if (b < 0 || w5_.w5_frame < u.w5.next_charge_frame) continue;
    u.w5.next_charge_frame =
        w5_.w5_frame + static_cast<std::uint64_t>(std::max(u.w5.profile.electric_assault_rof, 1));
    std::vector<std::int32_t>& list = buildings_[static_cast<std::size_t>(b)].chargers;
    const auto self = static_cast<std::int32_t>(i);
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    list.push_back(self);
    u.fire_timer = 0.4;
    fire_events_.push_back(FireEvent{self, -1, -1, b, 1, "AssaultBolt"});
  }
}

void World::w5_step_overpowered() {
  for (std::size_t k = 0; k < buildings_.size(); ++k) {
    Building& b = buildings_[k];
    const auto self = static_cast<std::int32_t>(k);
    std::vector<std::int32_t>& list = b.chargers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](std::int32_t i) {
                                if (!valid_unit(i)) return true;
                                const Unit& u = units_[static_cast<std::size_t>(i)];
                                return !w5_live(u) || !w5_free(u) || u.w5.charge_building != self;
                              }),
               list.end());
    if (list.empty() && !b.charged) continue;
    if (!w5_standing(b) || list.empty())
      b.charged = false;
    else if (list.size() >= 3)
      b.charged = true;
    else
      b.charged = !house_low_power(b.house);
  }
}

}  // namespace qv7engine

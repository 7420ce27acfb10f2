// The stand-in unit that carries a structure's weapon into the damage model.
#include <cstdint>

#include "engine/world/om.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {

Unit World::defense_shooter(int building, int slot) const {
  Unit s;
  s.alive = false;  // never found by a scan over the units
  if (!valid_building(building)) return s;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const double cx = b.cell_x + (b.width - 1) * 0.5;
  const double cy = b.cell_y + (b.height - 1) * 0.5;
  s.pos_x = cx;
  s.pos_y = cy;
  auto round_cell = [](double v) {
    const std::int64_t r = om::ftol(v < 0 ? v - 0.5 : v + 0.5);
    return r < INT32_MIN || r > INT32_MAX ? 0 : static_cast<std::int32_t>(r);
  };
  s.cell_x = round_cell(cx);
  s.cell_y = round_cell(cy);
  s.house = b.house;
  const auto& types = building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return s;
  const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
  const WeaponSlot& w = slot == 1 ? t.weapons[1] : t.weapons[0];
  s.damage = w.damage;
  s.rof = w.rof;
  s.range = w.range;
  copy_slot_shot_fields(s, w);
  return s;
}

}  // namespace qv7engine

/*
 * Gives callers order rules that are never null and checks a command's house, kind, targets and
 * cells against the World before it is applied.
 */
#include "engine/commands/command_host.h"

#include <string_view>

#include "engine/world/world.h"

namespace qv7engine {

const OrderRules& rules_of(CommandHost* host) {
  if (host == nullptr) return OrderRules::kNone;
  const OrderRules* rules = host->order_rules();
  return rules != nullptr ? *rules : OrderRules::kNone;
}

namespace {
bool target_ok(const World& w, const Target& t) {
  switch (t.kind) {
    case Target::kVehicle:
    case Target::kAircraft:
    case Target::kInfantry: return w.valid_unit(t.id);
    case Target::kBuilding: return w.valid_building(t.id);
    case Target::kCell:
      // The id packs y in the high half and x in the low half. Bit 0x8000 is the sign of x: x = -1
      // is stored as 0xFFFF, which cell_x reads back as negative.
      return t.id >= 0 && (t.id & 0x8000) == 0 && (t.id & 0xFFFF) < w.grid_w_ &&
             (t.id >> 16) < w.grid_h_;
    // Kind kNone lands here, so an order without a tarcom or navcom passes.
    default: return true;
  }
}

bool cell_ok(const World& w, int x, int y) {
  return x >= 0 && y >= 0 && x < w.grid_w_ && y < w.grid_h_;
}
}  // namespace

bool valid_net_command(const World& w, const Command& c) {
  if (c.house < 0 || c.house >= w.house_count()) return false;
  // A kind this engine does not know would do nothing yet count as carried out.
  if (std::string_view(event_name(c.type)) == "?") return false;
  for (const Target& t : c.whom)
    if (!target_ok(w, t)) return false;
  if (!target_ok(w, c.tarcom) || !target_ok(w, c.navcom)) return false;
  if (c.type == EventType::Place || c.type == EventType::SellCell)
    return cell_ok(w, c.cells[0], c.cells[1]);
  if (c.type == EventType::SpecialPlace) {
    if (!cell_ok(w, c.cells[0], c.cells[1])) return false;
    // The second cell is optional: a negative cells[2] means there is none.
    if (c.cells[2] >= 0 && !cell_ok(w, c.cells[2], c.cells[3])) return false;
  }
  return true;
}

}  // namespace qv7engine

/*
 * Builds commands, keeps them in one agreed order and answers questions about building types. The
 * make functions fill in only what an order says and leave house, frame and seq at zero.
 * CommandScheduler::schedule stamps those three and pushes the command into the CommandQueue, and
 * take_due later hands out the commands whose frame has come. The order of application rests on
 * the sort key, not on the moment a command arrived.
 */
#include "engine/commands/command.h"

#include <algorithm>

#include "engine/world/world.h"

namespace qv7engine {

const OrderRules OrderRules::kNone{};

// An index outside the roster still gives a target, labelled infantry, so that a later validity
// check can refuse it. Flier is tested before vehicle: a unit with both flags counts as aircraft.
Target Target::unit(const World& world, int index) {
  const auto& units = world.units();
  if (index < 0 || static_cast<std::size_t>(index) >= units.size()) return {kInfantry, index};
  const Unit& u = units[static_cast<std::size_t>(index)];
  if (u.flier) return {kAircraft, index};
  if (u.vehicle) return {kVehicle, index};
  return {kInfantry, index};
}

std::vector<std::int32_t> Command::whom_ids() const {
  std::vector<std::int32_t> out;
  out.reserve(whom.size());
  for (const Target& t : whom) out.push_back(t.id);
  return out;
}

std::vector<std::int32_t> unit_whom(const Command& command) {
  std::vector<std::int32_t> out;
  for (const Target& t : command.whom)
    if (t.is_unit()) out.push_back(t.id);
  return out;
}

Command make_type_event(EventType type, Rtti rtti, int index, int flag) {
  Command c;
  c.type = type;
  c.rtti = rtti;
  c.index = index;
  c.flag = flag;
  return c;
}

Command make_building_event(EventType type, int building) {
  Command c;
  c.type = type;
  c.whom.push_back(Target::building(building));
  return c;
}

Command make_whom(const World& world, EventType type, const std::vector<int>& units) {
  Command c;
  c.type = type;
  c.whom.reserve(units.size());
  for (int u : units) c.whom.push_back(Target::unit(world, u));
  return c;
}

Command make_mega(const World& world, const std::vector<int>& units, std::int8_t mission,
                  Target tarcom, Target navcom) {
  Command c = make_whom(world, EventType::MegaMission, units);
  c.mission = mission;
  c.tarcom = tarcom;
  c.navcom = navcom;
  return c;
}

namespace {
bool key_less(const Command& a, const Command& b) {
  if (a.frame != b.frame) return a.frame < b.frame;
  if (a.house != b.house) return a.house < b.house;
  return a.seq < b.seq;
}
}  // namespace

void CommandQueue::push(Command command) {
  // upper_bound lands behind equal keys, which keeps them in arrival order; lower_bound would
  // reverse them.
  auto at = std::upper_bound(commands_.begin(), commands_.end(), command, key_less);
  commands_.insert(at, std::move(command));
}

std::vector<Command> CommandQueue::take_due(std::uint32_t frame) {
  // Relies on the queue being sorted by frame first: the first later frame ends the due part.
  auto end = std::find_if(commands_.begin(), commands_.end(),
                          [frame](const Command& c) { return c.frame > frame; });
  std::vector<Command> due(std::make_move_iterator(commands_.begin()),
                           std::make_move_iterator(end));
  commands_.erase(commands_.begin(), end);
  return due;
}

std::uint32_t CommandScheduler::schedule(Command command) {
  command.house = static_cast<std::int8_t>(house);
  command.frame = delay + static_cast<std::uint32_t>(now);
  command.seq = next_seq++;
  const std::uint32_t due = command.frame;
  // Without a queue the command is dropped, yet its sequence number is used up and the due frame
  // is still returned.
  if (queue != nullptr) queue->push(std::move(command));
  return due;
}

bool OrderRules::is_refinery(int type) const {
  return std::find(refinery_types.begin(), refinery_types.end(), type) != refinery_types.end();
}

std::uint32_t OrderRules::purpose_of(int type) const {
  if (type < 0 || static_cast<std::size_t>(type) >= purposes.size()) return 0;
  return purposes[static_cast<std::size_t>(type)];
}

std::vector<std::int32_t> OrderRules::primary_group(int type) const {
  auto contains = [type](const std::vector<std::int32_t>& g) {
    return std::find(g.begin(), g.end(), type) != g.end();
  };
  // A type listed in both groups gets group a; a type in neither forms a group of its own.
  if (contains(primary_group_a)) return primary_group_a;
  if (contains(primary_group_b)) return primary_group_b;
  return {type};
}

}  // namespace qv7engine

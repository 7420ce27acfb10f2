// The narrow interface through which applied commands reach the scene that owns the rosters,
// the sidebar and the messages; and the screen every command from outside passes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/commands/command.h"
#include "engine/world/house.h"

namespace qv7engine {

class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual const OrderRules* order_rules() { return nullptr; }
  virtual void produce(int, Rtti, int, bool) {}
  virtual void suspend(int, Rtti, int, bool) {}
  virtual void abandon(int, Rtti, int, bool) {}
  virtual void abandon_all(int, Rtti, int, bool) {}
  virtual void place(int, Rtti, int, int, int) {}
  virtual void selection_notify(int, const std::vector<std::int32_t>&) {}
  virtual void diplomacy(int, int, AllyChange) {}
  virtual void destructed(int) {}
};

// The host's order rules, or OrderRules::kNone without a host or without rules.
const OrderRules& rules_of(CommandHost* host);

// True when every house, unit, building and cell the command names lies inside this World.
// Commands read from a log or received from a peer pass it before they are applied.
bool valid_net_command(const World& world, const Command& command);

}  // namespace qv7engine

// One order to the simulation, and the queue that orders commands for every peer alike.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/commands/event_type.h"

namespace qv7engine {

class World;

using Rtti = std::int32_t;

// What an order acts on: a unit, a building or a cell.
struct Target {
  static constexpr std::uint8_t kNone = 0;
  static constexpr std::uint8_t kVehicle = 1;
  static constexpr std::uint8_t kAircraft = 2;
  static constexpr std::uint8_t kBuilding = 6;
  static constexpr std::uint8_t kCell = 11;
  static constexpr std::uint8_t kInfantry = 15;

  std::uint8_t kind = kNone;
  std::int32_t id = -1;

  static Target unit(const World& world, int index);
  static Target building(int index) { return {kBuilding, index}; }
  static Target cell(int x, int y) {
    return {kCell, static_cast<std::int32_t>((static_cast<std::uint32_t>(y) << 16) |
                                             (static_cast<std::uint32_t>(x) & 0xFFFFu))};
  }
  int cell_x() const { return static_cast<std::int16_t>(id & 0xFFFF); }
  int cell_y() const { return id >> 16; }
  bool is_unit() const { return kind == kVehicle || kind == kAircraft || kind == kInfantry; }

  friend bool operator==(const Target&, const Target&) = default;
};

struct Command {
  EventType type = EventType::Empty;
  std::int8_t house = 0;
  std::uint32_t frame = 0;
  std::uint32_t seq = 0;
  std::vector<Target> whom;
  std::int8_t mission = -1;  // none travels as the byte 255
  Target tarcom;
  Target navcom;
  Rtti rtti = 0;
  std::int32_t index = -1;
  std::int32_t flag = 0;
  std::array<std::int16_t, 4> cells{-1, -1, -1, -1};
  std::int32_t value = 0;
  std::vector<std::int32_t> ids;

  std::vector<std::int32_t> whom_ids() const;

  friend bool operator==(const Command&, const Command&) = default;
};

// Ids of the unit entries of whom, in order.
std::vector<std::int32_t> unit_whom(const Command& command);

Command make_type_event(EventType type, Rtti rtti, int index, int flag);
Command make_building_event(EventType type, int building);
Command make_whom(const World& world, EventType type, const std::vector<int>& units);
Command make_mega(const World& world, const std::vector<int>& units, std::int8_t mission,
                  Target tarcom, Target navcom);

// Commands sorted by (frame, house, seq); equal keys stay in arrival order.
class CommandQueue {
 public:
  void push(Command command);
  // Removes and returns every command due at or before frame, in queue order.
  std::vector<Command> take_due(std::uint32_t frame);

  const std::vector<Command>& commands() const { return commands_; }
  bool empty() const { return commands_.empty(); }
  std::size_t size() const { return commands_.size(); }

 private:
  std::vector<Command> commands_;
};

// Stamps the local house's commands with their due frame and sequence number.
struct CommandScheduler {
  CommandQueue* queue = nullptr;
  std::int32_t house = 0;
  std::uint32_t delay = 0;
  std::int32_t now = 0;
  std::uint32_t next_seq = 0;

  std::uint32_t schedule(Command command);
};

// Building roles the command host supplies for orders that depend on them.
struct OrderRules {
  std::vector<std::int32_t> refinery_types;
  std::vector<std::int32_t> primary_group_a;
  std::vector<std::int32_t> primary_group_b;
  std::vector<std::uint32_t> purposes;
  double infiltrate_fraction = 0.5;
  std::int32_t infiltrate_frames = 1000;

  static const OrderRules kNone;

  bool is_refinery(int type) const;
  std::uint32_t purpose_of(int type) const;
  std::vector<std::int32_t> primary_group(int type) const;
};

}  // namespace qv7engine

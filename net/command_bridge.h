// Between the simulation's Commands and lockstep events, through one flat record a unit: a
// Command for several units becomes one event a unit, and runs of equal group orders become
// one Command again on the way back. Target ids travel with all 32 bits.
#pragma once

#include <vector>

#include "engine/commands/command.h"
#include "net/event.h"

namespace qv7::net {

struct NetCommand {
  std::uint8_t type = 0;
  std::int32_t player = 0;
  std::uint32_t frame = 0;
  TargetRef whom;
  TargetRef target;
  TargetRef dest;
  TargetRef extra;
  std::uint8_t mission = 0;
  std::uint8_t extra_flag = 0;
  std::int32_t aux1 = 0;
  std::int32_t aux2 = 0;
  std::uint32_t rtti = 0;
  std::uint32_t index = 0;
  std::uint32_t flag = 0;
  CellXY cell;
  std::int32_t value = 0;
  std::int32_t anim1 = 0;
  std::int32_t anim2 = 0;
  std::vector<std::uint8_t> bytes;
};

bool is_sim_event(std::uint8_t type);
std::vector<NetCommand> to_net(const qv7engine::Command& command);
bool command_to_event(const NetCommand& record, Event& out);
std::vector<Event> to_events(const qv7engine::Command& command);
bool to_event(const qv7engine::Command& command, Event& out);
bool event_to_command(const Event& event, NetCommand& out);
std::vector<qv7engine::Command> from_net(const std::vector<NetCommand>& records);
bool from_event(const Event& event, qv7engine::Command& out);

}  // namespace qv7::net

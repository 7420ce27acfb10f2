// Kinds of command.
#pragma once

#include <cstdint>

namespace qv7engine {

// The numbers are written into command logs and read back from them, so renumbering a kind would
// change what existing logs mean. The one-byte type limits values to 255.
enum class EventType : std::uint8_t {
  Empty = 0,
  PowerOn = 1,
  PowerOff = 2,
  Ally = 3,
  MegaMission = 4,
  MegaMissionF = 5,
  Idle = 6,
  Scatter = 7,
  Destruct = 8,
  Deploy = 9,
  Detonate = 10,
  Place = 11,
  Options = 12,
  GameSpeed = 13,
  Produce = 14,
  Suspend = 15,
  Abandon = 16,
  Primary = 17,
  SpecialPlace = 18,
  Exit = 19,
  Animation = 20,
  Repair = 21,
  Sell = 22,
  SellCell = 23,
  Special = 24,
  FrameSync = 25,
  Message = 26,
  ResponseTime = 27,
  FrameInfo = 28,
  SaveGame = 29,
  Archive = 30,
  AddPlayer = 31,
  Timing = 32,
  ProcessTime = 33,
  PageUser = 34,
  RemovePlayer = 35,
  LatencyFudge = 36,
  MegaFrameInfo = 37,
  PacketTiming = 38,
  AboutToExit = 39,
  FallbackHost = 40,
  AddressChange = 41,
  PlanConnect = 42,
  PlanCommit = 43,
  PlanNodeDelete = 44,
  AllCheer = 45,
  AbandonAll = 46,
  // Stands apart from the run above: 47 to 63 have no name, so commands with those values are
  // refused.
  SelectNotify = 64,
};

// The kind's name, "?" for a value without one.
const char* event_name(EventType type);

}  // namespace qv7engine

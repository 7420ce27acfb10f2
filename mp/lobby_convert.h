// From the skirmish set-up to the match configuration: random countries and colours are fixed
// with a seeded generator, so that one state and one seed always give the same match.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/world/skirmish_config.h"
#include "mp/lobby_state.h"

namespace qv7engine {

struct LobbyConvertCtx {
  std::vector<std::string> countries;                   // what the state's country indexes name
  std::function<std::int32_t(const std::string&)> side_of;  // may be empty
  std::uint32_t seed = 0;                               // 0: kDefaultSeed
  std::int32_t tech_level = 10;
  std::string scenario;  // the chosen map's file; empty without a map
};

struct LobbyResolvedSlot {
  std::int32_t row = 0;
  std::int32_t country = 0;
  std::int32_t color = 0;
  friend bool operator==(const LobbyResolvedSlot&, const LobbyResolvedSlot&) = default;
};

inline constexpr std::uint32_t kDefaultSeed = 625341585u;

// Row 0 and every active row, in row order, with fixed countries and colours.
std::vector<LobbyResolvedSlot> lobby_resolve(const LobbyState& state, const LobbyConvertCtx& ctx);
// One house per resolved row (the local player first), then the neutral "Civilian" house.
SkirmishConfig lobby_to_config(const LobbyState& state, const LobbyConvertCtx& ctx);
// The neutral house that closes every match configuration, skirmish or network.
SkirmishSlot lobby_neutral_slot();

}  // namespace qv7engine

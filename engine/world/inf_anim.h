// Infantry animation state and the per-type sequence table.
#pragma once

#include <array>
#include <cstdint>

namespace qv7engine {

inline constexpr int kInfSequenceCount = 42;

struct InfSeq {
  std::int32_t start = 0;
  std::int32_t count = 0;
  std::int32_t facing_stride = 0;
  std::int32_t end_facing = -1;
  bool present = false;
  friend bool operator==(const InfSeq&, const InfSeq&) = default;
};

struct InfTable {
  std::array<InfSeq, kInfSequenceCount> seqs{};
  bool crawls = true;
  bool fearless = false;
  bool fraidycat = false;
  bool not_human = false;
  friend bool operator==(const InfTable&, const InfTable&) = default;
};

struct InfAnimState {
  std::int32_t seq = -1;
  std::int32_t frame = 0;
  std::int32_t subframe = 0;
  double clock = 0;
  std::int32_t ticks = 0;
  std::int32_t idle_timer = 0;
  std::uint32_t rand = 0;
  std::int32_t fear = 0;
  bool prone = false;
  bool initialised = false;
  bool fearless = false;
  bool fraidycat = false;
  std::int32_t death_kind = 0;
  bool dead_still = false;
  bool deployed = false;
  double last_fire_pose = 0;
  bool cheer = false;
  bool fire_request = false;
  bool airborne = false;
  friend bool operator==(const InfAnimState&, const InfAnimState&) = default;
};

}  // namespace qv7engine

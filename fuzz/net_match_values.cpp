// The start agreement of a command-line network match on arbitrary bytes: what decodes lies
// in the ranges a command line allows and travels back unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/scene/net_match_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  qv7engine::NetMatchValues v;
  if (!qv7engine::decode_net_match_values(bytes, v)) return 0;
  if (v.hash_every < 1 || v.hash_every > 1000 || v.max_ahead < 1 || v.max_ahead > 200 || v.frame_send_rate < 1 ||
      v.frame_send_rate > 30)
    __builtin_trap();
  if (qv7engine::encode_net_match_values(v) != bytes) __builtin_trap();
  return 0;
}

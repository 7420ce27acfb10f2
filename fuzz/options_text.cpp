// The lobby's options text from arbitrary text: a text that reads must write back to a text that
// reads to the same model, and that text must write back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mp/mp_lobby_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qv7mp::MpLobbyModel m;
  m.seed = 12345;
  const qv7mp::MpLobbyModel before = m;
  if (!qv7mp::decode_options(text, m)) {
    if (!(m == before)) __builtin_trap();  // a refusal never half-writes
    return 0;
  }
  const std::string again = qv7mp::encode_options(m);
  qv7mp::MpLobbyModel back;
  if (!qv7mp::decode_options(again, back)) __builtin_trap();
  if (!(back == m)) __builtin_trap();
  if (qv7mp::encode_options(back) != again) __builtin_trap();
  return 0;
}

// The promise every saved record's reader keeps, checked on arbitrary bytes: whatever reads
// whole writes bytes that read whole again and write the same bytes once more (the first write
// may differ from the input only where the reader took a NaN payload or a bool byte above 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/save/archive.h"

namespace qv7fuzz {

template <class T>
void save_record_round_trip(const std::uint8_t* data, std::size_t size) {
  const qv7engine::save::Bytes input(data, data + size);
  T record{};
  if (!qv7engine::save::from_bytes(input, record)) return;
  const qv7engine::save::Bytes written = qv7engine::save::to_bytes(record);
  T again{};
  if (!qv7engine::save::from_bytes(written, again)) std::abort();
  if (qv7engine::save::to_bytes(again) != written) std::abort();
}

}  // namespace qv7fuzz

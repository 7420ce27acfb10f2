// Constant tables behind the om:: table math, as single-precision bit patterns.
#pragma once

#include <cstdint>

namespace qv7engine::om::tables {

inline constexpr int kSinEntries = 10241;   // 8192 steps a turn, one and a quarter turns
inline constexpr int kTanEntries = 4097;    // 4096 steps a turn
inline constexpr int kAsinEntries = 4097;   // sine values -1..1 in 2048ths
inline constexpr int kAtanEntries = 4097;   // ratios 0..100 in steps of kAtanStep
inline constexpr int kSqrtEntries = 16384;  // 13 mantissa bits, even and odd exponents

extern const std::uint32_t kOrigSinBits[kSinEntries];
extern const std::uint32_t kOrigTanBits[kTanEntries];
extern const std::uint32_t kOrigAsinBits[kAsinEntries];
extern const std::uint32_t kOrigAtanBits[kAtanEntries];
extern const std::uint32_t kOrigSqrtTab[kSqrtEntries];

}  // namespace qv7engine::om::tables

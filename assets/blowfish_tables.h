#pragma once

#include <array>
#include <cstdint>

namespace qv7assets {

extern const std::array<uint32_t, 18> kBlowfishInitP;
extern const std::array<std::array<uint32_t, 256>, 4> kBlowfishInitS;

}  // namespace qv7assets

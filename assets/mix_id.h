#pragma once
// The archive entry id of a file name.

#include <cstdint>
#include <string_view>

namespace qv7assets {

// CRC-32 (the common reflected polynomial 0xEDB88320) of the name upper-cased in ASCII. A
// name whose length is not a multiple of four is first padded: one byte holding the length
// of its last partial group, then copies of that group's first byte up to the next multiple
// of four. Names therefore match without regard to case.
uint32_t mix_id(std::string_view name);

}  // namespace qv7assets

// Standard Base64 (RFC 4648 alphabet) decoding, as the packed sections of map files use it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv7assets {

// Decodes `text`, skipping white space and stopping at the first '='. Throws
// std::runtime_error "base64_decode: invalid character in input" on any other character outside
// the alphabet. A trailing group of a single character carries no whole byte and yields nothing.
std::vector<uint8_t> base64_decode(std::string_view text);

}  // namespace qv7assets

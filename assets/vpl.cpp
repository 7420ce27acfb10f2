/*
 * Turns the bytes of a lighting table file into a Vpl, checking the header, then the section
 * count, then the total size before anything is copied out. The result holds its own copies of the
 * palette and the tables, so the input need not outlive the call.
 */
#include "assets/vpl.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "assets/media_read.h"

namespace qv7assets {

namespace VplL = vpl_layout;
using media::rd32;

Vpl Vpl::load(const uint8_t* data, size_t size) {
  if (data == nullptr || size < VplL::kHeaderSize)
    throw std::runtime_error("vpl: truncated header (" + std::to_string(data ? size : 0) + " bytes)");
  const uint32_t count = rd32(data + VplL::kSectionCountAt);
  if (count < 1 || count > VplL::kMaxSections)
    throw std::runtime_error("vpl: implausible section_count " + std::to_string(count));
  // One section needs 784 + 256 = 1040 bytes, the limit of 256 needs 66320.
  const size_t need = VplL::kHeaderSize + size_t(count) * VplL::kSectionSize;
  if (size < need)
    throw std::runtime_error("vpl: size mismatch: have " + std::to_string(size) + " bytes, need " +
                             std::to_string(need));
  Vpl vpl;
  // The file keeps these as 32-bit words; their values are palette indices.
  vpl.remap_start = uint8_t(rd32(data + VplL::kRemapStartAt));
  vpl.remap_end = uint8_t(rd32(data + VplL::kRemapEndAt));
  vpl.section_count = int32_t(count);
  std::memcpy(vpl.palette.data(), data + VplL::kPaletteAt, vpl.palette.size());
  vpl.remap.assign(data + VplL::kHeaderSize, data + need);
  return vpl;
}

}  // namespace qv7assets

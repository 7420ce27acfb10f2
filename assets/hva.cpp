/*
 * Turns the bytes of a voxel animation into an HvaModel, or throws. The two header counts are
 * capped first, then in_bounds checks that the names and matrices they imply fit the buffer. Only
 * after that is anything allocated or read, so the loops that follow carry no bounds checks of
 * their own.
 */
#include "assets/hva.h"

#include <cmath>
#include <stdexcept>

#include "assets/media_read.h"

namespace qv7assets {

namespace HvaL = hva_layout;
using media::in_bounds;
using media::rd32;
using media::rdf32;

namespace {

[[noreturn]] void hva_fail(const std::string& what) { throw std::runtime_error("hva: " + what); }

}  // namespace

HvaModel load_hva(const uint8_t* data, size_t size) {
  if (data == nullptr || size < HvaL::kHeaderSize) hva_fail("truncated header");
  const uint32_t frames = rd32(data + HvaL::kFrameCountAt);
  const uint32_t sections = rd32(data + HvaL::kSectionCountAt);
  if (frames > kHvaMaxFrames) hva_fail("implausible frame count " + std::to_string(frames));
  if (sections > kHvaMaxSections) hva_fail("implausible section count " + std::to_string(sections));
  // A frame is its sections' matrices: without sections the frames have no bytes behind them,
  // and the file could ask for 65536 of them from its header alone.
  if (sections == 0 && frames != 0) hva_fail("frames without sections");
  if (!in_bounds(HvaL::kHeaderSize, uint64_t(sections) * HvaL::kNameSize, size)) hva_fail("truncated section names");
  const uint64_t matrices_at = HvaL::kHeaderSize + uint64_t(sections) * HvaL::kNameSize;
  // With both counts capped above, the product is at most 65536 * 256 * 48 = 805306368 bytes.
  if (!in_bounds(matrices_at, uint64_t(frames) * sections * HvaL::kMatrixSize, size)) hva_fail("truncated frame data");

  HvaModel hva;
  hva.frame_count = int(frames);
  hva.section_names.reserve(sections);
  for (uint32_t s = 0; s < sections; ++s) {
    const char* name = reinterpret_cast<const char*>(data + HvaL::kHeaderSize + s * HvaL::kNameSize);
    // A name that fills all 16 bytes has no terminator, so the scan stops at the field's end too.
    size_t n = 0;
    while (n < HvaL::kNameSize && name[n] != 0) ++n;
    hva.section_names.emplace_back(name, n);
  }
  hva.frames.assign(frames, std::vector<HvaSectionXform>(sections));
  const uint8_t* p = data + matrices_at;
  for (auto& frame : hva.frames) {
    for (auto& xform : frame) {
      for (float& v : xform.m) {
        v = rdf32(p);
        p += 4;
        // NaN compares false with everything and would pass the magnitude test alone.
        if (!std::isfinite(v) || std::fabs(v) > kHvaMaxValue) hva_fail("implausible matrix value");
      }
    }
  }
  return hva;
}

}  // namespace qv7assets

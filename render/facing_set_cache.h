#pragma once
// Facing rings kept for the life of the process, by what they are drawn from. Every match
// loads the same vehicle art again, and rasterizing its rings is most of a match's start-up
// (and most of a test program's time under the sanitizers); a ring depends only on the model,
// its animation, the lighting and the palette, so one drawing serves every later load. The
// palette only colours a drawing: the ring of each of a model's house colours is painted from
// one kept drawing of its palette indices.
#include <cstdint>
#include <memory>

#include "render/voxel_raster.h"

namespace qv7engine {

// A ring shared by every holder; it never changes once drawn.
using SharedFacingSet = std::shared_ptr<const FacingSet>;

// The one empty ring, for parts a model lacks.
const SharedFacingSet& empty_facing_set();

// What build_facing_set(model, hva, n, vpl, palette) gives, drawn on the first request for
// these inputs and shared afterwards; never null. Safe on any thread; two threads asking at
// once may both draw, and the first to finish is kept.
SharedFacingSet cached_facing_set(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                            int n, const qv7assets::Vpl& vpl, const qv7assets::Palette& palette);

// A 64-bit hash of everything build_facing_set reads, the key of the kept rings.
uint64_t facing_set_key(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva, int n,
                        const qv7assets::Vpl& vpl, const qv7assets::Palette& palette);

// Forgets every kept ring (holders keep theirs); returns how many there were.
std::size_t clear_facing_set_cache();

}  // namespace qv7engine

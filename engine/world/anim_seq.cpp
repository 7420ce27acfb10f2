/*
 * Finds an image's animation set, or a shared default, and computes sprite frames from it.
 */
#include "engine/world/anim_seq.h"

namespace qv7engine {

const UnitAnimSeq& default_anim() {
  static const UnitAnimSeq kDefault{{0, 1, 1}, {8, 6, 6}, {164, 6, 6}, {134, 15, 0}};
  return kDefault;
}

const UnitAnimSeq& anim_for_image(const AnimSeqMap& anims, const std::string& image) {
  auto it = anims.find(image);
  return it == anims.end() ? default_anim() : it->second;
}

int seq_frame(const SeqEntry& entry, int facing, int step) {
  int c = 0;
  // A late step holds the last frame: default walk, facing 2, step 9 gives 8 + 12 + 5 = 25.
  if (step >= 0) c = step < entry.count ? step : entry.count - 1;
  return entry.start + facing * entry.facing_stride + c;
}

}  // namespace qv7engine

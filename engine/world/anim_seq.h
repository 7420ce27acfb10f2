// Infantry animation sequence sets: per action a start frame, frames per facing and a stride.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qv7engine {

struct SeqEntry {
  std::int32_t start = 0;
  std::int32_t count = 1;
  std::int32_t facing_stride = 0;
  friend bool operator==(const SeqEntry&, const SeqEntry&) = default;
};

struct UnitAnimSeq {
  SeqEntry ready;
  SeqEntry walk;
  SeqEntry fire_up;
  SeqEntry die1;
  friend bool operator==(const UnitAnimSeq&, const UnitAnimSeq&) = default;
};

using AnimSeqMap = std::map<std::string, UnitAnimSeq>;

// The set used for images that have none of their own.
const UnitAnimSeq& default_anim();
const UnitAnimSeq& anim_for_image(const AnimSeqMap& anims, const std::string& image);
int seq_frame(const SeqEntry& entry, int facing, int step);

}  // namespace qv7engine

#include "render/facing_set_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/render/voxel_models.h"

namespace facing_set_cache_test {

using namespace qv7engine;
using namespace qv7test;

bool same_ring(const FacingSet& a, const FacingSet& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].w != b[i].w || a[i].h != b[i].h || a[i].ox != b[i].ox || a[i].oy != b[i].oy ||
        a[i].rgba != b[i].rgba)
      return false;
  return true;
}

struct RingInputs {
  qv7assets::VxlModel model = model_of({one_voxel(3)});
  qv7assets::HvaModel hva = still();
  qv7assets::Vpl vpl = levels_vpl();
  qv7assets::Palette palette = index_palette();
  int n = 8;

  uint64_t key() const { return facing_set_key(model, hva, n, vpl, palette); }
  SharedFacingSet cached() const { return cached_facing_set(model, hva, n, vpl, palette); }
  FacingSet drawn() const { return build_facing_set(model, hva, n, vpl, palette); }
};

TEST(FacingSetCache, KeptRingsEqualFreshlyDrawnOnesAndAreDrawnOncePerInputs) {
  clear_facing_set_cache();
  RingInputs a;
  const SharedFacingSet first = a.cached();
  EXPECT_TRUE(same_ring(*first, a.drawn()));
  EXPECT_EQ(a.cached(), first);  // shared, not drawn again
  RingInputs b;
  b.palette[10] = {1, 2, 3, 255};
  EXPECT_TRUE(same_ring(*b.cached(), b.drawn()));
  EXPECT_FALSE(same_ring(*first, *b.cached()));
  EXPECT_EQ(clear_facing_set_cache(), 2u);
  EXPECT_EQ(clear_facing_set_cache(), 0u);
  // A holder keeps its ring after the cache forgets it; the next request draws a new one.
  EXPECT_TRUE(same_ring(*first, a.drawn()));
  EXPECT_NE(a.cached(), first);
  EXPECT_TRUE(empty_facing_set() && empty_facing_set()->empty());
}

// A ring kept under the wrong key would draw one vehicle with another's pixels: every input
// the rasterizer reads must change the key.
TEST(FacingSetCache, EveryInputTheDrawingReadsChangesTheKey) {
  const RingInputs base;
  const std::vector<std::pair<std::string, std::function<void(RingInputs&)>>> changes = {
      {"facing count", [](RingInputs& r) { r.n = 16; }},
      {"voxel colour", [](RingInputs& r) { r.model.sections[0].voxels[0].color = 11; }},
      {"voxel normal", [](RingInputs& r) { r.model.sections[0].voxels[0].normal = 4; }},
      {"section scale", [](RingInputs& r) { r.model.sections[0].scale = 2.0f; }},
      {"section transform", [](RingInputs& r) { r.model.sections[0].transform[3] = 1.0f; }},
      {"section bounds", [](RingInputs& r) { r.model.sections[0].max_bounds[2] = 2.0f; }},
      {"normal mode", [](RingInputs& r) { r.model.sections[0].normal_mode = 2; }},
      {"second section", [](RingInputs& r) { r.model.sections.push_back(one_voxel(5)); }},
      {"animation", [](RingInputs& r) { r.hva = hva_of({{moved(1, 0, 0)}}); }},
      {"animation frames", [](RingInputs& r) { r.hva = hva_of({{kIdentity}, {kIdentity}}); }},
      {"lighting", [](RingInputs& r) { r.vpl.remap[300] ^= 1; }},
      {"palette", [](RingInputs& r) { r.palette[200].g ^= 1; }},
  };
  for (const auto& [what, change] : changes) {
    RingInputs changed;
    change(changed);
    EXPECT_NE(changed.key(), base.key()) << what;
  }
  EXPECT_EQ(RingInputs().key(), base.key());
}

// Long runs are hashed by stripes with a tail of words and bytes: a change anywhere in a large
// section, first cell to last, must reach the key.
TEST(FacingSetCache, EveryCellOfALargeSectionChangesTheKey) {
  RingInputs base;
  base.model = model_of({box_section(5, 5, 5, 5, 5, 5)});
  const uint64_t key = base.key();
  const std::size_t cells = base.model.sections[0].voxels.size();
  for (std::size_t i = 0; i < cells; ++i) {
    for (int field = 0; field < 3; ++field) {
      RingInputs changed = base;
      qv7assets::VxlVoxel& v = changed.model.sections[0].voxels[i];
      (field == 0 ? v.color : field == 1 ? v.normal : v.filled) ^= 1;
      EXPECT_NE(changed.key(), key) << "cell " << i << " field " << field;
    }
  }
}

}  // namespace facing_set_cache_test

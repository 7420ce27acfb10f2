#include "render/facing_set_cache.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/save/archive.h"

namespace qv7engine {

namespace {

// Rings are small (a vehicle's is some hundreds of kilobytes), but a long session of many
// game folders must not grow without bound: past this the cache starts over. Holders keep
// their rings, so starting over only costs drawing them again.
constexpr std::size_t kFacingCacheMaxBytes = std::size_t(96) << 20;

struct FacingCacheState {
  std::mutex mu;
  std::map<uint64_t, SharedFacingSet> rings;
  std::size_t bytes = 0;
};

FacingCacheState& facing_cache_state() {
  static FacingCacheState state;
  return state;
}

// Folds raw bytes, sizes first for every run of varying length, so that two different inputs
// never feed the same byte stream.
class FacingKeyHasher {
 public:
  void bytes(const void* p, std::size_t n) { h_.block(p, n); }
  template <typename T>
  void value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&v, sizeof v);
  }
  void text(const std::string& s) {
    value(s.size());
    bytes(s.data(), s.size());
  }
  uint64_t get() const { return h_.value(); }

 private:
  save::SaveHasher h_;
};

std::size_t facing_set_bytes(const FacingSet& set) {
  std::size_t n = 0;
  for (const VoxelSprite& s : set) n += s.rgba.size() + sizeof s;
  return n;
}

}  // namespace

const SharedFacingSet& empty_facing_set() {
  static const SharedFacingSet empty = std::make_shared<const FacingSet>();
  return empty;
}

uint64_t facing_set_key(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva, int n,
                        const qv7assets::Vpl& vpl, const qv7assets::Palette& palette) {
  FacingKeyHasher k;
  k.value(n);
  k.value(model.remap_start);
  k.value(model.remap_end);
  k.value(model.palette);
  k.value(model.sections.size());
  for (const qv7assets::VxlSection& s : model.sections) {
    k.text(s.name);
    k.value(s.xsize);
    k.value(s.ysize);
    k.value(s.zsize);
    k.value(s.scale);
    k.value(s.transform);
    k.value(s.min_bounds);
    k.value(s.max_bounds);
    k.value(s.normal_mode);
    k.value(s.voxels.size());
    k.bytes(s.voxels.data(), s.voxels.size() * sizeof(qv7assets::VxlVoxel));
  }
  k.value(hva.frame_count);
  k.value(hva.section_names.size());
  for (const std::string& name : hva.section_names) k.text(name);
  k.value(hva.frames.size());
  for (const std::vector<qv7assets::HvaSectionXform>& frame : hva.frames) {
    k.value(frame.size());
    for (const qv7assets::HvaSectionXform& x : frame) k.value(x.m);
  }
  k.value(vpl.remap_start);
  k.value(vpl.remap_end);
  k.value(vpl.section_count);
  k.value(vpl.palette);
  k.value(vpl.remap.size());
  k.bytes(vpl.remap.data(), vpl.remap.size());
  k.value(palette.colors);
  return k.get();
}

SharedFacingSet cached_facing_set(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                            int n, const qv7assets::Vpl& vpl, const qv7assets::Palette& palette) {
  FacingCacheState& state = facing_cache_state();
  const uint64_t key = facing_set_key(model, hva, n, vpl, palette);
  {
    std::lock_guard<std::mutex> lock(state.mu);
    auto it = state.rings.find(key);
    if (it != state.rings.end()) return it->second;
  }
  // Drawn outside the lock: the pre-render worker and the main thread load at the same time.
  auto ring = std::make_shared<const FacingSet>(build_facing_set(model, hva, n, vpl, palette));
  const std::size_t size = facing_set_bytes(*ring);
  std::lock_guard<std::mutex> lock(state.mu);
  if (state.bytes + size > kFacingCacheMaxBytes) {
    state.rings.clear();
    state.bytes = 0;
  }
  const auto [it, added] = state.rings.emplace(key, std::move(ring));
  if (added) state.bytes += size;
  return it->second;
}

std::size_t clear_facing_set_cache() {
  FacingCacheState& state = facing_cache_state();
  std::lock_guard<std::mutex> lock(state.mu);
  const std::size_t n = state.rings.size();
  state.rings.clear();
  state.bytes = 0;
  return n;
}

}  // namespace qv7engine

#include "render/facing_set_cache.h"

#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>


namespace qv7engine {

namespace {

// Rings are small (a vehicle's is some hundreds of kilobytes), but a long session of many
// game folders must not grow without bound: past this the cache starts over. Holders keep
// their rings, so starting over only costs drawing them again.
constexpr std::size_t kFacingCacheMaxBytes = std::size_t(96) << 20;

// The coloured rings by their whole key, and the index rings they are painted from by the key
// of everything but the palette: a model's other house colours only paint again.
struct FacingCacheState {
  std::mutex mu;
  std::map<uint64_t, SharedFacingSet> rings;
  std::map<uint64_t, std::shared_ptr<const VoxelIndexRing>> index_rings;
  std::size_t bytes = 0;
};

FacingCacheState& facing_cache_state() {
  static FacingCacheState state;
  return state;
}

// A 64-bit hash of a byte run, four independent multiply-rotate lanes over 32-byte stripes
// (the published XXH64 construction): a match loads megabytes of voxels, and a byte-serial
// chain over them cost more than loading them. The key only lives in this process, so the
// words are read in the host's byte order.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;

std::uint64_t read64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint32_t read32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint64_t lane_round(std::uint64_t acc, std::uint64_t in) {
  return std::rotl(acc + in * kP2, 31) * kP1;
}

std::uint64_t lane_merge(std::uint64_t h, std::uint64_t lane) {
  return (h ^ lane_round(0, lane)) * kP1 + kP4;
}

std::uint64_t hash64(const void* data, std::size_t n) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  const std::uint8_t* const end = p + n;
  std::uint64_t h;
  if (n >= 32) {
    std::uint64_t v1 = kP1 + kP2, v2 = kP2, v3 = 0, v4 = 0 - kP1;
    for (; end - p >= 32; p += 32) {
      v1 = lane_round(v1, read64(p));
      v2 = lane_round(v2, read64(p + 8));
      v3 = lane_round(v3, read64(p + 16));
      v4 = lane_round(v4, read64(p + 24));
    }
    h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
    h = lane_merge(lane_merge(lane_merge(lane_merge(h, v1), v2), v3), v4);
  } else {
    h = kP5;
  }
  h += n;
  for (; end - p >= 8; p += 8) h = std::rotl(h ^ lane_round(0, read64(p)), 27) * kP1 + kP4;
  if (end - p >= 4) {
    h = std::rotl(h ^ (read32(p) * kP1), 23) * kP2 + kP3;
    p += 4;
  }
  for (; p < end; ++p) h = std::rotl(h ^ (*p * kP5), 11) * kP1;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  return h ^ (h >> 32);
}

// Gathers the inputs as one byte stream, sizes first for every run of varying length, so that
// two different inputs never give the same stream; a long run enters it as its size and its
// own hash, and the key is the hash of the stream.
class FacingKeyHasher {
 public:
  void run(const void* p, std::size_t n) {
    value(n);
    value(hash64(p, n));
  }
  template <typename T>
  void value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
    stream_.insert(stream_.end(), b, b + sizeof v);
  }
  void text(const std::string& s) {
    value(s.size());
    const auto* b = reinterpret_cast<const std::uint8_t*>(s.data());
    stream_.insert(stream_.end(), b, b + s.size());
  }
  uint64_t get() const { return hash64(stream_.data(), stream_.size()); }

 private:
  std::vector<std::uint8_t> stream_;
};

std::size_t facing_set_bytes(const FacingSet& set) {
  std::size_t n = 0;
  for (const VoxelSprite& s : set) n += s.rgba.size() + sizeof s;
  return n;
}

std::size_t index_ring_bytes(const VoxelIndexRing& ring) {
  std::size_t n = 0;
  for (const VoxelIndexImage& s : ring) n += s.entry.size() * sizeof s.entry[0] + sizeof s;
  return n;
}

// Everything build_facing_set reads but the palette.
uint64_t index_ring_key(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva, int n,
                        const qv7assets::Vpl& vpl) {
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
    k.run(s.voxels.data(), s.voxels.size() * sizeof(qv7assets::VxlVoxel));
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
  k.run(vpl.remap.data(), vpl.remap.size());
  return k.get();
}

uint64_t ring_key(uint64_t index_key, const qv7assets::Palette& palette) {
  FacingKeyHasher k;
  k.value(index_key);
  k.value(palette.colors);
  return k.get();
}

// The keeping of a ring of `size` bytes: past the bound the cache starts over first. Called
// under the lock.
void make_room(FacingCacheState& state, std::size_t size) {
  if (state.bytes + size <= kFacingCacheMaxBytes) return;
  state.rings.clear();
  state.index_rings.clear();
  state.bytes = 0;
}

// The entry of `key` in one of the state's maps, or, on first request, the one `build` makes
// (outside the lock: the pre-render worker and the main thread load at the same time), kept and
// counted by `bytes_of` against the bound.
template <class T, class Build, class BytesOf>
std::shared_ptr<const T> kept_or_built(FacingCacheState& state, std::map<uint64_t, std::shared_ptr<const T>>& kept,
                                       uint64_t key, Build build, BytesOf bytes_of) {
  {
    std::lock_guard<std::mutex> lock(state.mu);
    auto it = kept.find(key);
    if (it != kept.end()) return it->second;
  }
  auto made = std::make_shared<const T>(build());
  const std::size_t size = bytes_of(*made);
  std::lock_guard<std::mutex> lock(state.mu);
  make_room(state, size);
  const auto [it, added] = kept.emplace(key, std::move(made));
  if (added) state.bytes += size;
  return it->second;
}

}  // namespace

const SharedFacingSet& empty_facing_set() {
  static const SharedFacingSet empty = std::make_shared<const FacingSet>();
  return empty;
}

uint64_t facing_set_key(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva, int n,
                        const qv7assets::Vpl& vpl, const qv7assets::Palette& palette) {
  return ring_key(index_ring_key(model, hva, n, vpl), palette);
}

SharedFacingSet cached_facing_set(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                            int n, const qv7assets::Vpl& vpl, const qv7assets::Palette& palette) {
  FacingCacheState& state = facing_cache_state();
  const uint64_t index_key = index_ring_key(model, hva, n, vpl);
  return kept_or_built(
      state, state.rings, ring_key(index_key, palette),
      [&] {
        const std::shared_ptr<const VoxelIndexRing> indices = kept_or_built(
            state, state.index_rings, index_key, [&] { return build_index_ring(model, hva, n, vpl); },
            index_ring_bytes);
        return paint_index_ring(*indices, palette);
      },
      facing_set_bytes);
}

std::size_t clear_facing_set_cache() {
  FacingCacheState& state = facing_cache_state();
  std::lock_guard<std::mutex> lock(state.mu);
  const std::size_t n = state.rings.size();
  state.rings.clear();
  state.index_rings.clear();
  state.bytes = 0;
  return n;
}

}  // namespace qv7engine

#pragma once
// Renderer textures by string key, so that a sprite frame is converted and uploaded once and then
// drawn from the GPU copy. Counts the bytes it holds and, over its budget, lets go of the
// textures that have gone unused longest; textures whose pointers are kept elsewhere are pinned.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "assets/pal.h"

namespace qv7engine {

inline constexpr size_t kTextureBudgetBytes = size_t{384} << 20;

// Source of cache generations: every cache, and every clear, takes the next number.
extern uint64_t g_next_cache_id;

// A texture's name with its hash, worked out once when the key is made. Code that draws the same
// texture frame after frame keeps its TextureKey, so that a lookup hashes no text; a plain string
// still works for a one-off lookup and is hashed on that call. The key also remembers where the
// last cache that found it keeps its texture, so that the next hit in that cache is one check.
class TextureKey {
 public:
  explicit TextureKey(std::string name) : name_(std::move(name)), hash_(hash_of(name_)) {}
  const std::string& name() const { return name_; }
  size_t hash() const { return hash_; }
  static size_t hash_of(std::string_view name) { return std::hash<std::string_view>{}(name); }

 private:
  friend class TextureCache;
  std::string name_;
  size_t hash_;
  // The cache's layout stamp when `seen_` was found; no cache ever has stamp 0.
  mutable uint64_t seen_stamp_ = 0;
  mutable void* seen_ = nullptr;
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer, size_t budget_bytes = kTextureBudgetBytes);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture under `key` (marked used this frame), or null; creates nothing.
  SDL_Texture* peek(std::string_view key);
  SDL_Texture* peek(const TextureKey& key);
  // The texture under `key`; else made from 8-bit indices (index 0 transparent, others their
  // palette colour, opaque). Null for an empty size, and null when the renderer cannot make the
  // texture (too large, for one): that is logged once and the key is not tried again until the
  // cache is cleared or trimmed, so the caller draws nothing and the run goes on.
  SDL_Texture* get(std::string_view key, const uint8_t* pixels, int w, int h, const qv7assets::Palette& palette);
  SDL_Texture* get(const TextureKey& key, const uint8_t* pixels, int w, int h, const qv7assets::Palette& palette);
  // As get, but index `shadow_index` becomes black with alpha `shadow_alpha`.
  SDL_Texture* get_shadowed(std::string_view key, const uint8_t* pixels, int w, int h,
                            const qv7assets::Palette& palette, int shadow_index, uint8_t shadow_alpha);
  // The texture under `key`; else made from RGBA bytes. Null for an empty size or when the
  // renderer cannot make it (as get).
  SDL_Texture* get_rgba(std::string_view key, const uint8_t* rgba, int w, int h);

  // Never evicts the texture under `key` in next_frame (clear still destroys it).
  void pin(std::string_view key);
  // Starts a cache frame; over budget, destroys unpinned textures unused for two frames or more,
  // least recently used first, until under budget.
  void next_frame();
  // Destroys every texture and takes a new generation.
  void clear();
  // Destroys every unpinned texture not used in the current frame (memory runs low).
  void trim();

  uint64_t generation() const { return generation_; }
  size_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }
  uint64_t frame() const { return frame_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    uint64_t last_used = 0;
    bool pinned = false;
  };
  // Not noexcept on purpose: the standard library then keeps each node's hash beside it and
  // compares those before comparing names.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const TextureKey& k) const { return k.hash(); }
    size_t operator()(std::string_view s) const { return TextureKey::hash_of(s); }
  };
  struct KeyEq {
    using is_transparent = void;
    bool operator()(const TextureKey& a, const TextureKey& b) const noexcept {
      return a.hash() == b.hash() && a.name() == b.name();
    }
    bool operator()(std::string_view a, const TextureKey& b) const noexcept { return a == b.name(); }
    bool operator()(const TextureKey& a, std::string_view b) const noexcept { return a.name() == b; }
  };
  using Map = std::unordered_map<TextureKey, Entry, KeyHash, KeyEq>;
  using KeySet = std::unordered_set<TextureKey, KeyHash, KeyEq>;

  SDL_Texture* find(std::string_view key);
  SDL_Texture* find(const TextureKey& key);
  // Converts and stores the texture of a key that is not cached. A text key comes by value, so
  // that its caller's hit path need not keep a copy of it in memory.
  template <class Key>
  [[gnu::noinline]] SDL_Texture* make_indexed(Key key, const uint8_t* pixels, int w, int h, const qv7assets::Palette& palette,
                            int shadow_index, uint8_t shadow_alpha);
  // Makes the texture of `key`, `fill` writing its w * h RGBA words; null for an empty size and
  // when the renderer cannot make it (logged once, remembered in failed_).
  template <class Key, class Fill>
  SDL_Texture* make(const Key& key, int w, int h, const Fill& fill);
  void destroy(Map::iterator it);

  // Takes a new layout stamp: a texture has gone, so no key may trust where it saw its own.
  void forget_where_keys_were() { stamp_ = g_next_cache_id++; }

  SDL_Renderer* renderer_;
  size_t budget_;
  Map entries_;
  KeySet failed_;  // keys whose texture the renderer refused
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  uint64_t generation_;
  // Unique among all caches and changed whenever an entry is erased (adding entries never moves
  // the others), so a key's remembered entry is valid exactly while the stamps agree.
  uint64_t stamp_;
  std::vector<uint32_t> scratch_;
};

}  // namespace qv7engine

#pragma once
// Renderer textures by string key, so that a sprite frame is converted and uploaded once and then
// drawn from the GPU copy. Counts the bytes it holds and, over its budget, lets go of the
// textures that have gone unused longest; textures whose pointers are kept elsewhere are pinned.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv7engine {

inline constexpr size_t kTextureBudgetBytes = size_t{384} << 20;

// 256 colours as red, green, blue bytes (8 bits each).
using PaletteRgb = std::span<const uint8_t, 768>;

// Source of cache generations: every cache, and every clear, takes the next number.
extern uint64_t g_next_cache_id;

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer, size_t budget_bytes = kTextureBudgetBytes);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture under `key` (marked used this frame), or null; creates nothing.
  SDL_Texture* peek(std::string_view key);
  // The texture under `key`; else made from 8-bit indices (index 0 transparent, others their
  // palette colour, opaque). Null for an empty size. Throws std::runtime_error with the
  // renderer's message when the texture cannot be made.
  SDL_Texture* get(std::string_view key, const uint8_t* pixels, int w, int h, PaletteRgb palette);
  // As get, but index `shadow_index` becomes black with alpha `shadow_alpha`.
  SDL_Texture* get_shadowed(std::string_view key, const uint8_t* pixels, int w, int h, PaletteRgb palette,
                            int shadow_index, uint8_t shadow_alpha);
  // The texture under `key`; else made from RGBA bytes. Null for an empty size or when the
  // renderer cannot make it.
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
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  SDL_Texture* store(std::string_view key, const uint32_t* rgba, int w, int h, bool throw_on_failure);
  void destroy(Map::iterator it);

  SDL_Renderer* renderer_;
  size_t budget_;
  Map entries_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  uint64_t generation_;
  std::vector<uint32_t> scratch_;
};

}  // namespace qv7engine

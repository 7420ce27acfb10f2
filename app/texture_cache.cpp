#include "app/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qv7engine {

uint64_t g_next_cache_id = 1;

namespace {

// A colour as the 32-bit word whose bytes in memory are red, green, blue, alpha.
uint32_t rgba_word(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint8_t bytes[4] = {r, g, b, a};
  uint32_t w;
  std::memcpy(&w, bytes, 4);
  return w;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budget_bytes)
    : renderer_(renderer), budget_(budget_bytes), generation_(g_next_cache_id++) {}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::peek(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.last_used = frame_;
  return it->second.texture;
}

SDL_Texture* TextureCache::store(std::string_view key, const uint32_t* rgba, int w, int h, bool throw_on_failure) {
  // RGBA32 is the format whose bytes in memory are red, green, blue, alpha on any machine.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t && SDL_UpdateTexture(t, nullptr, rgba, w * 4) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  if (!t) {
    if (throw_on_failure) throw std::runtime_error(std::string("texture cache: ") + SDL_GetError());
    SDL_Log("[texcache] cannot make texture %.*s: %s", static_cast<int>(key.size()), key.data(), SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Entry e;
  e.texture = t;
  e.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  e.last_used = frame_;
  bytes_ += e.bytes;
  entries_.emplace(std::string(key), e);
  return t;
}

SDL_Texture* TextureCache::get(std::string_view key, const uint8_t* pixels, int w, int h, PaletteRgb palette) {
  return get_shadowed(key, pixels, w, h, palette, -1, 0);
}

SDL_Texture* TextureCache::get_shadowed(std::string_view key, const uint8_t* pixels, int w, int h,
                                        PaletteRgb palette, int shadow_index, uint8_t shadow_alpha) {
  if (SDL_Texture* t = peek(key)) return t;
  if (w < 1 || h < 1) return nullptr;
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = rgba_word(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 255);
  lut[0] = 0;
  if (shadow_index >= 0 && shadow_index < 256) lut[shadow_index] = rgba_word(0, 0, 0, shadow_alpha);
  size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  scratch_.resize(n);
  for (size_t i = 0; i < n; ++i) scratch_[i] = lut[pixels[i]];
  return store(key, scratch_.data(), w, h, true);
}

SDL_Texture* TextureCache::get_rgba(std::string_view key, const uint8_t* rgba, int w, int h) {
  if (SDL_Texture* t = peek(key)) return t;
  if (w < 1 || h < 1) return nullptr;
  size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  scratch_.resize(n);
  std::memcpy(scratch_.data(), rgba, n * 4);
  return store(key, scratch_.data(), w, h, false);
}

void TextureCache::pin(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) it->second.pinned = true;
}

void TextureCache::destroy(Map::iterator it) {
  SDL_DestroyTexture(it->second.texture);
  bytes_ -= it->second.bytes;
  entries_.erase(it);
}

void TextureCache::next_frame() {
  ++frame_;
  if (bytes_ <= budget_) return;
  std::vector<std::pair<uint64_t, Map::iterator>> old;
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (!it->second.pinned && frame_ - it->second.last_used >= 2) old.emplace_back(it->second.last_used, it);
  std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [used, it] : old) {
    if (bytes_ <= budget_) break;
    destroy(it);
  }
}

void TextureCache::clear() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  entries_.clear();
  bytes_ = 0;
  generation_ = g_next_cache_id++;
}

void TextureCache::trim() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.pinned && it->second.last_used != frame_) {
      auto victim = it++;
      destroy(victim);
    } else {
      ++it;
    }
  }
}

}  // namespace qv7engine

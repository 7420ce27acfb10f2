/*
 * Converts pixels to SDL textures on a miss and hands out the stored texture on a hit. The get
 * functions try find first and then make, which creates the texture, fills scratch_, uploads it
 * and records its size and last use. next_frame advances the frame count that last_used is
 * compared with, and evicts when over budget. A TextureKey remembers its map entry together with
 * stamp_, so whatever erases entries must also take a new stamp.
 */
#include "app/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace qv7engine {

// Starts at 1 because 0 marks a TextureKey that has not been found yet. The counter is not atomic,
// so two threads must not create or change caches at the same time.
uint64_t g_next_cache_id = 1;

namespace {

// A colour as the 32-bit word whose bytes in memory are red, green, blue, alpha.
uint32_t rgba_word(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint8_t bytes[4] = {r, g, b, a};
  uint32_t w;
  std::memcpy(&w, bytes, 4);
  return w;
}

TextureKey make_key(std::string_view key) { return TextureKey(std::string(key)); }
TextureKey make_key(const TextureKey& key) { return key; }
std::string_view name_of(std::string_view key) { return key; }
std::string_view name_of(const TextureKey& key) { return key.name(); }

}  // namespace

// The two numbers live apart: generation_ changes only in clear, while stamp_ also changes with
// each single texture destroyed.
TextureCache::TextureCache(SDL_Renderer* renderer, size_t budget_bytes)
    : renderer_(renderer), budget_(budget_bytes), generation_(g_next_cache_id++), stamp_(g_next_cache_id++) {}

TextureCache::~TextureCache() {
  // The cache must go before its renderer, since SDL_DestroyRenderer frees that renderer's
  // textures too.
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::find(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.last_used = frame_;
  return it->second.texture;
}

SDL_Texture* TextureCache::find(const TextureKey& key) {
  Map::value_type* item;
  // Equal stamps mean that nothing was erased since the key saw its entry. A rehash does not move
  // unordered_map nodes, so the pointer still holds.
  if (key.seen_stamp_ == stamp_) {
    item = static_cast<Map::value_type*>(key.seen_);
  } else {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    item = &*it;
    key.seen_ = item;
    key.seen_stamp_ = stamp_;
  }
  item->second.last_used = frame_;
  return item->second.texture;
}

SDL_Texture* TextureCache::peek(std::string_view key) { return find(key); }
SDL_Texture* TextureCache::peek(const TextureKey& key) { return find(key); }

template <class Key, class Fill>
SDL_Texture* TextureCache::make(const Key& key, int w, int h, const Fill& fill) {
  // An empty size is not put in failed_, so the same key can still be made later with a real size.
  if (w < 1 || h < 1 || failed_.find(key) != failed_.end()) return nullptr;
  // The texture is made before any pixel is converted, so a size the renderer refuses costs
  // nothing. RGBA32 is the format whose bytes in memory are red, green, blue, alpha on any machine.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t) {
    // The buffer is shared by all conversions and may still hold older pixels, so fill has to
    // write every word.
    scratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    fill(scratch_.data());
    if (SDL_UpdateTexture(t, nullptr, scratch_.data(), w * 4) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (!t) {
    std::string_view name = name_of(key);
    SDL_Log("[texcache] cannot make texture %.*s (%dx%d): %s; it is not drawn", static_cast<int>(name.size()),
            name.data(), w, h, SDL_GetError());
    failed_.insert(make_key(key));
    return nullptr;
  }
  // Without blending, the alpha of transparent and shadow pixels would be ignored when drawing.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Entry e;
  e.texture = t;
  // Four bytes a pixel: a 64 by 32 texture counts as 8192.
  e.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  e.last_used = frame_;
  bytes_ += e.bytes;
  entries_.emplace(make_key(key), e);
  return t;
}

template <class Key>
SDL_Texture* TextureCache::make_indexed(Key key, const uint8_t* pixels, int w, int h,
                                        const qv7assets::Palette& palette, int shadow_index, uint8_t shadow_alpha) {
  return make(key, w, h, [&](uint32_t* out) {
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = rgba_word(palette[i].r, palette[i].g, palette[i].b, 255);
    // Order matters here: index 0 is cleared after the palette loop and the shadow is set last, so
    // a shadow index of 0 would win over transparency. The -1 that get passes sets no shadow.
    lut[0] = 0;
    if (shadow_index >= 0 && shadow_index < 256) lut[shadow_index] = rgba_word(0, 0, 0, shadow_alpha);
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i) out[i] = lut[pixels[i]];
  });
}

// The hits stay out of make_indexed, whose colour table would make every call set up a large
// stack frame.
SDL_Texture* TextureCache::get(std::string_view key, const uint8_t* pixels, int w, int h,
                               const qv7assets::Palette& palette) {
  // A hit ignores pixels, size and palette, so a picture that changes needs a different key.
  if (SDL_Texture* t = find(key)) return t;
  return make_indexed(key, pixels, w, h, palette, -1, 0);
}

SDL_Texture* TextureCache::get(const TextureKey& key, const uint8_t* pixels, int w, int h,
                               const qv7assets::Palette& palette) {
  if (SDL_Texture* t = find(key)) return t;
  // The explicit reference type stops Key from being deduced as TextureKey, which would copy the
  // key and its string.
  return make_indexed<const TextureKey&>(key, pixels, w, h, palette, -1, 0);
}

SDL_Texture* TextureCache::get_shadowed(std::string_view key, const uint8_t* pixels, int w, int h,
                                        const qv7assets::Palette& palette, int shadow_index, uint8_t shadow_alpha) {
  if (SDL_Texture* t = find(key)) return t;
  return make_indexed(key, pixels, w, h, palette, shadow_index, shadow_alpha);
}

SDL_Texture* TextureCache::get_rgba(std::string_view key, const uint8_t* rgba, int w, int h) {
  if (SDL_Texture* t = find(key)) return t;
  return make(key, w, h, [&](uint32_t* out) {
    std::memcpy(out, rgba, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  });
}

void TextureCache::pin(std::string_view key) {
  // Pinning works only once the texture exists; an unknown key is ignored. Pinned textures still
  // count towards bytes_.
  auto it = entries_.find(key);
  if (it != entries_.end()) it->second.pinned = true;
}

void TextureCache::destroy(Map::iterator it) {
  SDL_DestroyTexture(it->second.texture);
  // The size has to be read before the erase, which ends the entry's life. Iterators to other
  // entries stay valid, and next_frame and trim rely on that.
  bytes_ -= it->second.bytes;
  entries_.erase(it);
  forget_where_keys_were();
}

void TextureCache::next_frame() {
  ++frame_;
  if (bytes_ <= budget_) return;
  // In frame 10 an entry last used in frame 8 is a candidate and one from frame 9 is not.
  std::vector<std::pair<uint64_t, Map::iterator>> old;
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (!it->second.pinned && frame_ - it->second.last_used >= 2) old.emplace_back(it->second.last_used, it);
  std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [used, it] : old) {
    // The cache can stay over budget when the rest is pinned or recently used.
    if (bytes_ <= budget_) break;
    destroy(it);
  }
}

void TextureCache::clear() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  entries_.clear();
  forget_where_keys_were();
  failed_.clear();  // a new render device may take what the old one refused
  bytes_ = 0;
  // Pinned textures are gone as well, and the new generation lets holders of raw pointers notice
  // it.
  generation_ = g_next_cache_id++;
}

void TextureCache::trim() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.pinned && it->second.last_used != frame_) {
      // The loop steps on before destroying, because the erase invalidates the victim's iterator.
      auto victim = it++;
      destroy(victim);
    } else {
      ++it;
    }
  }
  failed_.clear();  // with memory given back, a refused texture may now fit
}

}  // namespace qv7engine

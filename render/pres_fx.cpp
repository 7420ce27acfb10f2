/*
 * Draws SHP frames centred on a screen point, as cached SDL textures, with a fade level, shadows
 * and house-coloured palettes. draw_anim_frame picks texture keys and alpha, then hands over to
 * blit_shadow and blit, which place and cull the frame first and decode it only when the cache has
 * nothing under its key. bind sets the palette and World that alt_palette works from, so it has to
 * run before house palettes are asked for. Sprites come through load_shp, which turns a missing or
 * damaged file into null.
 */
#include "render/pres_fx.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/ini_text.h"
#include "engine/world/house_colors.h"
#include "engine/world/world.h"

namespace qv7engine {

PresFx* g_fx = nullptr;
int g_detail_level = 2;
// Empty until installed; calling an empty std::function throws std::bad_function_call, so test it
// before a call.
std::function<void(bool, double, double)> g_smudge_hook;

namespace {

// The frame's place on screen, centred over the canvas; false when it has no pixels, lies
// outside the sprite or wholly outside the w by h area.
bool place_frame(const qv7assets::ShpFile& shp, int frame, int x, int y, int w, int h, SDL_Rect& dst) {
  if (frame < 0 || frame >= shp.frame_count()) return false;
  const qv7assets::ShpFrame& f = shp.frames()[static_cast<size_t>(frame)];
  if (f.width <= 0 || f.height <= 0) return false;
  // A frame is stored as a cropped box inside the canvas. With a 60 by 40 canvas, a frame at (10,
  // 5) drawn at (100, 100) lands at 100 + 10 - 30 = 80 and 100 + 5 - 20 = 85.
  dst = {x + f.x - shp.width() / 2, y + f.y - shp.height() / 2, f.width, f.height};
  return dst.x + dst.w > 0 && dst.y + dst.h > 0 && dst.x < w && dst.y < h;
}

void copy_with_alpha(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& dst, uint8_t alpha) {
  SDL_SetTextureAlphaMod(t, alpha);
  SDL_RenderCopy(r, t, nullptr, &dst);
  // The alpha is state of the cached texture, not of this one draw, so it is put back for the next
  // user.
  SDL_SetTextureAlphaMod(t, 255);
}

}  // namespace

std::string PresFx::rget(const qv7assets::Ini* ini, std::string_view section, std::string_view key) {
  if (!ini) return {};
  const std::string value = ini->get(section, key);
  const std::string_view kept = std::string_view(value).substr(0, value.find(';'));
  return std::string(qv7assets::trim(kept));
}

std::shared_ptr<const qv7assets::ShpFile> PresFx::load_shp(std::string_view name) const {
  if (!fs_ || name.empty()) return nullptr;
  std::vector<uint8_t> bytes;
  // A damaged file is drawn as a missing one rather than ending the frame.
  try {
    if (!fs_->read(qv7assets::to_lower(name) + ".shp", bytes)) return nullptr;
    return std::make_shared<const qv7assets::ShpFile>(qv7assets::ShpFile::load(std::move(bytes)));
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

std::shared_ptr<const qv7assets::ShpFile> PresFx::projectile_shp(const std::string& image) {
  if (auto it = projectile_shps_.find(image); it != projectile_shps_.end()) return it->second;
  std::shared_ptr<const qv7assets::ShpFile> sprite = load_shp(image);
  // Null is kept too, so a missing sprite is not searched for again; fs_ must therefore be set
  // before the first request.
  projectile_shps_.emplace(image, sprite);
  return sprite;
}

namespace {

// The frame's texture under `key`, decoded through the palette on a miss; null without one.
template <typename Key>
SDL_Texture* fx_frame_texture(TextureCache& cache, const qv7assets::ShpFile& shp, int frame, const SDL_Rect& dst,
                              const qv7assets::Palette* pal, const Key& key) {
  // A hit ignores pal, so the same frame in another palette needs a different key.
  if (SDL_Texture* t = cache.peek(key)) return t;
  if (!pal) return nullptr;
  const std::vector<uint8_t> pixels = shp.decode_indexed(frame);
  return cache.get(key, pixels.data(), dst.w, dst.h, *pal);
}

}  // namespace

void PresFx::blit(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp,
                  std::string_view key, int frame, int x, int y, uint8_t alpha, int w, int h,
                  const qv7assets::Palette* palette) {
  SDL_Rect dst;
  if (!place_frame(shp, frame, x, y, w, h, dst)) return;
  const std::string full = std::string(key) + ":" + std::to_string(frame);
  if (SDL_Texture* t = fx_frame_texture(cache, shp, frame, dst, palette ? palette : palette_, std::string_view(full)))
    copy_with_alpha(r, t, dst, alpha);
}

void PresFx::blit(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp, const TextureKey& key,
                  int frame, int x, int y, uint8_t alpha, int w, int h, const qv7assets::Palette* palette) {
  SDL_Rect dst;
  if (!place_frame(shp, frame, x, y, w, h, dst)) return;
  if (SDL_Texture* t = fx_frame_texture(cache, shp, frame, dst, palette ? palette : palette_, key))
    copy_with_alpha(r, t, dst, alpha);
}

void PresFx::blit_shadow(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp,
                         std::string_view key, int frame, int x, int y, int w, int h) {
  SDL_Rect dst;
  if (!place_frame(shp, frame, x, y, w, h, dst)) return;
  const std::string full = std::string(key) + ":" + std::to_string(frame);
  SDL_Texture* t = cache.peek(full);
  if (!t) {
    const std::vector<uint8_t> pixels = shp.decode_indexed(frame);
    std::vector<uint8_t> rgba(pixels.size() * 4, 0);
    // The alpha is written into the pixels, so the copy below needs no modulation. Index 0 stays
    // fully transparent; any other index becomes 0, 0, 0, 128.
    for (size_t i = 0; i < pixels.size(); ++i)
      if (pixels[i] != 0) rgba[i * 4 + 3] = 128;
    t = cache.get_rgba(full, rgba.data(), dst.w, dst.h);
  }
  if (t) SDL_RenderCopy(r, t, nullptr, &dst);
}

uint8_t PresFx::alpha_for(const FxAnimType& type, int frame) {
  if (type.translucent) {
    // Fades in steps counted from frame 0. With end = 10, frames 0 to 2 give 255, 3 and 4 give
    // 191, 5 and 6 give 128, and later ones 64.
    const double f = frame;
    if (f > 0.6 * type.end) return 64;
    if (f > 0.4 * type.end) return 128;
    if (f > 0.2 * type.end) return 191;
    return 255;
  }
  if (type.translucency > 74) return 64;
  if (type.translucency > 49) return 128;
  if (type.translucency > 24) return 191;
  return 255;
}

const qv7assets::Palette* PresFx::alt_palette(int house) {
  if (!unit_palette) return nullptr;
  if (auto it = house_palettes.find(house); it != house_palettes.end()) return &it->second;
  constexpr int kNoHouseHue = 25, kFull = 255;
  qv7assets::Palette p = house >= 0 && world ? world->house_palette(*unit_palette, house)
                                             : pal_for_hsv(*unit_palette, kNoHouseHue, kFull, kFull);
  // Map nodes do not move, so the pointer survives the adding of other houses, but not the clear
  // in bind.
  return &house_palettes.emplace(house, std::move(p)).first->second;
}

void PresFx::bind(const qv7assets::Palette* palette, const World* w) {
  // Compared by address: new colours written into the same palette object do not drop the remapped
  // copies.
  if (palette == unit_palette && w == world) return;
  house_palettes.clear();
  unit_palette = palette;
  world = w;
}

void PresFx::draw_anim_frame(SDL_Renderer* r, TextureCache& cache, const FxAnimType& type, int frame,
                             int x, int y, int w, int h, const qv7assets::Palette* palette,
                             std::string_view suffix) {
  if (!type.sprite) return;
  const qv7assets::ShpFile& shp = *type.sprite;
  // Drawn first so that the body covers it. In a sprite of 20 frames, frame 3 has its shadow in
  // frame 13.
  if (type.shadow)
    blit_shadow(r, cache, shp, "fxs:" + type.name, frame + shp.frame_count() / 2, x, y, w, h);
  // The suffix keeps textures made with another palette apart from the plain "fx:" ones; without
  // it the first palette used would stick.
  if (!suffix.empty()) {
    blit(r, cache, shp, "fx:" + type.name + std::string(suffix), frame, x, y, alpha_for(type, frame), w, h, palette);
    return;
  }
  // blit checks the range as well, but frame_keys is indexed before that call.
  if (frame < 0 || frame >= shp.frame_count()) return;
  if (type.frame_keys.empty())
    for (int f = 0; f < shp.frame_count(); ++f) type.frame_keys.emplace_back("fx:" + type.name + ":" + std::to_string(f));
  blit(r, cache, shp, type.frame_keys[std::size_t(frame)], frame, x, y, alpha_for(type, frame), w, h, palette);
}

}  // namespace qv7engine

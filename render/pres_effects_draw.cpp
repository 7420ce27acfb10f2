// Drawing the effects layer over the world: line trails, railgun lasers, particles, bouncing
// debris and voxel debris. Drawing only reads the layer.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/pres_effects.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

// Screen pixels of lift per lepton of height. A ground level of 104 leptons comes to 104 *
// 0.143515625 = 14.93, so about 15 pixels. pres_effects_systems.cpp holds the same factor under
// another name, and the two have to change together.
constexpr double kDrawLift = 0.143515625;
// Particles are tested by their centre point before their sprite is known, so the view is widened
// by this many pixels to keep those whose art reaches in from outside.
constexpr int kDrawMargin = 64;

// A dotted line in one batch of rectangles.
void fx3_dotted(SDL_Renderer* r, std::vector<SDL_Rect>& dots, int x0, int y0, int x1, int y1) {
  // The buffer is cleared inside this call, so callers can pass one vector for many lines and
  // reuse its storage. The draw colour must already be set.
  fx_dotted_rects(x0, y0, x1, y1, dots);
  SDL_RenderFillRects(r, dots.data(), static_cast<int>(dots.size()));
}

// Blends between the two list colours on either side of pos. With three colours and pos 1.25,
// entries 1 and 2 are mixed by 0.25, so a channel going from 100 to 200 gives 125. A pos past the
// end stays on the last colour. The empty list has to return first, because last would be -1 and
// the clamp range invalid.
SDL_Color fx3_particle_color(const FxPtType& t, double pos) {
  if (t.color_list.empty()) return {255, 255, 200, 255};
  const int last = static_cast<int>(t.color_list.size()) - 1;
  const int j = std::clamp(static_cast<int>(std::trunc(pos)), 0, last);
  const int j2 = std::min(j + 1, last);
  const double f = std::clamp(pos - j, 0.0, 1.0);
  const SDL_Color a = t.color_list[std::size_t(j)], b = t.color_list[std::size_t(j2)];
  auto mix = [f](std::uint8_t u, std::uint8_t v) { return static_cast<std::uint8_t>(std::trunc(u + (v - u) * f)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

}  // namespace

// Steps one pixel at a time along the longer axis and scales the other axis to match, with both
// ends included. From (0,0) to (6,3), n is 6 and seven dots come out, with y running 0, 0, 1, 1,
// 2, 2, 3.
void fx_dotted_rects(int x0, int y0, int x1, int y1, std::vector<SDL_Rect>& out) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int n = std::max(std::abs(dx), std::abs(dy));
  out.clear();
  // Both ends on the same pixel would divide by zero below, so a single dot stands for the line.
  if (n == 0) {
    out.push_back({x0, y0, 2, 2});
    return;
  }
  for (int j = 0; j <= n; ++j) out.push_back({x0 + j * dx / n, y0 + j * dy / n, 2, 2});
}

// Projects leptons, 256 to a cell, onto the isometric screen, where one cell step moves 30 pixels
// across and 15 down. With the camera at 0,0, the point x 512, y 256, z 104 is cell 2,1: sx is 30
// + 30 = 60 and sy is lround(45 - 14.93) + 15 = 45.
void PresEffects::to_screen(const Camera& cam, double x, double y, double z, int& sx, int& sy) {
  const double cx = x / 256.0, cy = y / 256.0;
  sx = static_cast<int>(std::lround((cx - cy) * 30)) + cam.x + 30;
  sy = static_cast<int>(std::lround((cx + cy) * 15 - z * kDrawLift)) + cam.y + 15;
}

void PresEffects::draw(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h) {
  // The particle and debris passes use fx without testing it again, so this check covers them too.
  if (!fx) return;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Rect> dots;
  for (const auto& [key, t] : line_trails_) {
    for (std::size_t i = 1; i < t.points.size(); ++i) {
      const LinePt& a = t.points[i - 1];
      const LinePt& b = t.points[i];
      // A segment takes its opacity from its newer end. Spent points are skipped here, since a
      // negative life would wrap to a large alpha in the cast below.
      if (b.life <= 0) continue;
      int x0, y0, x1, y1;
      to_screen(cam, a.x, a.y, a.z, x0, y0);
      to_screen(cam, b.x, b.y, b.z, x1, y1);
      SDL_SetRenderDrawColor(r, t.color.r, t.color.g, t.color.b, static_cast<std::uint8_t>(std::min(b.life, 255)));
      fx3_dotted(r, dots, x0, y0, x1, y1);
    }
  }
  draw_particles(r, cache, cam, w, h);
  draw_debris(r, cache, cam, w, h);
}

void PresEffects::draw_particles(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h) {
  std::vector<SDL_Rect> dots;
  for (const Sys& s : systems_) {
    if (s.type->laser && s.laser_frames > 0) {
      int x0, y0, x1, y1;
      to_screen(cam, s.x, s.y, s.z, x0, y0);
      to_screen(cam, s.target_x, s.target_y, s.target_z, x1, y1);
      const SDL_Color c = s.type->laser_color;
      // The beam fades with the frames it has left: 8 gives 256, capped to 255, then 224 at 7 and
      // down to 32 at 1. step_system does the counting down.
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, static_cast<std::uint8_t>(std::min(32 * s.laser_frames, 255)));
      fx3_dotted(r, dots, x0, y0, x1, y1);
    }
    for (const Part& p : s.parts) {
      int sx, sy;
      to_screen(cam, p.x, p.y, p.z, sx, sy);
      if (sx < -kDrawMargin || sx > w + kDrawMargin || sy < -kDrawMargin || sy > h + kDrawMargin) continue;
      const FxPtType& t = *p.type;
      // Behaviours 3 and 4, and types without art, are drawn as plain 2 by 2 dots.
      if (t.behaves_like == 3 || t.behaves_like == 4 || !t.image) {
        const SDL_Color c = fx3_particle_color(t, p.color_pos);
        // Black from a colour list counts as invisible, so a list that ends in black makes its
        // particles vanish instead of leaving dark dots.
        if (!t.color_list.empty() && c.r == 0 && c.g == 0 && c.b == 0) continue;
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        const SDL_Rect dot{sx - 1, sy - 1, 2, 2};
        SDL_RenderFillRect(r, &dot);
        continue;
      }
      const FxAnimType& a = *t.image;
      if (!a.sprite) continue;
      int frame = p.state;
      // Behaviour 1 cycles through its loop frames: with start_frame 4, three loop frames and
      // state 7, the frame is 4 + 7 % 3 = 5.
      if (t.behaves_like == 1 && t.num_loop_frames > 0) frame = t.start_frame + p.state % t.num_loop_frames;
      frame = a.frames <= 1 ? 0 : std::clamp(frame, 0, a.frames - 1);
      const qv7assets::ShpFile& shp = *a.sprite;
      // The clamp above used the frame count of the animation type, which may differ from what the
      // sprite file holds.
      if (frame >= shp.frame_count()) continue;
      const qv7assets::ShpFrame& f = shp.frame_info(frame);
      if (f.width < 1 || f.height < 1) continue;
      // The whole sprite canvas is centred on the particle, and the frame sits at its own offset
      // inside that canvas.
      const SDL_Rect dst{sx - shp.width() / 2 + f.x, sy - shp.height() / 2 + f.y, f.width, f.height};
      if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= w || dst.y >= h) continue;
      const std::string key = "fx:" + a.name + ":" + std::to_string(frame);
      SDL_Texture* tex = cache.peek(key);
      // Decoding is left to a cache miss. With no palette loaded, just the frames already cached
      // can be drawn.
      if (!tex && fx->palette_) {
        const std::vector<std::uint8_t> pixels = shp.decode_indexed(frame);
        tex = cache.get(key, pixels.data(), f.width, f.height, *fx->palette_);
      }
      if (!tex) continue;
      // Translucency is a percentage: 50 gives 255 - 127 = 128. The floor of 24 keeps even a value
      // of 100 faintly visible.
      const int alpha = std::clamp(255 - (p.translucency * 255) / 100, 24, 255);
      SDL_SetTextureAlphaMod(tex, static_cast<std::uint8_t>(alpha));
      SDL_RenderCopy(r, tex, nullptr, &dst);
      // The texture is shared through the cache, so its alpha is put back or the next user of this
      // frame would draw it faded.
      SDL_SetTextureAlphaMod(tex, 255);
    }
  }
}

void PresEffects::draw_debris(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h) {
  for (const Debris& d : debris_) {
    const FxAnimType& t = *d.type;
    if (!t.sprite) continue;
    int sx, sy;
    to_screen(cam, d.x, d.y, d.z, sx, sy);
    int frame = t.start;
    if (t.rate > 0) {
      // k counts the whole frame_rate periods in the age. With age 30, frame_rate 3 and rate 2 it
      // is 60 / 3 / 2 = 10. If start is 0, loop_start 4 and loop_end 8, the first 8 frames have
      // been played, and the loop shows 4 + 2 % 4 = 6.
      const int k = ((d.age * t.rate) / std::max(1, d.frame_rate)) / t.rate;
      const int first = t.loop_end - t.start;
      frame = k < first ? t.start + k : t.loop_start + (k - first) % std::max(1, t.loop_end - t.loop_start);
    }
    fx->blit(r, cache, *t.sprite, "fx:" + t.name, frame, sx, sy, PresFx::alpha_for(t, frame), w, h, nullptr);
  }
  // Leaving before the loop keeps the facings unmarked, so they can still be rasterized once the
  // palette and the VPL table are there.
  if (!unit_palette_ || !vpl_loaded_) return;
  for (const VoxelDebris& d : voxel_debris_) {
    // Sixteen facings of 22.5 degrees each. The mask wraps both ways: 90 gives 4, 360 gives 0 and
    // -90 gives 12.
    const int v = static_cast<int>(std::trunc(d.angle / 360 * 16)) & 15;
    VoxelDef& def = *d.def;
    if (!def.facing_ready[std::size_t(v)]) {
      // Marked before the attempt, so a model that throws is tried once per facing and not again
      // on each drawn frame.
      def.facing_ready[std::size_t(v)] = true;
      try {
        def.facings[std::size_t(v)] = rasterize_model(def.vxl, def.hva, index_to_yaw(v, 16), vpl_, *unit_palette_, 0, 0);
      } catch (const std::exception&) {
        def.facings[std::size_t(v)] = VoxelSprite();
      }
    }
    const VoxelSprite& s = def.facings[std::size_t(v)];
    if (s.w <= 0) continue;
    const std::string key = "vxdeb:" + def.name + ":" + std::to_string(v);
    SDL_Texture* tex = cache.peek(key);
    if (!tex) tex = cache.get_rgba(key, s.rgba.data(), s.w, s.h);
    if (!tex) continue;
    int sx, sy;
    to_screen(cam, d.x, d.y, d.z, sx, sy);
    // Shifting by the sprite's own origin puts that origin, not the image corner, on the projected
    // point.
    const SDL_Rect dst{sx - s.ox, sy - s.oy, s.w, s.h};
    SDL_RenderCopy(r, tex, nullptr, &dst);
  }
}

}  // namespace qv7engine

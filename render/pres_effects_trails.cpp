// Projectile art: each weapon's trailer and line trail read once from the art, the trails'
// fading points, and the projectiles' own sprites and voxel models.
#include <iterator>
#include <cmath>

#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "engine/world/facing.h"
#include "engine/world/world.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

constexpr double kTrailPi = 3.14159265358979323846;

}  // namespace

// Packs the three numbers into one map key, with the unit from bit 40, the building from bit 20
// and the id below. Adding 2 keeps an index of -1 for no shooter from going negative. Unit 3,
// building -1 and id 7 give 5 << 40, 1 << 20 and 7. Keys are sure to differ while the id and the
// building part are non-negative and stay under 2^20, and the unit part under 2^24.
std::int64_t fx_trail_key(std::int32_t shooter_unit, std::int32_t shooter_building, std::int32_t id) {
  const std::uint64_t u = static_cast<std::uint32_t>(shooter_unit + 2);
  const std::int64_t b = static_cast<std::int64_t>(shooter_building) + 2;
  return static_cast<std::int64_t>(u << 40) ^ (b << 20) ^ static_cast<std::int64_t>(id);
}

// Slot 1 means the secondary weapon, and any other value the primary. The numbered keys are read
// when the named one is empty.
std::string PresEffects::weapon_of(const std::string& type_name, int slot) const {
  std::string w = rget(type_name, slot == 1 ? "Secondary" : "Primary");
  if (w.empty()) w = rget(type_name, slot == 1 ? "Weapon2" : "Weapon1");
  return w;
}

// A valid shooting unit wins over a firing building. The result is empty when neither can be
// found, and draw_projectile then gives up.
std::string PresEffects::projectile_weapon(const World& w, const Projectile& p) const {
  if (w.valid_unit(p.shooter)) {
    const Unit& u = w.units()[std::size_t(p.shooter)];
    return weapon_of(u.type_name, p.weapon_slot);
  }
  if (building_types_ && w.valid_building(p.firing_building)) {
    const int type = w.buildings()[std::size_t(p.firing_building)].type;
    if (type >= 0 && std::size_t(type) < building_types_->size())
      return weapon_of((*building_types_)[std::size_t(type)].name, p.weapon_slot);
  }
  return {};
}

// Goes from the weapon to its projectile and then to that projectile's Image, falling back to the
// projectile's own name.
std::string PresEffects::projectile_image(const std::string& weapon) const {
  const std::string p = rget(weapon, "Projectile");
  if (p.empty()) return {};
  std::string image = rget(p, "Image");
  return pres_upper(image.empty() ? p : image);
}

// The art is read once per weapon and the result is kept, even if it is just the defaults. So fx
// has to be in place before a weapon is first asked for.
const PresEffects::ProjArt& PresEffects::proj_art(const std::string& weapon) {
  if (auto it = proj_arts_.find(weapon); it != proj_arts_.end()) return it->second;
  ProjArt a;
  const std::string image = projectile_image(weapon);
  if (!image.empty() && qv7assets::to_lower(image) != "none" && fx) {
    a.trailer = fx->aget(image, "Trailer");
    if (const std::string v = fx->aget(image, "SpawnDelay"); !v.empty())
      a.spawn_delay = qv7assets::leading_int(v).value_or(0);
    a.use_line_trail = yes(fx->aget(image, "UseLineTrail"));
    const std::vector<std::string> c = PresFx::split(fx->aget(image, "LineTrailColor"));
    if (c.size() >= 3) {
      // Keeps the low eight bits of each channel, so 300 becomes 44.
      auto ch = [&](int i) { return static_cast<std::uint8_t>(qv7assets::leading_int(c[std::size_t(i)]).value_or(0) & 255); };
      a.line_color = {ch(0), ch(1), ch(2), 255};
    }
    // At least 1, because age_trails subtracts this on each call and a fade of 0 would leave the
    // points there for good.
    if (const std::string v = fx->aget(image, "LineTrailColorDecrement"); !v.empty())
      a.line_fade = std::max(1, qv7assets::leading_int(v).value_or(0));
  }
  return proj_arts_.emplace(weapon, std::move(a)).first->second;
}

// With a fade of 16, a point of life 255 is gone after 16 calls. An empty trail stays while it is
// live, so that it can take new points, and is erased once it is not.
void PresEffects::age_trails() {
  for (auto it = line_trails_.begin(); it != line_trails_.end();) {
    LineTrail& t = it->second;
    for (LinePt& p : t.points) p.life -= t.fade;
    // Removes spent points from the front as one block. A spent point behind a living one stays
    // for now, and the drawing skips it.
    std::size_t gone = 0;
    while (gone < t.points.size() && t.points[gone].life <= 0) ++gone;
    t.points.erase(t.points.begin(), t.points.begin() + static_cast<std::ptrdiff_t>(gone));
    it = t.points.empty() && !t.live ? line_trails_.erase(it) : std::next(it);
  }
}

// Returns false when the projectile has no art that can be drawn. What it learns about each weapon
// is cached in proj_draws_, so the art is read on the first draw alone.
bool PresEffects::draw_projectile(SDL_Renderer* r, TextureCache& cache, const World& w,
                                  const Projectile& p, int sx, int gy, int sy, int vw, int vh) {
  if (!fx) return false;
  const std::string weapon = projectile_weapon(w, p);
  if (weapon.empty()) return false;
  auto found = proj_draws_.find(weapon);
  if (found == proj_draws_.end()) {
    ProjDraw d;
    d.image = projectile_image(weapon);
    if (!d.image.empty() && qv7assets::to_lower(d.image) != "none") {
      d.voxel = yes(fx->aget(d.image, "Voxel"));
      d.rotates = yes(fx->aget(d.image, "Rotates"));
      d.use_anim_palette = yes(fx->aget(d.image, "AnimPalette"));
      const std::string shadow = rget(rget(weapon, "Projectile"), "Shadow");
      // A missing Shadow entry counts as yes.
      d.shadow = shadow.empty() || yes(shadow);
      if (d.voxel) d.def = voxel_def(d.image);
      // The flat sprite is loaded just when there is no voxel model to use.
      if (!d.def) d.shp = fx->projectile_shp(d.image);
    }
    found = proj_draws_.emplace(weapon, std::move(d)).first;
  }
  ProjDraw& d = found->second;
  if (d.def && unit_palette_ && vpl_loaded_) {
    const int i = facing_to_index(facing_u16_from_delta(p.vx, p.vy), 32);
    const double pitch = std::atan2(p.vz, std::max(std::sqrt(p.vx * p.vx + p.vy * p.vy), 0.000001)) * 180 / kTrailPi;
    // Pitch is rounded to steps of 15 degrees, so few models need rasterizing: 40 degrees becomes
    // step 3, drawn at 45.
    const int step = static_cast<int>(std::lround(pitch / 15));
    // Steps run from -6 to 6, so with 16 added they fit inside the 64 slots of each facing and
    // keys can't collide. Facing 3 with step 3 gives 192 + 16 + 3 = 211.
    const int key = i * 64 + 16 + step;
    auto sprite = d.sprites.find(key);
    if (sprite == d.sprites.end()) {
      VoxelSprite made;
      try {
        made = rasterize_model(d.def->vxl, d.def->hva, index_to_yaw(i, 32), vpl_, *unit_palette_, 0,
                               step * 15 * kTrailPi / 180);
      } catch (const std::exception&) {
        // The blank sprite is stored like a good one, so a failing model is not rasterized again
        // for the same key.
        made = VoxelSprite();
      }
      sprite = d.sprites.emplace(key, std::move(made)).first;
    }
    const VoxelSprite& s = sprite->second;
    if (s.w < 1) return false;
    const std::string tex_key = "pvx:" + d.image + ":" + std::to_string(key);
    SDL_Texture* t = cache.peek(tex_key);
    if (!t) t = cache.get_rgba(tex_key, s.rgba.data(), s.w, s.h);
    if (!t) return false;
    const SDL_Rect dst{sx - s.ox, sy - s.oy, s.w, s.h};
    // Being off screen still counts as drawn, so the result stays true.
    if (dst.x <= vw && dst.y <= vh && dst.x + dst.w >= 0 && dst.y + dst.h >= 0) SDL_RenderCopy(r, t, nullptr, &dst);
    return true;
  }
  if (!d.shp || d.shp->frame_count() == 0) return false;
  // The shadow needs a ground point more than 2 pixels below the projectile, and it is drawn first
  // so that the sprite covers it.
  if (d.shadow && gy > sy + 2) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 110);
    const SDL_Rect shadow{sx - 2, gy - 1, 4, 2};
    SDL_RenderFillRect(r, &shadow);
  }
  const int n = d.shp->frame_count();
  int frame = 0;
  if (d.rotates && n >= 2) {
    // Projects the velocity as to_screen does a position, so the frame matches the heading seen on
    // screen. The factor 36.74 is 256 * 0.143515625, the lift for one cell's length of height.
    const double dx = (p.vx - p.vy) * 30, dy = (p.vx + p.vy) * 15 - p.vz * 36.74;
    // The angle starts at straight up and grows clockwise. A velocity of (1, 1, 0) heads down the
    // screen, which is half a turn, so 32 frames give frame 16.
    double a = std::atan2(dx, -dy);
    if (a < 0) a += 2 * kTrailPi;
    // Just short of a full turn the rounding can reach n, and the remainder brings that back to
    // frame 0.
    frame = static_cast<int>(std::lround(a / (2 * kTrailPi) * n) % n);
  }
  // The two palettes use different key prefixes, because the same frame has different colours in
  // each and must not share a cached texture.
  if (!d.use_anim_palette && unit_palette_)
    fx->blit(r, cache, *d.shp, "projU:" + d.image, frame, sx, sy, 255, vw, vh, unit_palette_);
  else
    fx->blit(r, cache, *d.shp, "proj:" + d.image, frame, sx, sy, 255, vw, vh, nullptr);
  return true;
}

}  // namespace qv7engine

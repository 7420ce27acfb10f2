/*
 * Draws a flying projectile as a sprite found through its launcher's weapon. pres_draw_projectile
 * gets a weapon name from launcher_weapon, takes the image and the rotation flag from that
 * weapon's definition in g_fx, and falls back to the weapon of the launcher's type when this
 * yields no image. A rotating sprite then gets its frame from projectile_facing_frame. Each failed
 * step returns false before anything is drawn.
 */
#include "render/pres_projectile.h"

#include <cmath>
#include <string>

#include "engine/world/iso_project.h"
#include "engine/world/veterancy.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

constexpr double kTurn = 6.28318530717958;

// The weapon name the launcher's rules give for the projectile's slot: the elite one while
// veterancy is in force and the launcher is elite, else the plain one, else the numbered one.
std::string launcher_weapon(const World& world, const Unit& u, int slot) {
  // Needs g_fx to be set; pres_draw_projectile tests it before calling.
  const qv7assets::Ini* rules = g_fx->rules_;
  const std::string& section = u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
  const char* kind = slot == 1 ? "Secondary" : "Primary";
  std::string weapon;
  if (world.vet_any_ && vet_rank(u.vet.veterancy) >= 2)
    weapon = PresFx::rget(rules, section, std::string("Elite") + kind);
  if (weapon.empty()) weapon = PresFx::rget(rules, section, kind);
  if (weapon.empty()) weapon = PresFx::rget(rules, section, slot == 1 ? "Weapon2" : "Weapon1");
  return weapon;
}

}  // namespace

int projectile_facing_frame(double vx, double vy, double vz, int frame_count) {
  const double dx = (vx - vy) * kCellScreenW / 2;
  const double dy = (vx + vy) * kCellScreenH / 2 - kAltitudePixelsPerCell * vz;
  // With the arguments in this order, straight up is angle 0 and rightwards a quarter turn:
  // velocity (1, -1, 0) gives dx = kCellScreenW and dy = 0, so frame 8 of 32.
  double angle = std::atan2(dx, -dy);
  if (angle < 0) angle += kTurn;
  const long frame = std::lround(angle / kTurn * frame_count);
  // An angle just short of a full turn rounds up to frame_count, which wraps to frame 0.
  return static_cast<int>(frame % frame_count);
}

bool pres_draw_projectile(SDL_Renderer* r, TextureCache& cache, const World& world,
                          const Projectile& p, int x, int y, int w, int h) {
  if (!g_fx) return false;
  if (!world.valid_unit(p.shooter)) return false;
  const Unit& u = world.units()[static_cast<size_t>(p.shooter)];

  std::string image;
  bool rotates = false;
  if (const std::string weapon = launcher_weapon(world, u, p.weapon_slot); !weapon.empty()) {
    const FxWeapon& def = g_fx->weapon_def(weapon);
    image = def.projectile_image;
    rotates = def.rotates;
  }
  if (image.empty()) {
    const FxWeapon* fallback = g_fx->unit_weapon(u.type_name);
    if (!fallback || fallback->projectile_image.empty()) return false;
    image = fallback->projectile_image;
    rotates = fallback->rotates;
  }

  const auto sprite = g_fx->projectile_shp(image);
  if (!sprite || sprite->frame_count() == 0) return false;
  const int count = sprite->frame_count();
  const int frame = rotates && count > 1 ? projectile_facing_frame(p.vx, p.vy, p.vz, count) : 0;
  g_fx->blit(r, cache, *sprite, "proj:" + image, frame, x, y, 255, w, h, nullptr);
  return true;
}

}  // namespace qv7engine

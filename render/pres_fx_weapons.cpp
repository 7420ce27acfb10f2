// Weapon visuals read from the rules, and the beams they fire: lasers, electric bolts,
// radiation and chrono waves and plain lines, each aged per logic tick and drawn in the top
// pass of the effects layer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

constexpr double kBeamLiftPerLepton = 0.143515625;
constexpr int kBeamHalfW = 30, kBeamHalfH = 15, kBeamLevelPx = 15;
// Lifetimes in logic ticks; plain lasers take theirs from LaserDuration instead.
constexpr std::int32_t kBoltLife = 17, kWaveLife = 15, kLineLife = 8;

int beam_atoi(std::string_view v) { return qv7assets::leading_int(v).value_or(0); }

// Beam keys: the value begins with y or t (either case).
bool beam_yes(std::string_view v) {
  if (v.empty()) return false;
  const char c = qv7assets::ascii_upper(v.front());
  return c == 'Y' || c == 'T';
}

// Warhead flags: y, t or 1 first.
bool warhead_yes(std::string_view v) {
  if (v.empty()) return false;
  const char c = qv7assets::ascii_upper(v.front());
  return c == 'Y' || c == 'T' || c == '1';
}

// Three comma items as an opaque colour, each clamped to a byte; false with fewer items.
bool beam_color(std::string_view value, SDL_Color& out) {
  const std::vector<std::string> items = PresFx::split(value);
  if (items.size() < 3) return false;
  // Clamping comes before the narrowing cast, so 300 becomes 255 instead of wrapping to 44.
  auto ch = [&](int i) { return static_cast<std::uint8_t>(std::clamp(beam_atoi(items[size_t(i)]), 0, 255)); };
  out = {ch(0), ch(1), ch(2), 255};
  return true;
}

SDL_Color beam_half(SDL_Color c) {
  return {static_cast<std::uint8_t>(c.r >> 1), static_cast<std::uint8_t>(c.g >> 1),
          static_cast<std::uint8_t>(c.b >> 1), 255};
}

void beam_line(SDL_Renderer* r, SDL_Color c, int alpha, int x0, int y0, int x1, int y1) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, static_cast<std::uint8_t>(alpha));
  SDL_RenderDrawLine(r, x0, y0, x1, y1);
}

// One step of a linear congruential generator, wrapping at 32 bits. Callers take the upper half of
// the result, since the low bits of such a generator repeat after short periods.
std::uint32_t beam_next(std::uint32_t& f) { return f = f * 1664525u + 1013904223u; }

}  // namespace

// The first request for a name reads the rules and later ones get the stored result. An empty name
// yields a default weapon, which is stored as well.
const FxWeapon& PresFx::weapon_def(const std::string& name) {
  if (auto it = weapon_fx.find(name); it != weapon_fx.end()) return it->second;
  FxWeapon w;
  if (!name.empty()) fill_weapon(w, name);
  return weapon_fx.emplace(name, std::move(w)).first->second;
}

// Follows the names from section to section: the weapon's own keys first, then those of the
// warhead and the projectile it names.
void PresFx::fill_weapon(FxWeapon& w, const std::string& name) const {
  w.name = name;
  fill_beam(w, name);
  w.anims = split(rget(name, "Anim"));
  w.report = rget(name, "Report");
  w.warhead = rget(name, "Warhead");
  if (!w.warhead.empty()) {
    w.warhead_anims = split(rget(w.warhead, "AnimList"));
    w.conventional = warhead_yes(rget(w.warhead, "Conventional"));
    w.temporal = warhead_yes(rget(w.warhead, "Temporal"));
  }
  const std::string projectile = rget(name, "Projectile");
  // Without a projectile the fields below keep their defaults, so anything that does not depend on
  // one has to be read above this return.
  if (projectile.empty()) return;
  w.projectile_image = rget(projectile, "Image");
  // The word none, in any case, is stored as an empty image name.
  if (qv7assets::iequals(w.projectile_image, "none")) w.projectile_image.clear();
  w.rotates = beam_yes(rget(projectile, "Rotates"));
  w.shrapnel_weapon = rget(projectile, "ShrapnelWeapon");
}

void PresFx::fill_beam(FxWeapon& w, const std::string& name) const {
  w.is_electric_bolt = beam_yes(rget(name, "IsElectricBolt"));
  w.is_laser = beam_yes(rget(name, "IsLaser"));
  w.is_house_color = beam_yes(rget(name, "IsHouseColor"));
  w.is_rad_beam = beam_yes(rget(name, "IsRadBeam"));
  w.is_line = beam_yes(rget(name, "IsLine"));
  w.is_alternate_color = beam_yes(rget(name, "IsAlternateColor"));
  // A missing key keeps the default duration, while zero or unreadable text becomes one tick.
  if (const std::string d = rget(name, "LaserDuration"); !d.empty()) w.laser_duration = std::max(1, beam_atoi(d));
  // Both colours are read before they are combined; joining the calls with || would skip the outer
  // colour whenever the inner one is present.
  const bool inner = beam_color(rget(name, "LaserInnerColor"), w.inner_color);
  const bool outer = beam_color(rget(name, "LaserOuterColor"), w.outer_color);
  w.has_laser_color = inner || outer;
  // An inner colour alone gets a glow of half its brightness: 200,100,50 gives 100,50,25.
  if (inner && !outer) w.outer_color = beam_half(w.inner_color);
}

// Entries are keyed by image, and the first section to bring an image decides both its weapon and
// its explosions.
void PresFx::add_unit(std::string_view section, const std::string& image) {
  if (image.empty() || unit_weapon_fx.count(image) != 0) return;
  std::string weapon = rget(section, "Primary");
  if (weapon.empty()) weapon = rget(section, "Weapon1");
  FxWeapon w;
  if (!weapon.empty()) fill_weapon(w, weapon);
  // An unarmed unit is stored too, with a default weapon, so unit_weapon returns null only for an
  // image that was never added.
  unit_weapon_fx.emplace(image, std::move(w));
  explosions_.insert_or_assign(image, split(rget(section, "Explosion")));
}

const FxWeapon* PresFx::unit_weapon(std::string_view image) const {
  auto it = unit_weapon_fx.find(image);
  return it == unit_weapon_fx.end() ? nullptr : &it->second;
}

// Copies what it needs from the weapon, so the beam does not depend on it afterwards. The r, g and
// b arguments matter only for lasers in house colour. Later blocks override earlier ones, so their
// order settles a weapon with several flags.
void PresFx::add_beam(double x0, double y0, int level0, double z0, double x1, double y1, int level1,
                      double z1, const FxWeapon& weapon, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b, double x_off) {
  Beam beam;
  beam.x0 = x0;
  beam.y0 = y0;
  beam.z0 = z0;
  beam.x1 = x1;
  beam.y1 = y1;
  beam.z1 = z1;
  beam.level0 = level0;
  beam.level1 = level1;
  beam.x_off = x_off;
  beam.bolt = weapon.is_electric_bolt;
  beam.lifetime = beam.bolt ? kBoltLife : weapon.laser_duration;
  // Styles: 0 is a laser or plain line, 1 a bolt, 2 a wave and 3 a laser in house colour.
  beam.style = beam.bolt ? 1 : 0;
  beam.core = {252, 252, 252, 255};
  beam.glow = weapon.is_alternate_color ? SDL_Color{252, 252, 84, 255} : SDL_Color{80, 80, 252, 255};
  // The running counter gives beams fired in the same tick different seeds, so their jitter
  // differs.
  beam.seed = static_cast<std::uint32_t>(beam_counter) * 0x9E3779B1u;
  ++beam_counter;
  // The length is in 1/256 of a cell: 3 cells across and 4 down make 256 * 5 = 1280.
  beam.length = 256 * std::hypot(x1 - x0, y1 - y0);
  if (weapon.is_rad_beam) {
    beam.style = 2;
    beam.lifetime = kWaveLife;
    beam.core = beam.glow = weapon.temporal ? chrono_beam_color : rad_color;
    // The smaller step gives chrono waves twice the segments: a length of 1280 makes 128 against
    // 64.
    beam.wave_step = weapon.temporal ? 10 : 20;
  } else if (weapon.is_line) {
    beam.core = {255, 40, 40, 255};
    beam.glow = {160, 0, 0, 255};
    beam.lifetime = kLineLife;
  }
  // Not an else branch: a wave or line that is also a laser keeps its lifetime but takes the
  // laser's colours.
  if (weapon.is_laser) {
    if (weapon.is_house_color) {
      beam.style = 3;
      // The house colour is scaled to a vector length of 240. For (200, 100, 0) the length is
      // about 223.6, giving a core of 214, 107, 0 and a glow of 107, 53, 0.
      const double l = std::sqrt(double(r) * r + double(g) * g + double(b) * b);
      // Black is the starting value, so channels dropped below stay at 0 and a black house colour
      // needs no division.
      beam.core = beam.glow = {0, 0, 0, 255};
      if (l > 0) {
        auto channel = [&](std::uint8_t c, std::uint8_t& core, std::uint8_t& glow) {
          const int v = static_cast<int>(c * 240 / l);
          // Weak channels are dropped to keep the hue pure.
          if (v <= 95) return;
          core = static_cast<std::uint8_t>(std::min(v, 255));
          glow = static_cast<std::uint8_t>(core >> 1);
        };
        channel(r, beam.core.r, beam.glow.r);
        channel(g, beam.core.g, beam.glow.g);
        channel(b, beam.core.b, beam.glow.b);
      }
    } else if (weapon.has_laser_color) {
      beam.core = weapon.inner_color;
      beam.glow = weapon.outer_color;
    } else {
      beam.core = {255, 255, 255, 255};
      beam.glow = {216, 0, 184, 255};
    }
  }
  beams.push_back(beam);
}

int PresFx::beam_alpha(const Beam& b) {
  // The fade is linear: age 2 of 8 gives 255 * 0.75 = 191. The max guards the division against a
  // zero lifetime.
  return static_cast<int>(255 * std::clamp(1.0 - double(b.age) / std::max(1, b.lifetime), 0.0, 1.0));
}

void PresFx::draw_beam(SDL_Renderer* r, const Beam& b, const Camera& cam) const {
  auto px = [](double x, double y) { return static_cast<int>(std::lround((x - y) * kBeamHalfW)); };
  auto py = [](double x, double y, int level, double z) {
    return static_cast<int>(std::lround((x + y) * kBeamHalfH - level * kBeamLevelPx - z));
  };
  // The sideways offset shifts the firing end alone; the beam still ends on its target.
  const int sx0 = px(b.x0, b.y0) + cam.x + kBeamHalfW + static_cast<int>(std::lround(b.x_off));
  const int sy0 = py(b.x0, b.y0, b.level0, b.z0) + cam.y + kBeamHalfH;
  const int sx1 = px(b.x1, b.y1) + cam.x + kBeamHalfW;
  const int sy1 = py(b.x1, b.y1, b.level1, b.z1) + cam.y + kBeamHalfH;
  const int alpha = beam_alpha(b);
  // The random state depends on the beam's tick and seed, so frames drawn within one tick look the
  // same and the next tick brings a new pattern.
  std::uint32_t f = static_cast<std::uint32_t>(beam_tick) * 0x85EBCA77u ^ b.seed;
  if (b.style == 2) {
    constexpr double kPi = 3.14159265358979323846;
    const int n = std::max(2, static_cast<int>(b.length / b.wave_step));
    int lx = sx0, ly = sy0;
    for (int i = 1; i <= n; ++i) {
      const double t = double(i) / n;
      const int x = static_cast<int>(std::lround(sx0 + t * (sx1 - sx0)));
      // The sine runs in degrees of twice the distance covered, so one wave spans 180 units of
      // length. Its height grows with age, from flat at age 0 to about 5.4 pixels at age 14.
      const int y = static_cast<int>(std::lround(
          sy0 + t * (sy1 - sy0) -
          std::sin(2 * b.length * t * kPi / 180) * b.age * 40 / 15 * kBeamLiftPerLepton));
      // One shift of -20 to 20 is applied to the three channels alike, so segments flicker in
      // brightness.
      const int k = static_cast<int>((beam_next(f) >> 16) % 41) - 20;
      auto shift = [k](std::uint8_t c) { return static_cast<std::uint8_t>(std::clamp(c + k, 0, 255)); };
      const SDL_Color c{shift(b.glow.r), shift(b.glow.g), shift(b.glow.b), 255};
      beam_line(r, c, alpha, lx, ly, x, y);
      // A second line one pixel lower doubles the thickness.
      beam_line(r, c, alpha, lx, ly + 1, x, y + 1);
      lx = x;
      ly = y;
    }
  } else if (b.style == 3) {
    beam_line(r, b.core, alpha, sx0, sy0, sx1, sy1);
    // A bright core gets a half-bright line above and below it; a dim one stays a single line.
    if (b.core.r >= 128 || b.core.g >= 128 || b.core.b >= 128) {
      const SDL_Color half = beam_half(b.core);
      beam_line(r, half, alpha, sx0, sy0 - 1, sx1, sy1 - 1);
      beam_line(r, half, alpha, sx0, sy0 + 1, sx1, sy1 + 1);
    }
  } else if (!b.bolt) {
    // Lines shifted by up to two pixels both across and down make the glow wide at any slope. They
    // go first so that the core lies on top.
    for (int i = -2; i <= 2; ++i) {
      beam_line(r, b.glow, alpha / 2, sx0 + i, sy0, sx1 + i, sy1);
      beam_line(r, b.glow, alpha / 2, sx0, sy0 + i, sx1, sy1 + i);
    }
    beam_line(r, b.core, alpha, sx0, sy0, sx1, sy1);
  } else {
    const double dx = sx1 - sx0, dy = sy1 - sy0;
    const double d = std::hypot(dx, dy);
    // Segments are about 14 pixels long, so 140 pixels make 10; a short bolt still gets two.
    const int n = std::max(2, static_cast<int>(d / 14));
    // A bolt of zero length has no direction, and the zeros avoid a division by zero.
    const double ux = d > 0 ? dx / d : 0, uy = d > 0 ? dy / d : 0;
    const SDL_Color colors[3] = {b.glow, b.glow, b.core};
    const int alphas[3] = {alpha, (3 * alpha) >> 2, (3 * alpha) >> 2};
    // The random state carries on between passes, so the three strands take different paths. The
    // core comes last and lies on top.
    for (int pass = 0; pass < 3; ++pass) {
      int lx = sx0, ly = sy0;
      for (int j = 1; j <= n; ++j) {
        const std::uint32_t s = beam_next(f);
        // The offset ranges from -6 to 6 pixels and is 0 for the last point, so the strands meet
        // at the target.
        const int jitter = j == n ? 0 : static_cast<int>((s >> 16) % 13) - 6;
        // The vector (-uy, ux) is perpendicular to the beam, so jitter moves a point sideways and
        // not along it.
        const int x = static_cast<int>(sx0 + dx * j / n - jitter * uy);
        const int y = static_cast<int>(sy0 + dy * j / n + jitter * ux);
        beam_line(r, colors[pass], alphas[pass], lx, ly, x, y);
        lx = x;
        ly = y;
      }
    }
  }
}

}  // namespace qv7engine

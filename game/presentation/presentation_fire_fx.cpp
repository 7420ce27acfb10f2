// The weapon fire step of the unit effects pass: the shot's report, the muzzle flash at the
// barrel, the beam of a beam weapon with its spark, and for shots the World does not fly as
// projectiles, the line trail and the impact at the target.
#include <cmath>
#include <cstdlib>

#include "engine/world/facing.h"
#include "game/presentation/presentation.h"
#include "game/paint/unit_painter.h"
#include "engine/world/iso_project.h"
#include "render/local_house.h"
#include "render/voxel_raster.h"

namespace qv7engine {

namespace {

constexpr double kFireLevelPixels = 36.74;  // pixels 256 leptons of height rise
// Pixels per lepton of height, 36.74 / 256; dividing a pixel height by it gives leptons, so the
// two constants must change together.
constexpr double kFireLeptonLift = 0.143515625;
// The trail loop divides by 12, one less than this, so that its last point falls exactly on the
// target.
constexpr int kFireTrailPoints = 13;

// x mod 8 in 0..7 whatever the sign of x.
int fire_mod8(int x) { return ((x % 8) + 8) % 8; }

}  // namespace

// Picks one of eight directional flashes; a shorter list uses its first entry. Vehicle facings are
// rounded from sixteenths to eighths and moved on by one: 0x4000 gives 4, then 2, then index 3.
// Infantry facings run the other way round, so facing 3 gives 5.
int Presentation::muzzle_index(const Unit& u, std::size_t count) {
  if (count < 8) return 0;
  if (!u.vehicle) return fire_mod8(-u.facing);
  const int g = int(u.flier ? u.body_facing : u.turret_facing);
  return (((((g >> 12) & 15) + 1) >> 1) + 1) % 8;
}

void Presentation::fire_fx(const World& world, const Unit& u, const UnitVoices& v) {
  const std::string fired = fired_weapon(world, u);
  const std::string& reports = fired.empty() ? v.report : fx_.weapon_def(fired).report;
  // Played before the visibility test, so a shot from an unseen cell can still be heard.
  audio_.play_at(pick_report(reports), u.pos_x, u.pos_y, "report");
  const int me = g_local_house;
  if (u.house != me && !world.object_visible_at(me, u.cell_x, u.cell_y)) return;
  const FxWeapon* wd = &fx_.weapon_def(fired);
  // A weapon without a definition falls back to the effects of the unit type; if there are none,
  // the step ends here, impact included.
  if (wd->name.empty()) {
    auto it = fx_.unit_weapon_fx.find(u.type_name);
    if (it == fx_.unit_weapon_fx.end()) return;
    wd = &it->second;
  }
  const int deck = pres_on_high_deck(world, u) ? 4 : 0;
  auto [f, l, h] = fire_flh(world, u);
  const int n = std::max(1, u.w6.burst);
  // Mirrors the barrel sideways on every second shot of a burst: with a burst of 2, shot 1 keeps
  // its side and shot 2 is flipped. A burst of 1 is never flipped.
  if (((u.w6.burst_shot + n - 1) % n) % 2 == 1) l = -l;
  double facing = 0;
  if (!u.vehicle) {
    // Infantry facings are screen directions in steps of 45 degrees, 0 up and 2 left; the delta
    // undoes the isometric projection to get a facing on the map.
    const double angle = fire_mod8(u.facing) * 3.14159265358979 * 0.25;
    facing = facing_u16_from_delta(-std::cos(angle) / 30 - std::sin(angle) / 60,
                                   -std::cos(angle) / 30 + std::sin(angle) / 60);
  } else {
    facing = u.flier ? u.body_facing : u.turret_facing;
  }
  const double yaw = index_to_yaw(facing_to_index(facing, 32), 32);
  // Turns the forward and sideways offsets by the yaw and converts leptons to cells, 256 to a
  // cell.
  double a = (f * std::cos(yaw) - l * std::sin(yaw)) / 256;
  double b = (f * std::sin(yaw) + l * std::cos(yaw)) / 256;
  if (u.vehicle && art_ini_) {
    const std::string offset = art_value(u.type_name, "TurretOffset");
    if (!offset.empty()) {
      const double t = std::atof(offset.c_str());
      // The turret's mount turns with the body, not with the turret, so it needs a yaw of its own.
      const double yb = index_to_yaw(facing_to_index(u.body_facing, 32), 32);
      a += std::cos(yb) * t / 256;
      b += std::sin(yb) * t / 256;
    }
  }
  // Projects the cell offset to pixels: a = 0.5 and b = 0 add 15 to x_off and take 7.5 from z,
  // which counts upward.
  const double x_off = (a + b) * 30;
  double z = h / 256 * kFireLevelPixels - (a - b) * 15;
  if (u.flier && u.altitude > 0) z += altitude_to_screen_dy(u.altitude);
  if (!wd->anims.empty())
    fx_.spawn(wd->anims[std::size_t(muzzle_index(u, wd->anims.size()))], u.pos_x, u.pos_y,
              u.height + deck, z, -1, x_off);

  const std::vector<Unit>& units = world.units();
  const std::vector<Building>& buildings = world.buildings();
  // A valid unit target takes precedence over a building target.
  const bool has_unit = u.target_unit >= 0 && std::size_t(u.target_unit) < units.size();
  const bool has_building = !has_unit && u.target_building >= 0 && std::size_t(u.target_building) < buildings.size();
  double ex = 0, ey = 0;
  int level1 = 0;
  if (has_unit) {
    const Unit& t = units[std::size_t(u.target_unit)];
    ex = t.pos_x;
    ey = t.pos_y;
    level1 = t.height + (pres_on_high_deck(world, t) ? 4 : 0);
  } else if (has_building) {
    const Building& t = buildings[std::size_t(u.target_building)];
    // Aims at the middle of the foundation: cell 10 with width 3 gives 11, with width 2 gives
    // 10.5.
    ex = t.cell_x + (t.width - 1) / 2.0;
    ey = t.cell_y + (t.height - 1) / 2.0;
    level1 = level_at(world, t.cell_x, t.cell_y);
  }
  if ((wd->is_electric_bolt || wd->is_laser || wd->is_rad_beam || wd->is_line) && (has_unit || has_building)) {
    const double z1 = has_unit ? (units[std::size_t(u.target_unit)].vehicle ? 10 : 8) : 20;
    const std::uint32_t colour = house_color(world, u.house);
    // Keeps the beam from starting too low on the shooter when the computed muzzle height is
    // small.
    const double z0 = std::max(z, u.vehicle ? 18.0 : 15.0);
    fx_.add_beam(u.pos_x, u.pos_y, u.height + deck, z0, ex, ey, level1, z1, *wd,
                 std::uint8_t(colour >> 24), std::uint8_t(colour >> 16), std::uint8_t(colour >> 8),
                 x_off);
    if (wd->is_electric_bolt) {
      if (spark_.empty() && rules_ini_) spark_ = rules_value("General", "DefaultSparkSystem");
      // The spark is placed in leptons, 256 to a cell and 104 to a level, so the pixel height is
      // converted: 20 pixels become about 139.
      if (!spark_.empty())
        effects_.spawn_system(spark_, 256 * ex, 256 * ey, level1 * 104 + z1 / kFireLeptonLift, {});
    }
  }
  // A nonzero kind means the World flies the shot, so neither trail nor impact is made here; nor
  // are they without a target.
  if (u.projectile.kind != 0 || !(has_unit || has_building)) return;
  std::string trail = wd->name;
  if (trail.empty()) {
    auto it = effects_.image_units_.find(u.type_name);
    trail = effects_.weapon_of(it == effects_.image_units_.end() ? u.type_name : it->second, 0);
  }
  if (!trail.empty()) {
    const PresEffects::ProjArt& art = effects_.proj_art(trail);
    if (art.use_line_trail) {
      PresEffects::LineTrail line;
      const double z0 = (u.height + deck) * 104 + 60, z1 = level1 * 104 + 40;
      // The points run from shooter to target with a sine hump of 64 leptons at the middle. The
      // last point has alpha 255, and each earlier one loses another line_fade.
      for (int i = 0; i < kFireTrailPoints; ++i) {
        const double k = i / 12.0;
        line.points.push_back({256 * u.pos_x + k * (256 * ex - 256 * u.pos_x),
                               256 * u.pos_y + k * (256 * ey - 256 * u.pos_y),
                               z0 + k * (z1 - z0) + 64 * std::sin(3.14159265 * k), 255 - art.line_fade * (12 - i)});
      }
      line.color = art.line_color;
      line.fade = art.line_fade;
      line.live = false;
      effects_.line_trails_[--effects_.next_trail_key_] = std::move(line);
    }
  }
  if (has_unit) {
    const Unit& t = units[std::size_t(u.target_unit)];
    impact(u, u.damage, t.pos_x, t.pos_y, level1, t.vehicle ? 10 : 6);
  } else {
    impact(u, u.damage, ex, ey, level1, 20);
  }
}

}  // namespace qv7engine

// The marks the world painter puts on units: paths and selection diamonds under the objects,
// and over everything the health bars and cargo pips, or in the pip style the pips and
// overlays of the selected and hovered units.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/settings.h"
#include "assets/ini_number.h"
#include "engine/world/cargo.h"
#include "engine/world/world.h"
#include "game/paint/unit_painter.h"
#include "game/paint/world_painter_steps.h"
#include "render/local_house.h"
#include "render/obj_bars.h"
#include "render/obj_marks.h"
#include "render/pip_art.h"
#include "render/pres_fx.h"
#include "render/pres_walk_rates.h"
#include "render/unit_pips.h"

namespace qv7engine {

namespace {

// Kept between frames. A negative period means the rules have not been read yet.
HealPeriods g_heal_periods;

constexpr std::uint32_t kOwnerColourIndex = 16;

int rules_frames(const char* key, int fallback) {
  const std::string v = PresFx::rget(g_walk_rules, "General", key);
  // A value that is present but has no leading number gives 0; the fallback covers only an empty
  // one.
  return v.empty() ? fallback : qv7assets::leading_int(v).value_or(0);
}

}  // namespace

const HealPeriods& unit_mark_heal_periods() {
  HealPeriods& p = g_heal_periods;
  // Without rules the unread values are returned as they are, and the next call tries again. Once
  // both periods are read they stay until reset_unit_mark_periods.
  if ((p.infantry < 0 || p.vehicle < 0) && g_walk_rules) {
    p.infantry = rules_frames("SelfHealInfantryFrames", 50);
    p.vehicle = rules_frames("SelfHealUnitFrames", 75);
  }
  return p;
}

namespace {

// Negative values of death_clock and carrier stand for not dying and not being carried, so
// passengers and dying units get no marks.
bool standing(const Unit& u) { return u.alive && u.death_clock < 0 && u.carrier < 0; }

// The player's buildings that heal infantry and vehicles nearby.
void heal_sites(const PaintFrame& f, int& infantry, int& vehicle) {
  infantry = vehicle = 0;
  if (!f.buildings) return;
  for (const Building& b : f.world->buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || b.house != g_local_house || b.type < 0)
      continue;
    const auto t = static_cast<std::size_t>(b.type);
    if (t >= f.buildings->types.size()) continue;
    // The amounts add up over buildings: two that each give 1 make 2.
    infantry += f.buildings->types[t].w5.infantry_self_heal;
    vehicle += f.buildings->types[t].w5.units_self_heal;
  }
}

// One cell step is 30 pixels across and 15 down, and a height level lifts by 15. At cell (12, 10),
// height 1 and camera 0, x is 2 * 30 + 30 = 90 and y is 22 * 15 - 15 + 15 = 330. A high bridge
// deck counts as four more levels, or 60 pixels.
SDL_Point pip_anchor(const PaintFrame& f, const Unit& u) {
  const int lift = u.flier && u.altitude > 0 ? altitude_to_screen_dy(u.altitude) : 0;
  const double x = u.pos_x + u.offset_x / 256.0, y = u.pos_y + u.offset_y / 256.0;
  const int on_deck = pres_on_high_deck(*f.world, u) ? 1 : 0;
  return {static_cast<int>(std::lround((x - y) * 30)) + f.cam.x + 30,
          static_cast<int>(std::lround((x + y) * 15 - (u.height + 4 * on_deck) * 15)) + f.cam.y +
              15 - lift};
}

// Packs red into the lowest byte with full alpha on top: red 200, green 16, blue 8 gives
// 0xFF0810C8.
std::uint32_t owner_colour(const PaintFrame& f, int owner) {
  const qv7assets::Palette pal = f.world->house_palette(f.units->pal, owner);
  const auto& c = pal[kOwnerColourIndex];
  return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | 0xFF000000u;
}

}  // namespace

void reset_unit_mark_periods() { g_heal_periods = HealPeriods{}; }

void paint_under_marks(const PaintFrame& f) {
  const auto& units = f.world->units_;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!standing(u)) continue;
    const bool sel = f.selected(i);
    if (!f.input) {
      draw_path(f.r, u, f.cam);
    } else if (sel && u.house == g_local_house &&
               (!g_user_settings || g_user_settings->UnitActionLines)) {
      draw_path(f.r, u, f.cam);
    }
    // In the pip style no diamond is drawn; draw_unit_pips is told about the selection instead.
    if (sel && (!f.input || !g_pips))
      draw_selection(f.r, u, f.cam, f.w, f.h, unit_sprite_size(f.vehicles, u));
  }
}

void paint_unit_marks(const PaintFrame& f) {
  int inf_sites = 0, veh_sites = 0;
  // Counted once per frame, since the totals are the same for all of the player's units.
  heal_sites(f, inf_sites, veh_sites);
  const HealPeriods periods = unit_mark_heal_periods();
  const auto& units = f.world->units_;
  // Testing f.input here is what allows the team lookup below to dereference it.
  const bool pip_style = f.input && g_pips;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!standing(u) || !unit_in_view(*f.world, u, unit_looks(u))) continue;
    const bool sel = f.selected(i);
    if (!pip_style) {
      // An unselected unit shows a bar only once it has lost strength.
      if (sel || u.strength < u.max_strength)
        draw_hp_bar(f.r, u, f.cam, f.w, f.h, unit_sprite_size(f.vehicles, u));
      if (sel && u.passengers > 0)
        draw_cargo_pips(f.r, u, cargo_total_size(units, int(i)), u.passengers, f.cam, f.w, f.h);
      continue;
    }
    if (!sel && int(i) != g_hover_unit) continue;
    const SDL_Point a = pip_anchor(f, u);
    draw_unit_pips(f.r, *f.cache, u, a.x, a.y, g_pip_yellow, g_pip_red, sel);
    // Units of other houses get pips but no overlays, so their team number and healing state are
    // not shown.
    if (u.house != g_local_house) continue;
    // Units beyond the end of the team list count as team 0.
    const int team = i < f.input->team.size() ? f.input->team[i] : 0;
    draw_unit_overlays(f.r, *f.cache, *f.world, units, u, a.x, a.y, team, owner_colour(f, u.house),
                       inf_sites, veh_sites, periods.infantry, periods.vehicle);
  }
}

}  // namespace qv7engine

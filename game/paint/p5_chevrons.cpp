/*
 * Walks the unit table once per call and draws a rank chevron over each unit that passes the
 * visibility test. chevron_shown decides whether the local player may see one, chevron_frame turns
 * the rank into a frame of the pips sprite, and chevron_position places that frame over the unit.
 */
#include "game/paint/p5_chevrons.h"

#include <cmath>
#include <string>

#include "engine/world/combat_target.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/veterancy.h"
#include "game/assets/p5_art.h"
#include "game/paint/unit_painter.h"
#include "render/local_house.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "render/shp_blit.h"

namespace qv7engine {

namespace {


// A unit with a carrier index of 0 or more gets no chevron. The disguise, submersion and sight
// tests concern units of other houses only.
bool chevron_shown(const World& world, const std::vector<Unit>& units, size_t i) {
  const Unit& u = units[i];
  if (!u.alive_not_dying() || u.carrier >= 0) return false;
  const bool foreign = u.house != g_local_house;
  if (foreign && u.disguised && !world.are_allied(u.house, g_local_house)) return false;
  if (unlaunched_missile(u)) return false;
  // A submerged unit is the cloaked kind this World has; it shows only where it was detected.
  if (foreign && u.air_naval.submerged && g_local_house >= 0 && g_local_house <= 31 &&
      ((u.air_naval.detected_by >> g_local_house) & 1u) == 0)
    return false;
  // With fog on, the cell must be visible now; without it, having been explored is enough.
  if (foreign) {
    const bool seen = world.fog_of_war_ ? world.visible_at(g_local_house, u.cell_x, u.cell_y)
                                        : world.explored_at(g_local_house, u.cell_x, u.cell_y);
    if (!seen) return false;
  }
  // g_pres_crushed may be shorter than the unit table; a unit past its end counts as not crushed.
  return !(i < g_pres_crushed.size() && g_pres_crushed[i]);
}

}  // namespace

int chevron_frame(const World& world, const Unit& u) {
  // Two rank sources exist: once vet_any_ is set the veterancy value decides, otherwise u.rank
  // does, and that path does not yield the elite frame.
  if (world.vet_any_) {
    const int rank = vet_rank(u.vet.veterancy);
    return rank < 1 ? -1 : rank == 1 ? kChevronVeteranFrame : kChevronEliteFrame;
  }
  return u.rank < 1 ? -1 : kChevronVeteranFrame;
}

SDL_Point chevron_position(const World& world, const Unit& u, Camera camera, int cw, int ch, int fx, int fy) {
  const double x = u.pos_x + u.offset_x / kLeptonsPerCell;
  const double y = u.pos_y + u.offset_y / kLeptonsPerCell;
  const int on_deck = pres_on_high_deck(world, u) ? 1 : 0;
  const auto sx = static_cast<int>(std::lround((x - y) * 30));
  // Each height level lifts the chevron 15 pixels and a high deck 60, as much as four levels. At
  // (12, 10) on level 1, without offsets or deck, sx is 60 and sy 315.
  const auto sy = static_cast<int>(std::lround(15 * (x + y) - (60.0 * on_deck + 15.0 * u.height)));
  const int lift = unit_airborne(u) ? altitude_to_screen_dy(u.altitude) : 0;
  // Vehicles, airborne units and named types that are not infantry take the wider offset.
  const bool big = u.vehicle || unit_airborne(u) || (!u.type_name.empty() && !u.infantry);
  const int dx = big ? 10 : 5, dy = big ? 6 : 2;
  return {camera.x + sx + dx - cw / 2 + fx + 30, camera.y + sy + dy + fy - lift - ch / 2 + 15};
}

void draw_p5_chevrons(SDL_Renderer* r, TextureCache& cache, const World& world,
                      const qv7assets::Palette& unit_palette, Camera camera, int w, int h) {
  if (!g_p5_art || !g_p5_art->pips_ok) return;
  const qv7assets::ShpFile& pips = g_p5_art->pips;
  const qv7assets::Palette& pal = g_p5_art->palette_ok ? g_p5_art->palette : unit_palette;
  const std::vector<Unit>& units = world.units();
  for (size_t i = 0; i < units.size(); ++i) {
    if (!chevron_shown(world, units, i)) continue;
    const int frame = chevron_frame(world, units[i]);
    if (frame < 0 || frame >= pips.frame_count()) continue;
    const qv7assets::ShpFrame& f = pips.frames()[static_cast<size_t>(frame)];
    if (f.width < 1 || f.height < 1) continue;
    const SDL_Point p = chevron_position(world, units[i], camera, pips.width(), pips.height(), f.x, f.y);
    if (p.x + f.width <= 0 || p.y + f.height <= 0 || p.x >= w || p.y >= h) continue;
    const SDL_Rect dst{p.x, p.y, f.width, f.height};
    // The key holds the frame alone, so units of every house share one texture per frame.
    if (SDL_Texture* t = shp_frame_tex(cache, "p5:pips:" + std::to_string(frame), pips, frame, pal))
      SDL_RenderCopy(r, t, nullptr, &dst);
  }
}

}  // namespace qv7engine

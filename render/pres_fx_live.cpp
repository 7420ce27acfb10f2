// The live animations of the effects layer: starting them, advancing them one logic tick at a
// time with their follow-ups, and drawing them in the frame's three passes.
#include <iterator>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "render/local_house.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

constexpr int kFxCellHalfW = 30, kFxCellHalfH = 15, kFxLevelPx = 15;
constexpr double kFxSmudgeLift = 30;

int fx_nearest(double v) { return static_cast<int>(std::lround(v)); }

// The point a link or attached animation hangs from: the unit's position, lifted by `k`
// pixels and by its flight.
SDL_Point fx_unit_point(const Unit& u, double k, const Camera& cam) {
  // Altitude counts for fliers above the ground; other units are lifted by their height level
  // alone.
  const double lift = u.flier && u.altitude > 0 ? altitude_to_screen_dy(u.altitude) : 0;
  return {fx_nearest((u.pos_x - u.pos_y) * kFxCellHalfW) + cam.x + kFxCellHalfW,
          fx_nearest((u.pos_x + u.pos_y) * kFxCellHalfH - u.height * kFxLevelPx - k) + cam.y +
              kFxCellHalfH - static_cast<int>(lift)};
}

}  // namespace

// The rate of a spawn with a random rate depends only on the point, the tick and the name, so
// two spawns of one animation on one spot in one tick agree.
std::int32_t PresFx::pick_rate(const FxAnimType& t, double x, double y) const {
  // A maximum below 1 means the type has no random rate.
  if (t.random_rate_max < 1) return t.rate;
  // Positions are rounded to 1/256 of a cell before hashing, so tiny floating-point differences
  // seldom change the rate.
  std::uint32_t h = static_cast<std::uint32_t>(fx_nearest(256 * y)) * 0x85EBCA77u ^
                    static_cast<std::uint32_t>(fx_nearest(256 * x)) * 40503u ^
                    static_cast<std::uint32_t>(spawn_tick) * 0x9E3779B1u;
  for (const unsigned char c : t.name) h = (h ^ c) * 16777619u;
  // Both ends are included: a minimum of 2 and a maximum of 5 give a span of 4 and rates 2 to 5.
  const std::uint32_t span = static_cast<std::uint32_t>(t.random_rate_max - t.random_rate_min + 1);
  // The low byte is dropped because the low bits of a multiplicative hash are the least mixed.
  return t.random_rate_min + static_cast<std::int32_t>((h >> 8) % span);
}

// Appends an instance to anims and returns its type, not the instance. The result is null, and
// nothing is added, when the type is unknown, has no frames or asks for a higher detail level than
// the current one.
const FxAnimType* PresFx::spawn(const std::string& name, double x, double y, int level, double z,
                                int house, double x_off) {
  const FxAnimType* t = type(name);
  if (!t || t->frames < 1 || t->detail_level > g_detail_level) return nullptr;
  Anim a;
  a.type = t;
  a.x = x;
  a.y = y;
  a.level = level;
  a.z = z;
  a.x_off = x_off;
  a.house = house;
  a.rate = pick_rate(*t, x, y);
  anims.push_back(std::move(a));
  // A burst 30 or more pixels up leaves no mark. A type with both flags passes true, so it counts
  // as a crater.
  if ((t->crater || t->scorch) && g_smudge_hook && z < kFxSmudgeLift) g_smudge_hook(t->crater, x, y);
  return t;
}

int PresFx::count_role(std::uint8_t role) const {
  int n = 0;
  for (const Anim& a : anims) n += a.role == role ? 1 : 0;
  return n;
}

// The counters advance first, so follow-ups started in this tick hash their random rate with the
// new spawn_tick.
void PresFx::tick() {
  ++spawn_tick;
  ++beam_tick;
  for (auto& [unit, a] : attached) ++a.tick;
  for (Beam& b : beams) ++b.age;
  // A beam goes as soon as its age reaches its lifetime, the point where beam_alpha would give 0.
  std::erase_if(beams, [](const Beam& b) { return b.age >= b.lifetime; });
  // Follow-ups wait in their own list, because adding to anims while erase_if walks it would
  // invalidate its iterators.
  std::vector<Anim> follow_ups;
  std::erase_if(anims, [&](Anim& a) {
    ++a.tick;
    // A frame of -1 marks the end of the run; hold_last keeps the animation alive past it.
    if (a.hold_last || a.type->frame_at(a.tick, a.rate) != -1) return false;
    // The follow-up inherits place, house and role, so count_role still finds it, but not the
    // palette or the age. An unknown next type simply ends the chain.
    if (const FxAnimType* next = a.type->next.empty() ? nullptr : type(a.type->next)) {
      Anim f;
      f.type = next;
      f.x = a.x;
      f.y = a.y;
      f.level = a.level;
      f.z = a.z;
      f.x_off = a.x_off;
      f.house = a.house;
      f.rate = pick_rate(*next, a.x, a.y);
      f.role = a.role;
      follow_ups.push_back(std::move(f));
    }
    return true;
  });
  anims.insert(anims.end(), std::make_move_iterator(follow_ups.begin()),
               std::make_move_iterator(follow_ups.end()));
}

void PresFx::draw(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h, int layer) {
  for (const Anim& a : anims) {
    const FxAnimType& t = *a.type;
    // Layer 0 takes the flat types. Once loaded is set, layer 2 takes the types with
    // use_normal_light and layer 1 the rest.
    if (t.flat != (layer == 0)) continue;
    if (loaded && layer != 0 && t.use_normal_light != (layer == 2)) continue;
    int frame = t.frame_at(a.tick, a.rate);
    // A finished animation that is held shows its last frame, end - 1, but never one before start.
    if (frame < 0) {
      if (!a.hold_last) continue;
      frame = std::max(t.start, t.end - 1);
      if (frame < 0) continue;
    }
    // Isometric projection: cell (3, 1) lies (3 - 1) * 30 = 60 pixels right of the origin, and
    // half a cell more reaches the centre.
    const int sx = fx_nearest((a.x - a.y) * kFxCellHalfW + a.x_off) + cam.x + kFxCellHalfW;
    const int sy = fx_nearest((a.x + a.y) * kFxCellHalfH - a.level * kFxLevelPx - a.z) + cam.y +
                   kFxCellHalfH + t.y_draw_offset;
    // The instance's own palette wins over the house palette of its type.
    if (a.palette) {
      draw_anim_frame(r, cache, t, frame, sx, sy, w, h, a.palette.get(), ":own");
    } else if (t.alt_palette) {
      draw_anim_frame(r, cache, t, frame, sx, sy, w, h, alt_palette(a.house),
                      ":h" + std::to_string(a.house));
    } else {
      draw_anim_frame(r, cache, t, frame, sx, sy, w, h, nullptr, "");
    }
  }
  if (layer == 1 && world) draw_attached(r, cache, cam, w, h);
  // The beams belong to the top pass, which is layer 2 once loaded and layer 1 before that, so one
  // frame never draws them twice.
  if ((layer == 1 && !loaded) || (layer == 2 && loaded)) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (const Beam& b : beams) draw_beam(r, b, cam);
  }
}

void PresFx::draw_attached(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h) {
  const std::vector<Unit>& units = world->units();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (const Link& l : links) {
    // Links and attachments hold unit indices that may have gone stale, so both loops test them
    // before indexing units.
    if (!world->valid_unit(l.from) || !world->valid_unit(l.to)) continue;
    const SDL_Point a = fx_unit_point(units[std::size_t(l.from)], 20, cam);
    const SDL_Point b = fx_unit_point(units[std::size_t(l.to)], 10, cam);
    SDL_SetRenderDrawColor(r, l.r, l.g, l.b, 255);
    SDL_RenderDrawLine(r, a.x, a.y, b.x, b.y);
  }
  for (const auto& [index, a] : attached) {
    if (!world->valid_unit(index) || !a.type) continue;
    const Unit& u = units[std::size_t(index)];
    // Units that are dying or riding in a carrier show no attachment.
    if (!u.alive_not_dying() || u.carrier >= 0) continue;
    // Another house's unit shows its attachment only where the local house can see the cell, so
    // the effect gives no hidden unit away.
    if (u.house != g_local_house && !world->object_visible_at(g_local_house, u.cell_x, u.cell_y))
      continue;
    const FxAnimType& t = *a.type;
    int frame = t.start;
    if (t.rate > 0) {
      const int s = a.tick / t.rate;
      const int first = t.loop_end - t.start;
      // The first run plays start to loop_end - 1, then loop_start to loop_end - 1 repeats. With
      // start 0, loop_start 4 and loop_end 10, step 9 shows frame 9 and step 10 shows frame 4. The
      // max keeps an empty loop from dividing by zero.
      frame = s < first ? t.start + s
                        : t.loop_start + (s - first) % std::max(1, t.loop_end - t.loop_start);
    }
    SDL_Point p = fx_unit_point(u, a.z, cam);
    draw_anim_frame(r, cache, t, frame, p.x, p.y + t.y_draw_offset, w, h, nullptr, "");
  }
}

}  // namespace qv7engine

/*
 * Finds ground units covered by a building's picture and marks them with an animation. The draw
 * pass filters the units, projects each remaining one to a screen point and asks whether an opaque
 * pixel of a building in front lies there. Answers per unit image and decoded pictures per
 * building type are kept between calls. Hidden units are counted even when the markers are not
 * shown.
 */
#include "game/paint/hidden_markers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/world/unit_predicates.h"
#include "render/local_house.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"

namespace qv7engine {

// Maps an image name to its rules section. When the map is null or has no entry, the image name
// itself is used as the section.
const std::map<std::string, std::string, std::less<>>* g_pres_image_sections = nullptr;

namespace {


int marker_frame(const FxAnimType& type) {
  const int s = std::max(0, type.loop_start);
  const int e = std::min(type.loop_end, type.sprite->frame_count() - 1);
  const int rate = std::max(1, type.rate);
  // Loops over s to e inclusive: with start 2, end 5 and rate 3, tick 7 gives 2 + 2 % 4 = 4.
  // Taking the larger of e and s keeps the divisor at least 1 when the end lies before the start.
  return s + static_cast<int>((g_pres_tick / rate) % (std::max(e, s) - s + 1));
}

bool contains(const Building& b, int x, int y) {
  return x >= b.cell_x && x < b.cell_x + b.width && y >= b.cell_y && y < b.cell_y + b.height;
}

}  // namespace

bool HiddenMarkers::hideable(const std::string& image) {
  if (auto it = hideable_.find(image); it != hideable_.end()) return it->second;
  bool yes = true;
  if (rules_ && g_fx) {
    std::string section = image;
    if (g_pres_image_sections) {
      auto s = g_pres_image_sections->find(image);
      if (s != g_pres_image_sections->end()) section = s->second;
    }
    std::string v = PresFx::rget(rules_, section, "CanBeHidden");
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Only the first letter counts, in either case; a missing value leaves the unit hideable.
    if (!v.empty()) yes = v[0] == 'y' || v[0] == 't' || v[0] == '1';
  }
  hideable_.emplace(image, yes);
  return yes;
}

bool HiddenMarkers::behind_building(const World& world, const BuildingAssets& art, const Unit& u,
                                    Camera camera, int px, int py) {
  for (const Building& b : world.buildings()) {
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    // The limit is the diagonal of the building's bottom cell. A 2 by 2 building at (10, 10) has
    // limit 22, so a unit at cell sum 21 is still tested and one at 22 is in front.
    if (u.cell_x + u.cell_y >= b.cell_x + b.width + b.cell_y + b.height - 2) continue;
    if (contains(b, u.cell_x, u.cell_y)) continue;
    if (b.type < 0 || static_cast<size_t>(b.type) >= art.art.size()) continue;
    const BuildingArt& ba = art.art[static_cast<size_t>(b.type)];
    if (!ba.has_main || ba.invisible || ba.main_shp.frame_count() < 1) continue;
    const qv7assets::MapCell* cell = world.map_ ? world.map_->at(b.cell_x, b.cell_y) : nullptr;
    const ScreenPos v = cell_top_vertex(b.cell_x, b.cell_y, cell ? cell->level : 0);
    // Frame 0 stands for the building whatever its state, so one decoded picture per type is
    // enough.
    const qv7assets::ShpFrame& f = ba.main_shp.frames()[0];
    const int x0 = camera.x + v.first + f.x - ba.main_shp.width() / 2;
    const int y0 = camera.y + v.second + f.y - ba.main_shp.height() / 2;
    if (px < x0 || py < y0 || px >= x0 + f.width || py >= y0 + f.height) continue;
    auto it = decoded_.find(b.type);
    if (it == decoded_.end()) it = decoded_.emplace(b.type, ba.main_shp.decode_indexed(0)).first;
    // Row by row index: in a frame 60 wide, a point 5 right and 2 down is pixel 125. The bounds
    // test above keeps both differences from going negative.
    const auto at =
        static_cast<size_t>(py - y0) * static_cast<size_t>(f.width) + static_cast<size_t>(px - x0);
    // A clear gap in one sprite still lets a building further in front cover the unit.
    if (at < it->second.size() && it->second[at] != 0) return true;
  }
  return false;
}

void HiddenMarkers::draw(SDL_Renderer* r, TextureCache& cache, const World& world,
                         const BuildingAssets& art, Camera camera, int w, int h, bool show) {
  hidden_count_ = 0;
  if (!g_fx || !art.loaded) return;
  if (marker_name_.empty()) {
    marker_name_ = rules_ ? PresFx::rget(rules_, "AudioVisual", "Behind") : "";
    if (marker_name_.empty()) marker_name_ = "BEHIND";
  }
  const FxAnimType* type = g_fx->type(marker_name_);
  if (!type || !type->sprite) return;
  const int frame = marker_frame(*type);
  for (const Unit& u : world.units()) {
    if (!u.alive_not_dying() || u.carrier >= 0 || unit_airborne(u)) continue;
    if (!hideable(u.type_name)) continue;
    // An enemy out of sight gets no marker, which would otherwise give its position away.
    if (u.house != g_local_house && !world.visible_at(g_local_house, u.cell_x, u.cell_y)) continue;
    const double x = u.pos_x + u.offset_x / kLeptonsPerCell;
    const double y = u.pos_y + u.offset_y / kLeptonsPerCell;
    // One step of x - y is 30 pixels across and one of x + y is 15 down. With the camera at 0, a
    // unit at (12, 10) and height 2 lands at 60 + 30 = 90 across and 330 - 30 + 15 = 315 down.
    const int px = static_cast<int>(std::trunc((x - y) * 30)) + camera.x + 30;
    const int py = camera.y + static_cast<int>(std::trunc((x + y) * 15)) - 15 * u.height + 15;
    if (px < 0 || px >= w || py < 0 || py >= h) continue;
    if (!behind_building(world, art, u, camera, px, py)) continue;
    ++hidden_count_;
    if (show) g_fx->blit(r, cache, *type->sprite, "behind", frame, px, py, 255, w, h, nullptr);
  }
}

}  // namespace qv7engine

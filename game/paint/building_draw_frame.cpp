// Which sprite and frame a standing building shows: build-up while it rises or is sold, else its
// main sprite at the frame its damage, garrison, gate stage or wall neighbours select.
#include <algorithm>
#include <string>

#include "engine/world/repair_sell.h"
#include "engine/world/wall_layout.h"
#include "game/paint/building_draw.h"
#include "render/pres_bld_events.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

// Sprites of at least this many frames carry a garrisoned pair after the plain pair.
constexpr int kGarrisonFrames = 8;
// Wall sprites of at least this many frames hold the connection pictures of two damage stages.
constexpr int kWallFrames = 2 * kWallFramesPerStage;

int gate_frame(const Building& b, const std::string& overlay_name, bool damaged, int count) {
  int stage = 0;
  if (auto it = g_bld_events.find(bld_event_key(b.cell_x, b.cell_y, b.type));
      it != g_bld_events.end())
    stage = it->second.gate_stage;
  // The damaged pictures follow the healthy run of closed, moving and open stages.
  if (damaged) stage += 1 + g_fx->building(overlay_name).gate_stages;
  const int last = count > 3 ? count / 2 - 1 : 0;
  return std::clamp(stage, 0, last);
}

bool wall_segment(const Building& b, const BuildingAssets& assets, const qv7assets::ShpFile& main,
                const std::vector<Building>* all) {
  const auto t = static_cast<std::size_t>(b.type);
  return all && t < assets.is_wall.size() && assets.is_wall[t] && main.frame_count() >= kWallFrames;
}

}  // namespace

bool building_damaged(const Building& b, double damage_ratio) {
  return b.max_strength > 0 && b.strength <= b.max_strength * damage_ratio;
}

BuildingSprite building_draw_sprite(const Building& b, const BuildingAssets& assets,
                                    double damage_ratio, const std::vector<Building>* all) {
  const BuildingArt& art = assets.art[static_cast<std::size_t>(b.type)];
  if (b.selling && art.has_buildup)
    return {&art.buildup_shp, mirrored_buildup_frame(b, art.buildup_shp.frame_count()), 'b'};
  if (b.state == kBuildingUp && art.has_buildup)
    return {&art.buildup_shp, buildup_frame(b, art.buildup_shp.frame_count()), 'b'};

  const qv7assets::ShpFile& main = art.main_shp;
  const int count = main.frame_count();
  BuildingSprite out{&main, building_frame(b, count, damage_ratio), 'm'};
  const auto t = static_cast<std::size_t>(b.type);
  const std::string name = t < assets.types.size() ? assets.types[t].name : std::string();
  if (g_fx && !name.empty()) {
    const bool damaged = building_damaged(b, damage_ratio);
    const PresFx::BldRules& rules = g_fx->building_rules(name);
    if (count > 3 && rules.can_be_occupied && count >= kGarrisonFrames) {
      out.frame = (damaged ? 1 : 0) + (b.occupants.empty() ? 0 : 2);
    } else if (rules.gate) {
      const std::string& image = assets.types[t].image;
      out.frame = gate_frame(b, image.empty() ? name : image, damaged, count);
    }
  }
  if (wall_segment(b, assets, main, all)) {
    const auto connects = [&](int cx, int cy) {
      return std::any_of(all->begin(), all->end(), [&](const Building& o) {
        return o.alive && o.state != kBuildingDestroyed && o.type == b.type && o.house == b.house &&
               o.cell_x == cx && o.cell_y == cy;
      });
    };
    const int stage = wall_stage(b.strength, b.max_strength, damage_ratio);
    out.frame = wall_frame(wall_mask(b.cell_x, b.cell_y, connects), stage);
  }
  return out;
}

}  // namespace qv7engine

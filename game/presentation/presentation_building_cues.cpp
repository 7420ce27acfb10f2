// The building and bridge half of the event-cue pass: on- and off-line lines, turret turning,
// repairs, captures, working loops and bombs of buildings, and repaired bridges.
#include <cmath>

#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"

namespace qv7engine {

// Each pass compares every building with the BuildingCue stored under the same index, turns the
// differences into sounds, spoken lines and loops, and then compares the count of destroyed bridge
// cells with the last one. A building's first look only stores its state, so conditions it already
// had are not announced as changes. Loop handles live in the cue between passes, which is why the
// list grows but never shrinks here.
void Presentation::building_cue_pass(const World& world, const BuildingAssets& assets) {
  cue_pass_ready_ = true;
  if (building_cues_.size() < world.buildings().size()) building_cues_.resize(world.buildings().size());
  for (std::size_t j = 0; j < world.buildings().size(); ++j) building_cue_step(world, assets, int(j));
  bridge_cue_pass(world, assets);
}

void Presentation::building_cue_step(const World& world, const BuildingAssets& assets, int index) {
  const Building& b = world.buildings()[std::size_t(index)];
  BuildingCue& c = building_cues_[std::size_t(index)];
  const BuildingTypeDef* d = assets.loaded && b.type >= 0 && std::size_t(b.type) < assets.types.size()
                                 ? &assets.types[std::size_t(b.type)]
                                 : nullptr;
  // Centre of the footprint: a building 3 cells wide at cell 10 gives 10 + 2 * 0.5 = 11, its
  // middle cell.
  const double cx = b.cell_x + (b.width - 1) * 0.5, cy = b.cell_y + (b.height - 1) * 0.5;
  const BuildingCueKeys* keys = d ? &building_cue_keys(std::size_t(b.type), d->name) : nullptr;
  const std::string* work = keys ? keys->work : nullptr;
  const std::string* no_work = keys ? keys->no_work : nullptr;
  // work and no_work are null exactly when d is, so d is tested first and later code dereferences
  // them only under work_sounds.
  const bool work_sounds = d && (!work->empty() || !no_work->empty());
  const bool destroyed = !b.alive || b.state == kBuildingDestroyed;
  const bool bomb = b.bomb_frame >= 0;
  const int me = g_local_house;
  // Overwrites the values the comparisons below read, so after the first look it must run last on
  // each path.
  auto remember = [&] {
    c.last_strength = b.strength;
    c.last_house = b.house;
    c.was_repairing = b.repairing;
    c.last_turret = b.turret_facing;
  };
  if (!c.seen) {
    c = BuildingCue{};
    c.seen = true;
    remember();
    c.was_offline = b.powered_down;
    c.bomb_attached = bomb;
    // With working sounds the first look goes on, because c.working is still false and a building
    // already running needs its loop started. The other comparisons then find no difference.
    if (!work_sounds) return;
  }
  if (destroyed) {
    c.was_offline = b.powered_down;
    if (keys && !keys->turret->empty()) w5_turret(c.turret_loop, false, *keys->turret, cx, cy);
    if (work_sounds) {
      if (c.working) {
        if (c.work_loop != 0) audio_.stop_loop(c.work_loop);
        c.work_loop = 0;
        c.working = false;
      } else if (c.work_loop != 0 && !audio_.update_loop(c.work_loop, cx, cy)) {
        c.work_loop = 0;
      }
    }
    w6_bomb(c.bomb_attached, c.bomb_loop, false, cx, cy);
    remember();
    return;
  }
  if (b.house == me && b.powered_down != c.was_offline)
    audio_.eva(b.powered_down ? "EVA_BuildingOffLine" : "EVA_BuildingOnLine");
  // Updated for every house, so a building that changes hands does not announce an old power
  // change to its new owner.
  c.was_offline = b.powered_down;
  if (keys) {
    const std::string& turret = *keys->turret;
    if (!turret.empty())
      w5_turret(c.turret_loop, std::fabs(b.turret_facing - c.last_turret) > 0.000001, turret, cx,
                cy);
  }
  // Only a jump of more than 8 points to full strength counts: with a maximum of 600, going from
  // 590 to 600 plays the sound and 592 to 600 does not. A building that was repairing at the last
  // pass stays silent.
  if (b.house == me && b.strength >= b.max_strength && c.last_strength < b.max_strength &&
      !c.was_repairing && b.house == c.last_house && b.max_strength - c.last_strength > 8)
    audio_.play_at(building_repaired_sound_, cx, cy, "building repaired");
  if (b.house != c.last_house && c.last_house >= 0) {
    auto g = garrison_changes_.find(index);
    // A change recorded at frame 100 silences the capture lines through frame 102.
    if (g != garrison_changes_.end() && frame_ - g->second <= 2) {
      // A garrison taking or leaving the building: the world-event reactions announce it.
    } else if (!d || !d->capturable) {
      // The house test comes first because radar_event records the event as it is asked. A capture
      // too close to an earlier one is refused and stays unspoken.
      if ((c.last_house == me || b.house == me) && radar_event(10, cx, cy))
        audio_.eva("EVA_BuildingCaptured");
    } else {
      if (c.last_house == me) audio_.eva("EVA_TechBuildingLost");
      if (b.house == me) {
        const std::string& line = w5_bld_key(d->name, "CaptureEvaEvent");
        if (!line.empty() && audio_.evas_.count(line)) audio_.eva(line);
      }
    }
  }
  if (work_sounds) {
    const bool wanted = b.state == kBuildingComplete && !b.powered_down && !b.offline;
    if (wanted == c.working) {
      // A loop that has ended is dropped, not restarted; the next start comes when wanted changes.
      if (c.work_loop != 0 && !audio_.update_loop(c.work_loop, cx, cy)) c.work_loop = 0;
    } else {
      if (c.work_loop != 0) audio_.stop_loop(c.work_loop);
      c.work_loop = 0;
      const std::string& s = wanted ? *work : *no_work;
      if (!s.empty()) {
        pres_log(frame_, "sound " + s + (wanted ? " (working)" : " (not working)"));
        ++event_counts_[wanted ? "working" : "not working"];
        c.work_loop = audio_.ready() ? audio_.loop_at(s, cx, cy) : 0;
      }
      c.working = wanted;
    }
  }
  w6_bomb(c.bomb_attached, c.bomb_loop, bomb, cx, cy);
  remember();
}

void Presentation::bridge_cue_pass(const World& world, const BuildingAssets& assets) {
  if (world.bridge_ovl_.empty()) return;
  // The cells are recounted only when the bridge version moves; the first pass always counts, to
  // have a baseline.
  if (last_bridges_destroyed_ >= 0 && last_bridge_version_ == std::int32_t(world.bridge_version_)) return;
  last_bridge_version_ = std::int32_t(world.bridge_version_);
  const int d = world.bridge_cells_destroyed();
  if (last_bridges_destroyed_ >= 0 && d < last_bridges_destroyed_) {
    // Turns the middle of the canvas into a cell position. With a 1280 by 720 canvas and the
    // camera at 0, 0, a is about 10.67 and c is 12, so vx is about 22.67 and vy about 1.33.
    const double a = (canvas_w_ * 0.5 - camera_x_) / 60.0, c = (canvas_h_ * 0.5 - camera_y_) / 30.0;
    const double vx = a + c, vy = c - a;
    double best = 1e18;
    const Building* hut = nullptr;
    for (const Building& b : world.buildings()) {
      if (!b.alive || b.state == kBuildingDestroyed || !assets.loaded) continue;
      if (b.type < 0 || std::size_t(b.type) >= assets.types.size()) continue;
      if (!assets.types[std::size_t(b.type)].bridge_repair_hut) continue;
      // Squared distance is enough for ranking. The hut nearest the view centre stands for the
      // repair, since the count does not tell which bridge changed.
      const double dist = (b.cell_x - vx) * (b.cell_x - vx) + (b.cell_y - vy) * (b.cell_y - vy);
      if (dist < best) {
        best = dist;
        hut = &b;
      }
    }
    if (hut) {
      if (radar_event(14, hut->cell_x, hut->cell_y)) audio_.eva("EVA_BridgeRepaired");
      audio_.play_at(repair_bridge_sound_, hut->cell_x, hut->cell_y, "bridge repaired");
    } else {
      // Without a hut there is no place to ping or to hear the repair from.
      audio_.eva("EVA_BridgeRepaired");
      audio_.play(repair_bridge_sound_, "bridge repaired");
    }
  }
  // Stored after losses too, so a later repair is measured against the higher count.
  last_bridges_destroyed_ = d;
}

}  // namespace qv7engine

// Ambient loops: every object whose type names an AmbientSound keeps one loop going at its
// place while it is in the match, and loses it the frame it leaves.
#include "game/assets/building_assets.h"
#include "game/presentation/audio_system.h"
#include "game/presentation/presentation.h"
#include "render/pres_log.h"
#include "render/pres_map.h"
#include "render/pres_state.h"

namespace qv7engine {

void Presentation::ambient_step(const std::string& key, const std::string& sound, double x, double y) {
  if (sound.empty()) return;
  Amb& e = ambient_[key];
  e.seen = true;
  e.x = x;
  e.y = y;
  if (!e.sound.empty()) {
    if (e.handle != 0 && !audio_.update_loop(e.handle, x, y)) e.handle = audio_.loop_at(sound, x, y);
    return;
  }
  e.sound = sound;
  e.handle = audio_.ready() ? audio_.loop_at(sound, x, y) : 0;
  ++ambient_starts_;
  pres_log(frame_, "sound " + sound + " (ambient " + key + ")");
}

void Presentation::ambient_sounds(const World& world, const BuildingAssets& assets) {
  for (auto& [key, e] : ambient_) e.seen = false;
  auto sound_of = [&](const std::string& name) -> const std::string& {
    auto it = ambient_sound_cache_.find(name);
    if (it == ambient_sound_cache_.end()) it = ambient_sound_cache_.emplace(name, effects_.rget(name, "AmbientSound")).first;
    return it->second;
  };
  // A source's key: its kind's letter and its index. Made only for a source with a sound: most
  // types have none, and the passes visit every object every frame.
  auto step = [&](char kind, std::size_t i, const std::string& sound, double x, double y) {
    if (sound.empty()) return;
    std::string key(1, kind);
    ambient_step(key += std::to_string(i), sound, x, y);
  };
  const std::vector<Unit>& units = world.units();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!u.alive || u.death_clock >= 0 || u.carrier >= 0) continue;
    step('u', i, sound_of(u.type_name), u.pos_x, u.pos_y);
  }
  const std::vector<Building>& buildings = world.buildings();
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const Building& b = buildings[i];
    if (!b.alive || b.state == kBuildingDestroyed || b.type < 0 ||
        std::size_t(b.type) >= assets.types.size())
      continue;
    step('b', i, sound_of(assets.types[std::size_t(b.type)].name), b.cell_x + (b.width - 1) / 2.0,
         b.cell_y + (b.height - 1) / 2.0);
  }
  if (g_map_dressing) {
    const std::vector<PresMap::Obj>& objects = g_map_dressing->terrain_;
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (objects[i].key.rfind("terr:", 0) == 0)
        step('t', i, sound_of(objects[i].key.substr(5)), objects[i].x, objects[i].y);
  }
  for (auto it = ambient_.begin(); it != ambient_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    if (it->second.handle != 0 && audio_system_ && audio_system_->ok && audio_system_->mixer)
      audio_system_->mixer->stop_voice(it->second.handle);
    audio_.loops_.erase(it->second.handle);
    it = ambient_.erase(it);
  }
}

}  // namespace qv7engine

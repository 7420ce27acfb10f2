#pragma once
// Suites whose cases run a game scene on the synthetic game folder, installed as the program's
// own with the audio silent: the bare suite for cases that make their own scenes, and the probe
// suite whose every case starts on a quiet duel and reads what the scene publishes to a play
// script.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/world.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"

namespace qv7gamedata {

class InstalledFolderSuite : public FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }
};

// The index of the World's structure type `name`; -1 when it has none.
inline int world_building_type(const qv7engine::World& w, const std::string& name) {
  const std::vector<qv7engine::BuildingTypeDef>& types = w.building_types();
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i].name == name) return static_cast<int>(i);
  return -1;
}

// The probe the scene hands a play script.
inline qv7play::Probe published_probe(qv7engine::GameScene& scene) {
  qv7play::Probe p;
  scene.play_probe(p);
  return p;
}

class ProbeSuite : public InstalledFolderSuite {
 protected:
  void SetUp() override {
    InstalledFolderSuite::SetUp();
    scene_ = quiet_duel_scene();
  }

  qv7engine::World& world() { return scene_->world(); }
  qv7engine::Unit& unit(int i) { return world().units_[static_cast<std::size_t>(i)]; }

  // The match's own units and structures gone.
  void clear_objects() {
    for (qv7engine::Unit& u : world().units_) u.alive = false;
    for (qv7engine::Building& b : world().buildings_) b.alive = false;
  }

  // A unit of `type` for `house` on the cell (x, y); its index.
  int place_unit(int x, int y, const std::string& type, int house) {
    qv7engine::Unit& u = world().add_unit(x, y, type, 0);
    u.house = house;
    return static_cast<int>(world().units().size()) - 1;
  }
  // The same at a strength of 100 of 100.
  int place_sound_unit(int x, int y, const std::string& type, int house) {
    const int i = place_unit(x, y, type, house);
    unit(i).strength = unit(i).max_strength = 100;
    return i;
  }
  void select_unit(int i) { scene_->input().selection_.set(i, true); }

  int type_index(const std::string& name) { return world_building_type(world(), name); }

  qv7play::Probe publish() { return published_probe(*scene_); }

  std::unique_ptr<qv7engine::GameScene> scene_;
};

}  // namespace qv7gamedata

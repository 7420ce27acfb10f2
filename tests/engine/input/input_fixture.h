// A small match for the input model: a flat 40 by 40 map, a camera at the origin and an Input
// on a 1280 by 720 canvas whose commands are kept instead of applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/commands/command.h"
#include "engine/input/input.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine::testing {

struct InputMatch {
  qv7assets::MapFile map = flat_map(40, 40);
  World world{map};
  Camera camera;
  Input input{world, camera, 1280, 720};
  std::vector<Command> sent;

  InputMatch() {
    world.local_house_ = 0;
    input.sink_ = [this](Command c) { sent.push_back(std::move(c)); };
  }

  int add(int x, int y, int owner, const std::string& type = "TANK") {
    Unit& u = world.add_unit(x, y, type, 0);
    u.house = owner;
    u.vehicle = true;
    return static_cast<int>(world.units_.size()) - 1;
  }
  int add_building(int type, int x, int y, int owner, int w = 2, int h = 2) {
    return world.add_building(type, x, y, w, h, owner, 100, 0, 0.0, true, 2, false);
  }
  Unit& unit(int i) { return world.units_[static_cast<std::size_t>(i)]; }
  // Where the input model sees the unit's feet.
  void point_of(int i, int& sx, int& sy) const {
    input.unit_ground_px(world.units()[static_cast<std::size_t>(i)], sx, sy);
  }

  static InputEvent ev(int kind, int x, int y, int button = 0, std::uint32_t time = 0) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.time = time;
    return e;
  }
  // Press and release at (x, y), optionally moving to (x2, y2) between them.
  void click(int x, int y, std::uint32_t time = 100, int button = 0) {
    input.handle(ev(kEvMouseDown, x, y, button, time));
    input.handle(ev(kEvMouseUp, x, y, button, time));
  }
  void drag(int x, int y, int x2, int y2, bool touch = false, int button = 0) {
    InputEvent e = ev(kEvMouseDown, x, y, button);
    e.touch = touch;
    input.handle(e);
    e = ev(kEvMouseMove, x2, y2, button);
    e.touch = touch;
    input.handle(e);
    e = ev(kEvMouseUp, x2, y2, button);
    e.touch = touch;
    input.handle(e);
  }
};

}  // namespace qv7engine::testing

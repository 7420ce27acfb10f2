// The camera forms of the demo modes.
#include <gtest/gtest.h>

#include "assets/map.h"
#include "engine/world/iso_project.h"
#include "engine/world/world_map.h"
#include "play/demo/demo_harness.h"
#include "tests/engine/world_fixture.h"

namespace demo_harness_test {

// Checks the demo's opening camera, which puts a chosen start cell, moved by a caller's offset, at
// a fixed screen point, or stays at zero without one.
TEST(DemoHarnessCamera, StartCellFormCentresTheShiftedStartCell) {
  const qv7assets::MapFile map = qv7engine::testing::flat_map(20, 20);
  const qv7assets::MapCell* start = qv7engine::pick_start_cell(map);
  ASSERT_NE(start, nullptr);
  const qv7engine::Camera cam = qv7engine::demo_start_camera(map, 3, -2);
  // The offset moves the cell before projection; the camera is what must be added to the projected
  // point to reach (640, 360).
  const qv7engine::ScreenPos p = qv7engine::cell_to_screen(start->x + 3, start->y - 2, 0, 60, 30, 15);
  EXPECT_EQ(cam.x + p.first, 640);
  EXPECT_EQ(cam.y + p.second, 360);
}

TEST(DemoHarnessCamera, MapWithoutAStartCellLeavesTheCameraAtTheOrigin) {
  const qv7assets::MapFile empty;
  const qv7engine::Camera cam = qv7engine::demo_start_camera(empty, 3, 3);
  EXPECT_EQ(cam.x, 0);
  EXPECT_EQ(cam.y, 0);
}

}  // namespace demo_harness_test

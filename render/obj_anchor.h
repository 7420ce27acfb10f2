#pragma once
// The screen point every object primitive places an object at: for whole cells the centre of the
// cell's diamond, lifted by the height level and shifted by the camera.
#include "engine/world/iso_project.h"

namespace qv7engine {

struct Unit;

// (round((x - y) * 30) + cam.x + 30, round((x + y) * 15 - level * 15) + cam.y + 15); x and y in
// cells, halves rounded away from zero.
ScreenPos object_anchor(double x, double y, int level, const Camera& cam);

// The anchor of the unit's position plus its visual offset (leptons), at its height level.
ScreenPos unit_anchor(const Unit& u, const Camera& cam);

}  // namespace qv7engine

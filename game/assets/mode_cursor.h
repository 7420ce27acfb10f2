#pragma once
// The loaded mouse cursor art: "mouse.shp" with the palette it is drawn in.
#include "assets/pal.h"
#include "assets/shp.h"

namespace qv7engine {

struct ModeCursor {
  qv7assets::ShpFile shp;
  qv7assets::Palette palette;
  bool loaded = false;
};

}  // namespace qv7engine

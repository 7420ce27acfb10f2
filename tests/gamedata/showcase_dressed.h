#pragma once
// The map side of the presentation live over the showcase frame: the map's dressing with its
// craters and its bridge, with traffic on the low bridge; coloured lighting, with one light
// source under the view's centre when asked; and the defences' voxel turrets. For the map frame
// test and the painter's benchmark.
#include <string>

#include "assets/ini.h"
#include "render/pres_light.h"
#include "render/pres_map.h"
#include "render/pres_turrets.h"
#include "tests/gamedata/showcase_frame.h"

namespace qv7gamedata {

class ShowcaseDressed {
 public:
  // Puts the bridge traffic into the frame's World, sets the layers up from the folder's rules
  // and art and publishes them; loading writes the loaders' lines to stderr.
  ShowcaseDressed(ShowcaseFrame& frame, const std::string& folder);
  // Withdraws the layers it published.
  ~ShowcaseDressed();
  ShowcaseDressed(const ShowcaseDressed&) = delete;
  ShowcaseDressed& operator=(const ShowcaseDressed&) = delete;

  // With `lit`, one light source stands at cell (65, 64), which the camera puts under the view's
  // centre; without, the map has the ambient light alone. The lit cells are worked out again
  // only when the sources change.
  void light_middle(bool lit);

  // The units placed on the low bridge that stand on one of its pieces.
  int bridge_units_on_the_bridge() const { return on_bridge_; }
  const qv7assets::Ini& rules() const { return rules_; }
  const qv7engine::PresLight& light() const { return light_; }

 private:
  ShowcaseFrame& frame_;
  qv7assets::Ini rules_, art_;
  qv7engine::PresMap dressing_;
  qv7engine::PresLight light_;
  qv7engine::PresTurrets turrets_;
  int on_bridge_ = 0;
};

}  // namespace qv7gamedata

#pragma once
// Markers over units that stand behind the opaque part of a building sprite, so that the player
// can find them. One object per match, kept by the in-game scene.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/ini.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

// The effects layer's map from image name to rules section; null while there is none (the
// image is then its own section).
extern const std::map<std::string, std::string, std::less<>>* g_pres_image_sections;

class HiddenMarkers {
 public:
  // Recounts the hidden units and, when `show` holds, draws a marker over each.
  void draw(SDL_Renderer* r, TextureCache& cache, const World& world, const BuildingAssets& art,
            Camera camera, int w, int h, bool show);

  // Whether units of `image` may be marked ("CanBeHidden"); asked once per image.
  bool hideable(const std::string& image);

  std::map<int, std::vector<std::uint8_t>> decoded_;  // frame 0 of each building type's sprite
  std::int32_t hidden_count_ = 0;                    // published to the probes as "hidden_marked"
  const qv7assets::Ini* rules_ = nullptr;            // set by the scene before every draw
  std::string marker_name_;
  std::map<std::string, bool, std::less<>> hideable_;

 private:
  // Whether building sprite pixel (px, py) over the unit is opaque for any building in front.
  bool behind_building(const World& world, const BuildingAssets& art, const Unit& u, Camera camera,
                       int px, int py);
};

}  // namespace qv7engine

#pragma once
// One World unit in the world painter's object pass: whether and how it is seen (high-deck
// lift, light and effect tint, translucency, hidden states, mirage disguise), which art shows
// it (voxel vehicle, unloading art, art built on demand, sprite vehicle frames, infantry
// sprite, sprites fetched on demand), and the small unit queries the painter passes share.
// Main thread.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "engine/world/unit.h"
#include "game/assets/shp_vehicle_art.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"
#include "render/obj_tint.h"

namespace qv7engine {

class World;

// The unit state the painter reads beyond the plain fields of the Unit.
struct UnitLooks {
  std::string mirage_name;  // what a mirage unit poses as; empty: nothing chosen
  bool mirage_from_env = false;
  std::int32_t mirage_reveal = 0;
  bool cloaked = false;
  std::uint32_t revealed_to = 0;  // bit n: house n has detected it
  bool spawned = false;
  std::int32_t launch_state = 0;
  std::int32_t launch_stage = 0;
  std::int32_t flash = 0;
  std::int32_t iron = 0;  // iron-curtain frames remaining
  std::int32_t fade = 0;
  std::int32_t effect = 0;
  std::int64_t until_frame = -1;
  bool anim_hidden = false;
  std::int32_t firing = 0;  // above 0 while a firing animation shows
  std::int32_t host = -1;
  bool facing_is_angle = true;  // else the unit's `facing` is the 8-way direction
};

// The looks as the World's unit holds them.
UnitLooks unit_looks(const Unit& u);

// Sprite-drawn vehicles by image name, and the art a harvester shows while it unloads (null
// when that art did not load); filled by the in-game scene, whose art the entries point into,
// and emptied when it ends.
extern std::map<std::string, ShpVehicleArt, std::less<>> g_shp_vehicles;
extern std::map<std::string, const VehicleAssets*, std::less<>> g_unloading_class;

// The frame counter the flash ends and the translucency until-frame are compared with.
std::int64_t painter_frame(const World& w);

bool pres_on_high_deck(const World& w, const Unit& u);
// Whether the unit stands on the planks of a low bridge the dressing draws as a deck layer: a
// piece the World does not track counts as intact.
bool pres_on_low_bridge(const World& w, const Unit& u);

// The iron curtain's brightness after `elapsed` frames with `remaining` to go, in 1/256.
long pres_iron_f256(long elapsed, long remaining);

// The loaded bundle of `image`; null without a list or such a bundle.
const VehicleAssets* va_for_image(const std::vector<VehicleAssets>* list, const std::string& image);

// Width of the unit's hull sprite at its facing; 0 without voxel art for it.
int unit_sprite_size(const std::vector<VehicleAssets>* list, const Unit& u);

// The tint of step 2: null when the unit is drawn plainly.
std::optional<ObjTint> unit_obj_tint(const World& w, const Unit& u, const UnitLooks& k, int index,
                                     bool on_deck);

// Whether the unit is in the local house's view: its cell seen (for another house's unit), not
// docked in its spawner, and when cloaked detected by the local house. Its marks need no more.
bool unit_in_view(const World& w, const Unit& u, const UnitLooks& k);

// Whether the local house may see the unit at all: in view, not hidden by its animation and
// not crushed while dying.
bool unit_seen(const World& w, const Unit& u, const UnitLooks& k, int index);

// The dressing object an enemy mirage unit poses as; empty when it shows itself.
std::string mirage_object_name(const World& w, const Unit& u, const UnitLooks& k);

// The sprite frame of a sprite-drawn vehicle whose sprite has `frame_count` frames.
int shp_vehicle_frame(const ShpVehicleArt& art, const Unit& u, const UnitLooks& k, int index,
                      int frame_count);

// The painter bound to one frame's arguments.
struct UnitPainter {
  const World* world = nullptr;
  SDL_Renderer* r = nullptr;
  TextureCache* cache = nullptr;
  Camera cam{};
  int w = 0, h = 0;
  const std::vector<VehicleAssets>* vehicles = nullptr;
  UnitAssets* units = nullptr;

  // Draws unit `index`; nothing when it is not to be seen. Leaves the tint cleared.
  void draw_world_unit(int index) const;
  void draw_world_unit(int index, const UnitLooks& k) const;
};

// Forgets the art built on demand, the sprites already looked for and the two archives.
// For tests.
void reset_unit_painter_caches();

}  // namespace qv7engine

#pragma once
// What the shared drawing functions use of the presentation's effects layer: its rules INI, its palettes, the weapon records read from the rules, the projectile sprites and the
// centred, culled frame blits of world effects. The presentation owns the live object and
// publishes it in g_fx; drawing code skips what needs it while g_fx is null (modes that run
// without a presentation).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/texture_cache.h"
#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "assets/map.h"
#include "assets/pal.h"
#include "assets/shp.h"
#include "render/iso_project.h"

namespace qv7engine {

class World;

// What the presentation keeps of a weapon: the sprite its projectile flies with.
struct FxWeapon {
  std::string image;     // Image= of the weapon's projectile section; empty when missing or "none"
  bool rotates = false;  // the projectile section's Rotates= begins with y or t (either case)
};

// An animation type as far as the shared drawing functions read it.
struct FxAnimType {
  std::string name;
  std::shared_ptr<const qv7assets::ShpFile> sprite;
  bool shadow = false;  // the second half of the frames holds the shadows of the first
  bool translucent = false;
  int32_t translucency = 0;
  bool alt_palette = false;
  int32_t y_draw_offset = 0;
  int32_t end = 0;
  // Timing: ticks per frame and the frame window, each bound inside the frames. Played
  // forward; ping-pong and reverse play are not read yet.
  int32_t rate = 1;
  int32_t start = 0;
  int32_t loop_start = 0;
  int32_t loop_end = 0;
  int32_t loop_count = 1;  // passes; the building overlays take 255 or more as endless

  // The frame after `ticks` ticks at `rate` ticks a frame: the first pass from start to
  // loop_end - 1, loop_count - 2 passes over the loop, a last pass from loop_start to end - 1,
  // then -1. A rate of 0 or less holds start for ever.
  int frame_at(int ticks, int rate) const;
};

class PresFx {
 public:
  virtual ~PresFx() = default;

  // Draws the live animations, beams and bolts of one layer (0 ground, 1 air, 2 top) into a w
  // by h view. The presentation's layer overrides it; the plain one has nothing live.
  virtual void draw(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h,
                    int layer);
  // One visible cell of the radiation pass, whose box has its top-left corner at (sx, sy):
  // the cell's diamond in rad_color at alpha 110 x min(1, level / rad_max), nothing under
  // alpha 1. The caller sets additive blending.
  virtual void rad_cell(SDL_Renderer* r, TextureCache& cache, const World& world,
                        const qv7assets::MapCell& cell, int sx, int sy);
  SDL_Color rad_color{0, 255, 0, 255};
  std::int32_t rad_max = 0;  // below 1 until the world painter reads it from the rules
  bool top_layer_used = false;

  // The value of `key` in `section`, cut at its first ';' and trimmed; empty without an INI or
  // a value.
  static std::string rget(const qv7assets::Ini* ini, std::string_view section, std::string_view key);

  // The weapon's record, read from rules_ on first use and kept under the exact name.
  const FxWeapon& weapon_def(const std::string& name);

  // Makes the default weapon record of a unit type, from "Primary" (else "Weapon1") of its rules
  // section, kept under the type's image name.
  void add_unit(std::string_view section, const std::string& image);
  // The default weapon record of a unit type by image name; null when none was made.
  const FxWeapon* unit_weapon(std::string_view image) const;

  // The sprite <image in lower case>.shp from fs_, or null when missing or damaged; results,
  // null included, are kept by name.
  std::shared_ptr<const qv7assets::ShpFile> projectile_shp(const std::string& image);

  // Frame `frame` centred on (x, y) over the sprite's canvas, skipped when it lies wholly
  // outside a w by h area, cached under key + ":" + frame and converted with `palette` (null:
  // palette_), drawn with `alpha`. Nothing for an index outside the sprite or an empty frame.
  void blit(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp, std::string_view key,
            int frame, int x, int y, uint8_t alpha, int w, int h, const qv7assets::Palette* palette);
  // As blit, with every non-zero pixel black at alpha 128 and no palette.
  void blit_shadow(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp,
                   std::string_view key, int frame, int x, int y, int w, int h);

  // The alpha an animation frame is drawn with.
  static uint8_t alpha_for(const FxAnimType& type, int frame);

  // The alternate animation palette in the house's colours; null when there is none.
  const qv7assets::Palette* alt_palette(int house) const;

  // The frame's shadow first (for a type with shadows: frame + half the frame count under
  // "fxs:" + name), then the frame under "fx:" + name + suffix with alpha_for.
  void draw_anim_frame(SDL_Renderer* r, TextureCache& cache, const FxAnimType& type, int frame,
                       int x, int y, int w, int h, const qv7assets::Palette* palette,
                       std::string_view suffix);

  // Building animation sets: what the art section of one building image names for the
  // animations drawn around the building.
  struct BldSlot {
    const FxAnimType* anim = nullptr;
    const FxAnimType* damaged = nullptr;     // key + "Damaged"
    const FxAnimType* garrisoned = nullptr;  // key + "Garrisoned"
    int32_t x = 0, y = 0;                    // pixels from the building's anchor
    bool powered = true;                     // frozen on its start frame without power
    bool powered_light = false;              // hidden without power
  };
  static constexpr int kBldSlots = 21;
  struct BldAnims {
    std::array<BldSlot, kBldSlots> slots;
    BldSlot deploying, under_door, roof_deploying, under_roof_door;
    std::shared_ptr<const qv7assets::ShpFile> bib;
    std::vector<std::pair<int32_t, int32_t>> fire_offsets;  // present ones, in key order
    int32_t gate_stages = 0;
  };
  // The art key of a slot; empty for the slots without one (0, 1, 2 and 9).
  static std::string_view bld_slot_key(int index);
  // The set of an upper-case building image, read from art_ and fs_ on first request and kept.
  const BldAnims& building(const std::string& name);
  // The animation type of a name (upper-cased): its art section over the sprite <Image or
  // name>.shp of fs_; null without a sprite. Results, null included, are kept.
  const FxAnimType* type(const std::string& name);
  // The comma-separated items, each cut at ';' and trimmed; empty items dropped.
  static std::vector<std::string> split(std::string_view text);
  const qv7assets::Ini* art_ = nullptr;
  // What the rules section of a building type says of its behaviour on screen.
  struct BldRules {
    bool refinery = false;
    bool unit_repair = false;
    bool construction_yard = false;
    bool can_be_occupied = false;
    bool gate = false;
    bool leave_rubble = false;
    bool naval_factory = false;  // Naval=yes with a Factory=
    int32_t storage = 0;
    std::string destroy_anim;
  };
  // The flags of a building type name, read from rules_ on first request and kept.
  const BldRules& building_rules(const std::string& name);
  // Filled on first request; set-up and tests may seed them. Node-based, so the pointers
  // handed out stay valid.
  std::map<std::string, BldAnims, std::less<>> bld_anims_;
  std::map<std::string, std::optional<FxAnimType>, std::less<>> types_;
  std::map<std::string, BldRules, std::less<>> bld_rules_;

  const qv7assets::Ini* rules_ = nullptr;
  const qv7assets::Palette* palette_ = nullptr;  // the presentation's own palette
  const qv7assets::AssetFS* fs_ = nullptr;       // where projectile sprites are read
  // The alternate animation palette already remapped to each house's colour.
  std::map<int, qv7assets::Palette> alt_palettes_;

 private:
  std::map<std::string, FxWeapon, std::less<>> weapons_;
  std::map<std::string, FxWeapon, std::less<>> unit_weapons_;
  std::map<std::string, std::shared_ptr<const qv7assets::ShpFile>, std::less<>> projectile_shps_;
};

// The live effects layer; null when no presentation runs. Main thread.
extern PresFx* g_fx;

}  // namespace qv7engine

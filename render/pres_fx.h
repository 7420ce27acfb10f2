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
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/shp.h"
#include "engine/world/iso_project.h"

namespace qv7engine {

class World;

// What the presentation keeps of a weapon: its muzzle and warhead animations, its report, its
// projectile's art and whether and how it fires a beam.
struct FxWeapon {
  std::vector<std::string> anims;          // the weapon's Anim list
  std::vector<std::string> warhead_anims;  // the warhead's AnimList
  std::string projectile_image;  // Image= of the weapon's projectile section; empty when missing or "none"
  bool rotates = false;          // the projectile section's Rotates= begins with y or t (either case)
  bool is_electric_bolt = false;
  bool is_laser = false;
  bool is_house_color = false;
  bool is_rad_beam = false;
  bool is_line = false;
  std::int32_t laser_duration = 15;
  bool conventional = false;
  std::string name;
  std::string report;
  std::string warhead;
  bool temporal = false;
  bool is_alternate_color = false;
  bool has_laser_color = false;
  SDL_Color inner_color{0, 0, 0, 255};
  SDL_Color outer_color{0, 0, 0, 255};
  std::string shrapnel_weapon;
};

// An SHP animation of the art INI: its sprite, how it is drawn and how its frames play.
struct FxAnimType {
  std::string name;  // upper-cased; also the art section and the stem of its texture keys
  std::shared_ptr<const qv7assets::ShpFile> sprite;
  std::int32_t frames = 0;  // drawable frames (the first half of a sprite with shadows)
  bool translucent = false;
  int32_t translucency = 0;
  bool shadow = false;  // the second half of the frames holds the shadows of the first
  bool flat = false;    // drawn on the ground, in the first pass
  bool alt_palette = false;
  std::int32_t random_rate_min = 0, random_rate_max = 0;  // both 0 without RandomRate
  std::string start_sound;
  std::string next;  // the animation that follows this one
  bool crater = false, scorch = false;
  int32_t y_draw_offset = 0;
  std::int32_t detail_level = 0;
  bool use_normal_light = false;  // drawn in the pass after the light map
  // Timing: ticks per frame and the frame window, each bound inside the frames.
  int32_t rate = 1;
  int32_t start = 0;
  int32_t end = 0;
  int32_t loop_start = 0;
  int32_t loop_end = 0;
  int32_t loop_count = 1;  // passes; 255 stands for an endless loop
  bool ping_pong = false;
  bool reverse = false;
  // The texture keys "fx:" + name + ":" + frame of every frame, made on the first draw, so that
  // drawing a frame in the effect palette builds and hashes no text.
  mutable std::vector<TextureKey> frame_keys;

  // The frame after `ticks` ticks at `rate` ticks a frame, or -1 once the animation is over.
  // Forward: the first pass from start to loop_end - 1, loop_count - 2 passes over the loop, a
  // last pass from loop_start to end - 1. Ping-pong runs there and back for ever; reverse counts
  // down from loop_end - 1. A rate of 0 or less holds start for ever.
  int frame_at(int ticks, int rate) const;
};

// The player's effect detail setting; animations of a higher DetailLevel are not started.
extern int g_detail_level;
// Leaves a crater (true) or scorch mark at a point in cells; installed by the scene.
extern std::function<void(bool, double, double)> g_smudge_hook;

class PresFx {
 public:
  // One animation playing at a point in cells.
  struct Anim {
    const FxAnimType* type = nullptr;
    double x = 0, y = 0;
    std::int32_t level = 0;
    double z = 0;  // lift in screen pixels
    std::int32_t tick = 0;
    double x_off = 0;  // horizontal screen offset in pixels
    std::int32_t house = -1;
    std::int32_t rate = 1;
    bool hold_last = false;  // shows its last frame for ever once it is over
    std::shared_ptr<const qv7assets::Palette> palette;
    // What the animation stands for, for the counts a play script reads (kept by follow-ups).
    std::uint8_t role = 0;
  };
  // Roles of an animation: none, a dead body, an infantry death animation, a vehicle explosion.
  static constexpr std::uint8_t kRoleNone = 0, kRoleCorpse = 1, kRoleDeath = 2, kRoleVehicleExplosion = 3;
  // Gives the animation the last successful spawn started its role.
  void mark_last(std::uint8_t role) {
    if (!anims.empty()) anims.back().role = role;
  }
  // How many live animations have the role.
  int count_role(std::uint8_t role) const;
  // A looping animation pinned above a unit.
  struct Attached {
    const FxAnimType* type = nullptr;
    std::int32_t tick = 0;
    double z = 0;
  };
  // A coloured line from one unit to another.
  struct Link {
    std::int32_t from = -1, to = -1;
    std::uint8_t r = 0, g = 0, b = 0;
  };
  // A laser, electric bolt, wave or line between two points, `lifetime` logic ticks long.
  struct Beam {
    double x0 = 0, y0 = 0, z0 = 0;
    double x1 = 0, y1 = 0, z1 = 0;
    std::int32_t level0 = 0, level1 = 0;
    bool bolt = false;
    std::int32_t lifetime = 0;
    std::int32_t age = 0;
    SDL_Color core{0, 0, 0, 255};
    SDL_Color glow{0, 0, 0, 255};
    std::uint32_t seed = 0;
    std::int32_t style = 0;  // 2 wave, 3 house-coloured laser; else `bolt` decides
    double x_off = 0;
    double wave_step = 20;  // leptons per wave segment
    double length = 0;      // leptons from start to end
  };

  virtual ~PresFx() = default;

  // Starts the named animation; its type, or null when nothing started (unknown, no frames or
  // above the detail setting).
  const FxAnimType* spawn(const std::string& name, double x, double y, int level, double z,
                          int house, double x_off = 0);
  // One logic tick: the counters, attached animations and beams age, finished animations leave
  // and their follow-ups start.
  void tick();
  // Draws one pass (0 ground, 1 air, 2 after the light map) into a w by h view.
  virtual void draw(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h,
                    int layer);
  // The radiation over every visible cell: a diamond in rad_color, brighter with the level.
  void draw_radiation(SDL_Renderer* r, const World& world, const qv7assets::MapFile& map,
                      const Camera& cam, int w, int h);
  SDL_Color rad_color{0, 255, 0, 255};
  SDL_Color chrono_beam_color{128, 200, 255, 255};
  std::int32_t rad_level_max = 0;  // read from the rules when radiation first shows
  bool top_layer_used = false;     // set with `loaded`: the painter then draws pass 2
  bool loaded = false;
  std::int32_t spawn_tick = 0;
  const qv7assets::MixFile* archive = nullptr;
  // The theater's variant of an image, for animations with Theater=yes; set-up installs it.
  std::function<std::shared_ptr<const qv7assets::ShpFile>(const std::string&)> theater_shp;
  // The building sprite of an image: bibs, and the second chance of theater_type; set-up
  // installs it.
  std::function<std::shared_ptr<const qv7assets::ShpFile>(const std::string&)> building_shp;
  // The sprite archives of the base game and of the expansion, kept open for the match; empty
  // archives when the game folder lacks them.
  qv7assets::MixFile tarrock_mix;
  qv7assets::MixFile tarrmd_mix;

  // The value of `key` in `section`, cut at its first ';' and trimmed; empty without an INI or
  // a value.
  static std::string rget(const qv7assets::Ini* ini, std::string_view section, std::string_view key);
  std::string rget(std::string_view section, std::string_view key) const { return rget(rules_, section, key); }
  std::string aget(std::string_view section, std::string_view key) const { return rget(art_, section, key); }

  // The weapon's record, read from rules_ on first use and kept under the exact name.
  const FxWeapon& weapon_def(const std::string& name);
  void fill_weapon(FxWeapon& w, const std::string& name) const;
  void fill_beam(FxWeapon& w, const std::string& name) const;

  // Makes the default weapon record of a unit type, from "Primary" (else "Weapon1") of its rules
  // section, kept under the type's image name with the type's explosions; the first type of an
  // image wins.
  void add_unit(std::string_view section, const std::string& image);
  // The default weapon record of a unit type by image name; null when none was made.
  const FxWeapon* unit_weapon(std::string_view image) const;
  // Adds a beam of the weapon from (x0, y0) to (x1, y1); (r, g, b) is the house colour of a
  // house-coloured laser.
  void add_beam(double x0, double y0, int level0, double z0, double x1, double y1, int level1,
                double z1, const FxWeapon& weapon, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                double x_off);

  // The alpha a beam is drawn with: full when new, fading to nothing over its lifetime.
  static int beam_alpha(const Beam& b);

  // The sprite <name in lower case>.shp from fs_, or null when missing or damaged.
  std::shared_ptr<const qv7assets::ShpFile> load_shp(std::string_view name) const;
  // load_shp, kept by name, null included.
  std::shared_ptr<const qv7assets::ShpFile> projectile_shp(const std::string& image);
  // The Explosion list of a rules section, kept by name (add_unit seeds it by image).
  const std::vector<std::string>& explosions(const std::string& name);

  // Frame `frame` centred on (x, y) over the sprite's canvas, skipped when it lies wholly
  // outside a w by h area, cached under key + ":" + frame and converted with `palette` (null:
  // palette_), drawn with `alpha`. Nothing for an index outside the sprite or an empty frame.
  void blit(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp, std::string_view key,
            int frame, int x, int y, uint8_t alpha, int w, int h, const qv7assets::Palette* palette);
  // As blit, under a key made beforehand.
  void blit(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp, const TextureKey& key,
            int frame, int x, int y, uint8_t alpha, int w, int h, const qv7assets::Palette* palette);
  // As blit, with every non-zero pixel black at alpha 128 and no palette.
  void blit_shadow(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp,
                   std::string_view key, int frame, int x, int y, int w, int h);

  // The alpha an animation frame is drawn with.
  static uint8_t alpha_for(const FxAnimType& type, int frame);

  // The unit palette remapped to the house's colour (hue 25 for no house or no World), made on
  // first request; null while no unit palette is bound.
  const qv7assets::Palette* alt_palette(int house);
  // Binds the frame's unit palette and World; the house palettes are dropped when either changed.
  void bind(const qv7assets::Palette* unit_palette, const World* world);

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
    bool anim_delayed_fire = false;  // SpecialAnim plays when the building fires
    int32_t gate_stages = 0;
  };
  // The art key of a slot; empty for the slots without one (0, 1, 2 and 9).
  static std::string_view bld_slot_key(int index);
  // The set of an upper-case building image, read from art_ and fs_ on first request and kept.
  const BldAnims& building(const std::string& name);
  // The animation type of a name (upper-cased): its art section over the sprite <Image or
  // name>.shp of fs_; null without a sprite. Results, null included, are kept.
  const FxAnimType* type(const std::string& name);
  // As type, but a name without an animation sprite is tried once more as a building sprite
  // (while the main archive is set), as building slots, rubble and tile animations name them.
  const FxAnimType* theater_type(const std::string& name);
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

  std::map<std::int32_t, Attached> attached;  // by unit index
  std::vector<Link> links;
  const qv7assets::Ini* rules_ = nullptr;
  qv7assets::Palette anim_palette;               // "anim.pal", once set-up loaded it
  const qv7assets::Palette* palette_ = nullptr;  // the default effect palette
  const qv7assets::AssetFS* fs_ = nullptr;       // where the sprites are read
  std::map<std::string, FxWeapon, std::less<>> weapon_fx;
  std::map<std::string, FxWeapon, std::less<>> unit_weapon_fx;  // by unit image
  std::vector<Beam> beams;
  std::int32_t beam_counter = 1;
  std::int32_t beam_tick = 0;
  std::vector<Anim> anims;
  const qv7assets::Palette* unit_palette = nullptr;
  const World* world = nullptr;
  std::map<int, qv7assets::Palette> house_palettes;

 private:
  void fill_type(FxAnimType& t, const std::string& name, std::shared_ptr<const qv7assets::ShpFile> sprite) const;
  std::int32_t pick_rate(const FxAnimType& t, double x, double y) const;
  void draw_beam(SDL_Renderer* r, const Beam& b, const Camera& cam) const;
  void draw_attached(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h);
  std::map<std::string, std::vector<std::string>, std::less<>> explosions_;
  std::map<std::string, std::shared_ptr<const qv7assets::ShpFile>, std::less<>> projectile_shps_;
};

// The live effects layer; null when no presentation runs. Main thread.
extern PresFx* g_fx;

}  // namespace qv7engine

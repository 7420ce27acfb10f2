#pragma once
// The particle, debris and projectile-art layer of the presentation: particle systems and their
// particles, damage smoke, wakes and rocket trails, thrown debris, projectile trailers and line
// trails, and the projectiles' own sprites and voxel models. It reads the World and never
// changes it; its random choices come from its own generator. Main thread.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/texture_cache.h"
#include "assets/hva.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/shp.h"
#include "assets/vpl.h"
#include "assets/vxl.h"
#include "engine/world/building.h"
#include "engine/world/iso_project.h"
#include "engine/world/projectile.h"
#include "render/voxel_raster.h"

namespace qv7engine {

class World;
struct Unit;
struct BuildingAssets;
struct FxAnimType;
class PresFx;

// An animation playing on the ground at a point in leptons, `age` ticks old.
struct PresGroundAnim {
  const FxAnimType* type = nullptr;
  double x = 0, y = 0, z = 0;
  std::int32_t age = 0;
};

// A sparkle over an ore cell; it waits `delay` effects ticks before it shows, `age` counts the
// ticks of its run.
struct PresTwinkle {
  std::int32_t x = 0, y = 0;
  std::int32_t age = 0;
  std::int32_t delay = 0;
};

// A particle system type of the rules.
struct FxPsType {
  std::string name;
  std::string holds_what;  // the particle type it emits, upper-cased
  bool spawns = false;
  std::int32_t spawn_frames = 1;
  double slowdown = 0;
  std::int32_t particle_cap = 10;
  std::int32_t spawn_radius = 0;
  double spawn_cutoff = 30;
  double spawn_translucency_cutoff = 30;
  std::int32_t behaves_like = 0;  // 0 smoke, 1 gas, 2 fire, 3 spark, 4 railgun
  std::int32_t lifetime = -1;
  std::int32_t spark_spawn_frames = 0;
  double spawn_spark_percentage = 1;
  double particles_per_coord = 0.1;
  double spiral_radius = 0;
  double spiral_delta_per_coord = 0;
  bool laser = false;
  SDL_Color laser_color{255, 255, 255, 255};
};

// A particle type of the rules.
struct FxPtType {
  std::string name;
  const FxAnimType* image = nullptr;
  std::int32_t behaves_like = 0;
  std::int32_t max_ec = 100;
  double velocity = 0;
  double deacc = 0;
  std::int32_t translucency = 0;
  std::int32_t start_state_ai = 0;
  std::int32_t end_state_ai = 0;
  std::int32_t state_ai_advance = 1;
  bool delete_on_state_limit = false;
  std::int32_t start_frame = 0;
  std::int32_t num_loop_frames = 0;
  std::int32_t x_velocity = 0, y_velocity = 0;
  std::int32_t min_z_velocity = 0;
  std::int32_t z_velocity_range = 0;
  double color_speed = 0.1;
  std::vector<SDL_Color> color_list;
  std::int32_t wind_effect = 0;
};

// A health condition value (ConditionYellow, ConditionRed of [AudioVisual]): its number,
// divided by 100 when it holds a '%'; the fallback when it is empty. Every reader of the two
// keys goes through it.
double fx_condition_value(std::string_view value, double fallback);
double fx_condition(const qv7assets::Ini& rules, std::string_view key, double fallback);

// The colours of a ColorList value: "(r,g,b)" groups, each number taken modulo 256.
std::vector<SDL_Color> fx_color_list(std::string_view value);

class PresEffects {
 public:
  // Most particles a railgun line lays, systems a map may ask to emit and debris it may throw:
  // rules values past these would only spend time.
  static constexpr std::int32_t kRailgunCap = 400;
  static constexpr std::int32_t kParticleCapMax = 1000;
  static constexpr std::int32_t kDebrisCapMax = 100;
  static constexpr std::size_t kTrailPoints = 32;

  struct Owner {
    std::int32_t kind = 0;  // 0 none, 1 unit, 2 building
    std::int32_t index = -1;
  };
  struct Part {
    const FxPtType* type = nullptr;
    double x = 0, y = 0, z = 0;
    double vx = 0, vy = 0, vz = 0;
    double speed = 0;
    std::int32_t drift_x = 0, drift_y = 0;
    std::int32_t life = 0;
    std::int32_t age = 0;
    std::int32_t state = 0;
    std::int32_t translucency = 0;
    double color_pos = 0;
    bool dead = false;
  };
  struct Sys {
    std::int32_t id = 0;
    const FxPsType* type = nullptr;
    double x = 0, y = 0, z = 0;
    double target_x = 0, target_y = 0, target_z = 0;
    double offset_x = 0, offset_y = 0, offset_z = 0;
    Owner owner;
    double spawn_clock = 0;
    std::int32_t life = 0;
    std::int32_t spark_frames = 0;
    std::int32_t laser_frames = 0;
    bool done = false;
    std::vector<Part> parts;
  };
  struct VoxelDef {
    std::string name;
    qv7assets::VxlModel vxl;
    qv7assets::HvaModel hva;
    double elasticity = 0;
    double min_angular_velocity = 5, max_angular_velocity = 9;
    double min_z_vel = 24, max_z_vel = 28;
    double max_xy_vel = 15;
    std::int32_t duration = 0;
    std::string expire_anim;
    std::array<VoxelSprite, 16> facings;
    std::array<bool, 16> facing_ready{};
  };
  struct VoxelDebris {
    VoxelDef* def = nullptr;
    double x = 0, y = 0, z = 0;
    double vx = 0, vy = 0, vz = 0;
    double angle = 0;
    double spin = 0;
    std::int32_t life = 0;
    bool dead = false;
  };
  struct Debris {
    const FxAnimType* type = nullptr;
    double x = 0, y = 0, z = 0;
    double vx = 0, vy = 0, vz = 0;
    double elasticity = 0;
    std::string trailer_anim;
    std::int32_t trailer_separation = 3;
    std::string expire_anim;
    std::string spawns;
    std::int32_t spawn_count = 0;
    std::int32_t frame_rate = 1;
    std::int32_t age = 0;
    bool dead = false;
  };
  struct ProjArt {
    std::string trailer;
    std::int32_t spawn_delay = 3;
    bool use_line_trail = false;
    SDL_Color line_color{255, 255, 255, 255};
    std::int32_t line_fade = 16;
  };
  struct LinePt {
    double x = 0, y = 0, z = 0;
    std::int32_t life = 255;
  };
  struct LineTrail {
    std::vector<LinePt> points;  // oldest first
    SDL_Color color{255, 255, 255, 255};
    std::int32_t fade = 16;
    bool live = true;
  };
  struct ProjDraw {
    std::string image;
    bool voxel = false;
    bool rotates = false;
    bool use_anim_palette = false;
    bool shadow = true;
    VoxelDef* def = nullptr;
    std::shared_ptr<const qv7assets::ShpFile> shp;
    std::map<int, VoxelSprite> sprites;
  };

  virtual ~PresEffects() = default;

  // Set-up: keeps the layer and rules, reads "rules.ini" of data_dir + "expand01.mix", the
  // general keys and "voxels.vpl".
  void init(PresFx& fx, const qv7assets::Ini& rules, const qv7assets::MixFile& main_archive,
            const std::string& data_dir);

  // Rules lookups: the section of the expansion rules when it has one, else of the match rules;
  // cleaned.
  std::string rget(std::string_view section, std::string_view key) const;
  int num(std::string_view section, std::string_view key) const;
  double dbl(std::string_view section, std::string_view key, double fallback) const;
  static bool yes(std::string_view value);
  static int behaves(std::string_view value);
  const FxPsType* ps_type(const std::string& name);
  const FxPtType* pt_type(const std::string& name);

  // Particle systems.
  std::int32_t spawn_system(const std::string& name, double x, double y, double z, Owner owner,
                            double tx = 0, double ty = 0, double tz = 0);
  void step_system(const World& world, Sys& sys);
  std::int32_t damage_smoke(const std::string& type_name, double x, double y, double z, Owner owner);
  void observe_damage(const World& world, const BuildingAssets& assets);
  void observe_units(const World& world);
  // Brings the layer up to the World's step count, at most 8 steps a call.
  void advance(const World& world, const BuildingAssets& assets);

  // Debris.
  VoxelDef* voxel_def(const std::string& name);
  void spawn_debris(const std::string& type_name, double x, double y, double z, bool in_water);
  void step_debris();
  void step_voxel_debris();

  // Projectile art.
  std::string weapon_of(const std::string& type_name, int slot) const;
  const ProjArt& proj_art(const std::string& weapon);
  void observe_projectiles(const World& world, const BuildingAssets& assets);
  void age_trails();
  // Draws the projectile at its screen point (x, air_y) with its ground row ground_y; false
  // when the caller should draw it its own way.
  virtual bool draw_projectile(SDL_Renderer* r, TextureCache& cache, const World& world,
                       const Projectile& p, int x, int ground_y, int air_y, int w, int h);

  // The screen point of (x, y, z) in leptons, z up from level 0.
  static void to_screen(const Camera& cam, double x, double y, double z, int& sx, int& sy);
  SDL_Point to_screen(const Camera& cam, double x, double y, double z) const {
    SDL_Point p;
    to_screen(cam, x, y, z, p.x, p.y);
    return p;
  }
  // Draws the line trails, railgun lasers, particles and debris.
  virtual void draw(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h);

  // The ground height in leptons of a point in leptons: its cell's level x 104, 0 off the map.
  double ground_at(double x, double y) const;
  // One draw of the layer's generator: below n (n at least 1).
  std::uint32_t draw_below(std::uint32_t n);
  std::uint32_t next_rng();

  PresFx* fx = nullptr;  // the animation layer the effects draw through
  const qv7assets::Ini* rules_ = nullptr;
  qv7assets::Ini expand_rules_;
  qv7assets::Vpl vpl_;
  bool vpl_loaded_ = false;
  double gravity_ = 6;
  double condition_yellow_ = 0.5, condition_red_ = 0.25;
  std::string wake_;
  std::string ore_twinkle_;
  std::int32_t ore_twinkle_chance_ = 30;
  std::vector<std::string> metallic_debris_;
  std::vector<std::string> splash_list_;
  // Effects started since the match began, for the counts a play script reads: wakes (of ships,
  // water crossers, sinking hulls and vehicles dying in water), rocket take-off and trail puffs,
  // and water splashes (of shots and of vehicles dying in water).
  std::int64_t wakes_started_ = 0;
  std::int64_t rocket_puffs_ = 0;
  std::int64_t splashes_started_ = 0;
  std::map<std::string, std::string, std::less<>> image_units_;
  const World* world = nullptr;  // the World being observed
  const qv7assets::Palette* unit_palette_ = nullptr;
  const std::vector<BuildingTypeDef>* building_types_ = nullptr;  // of the bound assets
  std::int32_t tick_ = 0;
  std::int64_t last_world_frame_ = -1;
  std::uint32_t rng_ = 0x3FA7C0DE;
  std::map<std::string, std::unique_ptr<FxPsType>, std::less<>> ps_types_;
  std::map<std::string, std::unique_ptr<FxPtType>, std::less<>> pt_types_;
  std::map<std::string, std::unique_ptr<VoxelDef>, std::less<>> voxel_defs_;
  std::map<std::string, ProjArt, std::less<>> proj_arts_;
  std::map<std::string, ProjDraw, std::less<>> proj_draws_;
  std::string v3_image_, dmisl_image_;
  std::vector<Sys> systems_;
  std::int32_t next_sys_id_ = 0;
  std::set<std::uint64_t> launched_rockets_;
  std::vector<std::int32_t> unit_damage_, building_damage_, unit_smoke_, building_smoke_;
  // Set after a load: the next damage pass counts the units it has not seen yet as undamaged,
  // so that those already damaged in the loaded World start their smoke. The pass clears it.
  bool damage_resync_ = false;
  std::vector<Debris> debris_;
  std::vector<VoxelDebris> voxel_debris_;
  std::map<std::int64_t, LineTrail> line_trails_;
  std::int64_t next_trail_key_ = 0;
  // Ore sparkles.
  std::vector<PresTwinkle> twinkles;
  bool ore_twinkles_set_ = false;
  const FxAnimType* twinkle_type = nullptr;
  std::int32_t ore_twinkle_delay_min_ = 120, ore_twinkle_delay_max_ = 300;
  std::vector<PresGroundAnim> ground_anims;

 private:
  Part new_part(const FxPtType& p, double x, double y, double z);
  bool unit_in_play(const Unit& u) const;
  void owner_point(const Owner& o, double& x, double& y, double& z) const;
  void building_centre(const Building& b, double& x, double& y, double& z) const;
  void stop_smoke(std::int32_t& id);
  void ore_twinkle_setup(const World& world);
  void ore_twinkle_step();
  void throw_voxel(VoxelDef& v, double x, double y, double z);
  std::string projectile_weapon(const World& world, const Projectile& p) const;
  std::string projectile_image(const std::string& weapon) const;
  void draw_particles(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h);
  void draw_debris(SDL_Renderer* r, TextureCache& cache, const Camera& cam, int w, int h);
};

// The 2 by 2 dots of a dotted line from (x0, y0) to (x1, y1): one per step of its longer side.
void fx_dotted_rects(int x0, int y0, int x1, int y1, std::vector<SDL_Rect>& out);

// The key a projectile's line trail is kept under.
std::int64_t fx_trail_key(std::int32_t shooter_unit, std::int32_t shooter_building, std::int32_t id);

}  // namespace qv7engine

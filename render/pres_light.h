#pragma once
// The lighting of a map: the ambient level and colour of its [Lighting] section, brighter or
// darker ground by height (baked into sixteen level palettes the terrain is drawn with), and
// coloured pools of light around lit structures, multiplied over the finished world view by a
// per-cell light map. The scene owns one per match and publishes it in g_light. Main thread.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "assets/pal.h"
#include "engine/world/iso_project.h"

namespace qv7engine {

class PresLight {
 public:
  // One light source; positions in leptons, the rest in thousandths.
  struct Src {
    double x = 0, y = 0;
    std::int32_t visibility = 0;
    std::int32_t intensity = 0, red = 0, green = 0, blue = 0;
  };
  // A cell whose light differs from the ambient light.
  struct LitCell {
    std::int32_t x = 0, y = 0, level = 0;
    std::array<std::uint8_t, 3> mod{};
    std::array<std::uint8_t, 3> add{};
  };
  // One map cell to draw: how far it lies above its lowest neighbour, and its lit cell or -1.
  struct PCell {
    std::int32_t x = 0, y = 0, level = 0, drop = 0, lit = -1;
  };

  PresLight() = default;
  PresLight(const PresLight&) = delete;
  PresLight& operator=(const PresLight&) = delete;
  virtual ~PresLight();

  // Reads [Lighting] and builds the level palettes from the theater palette.
  void load(const qv7assets::Ini& map_ini, const qv7assets::Palette& theater);
  // The light of a cell whose sources add the given deltas (thousandths); all zero is the
  // ambient light. `add` may be null.
  void cell_colour(double d_intensity, double d_red, double d_green, double d_blue,
                   std::uint8_t mod[3], std::uint8_t add[3]) const;
  // Brightness of height level `level` relative to level 0.
  virtual double object_rel(int level) const;
  // Lights the finished world view through the light map.
  virtual void pass(SDL_Renderer* r, int w, int h, const Camera& cam);
  // Lights the view with the ambient light alone.
  void pass(SDL_Renderer* r, int w, int h) const;
  // The lit cells of the current sources on `map`; the drawing order follows.
  void rebuild(const qv7assets::MapFile& map);
  void build_order(const qv7assets::MapFile& map);
  // Takes a new source list; true when it differs from the last one (the lit cells are then
  // cleared and must be rebuilt).
  bool set_sources(std::vector<Src> srcs);

  // The intensity of height level j in thousandths.
  double level_intensity(int j) const;

  bool active_ = false;
  double ambient_ = 1, red_ = 1, green_ = 1, blue_ = 1;
  double ground_ = 0, level_ = 0;
  double tint_r_ = 1000, tint_g_ = 1000, tint_b_ = 1000;
  double scale_ = 1;
  std::vector<qv7assets::Palette> level_palettes_;
  std::vector<Src> srcs_;
  std::vector<LitCell> lit_;
  std::vector<PCell> cells_;
  std::uint64_t src_hash_ = 0;
  SDL_Texture* mod_tex_ = nullptr;
  SDL_Texture* add_tex_ = nullptr;
  std::int32_t revision_ = 0;
  std::int32_t drawn_revision_ = -1;
  std::int32_t drawn_cam_x_ = 0, drawn_cam_y_ = 0;
  std::int32_t reuse_count_ = 0;
  std::array<std::uint8_t, 6> drawn_ambient_{};
  bool add_pass_ = false;
  // Where each light map differs from the ambient light on the screen: the boxes of the lit
  // cells whose colour in that map is not the ambient one.
  SDL_Rect mod_box_{0, 0, 0, 0}, add_box_{0, 0, 0, 0};
  SDL_Renderer* tex_renderer_ = nullptr;
  std::int32_t tex_w_ = 0, tex_h_ = 0;

 private:
  void release_targets();
  void draw_map(SDL_Renderer* r, SDL_Texture* target, const Camera& cam, int w, int h, bool over,
                const std::uint8_t ambient[3]);
  SDL_Rect lit_screen_box(const Camera& cam, int w, int h, bool over, const std::uint8_t ambient[3]) const;
};

// Null when no light model runs.
extern PresLight* g_light;

}  // namespace qv7engine

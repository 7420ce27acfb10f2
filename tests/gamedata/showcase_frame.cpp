/*
 * Assembles what the world painter needs for one frame and publishes it through process-wide
 * globals. The constructor clears old drawing state, switches the install directory, loads the
 * tables, and only then builds the World, fills it with the scene and publishes. The globals and
 * the fx layer point at members, so the object has to outlive drawing that uses them. render
 * reuses the loaded tables and works out the camera anew for the size it is given.
 */
#include "tests/gamedata/showcase_frame.h"

#include "app/paths.h"
#include "assets/art.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/theater_name.h"
#include "game/assets/game_data_access.h"
#include "game/assets/unit_assets.h"
#include "game/paint/ore_pass.h"
#include "game/paint/vehicle_draw.h"
#include "game/paint/vehicle_facing_cache.h"
#include "game/paint/world_painter.h"
#include "render/house_draw.h"
#include "render/iso_renderer.h"
#include "render/local_house.h"
#include "render/pip_art.h"
#include "render/terrain_index.h"
#include "tests/gamedata/fx_building_lookup.h"
#include "tests/gamedata/showcase_scene.h"
#include "tests/gamedata/unit_painter_fixture.h"

namespace qv7gamedata {

namespace {

// Three seconds into the match: the animations the painter times stand past their first frame.
constexpr std::int64_t kShowcaseTick = 45;

// Everything a match, a test or an earlier frame may have left in the drawing state.
void forget_drawing_state() {
  using namespace qv7engine;
  // Runs at both ends of a frame's life: before loading, so that earlier caches do not leak into
  // the picture, and at destruction, while the members still exist.
  clear_painter_state();
  set_color_world(nullptr);
  g_pres_assets = nullptr;
  g_p5_art = nullptr;
  pips_reset();
  reset_vxl_frame_sprites();
  reset_vehicle_draw_caches();
  reset_unit_shp_expansion();
  reset_map_index();
  reset_terrain_caches();
  reset_art_chain();
  reset_asset_fs();
}

}  // namespace

// The old install directory is read in the initialiser list, before the body replaces it, because
// the destructor has to put it back.
ShowcaseFrame::ShowcaseFrame(const std::string& folder) : saved_dir_(qv7engine::env_install_dir()) {
  using namespace qv7engine;
  // Has to come before g_art_chain is set below, since it also resets the art chain.
  forget_drawing_state();
  set_install_dir(folder);
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder + kBaseMainArchive);
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(folder + "language.mix");
  assets_ = std::make_unique<Assets>(
      load_assets(folder, main, {kDefaultMapArchive, kDefaultMapId, ""}));
  g_art_chain = assets_->chain;
  rules_ini_ = load_ini_from_qv7md(folder, kBundleRulesName);
  art_ini_ = load_ini_from_qv7md(folder, "artmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini_);
  fs_ = qv7assets::AssetFS(folder, *art_chain());

  units_ = load_unit_assets(folder, main);
  // A match loads the sprites of its rosters' infantry; these are the scene's.
  const qv7assets::MixFile sprites = main.open_nested(kUnitSpriteArchive);
  const qv7assets::Art art = qv7assets::Art::load(art_ini_);
  for (const std::string& type : showcase_infantry_types()) {
    // The lookup spares a second load of a sprite that load_unit_assets already brought in; that
    // entry is kept.
    if (!units_.shps.count(type)) units_.shps.emplace(type, load_unit_shp(sprites, type));
    if (!units_.anims.count(type)) units_.anims.emplace(type, anim_from_art(art, type));
  }
  for (const std::string& type : showcase_vehicle_types())
    vehicles_.push_back(load_vehicle_assets(folder, main, units_.pal, type));
  buildings_ = load_building_assets(main, language, rules, art);
  ore_ = load_ore_art(main);
  p5_ = load_p5_art(folder, main);
  pips_load(main);

  // The fx layer gets addresses of members, not of the constructor's locals, so they stay valid
  // after it returns.
  fx_.rules_ = &rules_ini_;
  fx_.art_ = &art_ini_;
  fx_.fs_ = &fs_;
  fx_.palette_ = &buildings_.unit_palette;
  use_building_lookup(fx_, fs_, art_chain()->letter);

  world_ = std::make_unique<World>(assets_->map);
  input_ = populate_showcase(*world_, buildings_, rules);
  // Comes last, so the globals point at a World that already holds the scene.
  publish();
}

ShowcaseFrame::~ShowcaseFrame() {
  forget_drawing_state();
  qv7engine::set_install_dir(saved_dir_);
}

void ShowcaseFrame::publish() {
  using namespace qv7engine;
  g_local_house = 0;
  g_state_world = world_.get();
  g_fx = &fx_;
  g_p5_art = &p5_;
  g_walk_rules = &rules_ini_;
  g_pres_tick = kShowcaseTick;
}

// Adding 30 and 15, half of a 60 by 30 tile, moves from the tile's corner to its middle. If the
// cell projects to (100, 900), its middle is (130, 915), and a 1280 by 720 canvas gives 640 - 130
// = 510 and 360 - 915 = -555. The cell's level enters the projection, so a raised bridge is still
// centred.
qv7engine::Camera ShowcaseFrame::camera(int w, int h) const {
  const int level = world_->cell_level(kShowcaseCentre.x, kShowcaseCentre.y);
  const qv7engine::ScreenPos p =
      qv7engine::cell_to_screen(kShowcaseCentre.x, kShowcaseCentre.y, level, 60, 30, 15);
  return {w / 2 - (p.first + 30), h / 2 - (p.second + 15)};
}

void ShowcaseFrame::render(SDL_Renderer* r, qv7engine::TextureCache& cache, int w, int h) {
  qv7engine::render_world(r, cache, *assets_, units_, *world_, camera(w, h), w, h, &input_,
                          &vehicles_, &buildings_, &ore_);
}

}  // namespace qv7gamedata

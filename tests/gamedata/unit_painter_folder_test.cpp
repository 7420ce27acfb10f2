// Units of the synthetic game folder drawn by the unit painter on a software canvas: each
// picture is compared pixel for pixel with one the painter's callee draws by itself, so that
// the painter's choice of art, place and tint shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "engine/world/unit.h"
#include "game/paint/unit_painter.h"
#include "render/obj_sprites.h"
#include "render/pres_map.h"
#include "tests/app/soft_canvas.h"
#include "tests/gamedata/unit_painter_fixture.h"
#include "tests/gamedata/vehicle_draw_fixture.h"
#include "tests/render/sprite_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace unit_painter_folder_test {

using namespace qv7engine;
using qv7gamedata::differing;
using qv7gamedata::drawn;
using qv7gamedata::kDrawCam;
using qv7gamedata::kDrawH;
using qv7gamedata::kDrawW;
using qv7test::Rgb;
using qv7test::SoftCanvas;

// A dressing with one tree sprite, that records what it is asked to draw.
class TreeDressing : public PresMap {
 public:
  // Records the name before testing it, so failed requests are counted too. Names other than
  // TREE01 get null, which the test of an object without art relies on.
  std::shared_ptr<const qv7assets::ShpFile> art_shp(const std::string& name) override {
    asked.push_back(name);
    if (name != "TREE01") return nullptr;
    return std::make_shared<const qv7assets::ShpFile>(
        qv7rendertest::solid_sprite(4, 4, {{0, 0, 4, 4, 1}}));
  }
  // Keeps a copy of the object and leaves the renderer alone, so a canvas stays empty when only
  // the dressing was asked to draw.
  void draw(SDL_Renderer*, TextureCache&, const World&, const Obj& obj, const Camera&, int,
            int) override {
    drawn.push_back(obj);
  }
  std::vector<std::string> asked;
  std::vector<Obj> drawn;
};

// Holds two canvases of equal size: the painter draws on canvas_, the direct call on ref_, and a
// test passes when no pixel differs. Both must therefore start from the same background. Each has
// its own texture cache, because a cache is bound to the renderer it was made with.
class UnitPainterFolder : public qv7gamedata::VehicleFolderSuite {
 protected:
  // The global state is cleared first and g_state_world set last, since clearing sets that pointer
  // to null.
  UnitPainterFolder()
      : canvas_(kDrawW, kDrawH),
        ref_(kDrawW, kDrawH),
        cache_(canvas_.renderer()),
        ref_cache_(ref_.renderer()) {
    qv7gamedata::clear_painter_state();
    const qv7assets::MixFile main =
        qv7assets::MixFile::open_path(dir_->path() + kBaseMainArchive);
    qv7fixtures::capture_log();
    units_ = load_unit_assets(dir_->path(), main);
    qv7fixtures::captured_log();
    // This becomes unit 0, the index that every paint call draws. It belongs to house 0, which is
    // also the local house after the clearing.
    world_.add_unit(2, 2, "E1", 0);
    Unit& u = unit();
    u.pos_x = u.pos_y = 2;
    g_state_world = &world_;
  }
  // The environment variable and the globals outlive the fixture, and some globals still point at
  // locals of the finished test body. Both are reset so that the next test does not meet them.
  ~UnitPainterFolder() override {
    unsetenv("QV7_PRES_MIRAGE");
    qv7gamedata::clear_painter_state();
  }

  Unit& unit() { return world_.units_[0]; }
  // Without a list the painter gets no ready vehicle art, which the on-demand tests need. units_
  // is passed by pointer, so sprites fetched while painting end up in the fixture.
  UnitPainter painter(const std::vector<VehicleAssets>* vehicles = nullptr) {
    return UnitPainter{&world_, canvas_.renderer(), &cache_, kDrawCam, kDrawW,
                       kDrawH,  vehicles,           &units_};
  }
  // Makes a new painter for each call, so whatever survives between two paints lives in the
  // globals, the caches, the dressing or units_.
  void paint(const std::vector<VehicleAssets>* vehicles = nullptr) {
    painter(vehicles).draw_world_unit(0);
  }
  void paint(const UnitLooks& k, const std::vector<VehicleAssets>* vehicles = nullptr) {
    painter(vehicles).draw_world_unit(0, k);
  }
  // The reference: the sprite of `image` drawn by draw_unit for `u` under `tint`.
  void ref_unit(const Unit& u, const std::string& image, const ObjTint* tint = nullptr) {
    // The tint is process-wide, so it is set for this one draw and removed again; otherwise it
    // would colour the draws that follow.
    set_obj_tint(tint);
    draw_unit(ref_.renderer(), ref_cache_, u, units_.shps.at(image), units_.pal, kDrawCam, kDrawW,
              kDrawH);
    set_obj_tint(nullptr);
  }
  void ref_vehicle(const Unit& u, const VehicleAssets& va) {
    draw_vehicle_unit(ref_.renderer(), ref_cache_, u, va, kDrawCam, kDrawW, kDrawH);
  }

  // The canvases are declared before the caches: members are built in this order and destroyed in
  // reverse, so a renderer exists for the whole life of its cache.
  SoftCanvas canvas_, ref_;
  TextureCache cache_, ref_cache_;
  UnitAssets units_;
};

TEST_F(UnitPainterFolder, InfantryIsDrawnWithItsSprite) {
  paint();
  ref_unit(unit(), "E1");
  // Two empty canvases would also be equal, so the picture must first be shown to hold something.
  EXPECT_GT(drawn(canvas_), 20);
  EXPECT_EQ(differing(canvas_, ref_), 0);
  EXPECT_EQ(obj_tint(), nullptr);
}

TEST_F(UnitPainterFolder, VoxelVehicleIsDrawnByTheVehiclePainter) {
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(load("HTNK"));
  // Added before the reference to unit 0 is taken, because a growing unit list may move its
  // elements.
  world_.add_unit(5, 5, "E1", 0);  // another unit, not drawn
  Unit& u = unit();
  u.type_name = "HTNK";
  u.vehicle = true;
  u.body_facing = 16384;
  paint(&vehicles);
  // Clearing the state left this at -1, so 0 shows that the painter set it to the unit it drew.
  EXPECT_EQ(g_draw_unit_idx, 0);
  ref_vehicle(u, vehicles[0]);
  EXPECT_GT(drawn(canvas_), 50);
  EXPECT_EQ(differing(canvas_, ref_), 0);
}

TEST_F(UnitPainterFolder, UnloadingHarvesterShowsItsUnloadingArt) {
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(load("HTNK"));
  const VehicleAssets unloading = load("MTNK");
  // The map keeps a plain pointer, so `unloading` must live through both paints.
  g_unloading_class.emplace("HTNK", &unloading);
  Unit& u = unit();
  u.type_name = "HTNK";
  u.vehicle = true;
  u.harvester = true;
  u.harvest_state = 6;
  paint(&vehicles);
  ref_vehicle(u, unloading);
  EXPECT_EQ(differing(canvas_, ref_), 0);
  ref_.clear(0, 0, 0);
  ref_vehicle(u, vehicles[0]);
  EXPECT_GT(differing(canvas_, ref_), 0);  // the two models differ

  // In any other state the harvester shows its own art.
  canvas_.clear(0, 0, 0);
  // ref_ is not cleared here: it still holds the harvester's own model from the check above, which
  // is now the expected picture.
  u.harvest_state = 5;
  paint(&vehicles);
  EXPECT_EQ(differing(canvas_, ref_), 0);
}

TEST_F(UnitPainterFolder, HighDeckLiftsTheUnitFourLevels) {
  // With these tables armed the unit's own on_deck mark decides whether it is on the deck; without
  // them the World's deck cells would be asked.
  world_.arm_land_speed(std::vector<std::uint8_t>(64, 1), std::vector<std::uint8_t>(64, 0), {});
  TreeDressing dressing;
  dressing.deck_layers_ = true;
  // A deck cell is keyed x + 1000 * y, so cell (2, 2) is 2002.
  dressing.deck_cells.insert(2 + 1000 * 2);
  g_map_dressing = &dressing;
  unit().on_deck = 1;
  paint();
  // The lift goes into a copy, so the world's unit keeps its height for the lower picture drawn
  // below.
  Unit up = unit();
  up.height += 4;
  ref_unit(up, "E1");
  EXPECT_EQ(differing(canvas_, ref_), 0);
  // 60 pixels above the same unit off the deck.
  SoftCanvas low(kDrawW, kDrawH);
  TextureCache low_cache(low.renderer());
  draw_unit(low.renderer(), low_cache, unit(), units_.shps.at("E1"), units_.pal, kDrawCam, kDrawW,
            kDrawH);
  int same_shifted = 0, lit = 0;
  // Starts at 60 so that y - 60 stays on the canvas. A pixel lit at y = 100 in the low picture
  // must have its equal at y = 40; black pixels count as background and are skipped.
  for (int y = 60; y < kDrawH; ++y)
    for (int x = 0; x < kDrawW; ++x) {
      if (low.at(x, y) == Rgb{0, 0, 0}) continue;
      ++lit;
      same_shifted += canvas_.at(x, y - 60) == low.at(x, y);
    }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(same_shifted, lit);
}

TEST_F(UnitPainterFolder, CloakedUnitIsHalfTransparentWithADressing) {
  // Half transparency mixes in the background, so both canvases need the same colour before
  // drawing.
  canvas_.clear(40, 80, 120);
  ref_.clear(40, 80, 120);
  UnitLooks k;
  k.cloaked = true;
  TreeDressing dressing;
  // A cloak turns into transparency only while a dressing is set; without one the unit would be
  // drawn opaque.
  g_map_dressing = &dressing;
  paint(k);
  ObjTint half;
  half.alpha = 128;
  ref_unit(unit(), "E1", &half);
  EXPECT_EQ(differing(canvas_, ref_), 0);
  // and not the opaque picture
  ref_.clear(40, 80, 120);
  ref_unit(unit(), "E1");
  EXPECT_GT(differing(canvas_, ref_), 20);
  EXPECT_EQ(obj_tint(), nullptr);
}

TEST_F(UnitPainterFolder, FlashingUnitIsDrawnWhite) {
  // The flash is lit while bit 2 of the frames left is set: 2 left is lit, whereas 1 left would be
  // drawn plain.
  g_flash_units[0] = painter_frame(world_) + 2;
  paint();
  ObjTint white{255, 255, 255, 255, 255, 255, 255};
  ref_unit(unit(), "E1", &white);
  EXPECT_EQ(differing(canvas_, ref_), 0);
  EXPECT_EQ(obj_tint(), nullptr);
  // The colours are added once more over the plain picture: brighter wherever the body is.
  SoftCanvas plain(kDrawW, kDrawH);
  TextureCache plain_cache(plain.renderer());
  draw_unit(plain.renderer(), plain_cache, unit(), units_.shps.at("E1"), units_.pal, kDrawCam,
            kDrawW, kDrawH);
  int brighter = 0, darker = 0;
  for (int y = 0; y < kDrawH; ++y)
    for (int x = 0; x < kDrawW; ++x) {
      const Rgb a = canvas_.at(x, y), b = plain.at(x, y);
      // A pixel is darker if any one channel drops, but brighter only by the sum of its channels.
      // Adding stops at 255, so a pixel that was already white counts as neither.
      darker += a.r < b.r || a.g < b.g || a.b < b.b;
      brighter += a.r + a.g + a.b > b.r + b.g + b.b;
    }
  EXPECT_EQ(darker, 0);
  EXPECT_GT(brighter, 20);
}

TEST_F(UnitPainterFolder, DisguisedUnitShowsItsDisguise) {
  Unit& u = unit();
  u.disguised = true;
  u.disguise_name = "E2";
  u.disguise_house = 1;
  paint();
  ref_unit(u, "E2");
  EXPECT_EQ(differing(canvas_, ref_), 0);
  // A wrong house colour would not show in the comparison above, since both pictures come from the
  // same draw_unit and the same unit. The cache key does show it: it must carry the colour of the
  // disguise's house, 1, and not of the unit's house, 0.
  bool e2_key = false;
  // The frame drawn is not known here, so all are tried until one key is found.
  for (int f = 0; f < units_.shps.at("E2").frame_count() && !e2_key; ++f)
    e2_key = cache_.peek("unit:E2:" + std::to_string(f) + ":c" +
                         std::to_string(house_draw_key(1))) != nullptr;
  EXPECT_TRUE(e2_key);
}

TEST_F(UnitPainterFolder, EnemyMirageIsDrawnAsTheObjectOfTheEnvironment) {
  TreeDressing dressing;
  g_map_dressing = &dressing;
  Unit& u = unit();
  // A house other than the local one is needed, because a unit's own house sees through the
  // mirage.
  u.house = 1;
  u.height = 0;
  u.disguised = true;
  u.disguise_name = "E2";
  UnitLooks k;
  k.mirage_from_env = true;
  // Given in lower case on purpose: the object's key and the requested art name below are both
  // upper case.
  setenv("QV7_PRES_MIRAGE", "tree01", 1);
  paint(k);
  ASSERT_EQ(dressing.drawn.size(), 1u);
  const PresMap::Obj& obj = dressing.drawn[0];
  EXPECT_EQ(obj.x, 2);
  EXPECT_EQ(obj.y, 2);
  EXPECT_EQ(obj.key, "terr:TREE01");
  EXPECT_EQ(obj.w, 1);
  EXPECT_EQ(obj.h, 1);
  EXPECT_EQ(drawn(canvas_), 0);  // the unit itself is not drawn
  EXPECT_EQ(dressing.asked, std::vector<std::string>{"TREE01"});
  paint(k);  // the cache entry is made once
  EXPECT_EQ(dressing.asked.size(), 1u);

  // Unset, it shows its disguise appearance.
  unsetenv("QV7_PRES_MIRAGE");
  // Drops the draws recorded so far, so that the list shows only what the next paint adds.
  dressing.drawn.clear();
  paint(k);
  EXPECT_TRUE(dressing.drawn.empty());
  ref_unit(u, "E2");
  EXPECT_EQ(differing(canvas_, ref_), 0);
}

TEST_F(UnitPainterFolder, MirageObjectWithoutArtDoesNotHideTheUnit) {
  TreeDressing dressing;
  g_map_dressing = &dressing;
  Unit& u = unit();
  u.house = 1;
  u.disguised = true;
  u.disguise_name = "E2";
  UnitLooks k;
  // The name is set directly, so the environment variable plays no part here.
  k.mirage_name = "ROCK09";
  paint(k);
  EXPECT_TRUE(dressing.drawn.empty());
  // A name without art gets a cache entry as well, and the painter falls back to the disguise.
  EXPECT_EQ(dressing.mirage_cache.count("ROCK09"), 1u);
  ref_unit(u, "E2");
  EXPECT_EQ(differing(canvas_, ref_), 0);
}

TEST_F(UnitPainterFolder, HiddenUnitIsNotDrawnAndTheTintIsCleared) {
  UnitLooks k;
  k.anim_hidden = true;
  // A lit flash is pending, so a tint would be due if the unit were drawn; the hidden unit must
  // still leave none behind.
  g_flash_units[0] = painter_frame(world_) + 2;
  paint(k);
  EXPECT_EQ(drawn(canvas_), 0);
  EXPECT_EQ(obj_tint(), nullptr);
}

TEST_F(UnitPainterFolder, VoxelArtIsBuiltOnDemandOncePerImage) {
  TreeDressing dressing;
  g_map_dressing = &dressing;
  // The entry is lower case and carries a trailing comment, and must still match the type HTNK.
  const qv7assets::Ini rules =
      qv7assets::Ini::parse("[VehicleTypes]\n1=htnk ; heavy\n[AircraftTypes]\n1=ORCA\n");
  g_walk_rules = &rules;
  Unit& u = unit();
  u.type_name = "HTNK";
  u.tgt.tgt_type.name = "HTNK";
  u.vehicle = true;
  qv7fixtures::capture_log();
  // No vehicle list is passed, so the model can only come from the on-demand build.
  paint();
  std::string log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("[render] on-demand voxel HTNK image=HTNK ok\n"), std::string::npos) << log;
  // Built from the unit palette of the infantry art.
  qv7fixtures::capture_log();
  // Built with the same palette as the painter's model, since another palette would change the
  // pixels. The capture around it keeps the loader's lines out of the checks.
  const VehicleAssets htnk = load_vehicle_assets(
      dir_->path(), qv7assets::MixFile::open_path(dir_->path() + kBaseMainArchive), units_.pal,
      "HTNK");
  qv7fixtures::captured_log();
  ref_vehicle(u, htnk);
  EXPECT_GT(drawn(canvas_), 50);
  EXPECT_EQ(differing(canvas_, ref_), 0);

  qv7fixtures::capture_log();
  paint();
  log = qv7fixtures::captured_log();
  // No second build is reported, so the model made by the first paint was reused.
  EXPECT_EQ(log.find("on-demand"), std::string::npos) << log;
}

TEST_F(UnitPainterFolder, OnDemandArtNeedsAListedVehicleTypeAndADressing) {
  const qv7assets::Ini rules = qv7assets::Ini::parse("[VehicleTypes]\n1=MTNK\n");
  g_walk_rules = &rules;
  Unit& u = unit();
  u.type_name = "HTNK";
  u.tgt.tgt_type.name = "HTNK";
  qv7fixtures::capture_log();
  paint();  // no dressing
  std::string log = qv7fixtures::captured_log();
  // Without a vehicle model the painter goes on to the sprites, finds none under this image and
  // skips the unit.
  EXPECT_NE(log.find("[render] no SHP loaded for image=HTNK (unit 0); skipping\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("on-demand"), std::string::npos) << log;

  TreeDressing dressing;
  g_map_dressing = &dressing;
  qv7fixtures::capture_log();
  paint();  // a dressing, but HTNK is not listed
  log = qv7fixtures::captured_log();
  EXPECT_EQ(log.find("on-demand"), std::string::npos) << log;
  // The canvas was not cleared in between, so this covers both paints.
  EXPECT_EQ(drawn(canvas_), 0);
}

TEST_F(UnitPainterFolder, UnloadableOnDemandArtIsTriedOnce) {
  TreeDressing dressing;
  g_map_dressing = &dressing;
  // The type is listed, so the attempt gets past that check and fails only when its files are
  // loaded.
  const qv7assets::Ini rules = qv7assets::Ini::parse("[VehicleTypes]\n1=NOSUCH\n");
  g_walk_rules = &rules;
  Unit& u = unit();
  u.type_name = "NOSUCH";
  u.tgt.tgt_type.name = "NOSUCH";
  qv7fixtures::capture_log();
  paint();
  paint();
  const std::string log = qv7fixtures::captured_log();
  const std::string line = "[render] on-demand voxel NOSUCH image=NOSUCH unavailable\n";
  // Must stop the test on failure: npos + 1 wraps to 0, and the search below would then start from
  // the beginning.
  ASSERT_NE(log.find(line), std::string::npos) << log;
  // Searches from one character past the first hit, so npos means that two paints logged the
  // failure once.
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
  // The missing sprite is reported on every frame.
  const std::string miss = "[render] no SHP loaded for image=NOSUCH (unit 0); skipping\n";
  const auto first = log.find(miss);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.find(miss, first + 1), std::string::npos);
}

TEST_F(UnitPainterFolder, InfantrySpriteIsFetchedOnDemand) {
  // Makes sure the sprite is not among those loaded at the start, or the fetch would prove
  // nothing.
  ASSERT_EQ(units_.shps.count("SPY"), 0u);
  unit().type_name = "SPY";
  qv7fixtures::capture_log();
  paint();  // without a dressing nothing is fetched
  std::string log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("no SHP loaded for image=SPY"), std::string::npos);
  EXPECT_EQ(units_.shps.count("SPY"), 0u);

  TreeDressing dressing;
  g_map_dressing = &dressing;
  qv7fixtures::capture_log();
  paint();
  log = qv7fixtures::captured_log();
  // The fetched sprite is stored in the fixture's own table, and ref_unit looks it up there with
  // at(), which throws for a missing key.
  ASSERT_EQ(units_.shps.count("SPY"), 1u) << log;
  ref_unit(unit(), "SPY");
  EXPECT_GT(drawn(canvas_), 10);
  EXPECT_EQ(differing(canvas_, ref_), 0);
}

TEST_F(UnitPainterFolder, SpriteVehicleFramesGoThroughDrawUnit) {
  const int n = units_.shps.at("E1").frame_count();
  // Eight facings with one standing frame each, counted from frame 3; the walk has two frames per
  // facing.
  g_shp_vehicles["E1"] = ShpVehicleArt{8, 2, 0, 1, 0, 3, 0};
  world_.add_unit(6, 6, "E1", 0);
  Unit& u = unit();
  u.body_facing = 0xC000;  // direction 7
  paint();
  EXPECT_EQ(g_draw_unit_idx, 0);
  Unit frame = u;
  // The unit stands, so its frame is direction 7 times one frame plus 3, which is 10. The cap is
  // the last body frame, as the second half of the sprite holds shadows.
  frame.anim_frame = std::min(7 + 3, n / 2 - 1);
  ref_unit(frame, "E1");
  EXPECT_EQ(differing(canvas_, ref_), 0);

  // A dying unit is left to the sprite's own animation.
  canvas_.clear(0, 0, 0);
  ref_.clear(0, 0, 0);
  // A clock of 0 already counts as dying, so the expected picture uses the unit itself and no
  // frame set by hand.
  u.death_clock = 0;
  paint();
  ref_unit(u, "E1");
  EXPECT_EQ(differing(canvas_, ref_), 0);
}

}  // namespace unit_painter_folder_test

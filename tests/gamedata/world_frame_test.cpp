// The showcase frame of the synthetic game folder drawn by the world painter on the software
// renderer: the scene itself, the picture against the kept PNG (no pixel may differ), and
// probes that hold for any painter that draws what the scene holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/local_house.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_frame.h"
#include "tests/gamedata/showcase_png.h"
#include "tests/gamedata/showcase_scene.h"
#include "tests/gamedata/terrain.h"

namespace world_frame_test {

using namespace qv7engine;
using qv7gamedata::kShowcaseH;
using qv7gamedata::kShowcaseW;
using qv7gamedata::RgbaImage;
using qv7gamedata::ShowcaseCell;
using qv7gamedata::ShowcaseFrame;
using qv7test::Rgb;

// Lies in the source tree, so an update run overwrites the kept file itself.
const std::string kGolden = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/world_frame.png";

// Each test builds its own frame in SetUp, so a test may change the world or the input without
// disturbing the next one.
class WorldFrame : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7fixtures::SdlLogCapture quiet;
    // What loading the folder logs is captured and dropped, to keep it out of the test's output.
    qv7fixtures::capture_log();
    frame_ = std::make_unique<ShowcaseFrame>(folder());
    qv7fixtures::captured_log();
  }
  void TearDown() override { frame_.reset(); }

  // The frame drawn on a fresh canvas cleared to `ground`.
  RgbaImage draw(Rgb ground = {0, 0, 0}, int w = kShowcaseW, int h = kShowcaseH) {
    // Canvas and cache are new on each call, so nothing carries over from an earlier frame. The
    // cache is declared after the canvas and therefore goes first, while the renderer it was made
    // with still exists.
    qv7test::SoftCanvas canvas(w, h);
    canvas.clear(ground.r, ground.g, ground.b);
    TextureCache cache(canvas.renderer());
    frame_->render(canvas.renderer(), cache, w, h);
    return qv7gamedata::read_frame(canvas.renderer(), w, h);
  }
  // The top-left corner of a cell's 60 by 30 box on the canvas.
  ScreenPos cell_box(ShowcaseCell c) const {
    // Takes the cell's ground level into account and uses the camera of the default size, so the
    // result fits only frames drawn at kShowcaseW by kShowcaseH.
    const ScreenPos p = cell_to_screen(c.x, c.y, frame_->world().cell_level(c.x, c.y), 60, 30, 15);
    const Camera cam = frame_->camera(kShowcaseW, kShowcaseH);
    return {p.first + cam.x, p.second + cam.y};
  }
  // The cell must hold a building, since the index is used without a check.
  const Building& building_at(ShowcaseCell c) const {
    return frame_->world().buildings()[size_t(frame_->world().building_at_cell(c.x, c.y))];
  }
  int building_index(ShowcaseCell c) const { return frame_->world().building_at_cell(c.x, c.y); }

  std::unique_ptr<ShowcaseFrame> frame_;
};

// Pixels lie row by row with four bytes each, and the alpha is dropped. In an image 7 wide, (4, 2)
// starts at byte (2 * 7 + 4) * 4 = 72. The position must lie inside the image.
Rgb pixel(const RgbaImage& img, int x, int y) {
  const size_t i = (size_t(y) * size_t(img.w) + size_t(x)) * 4;
  return {img.px[i], img.px[i + 1], img.px[i + 2]};
}

// Counts pixels, not channels: one that differs in red and blue adds 1. The loop runs over the
// first image, so the second must be at least as large; callers pass frames of equal size.
int differing(const RgbaImage& a, const RgbaImage& b) {
  int n = 0;
  for (size_t i = 0; i < a.px.size(); i += 4)
    n += a.px[i] != b.px[i] || a.px[i + 1] != b.px[i + 1] || a.px[i + 2] != b.px[i + 2] ||
         a.px[i + 3] != b.px[i + 3];
  return n;
}

// Far above the view's top left corner.
void move_off_view(World& w, int building) {
  // Needs a valid index. Only the position changes, so the building keeps its place in the list
  // and the other indices still hold.
  Building& b = w.buildings_[size_t(building)];
  b.cell_x = 20;
  b.cell_y = 50;
}

// ---- Frames and their files --------------------------------------------------------------

TEST(ShowcasePng, AFrameComesBackFromItsFileAsItWasDrawn) {
  qv7test::SoftCanvas canvas(7, 5);
  canvas.clear(10, 20, 30);
  SDL_SetRenderDrawColor(canvas.renderer(), 250, 5, 1, 255);
  // Covers x 2 to 4 and y 1 to 2, so (4, 2) below is its last pixel and (5, 2) the first one
  // outside. Unequal canvas sides would expose a swap of width and height.
  const SDL_Rect box{2, 1, 3, 2};
  SDL_RenderFillRect(canvas.renderer(), &box);
  const RgbaImage img = qv7gamedata::read_frame(canvas.renderer(), 7, 5);
  ASSERT_EQ(img.px.size(), 7u * 5u * 4u);
  EXPECT_EQ(pixel(img, 0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(pixel(img, 4, 2), (Rgb{250, 5, 1}));
  EXPECT_EQ(pixel(img, 5, 2), (Rgb{10, 20, 30}));
  EXPECT_EQ(img.px[3], 255);
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_png(dir.path() + "f.png", img);
  EXPECT_EQ(qv7gamedata::read_png(dir.path() + "f.png"), img);
  // A missing file reads as an image of width 0, which MatchesTheKeptPicture uses to tell that
  // there is no kept picture.
  EXPECT_EQ(qv7gamedata::read_png(dir.path() + "missing.png").w, 0);
}

// ---- The scene ---------------------------------------------------------------------------

TEST_F(WorldFrame, EveryTableOfTheSceneLoaded) {
  for (const VehicleAssets& v : frame_->vehicles()) EXPECT_TRUE(v.ok);
  for (const std::string& type : qv7gamedata::showcase_infantry_types())
    EXPECT_GT(frame_->units().shps.count(type), 0u) << type;
  // The type number indexes both the art table and kRoster, so the two must keep the same order.
  for (const Building& b : frame_->world().buildings())
    EXPECT_TRUE(frame_->buildings().art[size_t(b.type)].has_main) << kRoster[size_t(b.type)];
  EXPECT_TRUE(frame_->ore().any_ok);
}

TEST_F(WorldFrame, EachWayOfMovingIsInTheScene) {
  const World& w = frame_->world();
  std::set<std::string> airborne, afloat, on_ore;
  bool infantry = false, wheeled = false, hover = false;
  for (const Unit& u : w.units()) {
    const qv7assets::MapCell* c = w.map_->at(u.cell_x, u.cell_y);
    // Stops here because the tile is read through the pointer below.
    ASSERT_NE(c, nullptr) << u.type_name;
    if (u.flier && u.altitude > 0) airborne.insert(u.type_name);
    if (u.naval && c->tile == qv7gamedata::kTileWater) afloat.insert(u.type_name);
    if (u.harvester && w.ore_.has_ore(u.cell_x, u.cell_y)) on_ore.insert(u.type_name);
    infantry = infantry || u.infantry;
    wheeled = wheeled || u.speed_type == 2;
    // The hovercraft is told by its name and its water cell. It must not also count as naval, or
    // it would turn up in `afloat` and break the exact comparison below.
    hover = hover || (u.type_name == "LCRF" && c->tile == qv7gamedata::kTileWater);
  }
  EXPECT_TRUE(infantry);
  EXPECT_TRUE(wheeled);
  EXPECT_TRUE(hover);
  // The sets are compared whole, so a new kind of flier, ship or ore harvester in the scene needs
  // its name added here.
  EXPECT_EQ(airborne, (std::set<std::string>{"JUMPJET", "ORCA", "SCHP"}));
  EXPECT_EQ(afloat, (std::set<std::string>{"DEST", "HYD"}));
  EXPECT_EQ(on_ore, (std::set<std::string>{"CMIN", "HARV"}));
  EXPECT_GE(w.projectiles_.size(), 4u);
  bool gems = false;
  for (int y = 60; y < 75; ++y)
    for (int x = 48; x < 80; ++x) gems = gems || w.ore_.kind_at(x, y) == kOreGems;
  EXPECT_TRUE(gems);
}

TEST_F(WorldFrame, TheViewBelongsToHouseZeroAndEndsAtItsShroud) {
  const World& w = frame_->world();
  // The checks below all ask for house 0, so they say nothing about the view if another house is
  // the local one.
  ASSERT_EQ(g_local_house, 0);
  EXPECT_TRUE(w.shroud_any_);
  EXPECT_TRUE(w.fog_of_war_);
  // True as soon as one cell of the building's footprint passes. A fogged building has an explored
  // cell but none in sight now; a hidden one has not even an explored cell.
  const auto any_cell = [&](const Building& b, const std::function<bool(int, int)>& f) {
    for (int y = b.cell_y; y < b.cell_y + b.height; ++y)
      for (int x = b.cell_x; x < b.cell_x + b.width; ++x)
        if (f(x, y)) return true;
    return false;
  };
  const Building& fogged = building_at(qv7gamedata::kShowcaseFoggedRefinery);
  const Building& hidden = building_at(qv7gamedata::kShowcaseHiddenPower);
  EXPECT_EQ(fogged.house, 1);
  EXPECT_EQ(hidden.house, 1);
  EXPECT_TRUE(any_cell(fogged, [&](int x, int y) { return w.explored_at(0, x, y); }));
  EXPECT_FALSE(any_cell(fogged, [&](int x, int y) { return w.visible_at(0, x, y); }));
  EXPECT_FALSE(any_cell(hidden, [&](int x, int y) { return w.explored_at(0, x, y); }));
  EXPECT_FALSE(w.explored_at(0, qv7gamedata::kShowcaseShrouded.x, qv7gamedata::kShowcaseShrouded.y));
  // Every unit of the other house stands where house 0 sees it, and so does every shot.
  for (const Unit& u : w.units())
    EXPECT_TRUE(u.house != 1 || w.object_visible_at(0, u.cell_x, u.cell_y)) << u.type_name;
  // Shots carry finer coordinates than cells, so they are converted before the lookup.
  for (const Projectile& p : w.projectiles_)
    EXPECT_TRUE(w.object_visible_at(0, lepton_to_cell(p.x), lepton_to_cell(p.y)));
}

TEST_F(WorldFrame, BothBasesAndEveryUnitLieInsideTheView) {
  const World& w = frame_->world();
  // The cell's whole 60 by 30 box has to fit, not just its corner.
  const auto inside = [&](int x, int y) {
    const ScreenPos p = cell_box({x, y});
    return p.first >= 0 && p.second >= 0 && p.first + 60 <= kShowcaseW && p.second + 30 <= kShowcaseH;
  };
  // Indexed by house number, so the scene's buildings may belong only to houses 0 and 1.
  int per_house[2] = {0, 0};
  for (const Building& b : w.buildings()) {
    EXPECT_TRUE(inside(b.cell_x, b.cell_y) &&
                inside(b.cell_x + b.width - 1, b.cell_y + b.height - 1))
        << kRoster[size_t(b.type)];
    ++per_house[b.house];
  }
  EXPECT_GE(per_house[0], 6);
  EXPECT_GE(per_house[1], 6);
  for (const Unit& u : w.units()) EXPECT_TRUE(inside(u.cell_x, u.cell_y)) << u.type_name;
  EXPECT_TRUE(inside(qv7gamedata::kShowcaseShrouded.x, qv7gamedata::kShowcaseShrouded.y));
  size_t selected = 0;
  for (std::uint8_t s : frame_->input().selected) selected += s != 0;
  // One flag per unit, matched by position, so the two lists must have the same length.
  EXPECT_EQ(frame_->input().selected.size(), w.units().size());
  EXPECT_GE(selected, 3u);
}

// ---- The picture -------------------------------------------------------------------------

// With QV7_UPDATE_GOLDEN=1 the frame is written as the kept picture instead of compared with it.
TEST_F(WorldFrame, MatchesTheKeptPicture) {
  const RgbaImage img = draw();
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  // The null test comes first because a std::string cannot be made from a null pointer. Any value
  // other than "1" still compares.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(kGolden).parent_path());
    qv7gamedata::write_png(kGolden, img);
    // Leaves the test here, so a picture just written is reported as skipped and not as a match
    // with itself.
    GTEST_SKIP() << "wrote the kept picture " << kGolden << ": look at it before committing it";
  }
  const RgbaImage golden = qv7gamedata::read_png(kGolden);
  ASSERT_GT(golden.w, 0) << "no kept picture at " << kGolden
                         << ": write it with QV7_UPDATE_GOLDEN=1, look at it, commit it";
  // The sizes are settled before any pixel is compared, because the loop and differing() index the
  // kept picture by the new one's length.
  ASSERT_EQ(golden.w, img.w);
  ASSERT_EQ(golden.h, img.h);
  int first = -1;
  for (size_t i = 0; i < img.px.size() && first < 0; ++i)
    if (img.px[i] != golden.px[i]) first = int(i / 4);
  EXPECT_EQ(differing(img, golden), 0)
      << "first at (" << first % img.w << ", " << first / img.w << "); the tool world_frame_png "
      << "writes the frame as it is drawn now";
}

// ---- Probes that need no kept picture -----------------------------------------------------

TEST_F(WorldFrame, TheSameFrameComesOutTwiceAndTheWorldStaysAsItWas) {
  // A full copy, compared at the end to catch a painter that changes the world while drawing it.
  const World before = frame_->world();
  qv7test::SoftCanvas canvas(kShowcaseW, kShowcaseH);
  TextureCache cache(canvas.renderer());
  frame_->render(canvas.renderer(), cache, kShowcaseW, kShowcaseH);
  const RgbaImage first = qv7gamedata::read_frame(canvas.renderer(), kShowcaseW, kShowcaseH);
  // Wipes the first picture, so that a second pass that draws nothing cannot match it by leaving
  // the old pixels in place.
  canvas.clear(0, 0, 0);
  frame_->render(canvas.renderer(), cache, kShowcaseW, kShowcaseH);  // from the filled cache
  EXPECT_EQ(differing(first, qv7gamedata::read_frame(canvas.renderer(), kShowcaseW, kShowcaseH)), 0);
  EXPECT_EQ(differing(first, draw()), 0);  // and from an empty one
  EXPECT_TRUE(frame_->world() == before);
}

// Holds once the painter draws: with the stub painter the canvas stays as it was cleared.
TEST_F(WorldFrame, TheGroundIsDrawnAndTheUnexploredCornerIsBlack) {
  // The canvas starts in a colour that is not black, so black pixels in the shrouded cell must
  // have been painted.
  const RgbaImage img = draw({1, 2, 3});
  std::set<std::uint32_t> colours;
  // Every third pixel both ways is enough here: a canvas left as cleared gives a single colour,
  // far from the 100 asked for.
  for (int y = 0; y < img.h; y += 3)
    for (int x = 0; x < img.w; x += 3) {
      const Rgb c = pixel(img, x, y);
      colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 100u);
  const ScreenPos p = cell_box(qv7gamedata::kShowcaseShrouded);
  int black = 0;
  // The middle 20 by 10 pixels of the box, 200 in all. They lie well inside the cell's diamond,
  // whose corners leave room in the box for neighbouring cells.
  for (int y = 10; y < 20; ++y)
    for (int x = 20; x < 40; ++x) black += pixel(img, p.first + x, p.second + y) == Rgb{0, 0, 0};
  EXPECT_EQ(black, 200);
}

// Each part of the scene changes the frame where it shows: the frame is drawn again without it.
// Holds once the painter draws.
TEST_F(WorldFrame, EveryPartOfTheSceneShows) {
  const RgbaImage whole = draw();
  struct Case {
    const char* what;
    std::function<void(World&, PainterInput&)> remove;
  };
  const auto move_away = [](ShowcaseCell c) {
    // The cell is captured by value because the lambda outlives the call that makes it. The
    // building is looked up only when the case runs, in the world as restored by then.
    return [c](World& w, PainterInput&) { move_off_view(w, w.building_at_cell(c.x, c.y)); };
  };
  const Case cases[] = {
      {"house 0's yard", move_away(qv7gamedata::kShowcaseYard)},
      {"the enemy refinery under fog", move_away(qv7gamedata::kShowcaseFoggedRefinery)},
      {"the shots", [](World& w, PainterInput&) { w.projectiles_.clear(); }},
      {"the ore", [](World& w, PainterInput&) { w.ore_ = OreField(w.grid_w_, w.grid_h_); }},
      {"the crate", [](World& w, PainterInput&) { w.crates_.clear(); }},
      {"the selection", [](World&, PainterInput& in) { in.selected.assign(in.selected.size(), 0); }},
      {"the units", [](World& w, PainterInput&) {
         // The units are marked dead, not erased, so the selection flags still line up with the
         // list.
         for (Unit& u : w.units_) u.alive = false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both are put back after the comparison, so each case removes its part from the full scene.
    // EXPECT does not leave the loop, and the restore runs after a failed case too.
    const World world = frame_->world();
    const PainterInput input = frame_->input();
    c.remove(frame_->world(), frame_->input());
    // Asks for more than a few stray pixels before a part counts as shown.
    EXPECT_GT(differing(whole, draw()), 20);
    frame_->world() = world;
    frame_->input() = input;
  }
}

// An enemy building on ground house 0 has never explored is left out of the frame altogether.
TEST_F(WorldFrame, TheUnexploredEnemyBuildingLeavesNoTrace) {
  const RgbaImage whole = draw();
  const int hidden = building_index(qv7gamedata::kShowcaseHiddenPower);
  // Stops the test if the cell holds no building, since move_off_view indexes without checking.
  ASSERT_GE(hidden, 0);
  move_off_view(frame_->world(), hidden);
  // The same move changes the picture for the yard and the fogged refinery above; here no pixel
  // may change, so the building added nothing where it stood.
  EXPECT_EQ(differing(whole, draw()), 0);
}

}  // namespace world_frame_test

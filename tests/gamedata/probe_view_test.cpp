// What the in-game probe tells a play script of the view and the match: the own forces and the
// explored map on screen, the view's centre, the touch modes, the outcome, the banner, the map
// and the scene-level keys, on matches of the synthetic game folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_view_test {

using qv7engine::Building;
using qv7engine::GameScene;
using qv7engine::Unit;

// The step handed to the scene's update, a fifteenth of a second.
constexpr double kFrame = 1.0 / 15;

// Each case makes its own scene, changes the World, camera or input directly, then publishes a
// probe and reads its keys. A probe is a snapshot: after any further change the case has to
// publish again, which is why many cases hold a before and an after.
class ProbeView : public qv7gamedata::InstalledFolderSuite {
 protected:
  static qv7play::Probe probe(GameScene& scene) { return qv7gamedata::published_probe(scene); }

  // Takes every unit and building away from the local player.
  static void strip_local(GameScene& scene) {
    // Units are marked dead, not erased, so the table keeps its length and the indices of the
    // others stay valid.
    for (Unit& u : scene.world().units_)
      if (u.house == scene.local_house()) u.alive = false;
    for (Building& b : scene.world().buildings_)
      if (b.house == scene.local_house()) b.alive = false;
  }

  // Puts a living infantry unit of the local player exactly on the cell and returns its index. The
  // index is the table's last, so it must be taken before anything else is added. The house is set
  // afterwards because add_unit is not given one.
  static int add_own(GameScene& scene, int x, int y) {
    Unit& u = scene.world().add_unit(x, y, "E1", 0);
    u.house = scene.local_house();
    u.pos_x = x;
    u.pos_y = y;
    return static_cast<int>(scene.world().units().size()) - 1;
  }

  // The map cell under the middle of the play area, as the probe reports it.
  static void view_cell(const qv7play::Probe& p, int& x, int& y) {
    // The probe gives the view centre in fractions of a cell, while units need whole ones; 40.6
    // becomes 41.
    x = static_cast<int>(std::lround(p.num("cam_cell_x")));
    y = static_cast<int>(std::lround(p.num("cam_cell_y")));
  }

  static qv7engine::Platform& platform() {
    // Made on the first call and shared by every case that draws, so one process creates a single
    // window. It is never deleted.
    static qv7engine::Platform* made = [] {
      auto* p = new qv7engine::Platform;
      p->create("probe frame", GameScene::kWinW, GameScene::kWinH, true);
      return p;
    }();
    return *made;
  }

  // Renders one frame of the scene, which brings the counts taken while drawing up to date. The
  // texture cache lives only for this call, so no texture carries over from one scene to the next.
  static void draw(GameScene& scene) {
    qv7engine::Platform& p = platform();
    qv7engine::TextureCache cache(p.renderer());
    p.begin_frame();
    scene.render(p, cache);
  }
};

TEST_F(ProbeView, APlayerWithNothingHasNoCentreAndTheFarDistance) {
  auto scene = qv7gamedata::quiet_duel_scene();
  strip_local(*scene);
  const qv7play::Probe p = probe(*scene);
  EXPECT_EQ(p.num("own_cx"), -1);
  EXPECT_EQ(p.num("own_cy"), -1);
  // With no centre to measure from, the distance is a fixed large number. Measuring to the -1, -1
  // placeholder instead could make the view look close to forces that do not exist.
  EXPECT_DOUBLE_EQ(p.num("cam_own_dist"), 14140.721410168577);
  EXPECT_EQ(p.num("own_on_screen"), 0);
}

TEST_F(ProbeView, TheOwnCentreIsTheMeanCellAndTheDistanceRunsFromTheViewCentre) {
  auto scene = qv7gamedata::quiet_duel_scene();
  strip_local(*scene);
  add_own(*scene, 10, 10);
  add_own(*scene, 14, 20);
  const qv7play::Probe p = probe(*scene);
  // The mean of the two cells: (10 + 14) / 2 = 12 and (10 + 20) / 2 = 15.
  EXPECT_EQ(p.num("own_cx"), 12);
  EXPECT_EQ(p.num("own_cy"), 15);
  // The distance is a straight line in cells, not pixels: a view centre 3 cells off in x and 4 in
  // y would read 5.
  const double dx = p.num("cam_cell_x") - 12, dy = p.num("cam_cell_y") - 15;
  EXPECT_DOUBLE_EQ(p.num("cam_own_dist"), std::sqrt(dx * dx + dy * dy));
}

TEST_F(ProbeView, TheViewCentreFollowsTheCameraAndIsZeroOutsideACampaign) {
  auto scene = qv7gamedata::quiet_duel_scene();
  const qv7play::Probe p = probe(*scene);
  const qv7engine::Camera& cam = scene->camera();
  EXPECT_EQ(p.num("cam_x"), cam.x);
  EXPECT_EQ(p.num("cam_y"), cam.y);
  // Undoes the isometric projection, in which a cell's middle is drawn at cam.x + (x - y) * 30 +
  // 30 and cam.y + (x + y) * 15 + 15. So cx is x - y and cy is x + y at the middle of the play
  // area; cx = 2 and cy = 10 give the cell (6, 4). The width is the playfield's, the height the
  // whole window's.
  const double cx = (p.num("playfield_w") * 0.5 - 30 - cam.x) / 30;
  const double cy = (GameScene::kWinH * 0.5 - 15 - cam.y) / 15;
  EXPECT_DOUBLE_EQ(p.num("cam_cell_x"), (cx + cy) * 0.5);
  EXPECT_DOUBLE_EQ(p.num("cam_cell_y"), (cy - cx) * 0.5);
  EXPECT_EQ(p.num("view_cx"), 0);
  EXPECT_EQ(p.num("view_cy"), 0);

  // Sixty pixels to the left is one cell along x and one back along y.
  const int before_x = cam.x;
  // Moving the camera by 60 lowers cx by 60 / 30 = 2 and leaves cy alone, so x = (cx + cy) / 2
  // falls by 1 and y = (cy - cx) / 2 rises by 1. A pan cut short at the map's limit would spoil
  // these numbers, hence the assertion that follows.
  scene->input().pan(60, 0);
  ASSERT_EQ(scene->camera().x, before_x + 60) << "the camera is held at its limit";
  const qv7play::Probe moved = probe(*scene);
  EXPECT_DOUBLE_EQ(moved.num("cam_cell_x"), p.num("cam_cell_x") - 1);
  EXPECT_DOUBLE_EQ(moved.num("cam_cell_y"), p.num("cam_cell_y") + 1);
  EXPECT_EQ(moved.num("view_cx"), 0);
}

TEST_F(ProbeView, OnlyUnitsInViewAndNotCarriedCount) {
  auto scene = qv7gamedata::quiet_duel_scene();
  strip_local(*scene);
  int x = 0, y = 0;
  // The units must stand where the camera already looks, so the view centre is read before any is
  // added.
  view_cell(probe(*scene), x, y);
  add_own(*scene, x, y);
  add_own(*scene, x + 1, y);
  // A passenger stands nowhere: it is neither seen, nor commanded, nor part of the centre.
  const int carried = add_own(*scene, x + 30, y + 30);
  // Setting the carrier index is enough to make the unit a passenger; no transport has to list it
  // as cargo.
  scene->world().units_[static_cast<std::size_t>(carried)].carrier = 0;
  const qv7play::Probe p = probe(*scene);
  EXPECT_EQ(p.num("own_on_screen"), 2);
  EXPECT_EQ(p.num("ctl_on_screen"), 2);
  EXPECT_EQ(p.num("ctl_units"), 2);
  // The mean of x and x + 1. Had the passenger been counted, it would be x + 31 / 3.
  EXPECT_EQ(p.num("own_cx"), x + 0.5);
  EXPECT_EQ(p.num("own_cy"), y);

  // One of them walks far out of view: still commanded, no longer on screen.
  Unit& away = scene->world().units_[scene->world().units_.size() - 2];
  // The passenger was added last, so the last but one is the unit at x + 1. Its cell and its exact
  // position are moved together to keep the two in agreement.
  away.cell_x = away.cell_y = 0;
  away.pos_x = away.pos_y = -40;
  const qv7play::Probe later = probe(*scene);
  EXPECT_EQ(later.num("own_on_screen"), 1);
  EXPECT_EQ(later.num("ctl_units"), 2);
  EXPECT_EQ(later.num("ctl_on_screen"), 1);
}

TEST_F(ProbeView, ExploredCellsAreCountedOnlyUnderShroud) {
  auto scene = qv7gamedata::quiet_duel_scene();
  qv7engine::World& w = scene->world();
  w.enable_shroud(true);
  w.reveal_all_house(scene->local_house());
  const qv7play::Probe shrouded = probe(*scene);
  // Everything has been revealed, so the count is the full grid, while the on-screen count covers
  // just the part in view.
  EXPECT_EQ(shrouded.num("local_explored"), static_cast<double>(w.grid_w_) * w.grid_h_);
  EXPECT_GT(shrouded.num("local_explored_on_screen"), 0);
  EXPECT_LT(shrouded.num("local_explored_on_screen"), shrouded.num("local_explored"));

  w.enable_shroud(false);
  const qv7play::Probe open = probe(*scene);
  // Without shroud the count is 0, not the whole grid, so a script cannot take 0 to mean that the
  // map is unexplored.
  EXPECT_EQ(open.num("local_explored"), 0);
  EXPECT_EQ(open.num("local_explored_on_screen"), 0);
}

// The touch bar's own numbers: placing 3, aiming a superweapon 4, sell 1, repair 2.
TEST_F(ProbeView, TheTouchModeNumbersTheModesItsOwnWay) {
  auto scene = qv7gamedata::quiet_duel_scene();
  // Sell and repair need a structure of the player's to work on.
  const qv7engine::BuildingAssets& art = scene->building_assets();
  // Calling front() on an empty list is undefined, so the case stops here if the folder has no
  // structure types.
  ASSERT_FALSE(art.types.empty());
  const qv7engine::BuildingTypeDef& t = art.types.front();
  // The type index 0 must match t, the first entry, whose size, strength and armour are passed
  // along.
  scene->world().add_building(0, 10, 10, t.foundation_w, t.foundation_h, scene->local_house(), t.strength,
                              t.armor, 0.0, true, t.sight, false);
  scene->update(kFrame);
  qv7engine::Input& in = scene->input();
  EXPECT_EQ(probe(*scene).num("touch_mode"), 0);
  in.set_sell_mode(1);
  EXPECT_EQ(probe(*scene).num("touch_mode"), 1);
  in.set_repair_mode(1);
  EXPECT_EQ(probe(*scene).num("touch_mode"), 2);
  // Setting the flag directly clears nothing else, so repair mode is still on and the
  // superweapon's 4 has to win over repair's 2.
  in.sw_mode_ = true;
  EXPECT_EQ(probe(*scene).num("touch_mode"), 4);
  in.begin_placement(0, 2, 2);
  EXPECT_EQ(probe(*scene).num("touch_mode"), 3);
}

TEST_F(ProbeView, TheNewestBannerStillShowingIsReported) {
  auto scene = qv7gamedata::quiet_duel_scene();
  // The key is published even with no message up, as an empty text; at() would throw if it were
  // absent.
  EXPECT_EQ(probe(*scene).texts.at("banner"), "");
  scene->post_message("Reinforcements have arrived", 30);
  scene->post_message("Base under attack", 3);
  EXPECT_EQ(probe(*scene).texts.at("banner"), "Base under attack");
  // Four units of time outlast the newer message's 3 but leave the older one 26 of its 30, so the
  // older one shows again.
  scene->messages_tick(4);
  EXPECT_EQ(probe(*scene).texts.at("banner"), "Reinforcements have arrived");
}

// The World's verdict on the local house ends the match for the scene; victory rules on.
TEST_F(ProbeView, ALostSkirmishReadsLost) {
  auto scene = qv7gamedata::quiet_duel_scene();
  const qv7play::Probe running = probe(*scene);
  EXPECT_EQ(running.texts.at("outcome"), "RUNNING");
  EXPECT_EQ(running.texts.at("world_outcome"), "RUNNING");

  qv7engine::World& w = scene->world();
  ASSERT_TRUE(w.victory_enabled_);
  const std::size_t local = static_cast<std::size_t>(scene->local_house());
  // The outcome table may be shorter than the local house's index; it is grown with 0, undecided,
  // before the verdict is written.
  if (w.house_outcome_.size() <= local) w.house_outcome_.resize(local + 1, 0);
  w.house_outcome_[local] = -1;
  // The scene picks up the verdict during an update, so it gets up to three, stopping at the first
  // result other than 0.
  for (int i = 0; i < 3 && scene->match_result() == 0; ++i) scene->update(kFrame);
  ASSERT_EQ(scene->match_result(), -1);
  const qv7play::Probe p = probe(*scene);
  EXPECT_EQ(p.texts.at("outcome"), "LOST");
  // The two texts have separate sources: outcome follows the scene's match result, world_outcome
  // the World's own answer about the house. The expected value is therefore asked of the World.
  EXPECT_EQ(p.texts.at("world_outcome"), w.house_defeated(scene->local_house()) ? "LOST" : "RUNNING");
  EXPECT_EQ(p.num("victory_enabled"), 1);
}

TEST_F(ProbeView, TheMatchSetUpAndTheMapAreReported) {
  auto scene = qv7gamedata::quiet_duel_scene();
  const qv7engine::SkirmishConfig& cfg = scene->config();
  const qv7play::Probe p = probe(*scene);
  EXPECT_EQ(p.texts.at("mode"), "skirmish");
  EXPECT_EQ(p.texts.at("map"), cfg.use_map_file ? cfg.map_file : cfg.map_name);
  EXPECT_EQ(p.num("game_speed"), 4);
  EXPECT_EQ(p.num("unit_count_cfg"), 5);
  EXPECT_EQ(p.num("start_cash"), cfg.credits);
  EXPECT_EQ(p.num("sw_allowed"), cfg.superweapons ? 1 : 0);
  EXPECT_EQ(p.num("crates_live"), 0);
  EXPECT_EQ(p.num("timer_lines"), static_cast<double>(scene->timer_lines().size()));
  // In a skirmish these keys are left out altogether, not published as empty or zero, so their
  // presence is counted instead of their value read.
  EXPECT_EQ(p.texts.count("timer_text"), 0u);
  EXPECT_EQ(p.nums.count("campaign_frame"), 0u);
  EXPECT_EQ(p.nums.count("view_resized"), 0u);
  // The scene-level keys.
  EXPECT_EQ(p.num("follow_unit"), -1);
  EXPECT_EQ(p.num("credits"), scene->world().credits(scene->local_house()));
  EXPECT_EQ(p.num("credits_shown"), scene->shown_credits());
  EXPECT_EQ(p.texts.at("load_art"), "");
  EXPECT_EQ(p.texts.at("loaded_track"), "");
  EXPECT_EQ(p.num("loaded_audio"), 0);
  EXPECT_EQ(p.texts.at("tooltip"), "");
  EXPECT_EQ(p.num("tooltip_up"), 0);
  EXPECT_EQ(p.texts.at("music_track"), scene->presentation().audio_.track_id_);
}

TEST_F(ProbeView, AMissionReportsItsProgressAndItsViewCentre) {
  auto scene = qv7gamedata::quiet_mission_scene();
  ASSERT_NE(scene->campaign_runtime(), nullptr);
  const qv7play::Probe p = probe(*scene);
  EXPECT_EQ(p.texts.at("mode"), "campaign");
  EXPECT_EQ(p.texts.at("map"), scene->config().campaign_map);
  // In a campaign the view_ keys repeat the camera's cell, where a skirmish leaves them at 0.
  EXPECT_EQ(p.num("view_cx"), p.num("cam_cell_x"));
  EXPECT_EQ(p.num("view_cy"), p.num("cam_cell_y"));
  EXPECT_EQ(p.texts.at("outcome"), "RUNNING");
  EXPECT_EQ(p.num("campaign_outcome"), 0);
  EXPECT_EQ(p.num("briefing_open"), 0);
  EXPECT_EQ(p.num("campaign_frame"), scene->campaign_runtime()->frame_);
  EXPECT_EQ(p.num("objectives"), static_cast<double>(scene->campaign_runtime()->objectives_.size()));
  EXPECT_EQ(p.texts.count("timer_text"), 1u);
  EXPECT_EQ(p.nums.count("view_resized"), 1u);
  scene->set_user_paused(true);
  // The user's pause alone turns this key to 1; the case opens no briefing itself.
  EXPECT_EQ(probe(*scene).num("briefing_open"), 1);
}

// A unit standing behind a building is counted as the frame is drawn; the probe reads the count
// of the last frame.
TEST_F(ProbeView, AUnitBehindABuildingIsCountedOnceAFrameIsDrawn) {
  auto scene = qv7gamedata::quiet_duel_scene();
  strip_local(*scene);
  int x = 0, y = 0;
  view_cell(probe(*scene), x, y);
  const qv7engine::BuildingAssets& art = scene->building_assets();
  int type = -1;
  // Takes the first visible type with a main sprite and a foundation of at least 2 by 2, big
  // enough to cover a soldier. The types and art lists run in parallel, so one index serves both.
  for (std::size_t i = 0; i < art.types.size() && type < 0; ++i)
    if (art.types[i].foundation_w >= 2 && art.types[i].foundation_h >= 2 && art.art[i].has_main &&
        !art.art[i].invisible)
      type = static_cast<int>(i);
  ASSERT_GE(type, 0);
  const qv7engine::BuildingTypeDef& t = art.types[static_cast<std::size_t>(type)];
  scene->world().add_building(type, x, y, t.foundation_w, t.foundation_h, scene->local_house(), t.strength,
                              t.armor, 0.0, true, t.sight, false);
  draw(*scene);
  // The count before the soldier arrives is the baseline, so anything already hidden does not
  // matter. The frame has to be drawn first for it to be current.
  const double none = probe(*scene).num("hidden_marked");

  // Somewhere just north of the building a soldier is covered by its sprite.
  const int unit = add_own(*scene, x - 1, y - 1);
  bool hidden = false;
  // Tries cells from two before the building's origin to just short of its far edge, drawing a
  // frame for each, until the count rises by exactly one. For a 2 by 2 foundation both offsets run
  // from -2 to 0, which leaves 8 cells once (0, 0) is skipped.
  for (int dy = -2; dy < t.foundation_h - 1 && !hidden; ++dy)
    for (int dx = -2; dx < t.foundation_w - 1 && !hidden; ++dx) {
      if (dx >= 0 && dy >= 0) continue;  // on the foundation
      Unit& u = scene->world().units_[static_cast<std::size_t>(unit)];
      u.cell_x = x + dx;
      u.cell_y = y + dy;
      u.pos_x = u.cell_x;
      u.pos_y = u.cell_y;
      draw(*scene);
      hidden = probe(*scene).num("hidden_marked") == none + 1;
    }
  ASSERT_TRUE(hidden) << "no cell behind the building covers the soldier";

  // In front of the building it is in plain sight again.
  Unit& u = scene->world().units_[static_cast<std::size_t>(unit)];
  // A larger x + y lies lower on the screen, so past both far edges the soldier stands nearer the
  // viewer than the building does.
  u.cell_x = x + t.foundation_w + 1;
  u.cell_y = y + t.foundation_h + 1;
  u.pos_x = u.cell_x;
  u.pos_y = u.cell_y;
  EXPECT_EQ(probe(*scene).num("hidden_marked"), none + 1) << "counted when drawn, not when asked";
  draw(*scene);
  EXPECT_EQ(probe(*scene).num("hidden_marked"), none);
}

}  // namespace probe_view_test

// What a resumed skirmish shows of the time before its save. Saved while its nuclear missile
// is in the air, it shows and announces only what follows the save: the launch is neither
// drawn nor spoken again, and the strike still lands and is shown. A unit damaged before the
// save smokes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/save/save_access.h"
#include "engine/world/superweapon.h"
#include "game/scene/game_scene.h"
#include "render/pres_log.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"

namespace resume_superweapon_test {

using qv7engine::GameScene;
using qv7engine::SuperweaponType;

constexpr double kTick = 1.0 / 15;

class ResumeSuperweapon : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    qv7engine::g_pres_log.clear();
    qv7engine::g_pres_log_on = true;
  }
  void TearDown() override {
    qv7engine::g_pres_log_on = false;
    qv7engine::g_pres_log.clear();
  }

  static bool traced(const std::string& text) {
    return std::any_of(qv7engine::g_pres_log.begin(), qv7engine::g_pres_log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  // Scene updates until the presentation traces `text`; false when it never does.
  static bool update_until_traced(GameScene& scene, const std::string& text, int updates) {
    for (int i = 0; i < updates && !traced(text); ++i) scene.update(kTick);
    return traced(text);
  }
  // The strike of the missile is shown: an effect of the superweapon other than its launch.
  static bool strike_shown() {
    return std::any_of(qv7engine::g_pres_log.begin(), qv7engine::g_pres_log.end(), [](const std::string& line) {
      return line.find("fx superweapon ") != std::string::npos && line.find("fx superweapon launch") == std::string::npos;
    });
  }

  static void add_own(GameScene& scene, const char* name, int dx, int dy) {
    const auto& types = scene.building_assets().types;
    const auto t = std::find_if(types.begin(), types.end(), [&](const auto& d) { return d.name == name; });
    ASSERT_NE(t, types.end()) << name;
    qv7engine::World& w = scene.world();
    for (const qv7engine::Unit& u : w.units()) {
      if (!u.alive || u.house != scene.local_house()) continue;
      w.add_building(static_cast<int>(t - types.begin()), u.cell_x + dx, u.cell_y + dy, t->foundation_w,
                     t->foundation_h, scene.local_house(), t->strength, 0, 0.0, true, 4, false);
      return;
    }
    FAIL() << "no unit of the player";
  }

  static qv7engine::save::SaveFile read_save(const std::string& path) {
    qv7engine::save::Bytes bytes;
    EXPECT_TRUE(qv7engine::save::read_file_bytes(path, bytes));
    qv7engine::save::SaveFile file;
    EXPECT_TRUE(qv7engine::save::decode_save(bytes, file, false));
    return file;
  }
};

TEST_F(ResumeSuperweapon, ALoadedLaunchIsNeitherShownNorAnnouncedAgain) {
  const std::unique_ptr<GameScene> scene = qv7gamedata::quiet_duel_scene();
  // The silo draws 200 of power: two plants of 100 each keep it charging.
  add_own(*scene, "GAPOWR", 4, -4);
  add_own(*scene, "GAPOWR", 4, -7);
  add_own(*scene, "NAMISL", -4, -4);
  scene->update(kTick);
  qv7engine::HouseSuperweapon* nuke = scene->world().sw_rec(scene->local_house(), SuperweaponType::Nuke);
  ASSERT_NE(nuke, nullptr) << "the silo grants the missile";
  // The missile has charged: the wait is not what this test is about.
  nuke->charge = nuke->recharge;
  for (int i = 0; i < 3; ++i) scene->update(kTick);
  ASSERT_TRUE(scene->world().sw_rec(scene->local_house(), SuperweaponType::Nuke)->ready);

  // The player arms the missile and clicks its target: it lifts off, seen and announced.
  const qv7engine::Unit* target = nullptr;
  for (const qv7engine::Unit& u : scene->world().units())
    if (u.alive && u.house != scene->local_house()) target = &u;
  ASSERT_NE(target, nullptr);
  scene->w2_arm_sw(SuperweaponType::Nuke);
  scene->w2_sw_target(target->cell_x, target->cell_y);
  ASSERT_TRUE(update_until_traced(*scene, "fx superweapon launch", 30));
  EXPECT_TRUE(traced("EVA_NuclearMissileLaunched"));
  ASSERT_FALSE(strike_shown()) << "saved while the missile flies";
  const std::string path = folder() + "nuke.sav";
  ASSERT_TRUE(scene->save_game(path, "missile in the air"));
  qv7engine::g_pres_log.clear();
  qv7fixtures::capture_log();
  GameScene resumed(true, read_save(path));
  qv7fixtures::captured_log();
  for (int i = 0; i < 10; ++i) resumed.update(kTick);
  EXPECT_FALSE(traced("fx superweapon launch"));
  EXPECT_FALSE(traced("EVA_NuclearMissileLaunched"));
  std::int32_t last = 0;
  for (const qv7engine::SwEvent& e : resumed.world().an_.sw_events) last = std::max(last, e.seq);
  EXPECT_GE(resumed.presentation().sw_event_seq_, last);
  // What follows the save is still shown: the missile comes down.
  for (int i = 0; i < 900 && !strike_shown(); ++i) resumed.update(kTick);
  EXPECT_TRUE(strike_shown());
  EXPECT_FALSE(traced("fx superweapon launch"));
}

TEST_F(ResumeSuperweapon, AUnitDamagedBeforeTheSaveSmokesAgain) {
  const std::unique_ptr<GameScene> scene = qv7gamedata::quiet_duel_scene();
  scene->update(kTick);
  int hurt = -1;
  std::vector<qv7engine::Unit>& units = scene->world().units_;
  for (std::size_t i = 0; i < units.size() && hurt < 0; ++i)
    if (units[i].alive && units[i].house == scene->local_house() && !units[i].flier) hurt = static_cast<int>(i);
  ASSERT_GE(hurt, 0);
  // Hit down to the red band between two frames: the uninterrupted match starts its smoke.
  units[std::size_t(hurt)].strength = std::max(1, units[std::size_t(hurt)].max_strength / 5);
  for (int i = 0; i < 3; ++i) scene->update(kTick);
  const auto smoking = [&](GameScene& s) {
    const std::vector<std::int32_t>& smoke = s.presentation().effects_.unit_smoke_;
    return std::size_t(hurt) < smoke.size() && smoke[std::size_t(hurt)] != 0;
  };
  ASSERT_TRUE(smoking(*scene)) << "the folder's units smoke when damaged";

  const std::string path = folder() + "smoke.sav";
  ASSERT_TRUE(scene->save_game(path, "damaged"));
  qv7fixtures::capture_log();
  GameScene resumed(true, read_save(path));
  qv7fixtures::captured_log();
  EXPECT_TRUE(resumed.presentation().effects_.damage_resync_);
  for (int i = 0; i < 3; ++i) resumed.update(kTick);
  EXPECT_TRUE(smoking(resumed));
  EXPECT_FALSE(resumed.presentation().effects_.damage_resync_);
}

}  // namespace resume_superweapon_test

// A play script's "poison_next_load" switch: the next match resumed from a save treats its saved
// World as unreadable, once, and any failing load clears the switch.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/save/save_file.h"
#include "engine/save/save_slots.h"
#include "game/scene/game_scene.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"

namespace poison_load_test {

namespace sv = qv7engine::save;
using qv7engine::GameScene;

class PoisonLoad : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    qv7engine::g_play_poison_next_load = false;
  }
  void TearDown() override { qv7engine::g_play_poison_next_load = false; }

  static sv::SaveFile saved_duel() {
    const std::string path = folder() + "duel.sav";
    EXPECT_TRUE(qv7gamedata::quiet_duel_scene()->save_game(path, "duel"));
    sv::Bytes bytes;
    EXPECT_TRUE(sv::read_file_bytes(path, bytes));
    sv::SaveFile file;
    EXPECT_TRUE(sv::decode_save(bytes, file, false));
    return file;
  }
  // Resumes the save; false, with the load's report in `log`, when the load was refused.
  static bool resume(const sv::SaveFile& file, std::string& log) {
    qv7fixtures::capture_log();
    bool ok = true;
    try {
      GameScene scene(true, file);
    } catch (const std::runtime_error&) {
      ok = false;
    }
    log = qv7fixtures::captured_log();
    return ok;
  }
};

TEST_F(PoisonLoad, TheNextLoadFailsOnceAndClearsTheSwitch) {
  const sv::SaveFile file = saved_duel();
  std::string log;
  qv7engine::g_play_poison_next_load = true;
  EXPECT_FALSE(resume(file, log));
  EXPECT_NE(log.find("[saveload] load FAILED frame="), std::string::npos) << log;
  EXPECT_FALSE(qv7engine::g_play_poison_next_load);
  // The same save loads once the switch is spent.
  EXPECT_TRUE(resume(file, log));
  EXPECT_NE(log.find("[saveload] load ok frame="), std::string::npos) << log;
}

TEST_F(PoisonLoad, ALoadThatFailsForAnotherReasonClearsTheSwitchToo) {
  sv::SaveFile file = saved_duel();
  ++file.map_width;
  std::string log;
  qv7engine::g_play_poison_next_load = true;
  EXPECT_FALSE(resume(file, log));
  EXPECT_FALSE(qv7engine::g_play_poison_next_load);
}

}  // namespace poison_load_test

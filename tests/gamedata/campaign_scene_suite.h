// The campaign's scenes on the synthetic game folder: the folder as the game folder, a fresh
// preference folder per test with its settings loaded, and what the settings file holds.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/paths.h"
#include "app/settings.h"
#include "engine/input/input_event.h"
#include "engine/save/save_file.h"
#include "engine/save/save_slots.h"
#include "game/frontend/front_end.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"

namespace qv7gamedata {

class CampaignSceneSuite : public FolderSuite {
 protected:
  void SetUp() override {
    qv7engine::set_install_dir(folder());
    pref_ = std::make_unique<qv7fixtures::ScratchDir>();
    setenv("QV7_PREF_DIR", pref_->path().c_str(), 1);
    unsetenv("QV7_CAMP_AUTOSTART");
    qv7engine::g_user_settings = &settings_;
    qv7engine::gf_csf_reset();
    // Without the shell's rules and art there is no main menu to go back to.
    menu_rules_ = qv7engine::g_menu_rules;
    menu_art_ = qv7engine::g_menu_art;
    qv7engine::g_menu_rules = nullptr;
    qv7engine::g_menu_art = nullptr;
  }
  void TearDown() override {
    qv7engine::g_menu_rules = menu_rules_;
    qv7engine::g_menu_art = menu_art_;
    qv7engine::g_user_settings = nullptr;
    qv7fixtures::restore_pref_dir();
    pref_.reset();
  }

  // [Engine] ResumeCampaign of the settings file, "<absent>" when the key is not there.
  static std::string stored_checkpoint() {
    return qv7engine::read_settings_doc(qv7engine::data_dir_ini_path())
        .get("Engine", "ResumeCampaign")
        .value_or("<absent>");
  }
  static void store_checkpoint(const std::string& value) {
    ASSERT_TRUE(qv7engine::engine_ini_set("ResumeCampaign", value));
  }

  static std::string autosave_file() { return qv7engine::save_games_dir() + "/AUTOSAVE.SAV"; }
  // An autosave of a campaign mission played for `frames` logic frames, with the sections the
  // resume page asks for, in the save version `version`.
  static void write_autosave(std::int32_t version, std::int32_t campaign, const std::string& scenario,
                             const std::string& map_path, std::int64_t frames) {
    qv7engine::save::SaveFile file;
    file.description = "AUTOSAVE";
    file.campaign = campaign;
    file.map_name = scenario;
    file.map_file = map_path;
    file.frame = frames;
    file.sections[qv7engine::save::kTagWorld] = {1, 2, 3};
    file.sections[qv7engine::save::kTagConfig] = {4, 5};
    qv7engine::save::Bytes bytes = qv7engine::save::encode_save(file);
    // The version travels right after the magic, little-endian.
    for (int i = 0; i < 4; ++i) bytes[sizeof(qv7engine::save::kMagic) + std::size_t(i)] = std::uint8_t(version >> (8 * i));
    ASSERT_TRUE(qv7engine::save::write_file(autosave_file(), bytes));
  }
  static void make_autosave_directory() { std::filesystem::create_directories(autosave_file() + "/inside"); }

  static qv7engine::InputEvent key(int k) {
    qv7engine::InputEvent ev;
    ev.kind = qv7engine::kEvKey;
    ev.key = k;
    return ev;
  }
  static qv7engine::InputEvent press(int x, int y, int button = 0) {
    qv7engine::InputEvent ev;
    ev.kind = qv7engine::kEvMouseDown;
    ev.x = x;
    ev.y = y;
    ev.button = button;
    return ev;
  }

  qv7engine::Settings settings_;

 private:
  std::unique_ptr<qv7fixtures::ScratchDir> pref_;
  const qv7assets::Rules* menu_rules_ = nullptr;
  const qv7engine::MenuArt* menu_art_ = nullptr;
};

}  // namespace qv7gamedata

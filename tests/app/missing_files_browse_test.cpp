// The browse path end to end: the real dialog runner (with a stand-in program in place of the
// desktop's dialog), the real file check and the real settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "app/missing_files_scene.h"
#include "app/paths.h"
#include "app/settings.h"
#include "test_util.h"

namespace missing_files_browse_test {

using namespace qv7engine;

// Points the global at the test's settings and resets it to null at the end. The settings must be
// declared before this guard so that they outlive it.
struct SettingsInUse {
  explicit SettingsInUse(Settings& s) { g_user_settings = &s; }
  ~SettingsInUse() { g_user_settings = nullptr; }
};

// The dialog is a separate process, so its answer takes real time and reaches the page only
// through update. The 30-second limit lets a stuck dialog fail the checks that follow instead of
// hanging the run.
void pump_until_answered(MissingFilesScene& page) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (page.picking() && std::chrono::steady_clock::now() < give_up) {
    page.update(0.016);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void press_browse(MissingFilesScene& page) {
  InputEvent e;
  e.kind = kEvMouseDown;
  SDL_Rect b = page.browse_rect(1280, 720);
  e.x = b.x + 5;
  e.y = b.y + 5;
  page.handle(e);
}

TEST(MissingFilesBrowse, ChosenFolderIsCheckedStoredAndUsed) {
  qv7test::TempDir dir;
  std::filesystem::create_directories(dir.file("pref"));
  std::filesystem::create_directories(dir.file("half"));
  std::filesystem::create_directories(dir.file("game"));
  qv7test::write_text(dir.file("half/QV7.MIX"), "");
  // Empty files are enough for this check, and the mixed upper and lower case of the names does
  // not matter.
  for (const char* name : {"QV7.MIX", "qv7md.mix", "Language.mix", "LANGMD.MIX"}) {
    qv7test::write_text(dir.file(std::string("game/") + name), "");
  }
  // Must be set before the settings are loaded, so that the test reads and writes its own
  // preference folder.
  qv7test::ScopedEnv pref("QV7_PREF_DIR", dir.file("pref"));
  // Kept because a successful choice changes the install folder for the whole process.
  std::string before = env_install_dir();
  Settings settings = load_user_settings();
  SettingsInUse in_use(settings);

  // The stand-in dialog answers with the folder named in a file, so one program serves twice.
  qv7test::write_text(dir.file("answer"), dir.file("half"));
  qv7test::write_text(dir.file("dialog.sh"), "#!/bin/sh\ncat " + qv7test::quoted(dir.file("answer")) + "\n");
  ::chmod(dir.file("dialog.sh").c_str(), 0755);

  bool went_on = false;
  MissingFilesScene::Hooks hooks;
  hooks.next = [&went_on] {
    went_on = true;
    return std::make_unique<Scene>();
  };
  MissingFilesScene page(preflight_data_files(dir.file("empty/")),
                         std::make_unique<ProcessFolderPicker>(std::vector<std::string>{dir.file("dialog.sh")}),
                         hooks);
  // The page starts on a folder that was never created, so the four required files are all
  // missing.
  ASSERT_EQ(page.check().missing_required.size(), 4u);

  press_browse(page);
  ASSERT_TRUE(page.picking());
  pump_until_answered(page);
  EXPECT_EQ(page.check().dir, dir.file("half/"));
  EXPECT_EQ(page.check().missing_required.size(), 3u) << "the wrong folder lacks three files";
  // While files are missing the page offers no next scene, so the hook is not reached.
  EXPECT_EQ(page.next(), nullptr);
  EXPECT_EQ(qv7test::read_text(dir.file("pref/QV7.INI")).find("DataDir"), std::string::npos)
      << "a folder without the files is not kept";

  // Changes what the same script will print, so the second press gets the complete folder.
  qv7test::write_text(dir.file("answer"), dir.file("game"));
  press_browse(page);
  pump_until_answered(page);
  EXPECT_TRUE(page.check().ok());
  EXPECT_NE(page.next(), nullptr);
  EXPECT_TRUE(went_on);
  EXPECT_NE(qv7test::read_text(dir.file("pref/QV7.INI")).find("DataDir=" + dir.file("game")), std::string::npos)
      << qv7test::read_text(dir.file("pref/QV7.INI"));
  // The folder is in use at once, with a trailing slash the dialog's answer did not have.
  EXPECT_EQ(env_install_dir(), dir.file("game/"));
  // Puts the earlier folder back, since the chosen one belongs to this test's temporary directory.
  set_install_dir(before);
}

}  // namespace missing_files_browse_test

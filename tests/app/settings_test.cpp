/*
 * Runs the settings and hotkey file code on real files in temporary folders. The fixture points
 * QV7_PREF_DIR at a fresh folder, so what a test writes by hand, loads and saves is the same
 * QV7.INI. The tests cover parsing and clamping, what a save must leave alone (comments, links,
 * file modes, devices), damaged files, and writers that run at once or die midway. engine_ini_set
 * writes only while g_user_settings points at a Settings object, so tests that need it set that
 * pointer first. The hotkey tests set up their folders themselves.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/hotkey_files.h"
#include "app/paths.h"
#include "test_util.h"
#include "tests/fixtures/killed_writer.h"
#include "tests/fixtures/sdl_log_capture.h"

namespace settings_test {

using namespace qv7engine;
using qv7test::read_text;
using qv7test::write_text;

// Every test gets its own preference folder.
class SettingsFile : public ::testing::Test {
 protected:
  qv7test::TempDir pref;
  // Must stay below pref: members are initialised in the order of declaration, and this one reads
  // pref.path().
  qv7test::ScopedEnv env{"QV7_PREF_DIR", pref.path()};
  std::string ini() const { return pref.file("QV7.INI"); }
  // The tests point this global at a Settings on their own stack, which is gone once the test body
  // ends.
  void TearDown() override { g_user_settings = nullptr; }
  // The names in the preference folder.
  std::set<std::string> folder() const {
    // A sorted set, since the order in which a directory is listed is not defined.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(pref.path())) names.insert(e.path().filename().string());
    return names;
  }
};

mode_t mode_of(const std::string& path) {
  // lstat looks at the name itself and does not follow a link. A missing file gives mode 0.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST_F(SettingsFile, MissingFileGivesTheCodedDefaults) {
  Settings s = load_user_settings();
  EXPECT_EQ(s.GameSpeed, 3);
  EXPECT_EQ(s.Difficulty, 1);
  EXPECT_EQ(s.ScrollRate, 3);
  EXPECT_EQ(s.DetailLevel, 2);
  EXPECT_TRUE(s.ToolTips);
  EXPECT_TRUE(s.UnitActionLines);
  EXPECT_FALSE(s.ShowHidden);
  EXPECT_EQ(s.ScreenWidth, -1);
  EXPECT_EQ(s.ScreenHeight, -1);
  EXPECT_FLOAT_EQ(s.SoundVolume, 0.7f);
  EXPECT_FLOAT_EQ(s.VoiceVolume, 1.0f);
  EXPECT_FLOAT_EQ(s.ScoreVolume, 0.5f);
  EXPECT_FALSE(s.IsScoreRepeat);
  EXPECT_FALSE(s.IsScoreShuffle);
  EXPECT_EQ(s.DataDir, "");
}

TEST_F(SettingsFile, ReadsValuesAndClampsThemToTheirRanges) {
  // Each range is exceeded on the side being tested: speed 9 becomes 6, scroll rate -4 becomes 0,
  // detail 5 becomes 2 and volume 3 becomes 1.0. The text after the semicolon is a comment and is
  // cut from DataDir together with the space before it.
  write_text(ini(),
             "[Options]\nGameSpeed=9\nDifficulty=2\nScrollRate=-4\nDetailLevel=5\nToolTips=no\nShowHidden=yes\n"
             "[Video]\nScreenWidth=1600\n[Audio]\nSoundVolume=3\nScoreVolume=0.25\nIsScoreShuffle=1\n"
             "[Engine]\nDataDir=/games/q ; mine\n");
  Settings s = load_user_settings();
  EXPECT_EQ(s.GameSpeed, 6);
  EXPECT_EQ(s.Difficulty, 2);
  EXPECT_EQ(s.ScrollRate, 0);
  EXPECT_EQ(s.DetailLevel, 2);
  EXPECT_FALSE(s.ToolTips);
  EXPECT_TRUE(s.ShowHidden);
  EXPECT_EQ(s.ScreenWidth, 1600);
  // The file sets only the width, so the height keeps its default.
  EXPECT_EQ(s.ScreenHeight, -1);
  EXPECT_FLOAT_EQ(s.SoundVolume, 1.0f);
  EXPECT_FLOAT_EQ(s.ScoreVolume, 0.25f);
  EXPECT_TRUE(s.IsScoreShuffle);
  EXPECT_EQ(s.DataDir, "/games/q");
}

TEST_F(SettingsFile, DamagedOrUnreadableFileGivesTheDefaults) {
  // The length is given because a plain C string would end at the first zero byte. The text takes
  // 22 bytes, so 24 includes two of the zeros. The valid GameSpeed line before them must not count
  // either.
  std::string binary("[Options]\nGameSpeed=5\n\0\0\0", 24);
  write_text(ini(), binary);
  EXPECT_EQ(load_user_settings().GameSpeed, 3);
  // The filler alone reaches the size limit, and the 22 bytes in front push the file over it.
  write_text(ini(), "[Options]\nGameSpeed=5\n" + std::string(kMaxSettingsFileBytes, ';'));
  EXPECT_EQ(load_user_settings().GameSpeed, 3);
  write_text(ini(), "");
  EXPECT_EQ(load_user_settings().GameSpeed, 3);
  std::filesystem::remove(ini());
  std::filesystem::create_directory(ini());  // a folder where the file should be
  EXPECT_EQ(load_user_settings().GameSpeed, 3);
}

TEST_F(SettingsFile, SaveKeepsCommentsUnknownKeysAndOrder) {
  const std::string original =
      "; my settings\n[Options]\nGameSpeed=1 ; slow\nMyOwnKey=42\n\n[Skirmish]\nMap=island.map\n";
  write_text(ini(), original);
  Settings s = load_user_settings();
  s.GameSpeed = 5;
  s.ShowHidden = true;
  ASSERT_TRUE(save_user_settings(s));
  std::string text = read_text(ini());
  // Only the value changes and the comment behind it stays. The comparison covers just the start
  // of the file, because the save also writes keys that were not there before.
  EXPECT_EQ(text.rfind("; my settings\n[Options]\nGameSpeed=5 ; slow\nMyOwnKey=42\n", 0), 0u) << text;
  EXPECT_NE(text.find("[Skirmish]\nMap=island.map\n"), std::string::npos) << text;
  // The lock file stays in the folder after a save; that is expected.
  EXPECT_EQ(folder(), (std::set<std::string>{"QV7.INI", "QV7.INI.lock"}));  // no temporary file left
  Settings again = load_user_settings();
  EXPECT_EQ(again.GameSpeed, 5);
  EXPECT_TRUE(again.ShowHidden);
  EXPECT_FLOAT_EQ(again.SoundVolume, 0.7f);
}

TEST_F(SettingsFile, SaveCreatesTheFolderAndFailsCleanlyWhenItCannotWrite) {
  // Hides the fixture's value with a folder that does not exist yet, two levels deep. ini() still
  // names the outer folder, so the new path is spelled out below.
  qv7test::ScopedEnv nested("QV7_PREF_DIR", pref.file("a/b"));
  ASSERT_TRUE(save_user_settings(Settings{}));
  EXPECT_EQ(load_user_settings().GameSpeed, 3);
  EXPECT_TRUE(std::filesystem::exists(pref.file("a/b/QV7.INI")));
  // A file where the folder should be: nothing can be written.
  write_text(pref.file("blocker"), "x");
  // A regular file in the path stops the folder from being created even for the superuser, whom
  // permission bits would not stop.
  qv7test::ScopedEnv blocked("QV7_PREF_DIR", pref.file("blocker/sub"));
  EXPECT_FALSE(save_user_settings(Settings{}));
}

TEST_F(SettingsFile, SaveKeepsTheModeOfTheFile) {
  for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
    write_text(ini(), "[Options]\nGameSpeed=1\n");
    // chmod sets the mode exactly, whatever the umask, so a file created anew with a default mode
    // would be noticed.
    ASSERT_EQ(::chmod(ini().c_str(), mode), 0);
    ASSERT_TRUE(save_user_settings(Settings{}));
    EXPECT_EQ(mode_of(ini()), mode);
  }
}

TEST_F(SettingsFile, SaveOverAFileThatCannotBeReadWritesNothing) {
  // A link to itself exists but cannot be opened, even by the superuser the tests may run as.
  std::filesystem::create_symlink("QV7.INI", ini());
  Settings s;
  // Without this engine_ini_set would return false for lack of loaded settings, and the check
  // would say nothing about the unreadable file.
  g_user_settings = &s;
  EXPECT_FALSE(save_user_settings(s));
  EXPECT_FALSE(engine_ini_set("DataDir", "/games/q"));
  EXPECT_TRUE(std::filesystem::is_symlink(ini()));
  EXPECT_EQ(std::filesystem::read_symlink(ini()), "QV7.INI");
  // The lock file is created even though the save then fails.
  EXPECT_EQ(folder(), (std::set<std::string>{"QV7.INI", "QV7.INI.lock"}));
}

// A FIFO or a device under the settings file's name is refused by name at once (a FIFO's open
// would wait for a writer that never comes) and left as it is by a save.
TEST_F(SettingsFile, AFifoOrDeviceIsRefusedByNameWithoutWaitingAndNotReplaced) {
  ASSERT_EQ(::mkfifo(ini().c_str(), 0644), 0);
  qv7fixtures::SdlLogCapture log;
  Settings s = load_user_settings();
  EXPECT_EQ(s.GameSpeed, 3);
  EXPECT_NE(log.text().find("[settings] " + ini() + " is not a regular file: refused"), std::string::npos)
      << log.text();
  EXPECT_FALSE(save_user_settings(s));
  struct stat st {};
  ASSERT_EQ(::lstat(ini().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // A device behind a link of the file's name: refused the same way, the link kept.
  std::filesystem::remove(ini());
  std::filesystem::create_symlink("/dev/zero", ini());
  // Starts as ok, so the expected value can only have been set by the call. Reading /dev/zero
  // never reaches an end, so the refusal has to come before any read.
  SettingsFileState state = SettingsFileState::ok;
  (void)read_settings_doc(ini(), &state);
  EXPECT_EQ(state, SettingsFileState::unreadable);
  EXPECT_FALSE(save_user_settings(s));
  EXPECT_EQ(std::filesystem::read_symlink(ini()), "/dev/zero");
}

// A player's QV7.INI that is a link to a file elsewhere stays a link: the save writes the file
// the link points at, also through a second link and a relative one.
TEST_F(SettingsFile, SaveThroughALinkWritesTheLinksTargetAndKeepsTheLink) {
  qv7test::TempDir elsewhere;
  std::filesystem::create_directory(pref.file("keep"));
  write_text(elsewhere.file("mine.ini"), "; kept\n[Options]\nGameSpeed=1\n");
  std::filesystem::create_symlink(elsewhere.file("mine.ini"), pref.file("keep/hop.ini"));
  // The chain is QV7.INI to keep/hop.ini to mine.ini. This first link is relative and is resolved
  // against the folder it lies in, not the working directory.
  std::filesystem::create_symlink("keep/hop.ini", ini());
  Settings s = load_user_settings();
  EXPECT_EQ(s.GameSpeed, 1);
  s.GameSpeed = 5;
  ASSERT_TRUE(save_user_settings(s));
  EXPECT_TRUE(std::filesystem::is_symlink(ini()));
  EXPECT_EQ(std::filesystem::read_symlink(ini()), "keep/hop.ini");
  EXPECT_TRUE(std::filesystem::is_symlink(pref.file("keep/hop.ini")));
  const std::string text = read_text(elsewhere.file("mine.ini"));
  EXPECT_EQ(text.rfind("; kept\n[Options]\nGameSpeed=5\n", 0), 0u) << text;
  EXPECT_EQ(load_user_settings().GameSpeed, 5);
  // No temporary file is left in either folder.
  EXPECT_EQ(folder(), (std::set<std::string>{"QV7.INI", "QV7.INI.lock", "keep"}));
  std::set<std::string> there;
  for (const auto& e : std::filesystem::directory_iterator(elsewhere.path())) there.insert(e.path().filename().string());
  // The lock file lies beside the link in the preference folder, so the target's folder holds
  // nothing but the target.
  EXPECT_EQ(there, (std::set<std::string>{"mine.ini"}));
}

TEST_F(SettingsFile, SaveOverADamagedFileKeepsItBesideWithItsMode) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Both texts begin with readable settings, so a save that merged into them instead of setting
  // the file aside would carry MyOwnKey along.
  const Case cases[] = {
      {"binary data", "[Options]\nGameSpeed=5\nMyOwnKey=1\n" + std::string("\0\0\x01", 3)},
      {"too large", "[Options]\nGameSpeed=5\nMyOwnKey=1\n" + std::string(kMaxSettingsFileBytes, ';')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the copy kept in the round before; otherwise this round's copy would get the name
    // with ".2" and the comparison below would read the old one.
    std::filesystem::remove(ini() + ".damaged");
    write_text(ini(), c.text);
    ASSERT_EQ(::chmod(ini().c_str(), 0600), 0);
    Settings s;
    s.GameSpeed = 2;
    ASSERT_TRUE(save_user_settings(s));
    EXPECT_EQ(read_text(ini() + ".damaged"), c.text);
    // The file written in place of the damaged one takes over its mode.
    EXPECT_EQ(mode_of(ini()), 0600u);
    EXPECT_EQ(load_user_settings().GameSpeed, 2);
  }
  // A second damaged file does not replace the first one kept.
  write_text(ini(), std::string("x\0", 2));
  Settings loaded;
  g_user_settings = &loaded;
  // This way of writing sets a damaged file aside just as save_user_settings does.
  EXPECT_TRUE(engine_ini_set("DataDir", "/games/q"));
  EXPECT_EQ(read_text(ini() + ".damaged.2"), std::string("x\0", 2));
  // cases[1] was the last round of the loop, so its text is the one kept under the first name.
  EXPECT_EQ(read_text(ini() + ".damaged"), cases[1].text);
  EXPECT_EQ(settings_data_dir(), "/games/q");
}

TEST_F(SettingsFile, TwoProcessesSavingAtOnceKeepBothKeys) {
  constexpr int kSaves = 30;
  std::vector<pid_t> children;
  // Each child rewrites the whole file to change one key. If reading and writing were not done
  // under one lock, a child could write back an old value of the other's key.
  for (const char* key : {"FirstKey", "SecondKey"}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit: returning would run the rest of the test and the
    // fixture's cleanup, with its folder, a second time.
    if (pid == 0) {
      Settings s;
      g_user_settings = &s;
      int failures = 0;
      // The value changes each time because engine_ini_set also returns false when the value is
      // already there, which would count as a failure here.
      for (int i = 1; i <= kSaves; ++i) failures += engine_ini_set(key, std::to_string(i)) ? 0 : 1;
      ::_exit(failures > 100 ? 100 : failures);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
  }
  // Each child's last value is 30, so a lower or absent one means that an update was lost.
  IniDoc doc = read_settings_doc(ini());
  EXPECT_EQ(doc.get("Engine", "FirstKey"), std::to_string(kSaves));
  EXPECT_EQ(doc.get("Engine", "SecondKey"), std::to_string(kSaves));
  EXPECT_EQ(folder(), (std::set<std::string>{"QV7.INI", "QV7.INI.lock"}));
}

TEST_F(SettingsFile, SavingRemovesTheTemporaryFilesOfWritersThatDied) {
  // A process that has ended: its pid names no running process any more.
  pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  int status = 0;
  // Until it is waited for, an ended child remains as a zombie and its pid still exists.
  ASSERT_EQ(::waitpid(dead, &status, 0), dead);
  // The number after ".tmp." is the writer's pid, and it decides whether the file may go. This
  // process and its parent are both running, so their files must stay.
  const std::string gone = "QV7.INI.tmp." + std::to_string(dead) + ".3.4711";
  const std::string mine = "QV7.INI.tmp." + std::to_string(::getpid()) + ".0.1";
  const std::string parent = "QV7.INI.tmp." + std::to_string(::getppid()) + ".0.2";
  for (const std::string& name : {gone, mine, parent, std::string("QV7.INI.tmp.notapid"), std::string("OTHER.tmp.1.0.0")})
    write_text(pref.file(name), "half");
  Settings s;
  ASSERT_TRUE(save_user_settings(s));
  // Only the dead writer's file is gone. A name without a pid and a temporary file of another name
  // are not touched.
  EXPECT_EQ(folder(), (std::set<std::string>{"QV7.INI", "QV7.INI.lock", mine, parent, "QV7.INI.tmp.notapid",
                                             "OTHER.tmp.1.0.0"}));
}

TEST_F(SettingsFile, EngineIniSet) {
  // No settings loaded: nothing is written.
  EXPECT_FALSE(engine_ini_set("ResumeCampaign", "m1.map,DIZ,1"));
  EXPECT_FALSE(std::filesystem::exists(ini()));
  Settings s;
  g_user_settings = &s;
  // Absent key and empty value: nothing to do, and that is success.
  EXPECT_TRUE(engine_ini_set("ResumeCampaign", ""));
  EXPECT_FALSE(std::filesystem::exists(ini()));
  write_text(ini(), "; keep me\n[Engine]\nOther=1\n");
  EXPECT_TRUE(engine_ini_set("ResumeCampaign", "m1.map,DIZ,1"));
  EXPECT_EQ(read_text(ini()), "; keep me\n[Engine]\nOther=1\nResumeCampaign=m1.map,DIZ,1\n");
  // The same value again: nothing written.
  EXPECT_FALSE(engine_ini_set("ResumeCampaign", "m1.map,DIZ,1"));
  EXPECT_TRUE(engine_ini_set("ResumeCampaign", ""));
  // Clearing an existing key leaves the key with an empty value and does not remove the line.
  EXPECT_EQ(read_text(ini()), "; keep me\n[Engine]\nOther=1\nResumeCampaign=\n");
}

TEST_F(SettingsFile, DataDirWithLineBreakOrSemicolonIsRefused) {
  Settings s;
  g_user_settings = &s;
  // Written as it is, the first value would add a [Net] section to the file, and the part after a
  // semicolon would be read back as a comment.
  for (const char* bad : {"/games/q\n[Net]\nMaxAhead=1", "/games/q\r", "/games;q"}) {
    EXPECT_FALSE(engine_ini_set("DataDir", bad)) << bad;
    EXPECT_FALSE(data_dir_value_ok(bad));
  }
  EXPECT_FALSE(std::filesystem::exists(ini()));
  // A refused value does not reach the loaded settings either; an accepted one updates both them
  // and the file.
  EXPECT_EQ(s.DataDir, "");
  EXPECT_TRUE(engine_ini_set("DataDir", "/games/my q"));
  EXPECT_EQ(s.DataDir, "/games/my q");
  EXPECT_EQ(settings_data_dir(), "/games/my q");
}

TEST_F(SettingsFile, NetIniInt) {
  EXPECT_EQ(net_ini_int("MaxAhead", 10), 10);
  write_text(ini(), "[Net]\nMaxAhead=4\nFrameSendRate=$10\n[Other]\nHashEvery=3\n");
  EXPECT_EQ(net_ini_int("MaxAhead", 10), 4);
  // "$10" is hexadecimal, so 16.
  EXPECT_EQ(net_ini_int("FrameSendRate", 5), 16);
  // HashEvery stands under [Other], so the fallback 15 is returned and not the 3 from the file.
  EXPECT_EQ(net_ini_int("HashEvery", 15), 15);
}

// Has the three functions the hotkey templates call on a table. It collects the texts it is given
// in order, so applied shows what was loaded and when.
struct FakeHotkeys {
  std::string applied;
  static FakeHotkeys defaults() { return FakeHotkeys{"defaults;"}; }
  void load_ini_text(const std::string& text) { applied += text + ";"; }
  std::string to_ini_text() const { return "[Hotkey]\nStop=83\n"; }
};

TEST(HotkeyFiles, GameFileThenExpansionFallbackThenUserFile) {
  qv7test::TempDir game, user;
  EXPECT_TRUE(hotkey_ini_texts(game.path(), user.path() + "/").empty());
  write_text(game.file("KEYBOARDMD.INI"), "md");
  write_text(user.file("Keyboard.ini"), "user");
  // The names in the game folder are found whatever their case: KEYBOARDMD.INI here and
  // keyboard.ini below. The player's text comes last, so it is applied over the game's.
  EXPECT_EQ(hotkey_ini_texts(game.path(), user.path() + "/"), (std::vector<std::string>{"md", "user"}));
  write_text(game.file("keyboard.ini"), "base");
  EXPECT_EQ(hotkey_ini_texts(game.path(), user.path() + "/"), (std::vector<std::string>{"base", "user"}));
}

// The expansion's file stands in for the game folder's "Keyboard.ini" only when that one cannot be
// read; it never adds to it.
TEST(HotkeyFiles, ExpansionFileOnlyWhenTheGameFileCannotBeRead) {
  // make_base is a plain function pointer, so the lambdas in the table cannot capture anything and
  // get the folder as an argument.
  struct Case {
    const char* what;
    void (*make_base)(const qv7test::TempDir&);
    std::vector<std::string> expected;
  };
  // An empty file still counts as read: it gives an empty text and keeps the expansion's file out.
  // The size case is one byte over the limit.
  const Case cases[] = {
      {"readable", [](const qv7test::TempDir& d) { write_text(d.file("Keyboard.ini"), "base"); }, {"base", "user"}},
      {"empty but readable", [](const qv7test::TempDir& d) { write_text(d.file("Keyboard.ini"), ""); }, {"", "user"}},
      {"missing", [](const qv7test::TempDir&) {}, {"md", "user"}},
      {"a folder", [](const qv7test::TempDir& d) { std::filesystem::create_directory(d.file("Keyboard.ini")); },
       {"md", "user"}},
      {"too large",
       [](const qv7test::TempDir& d) { write_text(d.file("Keyboard.ini"), std::string(kMaxHotkeyFileBytes + 1, ';')); },
       {"md", "user"}},
      // Refused at once: a FIFO's open would wait for a writer.
      {"a FIFO", [](const qv7test::TempDir& d) { ASSERT_EQ(::mkfifo(d.file("Keyboard.ini").c_str(), 0644), 0); },
       {"md", "user"}},
      {"a device", [](const qv7test::TempDir& d) { std::filesystem::create_symlink("/dev/zero", d.file("Keyboard.ini")); },
       {"md", "user"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qv7test::TempDir game, user;
    write_text(game.file("KeyboardMD.ini"), "md");
    write_text(user.file("Keyboard.ini"), "user");
    // Run last, so that the expansion's file is in place in every case and only the base file
    // decides the result.
    c.make_base(game);
    EXPECT_EQ(hotkey_ini_texts(game.path(), user.path() + "/"), c.expected);
  }
}

// The player's own Keyboard.ini as a FIFO is refused by name; as a link, a save writes what the
// link points at and the link stays.
TEST(HotkeyFiles, ThePlayersFileAsAFifoIsRefusedAndAsALinkIsWrittenThrough) {
  qv7test::TempDir game, user, elsewhere;
  write_text(game.file("Keyboard.ini"), "base");
  const std::string pref = user.path() + "/";
  ASSERT_EQ(::mkfifo(user.file("Keyboard.ini").c_str(), 0644), 0);
  {
    qv7fixtures::SdlLogCapture log;
    // Refusing the player's file does not lose the game's own text.
    EXPECT_EQ(hotkey_ini_texts(game.path(), pref), (std::vector<std::string>{"base"}));
    EXPECT_NE(log.text().find("[hotkeys] " + pref + "Keyboard.ini is not a regular file: refused"),
              std::string::npos)
        << log.text();
  }
  std::filesystem::remove(user.file("Keyboard.ini"));
  // Old content, so that the comparison at the end shows that the link's target was really
  // rewritten.
  write_text(elsewhere.file("keys.ini"), "old");
  std::filesystem::create_symlink(elsewhere.file("keys.ini"), user.file("Keyboard.ini"));
  ASSERT_TRUE(save_hotkey_text(pref, "[Hotkey]\nStop=83\n"));
  EXPECT_TRUE(std::filesystem::is_symlink(user.file("Keyboard.ini")));
  EXPECT_EQ(read_text(elsewhere.file("keys.ini")), "[Hotkey]\nStop=83\n");
}

TEST(HotkeyFiles, SaveWritesKeyboardIniInThePreferenceFolder) {
  qv7test::TempDir user;
  qv7test::ScopedEnv env("QV7_PREF_DIR", user.path());
  ASSERT_TRUE(save_hotkey_table(FakeHotkeys{}));
  EXPECT_EQ(read_text(user.file("Keyboard.ini")), "[Hotkey]\nStop=83\n");
  // Only the start is compared: the defaults must be applied before the text of any file.
  EXPECT_EQ(load_hotkey_table<FakeHotkeys>().applied.rfind("defaults;", 0), 0u);
  // An empty folder name is refused, so nothing is written.
  EXPECT_FALSE(save_hotkey_text("", "x"));
}

// Writes of Keyboard.ini killed mid-write leave their temporary files; the next write removes
// those of writers that are gone, and keeps a live writer's and every other file's.
TEST(HotkeyFiles, TheNextWriteRemovesTheTemporaryFilesOfKilledWrites) {
  qv7test::TempDir user;
  const std::string pref = user.path() + "/";
  // Two MiB of filler make the write last long enough to be killed in the middle.
  const std::string text = "[Hotkey]\n" + std::string(2u << 20, ';') + "\nStop=83\n";
  std::set<std::string> killed;
  for (int round = 0; round < 3; ++round) {
    const std::vector<std::string> left =
        qv7fixtures::kill_writer_mid_write(pref, [&] { (void)save_hotkey_text(pref, text); });
    // Without a file left behind the final check would pass without having tested anything.
    ASSERT_FALSE(left.empty()) << "no writer was caught mid-write";
    killed.insert(left.begin(), left.end());
  }
  pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(dead, &status, 0), dead);
  const std::string gone = "Keyboard.ini.tmp." + std::to_string(dead) + ".3.4711";
  // Three reasons to keep a file: its writer is still running, it belongs to QV7.INI although its
  // writer is dead, or its name has no pid.
  const std::set<std::string> kept = {"Keyboard.ini.tmp." + std::to_string(::getpid()) + ".0.1",
                                      "QV7.INI.tmp." + std::to_string(dead) + ".0.1", "Keyboard.ini.tmp.mine"};
  write_text(user.file(gone), "half");
  for (const std::string& name : kept) write_text(user.file(name), "half");

  ASSERT_TRUE(save_hotkey_text(pref, "[Hotkey]\nStop=84\n"));
  std::set<std::string> expected = kept;
  expected.insert("Keyboard.ini");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(user.path())) names.insert(e.path().filename().string());
  // Compares the whole folder, so a leftover from any of the killed rounds, or from the new write
  // itself, would fail it.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(read_text(user.file("Keyboard.ini")), "[Hotkey]\nStop=84\n");
}

}  // namespace settings_test

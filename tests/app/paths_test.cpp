/*
 * Checks where the engine keeps its own files and how it picks the game folder. The environment
 * and the global command-line folder feed the candidates, and choose_install_dir() then takes the
 * first acceptable one and ends it with a slash. Scoped variables and temporary folders keep the
 * cases apart.
 */
#include "app/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_util.h"

namespace paths_test {

using namespace qv7engine;

TEST(Paths, PrefDirComesFromTheVariableWithATrailingSlash) {
  qv7test::TempDir dir;
  qv7test::ScopedEnv env("QV7_PREF_DIR", dir.path());
  EXPECT_EQ(pref_dir_path(), dir.path() + "/");
  EXPECT_EQ(data_dir_ini_path(), dir.path() + "/QV7.INI");
  EXPECT_EQ(save_games_dir(), dir.path() + "/Saved Games");
  // Nothing here creates the folder, so it exists only because save_games_dir() made it while
  // returning the path.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/Saved Games"));
}

TEST(Paths, InstallDirCandidatesInOrder) {
  qv7test::TempDir with_marker, without;
  // An empty file is enough: the search goes by the marker's name, not its contents.
  qv7test::write_text(with_marker.file("QV7.MIX"), "");
  std::string marked = with_marker.path() + "/";
  struct Case {
    InstallDirCandidates c;
    std::string expected;
  };
  const Case cases[] = {
      // Set candidates win whether or not they hold the game.
      {{"/cli", "/env", "/ini", marked, "", "/fixed/"}, "/cli/"},
      {{"", "/env", "/ini", marked, "", "/fixed/"}, "/env/"},
      {{"", "", "/ini/", marked, "", "/fixed/"}, "/ini/"},
      // Searched candidates must hold the marker archive (any case).
      {{"", "", "", marked, "", "/fixed/"}, marked},
      {{"", "", "", without.path(), marked, "/fixed/"}, marked},
      {{"", "", "", without.path(), "", marked}, marked},
      // Nothing holds it: the last candidate.
      {{"", "", "", without.path(), "", "/fixed"}, "/fixed/"},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_install_dir(c.c), c.expected) << c.expected;
}

TEST(Paths, LinuxCandidates) {
  qv7test::ScopedEnv env("QV7_INSTALL_DIR", std::string("/from/env"));
  qv7test::TempDir pref;
  qv7test::ScopedEnv pref_env("QV7_PREF_DIR", pref.path());
  g_data_dir_cli = "/from/cli";
  InstallDirCandidates c = install_dir_candidates();
  // The folder is a process-wide global, so it is cleared at once, before it can win over the
  // other candidates in a later test.
  g_data_dir_cli.clear();
  EXPECT_EQ(c.cli, "/from/cli");
  EXPECT_EQ(c.env, "/from/env");
  EXPECT_EQ(c.registry, "");
  EXPECT_EQ(c.fixed, "/opt/qv7/game/");
  EXPECT_FALSE(c.program.empty());
}

}  // namespace paths_test

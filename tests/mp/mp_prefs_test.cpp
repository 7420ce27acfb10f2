// The multiplayer preferences in the settings file: what loads from [Net] (and the skirmish
// handle in its place), the player id made when there is none, and a save that keeps the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/ini_doc.h"
#include "mp/lobby_settings.h"
#include "mp/mp_prefs.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

// Opens in binary, so the text compares byte for byte with what was stored. A file that cannot be
// opened reads as empty text, just like an empty file.
std::string prefs_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void prefs_write(const std::string& path, const std::string& text) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a test loads it.
  std::ofstream(path, std::ios::binary) << text;
}

mpui::Prefs prefs_of(const std::string& text) { return mpui::Prefs::from_doc(qv7engine::IniDoc::parse(text)); }

}  // namespace

TEST(MpPrefs, LanPortIsKeptOnlyAbove1024AndUpTo65535) {
  const struct {
    const char* value;
    // Refused numbers are not clamped to the nearest limit: 70000 gives the default 50020, not
    // 65535.
    int port;
  } cases[] = {{"1024", 50020}, {"70000", 50020}, {"1025", 1025}, {"65535", 65535}, {"abc", 50020}, {"-5", 50020}};
  for (const auto& c : cases)
    EXPECT_EQ(prefs_of(std::string("[Net]\nLanPort=") + c.value + "\n").lan_port, c.port) << c.value;
  EXPECT_EQ(prefs_of("").lan_port, 50020);
}

TEST(MpPrefs, NamesAreCleanedAndFallBackToTheHandleThenToPlayer) {
  // Control bytes are dropped, so the first name ends up empty and falls through to "Player".
  // Twenty letters are cut to sixteen, and a comma, colon or equals sign each become an
  // underscore. When both sections name the player, [Net] wins.
  const struct {
    std::string ini;
    std::string nick;
  } cases[] = {
      {"[Net]\nNickname=\x01\x02\x03\n", "Player"},
      {"[Net]\nNickname=abcdefghijklmnopqrst\n", "abcdefghijklmnop"},
      {"[Net]\nNickname=a,b:c=d\n", "a_b_c_d"},
      {"[MultiPlayer]\nHandle=" + qv7engine::lobby_handle_encode("Handler") + "\n", "Handler"},
      {"[Net]\nNickname=Own\n[MultiPlayer]\nHandle=" + qv7engine::lobby_handle_encode("Handler") + "\n", "Own"},
      {"", "Player"},
  };
  for (const auto& c : cases) EXPECT_EQ(prefs_of(c.ini).nick, c.nick) << c.ini;
}

TEST(MpPrefs, PlayerIdReadsHexAndANewOddIdIsWrittenBack) {
  EXPECT_EQ(prefs_of("[Net]\nPlayerId=00000000000000ff\n").player_id, 255u);
  qv7fixtures::ScratchDir dir;
  // The stored forms are a zero id, an empty one, one that is not hex, a file without [Net] and an
  // empty file. Each must lead to a new id.
  for (const char* stored : {"[Net]\nPlayerId=0\n", "[Net]\nPlayerId=\n", "[Net]\nPlayerId=xyz\n", "[Other]\nA=1\n", ""}) {
    const std::string path = dir.path() + "QV7.INI";
    prefs_write(path, stored);
    const mpui::Prefs p = mpui::Prefs::load_from(path);
    EXPECT_NE(p.player_id, 0u) << stored;
    // An odd number cannot be zero, so a set low bit keeps a new id apart from the zero that
    // stands for none.
    EXPECT_EQ(p.player_id & 1, 1u) << stored;
    const qv7engine::IniDoc doc = qv7engine::IniDoc::parse(prefs_read(path));
    const std::optional<std::string> id = doc.get("Net", "PlayerId");
    ASSERT_TRUE(id.has_value()) << stored;
    // Sixteen digits hold a 64-bit id with its leading zeros kept.
    EXPECT_EQ(id->size(), 16u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos) << *id;
    // The second load must find the id the first one wrote; an id made afresh would differ.
    EXPECT_EQ(mpui::Prefs::load_from(path).player_id, p.player_id) << "the id lasts";
  }
}

TEST(MpPrefs, SavingKeepsEverythingElseAndLeavesTheHandle) {
  qv7fixtures::ScratchDir dir;
  const std::string path = dir.path() + "QV7.INI";
  const std::string handle = qv7engine::lobby_handle_encode("Handler");
  prefs_write(path, "; the player's own comment\n[Options]\nGameSpeed=3 ; fast\n\n[MultiPlayer]\nHandle=" + handle +
                        "\n");
  mpui::Prefs p = mpui::Prefs::load_from(path);
  EXPECT_EQ(p.nick, "Handler");
  p.server = "example.test:50001";
  p.lan_port = 50123;
  ASSERT_TRUE(p.save_to(path));
  const std::string text = prefs_read(path);
  EXPECT_NE(text.find("; the player's own comment"), std::string::npos);
  EXPECT_NE(text.find("GameSpeed=3 ; fast"), std::string::npos);
  const qv7engine::IniDoc doc = qv7engine::IniDoc::parse(text);
  // The file had no Nickname, so the name taken from the handle is now stored under [Net] as well.
  EXPECT_EQ(doc.get("Net", "Nickname"), std::optional<std::string>("Handler"));
  EXPECT_EQ(doc.get("MultiPlayer", "Handle"), std::optional<std::string>(handle));
  const mpui::Prefs back = mpui::Prefs::load_from(path);
  EXPECT_EQ(back.server, "example.test:50001");
  EXPECT_EQ(back.lan_port, 50123);
  EXPECT_EQ(back.player_id, p.player_id);
  // Nothing of the temporary file is left beside it.
  int files = 0;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and adds 0 or 1.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files += e.path().filename().string().rfind("QV7.INI.tmp", 0) == 0;
  EXPECT_EQ(files, 0);
}

TEST(MpPrefs, TheSharedRandomSourceNeverGivesZero) {
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t v = mpui::random_u32();
    EXPECT_NE(v, 0u);
    seen.insert(v);
  }
  // A few repeats among 64 draws are tolerated, while a source stuck on a few values fails.
  EXPECT_GT(seen.size(), 60u);
  mpui::init_once();
  mpui::init_once();  // a second start does nothing
}

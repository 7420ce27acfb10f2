/*
 * Runs the make_gamedata program and checks the folder it leaves on disk through the project's own
 * asset readers. The fixture writes one folder for the suite and keeps the tool's printed output;
 * the tests only read from them, so they can run in any order. The first tests treat the folder as
 * plain files: names, repeatability, total size and the usage message. The later ones open
 * archives by name, pull entries out with read_from and hand the bytes to the string, palette,
 * font, sprite and voxel loaders.
 */
#include "tests/build_config.h"
#include "tests/gamedata/game_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "assets/csf.h"
#include "assets/fnt.h"
#include "assets/hva.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/pcx.h"
#include "assets/shp.h"
#include "assets/ufnt.h"
#include "assets/vpl.h"
#include "assets/vxl.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/interface_texts.h"

namespace {

// A file that cannot be opened reads as empty, so in a comparison a missing file differs from one
// with content.
std::vector<uint8_t> slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the tool into `dir` and returns what it printed.
std::string run_tool(const std::string& dir) {
  // The quotes keep a path with spaces as one argument to the shell that popen starts.
  const std::string cmd = std::string(qv7test::make_gamedata_exe()) + " '" + dir + "'";
  // The deleter closes the pipe on return and drops the exit status, so a failed run shows only
  // through the output and the files. It is not called for a null pipe, which leaves the output
  // empty.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  char buf[256];
  while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
}

// Folder and listing are static because the suite-wide set-up and tear-down are static functions.
// A test that changed the folder would change it for the tests after it.
class GameFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv7fixtures::ScratchDir;
    listing_ = new std::string(run_tool(dir_->path()));
  }
  static void TearDownTestSuite() {
    delete listing_;
    delete dir_;
  }
  // The name is appended as it is, so the scratch path has to end in a separator.
  static qv7assets::MixFile open(const std::string& name) { return qv7assets::MixFile::open_path(dir_->path() + name); }

  static qv7fixtures::ScratchDir* dir_;
  static std::string* listing_;
};
qv7fixtures::ScratchDir* GameFolder::dir_ = nullptr;
std::string* GameFolder::listing_ = nullptr;

TEST_F(GameFolder, ToolListsEveryFileItWrote) {
  std::set<std::string> listed;
  // Cuts the output at each newline: for "a.mix\nb.mix\n" the first name spans 0 to 5 and the next
  // starts at 6.
  for (size_t at = 0; at < listing_->size();) {
    const size_t end = listing_->find('\n', at);
    listed.insert(listing_->substr(at, end - at));
    at = end + 1;
  }
  std::set<std::string> present;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_->path())) {
    // Paths are taken relative to the folder with forward slashes, so a file in a subfolder
    // compares as "Movies/DIZintro.bik". Directories are left out.
    if (e.is_regular_file()) present.insert(std::filesystem::relative(e.path(), dir_->path()).generic_string());
  }
  EXPECT_EQ(listed, present);
  // Two empty sets are equal, so a tool that wrote and listed nothing would pass the comparison
  // above.
  EXPECT_FALSE(present.empty());
}

TEST_F(GameFolder, SameBuildWritesTheSameBytes) {
  qv7fixtures::ScratchDir second;
  run_tool(second.path());
  size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_->path())) {
    if (!e.is_regular_file()) continue;
    ++files;
    const auto name = std::filesystem::relative(e.path(), dir_->path());
    EXPECT_EQ(slurp(e.path()), slurp(std::filesystem::path(second.path()) / name)) << name;
  }
  // The loop above walks only the first folder; the count catches files that only the second one
  // has.
  size_t second_files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(second.path())) second_files += e.is_regular_file();
  EXPECT_EQ(files, second_files);
}

TEST_F(GameFolder, StaysSmall) {
  uintmax_t total = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_->path())) {
    if (e.is_regular_file()) total += e.file_size();
  }
  // The limit is 20 MiB, 20,971,520 bytes, over all files including those in subfolders.
  EXPECT_LT(total, 20u * 1024 * 1024);
}

TEST_F(GameFolder, UsageWithoutAFolder) {
  // popen reads standard output alone, so the redirection brings in a message written to standard
  // error.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((std::string(qv7test::make_gamedata_exe()) + " 2>&1").c_str(), "r"),
                                             pclose);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe.get())) out += buf;
  // Closed by hand to get the exit status; release() gives up the pointer first, so the deleter
  // does not close the pipe a second time.
  const int status = pclose(pipe.release());
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("usage: make_gamedata DIR"), std::string::npos);
}

// Every archive opens, and so does every archive nested in it, at any depth.
TEST_F(GameFolder, EveryArchiveOpens) {
  struct Nested {
    const char* outer;
    std::vector<const char*> inner;
  };
  const Nested layout[] = {
      {"qv7.mix", {"local.mix", "cache.mix", "neutral.mix", "sidec01.mix", "sidec02.mix", "tarrock.mix",
                   "temperat.mix", "generic.mix"}},
      {"qv7md.mix", {"localmd.mix", "cachemd.mix", "tarrmd.mix"}},
      {"language.mix", {"cameo.mix", "audio.mix"}},
      {"langmd.mix", {"audiomd.mix"}},
      {"theme.mix", {}},
      {"thememd.mix", {}},
      {"multimd.mix", {}},
      {"mapsmd03.mix", {}},
      {"expandmd01.mix", {}},
  };
  for (const Nested& n : layout) {
    SCOPED_TRACE(n.outer);
    qv7assets::MixFile outer;
    // A failure here ends the test, since the nested archives cannot be tried without their outer
    // one; a failing nested archive is reported and the loop goes on.
    ASSERT_NO_THROW(outer = open(n.outer));
    for (const char* inner : n.inner) EXPECT_NO_THROW(outer.open_nested(inner)) << inner;
  }
}

TEST_F(GameFolder, StringTablesLoad) {
  const qv7assets::MixFile lang = open("language.mix");
  const auto* e = lang.find("qv7.csf");
  ASSERT_NE(e, nullptr);
  const std::vector<uint8_t> bytes = lang.read(*e);
  const qv7assets::CsfStrings strings = qv7assets::CsfStrings::load(bytes.data(), bytes.size());
  // Looked up and asserted before each dereference, because find gives null for an unknown label.
  ASSERT_NE(strings.find("Name:MTNK"), nullptr);
  EXPECT_EQ(*strings.find("Name:MTNK"), u"Lynx Tank");
  ASSERT_NE(strings.find("GUI:StartGame"), nullptr);
  EXPECT_EQ(*strings.find("GUI:StartGame"), u"Start Game");
  ASSERT_NE(strings.find("TXT_LOW_POWER"), nullptr);
  EXPECT_EQ(*strings.find("TXT_LOW_POWER"), u"Low power");

  const qv7assets::MixFile langmd = open("langmd.mix");
  const auto* md = langmd.find("qv7md.csf");
  ASSERT_NE(md, nullptr);
  const std::vector<uint8_t> md_bytes = langmd.read(*md);
  EXPECT_NE(qv7assets::CsfStrings::load(md_bytes.data(), md_bytes.size()).find("GUI:Battle"), nullptr);
}

// Throws with the entry's name instead of returning empty bytes, so a missing entry fails the
// calling test and says which one it was.
std::vector<uint8_t> read_from(const qv7assets::MixFile& mix, const char* name) {
  const auto* e = mix.find(name);
  if (!e) throw std::runtime_error(std::string("missing ") + name);
  return mix.read(*e);
}

// The label's words as the label spells them: "STT:OptionsButtonSneak" gives "Options Button
// Sneak", "TXT_LOW_POWER" gives "LOW POWER".
std::string words_of_label(std::string_view label) {
  // Without a separator find_first_of gives npos, and adding 1 wraps to 0, so the whole label is
  // kept.
  const std::string_view rest = label.substr(label.find_first_of(":_") + 1);
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '_') {
      out += ' ';
      continue;
    }
    // A space goes in only where a capital follows a small letter: the B in "OptionsButton" starts
    // a word, while a run of capitals such as "LOW" stays together.
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(rest[i - 1])))
      out += ' ';
    out += c;
  }
  return out;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST_F(GameFolder, EveryInterfaceLabelReadsAsTheTablesOwnText) {
  const std::vector<uint8_t> bytes = read_from(open("language.mix"), "qv7.csf");
  const qv7assets::CsfStrings strings = qv7assets::CsfStrings::load(bytes.data(), bytes.size());
  for (const qv7gamedata::LabelText& t : qv7gamedata::interface_texts()) {
    SCOPED_TRACE(t.label);
    const std::string text = t.text;
    const std::u16string* shown = strings.find(t.label);
    ASSERT_NE(shown, nullptr);
    // Each char widens to one UTF-16 unit, which matches the table only for ASCII texts.
    EXPECT_EQ(*shown, std::u16string(text.begin(), text.end()));
    // No key for a text: no label's prefix in it; a tip is a sentence, not its label's words.
    for (const char* prefix : {"GUI:", "STT:", "THEME:", "TXT_", "CRD_TTL:"}) {
      EXPECT_EQ(text.find(prefix), std::string::npos);
    }
    if (std::string_view(t.label).starts_with("STT:")) {
      // Both sides are upper-cased, so a tip that differs from its label's words only in case
      // still fails.
      EXPECT_NE(upper(text), upper(words_of_label(t.label)));
      EXPECT_EQ(text.back(), '.');
    }
  }
  // The confirm popups ask in words.
  EXPECT_EQ(*strings.find("GUI:AskAbortMission"), u"What would you like to do?");
  EXPECT_EQ(*strings.find("GUI:Leave"), u"Quit");
}

// Media of each kind decode with the project's readers, and the sprites draw owner parts in
// the house colour range.
TEST_F(GameFolder, MediaDecode) {
  const qv7assets::MixFile main = open("qv7.mix");
  const qv7assets::MixFile cache = main.open_nested("cache.mix");
  EXPECT_NO_THROW(qv7assets::Palette::load(read_from(cache, "unittem.pal")));
  EXPECT_NO_THROW(qv7assets::Palette::load(read_from(cache, "isotem.pal")));
  EXPECT_NO_THROW(qv7assets::Font::load(read_from(cache, "12metfnt.fnt")));

  const qv7assets::MixFile local = main.open_nested("local.mix");
  EXPECT_NO_THROW(qv7assets::UFont::load(read_from(local, "game.fnt")));
  EXPECT_NO_THROW(qv7assets::Vpl::load(read_from(local, "voxels.vpl")));
  const std::vector<uint8_t> logo = read_from(local, "logo.pcx");
  EXPECT_NO_THROW(qv7assets::decode_pcx(logo.data(), logo.size()));

  const qv7assets::MixFile units = main.open_nested("tarrock.mix");
  for (const char* name : {"e1.shp", "ggcnst.shp", "ggcnstmk.shp", "tesla.shp", "pips.shp", "mouse.shp", "boomsm.shp"}) {
    SCOPED_TRACE(name);
    qv7assets::ShpFile shp;
    ASSERT_NO_THROW(shp = qv7assets::ShpFile::load(read_from(units, name)));
    EXPECT_GT(shp.frame_count(), 0);
  }
  const qv7assets::ShpFile e1 = qv7assets::ShpFile::load(read_from(units, "e1.shp"));
  bool house_colour = false;
  // Stops at the first frame with a pixel of index 16 to 31, both ends included; one such pixel in
  // any frame is enough.
  for (int f = 0; f < e1.frame_count() && !house_colour; ++f) {
    const std::vector<uint8_t> px = e1.decode_indexed(f);
    for (uint8_t c : px) house_colour |= c >= 16 && c <= 31;
  }
  EXPECT_TRUE(house_colour);

  // The outer archive is a temporary that ends with this statement, so the nested one must be
  // usable without it.
  const qv7assets::MixFile voxels = open("qv7md.mix").open_nested("localmd.mix");
  // Each model needs both its .vxl and its .hva under the same base name; the tank's turret and
  // barrel are models of their own.
  for (const char* base : {"mtnk", "mtnktur", "mtnkbarl", "harv", "orca", "dest"}) {
    SCOPED_TRACE(base);
    const std::string b(base);
    EXPECT_NO_THROW(qv7assets::load_vxl(read_from(voxels, (b + ".vxl").c_str())));
    EXPECT_NO_THROW(qv7assets::load_hva(read_from(voxels, (b + ".hva").c_str())));
  }
}

TEST_F(GameFolder, ExpansionArchiveHoldsTheGameIniFiles) {
  const qv7assets::MixFile md = open("qv7md.mix");
  for (const char* name : {"rulesmd.ini", "artmd.ini", "soundmd.ini", "aimd.ini", "evamd.ini", "thememd.ini",
                           "mpmodesmd.ini", "MPBattleMD.ini", "MPFixedMD.ini"})
    EXPECT_NE(md.find(name), nullptr) << name;
  // This file lies loose in the folder, not in an archive. file_size throws when it is missing, so
  // absence fails the test as well as emptiness.
  EXPECT_NE(std::filesystem::file_size(dir_->path() + "Keyboard.ini"), 0u);
}

}  // namespace

// Save slots: fresh file names, safe writes, deletion and the list of a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/save/save_slots.h"
#include "tests/fixtures/killed_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace save_slots_test {

namespace fs = std::filesystem;
using qv7engine::save::Bytes;
using qv7engine::save::SaveFile;
using qv7engine::save::SlotEntry;

Bytes save_bytes(const std::string& description, int version = 47) {
  SaveFile f;
  f.description = description;
  f.sections[qv7engine::save::kTagWorld] = Bytes(16, 1);
  Bytes bytes = qv7engine::save::encode_save(f);
  bytes[8] = static_cast<std::uint8_t>(version);
  return bytes;
}

void put(const std::string& path, const Bytes& bytes) {
  ASSERT_TRUE(qv7engine::save::write_file(path, bytes));
}

TEST(SaveSlots, NewNamesFollowTheSeededStream) {
  qv7fixtures::ScratchDir dir;
  EXPECT_EQ(qv7engine::save::new_save_name(dir.path(), 0), "SAVE4976.SAV");
  put(dir.path() + "SAVE4976.SAV", {});
  EXPECT_EQ(qv7engine::save::new_save_name(dir.path(), 0), "SAVE610B.SAV");
  put(dir.path() + "SAVE610B.SAV", {});
  EXPECT_EQ(qv7engine::save::new_save_name(dir.path(), 0), "SAVE16B8.SAV");
}

TEST(SaveSlots, WritingReplacesTheFileAndLeavesNoTemporaryFile) {
  qv7fixtures::ScratchDir dir;
  const std::string path = dir.path() + "SAVE0001.SAV";
  put(path, {1, 2, 3});
  put(path, {4, 5});
  Bytes back;
  ASSERT_TRUE(qv7engine::save::read_file_bytes(path, back));
  EXPECT_EQ(back, (Bytes{4, 5}));
  int files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
  EXPECT_TRUE(qv7engine::save::read_file_bytes(path, back));
  put(path, {});
  EXPECT_TRUE(qv7engine::save::read_file_bytes(path, back));
  EXPECT_TRUE(back.empty());
}

// A target the new file cannot replace (here a folder of that name) fails the write; what is
// there stays, and no temporary file is left beside it.
TEST(SaveSlots, AWriteThatCannotReplaceItsTargetFailsAndLeavesItAlone) {
  qv7fixtures::ScratchDir dir;
  const std::string path = dir.path() + "SAVE0002.SAV";
  fs::create_directories(path + "/inside");
  EXPECT_FALSE(qv7engine::save::write_file(path, {1}));
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
  int entries = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(SaveSlots, DeletingAMissingFileIsFalse) {
  qv7fixtures::ScratchDir dir;
  const std::string path = dir.path() + "SAVE0003.SAV";
  EXPECT_FALSE(qv7engine::save::delete_save(path));
  put(path, {1});
  EXPECT_TRUE(qv7engine::save::delete_save(path));
  EXPECT_FALSE(fs::exists(path));
}

TEST(SaveSlots, TheListHoldsSaveFilesWithTheirStateNewestFirst) {
  qv7fixtures::ScratchDir dir;
  const std::string d = dir.path();
  put(d + "x.sav", save_bytes("first"));
  put(d + "Y.Sav", save_bytes("second"));
  put(d + "x.sav.bak", save_bytes("not a save name"));
  put(d + "sav", save_bytes("too short"));
  fs::create_directory(d + "dir.SAV");
  put(d + "empty.SAV", {});
  Bytes old_version = save_bytes("old", 40);
  old_version[old_version.size() - 10] ^= 0xFF;  // broken sections do not matter
  put(d + "old.SAV", old_version);
  Bytes broken = save_bytes("broken");
  broken[broken.size() - 10] ^= 0xFF;
  put(d + "broken.SAV", broken);
  // Equal times order by name; a newer file comes first.
  const auto t = fs::file_time_type::clock::now();
  for (const char* name : {"x.sav", "Y.Sav", "empty.SAV", "old.SAV", "broken.SAV"})
    fs::last_write_time(d + name, t - std::chrono::hours(1));
  fs::last_write_time(d + "broken.SAV", t);

  const std::vector<SlotEntry> list = qv7engine::save::list_saves(d);
  std::vector<std::string> names;
  for (const SlotEntry& e : list) names.push_back(e.file_name);
  EXPECT_EQ(names, (std::vector<std::string>{"broken.SAV", "Y.Sav", "empty.SAV", "old.SAV", "x.sav"}));
  ASSERT_EQ(list.size(), 5u);
  EXPECT_TRUE(list[0].damaged);
  EXPECT_EQ(list[0].header.description, "broken");
  EXPECT_FALSE(list[1].damaged);
  EXPECT_EQ(list[1].header.description, "second");
  EXPECT_EQ(list[1].path, d + "Y.Sav");
  EXPECT_TRUE(list[2].damaged);
  EXPECT_EQ(list[2].header.description, "");
  EXPECT_TRUE(list[3].other_version);
  EXPECT_FALSE(list[3].damaged);
  EXPECT_EQ(list[3].header.version, 40);
  // The times are those of the wall clock, in nanoseconds since 1970.
  constexpr double kHourNs = 3600e9;
  const double now_ns = double(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  EXPECT_NEAR(double(list[4].modified), now_ns - kHourNs, 60e9);
  EXPECT_NEAR(double(list[0].modified - list[4].modified), kHourNs, 1e9);
}

TEST(SaveSlots, NoFolderListsNothing) {
  EXPECT_TRUE(qv7engine::save::list_saves("").empty());
  EXPECT_TRUE(qv7engine::save::list_saves("/nonexistent/qv7/saves").empty());
}

// A pid that names no running process: a child that has already ended.
pid_t save_slots_dead_pid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// Saves killed mid-write leave their temporary files beside the saves. The next save removes
// those of writers that are gone, whichever save they were for, and nothing else: not a live
// writer's, not a file of another naming, not one for a file that is no save.
TEST(SaveSlots, TheNextSaveRemovesTheTemporaryFilesOfKilledSaves) {
  qv7fixtures::ScratchDir dir;
  const Bytes bytes(2u << 20, 0x5A);
  std::vector<std::string> killed;
  // Forty kills, as a player who pulls the plug again and again would leave them.
  const char* const slot_names[] = {"SAVE0001.SAV", "AUTOSAVE.SAV", "SAVE0002.SAV"};
  for (int round = 0; round < 40; ++round) {
    const char* name = slot_names[round % 3];
    const std::string path = dir.path() + name;
    const std::vector<std::string> left =
        qv7fixtures::kill_writer_mid_write(dir.path(), [&] { (void)qv7engine::save::write_file(path, bytes); });
    ASSERT_FALSE(left.empty()) << name << ": no writer was caught mid-write";
    killed.insert(killed.end(), left.begin(), left.end());
  }
  const std::string dead = std::to_string(save_slots_dead_pid());
  const std::string own = std::to_string(::getpid());
  const std::vector<std::string> stale = {"SAVE0003.SAV.tmp." + dead + ".0.1", "save0004.sav.tmp." + dead + ".7.99"};
  const std::vector<std::string> kept = {"SAVE0005.SAV.tmp." + own + ".0.1", "SAVE0006.SAV.tmp.old",
                                         "SAVE0007.SAV.tmp." + dead + ".0.1.bak", "notes.txt.tmp." + dead + ".0.1",
                                         "SAVE0008.SAV.tmp." + dead + ".x.1"};
  // Written plainly: a save's own write would already clear the stale ones.
  for (const std::string& name : stale) std::ofstream(dir.path() + name) << "half";
  for (const std::string& name : kept) std::ofstream(dir.path() + name) << "half";
  fs::create_directory(dir.path() + "SAVE0009.SAV.tmp." + dead + ".0.1");

  put(dir.path() + "SAVE000A.SAV", bytes);
  const std::vector<std::string> names = qv7fixtures::folder_names(dir.path());
  for (const std::string& name : killed) EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
  for (const std::string& name : stale) EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
  for (const std::string& name : kept) EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  EXPECT_TRUE(fs::is_directory(dir.path() + "SAVE0009.SAV.tmp." + dead + ".0.1"));
  // Every save in the folder is whole: a killed write never replaced one with a part of itself.
  for (const std::string& name : names) {
    if (name.size() != 12 || name.substr(8) != ".SAV") continue;
    Bytes back;
    ASSERT_TRUE(qv7engine::save::read_file_bytes(dir.path() + name, back)) << name;
    EXPECT_TRUE(back == bytes) << name << " holds " << back.size() << " bytes";
  }
}

}  // namespace save_slots_test

// The save and load dialog over a folder of saved games: listing with its marks, the choice
// each mode reports, confirmations, the description box and failed deletes.
#include "game/frontend/save_load_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/paths.h"
#include "app/shell_ui.h"
#include "play/probe.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"

namespace save_load_dialog_test {

using namespace qv7engine;

// Encodes a small valid save, then patches bytes 8 to 11 with the version, lowest byte first, so
// files of other versions can be made with the current encoder: 47 is stored as 2F 00 00 00. With
// whole false the last two bytes are dropped, which leaves the header intact on a file that ends
// too early.
void write_save(const std::string& path, uint32_t version, const std::string& description, bool whole = true) {
  save::SaveFile f;
  f.description = description;
  f.saved_at = 1700000000;
  f.sections[save::kTagWorld] = {1, 2, 3};
  f.sections[save::kTagConfig] = {4};
  std::vector<uint8_t> bytes = save::encode_save(f);
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(version >> (8 * i));  // the format version
  if (!whole) bytes.resize(bytes.size() - 2);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

InputEvent dialog_key(int key) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.key = key;
  return ev;
}

// string::copy adds no terminator, so at most sizeof ev.text - 1 bytes are copied and the last
// byte stays as the event was made. A longer string is cut silently.
InputEvent dialog_text(const std::string& s) {
  InputEvent ev;
  ev.kind = kEvText;
  s.copy(ev.text, std::min(s.size(), sizeof ev.text - 1));
  return ev;
}

class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable must be set before save_games_dir() is asked, or the folder would come from the
    // setting that was there before.
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    folder_ = save_games_dir();
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { qv7fixtures::restore_pref_dir(); }

  std::string at(const std::string& name) const { return folder_ + "/" + name; }

  // Clicks a visible row, counted from the top of the list and not from the first save. Rows are
  // 16 canvas units high from y 82, so row 1 starts at 98, and ui_dev turns that into event
  // coordinates. Only the result of the press is kept in last_, because the choice is reported on
  // mouse down; the release shares its time stamp.
  void click_row(SaveLoadDialog& d, int visible_row, uint32_t time) {
    const SDL_Rect r = ui_dev(SDL_Rect{37, 82 + 16 * visible_row, 300, 16});
    InputEvent ev;
    ev.kind = kEvMouseDown;
    ev.x = r.x + 2;
    ev.y = r.y + r.h / 2;
    ev.time = time;
    last_ = d.handle(ev);
    ev.kind = kEvMouseUp;
    d.handle(ev);
  }

  qv7fixtures::ScratchDir pref_;
  std::string folder_;
  int last_ = 0;
};

TEST_F(Dialog, ListsSavesWithTheirMarks) {
  write_save(at("SAVE0001.SAV"), 47, "Current");
  write_save(at("SAVE0002.SAV"), 46, "Older");
  write_save(at("SAVE0003.SAV"), 48, "Newer");
  write_save(at("SAVE0004.SAV"), 47, "Cut short", false);
  std::ofstream(at("SAVE0005.SAV")) << "not a save";
  std::ofstream(at("notes.txt")) << "ignored";
  SaveLoadDialog d;
  d.open(SaveLoadDialog::kLoad, "");
  // Four encoded files and the text file named like a save make five; notes.txt gets no row. A
  // file that cannot be decoded still has a row, marked as damaged.
  ASSERT_EQ(d.rows.size(), 5u);
  std::map<std::string, std::string> marks;
  for (const save::SlotEntry& e : d.rows) {
    bool dimmed = false;
    marks[e.file_name] = SaveLoadDialog::row_mark(e, dimmed);
  }
  EXPECT_EQ(marks["SAVE0002.SAV"], "Older version");
  EXPECT_EQ(marks["SAVE0003.SAV"], "Newer version");
  EXPECT_EQ(marks["SAVE0004.SAV"], "Damaged");
  EXPECT_EQ(marks["SAVE0005.SAV"], "Damaged");
  EXPECT_FALSE(marks["SAVE0001.SAV"].empty());
}

TEST_F(Dialog, EachModeReportsItsChoice) {
  write_save(at("SAVE0001.SAV"), 47, "Good");
  write_save(at("SAVE0002.SAV"), 46, "Old");
  struct Case {
    int mode;
    const char* file;
    int result;
    const char* message;
  };
  for (const Case& c : {Case{SaveLoadDialog::kLoad, "SAVE0001.SAV", SaveLoadDialog::kLoadChosen, ""},
                        Case{SaveLoadDialog::kLoad, "SAVE0002.SAV", SaveLoadDialog::kNothing,
                             "Saved by another version of the engine: it cannot be loaded."},
                        Case{SaveLoadDialog::kSave, "", SaveLoadDialog::kSaveChosen, ""},
                        Case{SaveLoadDialog::kDelete, "SAVE0002.SAV", SaveLoadDialog::kNothing, ""}}) {
    SaveLoadDialog d;
    d.open(c.mode, "Skirmish");
    // Clearing the selection first makes the ASSERT_GE below catch a row that was not found, which
    // the selection made by open() would hide.
    d.selection = -1;
    for (int row = 0; row < d.row_count(); ++row) {
      const save::SlotEntry* e = d.row_entry(row);
      // The row for a new save has no entry, so row_entry() gives null there and the empty file
      // name in the table stands for it.
      if ((e && e->file_name == c.file) || (!e && c.file[0] == '\0')) d.selection = row;
    }
    ASSERT_GE(d.selection, 0) << c.file;
    EXPECT_EQ(d.handle(dialog_key(kKeyEnter)), c.result) << c.mode << " " << c.file;
    EXPECT_EQ(d.message, c.message);
    if (c.result == SaveLoadDialog::kLoadChosen) {
      EXPECT_EQ(d.path, at(c.file));
    }
    if (c.result == SaveLoadDialog::kSaveChosen) {
      EXPECT_FALSE(d.is_open);
      EXPECT_EQ(std::filesystem::path(d.path).parent_path(), std::filesystem::path(folder_));
      // The dialog picks the name of a new save itself, so only its folder and its first four
      // letters are checked.
      EXPECT_EQ(std::filesystem::path(d.path).filename().string().substr(0, 4), "SAVE");
    }
    // A save of another version cannot be loaded but can be deleted: Enter returns kNothing here
    // because the question has opened, not because the row was refused.
    if (c.mode == SaveLoadDialog::kDelete) {
      EXPECT_TRUE(d.confirming);
      EXPECT_EQ(d.confirm_text, "Delete this saved game?");
    }
  }
}

TEST_F(Dialog, OverwritingAndDeletingAskFirst) {
  write_save(at("SAVE0001.SAV"), 47, "Only");
  SaveLoadDialog save;
  save.open(SaveLoadDialog::kSave, "Mine");
  // In save mode row 0 is the new save, so one step down lands on the existing file, where Enter
  // has to ask before it reports a choice.
  save.move_sel(1);
  EXPECT_EQ(save.handle(dialog_key(kKeyEnter)), SaveLoadDialog::kNothing);
  EXPECT_EQ(save.confirm_text, "Overwrite this saved game?");
  save.handle(dialog_key(kKeyEscape));
  EXPECT_FALSE(save.confirming);
  EXPECT_TRUE(save.is_open);
  // commit(true) goes ahead as if the question had been answered with yes. Escape closed only the
  // question and left the selection on row 1, so the path is that of the existing file.
  EXPECT_EQ(save.commit(true), SaveLoadDialog::kSaveChosen);
  EXPECT_EQ(save.path, at("SAVE0001.SAV"));

  SaveLoadDialog del;
  del.open(SaveLoadDialog::kDelete, "");
  // The first commit only raises the question and the second removes the file. Deleting returns
  // kNothing and keeps the dialog open, since the caller has nothing left to do.
  del.commit(false);
  EXPECT_EQ(del.commit(true), SaveLoadDialog::kNothing);
  EXPECT_TRUE(del.is_open);
  EXPECT_TRUE(del.rows.empty());
  EXPECT_EQ(del.selection, -1);  // the last save went: nothing is selected
  EXPECT_FALSE(std::filesystem::exists(at("SAVE0001.SAV")));
}

TEST_F(Dialog, AFailedDeleteIsReportedAndTheListFollowsTheFolder) {
  // The file goes behind the dialog's back: the delete finds nothing to remove and fails.
  write_save(at("SAVE0009.SAV"), 47, "gone");
  SaveLoadDialog d;
  d.open(SaveLoadDialog::kDelete, "");
  ASSERT_EQ(d.rows.size(), 1u);
  // The row was read by open(), so it outlives the file until the dialog reads the folder again.
  std::filesystem::remove(at("SAVE0009.SAV"));
  d.commit(false);
  d.commit(true);
  EXPECT_EQ(d.message, "COULD NOT DELETE THAT SAVED GAME");
  // The list is refreshed after a failure too; otherwise the row would go on offering a file that
  // is gone.
  EXPECT_TRUE(d.rows.empty());
  EXPECT_EQ(d.selection, -1);
}

TEST_F(Dialog, TheDescriptionIsCleanedAndCappedAt80Bytes) {
  SaveLoadDialog d;
  d.open(SaveLoadDialog::kSave, "Skirmish");
  EXPECT_TRUE(d.prefilled);
  d.handle(dialog_text("A"));
  EXPECT_EQ(d.description, "A");  // the first character replaces the suggestion
  // "A" and seven chunks of ten bytes make 71, so the eighth has room for only nine more. Ending
  // on exactly 80 shows that a chunk is cut to fit and not refused whole.
  for (int i = 0; i < 20; ++i) d.handle(dialog_text("0123456789"));
  EXPECT_EQ(d.description.size(), 80u);
  d.handle(dialog_text("\x01\t"));
  EXPECT_EQ(d.description.size(), 80u);
  d.open(SaveLoadDialog::kSave, "");
  d.handle(dialog_text("ab\xc3\xa9"));
  d.handle(dialog_key(kKeyBackspace));
  EXPECT_EQ(d.description, "ab");  // both bytes of the last character go
  d.open(SaveLoadDialog::kSave, "Skirmish");
  d.handle(dialog_key(kKeyBackspace));
  EXPECT_EQ(d.description, "");  // a suggestion goes whole
  EXPECT_EQ(d.handle(dialog_key(kKeyEnter)), SaveLoadDialog::kNothing);
  EXPECT_EQ(d.message, "Please enter a description.");
  const std::string long_one(200, 'x');
  // The cap covers the suggestion as well as typed text: 200 bytes come in and 80 are kept.
  d.open(SaveLoadDialog::kSave, long_one);
  EXPECT_EQ(d.description.size(), 80u);
}

TEST_F(Dialog, ASecondClickWithin400MillisecondsOnTheSameRowChooses) {
  write_save(at("SAVE0001.SAV"), 47, "One");
  write_save(at("SAVE0002.SAV"), 47, "Two");
  struct Case {
    int first_row, second_row;
    uint32_t gap;
    int result;
  };
  // The second press must come less than 400 ms after the first: 5399 chooses and 5400 does not. A
  // quick press on another row only moves the selection. Each case opens a new dialog, so no
  // earlier click can count as the first.
  for (const Case& c : {Case{0, 0, 399, SaveLoadDialog::kLoadChosen}, Case{0, 0, 400, SaveLoadDialog::kNothing},
                        Case{0, 1, 50, SaveLoadDialog::kNothing}}) {
    SaveLoadDialog d;
    d.open(SaveLoadDialog::kLoad, "");
    click_row(d, c.first_row, 5000);
    EXPECT_EQ(last_, SaveLoadDialog::kNothing);
    click_row(d, c.second_row, 5000 + c.gap);
    EXPECT_EQ(last_, c.result) << c.first_row << c.second_row << " " << c.gap;
    EXPECT_EQ(d.selection, c.second_row);
  }
}

TEST_F(Dialog, AnEmptyFolderOffersOnlyTheNewSaveRowOrNothing) {
  SaveLoadDialog save;
  save.open(SaveLoadDialog::kSave, "x");
  EXPECT_EQ(save.row_count(), 1);
  EXPECT_EQ(save.selection, 0);
  SaveLoadDialog load;
  load.open(SaveLoadDialog::kLoad, "");
  EXPECT_EQ(load.selection, -1);
  EXPECT_EQ(load.handle(dialog_key(kKeyEnter)), SaveLoadDialog::kNothing);
  // With no rows there is nothing to move to, so -1 has to survive a move and not be clamped to
  // row 0.
  load.move_sel(-1);
  EXPECT_EQ(load.selection, -1);
  qv7play::Probe probe;
  load.play_probe(probe);
  EXPECT_EQ(probe.num("dialog_open"), 1);
  EXPECT_EQ(probe.texts["dialog_page"], "Load Mission");
  EXPECT_EQ(load.handle(dialog_key(kKeyEscape)), SaveLoadDialog::kClosed);
}

TEST_F(Dialog, MovingPastTheLastVisibleRowScrollsByOne) {
  // Counting from 10 keeps the number at two digits, so the names run from SAVE0010 to SAVE0029 at
  // equal length.
  for (int i = 0; i < 20; ++i) write_save(at("SAVE00" + std::to_string(10 + i) + ".SAV"), 47, "S");
  SaveLoadDialog d;
  d.open(SaveLoadDialog::kLoad, "");
  // From row 0, 17 steps reach row 17 with the list still at its top, so 18 rows are visible. The
  // next step selects row 18 and must scroll by one. Further steps stop at row 19, the last of 20.
  for (int i = 0; i < 17; ++i) d.move_sel(1);
  EXPECT_EQ(d.top, 0);
  d.move_sel(1);
  EXPECT_EQ(d.top, 1);
  for (int i = 0; i < 10; ++i) d.move_sel(1);
  EXPECT_EQ(d.selection, 19);
  d.move_sel(-100);
  EXPECT_EQ(d.selection, 0);
  EXPECT_EQ(d.top, 0);
}

TEST(SaveContainer, DecodingStopsAtTheFileEnd) {
  save::SaveFile f;
  f.description = "d";
  f.sections[save::kTagWorld] = std::vector<uint8_t>(10, 7);
  const std::vector<uint8_t> bytes = save::encode_save(f);
  save::SaveFile out;
  ASSERT_TRUE(save::decode_save(bytes, out, false));
  EXPECT_EQ(out.sections[save::kTagWorld].size(), 10u);
  // Tries every proper prefix, from no bytes at all to one byte short, so each read in the decoder
  // has to check what is left before it takes anything.
  for (size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(save::decode_save(cut, out, false)) << n;
  }
  std::vector<uint8_t> huge = bytes;
  // The length follows the version at bytes 8 to 11. This call passes true as the third argument
  // where those above pass false, so the bound must hold in that form as well.
  huge[12] = 0xFF;  // a description length far past the end
  huge[13] = 0xFF;
  EXPECT_FALSE(save::decode_save(huge, out, true));
}

}  // namespace save_load_dialog_test

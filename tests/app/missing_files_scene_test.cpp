/*
 * Drives the missing-files page without a window or a real dialog: a scripted picker supplies the
 * folder answers, recording hooks stand in for checking and storing a folder, and a software
 * canvas takes the drawing. A test builds the page, feeds it input events, queues a picker answer
 * and calls update(), which is where that answer takes effect. Text is checked by drawing the same
 * string on a second canvas and comparing pixels. The expected y positions follow from the number
 * of listed files, so changing the sample file lists moves almost every coordinate below.
 */
#include "app/missing_files_scene.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/block_font.h"
#include "app/exit_codes.h"
#include "tests/app/soft_canvas.h"

namespace missing_files_scene_test {

using namespace qv7engine;
using qv7test::Rgb;

// A folder dialog stand-in that answers from a script of results.
struct StandInPicker : FolderPicker {
  // Must be set before the page is built if a test wants the page to see no dialog from the start;
  // make() does so through the raw pointer.
  bool has = true;
  bool open_ok = true;
  int opened = 0;
  std::deque<std::pair<PickState, std::string>> answers;
  bool available() const override { return has; }
  bool start() override {
    ++opened;
    return open_ok;
  }
  PickState poll(std::string& folder) override {
    // An empty script means the dialog is still open, so a test can call update() any number of
    // times before it queues an answer.
    if (answers.empty()) return PickState::running;
    auto [s, f] = answers.front();
    answers.pop_front();
    // The folder is written only for a chosen result; a cancelled one leaves the caller's string
    // as it was.
    if (s == PickState::chosen) folder = f;
    return s;
  }
};

// Carries nothing but a recognisable name, by which a test can tell that the scene handed over
// came from the next hook.
struct NextScene : Scene {
  const char* name() const override { return "after"; }
};

// Two required files and one optional file make three rows of 24 pixels from y 176. The folder
// heading then stands at 176 + 3 * 24 + 12 = 260, the folder itself at 284 and the hint at 332.
DataCheck missing_in(const std::string& dir) {
  DataCheck c;
  c.dir = dir;
  c.missing_required = {"qv7.mix", "language.mix"};
  c.missing_optional = {"theme.mix"};
  return c;
}

// The picker is created here and moved into the page by make(), so each further make() needs a
// fresh `owned` and `picker` first. The hooks capture the fixture, and their calls can be read
// back from `checked` and `stored`.
struct MissingFilesPage : ::testing::Test {
  std::unique_ptr<StandInPicker> owned = std::make_unique<StandInPicker>();
  StandInPicker* picker = owned.get();  // stays valid once the page owns it
  std::vector<std::string> checked, stored;
  std::unique_ptr<MissingFilesScene> page;
  qv7test::SoftCanvas canvas{1280, 720};

  void make(bool with_picker = true) {
    picker->has = with_picker;
    MissingFilesScene::Hooks hooks;
    hooks.check = [this](const std::string& dir) {
      checked.push_back(dir);
      DataCheck c = missing_in(dir);
      // The comparison includes the trailing slash, so this branch is reached only if the page
      // adds one to the folder the picker returned.
      if (dir == "/games/good/") c.missing_required.clear(), c.missing_optional.clear();
      // Only the required list is replaced; theme.mix stays as the optional file, which leaves two
      // rows.
      if (dir == "/games/half/") c.missing_required = {"langmd.mix"};
      return c;
    };
    hooks.store = [this](const std::string& dir) {
      stored.push_back(dir);
      return true;
    };
    hooks.next = [] { return std::make_unique<NextScene>(); };
    page = std::make_unique<MissingFilesScene>(missing_in("/home/player/empty/"), std::move(owned), hooks);
  }

  // Presses at the centre of the rectangle, so a test passes the page's own button rectangle and
  // does not depend on where the button is.
  void click(const SDL_Rect& r) {
    InputEvent e;
    e.kind = kEvMouseDown;
    e.x = r.x + r.w / 2;
    e.y = r.y + r.h / 2;
    page->handle(e);
  }

  // Whether `text` is drawn at (x, y), scale 2, in colour c, exactly as the block font draws it.
  bool shows(std::string_view text, int x, int y, Rgb c) {
    // Every call redraws the page into the shared canvas, so the frame is current and stays there
    // for pixel checks made after the call.
    page->draw(canvas.renderer(), 1280, 720);
    qv7test::SoftCanvas ref(1280, 720);
    draw_text(ref.renderer(), text, x, y, 2, c.r, c.g, c.b);
    int w = block_text_width(text, 2);
    for (int yy = y; yy < y + 14; ++yy)
      for (int xx = x; xx < x + w; ++xx)
        if ((ref.at(xx, yy) == c) != (canvas.at(xx, yy) == c)) return false;
    return true;
  }
};

TEST_F(MissingFilesPage, NamesTheMissingFilesAndTheFolder) {
  make();
  // Names and the folder as they are written, not in capitals.
  EXPECT_TRUE(shows("qv7.mix", 124, 176, {255, 120, 100}));
  EXPECT_TRUE(shows("language.mix", 124, 200, {255, 120, 100}));
  EXPECT_TRUE(shows("theme.mix (OPTIONAL)", 124, 224, {160, 160, 160}));
  EXPECT_TRUE(shows("FOLDER SEARCHED:", 100, 260, {220, 220, 220}));
  EXPECT_TRUE(shows("/home/player/empty/", 124, 284, {160, 160, 160}));
  EXPECT_FALSE(shows("/HOME/PLAYER/EMPTY/", 124, 284, {160, 160, 160}));
  // The second row holds language.mix, so this also proves that the comparison can tell two names
  // in one colour apart.
  EXPECT_FALSE(shows("qv7.mix", 124, 200, {255, 120, 100}));
  // Title in large letters, and the browse button.
  EXPECT_GT(canvas.count({0, 60, 1280, 28}, Rgb{230, 200, 120}), 0);
  SDL_Rect b = page->browse_rect(1280, 720);
  // Reads the frame left by the last shows() call; three pixels in from the corner lies the
  // button's fill, not its label.
  EXPECT_EQ(canvas.at(b.x + 3, b.y + 3), (Rgb{40, 8, 8}));
  EXPECT_GT(canvas.count(b, Rgb{230, 200, 120}), 0);
}

TEST_F(MissingFilesPage, WithoutADialogThePageSaysToUseTheDataOption) {
  make(false);
  EXPECT_EQ(page->browse_rect(1280, 720).w, 0);
  // The page returns a zero-width rectangle here, so the place is written out: the click lands at
  // (510, 635) and must not start the picker.
  click({1280 / 2 - 240, 720 - 110, 220, 50});  // where browse would be
  EXPECT_EQ(picker->opened, 0);
  // The option as it must be typed.
  EXPECT_TRUE(shows("START THE GAME WITH --data <folder> TO NAME THE GAME FOLDER.", 100, 332,
                    {230, 200, 120}));
  EXPECT_FALSE(shows("START THE GAME WITH --DATA <FOLDER> TO NAME THE GAME FOLDER.", 100, 332,
                     {230, 200, 120}));
}

TEST_F(MissingFilesPage, CancelledDialogChangesNothing) {
  make();
  click(page->browse_rect(1280, 720));
  EXPECT_EQ(picker->opened, 1);
  EXPECT_TRUE(page->picking());
  // No answer is queued yet, so this update polls a running dialog and must leave the page
  // waiting.
  page->update(0.016);
  EXPECT_TRUE(page->picking()) << "dialog still open";
  click(page->browse_rect(1280, 720));
  EXPECT_EQ(picker->opened, 1) << "one dialog at a time";
  picker->answers.push_back({PickState::cancelled, ""});
  page->update(0.016);
  EXPECT_FALSE(page->picking());
  // A cancel must not even reach the check hook, or the page could replace its result and show
  // another folder.
  EXPECT_TRUE(checked.empty());
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(page->check().dir, "/home/player/empty/");
  EXPECT_EQ(page->next(), nullptr);
}

TEST_F(MissingFilesPage, WrongFolderKeepsThePageUpAndSaysWhatIsMissing) {
  make();
  click(page->browse_rect(1280, 720));
  // Given without a trailing slash on purpose: the check hook must receive it with one.
  picker->answers.push_back({PickState::chosen, "/games/half"});
  page->update(0.016);
  EXPECT_EQ(checked, std::vector<std::string>{"/games/half/"});
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(page->next(), nullptr);
  EXPECT_TRUE(shows("THE FOLDER YOU CHOSE LACKS THESE GAME FILES:", 100, 140, {220, 220, 220}));
  EXPECT_TRUE(shows("langmd.mix", 124, 176, {255, 120, 100}));
  // langmd.mix and theme.mix take two rows, so the folder moves up to 176 + 2 * 24 + 12 + 24 =
  // 260.
  EXPECT_TRUE(shows("/games/half/", 124, 260, {160, 160, 160}));
}

TEST_F(MissingFilesPage, RightFolderIsStoredAndTheGameGoesOn) {
  make();
  // Enter has to open the dialog just as a click on the browse button does; otherwise the queued
  // answer would never be taken.
  InputEvent enter;
  enter.kind = kEvKey;
  enter.key = kKeyEnter;
  page->handle(enter);
  picker->answers.push_back({PickState::chosen, "/games/good"});
  page->update(0.016);
  // The store hook gets the folder as the picker gave it, while the check hook saw it with a slash
  // added.
  EXPECT_EQ(stored, std::vector<std::string>{"/games/good"});
  auto next = page->next();
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->name(), "after");
  EXPECT_EQ(page->next(), nullptr) << "handed over once";
}

TEST_F(MissingFilesPage, DialogThatCannotStartIsReported) {
  make();
  picker->open_ok = false;
  click(page->browse_rect(1280, 720));
  EXPECT_FALSE(page->picking());
  // The message takes the line at y 332, where the hint stands when there is no dialog at all.
  EXPECT_TRUE(shows("THE FOLDER DIALOG COULD NOT BE OPENED. START THE GAME WITH --data <folder>.",
                    100, 332, {230, 200, 120}));
}

TEST_F(MissingFilesPage, QuitButtonEscapeAndCloseEndTheRun) {
  for (int how = 0; how < 3; ++how) {
    // The previous make() moved the picker away, and make() writes through `picker`, so both are
    // renewed before each of the three pages.
    owned = std::make_unique<StandInPicker>();
    picker = owned.get();
    make();
    InputEvent e;
    if (how == 0) click(page->quit_rect(1280, 720));
    if (how == 1) e.kind = kEvKey, e.key = kKeyEscape, page->handle(e);
    if (how == 2) e.kind = kEvQuit, page->handle(e);
    EXPECT_TRUE(page->wants_quit()) << how;
    // Nothing was loaded: the run ends with its own exit code, however it was ended.
    EXPECT_EQ(page->exit_code(), kExitNoGameData) << how;
  }
}

TEST_F(MissingFilesPage, SaysWhenTheFolderIsNotThere) {
  const std::pair<FolderState, const char*> cases[] = {
      {FolderState::absent, "FOLDER SEARCHED (IT DOES NOT EXIST):"},
      {FolderState::not_a_folder, "FOLDER SEARCHED (IT IS A FILE, NOT A FOLDER):"},
  };
  for (const auto& [state, note] : cases) {
    DataCheck c = missing_in("/no/such/");
    // Without the optional file two rows remain, which puts the heading at 236 and the folder at
    // 260.
    c.missing_optional.clear();
    c.folder = state;
    // The hooks can stay empty because this page is only drawn and never gets input or an update.
    page = std::make_unique<MissingFilesScene>(c, std::make_unique<StandInPicker>(), MissingFilesScene::Hooks{});
    EXPECT_TRUE(shows(note, 100, 236, {220, 220, 220})) << note;
    EXPECT_TRUE(shows("/no/such/", 124, 260, {160, 160, 160})) << note;
  }
}

TEST_F(MissingFilesPage, AFileThatCouldNotBeReadIsListedFirstAndTheRunEndsAsAFailedLoad) {
  DataCheck c;
  c.dir = "/games/q/";
  // Nothing is listed as missing, yet one unreadable file alone must make the check fail.
  c.unreadable = {"qv7md.mix"};
  EXPECT_FALSE(c.ok());
  page = std::make_unique<MissingFilesScene>(c, std::make_unique<StandInPicker>(), MissingFilesScene::Hooks{});
  EXPECT_TRUE(shows("THESE GAME FILES ARE DAMAGED OR MISSING:", 100, 140, {220, 220, 220}));
  EXPECT_TRUE(shows("qv7md.mix", 124, 176, {255, 120, 100}));
  // No quit event was sent, so the code follows from the check result and not from the way the
  // page was left.
  EXPECT_EQ(page->exit_code(), kExitLoadFailed);
}

TEST_F(MissingFilesPage, ManyMissingFilesAreSummed) {
  make();
  DataCheck many = missing_in("/x/");
  // 2 + 14 required files and one optional make 17 entries; ten are listed and the remaining seven
  // are summed in the eleventh row, at y 416.
  for (int i = 0; i < 14; ++i) many.missing_required.push_back("file" + std::to_string(i) + ".mix");
  MissingFilesScene p(many, std::make_unique<StandInPicker>(), {});
  p.draw(canvas.renderer(), 1280, 720);
  qv7test::SoftCanvas ref(1280, 720);
  draw_text(ref.renderer(), "AND 7 MORE", 124, 176 + 10 * 24, 2, 160, 160, 160);
  EXPECT_EQ(canvas.count({124, 416, 120, 14}, Rgb{160, 160, 160}),
            ref.count({124, 416, 120, 14}, Rgb{160, 160, 160}));
}

}  // namespace missing_files_scene_test

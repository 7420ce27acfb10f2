// The skirmish setup page without a game folder: its controls, the start and back paths, the
// settings it saves, its hover texts and what scripts see.
#include "game/skirmish/skirmish_setup_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ini_doc.h"
#include "app/paths.h"
#include "app/settings.h"
#include "app/shell_geometry.h"
#include "assets/rules.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"

namespace skirmish_setup_scene_test {

using namespace qv7engine;

// A frame point of a canvas point (the middle of the canvas pixel).
InputEvent skp_at(int kind, int cx, int cy, int button = 0) {
  InputEvent ev;
  ev.kind = kind;
  // The canvas is drawn at one and a half times its size, shifted right by 160, with no vertical
  // shift. The 0.75 is half a scaled pixel, so the point lands inside the canvas pixel and not on
  // its edge. Canvas (60, 20) becomes 250.75 and 30.75, cut to (250, 30).
  ev.x = static_cast<int>(cx * 1.5 + 160 + 0.75);
  ev.y = static_cast<int>(cy * 1.5 + 0.75);
  ev.button = button;
  return ev;
}

InputEvent skp_key(int key) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.key = key;
  return ev;
}

InputEvent skp_text(const char* s) {
  InputEvent ev;
  ev.kind = kEvText;
  // Going through "%s" keeps a percent sign in the text literal, and the size limit cuts a long
  // text while still ending it with a null.
  std::snprintf(ev.text, sizeof ev.text, "%s", s);
  return ev;
}

// Gives each test its own preference folder, an empty install folder and no user settings. Tests
// drive the scene with input events and read the outcome from its state, its targets, its probe or
// the captured log.
class SkirmishSetupPage : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    set_install_dir(empty_folder_.path());  // no archives: the page has no maps
    gf_csf_reset();
    g_user_settings = nullptr;
  }
  void TearDown() override {
    // Two tests point g_user_settings at a local variable that is gone once their body ends, so
    // the pointer has to be cleared before another test runs.
    g_user_settings = nullptr;
    qv7fixtures::restore_pref_dir();
    gf_csf_reset();
  }

  // Each call builds a new scene. A second call within a test therefore stands for a second visit
  // that loads what the first one saved.
  std::unique_ptr<SkirmishSetupScene> page() { return std::make_unique<SkirmishSetupScene>(rules_, true, art_); }

  static qv7play::Probe probe_of(SkirmishSetupScene& s) {
    qv7play::Probe p;
    s.play_probe(p);
    return p;
  }

  // Sends the press alone, without a release, so a slider grip taken this way stays held until the
  // test sends kEvMouseUp itself.
  static void press_at(SkirmishSetupScene& s, int cx, int cy) { s.handle(skp_at(kEvMouseDown, cx, cy)); }

  // Finds the target through the scene's own locate(), whose answer is already in frame pixels and
  // must not go through skp_at. A target that is not there fails the test, but the assertion only
  // leaves this helper; the calling test runs on.
  static void click(SkirmishSetupScene& s, const std::string& target) {
    int x = 0, y = 0;
    ASSERT_TRUE(s.locate(target, x, y)) << target;
    InputEvent ev;
    ev.kind = kEvMouseDown;
    ev.x = x;
    ev.y = y;
    s.handle(ev);
    // The same event is sent again with only its kind changed, so press and release fall on the
    // same point.
    ev.kind = kEvMouseUp;
    s.handle(ev);
  }

  qv7fixtures::ScratchDir pref_, empty_folder_;
  qv7assets::Rules rules_;
  MenuArt art_;
};

TEST_F(SkirmishSetupPage, WithoutMapsEightRowsShowAndSavingClearsTheMap) {
  auto s = page();
  EXPECT_EQ(s->map_index(), -1);
  EXPECT_EQ(s->map_max(), 8);
  const qv7play::Probe p = probe_of(*s);
  EXPECT_EQ(p.nums.at("visible_rows"), 8);
  EXPECT_EQ(p.nums.at("map_count"), 0);
  EXPECT_TRUE(p.has_target("combo:ai7"));
  s->commit_and_save();
  // Having no map is index -1 on the page, but the saved state gets 0 together with an empty file
  // name.
  EXPECT_EQ(s->state().scen_index, 0);
  EXPECT_EQ(s->state().scen_file, "");
  EXPECT_EQ(s->state().handle, "Player");
}

TEST_F(SkirmishSetupPage, StartWithoutAnOpponentShowsTheMessage) {
  auto s = page();
  // Row 1 starts with a computer player. Taking it away leaves the human alone, which is what
  // makes the start below fail.
  click(*s, "combo:ai1");
  click(*s, "pick:None");
  EXPECT_EQ(s->state().rows[1].ai, -1);
  click(*s, "start");
  ASSERT_TRUE(s->confirm().open);
  EXPECT_EQ(s->confirm().text, "You need at least two players to start the game!");
  // A refused start must not prepare a following scene, or the page would be left behind its own
  // message.
  EXPECT_EQ(s->next(), nullptr);
  s->handle(skp_key(kKeyEnter));
  EXPECT_FALSE(s->confirm().open);
  // Only the dialog's buttons are targets while it is open.
  click(*s, "start");
  // The second press on start has brought the message back, since row 1 is still empty, so the
  // page's own controls are missing from the targets again.
  EXPECT_EQ(s->targets().count("edit:name"), 0u);
}

TEST_F(SkirmishSetupPage, StartHandsTheConfigurationToTheLoadingScene) {
  auto s = page();
  // Capturing has to begin before the click, because the line is logged while the click is
  // handled.
  qv7fixtures::capture_log();
  click(*s, "start");
  const std::string log = qv7fixtures::captured_log();
  auto next = s->next();
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->name(), "loading");
  EXPECT_EQ(s->next(), nullptr);  // handed over once
  // Nothing was changed on the page, so speed, units and cash are its defaults, and the map is
  // blank because the install folder is empty.
  EXPECT_NE(log.find("[lobby] start map= slots=3 speed=1 units=10 cash=10000\n"), std::string::npos) << log;
}

TEST_F(SkirmishSetupPage, TheSeedMixesTheMapAndThePressTime) {
  // With a press time of 0 the time term vanishes, leaving the hash of the name mixed with the
  // closing constant. The time multiplier ends in B1 and the closing constant in B9; they are two
  // different numbers. For time 3 the product wraps at 32 bits to 0xDAA66D13.
  EXPECT_EQ(skirmish_seed("", 0), 0x811C9DC5u ^ 0x9E3779B9u);
  // FNV-1a of "a" is 0xE40C292C.
  EXPECT_EQ(skirmish_seed("a", 3), 0xE40C292Cu ^ (3u * 0x9E3779B1u) ^ 0x9E3779B9u);
  EXPECT_EQ(skirmish_seed("duel.map", 1234), skirmish_seed("duel.map", 1234));
  EXPECT_NE(skirmish_seed("duel.map", 1234), skirmish_seed("duel.map", 1235));
  auto s = page();
  // The press time is the argument, so asking twice with the same one has to give equal
  // configurations; a hidden clock or random draw inside build_config would break this.
  EXPECT_EQ(s->build_config(99), s->build_config(99));
}

TEST_F(SkirmishSetupPage, TheNameTakesNineteenPrintableBytes) {
  auto s = page();
  press_at(*s, 60, 20);
  ASSERT_TRUE(s->editing());
  // The default name "Player" has six letters; the two extra backspaces check that deleting from
  // an empty name does nothing.
  for (int i = 0; i < 8; ++i) s->handle(skp_key(kKeyBackspace));
  EXPECT_EQ(s->state().handle, "");
  // The control byte and both bytes of the accented letter are dropped one by one while the rest
  // of the same text is kept. The space after \xa9 also ends that hex escape.
  s->handle(skp_text("Ab\x01\xc3\xa9 c"));
  EXPECT_EQ(s->state().handle, "Ab c");
  // Four bytes are already there, so 15 of these 20 fit and the text is cut after E; a text that
  // is too long is not refused as a whole.
  s->handle(skp_text("0123456789ABCDEFGHIJ"));
  EXPECT_EQ(s->state().handle, "Ab c0123456789ABCDE");
  s->handle(skp_key(kKeyEnter));
  EXPECT_FALSE(s->editing());
  s->handle(skp_text("zz"));
  EXPECT_EQ(s->state().handle.size(), 19u);
}

// One press does both things: it ends the editing and leaves for the shell. In the map chooser and
// in an open drop-down, Escape closes only that part.
TEST_F(SkirmishSetupPage, EscapeWhileEditingLeavesThePage) {
  auto s = page();
  press_at(*s, 60, 20);
  s->handle(skp_key(kKeyEscape));
  EXPECT_FALSE(s->editing());
  auto next = s->next();
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->name(), "shell");
}

TEST_F(SkirmishSetupPage, EscapeInTheChooserOnlyClosesIt) {
  auto s = page();
  click(*s, "button:Customize Battle");
  ASSERT_TRUE(s->choosing_map());
  EXPECT_EQ(probe_of(*s).nums.at("button_enabled(Random Map)"), 0);
  s->handle(skp_key(kKeyEscape));
  EXPECT_FALSE(s->choosing_map());
  EXPECT_EQ(s->next(), nullptr);
}

TEST_F(SkirmishSetupPage, CheckBoxesFlipButBuildOffAllyStays) {
  auto s = page();
  // Held by value, so it stays a snapshot while the clicks below change the scene's own state.
  const LobbyState before = s->state();
  click(*s, "check:short");
  click(*s, "check:mcv");
  click(*s, "check:crates");
  click(*s, "check:superweapons");
  press_at(*s, 300, 325);  // the Build Off Ally box
  EXPECT_NE(s->state().short_game, before.short_game);
  EXPECT_NE(s->state().mcv_repacks, before.mcv_repacks);
  EXPECT_NE(s->state().crates, before.crates);
  EXPECT_NE(s->state().super_weapons, before.super_weapons);
  EXPECT_EQ(s->state().build_off_ally, before.build_off_ally);
  EXPECT_EQ(probe_of(*s).nums.at("check(buildoffally)"), before.build_off_ally ? 1 : 0);
}

TEST_F(SkirmishSetupPage, SlidersJumpDragAndRunFromSlowToFast) {
  auto s = page();
  press_at(*s, 321, 240);
  EXPECT_EQ(s->state().game_speed, 6);
  // A press away from the grip moves the value at once but starts no drag, so the next press needs
  // no release in between.
  EXPECT_EQ(s->drag_slider(), -1);
  press_at(*s, 397, 240);
  EXPECT_EQ(s->state().game_speed, 0);
  // Credits move in steps of the increment from the minimum.
  click(*s, "slider:credits=7500");
  EXPECT_EQ(s->state().credits, 7500);
  click(*s, "slider:credits=5000");
  EXPECT_EQ(s->state().credits, 5000);
  // A press on the units grip drags it.
  const int g = trackbar_thumb_x(s->state().unit_count, 10, 127, 50);
  // g is the grip's left edge measured from the bar's start at 321, and the 2 puts the press
  // inside the grip. Slider 2 is the unit count.
  press_at(*s, 321 + g + 2, 295);
  EXPECT_EQ(s->drag_slider(), 2);
  s->handle(skp_at(kEvMouseMove, 321, 295));
  EXPECT_EQ(s->state().unit_count, 0);
  // The move before this left the value at 0, so the 10 read below can only come from the release:
  // it applies its own position first and then ends the drag.
  s->handle(skp_at(kEvMouseUp, 397, 295));
  EXPECT_EQ(s->drag_slider(), -1);
  EXPECT_EQ(s->state().unit_count, 10);
}

TEST_F(SkirmishSetupPage, SliderTargetsSpanTheBar) {
  auto s = page();
  const auto t = s->targets();
  // A target name occurs once at most, so the sum is 2 only when both ends of the bar are present.
  EXPECT_EQ(t.count("slider:speed=0") + t.count("slider:speed=6"), 2u);
  EXPECT_LT(t.at("slider:speed=0").x, t.at("slider:speed=6").x);  // speed 6 (slowest) leftmost
  // 5000 is the lowest amount, so no other credits target may lie to its left; unlike speed, this
  // bar grows to the right.
  for (const auto& [name, rect] : t)
    if (name.rfind("slider:credits=", 0) == 0) {
      EXPECT_GE(rect.x, t.at("slider:credits=5000").x) << name;
    }
}

TEST_F(SkirmishSetupPage, DropDownsOpenOnlyWhereTheyBelong) {
  auto s = page();
  const auto t = s->targets();
  // Row 0 is the human player, whose kind cannot be changed, though country and colour can.
  EXPECT_EQ(t.count("combo:ai0"), 0u);
  EXPECT_EQ(t.count("combo:country0"), 1u);
  EXPECT_EQ(t.count("combo:country2"), 0u);  // row 2 has no computer player
  // Rows are 26 pixels apart starting at 17, so this is y 74, in the country column of row 2. The
  // press has to be ignored there, not merely left out of the targets.
  press_at(*s, 300, 17 + 26 * 2 + 5);
  EXPECT_EQ(s->combo(), SkirmishSetupScene::Combo::None);
  // A colour held by the player is refused for row 1; the list offers only free ones.
  click(*s, "combo:color1");
  EXPECT_EQ(s->combo(), SkirmishSetupScene::Combo::Color);
  // Colour 0 is missing because row 0 holds it. The -2 is the value a row has before a colour is
  // picked.
  EXPECT_EQ(s->combo_list().values, (std::vector<int>{-2, 1, 2, 3, 4, 5, 6, 7}));
  click(*s, "pick:RED");
  EXPECT_EQ(s->state().rows[1].color, 1);
  click(*s, "combo:color0");
  s->handle(skp_key(kKeyDown));
  s->handle(skp_key(kKeyEnter));
  EXPECT_EQ(s->state().rows[0].color, 2);  // from 0 down one: the taken red is not offered
  click(*s, "combo:country1");
  EXPECT_EQ(s->combo_list().rows.size(), 10u);
  EXPECT_EQ(s->combo_list().visible, 7);
  // Escape drops the open list without taking an entry, so the country keeps its starting value of
  // -2.
  s->handle(skp_key(kKeyEscape));
  EXPECT_EQ(s->combo(), SkirmishSetupScene::Combo::None);
  EXPECT_EQ(s->state().rows[1].country, -2);
}

TEST_F(SkirmishSetupPage, RightButtonPressesDoNothing) {
  auto s = page();
  const LobbyState before = s->state();
  int x = 0, y = 0;
  ASSERT_TRUE(s->locate("start", x, y));
  InputEvent ev;
  ev.kind = kEvMouseDown;
  ev.x = x;
  ev.y = y;
  ev.button = 1;
  s->handle(ev);
  // Comparing the whole state below would show a check box flipped by this press as well as any
  // other change.
  s->handle(skp_at(kEvMouseDown, 60, 245, 1));
  EXPECT_EQ(s->next(), nullptr);
  EXPECT_EQ(s->state(), before);
}

TEST_F(SkirmishSetupPage, HoverTextsTable) {
  auto s = page();
  struct Case {
    int x, y;
    const char* want;
  } cases[] = {{500, 250, "Start the game."},
               {500, 300, "Use this to select a battlefield."},
               {500, 420, "Return to previous menu."},
               {500, 60, "Displays a satellite image of the chosen battlefield."},
               {500, 170, "The type of game being played."},
               {500, 200, "The battlefield being fought on."},
               {60, 20, "Enter your name here."},
               {60, 46, "Add an opponent."},
               {220, 20, "The flag of the chosen nationality."},
               {300, 46, "Select a nationality."},
               {400, 20, "Select a color."},
               {60, 238, "Players win when all enemy buildings are destroyed."},
               {60, 266, "Players have the ability to move their ConYard after it's deployed."},
               {60, 292, "Random Power-Up Crates will appear."},
               {60, 322, "Super Weapons can be built."},
               {300, 320, "Players can build off of their allies' ConYards."},
               {400, 240, "Controls unit speed and build times."},
               {400, 270, "Sets the starting credits."},
               {400, 300, "Sets the number of starting units."},
               {60, 450, ""}};
  // tooltip_at takes canvas points as they stand in the table, while handle() expects frame
  // points. The last case lies on no control and gives an empty text.
  for (const Case& c : cases) EXPECT_EQ(s->tooltip_at(c.x, c.y), c.want) << c.x << "," << c.y;
  click(*s, "combo:ai1");
  // The open list begins at 36 + 26 + 1 = 63 with entries 16 high, and the 4 aims inside one.
  // Entry 3 is thus hit at y 115, and entry 1 at y 83 below.
  EXPECT_EQ(s->tooltip_at(60, 36 + 26 + 1 + 3 * 16 + 4), "A brutal computer opponent.");
  EXPECT_EQ(s->tooltip_at(60, 36 + 26 + 1 + 1 * 16 + 4), "An easy computer opponent.");
  s->handle(skp_key(kKeyEscape));
  click(*s, "button:Customize Battle");
  EXPECT_EQ(s->tooltip_at(500, 60), "Displays a satellite image of the chosen battlefield.");
  // On the setup page, this area beside the preview describes the battlefield; with the chooser
  // open it must not keep that text.
  EXPECT_EQ(s->tooltip_at(500, 210), "");
}

TEST_F(SkirmishSetupPage, TheProbePublishesEveryRow) {
  auto s = page();
  const qv7play::Probe p = probe_of(*s);
  EXPECT_EQ(p.scene, "lobby");
  EXPECT_EQ(p.texts.at("page"), "Skirmish Game");
  EXPECT_EQ(p.texts.at("ai(0)"), "Human");
  EXPECT_EQ(p.texts.at("ai(1)"), "Easy");
  for (int i = 2; i < 8; ++i) {
    EXPECT_EQ(p.texts.at("ai(" + std::to_string(i) + ")"), "None");
    EXPECT_EQ(p.nums.at("row_active(" + std::to_string(i) + ")"), 0);
  }
  EXPECT_EQ(p.texts.at("country(1)"), "Random");
  EXPECT_EQ(p.nums.at("color(1)"), -2);
  EXPECT_EQ(p.texts.at("combo_open"), "");
  EXPECT_EQ(p.nums.at("combo_row"), -1);
  EXPECT_EQ(p.nums.at("confirm_open"), 0);
  EXPECT_EQ(p.nums.at("button_enabled(Start Game)"), 1);
  const auto& start = p.targets.at("start");
  // Targets are published in frame pixels: canvas 484 gives 726 + 160 = 886, and the width of 234
  // is 156 canvas pixels scaled by one and a half.
  EXPECT_EQ(start.x, 484 * 3 / 2 + 160);
  EXPECT_EQ(start.w, 234);
}

TEST_F(SkirmishSetupPage, BackSavesTheChoicesIntoTheSettingsFile) {
  Settings settings;
  g_user_settings = &settings;
  {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the page is built.
    std::ofstream(data_dir_ini_path()) << "; kept\n[Net]\nNickname=Ada\n";
  }
  auto s = page();
  click(*s, "combo:ai2");
  click(*s, "pick:Medium Enemy");
  press_at(*s, 321, 240);  // slowest speed
  qv7fixtures::capture_log();
  click(*s, "back");
  const std::string log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("[lobby] saved " + data_dir_ini_path()), std::string::npos) << log;
  std::ifstream in(data_dir_ini_path());
  std::stringstream text;
  text << in.rdbuf();
  const IniDoc doc = IniDoc::parse(text.str());
  // The first number is the file's own code for the player kind, not the state's value: a medium
  // enemy is 5 here but 1 in rows[2].ai. The two -2 values are the untouched country and colour.
  EXPECT_EQ(doc.get("Skirmish", "Slot01"), "6,-2,-2");
  EXPECT_EQ(doc.get("Skirmish", "Slot02"), "5,-2,-2");
  EXPECT_EQ(doc.get("Net", "Nickname"), "Ada");
  EXPECT_EQ(doc.get("Options", "GameSpeed"), "6");
  EXPECT_EQ(settings.GameSpeed, 6);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // file still begins with its old comment line.
  EXPECT_EQ(text.str().rfind("; kept", 0), 0u);
  // The next visit starts from what was saved.
  auto again = page();
  EXPECT_EQ(again->state().rows[2].ai, 1);
  EXPECT_EQ(again->state().game_speed, 6);
}

TEST_F(SkirmishSetupPage, AFileThatCannotBeWrittenIsReportedAndTheStartGoesOn) {
  Settings settings;
  g_user_settings = &settings;
  // Creating a folder inside it makes the path itself a folder, so it cannot be opened as a file
  // for writing.
  std::filesystem::create_directories(data_dir_ini_path() + "/blocked");  // a folder in its place
  auto s = page();
  qv7fixtures::capture_log();
  click(*s, "start");
  const std::string log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("[lobby] cannot write " + data_dir_ini_path()), std::string::npos) << log;
  // A failed save is only logged; the following scene is still handed over.
  EXPECT_NE(s->next(), nullptr);
}

}  // namespace skirmish_setup_scene_test

// The front end on the synthetic game folder, headless: the menu art loads, the pages draw the
// game's own art (kept pictures), and the player's roads through the menu work end to end.
// With QV7_UPDATE_GOLDEN=1 the pictures are written as the kept pictures instead of compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/paths.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/shell_ui.h"
#include "app/texture_cache.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/ingame_menu.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "game/movies/bink_async.h"
#include "game/presentation/audio_system.h"
#include "play/probe.h"
#include "render/pres_log.h"
#include "tests/fixtures/bink_test_movie.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/showcase_png.h"

namespace front_end_test {

using namespace qv7engine;
using qv7gamedata::RgbaImage;

// The kept pictures sit in the source tree, so an update run rewrites them there and they show up
// as changed files beside the code.
const std::string kGoldenDir = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/";

// Counts differing pixels, not channels: the whole || chain adds at most 1 per pixel. Alpha is
// ignored. The loop runs over the size of `a` and indexes `b` with it, so both pictures must have
// the same dimensions; expect_kept checks that first.
int front_differing(const RgbaImage& a, const RgbaImage& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.px.size(); i += 4)
    n += a.px[i] != b.px[i] || a.px[i + 1] != b.px[i + 1] || a.px[i + 2] != b.px[i + 2];
  return n;
}

// A mouse press on the middle of a rectangle a scene published.
void press_middle(Scene& scene, const qv7play::Rect& r) {
  // Only the press is sent, with no release after it, so this suits targets that act on the press
  // itself. The middle is found by integer division: x = 100 and w = 33 give 116.
  InputEvent press;
  press.kind = kEvMouseDown;
  press.x = r.x + r.w / 2;
  press.y = r.y + r.h / 2;
  scene.handle(press);
}

// Writes a save file with a chosen format version. The sections hold a single byte each, enough
// for a listing but not a playable match.
void front_write_save(const std::string& path, uint32_t version, const std::string& description, bool whole) {
  save::SaveFile f;
  f.description = description;
  // Fixed so that the date in the list can be compared as text: 1700000000 is 2023-11-14 22:13:20
  // UTC.
  f.saved_at = 1700000000;
  f.sections[save::kTagWorld] = {1};
  f.sections[save::kTagConfig] = {2};
  std::vector<uint8_t> bytes = save::encode_save(f);
  // Overwrites bytes 8 to 11 of the encoded file, lowest byte first: version 47 becomes 2F 00 00
  // 00. This comes after encoding because the encoder writes its own version there.
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(version >> (8 * i));  // the format version
  // Dropping the last byte makes the file end early while its beginning, with the description,
  // stays readable.
  if (!whole) bytes.pop_back();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class FrontEnd : public ::testing::Test {
 protected:
  // The game folder is written once and shared by the tests of the suite, because building it is
  // slow. A test that adds a file to it must take the file away again.
  static void SetUpTestSuite() {
    folder_ = new qv7fixtures::ScratchDir;
    qv7gamedata::write_game_folder(folder_->path() + "data");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // Gives each test a fresh start: its own preference folder and settings, the suite's game folder
  // as install folder, and the frame-waiting flag off even if an earlier test stopped before
  // clearing it.
  void SetUp() override {
    // Save dates are shown in local time, so the zone is pinned; otherwise the expected date text
    // would depend on the machine. tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    // The trailing slash matters: the install folder is used as a plain prefix, as in
    // env_install_dir() + "movies02.mix". It must be set before the rules are read below.
    set_install_dir(folder_->path() + "data/");
    gf_csf_reset();
    movies_supplied_reset();
    g_pres_play_log = false;
    g_user_settings = &settings_;
    rules_ = load_ini_from_qv7md(env_install_dir(), "rulesmd.ini");
  }
  void TearDown() override {
    // The global points into this fixture, which is destroyed after the test, so it is cleared
    // before it can dangle.
    g_user_settings = nullptr;
    qv7fixtures::restore_pref_dir();
  }

  // Not part of SetUp, because the tests differ in whether they want audio, and some must put
  // files into the folder before the front end looks at it.
  void start(bool no_audio) { start_front_end(rules_, no_audio); }

  // Renders one frame and reads it back from the renderer. The texture cache is new for each call,
  // so no texture is carried over from an earlier picture; it lives until the pixels have been
  // read.
  RgbaImage draw(Scene& scene) {
    Platform& p = platform();
    TextureCache cache(p.renderer());
    p.begin_frame();
    scene.render(p, cache);
    return qv7gamedata::read_frame(p.renderer(), p.width(), p.height());
  }

  // Compares a picture with the kept one, or replaces the kept one when QV7_UPDATE_GOLDEN is
  // exactly "1". An update run therefore compares nothing. The ASSERTs leave only this helper: the
  // test is marked failed but runs on.
  void expect_kept(const RgbaImage& img, const std::string& name) {
    const std::string path = kGoldenDir + name;
    const char* update = std::getenv("QV7_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
      qv7gamedata::write_png(path, img);
      return;
    }
    // A width of 0 stands for a picture that could not be read. The size checks must come before
    // the pixel comparison, which indexes both pictures alike.
    const RgbaImage kept = qv7gamedata::read_png(path);
    ASSERT_GT(kept.w, 0) << "no kept picture " << path << ": write it with QV7_UPDATE_GOLDEN=1, look at it";
    ASSERT_EQ(kept.w, img.w);
    ASSERT_EQ(kept.h, img.h);
    EXPECT_EQ(front_differing(img, kept), 0) << name;
  }

  // Made on first use and kept for the whole process, so the tests draw on one renderer. It is
  // deliberately not tied to a fixture's lifetime.
  static Platform& platform() {
    static Platform* p = [] {
      auto* made = new Platform;
      made->create("front end", kCanvasW, kCanvasH, true);
      return made;
    }();
    return *p;
  }

  // Presses and releases at the point the scene gives for the target. If the target is missing,
  // the ASSERT returns from this helper only, so the caller goes on without a click having been
  // sent.
  void click(Scene& s, const std::string& target) {
    int x = 0, y = 0;
    ASSERT_TRUE(s.locate(target, x, y)) << target;
    InputEvent ev;
    ev.kind = kEvMouseDown;
    ev.x = x;
    ev.y = y;
    s.handle(ev);
    ev.kind = kEvMouseUp;
    s.handle(ev);
  }

  // Presses a button and lets the page change run to its end.
  std::unique_ptr<Scene> go(Scene& s, const std::string& label) {
    // The button starts a page change that takes time, so the scene is stepped until it hands over
    // its successor: at most 40 steps of 1/60 s, about 0.67 s. After that the test fails and gets
    // null, which callers must check.
    click(s, "button:" + label);
    for (int i = 0; i < 40; ++i) {
      s.update(1.0 / 60);
      if (auto next = s.next()) return next;
    }
    ADD_FAILURE() << label << " led nowhere";
    return nullptr;
  }

  // The movies page as a player opens it: the main menu, Movies & Credits, Play Movies.
  std::unique_ptr<Scene> open_movies_page() {
    auto main = make_main_menu_scene(true);
    auto movies = go(*main, "Movies & Credits");
    if (movies == nullptr) return nullptr;
    // Unlike the page buttons reached through go, this one has its next scene ready right after
    // the click, so no updates are needed.
    click(*movies, "button:Play Movies");
    return movies->next();
  }

  // Shared by the suite, while the members below it are built anew for each test, since gtest
  // makes one fixture object per test.
  static qv7fixtures::ScratchDir* folder_;
  qv7fixtures::ScratchDir pref_;
  Settings settings_;
  qv7assets::Ini rules_;
};

qv7fixtures::ScratchDir* FrontEnd::folder_ = nullptr;

TEST_F(FrontEnd, TheMenuArtOfTheGameFolderLoadsWhole) {
  start(true);
  ASSERT_NE(g_menu_art, nullptr);
  const MenuArt& a = *g_menu_art;
  EXPECT_TRUE(a.ok);
  EXPECT_TRUE(a.font_ok);
  // The pointers have different types, so each is cast to const void* to fit into one initializer
  // list.
  for (const void* p : {static_cast<const void*>(a.bg), static_cast<const void*>(a.btn), static_cast<const void*>(a.dlg),
                        static_cast<const void*>(a.bg_s), static_cast<const void*>(a.lwscrn),
                        static_cast<const void*>(a.sdtp), static_cast<const void*>(a.sdbtm),
                        static_cast<const void*>(a.sdbtnbkgd), static_cast<const void*>(a.sdbtnanm),
                        static_cast<const void*>(a.sdwrnanm), static_cast<const void*>(a.pudlgbga),
                        static_cast<const void*>(a.pudlgbgs), static_cast<const void*>(a.fsbkgdsm),
                        static_cast<const void*>(a.logo), static_cast<const void*>(a.trakgrip),
                        static_cast<const void*>(a.cce_i), static_cast<const void*>(a.dialog_pal),
                        static_cast<const void*>(a.uibkgd_pal), static_cast<const void*>(a.fsscrn_pal)})
    EXPECT_NE(p, nullptr);
  for (const auto* flag : a.flag_images) EXPECT_NE(flag, nullptr);
  EXPECT_TRUE(a.shell_pal_ok && a.shell2_pal_ok && a.sdbtnanm_pal_ok && a.mainbttn_pal_ok);
  EXPECT_EQ(a.audio, nullptr);  // started silent
  // The background movie of the language archive, with its worker.
  EXPECT_EQ(a.bink_frames, 4);
  // The odd size and the four frames are those of the `small` movie that the folder builder puts
  // into the language archive; a change there must be matched here.
  EXPECT_EQ(a.bink_width, 33);
  EXPECT_EQ(a.bink_height, 17);
  EXPECT_NE(a.bink_async, nullptr);
  EXPECT_NE(g_shell_art, nullptr);
  EXPECT_TRUE(movies_supplied());  // the movie archive of the folder
}

TEST_F(FrontEnd, TheMenuAudioHasTheThemeAndTheClicks) {
  start(false);
  ASSERT_NE(g_menu_art->audio, nullptr);
  ASSERT_NE(g_menu_art->audio->mixer, nullptr);
  Mixer& m = *g_menu_art->audio->mixer;
  for (const char* key : {"menu:grinder", "menu:click", "menu:acbopen", "menu:acbclose"})
    EXPECT_NE(m.sound(key), nullptr) << key;
  EXPECT_EQ(m.sound("menu:grinder")->bus, static_cast<int>(AudioBus::Music));
  auto main = make_main_menu_scene(false);
  // The theme is not playing because of loading alone; one update of the main page is run before
  // asking the mixer.
  main->update(0.016);
  EXPECT_TRUE(m.playing("menu:grinder"));
}

TEST_F(FrontEnd, ThePagesDrawTheGamesArt) {
  start(true);
  auto main = make_main_menu_scene(true);
  // The background movie's first frame, waited for as in a scripted run.
  ShellScene::g_menu_bink_frame = -1;
  g_pres_play_log = true;
  main->update(1.0);  // past the enter animation
  // Switched off once the main page has waited for its frame.
  g_pres_play_log = false;
  expect_kept(draw(*main), "shell_main.png");
  ShellScene options(*g_menu_rules, true, *g_menu_art, kPageOptions);
  options.update(1.0);
  expect_kept(draw(options), "shell_options.png");
  ShellScene campaign(*g_menu_rules, true, *g_menu_art, kPageCampaign);
  campaign.update(1.0);
  expect_kept(draw(campaign), "shell_campaign.png");
}

TEST_F(FrontEnd, WithoutMenuArtThePageShowsTheBlockLetterLook) {
  start(true);
  const MenuArt none;
  const qv7assets::Rules rules;
  // The page reads this global while drawing, so an empty MenuArt alone does not give the plain
  // look. The loaded art is put back right after drawing, before the comparison, so that later
  // code finds it again.
  const ShellArt* loaded = g_shell_art;
  g_shell_art = nullptr;
  ShellScene main(rules, true, none, kPageMain);
  const RgbaImage img = draw(main);
  g_shell_art = loaded;
  expect_kept(img, "shell_main_block.png");
  // The buttons still work in this look.
  int x = 0, y = 0;
  EXPECT_TRUE(main.locate("button:Options", x, y));
}

TEST_F(FrontEnd, TheSaveDialogAndTheSoundPageDraw) {
  start(true);
  const std::string saves = save_games_dir();
  // The save has to exist before the dialog opens, so that the picture shows a filled row.
  front_write_save(saves + "/SAVE0001.SAV", 47, "Gorge at dawn", true);
  ShellScene single(*g_menu_rules, true, *g_menu_art, kPageSingle);
  single.dialog().open(SaveLoadDialog::kSave, "Skirmish");
  expect_kept(draw(single), "save_dialog.png");
  InGameMenu menu;
  menu.open_menu(kMenuPageSound);
  // The track list is filled by hand, which keeps the picture independent of the themes in the
  // folder. Selection counts from 0, so 1 marks "Plain Tones".
  menu.tracks.rows = {"Grinder", "Plain Tones"};
  menu.tracks.selected = 1;
  // InGameMenu is not a Scene, so this wrapper lets draw() take it. It only refers to the menu,
  // which must outlive it.
  struct MenuScene : Scene {
    InGameMenu& m;
    explicit MenuScene(InGameMenu& menu) : m(menu) {}
    void render(Platform& p, TextureCache& c) override { m.render(p.renderer(), c, 0); }
  } scene(menu);
  expect_kept(draw(scene), "ingame_sound.png");
}

TEST_F(FrontEnd, ChangingTheSoundOnTheOptionsPageIsSavedOnTheWayOut) {
  start(false);
  auto main = make_main_menu_scene(false);
  auto options = go(*main, "Options");
  ASSERT_NE(options, nullptr);
  // The cast is unchecked: it relies on the button leading to another ShellScene, as the ones used
  // here do.
  ASSERT_EQ(static_cast<ShellScene&>(*options).page(), kPageOptions);
  qv7play::Probe probe;
  options->play_probe(probe);
  // The target names the slider and the position a press there sets. at() throws when the target
  // is absent, which fails the test instead of pressing at an empty rectangle.
  const qv7play::Rect r = probe.targets.at("opt:slider:sound=2");
  InputEvent ev;
  ev.kind = kEvMouseDown;
  ev.x = r.x;
  ev.y = r.y;
  options->handle(ev);
  ev.kind = kEvMouseUp;
  options->handle(ev);
  EXPECT_EQ(static_cast<ShellScene&>(*options).options().sound, 2);
  // Leaving the page is what writes the settings, so the file is read only after this.
  auto back = go(*options, "Main Menu");
  ASSERT_NE(back, nullptr);
  std::ifstream in(pref_.path() + "QV7.INI");
  std::stringstream text;
  text << in.rdbuf();
  // Slider steps are tenths: position 2 is stored as 0.2, both in the file and in the settings
  // object the global points to.
  EXPECT_NE(text.str().find("SoundVolume=0.2"), std::string::npos) << text.str();
  EXPECT_FLOAT_EQ(settings_.SoundVolume, 0.2f);
}

TEST_F(FrontEnd, LoadSavedGameListsTheSavesWithTheirMarks) {
  start(true);
  const std::string saves = save_games_dir();
  front_write_save(saves + "/SAVE0001.SAV", 47, "Current", true);
  front_write_save(saves + "/SAVE0002.SAV", 46, "Older", true);
  front_write_save(saves + "/SAVE0003.SAV", 47, "Broken", false);
  auto main = make_main_menu_scene(true);
  auto single = go(*main, "Single Player");
  ASSERT_NE(single, nullptr);
  click(*single, "button:Load Saved Game");
  auto& page = static_cast<ShellScene&>(*single);
  ASSERT_TRUE(page.dialog().is_open);
  std::map<std::string, std::string> marks;
  for (const save::SlotEntry& e : page.dialog().rows) {
    bool dimmed = false;
    // Keyed by description, or by file name when no description could be read. The truncated save
    // must still appear as "Broken", so this also checks that its description survives.
    marks[e.header.description.empty() ? e.file_name : e.header.description] = SaveLoadDialog::row_mark(e, dimmed);
  }
  EXPECT_EQ(marks["Older"], "Older version");
  EXPECT_EQ(marks["Broken"], "Damaged");
  EXPECT_EQ(marks["Current"], "2023-11-14 22:13");
  // Choosing the current save leaves the menu for the loading scene.
  for (int row = 0; row < page.dialog().row_count(); ++row)
    if (page.dialog().row_entry(row)->header.description == "Current") page.dialog().selection = row;
  // Enter acts on the selected row, so the selection is made first. It was searched by
  // description, so the test does not depend on the order of the rows.
  InputEvent enter;
  enter.kind = kEvKey;
  enter.key = kKeyEnter;
  single->handle(enter);
  auto loading = single->next();
  ASSERT_NE(loading, nullptr);
  EXPECT_STREQ(loading->name(), "loading");
}

TEST_F(FrontEnd, TheCreditsComeFromTheGameFolder) {
  start(true);
  auto main = make_main_menu_scene(true);
  auto movies = go(*main, "Movies & Credits");
  ASSERT_NE(movies, nullptr);
  click(*movies, "button:View Credits");
  auto credits = movies->next();
  ASSERT_NE(credits, nullptr);
  qv7play::Probe probe;
  credits->play_probe(probe);
  EXPECT_EQ(probe.scene, "credits");
  EXPECT_EQ(probe.num("credit_lines"), 13);
}

TEST_F(FrontEnd, TheMenusBackgroundMovieLoopsAtFifteenFramesASecond) {
  start(true);
  ASSERT_NE(g_menu_art->bink_async, nullptr);
  BinkAsync& worker = *g_menu_art->bink_async;
  const int frames = g_menu_art->bink_frames;
  ASSERT_GT(frames, 1);
  g_pres_play_log = true;  // every frame asked for is waited for
  // The frame counter is static and outlives a page, so it is reset here to make the movie begin
  // at frame 0, and again at the end for later tests.
  ShellScene::g_menu_bink_frame = -1;
  ShellScene main(*g_menu_rules, true, *g_menu_art, kPageMain);
  main.update(0.001);
  EXPECT_EQ(main.movie_frame(), 0);
  // Runs past the end to see the wrap: with 4 frames the steps 1 to 5 show 1, 2, 3, 0, 1.
  for (int i = 1; i <= frames + 1; ++i) {
    // The small extra keeps rounding from leaving a step just short of a frame's time, which would
    // show the previous frame.
    main.update(1.0 / 15 + 1e-6);
    EXPECT_EQ(main.movie_frame(), i % frames) << i;
    // The worker thread shares these fields, so they are read under its mutex.
    std::lock_guard<std::mutex> lock(worker.mu);
    EXPECT_EQ(worker.ready, i % frames) << i;
    EXPECT_FALSE(worker.failed);
  }
  main.update(0.5 / 15);  // half a frame's time shows the same frame
  EXPECT_EQ(main.movie_frame(), (frames + 1) % frames);
  ShellScene::g_menu_bink_frame = -1;
}

TEST_F(FrontEnd, TheMoviesPageListsTheFoldersMoviesAndComesBackAfterOne) {
  start(true);
  g_pres_play_log = true;  // blocking workers: each picture is the frame asked for
  std::unique_ptr<Scene> page = open_movies_page();
  ASSERT_NE(page, nullptr);
  ASSERT_STREQ(page->name(), "movies");
  qv7play::Probe probe;
  page->play_probe(probe);
  // The folder's two campaign movies; the others the campaign names are absent.
  EXPECT_EQ(probe.num("movie_count"), 2);
  // Rows count from 0, so two movies mean that movie1 exists and movie2 does not.
  ASSERT_TRUE(probe.has_target("movie1"));
  EXPECT_FALSE(probe.has_target("movie2"));
  expect_kept(draw(*page), "movies_page.png");
  press_middle(*page, probe.targets["movie0"]);
  std::unique_ptr<Scene> movie = page->next();
  ASSERT_NE(movie, nullptr);
  qv7play::Probe playing;
  movie->play_probe(playing);
  EXPECT_EQ(playing.scene, "movie");
  EXPECT_EQ(playing.num("movies_played"), 1);
  expect_kept(draw(*movie), "movie_frame.png");  // frame 0, letterboxed
  std::unique_ptr<Scene> back;
  // Both campaign clips have 30 frames; 400 steps cover about 26.7 s of playing time. The limit
  // turns a movie that never ends into a failure instead of a hang.
  for (int i = 0; i < 400 && !back; ++i) {
    movie->update(1.0 / 15);
    back = movie->next();
  }
  ASSERT_NE(back, nullptr) << "the movie did not end";
  EXPECT_STREQ(back->name(), "movies");
  qv7play::Probe again;
  back->play_probe(again);
  EXPECT_EQ(again.num("movie_count"), 2);
  g_pres_play_log = false;
}

TEST_F(FrontEnd, TheMoviesPageLeavesOutAMovieWhoseArchiveEntryIsCutOff) {
  // The campaign's briefing movie in one more movie archive, which ends inside it.
  const std::string archive = env_install_dir() + "movies02.mix";
  std::vector<uint8_t> mix = qv7fixtures::write_mix({{"DIZbrief.bik", qv7fixtures::bink_test_movie({})}});
  // With one byte gone the archive's index still promises the full movie, so the entry reaches
  // past the end of the file.
  mix.pop_back();
  qv7fixtures::write_file(archive, mix);
  // Removal sits in a destructor so that it also happens when an ASSERT leaves the test early.
  struct Gone {
    std::string path;
    ~Gone() { std::filesystem::remove(path); }  // the other tests see the folder as written
  } gone{archive};
  start(true);
  g_pres_play_log = true;
  // Emptied so that a line left by an earlier test cannot satisfy the search below.
  g_pres_log.clear();
  // Capturing must begin before the page is opened, because the left-out movie is reported on the
  // way there.
  qv7fixtures::SdlLogCapture log;
  std::unique_ptr<Scene> page = open_movies_page();
  ASSERT_NE(page, nullptr);
  qv7play::Probe probe;
  page->play_probe(probe);
  EXPECT_EQ(probe.num("movie_count"), 2);
  EXPECT_NE(log.text().find("[movies] DIZbrief left out: " + archive + ":dizbrief.bik: mix: entry out of range\n"),
            std::string::npos)
      << log.text();
  // The second row is the victory movie, and it plays.
  ASSERT_TRUE(probe.has_target("movie1"));
  press_middle(*page, probe.targets["movie1"]);
  std::unique_ptr<Scene> movie = page->next();
  ASSERT_NE(movie, nullptr);
  qv7play::Probe playing;
  movie->play_probe(playing);
  EXPECT_EQ(playing.num("movies_played"), 1);
  bool played = false;
  // The log line names the archive and the entry, which shows that the second row plays the
  // intended movie and not merely some movie.
  for (const std::string& l : g_pres_log)
    played = played || l.find("movie DIZwin playing from " + env_install_dir() + "movmd01.mix:dizwin.bik") !=
                           std::string::npos;
  EXPECT_TRUE(played);
  g_pres_play_log = false;
  g_pres_log.clear();
}

}  // namespace front_end_test

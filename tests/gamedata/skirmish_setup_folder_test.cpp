// The skirmish road on the synthetic game folder, headless: the map catalog and its previews,
// the setup page and the score screen as the player sees them (kept pictures), and the way from
// the main menu to the start of a match.
// With QV7_UPDATE_GOLDEN=1 the pictures are written as the kept pictures instead of compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/deferred_scene.h"
#include "app/ini_doc.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/texture_cache.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/menu_art.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish_result_scene.h"
#include "game/skirmish/skirmish_setup_scene.h"
#include "mp/lobby_preview.h"
#include "mp/map_catalog.h"
#include "play/probe.h"
#include "render/pres_log.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/catalog_fixture.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/lobby_maps.h"
#include "tests/gamedata/showcase_png.h"

namespace skirmish_setup_folder_test {

using namespace qv7engine;
using qv7gamedata::RgbaImage;

const std::string kSkpGoldenDir = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/";

std::vector<std::string> skp_files(const std::vector<MapEntry>& maps) {
  std::vector<std::string> out;
  for (const MapEntry& m : maps) out.push_back(m.file);
  return out;
}

class SkirmishSetupFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new qv7fixtures::ScratchDir;
    qv7gamedata::write_game_folder(folder_->path() + "data");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    set_install_dir(data_dir());
    gf_csf_reset();
    g_pres_play_log = false;
    g_user_settings = &settings_;
    rules_ = load_ini_from_qv7md(env_install_dir(), "rulesmd.ini");
  }
  void TearDown() override {
    cache_.reset();
    g_user_settings = nullptr;
    qv7fixtures::restore_pref_dir();
  }

  static std::string data_dir() { return folder_->path() + "data/"; }

  // One texture cache for the test, as the scene loop keeps one: a preview decoded once stays.
  RgbaImage draw(Scene& scene) {
    Platform& p = platform();
    if (!cache_) cache_ = std::make_unique<TextureCache>(p.renderer());
    p.begin_frame();
    scene.render(p, *cache_);
    return qv7gamedata::read_frame(p.renderer(), p.width(), p.height());
  }

  void expect_kept(const RgbaImage& img, const std::string& name) {
    const std::string path = kSkpGoldenDir + name;
    const char* update = std::getenv("QV7_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
      qv7gamedata::write_png(path, img);
      return;
    }
    const RgbaImage kept = qv7gamedata::read_png(path);
    ASSERT_GT(kept.w, 0) << "no kept picture " << path << ": write it with QV7_UPDATE_GOLDEN=1, look at it";
    ASSERT_EQ(kept.w, img.w);
    ASSERT_EQ(kept.h, img.h);
    int differing = 0;
    for (size_t i = 0; i + 3 < img.px.size(); i += 4)
      differing += img.px[i] != kept.px[i] || img.px[i + 1] != kept.px[i + 1] || img.px[i + 2] != kept.px[i + 2];
    EXPECT_EQ(differing, 0) << name;
  }

  static Platform& platform() {
    static Platform* p = [] {
      auto* made = new Platform;
      made->create("skirmish", kCanvasW, kCanvasH, true);
      return made;
    }();
    return *p;
  }

  static qv7play::Probe probe_of(Scene& s) {
    qv7play::Probe p;
    s.play_probe(p);
    return p;
  }

  // Clicks a target the scene locates, or one its probe publishes (the message dialog's buttons).
  static void click(Scene& s, const std::string& target, uint32_t time = 0) {
    int x = 0, y = 0;
    if (!s.locate(target, x, y)) {
      const qv7play::Probe p = probe_of(s);
      const auto it = p.targets.find(target);
      ASSERT_NE(it, p.targets.end()) << target;
      x = it->second.x + it->second.w / 2;
      y = it->second.y + it->second.h / 2;
    }
    InputEvent ev;
    ev.kind = kEvMouseDown;
    ev.x = x;
    ev.y = y;
    ev.time = time;
    s.handle(ev);
    ev.kind = kEvMouseUp;
    s.handle(ev);
  }

  // Presses a shell button and lets the page change run to its end.
  static std::unique_ptr<Scene> go(Scene& s, const std::string& label) {
    click(s, "button:" + label);
    for (int i = 0; i < 40; ++i) {
      s.update(1.0 / 60);
      if (auto next = s.next()) return next;
    }
    ADD_FAILURE() << label << " led nowhere";
    return nullptr;
  }

  std::string ini_text() const {
    std::ifstream in(data_dir_ini_path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  static GfSkirmishStats sample_stats(bool network) {
    GfSkirmishStats st;
    st.local_house = 0;
    st.network = network;
    st.lan = true;
    st.game_number = 3;
    st.rows = {{"Commander", 12, 3, 9, 2450, true, true, 0, false},
               {"Easy Enemy", 3, 12, 6, 800, true, false, 1, true},
               {"Townsfolk", 0, 0, 0, 0, false, true, 2, false}};
    return st;
  }

  static qv7fixtures::ScratchDir* folder_;
  qv7fixtures::ScratchDir pref_;
  Settings settings_;
  qv7assets::Ini rules_;
  std::unique_ptr<TextureCache> cache_;
};

qv7fixtures::ScratchDir* SkirmishSetupFolder::folder_ = nullptr;

TEST_F(SkirmishSetupFolder, TheCatalogOffersTheStandardMapsSortedAndFiltered) {
  // The player's folder offers its real maps, all of theaters the lobby offers.
  MapCatalog own = load_df_map_catalog(data_dir(), "standard");
  EXPECT_EQ(filter_lobby_theaters(own), 0);
  EXPECT_EQ(skp_files(own.maps),
            (std::vector<std::string>{"dunes.map", "duel.map", "eightfld.map", "fordland.map", "lonehill.map",
                                      "mistvale.map", "ridge.map", "twinford.map", "twotides.map", "xmp31s2.map"}));
  EXPECT_EQ(own.maps[4].theater, "TEMPERATE");
  EXPECT_EQ(own.maps[9].theater, "SNOW");
  // The lobby's cases: a map of two modes, a one-player map.
  EXPECT_EQ(own.maps[8].modes, (std::vector<std::string>{"standard", "manbattle"}));
  EXPECT_EQ(own.maps[4].max_players, 1);
  const MapCatalog manbattle = load_df_map_catalog(data_dir(), "manbattle");
  EXPECT_EQ(skp_files(manbattle.maps), (std::vector<std::string>{"twotides.map"}));

  // The crafted folder's stubs. Titles: Arena (2), D?nen (2), Duel (2), Eight Fields (8),
  // Fordlands (4), Lone Hill (1), Misty Vale (2), Old Town (4), Ridge (4), ridge (4), Twinford (4),
  // Two Tides (2), Winterford (2); the naval map has another mode and the absent one no file.
  qv7fixtures::ScratchDir crafted;
  qv7gamedata::write_catalog_fixture(data_dir(), crafted.path());
  MapCatalog catalog = load_df_map_catalog(crafted.path(), "standard");
  EXPECT_EQ(skp_files(catalog.maps),
            (std::vector<std::string>{"arena.map", "dunes.map", "duel.map", "eightfld.map", "fordland.map",
                                      "lonehill.map", "mistvale.map", "urban.map", "ridge.map", "ridgelc.map",
                                      "twinford.map", "twotides.map", "xmp31s2.map"}));
  EXPECT_EQ(catalog.maps[1].title, "D?nen (2)");
  EXPECT_EQ(filter_lobby_theaters(catalog), 1);
  EXPECT_EQ(skp_files(catalog.maps),
            (std::vector<std::string>{"arena.map", "dunes.map", "duel.map", "eightfld.map", "fordland.map",
                                      "lonehill.map", "mistvale.map", "ridge.map", "ridgelc.map", "twinford.map",
                                      "twotides.map", "xmp31s2.map"}));
  EXPECT_EQ(catalog.maps[0].theater, "TEMPERATE");  // written "Theater = Temperate "
  EXPECT_EQ(catalog.maps[2].theater, "TEMPERATE");
  EXPECT_EQ(catalog.maps[8].theater, "");  // its theater line stands outside [Map]
  const MapCatalog every = load_df_map_catalog(crafted.path(), "");
  EXPECT_EQ(every.maps.size(), 14u);
}

TEST_F(SkirmishSetupFolder, WithoutTheStringTableTheMapsAreTitledByName) {
  qv7fixtures::ScratchDir copy;
  std::filesystem::copy(data_dir() + "multimd.mix", copy.path() + "multimd.mix");
  std::filesystem::copy(data_dir() + "langmd.mix", copy.path() + "langmd.mix");
  qv7gamedata::edit_archive({copy.path() + "langmd.mix", {}, {"qv7md.csf"}, {}});
  const MapCatalog catalog = load_df_map_catalog(copy.path(), "standard");
  ASSERT_FALSE(catalog.maps.empty());
  EXPECT_EQ(catalog.maps[0].title, "DUEL");  // no longer after the accented title
  EXPECT_EQ(catalog.maps[0].file, "duel.map");
}

TEST_F(SkirmishSetupFolder, ThePreviewsOfTheFolderDecode) {
  const MapCatalog catalog = load_df_map_catalog(data_dir(), "standard");
  auto text_of = [&](const char* name) {
    const std::vector<uint8_t> b = catalog.archive.read(*catalog.archive.find(name));
    return std::string(b.begin(), b.end());
  };
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  // Every map offered has a picture of its own ground, its start positions marked in white, but
  // the misty vale, whose pack is too short for its size: the size and no pixels. No two maps
  // show the same picture (the duel, Fordlands and Twinford share a river, the dunes, the two
  // tides and the lone hill their sand).
  std::map<std::vector<uint8_t>, std::string> seen;
  for (const MapEntry& m : catalog.maps) {
    SCOPED_TRACE(m.file);
    px.clear();
    skp::decode_preview(text_of(m.file.c_str()), w, h, px);
    ASSERT_GT(w, 0);
    const bool decodes = m.file != qv7gamedata::kMistyValeMapName;
    ASSERT_EQ(px.size(), decodes ? static_cast<size_t>(w) * static_cast<size_t>(h) * 4 : 0u);
    if (!decodes) {
      EXPECT_EQ(w, qv7gamedata::kMistyValePreviewSide);
      continue;
    }
    const auto [at, fresh] = seen.emplace(px, m.file);
    EXPECT_TRUE(fresh) << "the same preview as " << at->second;
    // Water where the map has water, rock where it has rock: the two tides' pools, the lone
    // hill's rock, the rivers of the others.
    int water = 0, rock = 0, white = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      water += px[i] == 56 && px[i + 1] == 104 && px[i + 2] == 184;
      rock += px[i] == 104 && px[i + 1] == 100 && px[i + 2] == 96;
      white += px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
    }
    const bool sand = m.file == "dunes.map" || m.file == "twotides.map" || m.file == "lonehill.map";
    if (sand) {
      EXPECT_EQ(water > 0, m.file == "twotides.map") << water;
      EXPECT_EQ(rock > 0, m.file == "lonehill.map") << rock;
    }
    if (m.file == "duel.map" || m.file == "fordland.map" || m.file == "twinford.map") {
      EXPECT_GT(water, 0);
    }
    EXPECT_GT(white, 0) << "no start marked";
  }
  // The duel: the default map's ground with two starts, five white pixels by three each.
  px.clear();
  skp::decode_preview(text_of(qv7gamedata::kDuelMapName), w, h, px);
  EXPECT_EQ(w, 2 * qv7gamedata::kMapSize - 1);
  EXPECT_EQ(h, qv7gamedata::kMapSize);
  int duel_white = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) duel_white += px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
  EXPECT_EQ(duel_white, 2 * 15);
  px.clear();
  skp::decode_preview(text_of(qv7gamedata::kDunesMapName), w, h, px);
  EXPECT_EQ(w, 2 * qv7gamedata::kDunesMapSize - 1);
  EXPECT_EQ(h, qv7gamedata::kDunesMapSize);
  // The first start (28, 28) sits in column x - y + 39, row (x + y - 41) / 2.
  const size_t start = (7u * static_cast<size_t>(w) + 39u) * 4u;
  EXPECT_EQ((std::vector<int>{px[start], px[start + 1], px[start + 2]}), (std::vector<int>{255, 255, 255}));

  // A damaged preview gives the size and no pixels.
  qv7fixtures::ScratchDir crafted;
  qv7gamedata::write_catalog_fixture(data_dir(), crafted.path());
  const MapCatalog stubs = load_df_map_catalog(crafted.path(), "standard");
  const std::vector<uint8_t> arena = stubs.archive.read(*stubs.archive.find(qv7gamedata::kCatalogArenaMap));
  px.clear();
  skp::decode_preview(std::string(arena.begin(), arena.end()), w, h, px);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  EXPECT_TRUE(px.empty());
}

TEST_F(SkirmishSetupFolder, ThePageReadsTheRulesLimits) {
  start_front_end(rules_, true);
  SkirmishSetupScene page(*g_menu_rules, true, *g_menu_art);
  // The folder's rules: money 10000 in 2500..30000 by 500, five units, speed 2, no crates; the
  // keys it lacks keep their defaults.
  EXPECT_EQ(page.limits().min_money, 2500);
  EXPECT_EQ(page.limits().max_money, 30000);
  EXPECT_EQ(page.limits().money_increment, 500);
  EXPECT_EQ(page.limits().max_unit_count, 10);
  EXPECT_FALSE(page.limits().crates);
  EXPECT_TRUE(page.limits().short_game);
  EXPECT_EQ(page.state().game_speed, 2);
  EXPECT_EQ(page.state().unit_count, 5);
  EXPECT_EQ(page.state().handle, "Player");
  const qv7play::Probe p = probe_of(page);
  EXPECT_EQ(p.nums.at("map_count"), 10);
  EXPECT_EQ(p.texts.at("map"), "dunes.map");
  EXPECT_EQ(p.nums.at("visible_rows"), 2);
  EXPECT_EQ(p.texts.at("ai(0)"), "Human");
  EXPECT_EQ(p.texts.at("ai(1)"), "Easy");
  EXPECT_EQ(p.texts.at("ai(5)"), "None");
  EXPECT_EQ(p.texts.at("side(7)"), "RANDOM");
  EXPECT_EQ(p.texts.at("country(0)"), "Americans");
  EXPECT_EQ(p.texts.at("side(0)"), "ALLIED");
  EXPECT_TRUE(p.has_target("slider:credits=2500"));
  EXPECT_TRUE(p.has_target("slider:credits=30000"));
  EXPECT_FALSE(p.has_target("slider:credits=2600"));
}

TEST_F(SkirmishSetupFolder, TheSetupViewAndTheChooserDraw) {
  start_front_end(rules_, true);
  SkirmishSetupScene page(*g_menu_rules, true, *g_menu_art);
  // The two-player map with its preview, and an open colour list over the rows.
  click(page, "button:" + gf_csf("GUI:ChooseMap", "Customize Battle"));
  click(page, "map:duel.map");
  click(page, "button:" + gf_csf("GUI:UseMap", "Use Map"));
  expect_kept(draw(page), "skirmish_setup.png");
  click(page, "combo:color1");
  expect_kept(draw(page), "skirmish_setup_colors.png");
  click(page, "pick:" + gf_csf("GUI:RedAbbrev", "RED"));
  EXPECT_EQ(probe_of(page).nums.at("color(1)"), 1);
  click(page, "button:" + gf_csf("GUI:ChooseMap", "Customize Battle"));
  ASSERT_TRUE(page.choosing_map());
  expect_kept(draw(page), "skirmish_chooser.png");
}

// The preview box in frame pixels.
int skp_box_lit(const RgbaImage& img) {
  int lit = 0;
  for (int y = 56; y < 56 + 168; ++y)
    for (int x = 889; x < 889 + 216; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.w) + static_cast<size_t>(x)) * 4;
      lit += img.px[i] != 0 || img.px[i + 1] != 0 || img.px[i + 2] != 0;
    }
  return lit;
}

TEST_F(SkirmishSetupFolder, PreviewsAreDecodedOnceAndKeptInTheCache) {
  start_front_end(rules_, true);
  // In a crafted folder the first map's preview is damaged: the box stays black, on every frame.
  {
    qv7fixtures::ScratchDir crafted;
    qv7gamedata::write_game_folder(crafted.path());
    qv7gamedata::write_catalog_fixture(crafted.path(), crafted.path());
    set_install_dir(crafted.path());
    SkirmishSetupScene damaged(*g_menu_rules, true, *g_menu_art);
    set_install_dir(data_dir());
    ASSERT_EQ(probe_of(damaged).texts.at("map"), qv7gamedata::kCatalogArenaMap);
    EXPECT_EQ(skp_box_lit(draw(damaged)), 0);
    EXPECT_EQ(skp_box_lit(draw(damaged)), 0);
  }
  // The duel map's preview, decoded by one visit, is drawn the same by the next from the cache.
  auto visit = [&] {
    auto page = std::make_unique<SkirmishSetupScene>(*g_menu_rules, true, *g_menu_art);
    click(*page, "button:" + gf_csf("GUI:ChooseMap", "Customize Battle"));
    click(*page, "map:duel.map");
    click(*page, "button:" + gf_csf("GUI:UseMap", "Use Map"));
    return page;
  };
  auto first = visit();
  const RgbaImage a = draw(*first);
  auto second = visit();
  const RgbaImage b = draw(*second);
  EXPECT_GT(skp_box_lit(a), 200 * 100);
  EXPECT_EQ(a.px, b.px);
}

TEST_F(SkirmishSetupFolder, CountriesShowTheirStringTableNames) {
  start_front_end(rules_, true);
  SkirmishSetupScene page(*g_menu_rules, true, *g_menu_art);
  click(page, "combo:country0");
  const qv7play::Probe p = probe_of(page);
  EXPECT_TRUE(p.has_target("pick:Aldmere")) << "Name:Americans";
  EXPECT_TRUE(p.has_target("pick:" + gf_csf("GUI:RandomEx", "Random (?\?\?)")));
  EXPECT_FALSE(p.has_target("pick:Vostra"));  // the last of ten rows, below the seven shown
  for (int i = 0; i < 3; ++i) click(page, "list:down");
  click(page, "pick:Vostra");
  EXPECT_EQ(probe_of(page).texts.at("country(0)"), "Russians");
  EXPECT_EQ(probe_of(page).texts.at("side(0)"), "SOVIET");
}

TEST_F(SkirmishSetupFolder, TheScoreScreenDrawsBothHeaders) {
  start_front_end(rules_, true);
  GfSkirmishResultScene skirmish(true, 1, 2 * 54000 + 3 * 900 + 4 * 15, sample_stats(false));
  expect_kept(draw(skirmish), "score_skirmish.png");
  GfSkirmishResultScene network(true, 0, 15 * 61, sample_stats(true));
  expect_kept(draw(network), "score_network.png");
  EXPECT_EQ(probe_of(network).texts.at("score_name(1)"), "Easy Enemy");
}

// The road of a player: main menu, Single Player, Skirmish; the two-player map; an easy opponent
// added to the empty row; Start.
TEST_F(SkirmishSetupFolder, FromTheMainMenuToTheStartOfAMatch) {
  start_front_end(rules_, true);
  // A first opponent from an earlier visit is taken away first, so that the player adds one.
  {
    IniDoc doc;
    doc.set("Skirmish", "Slot01", "1,-2,-2");
    ASSERT_TRUE(write_settings_doc(data_dir_ini_path(), doc));
  }
  auto main = make_main_menu_scene(true);
  ASSERT_NE(main, nullptr);
  main->update(1.0);
  auto single = go(*main, "Single Player");
  ASSERT_NE(single, nullptr);
  single->update(1.0);
  qv7fixtures::capture_log();
  auto page = go(*single, "Skirmish");
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->name(), "lobby");
  EXPECT_EQ(probe_of(*page).nums.at("ai_players"), 0);

  click(*page, "button:" + gf_csf("GUI:ChooseMap", "Customize Battle"));
  click(*page, "map:duel.map");
  click(*page, "button:" + gf_csf("GUI:UseMap", "Use Map"));
  qv7play::Probe p = probe_of(*page);
  EXPECT_EQ(p.texts.at("map"), "duel.map");
  EXPECT_EQ(p.nums.at("max_players"), 2);

  click(*page, "start", 1000);
  EXPECT_EQ(probe_of(*page).nums.at("confirm_open"), 1);  // nobody to play against
  click(*page, "confirm:" + gf_csf("TXT_OK", "OK"));
  click(*page, "combo:ai1");
  click(*page, "pick:" + gf_csf("GUI:AIEasy", "Easy Enemy"));
  EXPECT_EQ(probe_of(*page).texts.at("ai(1)"), "Easy");

  click(*page, "start", 4321);
  auto loading = page->next();
  const std::string log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("[lobby] theater filter hid 0 DF-only maps"), std::string::npos) << log;
  EXPECT_NE(log.find("[lobby] start map=duel.map slots=3 "), std::string::npos) << log;
  EXPECT_NE(log.find("[lobby] saved " + data_dir_ini_path()), std::string::npos) << log;
  ASSERT_NE(loading, nullptr);
  EXPECT_STREQ(loading->name(), "loading");
  ASSERT_NE(dynamic_cast<DeferredScene*>(loading.get()), nullptr);
  const IniDoc saved = IniDoc::parse(ini_text());
  EXPECT_EQ(saved.get("Skirmish", "Slot01"), "6,-2,-2");
  EXPECT_EQ(saved.get("Skirmish", "ScenFile"), "duel.map");
  EXPECT_EQ(saved.get("Options", "GameSpeed"), "2");
}

// The match then runs in the in-game scene to its result and the score screen, which leads back
// to the main menu.
TEST_F(SkirmishSetupFolder, TheStartedMatchEndsOnTheScoreScreen) {
  start_front_end(rules_, true);
  SkirmishSetupScene page(*g_menu_rules, true, *g_menu_art);
  click(page, "button:" + gf_csf("GUI:ChooseMap", "Customize Battle"));
  click(page, "map:duel.map");
  click(page, "button:" + gf_csf("GUI:UseMap", "Use Map"));
  click(page, "combo:ai1");
  click(page, "pick:" + gf_csf("GUI:AIEasy", "Easy Enemy"));
  click(page, "start", 77);
  std::unique_ptr<Scene> loading = page.next();
  ASSERT_NE(loading, nullptr);
  auto* deferred = dynamic_cast<DeferredScene*>(loading.get());
  ASSERT_NE(deferred, nullptr);
  std::string failure;
  deferred->on_failure([&failure](const BuildFailure& f) -> std::unique_ptr<Scene> {
    failure = f.message;
    return nullptr;
  });
  Platform& platform_ = platform();
  TextureCache cache(platform_.renderer());
  std::unique_ptr<Scene> match = deferred->build(platform_, cache);
  ASSERT_TRUE(failure.empty()) << failure;
  auto* scene = dynamic_cast<GameScene*>(match.get());
  ASSERT_NE(scene, nullptr);
  // A short match: the local player resigns at once.
  Command resign;
  resign.type = EventType::Destruct;
  scene->issue(resign);
  std::unique_ptr<Scene> result;
  for (int frame = 0; frame < 15 * 120 && !result; ++frame) {
    match->update(1.0 / 15);
    result = match->next();
  }
  ASSERT_NE(result, nullptr);
  EXPECT_LT(scene->match_result(), 0);
  const qv7play::Probe p = probe_of(*result);
  EXPECT_EQ(p.scene, "result");
  EXPECT_GE(p.nums.at("score_rows"), 2);
  click(*result, "continue");
  auto menu = result->next();
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->name(), "shell");
}

}  // namespace skirmish_setup_folder_test

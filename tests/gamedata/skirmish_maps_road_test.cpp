// Every map the skirmish page offers, played as a player reaches it: the real scene loop from the
// program's first scene, the map picked in the page's own map list, Start, and the match left to
// run; the page's default map started untouched; and a broken map, whose error page says which
// map is at fault and what is wrong with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/deferred_scene.h"
#include "app/error_scene.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/frontend/front_end.h"
#include "game/scene/game_scene.h"
#include "mp/map_catalog.h"
#include "play/probe.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/catalog_fixture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/scene_road.h"

namespace skirmish_maps_road_test {

using namespace qv7engine;

// The game scene runs 15 logic frames a second of its clock; the road steps 1/60 s a frame.
constexpr int kMatchLogicFrames = 300;
constexpr int kMatchFrameBudget = kMatchLogicFrames * 4 + 600;
// While the match runs nobody looks at its pictures: one road frame in four is drawn, each logic
// frame once, since the software renderer was most of the road's time.
constexpr int kMatchRenderEvery = 4;

// The maps the player's folder offers on the skirmish page, in the page's order.
const char* const kOfferedMaps[] = {"dunes.map",    "duel.map",  "eightfld.map", "fordland.map", "lonehill.map",
                                    "mistvale.map", "ridge.map", "twinford.map", "twotides.map", "xmp31s2.map"};

std::string road_probe_text(Scene& s, const std::string& key) {
  qv7play::Probe p;
  s.play_probe(p);
  const auto it = p.texts.find(key);
  return it == p.texts.end() ? std::string() : it->second;
}

// A game folder and a preference folder of the test's own, the program's platform and cache.
class SkirmishMapsRoad {
 public:
  explicit SkirmishMapsRoad(const std::string& data) : data_(data) {
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    set_install_dir(data_);
    gf_csf_reset();
    platform_.create("maps road", kSceneCanvasW, kSceneCanvasH, true);
    cache_ = std::make_unique<TextureCache>(platform_.renderer());
  }
  ~SkirmishMapsRoad() {
    cache_.reset();
    qv7fixtures::restore_pref_dir();
  }

  // Main menu, Single Player, Skirmish: the road up to the skirmish page.
  static qv7gamedata::SceneRoad& to_the_page(qv7gamedata::SceneRoad& road) {
    return road.until_scene("shell:").click("button:Single Player").until_scene("shell:").click("button:Skirmish")
        .until_scene("lobby");
  }

  // From Start: the match scene, then its first logic frames, the match still running.
  static qv7gamedata::SceneRoad& start_and_play(qv7gamedata::SceneRoad& road) {
    return road.click("start")
        .until_scene("game", 600)
        .render_every(kMatchRenderEvery)
        .until("match at logic frame " + std::to_string(kMatchLogicFrames),
               [](Scene& s) {
                 auto* g = dynamic_cast<GameScene*>(&s);
                 return g && g->logic_frame() >= kMatchLogicFrames;
               },
               kMatchFrameBudget)
        .render_every(1)
        .check([](Scene& s) {
          auto* g = dynamic_cast<GameScene*>(&s);
          ASSERT_NE(g, nullptr) << qv7gamedata::SceneRoad::page_of(s);
          EXPECT_EQ(g->match_result(), 0) << "the match ended at once";
          // The road takes a match's page from the scene without its probe: the probe must
          // name the same page.
          qv7play::Probe p;
          g->play_probe(p);
          ASSERT_NE(g->probe_page(), nullptr);
          EXPECT_EQ(p.scene, g->probe_page());
        });
  }

  void run(qv7gamedata::SceneRoad& road) {
    road.run_program(platform_, *cache_);
    EXPECT_TRUE(road.done()) << road.failure();
    for (const std::string& page : road.pages()) EXPECT_NE(page, "error") << "an error page on the road";
  }

  Platform& platform() { return platform_; }
  TextureCache& cache() { return *cache_; }

 private:
  std::string data_;
  qv7fixtures::ScratchDir pref_;
  Platform platform_;
  std::unique_ptr<TextureCache> cache_;
};

// One game folder for the suite: each road starts from the main menu, and the page takes up
// what the road before it stored.
class SkirmishMapFolder : public qv7gamedata::FolderSuite {
 protected:
  static std::string data_dir() { return folder(); }
};

class SkirmishMapRoad : public SkirmishMapFolder, public ::testing::WithParamInterface<const char*> {};

// The table is the page's whole offer: a map added to the folder's list joins it or fails here.
TEST_F(SkirmishMapFolder, TheTableHoldsEveryOfferedMap) {
  MapCatalog catalog = load_df_map_catalog(data_dir(), "standard");
  EXPECT_EQ(filter_lobby_theaters(catalog), 0);
  std::vector<std::string> offered;
  for (const MapEntry& m : catalog.maps) offered.push_back(m.file);
  EXPECT_EQ(offered, std::vector<std::string>(std::begin(kOfferedMaps), std::end(kOfferedMaps)));
}

TEST_P(SkirmishMapRoad, TheMapStartsAMatchThatRuns) {
  const std::string file = GetParam();
  SkirmishMapsRoad program(data_dir());
  const std::string choose = "button:" + gf_csf("GUI:ChooseMap", "Customize Battle");
  const std::string use = "button:" + gf_csf("GUI:UseMap", "Use Map");
  qv7gamedata::SceneRoad road;
  SkirmishMapsRoad::to_the_page(road).click(choose).click("map:" + file).click(use).check([&](Scene& s) {
    EXPECT_EQ(road_probe_text(s, "map"), file);
  });
  SkirmishMapsRoad::start_and_play(road);
  program.run(road);
}

INSTANTIATE_TEST_SUITE_P(OfferedMaps, SkirmishMapRoad, ::testing::ValuesIn(kOfferedMaps),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// A first visit: the page opens on its default map, and Start plays it.
TEST(SkirmishDefaultMapRoad, StartOnTheDefaultMapPlays) {
  qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path() + "data");
  SkirmishMapsRoad program(folder.path() + "data/");
  qv7gamedata::SceneRoad road;
  SkirmishMapsRoad::to_the_page(road).check([](Scene& s) { EXPECT_EQ(road_probe_text(s, "map"), kOfferedMaps[0]); });
  SkirmishMapsRoad::start_and_play(road);
  program.run(road);
}

struct BrokenMap {
  const char* what;
  const char* text;
  const char* page_text;
};

class SkirmishBrokenMapRoad : public ::testing::TestWithParam<BrokenMap> {};

// The page's default map is broken in a folder of the test's own: Start leads to an error page
// that names the map and its fault, and sends the player to no archive.
TEST_P(SkirmishBrokenMapRoad, TheErrorPageNamesTheMapAndItsFault) {
  const BrokenMap& broken = GetParam();
  qv7fixtures::ScratchDir folder;
  qv7gamedata::write_folder_with_map(folder.path(), kOfferedMaps[0], broken.text);
  SkirmishMapsRoad program(folder.path());
  qv7gamedata::SceneRoad road;
  std::string text;
  SkirmishMapsRoad::to_the_page(road)
      .check([](Scene& s) { EXPECT_EQ(road_probe_text(s, "map"), kOfferedMaps[0]); })
      .click("start")
      .until_scene("error", 600)
      .check([&](Scene& s) {
        auto* error = dynamic_cast<ErrorScene*>(&s);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->title(), kBuildFailedTitle);
        text = error->text();
      });
  road.run_program(program.platform(), program.cache());
  EXPECT_TRUE(road.done()) << road.failure();
  EXPECT_EQ(text, broken.page_text);
  EXPECT_EQ(text.find("multimd.mix"), std::string::npos) << text;
  EXPECT_EQ(text.find("REPLACE"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    BrokenMaps, SkirmishBrokenMapRoad,
    ::testing::Values(BrokenMap{"NoSize", "[Map]\nTheater=TEMPERATE\n",
                                "THE MAP dunes.map CANNOT BE PLAYED: [Map] Size is not four integers."},
                      BrokenMap{"NoTheater", "[Lighting]\nTheater=SNOW\n[Map]\nSize=0,0,8,8\n",
                                "THE MAP dunes.map CANNOT BE PLAYED: it names no theater."}),
    [](const ::testing::TestParamInfo<BrokenMap>& info) { return std::string(info.param.what); });

}  // namespace skirmish_maps_road_test

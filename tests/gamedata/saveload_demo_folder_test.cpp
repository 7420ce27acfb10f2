// The save/load demo's skirmish and scene legs in process on the synthetic game folder (the
// sanitizer build's run of them, on shorter stretches), with the reading of its save files,
// its names and its verdict. The process keeps its save files in a temporary folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "app/paths.h"
#include "engine/save/archive.h"
#include "engine/save/save_slots.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "game/assets/building_roster.h"
#include "game/skirmish/skirmish.h"
#include "play/demo/demo_econ_steps.h"
#include "play/demo/demo_saveload.h"
#include "play/demo/demo_saveload_legs.h"
#include "tests/build_config.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"

namespace saveload_demo_folder_test {

using qv7engine::SlLegResult;
using qv7engine::SlSkirmishEnv;
using qv7engine::SlSkirmishPlan;
using qv7engine::World;
namespace save = qv7engine::save;

// The sanitizer build, far slower, plays a shorter end after the save and fewer scene updates.
const std::int32_t kSaveloadEnd = qv7test::sanitized() ? 150 : 900;
// The result line says identical_after_120 for the shorter runs too, so the text expected below
// stays the same whichever count is chosen here.
const int kSaveloadSceneUpdates = qv7test::sanitized() ? 30 : 120;

// Sets TMPDIR for as long as it lives and puts the old value back.
class SaveloadTmpdir {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // no longer be valid once the variable is changed.
  explicit SaveloadTmpdir(const std::string& dir) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  // Restoring in the destructor lets guards nest: an inner one puts back the folder set by the
  // outer one, as long as they end in the reverse order of their making.
  ~SaveloadTmpdir() {
    if (old_)
      ::setenv("TMPDIR", old_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  // A copy would restore the variable a second time, possibly after someone else had set it, so
  // there is one guard for each change.
  SaveloadTmpdir(const SaveloadTmpdir&) = delete;
  SaveloadTmpdir& operator=(const SaveloadTmpdir&) = delete;

 private:
  // Empty means that the variable was not set at all, which is different from being set to an
  // empty string; the destructor then unsets it.
  std::optional<std::string> old_;
};

// Loads the game data once and shares it among the tests. gtest makes a new fixture object for
// each test, so whatever must last for the whole suite is held in static pointers, made in
// SetUpTestSuite and deleted in TearDownTestSuite.
class SaveloadFolder : public qv7gamedata::FolderSuite {
 protected:
  static void SetUpTestSuite() {
    FolderSuite::SetUpTestSuite();
    // The install folder is set before the loaders below run, and TMPDIR before any test asks for
    // the save folder.
    qv7engine::set_install_dir(folder());
    tmp_ = new qv7fixtures::ScratchDir();
    tmpdir_ = new SaveloadTmpdir(tmp_->path());
    // The suite takes over ownership here. The env gets addresses inside this object, and the
    // rosters are loaded from it, so it has to outlive them.
    data_ = qv7engine::load_econ_demo_data().release();
    qv7engine::DemoData& d = data_->data;
    units_ = new qv7engine::UnitRoster(
        qv7engine::load_unit_roster(d.data_dir, *d.main, d.units, *data_->rules, *data_->art));
    soviet_ = new qv7engine::UnitRoster(
        qv7engine::load_soviet_unit_roster(d.data_dir, *d.main, d.units, *data_->rules, *data_->art));
    miners_ = new qv7engine::MinerAssets(qv7engine::load_miner_assets(d.data_dir, *d.main, d.units.pal, *data_->rules));
    // The env only borrows: its fields are raw pointers to objects the suite owns. It is therefore
    // filled after they are all loaded, and sl_fill_skirmish_env runs last, when the pointers are
    // in place.
    env_ = new SlSkirmishEnv();
    env_->assets = &d.assets;
    env_->unit_assets = &d.units;
    env_->building_assets = &data_->buildings;
    env_->rules = data_->rules.get();
    env_->unit_roster = units_;
    env_->soviet_roster = soviet_;
    env_->miner_assets = miners_;
    env_->rules_ini = data_->rules_ini.get();
    qv7engine::sl_fill_skirmish_env(*env_);
  }
  // Deletes in the reverse order of the set-up. The env goes before the objects it points to, and
  // the TMPDIR guard before the scratch folder, so the variable does not go on naming a folder
  // whose owner is gone.
  static void TearDownTestSuite() {
    delete env_;
    delete miners_;
    delete soviet_;
    delete units_;
    delete data_;
    delete tmpdir_;
    delete tmp_;
    env_ = nullptr;
    FolderSuite::TearDownTestSuite();
  }

  // The name is joined without a separator, so path() has to end in one. Otherwise this would name
  // a neighbour of the scratch folder and the emptiness checks would look in the wrong place.
  static std::string save_dir() { return tmp_->path() + "qv7_demo_saveload"; }
  // A folder that was never made counts as empty. The exists test comes first because is_empty
  // throws on a missing path.
  static bool save_dir_empty() {
    return !std::filesystem::exists(save_dir()) || std::filesystem::is_empty(save_dir());
  }
  // The value after "key=" in a result line, up to the next blank.
  static std::string field(const std::string& line, const std::string& key) {
    // The blank before the key keeps a short key from matching the tail of a longer one: "bytes"
    // does not match inside " file_bytes=". A key at the very start of the line is not found.
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    // The 2 covers the blank and the equals sign. In "x N=20 M=40" the key N is found at 1, the
    // value starts at 4, the next blank is at 6, and substr takes two characters, "20".
    const std::size_t from = at + key.size() + 2;
    // With no blank or newline left, the length becomes larger than the rest of the line and
    // substr simply takes all of it. A quoted value with a blank inside is cut at that blank, so
    // such values are compared as whole text instead.
    return line.substr(from, line.find_first_of(" \n", from) - from);
  }

  inline static qv7fixtures::ScratchDir* tmp_ = nullptr;
  inline static SaveloadTmpdir* tmpdir_ = nullptr;
  inline static qv7engine::EconDemoData* data_ = nullptr;
  inline static qv7engine::UnitRoster* units_ = nullptr;
  inline static qv7engine::UnitRoster* soviet_ = nullptr;
  inline static qv7engine::MinerAssets* miners_ = nullptr;
  inline static SlSkirmishEnv* env_ = nullptr;
};

TEST_F(SaveloadFolder, TheSkirmishLegSavesWithAShellInFlightAndEndsAsTheUnbrokenRun) {
  ASSERT_TRUE(data_->buildings.loaded);
  // The plan gives the earliest save frame, the frame at which to save at the latest, and the
  // length of the run after the save, which comes back as M.
  const SlLegResult r = qv7engine::sl_skirmish_leg(*env_, SlSkirmishPlan{10, 610, kSaveloadEnd});
  EXPECT_TRUE(r.ok) << r.line;
  EXPECT_EQ(r.line.find("WEDGE"), std::string::npos) << r.line;
  EXPECT_EQ(r.line.rfind("[saveload] skirmish N=", 0), 0u) << r.line;
  // A missing key gives an empty string, on which stoi throws, so an absent field fails the test
  // rather than counting as zero.
  const int n = std::stoi(field(r.line, "N"));
  EXPECT_GE(n, 10);
  // Strictly below the limit: N equal to 610 would mean that the leg had waited in vain for a
  // shell and saved at the limit, as the next test provokes with 20.
  EXPECT_LT(n, 610);
  EXPECT_EQ(field(r.line, "M"), std::to_string(kSaveloadEnd));
  // The bare name of the file, never a path; the file itself is gone.
  EXPECT_TRUE(std::regex_match(field(r.line, "file"), std::regex("SAVE[0-9A-F]{4}\\.SAV"))) << r.line;
  EXPECT_GT(std::stoi(field(r.line, "bytes")), 0);
  EXPECT_EQ(field(r.line, "loaded"), "yes");
  EXPECT_GT(std::stoi(field(r.line, "shells_at_save")), 0);
  EXPECT_GT(std::stoi(field(r.line, "launches")), 0);
  EXPECT_GT(std::stoi(field(r.line, "produced")), 0);
  EXPECT_GT(std::stoi(field(r.line, "abil")), 0);
  EXPECT_EQ(field(r.line, "match"), "yes");
  EXPECT_EQ(r.hash_a, r.hash_b);
  char a[32];
  // Sixteen digits with leading zeros, the form in which the line prints the hash; the text and
  // the returned number must agree.
  std::snprintf(a, sizeof a, "%016llx", static_cast<unsigned long long>(r.hash_a));
  EXPECT_EQ(field(r.line, "A"), a);
  EXPECT_TRUE(save_dir_empty());
}

// With the save limit before the first shell the leg saves at the limit and, loaded and
// matching as it is, fails as vacuous.
TEST_F(SaveloadFolder, NoShellByTheLimitSavesThereAndIsVacuous) {
  const SlLegResult r = qv7engine::sl_skirmish_leg(*env_, SlSkirmishPlan{10, 20, 40});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(field(r.line, "N"), "20") << r.line;
  EXPECT_EQ(field(r.line, "shells_at_save"), "0") << r.line;
  EXPECT_EQ(field(r.line, "loaded"), "yes") << r.line;
  EXPECT_EQ(field(r.line, "match"), "yes") << r.line;
  const std::string wedge = "\n[saveload] WEDGE: skirmish scenario was vacuous (no shells in flight/production)";
  // Stops here if the text is too short, since the unsigned subtraction below would wrap round and
  // substr would throw.
  ASSERT_GE(r.line.size(), wedge.size());
  EXPECT_EQ(r.line.substr(r.line.size() - wedge.size()), wedge);
  EXPECT_TRUE(save_dir_empty());
}

// A temporary folder under a plain file: the save folder cannot be made, nothing is written or
// read, and both legs fail without leaving anything behind.
TEST_F(SaveloadFolder, AFolderThatCannotBeMadeLeavesBothLegsUnloaded) {
  const std::string blocker = tmp_->path() + "plain_file";
  std::ofstream(blocker) << "not a folder";
  {
    // Overrides the suite's TMPDIR for this block only; leaving the block puts the scratch folder
    // back for the tests that follow.
    const SaveloadTmpdir under_a_file(blocker);
    EXPECT_FALSE(std::filesystem::is_directory(qv7engine::sl_save_dir()));
    const SlLegResult skirmish = qv7engine::sl_skirmish_leg(*env_, SlSkirmishPlan{10, 610, 80});
    EXPECT_FALSE(skirmish.ok);
    EXPECT_EQ(field(skirmish.line, "bytes"), "0") << skirmish.line;
    EXPECT_EQ(field(skirmish.line, "loaded"), "NO") << skirmish.line;
    EXPECT_EQ(field(skirmish.line, "match"), "NO") << skirmish.line;
    const SlLegResult scene = qv7engine::sl_scene_leg(qv7engine::default_skirmish_config(*data_->rules), 5);
    EXPECT_FALSE(scene.ok);
    EXPECT_EQ(scene.line,
              "[saveload] scene GameScene save->load file_bytes=0 desc=\"\" identical_at_load=NO "
              "identical_after_120=NO");
  }
  // The blocker must still be a plain file, which shows that neither leg replaced it with a
  // folder.
  EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
  EXPECT_TRUE(save_dir_empty());
}

// The load takes only a save of this leg: each damaged part of the file leaves it unloaded.
TEST_F(SaveloadFolder, TheLoadRefusesEveryFileButItsOwn) {
  const std::unique_ptr<World> a = qv7engine::sl_build_skirmish(*env_);
  save::SceneSave scene_a;
  scene_a.shown_credits = env_->config.credits;
  qv7engine::SlTally tally;
  // World a is played for 15 frames so that it has moved on from a fresh build; the comparison of
  // hashes after the load then has played state to carry over.
  for (int i = 0; i < 15; ++i) qv7engine::sl_skirmish_frame(*env_, *a, scene_a, tally);
  const save::SaveFile good = qv7engine::sl_skirmish_save_file(*env_, *a, scene_a, 15);
  EXPECT_EQ(good.description, "Skirmish");
  EXPECT_EQ(good.campaign, 2);
  EXPECT_EQ(good.saved_at, 0);
  EXPECT_EQ(good.map_name, "");

  qv7engine::SkirmishConfig more_slots = env_->config;
  // A copy of the last slot is added, or a default one when the list is empty, because back() on
  // an empty vector is undefined.
  more_slots.slots.push_back(more_slots.slots.empty() ? qv7engine::SkirmishSlot{} : more_slots.slots.back());
  save::Bytes long_conf = good.sections.at(save::kTagConfig);
  // The set-up itself stays intact and one zero byte follows it, so this case is refused only if
  // leftover bytes are noticed.
  long_conf.push_back(0);

  struct LoadCase {
    const char* name;
    std::function<void(save::SaveFile&)> spoil;
    std::int32_t frame;
    bool write;
    bool loads;
  };
  const LoadCase cases[] = {
      {"as saved", [](save::SaveFile&) {}, 15, true, true},
      {"another frame", [](save::SaveFile&) {}, 16, true, false},
      {"no file", [](save::SaveFile&) {}, 15, false, false},
      {"no set-up", [](save::SaveFile& f) { f.sections.erase(save::kTagConfig); }, 15, true, false},
      {"no scene record", [](save::SaveFile& f) { f.sections.erase(save::kTagScene); }, 15, true, false},
      {"a set-up with a byte too many", [&](save::SaveFile& f) { f.sections[save::kTagConfig] = long_conf; }, 15,
       true, false},
      {"one house slot more", [&](save::SaveFile& f) { f.sections[save::kTagConfig] = save::to_bytes(more_slots); },
       15, true, false},
  };
  const std::string path = qv7engine::sl_save_dir() + "/" + save::new_save_name(qv7engine::sl_save_dir(), 7);
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so one case's damage does not carry over into the next.
    save::SaveFile file = good;
    c.spoil(file);
    if (c.write) {
      ASSERT_TRUE(save::write_file(path, save::encode_save(file)));
    }
    // A new world and a new scene record for each case, so that nothing an earlier load put there
    // can make a later one seem to succeed.
    const std::unique_ptr<World> b = qv7engine::sl_build_skirmish(*env_);
    save::SceneSave scene_b;
    std::int32_t bytes = -1;
    EXPECT_EQ(qv7engine::sl_load_skirmish(*env_, path, c.frame, *b, scene_b, bytes), c.loads);
    // The size is reported for refused files as well: a damaged file that was written still gives
    // a positive count, and only the case without a file does not.
    EXPECT_EQ(bytes > 0, c.write);
    if (c.loads) {
      EXPECT_EQ(scene_b, scene_a);
      EXPECT_EQ(qv7engine::sl_skirmish_hash(*b, scene_b), qv7engine::sl_skirmish_hash(*a, scene_a));
    }
    // All cases use the same path, so the file must go after each turn; "no file" relies on this,
    // coming after two cases that wrote one.
    save::delete_save(path);
  }
  EXPECT_TRUE(save_dir_empty());
}

// House 0's yard gets a power plant six cells east and a barracks below it; two tank pairs and
// the five ability units stand below the start cell, each with its house.
TEST_F(SaveloadFolder, TheWorldHoldsTheBaseAdditionsTheTankPairsAndTheAbilityUnits) {
  const std::unique_ptr<World> w = qv7engine::sl_build_skirmish(*env_);
  const qv7engine::Building* yard = nullptr;
  // The first building of house 0 in list order is taken as the yard, and the offsets below are
  // measured from its cell.
  for (const qv7engine::Building& b : w->buildings_)
    if (b.house == 0) {
      yard = &b;
      break;
    }
  ASSERT_NE(yard, nullptr);
  const struct {
    const char* id;
    int dx, dy;
  } base[] = {{"GAPOWR", 6, 0}, {"GAPILE", 6, 4}};
  for (const auto& c : base) {
    SCOPED_TRACE(c.id);
    // The result is an index into buildings_, negative when there is none, so it is checked before
    // the cast to an unsigned type.
    const int at = w->building_at_cell(yard->cell_x + c.dx, yard->cell_y + c.dy);
    ASSERT_GE(at, 0);
    const qv7engine::Building& b = w->buildings_[static_cast<std::size_t>(at)];
    EXPECT_EQ(b.type, qv7engine::roster_index(data_->buildings, c.id));
    EXPECT_EQ(b.house, 0);
    EXPECT_EQ(b.cell_x, yard->cell_x + c.dx);
    EXPECT_EQ(b.cell_y, yard->cell_y + c.dy);
  }
  std::map<std::pair<std::string, int>, int> count;
  bool deso_deployed = false;
  for (const qv7engine::Unit& u : w->units()) {
    // Counted by type and house together, because DRON is expected once for each of the two
    // houses.
    ++count[{u.type_name, u.house}];
    if (u.type_name == "DESO") deso_deployed = u.deployed;
  }
  const std::map<std::pair<std::string, int>, int> expected = {
      {{"HTNK", 0}, 2}, {{"MTNK", 1}, 2}, {{"DRON", 1}, 1}, {{"DESO", 1}, 1},
      {{"IVAN", 1}, 1}, {{"CLEG", 0}, 1}, {{"DRON", 0}, 1}};
  for (const auto& [key, n] : expected) {
    SCOPED_TRACE(key.first + " of house " + std::to_string(key.second));
    // A type that is absent reads as 0 here and fails. Units outside the expected list are not
    // looked at, so further ones do not break the test.
    EXPECT_EQ(count[key], n);
  }
  EXPECT_TRUE(deso_deployed);
  EXPECT_TRUE(w->player_economy(0));
  EXPECT_GE(env_->e1_index, 0);
}

TEST_F(SaveloadFolder, TwoBuildsStepAlikeAndTheHashSeesTheSceneRecord) {
  const std::unique_ptr<World> a = qv7engine::sl_build_skirmish(*env_);
  const std::unique_ptr<World> b = qv7engine::sl_build_skirmish(*env_);
  save::SceneSave sa, sb;
  qv7engine::SlTally ta, tb;
  // Both worlds advance in turn on the same env, so state leaking from one to the other through it
  // could show up as a difference.
  for (int i = 0; i < 20; ++i) {
    qv7engine::sl_skirmish_frame(*env_, *a, sa, ta);
    qv7engine::sl_skirmish_frame(*env_, *b, sb, tb);
  }
  EXPECT_EQ(qv7engine::sl_skirmish_hash(*a, sa), qv7engine::sl_skirmish_hash(*b, sb));
  EXPECT_EQ(ta.abil, tb.abil);
  EXPECT_EQ(ta.launches, tb.launches);
  // Only the scene record is changed while the world stays the same, so a different hash can come
  // only from the record.
  save::SceneSave other = sa;
  other.opening_states.push_back(-1);
  EXPECT_NE(qv7engine::sl_skirmish_hash(*a, other), qv7engine::sl_skirmish_hash(*a, sa));
  // The hash is the save bytes' FNV-1a, the record's after it, then the World hash.
  std::uint64_t h = save::fnv1a(save::save_world(*a), qv7engine::kFnvOffsetBasis);
  // The second fold starts from the first one's result, so the order matters: world bytes, then
  // the record, then the world hash mixed in.
  h = save::fnv1a(save::to_bytes(sa), h);
  EXPECT_EQ(qv7engine::sl_skirmish_hash(*a, sa), qv7engine::fnv_mix(h, qv7engine::world_hash(*a)));
}

TEST_F(SaveloadFolder, TheSceneLegLoadsAnEqualScene) {
  const SlLegResult r =
      qv7engine::sl_scene_leg(qv7engine::default_skirmish_config(*data_->rules), kSaveloadSceneUpdates);
  EXPECT_TRUE(r.ok) << r.line;
  EXPECT_EQ(r.line.rfind("[saveload] scene GameScene save->load file_bytes=", 0), 0u) << r.line;
  EXPECT_GT(std::stoi(field(r.line, "file_bytes")), 0) << r.line;
  // Matched as one piece of text because the description contains a blank, at which field() would
  // stop.
  EXPECT_NE(r.line.find(" desc=\"Scene segment\" identical_at_load=yes identical_after_120=yes"), std::string::npos)
      << r.line;
  EXPECT_TRUE(save_dir_empty());
}

// Needs no game folder, since the rosters are built from bare names. For E1, GGI, e1 both the
// first and the last entry match and index 2 is expected; E10 and XE1 show that the whole name
// must match.
TEST(SaveloadNames, E1IsFoundInAnyCaseAndTheLastOneCounts) {
  const struct {
    const char* name;
    std::vector<std::string> types;
    std::int32_t index;
  } cases[] = {
      {"none", {"GGI", "MTNK"}, -1},
      {"empty", {}, -1},
      {"upper", {"GGI", "E1"}, 1},
      {"lower", {"e1", "MTNK"}, 0},
      {"two", {"E1", "GGI", "e1"}, 2},
      {"longer name", {"E10", "XE1"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qv7engine::UnitRoster roster;
    for (const std::string& t : c.types) {
      qv7engine::UnitTypeDef def;
      def.name = t;
      roster.types.push_back(def);
    }
    EXPECT_EQ(qv7engine::sl_e1_index(roster), c.index);
  }
}

// The verdict's hash folds the skirmish and trigger legs only: a failing scene leg changes the
// verdict, not the hash.
TEST(SaveloadSummary, TheHashIgnoresTheSceneLeg) {
  SlLegResult skirmish{"[saveload] skirmish line", true, 0x1122334455667788ull, 0x1122334455667788ull};
  const SlLegResult scene_ok{"[saveload] scene ok", true, 0, 0};
  const SlLegResult scene_bad{"[saveload] scene bad", false, 0, 0};
  const std::uint64_t trigger_a = 0x0123456789abcdefull;
  // The skirmish hash is the starting value and the trigger hash is mixed into it; the scene legs
  // carry 0 in both hash fields.
  const std::uint64_t expected = qv7engine::fnv_mix(0x1122334455667788ull, trigger_a);
  EXPECT_EQ(qv7engine::sl_saveload_hash(skirmish.hash_a, trigger_a), expected);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(expected));
  const std::string passing = qv7engine::sl_summary(skirmish, "[saveload] triggers", true, trigger_a, scene_ok);
  EXPECT_EQ(passing, std::string("[saveload] skirmish line\n[saveload] triggers\n[saveload] scene ok\n") +
                         "[demo-saveload] identical=yes saveload_hash=" + hash + "\n");
  const std::string failing = qv7engine::sl_summary(skirmish, "[saveload] triggers", true, trigger_a, scene_bad);
  EXPECT_NE(failing.find(std::string("[demo-saveload] identical=NO saveload_hash=") + hash + "\n"),
            std::string::npos)
      << failing;
  // Any failing leg makes the verdict NO.
  EXPECT_NE(qv7engine::sl_summary(skirmish, "t", false, trigger_a, scene_ok).find("identical=NO"), std::string::npos);
  // Until now the skirmish leg has passed in each call; with its flag cleared and the other two
  // legs passing, it alone must turn the verdict.
  skirmish.ok = false;
  EXPECT_NE(qv7engine::sl_summary(skirmish, "t", true, trigger_a, scene_ok).find("identical=NO"), std::string::npos);
}

}  // namespace saveload_demo_folder_test

// A campaign mission of the synthetic game folder saved and loaded: the save carries the trigger
// state and the runtime's own record beside the World, a loaded mission continues exactly where
// the saved one stood, and a save whose trigger or runtime record does not fit is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/deferred_scene.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "engine/save/host_section.h"
#include "engine/save/save_file.h"
#include "engine/save/sync_hash.h"
#include "engine/save/trigger_section.h"
#include "game/campaign/campaign_runtime.h"
#include "game/frontend/resume_scene.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/campaign_scene_suite.h"
#include "tests/fixtures/log_capture.h"

namespace campaign_save_test {

using qv7engine::CampaignHostSave;
using qv7engine::GameScene;
namespace sv = qv7engine::save;

// Twice this span ends before the first mission's timer, set two seconds in, runs out.
constexpr std::uint32_t kSaveFrame = 300;
// Twice 300 frames is 600, which at 15 logic frames a second is 40 seconds, so the mission's own
// seconds must number more than 38. A longer span or a shorter mission stops the build here,
// before a run could end in mid-comparison.
static_assert(2 * kSaveFrame < (qv7gamedata::kFirstMissionSeconds + 2) * 15);

// Shared steps of the tests: start the mission, run it to a frame, decode its save file, and build
// a second scene from that file. Log capture is opened and closed inside each helper, so a test
// that calls them in turn never has two captures open.
class CampaignSave : public qv7gamedata::CampaignSceneSuite {
 protected:
  // Builds the mission straight from a config, without the front end. The captured log is thrown
  // away, since the call is there only to close the capture.
  static std::unique_ptr<GameScene> first_mission() {
    qv7engine::SkirmishConfig config;
    config.campaign_map = qv7gamedata::kChainMaps[0][0];
    config.campaign_side = "DIZ";
    config.campaign_difficulty = 1;
    qv7fixtures::capture_log();
    auto scene = std::make_unique<GameScene>(true, config);
    qv7fixtures::captured_log();
    return scene;
  }
  // Steps by one fifteenth of a second until the scene has reached `frame`. It may stop a little
  // past it, so callers read logic_frame() afterwards when they need the exact place; a scene
  // already there is not updated at all.
  static void run_to(GameScene& scene, std::uint32_t frame) {
    qv7fixtures::capture_log();
    while (scene.logic_frame() < frame) scene.update(1.0 / 15);
    qv7fixtures::captured_log();
  }
  // Uses EXPECT and not ASSERT because gtest's fatal checks can only return from void functions.
  // After a failed read or decode the test is marked failed but still gets a SaveFile back.
  static sv::SaveFile read_save(const std::string& path) {
    sv::Bytes bytes;
    EXPECT_TRUE(sv::read_file_bytes(path, bytes));
    sv::SaveFile file;
    EXPECT_TRUE(sv::decode_save(bytes, file, false));
    return file;
  }
  // Loads `file`; the scene, or null with the load's report in `err` when it was refused.
  static std::unique_ptr<GameScene> load(const sv::SaveFile& file, std::string& err) {
    std::unique_ptr<GameScene> scene;
    qv7fixtures::capture_log();
    // A refused save shows as a runtime_error from the constructor, which leaves `scene` null
    // because the assignment never happens. Any other exception type passes through and fails the
    // test.
    try {
      scene = std::make_unique<GameScene>(true, file);
    } catch (const std::runtime_error&) {
    }
    // Read after the try block, so that `err` holds the log both of a load that worked and of one
    // that was refused.
    err = qv7fixtures::captured_log();
    return scene;
  }

  // What a mission's state comes to: the peers' sync hash, the triggers' own hash and the
  // runtime's record.
  struct MissionState {
    std::uint64_t sync = 0;
    std::uint64_t triggers = 0;
    sv::Bytes host;
    bool operator==(const MissionState&) const = default;
  };
  // Needs a scene with a campaign runtime, as the pointer is used unchecked. The triggers go into
  // the sync hash and are hashed alone as well, so a difference in them can be told from one in
  // the World.
  static MissionState state_of(GameScene& scene) {
    qv7engine::CampaignRuntime& runtime = *scene.campaign_runtime();
    return MissionState{sv::world_sync_hash(scene.world(), runtime.triggers_.get()), runtime.triggers_->state_hash(),
                        sv::save_host(runtime.capture())};
  }
};

// The scene is not stepped between the save and the checks, so encoding the live triggers and
// runtime again must give the same bytes as the file's sections.
TEST_F(CampaignSave, AMissionsSaveCarriesItsTriggersAndItsRuntimeRecord) {
  const std::unique_ptr<GameScene> scene = first_mission();
  run_to(*scene, 30);
  const std::string path = folder() + "mission.sav";
  ASSERT_TRUE(scene->save_game(path, "crossing"));
  const sv::SaveFile file = read_save(path);
  EXPECT_EQ(file.campaign, 1);
  qv7engine::CampaignRuntime& runtime = *scene->campaign_runtime();
  // Fatal checks, because at() below throws when a section is absent.
  ASSERT_TRUE(file.sections.count(sv::kTagTriggers));
  ASSERT_TRUE(file.sections.count(sv::kTagHost));
  EXPECT_EQ(file.sections.at(sv::kTagTriggers), sv::save_triggers(*runtime.triggers_));
  EXPECT_EQ(file.sections.at(sv::kTagHost), sv::save_host(runtime.capture()));
  // Guards the comparison above from passing on a record without a single unit in it.
  EXPECT_FALSE(runtime.capture().unit_tags.empty());

  // The state's blobs name the triggers and the runtime too, and the hash folded from the
  // records is the one of those bytes.
  const auto blobs = scene->sim_state_blobs();
  std::vector<std::string> names;
  for (const auto& b : blobs) names.push_back(b.first);
  // Compared as an ordered list: a blob added, dropped or moved fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"world", "scene", "trig", "host"}));
  EXPECT_EQ(scene->state_hash(), qv7engine::scene_state_hash(blobs));
}

// Plays the same span twice, once in one go and once through a save at the half, and compares the
// ends. The first scene lives in its own block, so it is gone before the second is built.
TEST_F(CampaignSave, ALoadedMissionContinuesAsTheUninterruptedOne) {
  const std::string path = folder() + "half.sav";
  std::uint32_t saved_at = 0, straight_end = 0;
  std::uint64_t at_save = 0, straight_world_frame = 0;
  MissionState straight;
  {
    const std::unique_ptr<GameScene> scene = first_mission();
    run_to(*scene, kSaveFrame);
    // An update may run more than one logic frame: the save is where the loop stopped.
    saved_at = scene->logic_frame();
    ASSERT_TRUE(scene->save_game(path, "at the half"));
    // Taken right after the save with no update between, so the loaded scene can be held to
    // exactly this value before it runs on.
    at_save = scene->state_hash();
    run_to(*scene, 2 * kSaveFrame);
    // Shows that the second half changes the state; otherwise a loaded scene that stood still
    // could match as well.
    EXPECT_NE(scene->state_hash(), at_save);
    ASSERT_EQ(scene->campaign_runtime()->end_.outcome, 0);  // still playing: the whole span counts
    straight = state_of(*scene);
    // The resumed scene has to cover the difference of the two frame counts: saved at 300 and
    // ended at 601, for example, it runs 301 frames.
    straight_end = scene->logic_frame();
    straight_world_frame = scene->world().vet_frame_;
  }
  std::string err;
  const std::unique_ptr<GameScene> resumed = load(read_save(path), err);
  ASSERT_NE(resumed, nullptr) << err;
  EXPECT_NE(err.find("[saveload] load ok frame="), std::string::npos) << err;
  ASSERT_NE(resumed->campaign_runtime(), nullptr);
  EXPECT_EQ(resumed->state_hash(), at_save);
  // The resumed scene counts its logic frames from the save on.
  run_to(*resumed, straight_end - saved_at);
  // Fatal, since the states can only be compared on the same World frame. This counter is compared
  // in place of logic_frame(), which starts anew in the resumed scene.
  ASSERT_EQ(resumed->world().vet_frame_, straight_world_frame);
  const MissionState after = state_of(*resumed);
  // The parts are checked one by one, so a failure says whether the World, the triggers or the
  // runtime drifted.
  EXPECT_EQ(after.sync, straight.sync);
  EXPECT_EQ(after.triggers, straight.triggers);
  EXPECT_EQ(after.host, straight.host);
}

// Each case takes a good save, spoils one thing in it and expects the load to fail. The spoiled
// records are encoded with the real save functions, so that the values are wrong while the
// encoding itself holds.
TEST_F(CampaignSave, ASaveWhoseTriggerOrRuntimeRecordDoesNotFitIsRefused) {
  const std::unique_ptr<GameScene> scene = first_mission();
  run_to(*scene, 15);
  const std::string path = folder() + "refused.sav";
  ASSERT_TRUE(scene->save_game(path, "refused"));
  const sv::SaveFile good = read_save(path);
  const CampaignHostSave host = scene->campaign_runtime()->capture();
  ASSERT_FALSE(host.unit_tags.empty());
  ASSERT_FALSE(host.building_tags.empty());
  // Turns a change of the runtime record into a change of the save file. `change` is captured by
  // value because the argument is a temporary that is gone before the cases run; `host` is
  // captured by reference and copied at each call, so it stays as it was.
  const auto with_host = [&](const std::function<void(CampaignHostSave&)>& change) {
    return [&, change](sv::SaveFile& f) {
      CampaignHostSave h = host;
      change(h);
      f.sections[sv::kTagHost] = sv::save_host(h);
    };
  };
  const qv7engine::MapTriggerSystem& triggers = *scene->campaign_runtime()->triggers_;
  // The case with an unknown tag writes to instances_[0], so there must be one.
  ASSERT_FALSE(triggers.instances_.empty());
  const std::size_t units = host.unit_tags.size();
  const struct {
    const char* what;
    std::function<void(sv::SaveFile&)> damage;
  } cases[] = {
      {"no TRIG", [](sv::SaveFile& f) { f.sections.erase(sv::kTagTriggers); }},
      {"no HOST", [](sv::SaveFile& f) { f.sections.erase(sv::kTagHost); }},
      {"HOST with a byte left over", [](sv::SaveFile& f) { f.sections[sv::kTagHost].push_back(0); }},
      {"HOST cut short", [](sv::SaveFile& f) { f.sections[sv::kTagHost].resize(f.sections[sv::kTagHost].size() / 2); }},
      {"TRIG with a byte left over", [](sv::SaveFile& f) { f.sections[sv::kTagTriggers].push_back(0); }},
      {"TRIG naming a tag the map lacks",
       [&triggers](sv::SaveFile& f) {
         // Works on a copy, leaving the running scene's triggers alone. The type is set to the
         // number of tags, one past the last index: with 3 tags the valid ones are 0 to 2 and this
         // writes 3.
         qv7engine::MapTriggerSystem t = triggers;
         t.instances_[0].type = static_cast<std::int32_t>(t.data().tags.size());
         f.sections[sv::kTagTriggers] = sv::save_triggers(t);
       }},
      {"one unit track too many", with_host([](CampaignHostSave& h) {
         h.unit_tags.push_back(-1);
         h.unit_cell_x.push_back(0);
       })},
      {"a unit column shorter than its group", with_host([](CampaignHostSave& h) { h.unit_types.pop_back(); })},
      {"a tag out of range", with_host([](CampaignHostSave& h) { h.unit_tags[0] = 1 << 20; })},
      {"a building tag out of range", with_host([](CampaignHostSave& h) { h.building_tags[0] = -2; })},
      {"a controller past the units",
       with_host([units](CampaignHostSave& h) {
         // Filling the column first gives it one entry per unit whatever it held, so only the
         // value is at fault and not the length. With 5 units the indices end at 4 and the entry
         // says 5.
         h.unit_controlled.assign(units, -1);
         h.unit_controlled[0] = static_cast<std::int32_t>(units);
       })},
      {"a prior owner past the houses", with_host([](CampaignHostSave& h) {
         h.unit_prior_owner.assign(h.unit_tags.size(), -1);
         h.unit_prior_owner[0] = 99;
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that damage does not add up and every refusal has a single
    // cause.
    sv::SaveFile file = good;
    c.damage(file);
    std::string err;
    EXPECT_EQ(load(file, err), nullptr);
    EXPECT_NE(err.find("[saveload] load FAILED frame="), std::string::npos) << err;
  }
  // The untouched save loads.
  std::string err;
  // Without this check a loader that refused everything would pass all the cases above.
  EXPECT_NE(load(good, err), nullptr) << err;
}

// Goes the player's way back into a mission: the resume page finds the autosave, Enter leads to a
// deferred scene, and building that gives the running mission. The first scene is gone before the
// page is made.
TEST_F(CampaignSave, AnInterruptedMissionsAutosaveResumesFromTheStartPage) {
  std::uint64_t saved = 0;
  std::int32_t saved_frame = 0;
  {
    const std::unique_ptr<GameScene> scene = first_mission();
    run_to(*scene, 45);
    ASSERT_TRUE(scene->save_game(autosave_file(), "AUTOSAVE"));
    saved = scene->state_hash();
    saved_frame = scene->campaign_runtime()->frame_;
  }
  const std::unique_ptr<qv7engine::Scene> page = qv7engine::make_resume_scene(true);
  ASSERT_NE(page, nullptr);
  const auto& resume = static_cast<const qv7engine::ResumeScene&>(*page);
  EXPECT_EQ(resume.kind(), qv7engine::ResumeScene::kAutosave);
  EXPECT_EQ(resume.title(), "Operation Crossing");
  page->handle(key(qv7engine::kKeyEnter));
  const std::unique_ptr<qv7engine::Scene> loading = page->next();
  auto* deferred = dynamic_cast<qv7engine::DeferredScene*>(loading.get());
  ASSERT_NE(deferred, nullptr);
  std::string failure;
  // Keeps the message of a failed build so that the check below can print it, and offers no other
  // scene in its place.
  deferred->on_failure([&failure](const qv7engine::BuildFailure& f) -> std::unique_ptr<qv7engine::Scene> {
    failure = f.message;
    return nullptr;
  });
  // Made once and kept until the process ends, so running the test again does not create a second
  // platform.
  static qv7engine::Platform* platform = [] {
    auto* made = new qv7engine::Platform;
    made->create("campaign resume", GameScene::kWinW, GameScene::kWinH, true);
    return made;
  }();
  qv7engine::TextureCache cache(platform->renderer());
  qv7fixtures::capture_log();
  std::unique_ptr<qv7engine::Scene> match = deferred->build(*platform, cache);
  qv7fixtures::captured_log();
  // The flag is global, so it is read and cleared before the first fatal check. An early return
  // past that point would otherwise leave it set for later tests.
  const bool flag_left = qv7engine::g_resumed_from_autosave;
  qv7engine::g_resumed_from_autosave = false;
  ASSERT_TRUE(failure.empty()) << failure;
  EXPECT_FALSE(flag_left);  // the resumed mission took it
  auto* mission = dynamic_cast<GameScene*>(match.get());
  ASSERT_NE(mission, nullptr);
  ASSERT_NE(mission->campaign_runtime(), nullptr);
  EXPECT_EQ(mission->campaign_runtime()->frame_, saved_frame);
  // Compared before any update of the resumed mission, so the hash must equal the one taken at the
  // save.
  EXPECT_EQ(mission->state_hash(), saved);
  // Torn down, the resumed mission takes its autosave with it.
  match.reset();
  EXPECT_FALSE(std::filesystem::exists(autosave_file()));
}

}  // namespace campaign_save_test

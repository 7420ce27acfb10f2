// The start-up page that offers an interrupted autosave or the campaign checkpoint, on the
// synthetic game folder: what it finds, where Resume leads and what a discard removes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/resume_scene.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/campaign_scene_suite.h"

namespace resume_scene_test {

using qv7engine::ResumeScene;
using qv7engine::Scene;

// Each test stores a checkpoint, an autosave or both through the suite's helpers, then lets
// make_resume_scene pick what to offer, with null meaning no page. Input events and the targets a
// probe reports drive the page from there. handle() only takes in the choice; next() carries it
// out, so a test calls next() before it looks for a loading scene, a removed file or a discard
// line in the log.
class ResumePage : public qv7gamedata::CampaignSceneSuite {
 protected:
  // The cast is unchecked and the pointer is dereferenced, so a test asserts that the scene is not
  // null before it calls this.
  static ResumeScene& page(const std::unique_ptr<Scene>& scene) { return static_cast<ResumeScene&>(*scene); }
};

TEST_F(ResumePage, NothingStoredOffersNothing) { EXPECT_EQ(qv7engine::make_resume_scene(true), nullptr); }

TEST_F(ResumePage, TheCheckpointResumesItsMissionAndStaysStored) {
  store_checkpoint("sov01t.map,vuv,7");
  const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(page(s).kind(), ResumeScene::kCheckpoint);
  EXPECT_EQ(page(s).title(), "Operation Bridgehead");
  EXPECT_EQ(page(s).detail(), qv7engine::gf_csf("GUI:Hard", "Hard"));
  s->handle(key(qv7engine::kKeyEnter));
  // This pair of calls keeps what next() logs out of the test's output; the captured text is
  // dropped.
  qv7fixtures::capture_log();
  const std::unique_ptr<Scene> load = s->next();
  qv7fixtures::captured_log();
  ASSERT_NE(load, nullptr);
  const qv7engine::SkirmishConfig& c = static_cast<qv7engine::CampaignLoadScene&>(*load).config();
  EXPECT_EQ(c.campaign_map, "sov01t.map");
  EXPECT_EQ(c.campaign_side, "vuv");  // passed on as written
  // The stored 7 lies past the hardest level and comes out as 2, the level the page labels Hard
  // above.
  EXPECT_EQ(c.campaign_difficulty, 2);
  // Resuming does not use the checkpoint up.
  EXPECT_EQ(stored_checkpoint(), "sov01t.map,vuv,7");
}

TEST_F(ResumePage, AMalformedCheckpointOffersNothingAndStaysInTheFile) {
  // One flaw each: no side, a side the game folder does not have, a map name that is only dots,
  // and a map name with a folder in it. The missing difficulty in the last is no flaw, since it
  // has a default.
  for (const char* value : {"DIZ01MD.MAP", "DIZ01MD.MAP,GDI,1", "..,DIZ,1", "maps/x.map,DIZ"}) {
    store_checkpoint(value);
    EXPECT_EQ(qv7engine::make_resume_scene(true), nullptr) << value;
    EXPECT_EQ(stored_checkpoint(), value);
  }
}

TEST_F(ResumePage, TheAutosaveComesBeforeTheCheckpointAndResumesBehindALoadingFrame) {
  store_checkpoint("DIZ02MD.MAP,DIZ,1");
  write_autosave(qv7engine::save::kSaveVersion, 1, "DIZ01MD.MAP", "", 54000);
  // The capture has to start before the page is made, because the search for an autosave logs its
  // result then.
  qv7fixtures::SdlLogCapture log;
  const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(page(s).kind(), ResumeScene::kAutosave);
  EXPECT_EQ(page(s).title(), "Operation Riverwatch");
  // 54000 frames at 15 a second are 3600 seconds, one hour.
  EXPECT_EQ(page(s).detail(), qv7engine::gf_csf("GUI:Time", "Time") + " 01:00:00");
  EXPECT_NE(log.text().find("[lifecycle] autosave found (valid)"), std::string::npos);
  qv7play::Probe probe;
  s->play_probe(probe);
  EXPECT_EQ(probe.texts["resume_kind"], "autosave");
  EXPECT_EQ(probe.texts["resume_map"], "DIZ01MD.MAP");
  s->handle(press(probe.targets["resume"].x + 3, probe.targets["resume"].y + 3));
  // Cleared first, so that the true value below can only come from next(); cleared again
  // afterwards because the flag is global and would carry over into other tests.
  qv7engine::g_resumed_from_autosave = false;
  const std::unique_ptr<Scene> load = s->next();
  ASSERT_NE(load, nullptr);
  EXPECT_STREQ(load->name(), "loading");
  EXPECT_TRUE(qv7engine::g_resumed_from_autosave);
  qv7engine::g_resumed_from_autosave = false;
  EXPECT_TRUE(std::filesystem::exists(autosave_file()));
}

TEST_F(ResumePage, ASkirmishAutosaveNamesItsMapFileOrNothing) {
  struct Case {
    const char* path;
    const char* suffix;
  };
  // The path mixes both kinds of slash, and only what follows the last one is shown. An empty path
  // adds no colon either.
  for (const Case& c : {Case{"maps\\custom/twin.map", ": twin.map"}, Case{"", ""}}) {
    write_autosave(qv7engine::save::kSaveVersion, 0, "Skirmish", c.path, 899);
    const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(page(s).title(), qv7engine::gf_csf("GUI:SkirmishGame", "Skirmish") + c.suffix);
    // 899 frames are 59.93 seconds; the fraction is dropped, not rounded up to a minute.
    EXPECT_EQ(page(s).detail(), qv7engine::gf_csf("GUI:Time", "Time") + " 00:00:59");
  }
}

TEST_F(ResumePage, AnAutosaveOfAnotherVersionIsStaleAndEscapeDiscardsItAtOnce) {
  write_autosave(qv7engine::save::kSaveVersion - 1, 1, "DIZ01MD.MAP", "", 10);
  qv7fixtures::SdlLogCapture log;
  const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(page(s).kind(), ResumeScene::kStale);
  EXPECT_EQ(page(s).title(), "");
  EXPECT_NE(log.text().find("[lifecycle] autosave found (unreadable or another version)"), std::string::npos);
  // A stale save leaves nothing to resume, so Enter neither leads on nor quits.
  s->handle(key(qv7engine::kKeyEnter));
  EXPECT_EQ(s->next(), nullptr);
  EXPECT_FALSE(s->wants_quit());
  s->handle(key(qv7engine::kKeyEscape));
  // No popup asks first, unlike for a save that could still be resumed.
  EXPECT_FALSE(page(s).confirm().open);
  EXPECT_EQ(s->next(), nullptr);  // no menu to go to
  EXPECT_TRUE(s->wants_quit());
  EXPECT_FALSE(std::filesystem::exists(autosave_file()));
  EXPECT_NE(log.text().find("[lifecycle] autosave discarded"), std::string::npos);
}

TEST_F(ResumePage, AnAutosaveFolderIsNoAutosaveSoTheCheckpointIsOffered) {
  make_autosave_directory();
  store_checkpoint("DIZ01MD.MAP,DIZ");
  const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(page(s).kind(), ResumeScene::kCheckpoint);
  // The checkpoint names no difficulty, which reads as 1.
  EXPECT_EQ(page(s).checkpoint().difficulty, 1);
}

TEST_F(ResumePage, TheDiscardPopupKeepsEverythingUntilOk) {
  store_checkpoint("DIZ01MD.MAP,DIZ,0");
  const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
  ASSERT_NE(s, nullptr);
  s->handle(key(qv7engine::kKeyEscape));
  ASSERT_TRUE(page(s).confirm().open);
  s->handle(key(qv7engine::kKeyEnter));  // two buttons: Enter chooses nothing
  EXPECT_TRUE(page(s).confirm().open);
  // With the popup open, Escape closes it and discards nothing; the Escape before it opened it.
  s->handle(key(qv7engine::kKeyEscape));
  EXPECT_FALSE(page(s).confirm().open);
  EXPECT_EQ(s->next(), nullptr);
  EXPECT_EQ(stored_checkpoint(), "DIZ01MD.MAP,DIZ,0");

  qv7play::Probe probe;
  s->play_probe(probe);
  s->handle(press(probe.targets["menu"].x + 3, probe.targets["menu"].y + 3));
  ASSERT_TRUE(page(s).confirm().open);
  // A fresh probe, so that the targets are those of the page with its popup open and none are left
  // from before.
  probe = qv7play::Probe{};
  s->play_probe(probe);
  s->handle(press(probe.targets["confirm:yes"].x + 3, probe.targets["confirm:yes"].y + 3));
  // Started after the press on OK: the discard and its log line come from next().
  qv7fixtures::SdlLogCapture log;
  EXPECT_EQ(s->next(), nullptr);
  EXPECT_EQ(stored_checkpoint(), "");
  EXPECT_NE(log.text().find("[lifecycle] campaign checkpoint discarded"), std::string::npos);
}

TEST_F(ResumePage, OkOnTheAutosavesPopupDeletesTheFile) {
  write_autosave(qv7engine::save::kSaveVersion, 0, "Skirmish", "", 10);
  const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
  ASSERT_NE(s, nullptr);
  s->handle(key(qv7engine::kKeyEscape));
  ASSERT_TRUE(page(s).confirm().open);
  qv7play::Probe probe;
  s->play_probe(probe);
  EXPECT_EQ(probe.texts["confirm_text"], "Discard the interrupted game? It cannot be resumed later.");
  s->handle(press(probe.targets["confirm:yes"].x + 3, probe.targets["confirm:yes"].y + 3));
  qv7fixtures::SdlLogCapture log;
  EXPECT_EQ(s->next(), nullptr);
  EXPECT_TRUE(s->wants_quit());
  EXPECT_FALSE(std::filesystem::exists(autosave_file()));
  EXPECT_NE(log.text().find("[lifecycle] autosave discarded"), std::string::npos);
}

TEST_F(ResumePage, AnAutosaveThatCannotBeDeletedIsReportedNotDiscarded) {
  // A stale save is used because Escape then discards it without a popup.
  write_autosave(qv7engine::save::kSaveVersion - 1, 0, "Skirmish", "", 10);
  const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
  ASSERT_NE(s, nullptr);
  // The file turns into a folder with something in it: removing it fails.
  std::filesystem::remove(autosave_file());
  // The page already exists and still takes the path for a stale autosave, so the discard is tried
  // on the folder.
  make_autosave_directory();
  qv7fixtures::SdlLogCapture log;
  s->handle(key(qv7engine::kKeyEscape));
  s->next();
  EXPECT_NE(log.text().find("[lifecycle] autosave not discarded"), std::string::npos) << log.text();
  EXPECT_EQ(log.text().find("[lifecycle] autosave discarded"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(autosave_file()));
}

TEST_F(ResumePage, EachKindOfPageDrawsWithAndWithoutItsPopup) {
  qv7engine::Platform platform;
  platform.create("resume", 1280, 720, true);
  // Declared after the platform, so it is destroyed before the renderer it uses.
  qv7engine::TextureCache cache(platform.renderer());
  // Stored once for all three turns: an autosave takes precedence, so the checkpoint shows only in
  // the turn that removes the autosave file.
  store_checkpoint("DIZ02MD.MAP,DIZ,2");
  for (int kind = 0; kind < 3; ++kind) {
    if (kind == ResumeScene::kAutosave) write_autosave(qv7engine::save::kSaveVersion, 1, "DIZ01MD.MAP", "", 15);
    // One version newer is as stale as one older.
    if (kind == ResumeScene::kStale) write_autosave(qv7engine::save::kSaveVersion + 1, 1, "DIZ01MD.MAP", "", 15);
    // Does no harm if there is no autosave yet, so the turns do not depend on the order of the
    // kinds.
    if (kind == ResumeScene::kCheckpoint) std::filesystem::remove(autosave_file());
    const std::unique_ptr<Scene> s = qv7engine::make_resume_scene(true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(page(s).kind(), kind);
    qv7play::Probe probe;
    s->play_probe(probe);
    EXPECT_EQ(probe.targets.count("resume"), kind == ResumeScene::kStale ? 0u : 1u);
    qv7engine::InputEvent hover;
    hover.kind = qv7engine::kEvMouseMove;
    hover.x = probe.targets["menu"].x + 4;
    hover.y = probe.targets["menu"].y + 4;
    s->handle(hover);
    s->render(platform, cache);
    // next() is not called, so even the stale page only takes in the choice here and its file
    // stays until the next turn replaces or removes it.
    s->handle(key(qv7engine::kKeyEscape));
    s->render(platform, cache);
    EXPECT_EQ(page(s).confirm().open, kind != ResumeScene::kStale);
  }
}

}  // namespace resume_scene_test

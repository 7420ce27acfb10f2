// The page shown at start-up when there is something to resume: the autosave of a match the
// program was closed in, or the campaign checkpoint of a mission not yet started. It offers to
// resume it or, after a confirmation, to discard it and go to the main menu.
#pragma once

#include <memory>
#include <string>

#include "app/gf_confirm.h"
#include "app/scene.h"
#include "engine/save/save_file.h"
#include "game/campaign/campaign_checkpoint_value.h"

namespace qv7engine {

class ResumeScene : public Scene {
 public:
  static constexpr int kAutosave = 0;
  static constexpr int kCheckpoint = 1;
  static constexpr int kStale = 2;  // an autosave that cannot be loaded

  static constexpr int kActionResume = 1;
  static constexpr int kActionDiscard = 2;

  static const char* const kDiff[3];
  static const char* const kDiffFb[3];

  ResumeScene(bool no_audio, int kind, std::shared_ptr<save::SaveFile> save, CampaignCheckpoint checkpoint,
              std::string title, std::string detail);
  ~ResumeScene() override;

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override { return quit_; }
  void play_probe(qv7play::Probe& probe) override;
  const char* name() const override { return "resume"; }

  // Opens the confirmation, or discards a stale autosave at once.
  void ask_discard();

  int kind() const { return kind_; }
  const std::string& title() const { return title_; }
  const std::string& detail() const { return detail_; }
  const CampaignCheckpoint& checkpoint() const { return checkpoint_; }
  const GfConfirm& confirm() const { return confirm_; }

 private:
  int hovered() const;

  bool no_audio_;
  int kind_;
  std::shared_ptr<save::SaveFile> save_;
  CampaignCheckpoint checkpoint_;
  std::string title_;
  std::string detail_;
  GfConfirm confirm_;
  int action_ = 0;
  bool quit_ = false;
  bool mouse_down_ = false;
  int mouse_x_ = -1, mouse_y_ = -1;
};

// The resume page for the autosave or, when there is none, the campaign checkpoint; null when
// there is nothing to resume.
std::unique_ptr<Scene> make_resume_scene(bool no_audio);

// The name a mission is shown under: its title from the campaign tables, else the map name.
std::string resume_mission_name(const std::string& map);

// "AUTOSAVE.SAV" in the saved-games folder; empty when that folder is unknown.
std::string autosave_path();

}  // namespace qv7engine

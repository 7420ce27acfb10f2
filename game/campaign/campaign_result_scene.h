// The page that ends a campaign mission: won or lost, the mission's title and play time, a score
// graph of the player against the strongest opponent, and Continue, Restart and Main Menu.
// Building it after a won mission stores the campaign checkpoint of the next one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/gf_skirmish_stats.h"

namespace qv7engine {

// The statistics of the last campaign mission, stored by the in-game scene at its outcome.
extern GfSkirmishStats g_campaign_last_stats;

class CampaignResultScene : public Scene {
 public:
  static constexpr int kActionContinue = 1;
  static constexpr int kActionRestart = 2;
  static constexpr int kActionMenu = 3;

  // Who the graph compares: rows of the statistics, -1 when missing.
  struct Graph {
    int me = -1;
    int them = -1;
    bool drawn() const { return me >= 0 && them >= 0; }
  };

  CampaignResultScene(bool no_audio, const SkirmishConfig& config, int outcome, long frames);
  CampaignResultScene(const CampaignResultScene&) = default;
  ~CampaignResultScene() override;

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override { return quit_; }
  void play_probe(qv7play::Probe& probe) override;

  bool can_continue() const { return outcome_ == 1 && (!next_map_.empty() || end_of_game_); }
  Graph graph() const;

  const std::string& next_map() const { return next_map_; }
  const std::string& title() const { return title_; }
  int action() const { return action_; }

 private:
  void read_mission();
  // The scenes Continue leads to: the next mission's loading screen, or the end of the campaign.
  std::unique_ptr<Scene> after_score() const;
  int hovered() const;

  GfSkirmishStats stats_;
  bool skip_score_ = false;
  std::vector<std::string> movies_;
  std::string final_movie_;
  bool no_audio_;
  SkirmishConfig config_;
  int outcome_;
  long frames_;
  std::string next_map_;
  std::string title_;
  bool end_of_game_ = false;
  int action_ = 0;
  bool quit_ = false;
  bool mouse_down_ = false;
  int mouse_x_ = -1, mouse_y_ = -1;
};

// The result page of a finished mission; `outcome` 1 won, anything else lost.
std::unique_ptr<Scene> make_campaign_result_scene(bool no_audio, const SkirmishConfig& config, int outcome,
                                                  long frames);

}  // namespace qv7engine

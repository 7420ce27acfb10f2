// The screen between choosing a campaign mission and playing it: the mission's loading picture,
// title, briefing and a progress bar; after a short wait it plays the map's opening movies and
// builds the mission behind a loading frame that keeps drawing this screen.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scene.h"
#include "assets/pal.h"
#include "assets/shp.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

class CampaignLoadScene : public Scene {
 public:
  // Seconds the screen waits before it moves on by itself.
  static constexpr double kWaitSeconds = 1.5;
  // Share of the bar the wait fills; the mission's build fills the rest.
  static constexpr double kWaitShare = 0.15;

  CampaignLoadScene(bool no_audio, SkirmishConfig config);
  CampaignLoadScene(const CampaignLoadScene&) = default;
  ~CampaignLoadScene() override;

  void handle(const InputEvent& ev) override;
  void update(double dt) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override { return quit_; }
  void play_probe(qv7play::Probe& probe) override;

  // The whole screen with the bar filled to `bar` (0 to 1).
  void draw_screen(SDL_Renderer* r, TextureCache& cache, double bar) const;
  // `text` wrapped to lines no wider than `width` HUD-font pixels at scale 1.
  static std::string wrap_hud(const std::string& text, int width);

  const SkirmishConfig& config() const { return config_; }
  const std::string& title() const { return title_; }
  const std::string& briefing() const { return briefing_; }
  const std::string& message() const { return message_; }
  const std::vector<std::string>& movies() const { return movies_; }
  bool has_art() const { return has_art_; }
  bool started() const { return start_; }

 private:
  void read_mission();

  bool no_audio_;
  SkirmishConfig config_;
  std::string data_dir_;
  std::string title_;
  std::string briefing_;
  std::string message_;
  qv7assets::ShpFile art_;
  qv7assets::Palette palette_{};
  bool has_art_ = false;
  bool start_ = false;
  bool back_ = false;
  bool loading_ = false;
  bool quit_ = false;
  double elapsed_ = 0;
  std::vector<std::string> movies_;
  bool movies_done_ = false;
};

// A side's campaign from its first mission: the battle's scenario from the campaign tables, else
// "SOV01t.MAP" for "SOV1" and "ALL01t.MAP" for any other battle.
std::unique_ptr<Scene> make_campaign_start_scene(bool no_audio, const std::string& battle, const std::string& side,
                                                 int difficulty);

// The mission the command line names: the map upper-cased, the second side for a map beginning
// with "SOV", else the first, at normal difficulty.
std::unique_ptr<Scene> make_command_line_campaign_scene(bool no_audio, const std::string& map);

}  // namespace qv7engine

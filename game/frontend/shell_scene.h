// The main menu: one page of the shell per scene (Main Menu, Single Player, Movies & Credits,
// Options, Campaign), its button column, navigation with the leave animation, the exit
// question, the Options and Campaign pages' controls, and what it shows to play scripts.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gf_confirm.h"
#include "app/scene.h"
#include "app/shell_list.h"
#include "app/shell_painter.h"
#include "app/shell_xform.h"
#include "game/frontend/keyboard_page.h"
#include "game/frontend/options_page_state.h"
#include "game/frontend/save_load_dialog.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

struct MenuArt;

using ShellPage = int;
inline constexpr ShellPage kPageMain = 0;
inline constexpr ShellPage kPageSingle = 1;
inline constexpr ShellPage kPageMovies = 2;
inline constexpr ShellPage kPageOptions = 3;
inline constexpr ShellPage kPageCampaign = 4;

// What a button press does.
enum ShellAction {
  kActPage = 1,
  kActSkirmish = 2,
  kActExit = 3,
  kActLoadGame = 4,
  kActStartCampaign = 7,
  kActCredits = 8,
  kActKeyboard = 9,
  kActMovies = 11,
  kActAbout = 12,
  kActNetwork = 13,
  kActInternet = 14,
};

// One button of the shell's column: its canvas rectangle, label, state, action and target page.
struct ShellPageButton {
  int x = 0, y = 0, w = 0, h = 0;
  std::string label;
  bool enabled = true;
  int action = 0;
  int page = 0;
};

inline constexpr int kShellButtonX = 484;
inline constexpr int kShellButtonW = 156;
inline constexpr int kShellButtonH = 42;
inline constexpr int kShellSlotY0 = 199;
inline constexpr int kShellSlotStep = 42;
inline constexpr int kShellBackY = 409;
inline constexpr double kShellLeaveSeconds = 0.45;
inline constexpr double kShellSlotStepSeconds = 0.03;
inline constexpr const char* kShellVersionSuffix = " 1.006";

// The page title shown in the chrome; any other value shows "Main Menu".
const char* shell_page_title(ShellPage page);
// The buttons of a page (the Movies & Credits page asks whether movies were found).
std::vector<ShellPageButton> shell_page_layout(ShellPage page, bool movies);
// Whether any movie files are around (checked once per process).
bool movies_supplied();
// Forgets the answer, for tests.
void movies_supplied_reset();
// The six slot frames of the button column at time t: the leave animation when `leaving`, else
// the enter animation; false when no slot frame is to be passed.
bool shell_slot_frames(const std::vector<ShellPageButton>& buttons, bool leaving, double t, int out[6]);

// The campaigns offered by the Campaign page.
struct CampaignEntry {
  const char* name;
  const char* side;
  const char* desc_key;
  const char* fallback;
  int well;
};
struct CampaignWell {
  SDL_Rect rect;
  const char* tooltip;
  const char* script_name;
  int entry;
};
struct CampaignPageState {
  static const CampaignEntry entry[3];
  static const CampaignWell well[3];
  static constexpr SDL_Rect kSlider{135, 406, 210, 21};
};

class ShellScene : public Scene {
 public:
  ShellScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, ShellPage page);
  ~ShellScene() override;

  void handle(const InputEvent& ev) override;
  void update(double dt) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override { return quit_; }
  void play_probe(qv7play::Probe& probe) override;
  const char* name() const override { return "shell"; }
  bool locate(const std::string& target, int& x, int& y) override;
  void probe(std::map<std::string, int64_t>& values) override;

  std::vector<ShellPageButton> layout() const;
  std::string status_text() const;
  void play_click() const;
  void options_slider_sound(int slider) const;

  ShellPage page() const { return page_; }
  double leave_time() const { return leave_time_; }
  const OptionsPageState& options() const { return options_; }
  const std::string& resolution_text() const { return resolution_text_; }
  bool combo_open() const { return combo_open_; }
  int difficulty() const { return difficulty_; }
  const ShellList& campaign_list() const { return campaign_list_; }
  const GfConfirm& confirm() const { return confirm_; }
  SaveLoadDialog& dialog() { return dialog_; }
  KeyboardPage& keyboard() { return keyboard_; }
  // The slot frames the next render passes (false: none).
  bool slot_frames(int out[6]) const;
  int movie_frame() const { return movie_frame_; }
  int movie_uploaded() const { return movie_uploaded_; }

  // The window sizes of the Options page.
  static const std::vector<SDL_Point>& modes();
  // The Options page's slider rectangles and their maxima and value-text reserves.
  struct Slider {
    SDL_Rect rect;
    int max;
    int reserve;
    const char* script;
  };
  static const Slider kSliders[6];
  static const SDL_Rect kChecks[3];

 private:
  bool audio_ready() const;
  void press(const ShellPageButton& b);
  void change_page(ShellPage to);
  void commit_options(bool apply_audio);
  void ask_exit();
  void load_chosen_save();
  void press_back();
  ShellXform xf() const { return kShellXform; }

  // Options page.
  int& option_value(int slider);
  bool options_handle(const InputEvent& ev);
  void options_set_slider(int slider, int x);
  void options_pick_mode(int row);
  void options_render(SDL_Renderer* r, TextureCache& cache, Platform& platform);
  void options_probe(qv7play::Probe& probe) const;

  // Campaign page.
  void campaign_build();
  bool campaign_handle(const InputEvent& ev);
  void campaign_set_difficulty(int x);
  void campaign_start(int entry);
  void campaign_render(SDL_Renderer* r, TextureCache& cache);
  std::string campaign_tooltip() const;
  void campaign_probe(qv7play::Probe& probe) const;

  void render_fallback(SDL_Renderer* r, TextureCache& cache);
  SDL_Texture* render_movie(SDL_Renderer* r);
  void update_movie(double dt);
  // The window has the keyboard focus and is not minimised (the movie runs only then).
  static bool window_active();

  const qv7assets::Rules& rules_;
  bool no_audio_;
  const MenuArt& art_;
  ShellPage page_;
  OptionsPageState options_;
  int drag_slider_ = -1;
  bool combo_open_ = false;
  int pending_mode_ = -1;
  ShellList campaign_list_;
  int difficulty_ = 1;
  bool dragging_difficulty_ = false;
  uint32_t last_well_time_ = 0;
  int last_well_ = -1;
  int mouse_x_ = -1, mouse_y_ = -1;
  bool pressed_ = false;
  SaveLoadDialog dialog_;
  KeyboardPage keyboard_;
  std::string resolution_text_;
  GfConfirm confirm_;
  bool exit_shot_ = false;
  std::unique_ptr<Scene> next_scene_;
  bool quit_ = false;
  double anim_time_ = 0.0, enter_time_ = 0.0;
  double leave_time_ = -1.0;
  std::unique_ptr<Scene> leaving_to_;
  double movie_time_ = 0.0;
  int movie_frame_ = -1;
  bool movie_started_ = false;
  SDL_Texture* movie_texture_ = nullptr;
  int movie_uploaded_ = -1;
  std::vector<uint8_t> movie_pixels_;

 public:
  // The background movie's frame, shared by every shell page so a page change keeps its place.
  static int g_menu_bink_frame;
};

}  // namespace qv7engine

// The skirmish setup page: the player's name, up to seven computer opponents, every player's
// country and colour, the options and the map (chosen in a second view, the map chooser). Start
// checks the set-up, stores it in the settings file and hands the match configuration to the
// loading scene; Back stores it and returns to Single Player.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/gf_confirm.h"
#include "app/scene.h"
#include "app/shell_list.h"
#include "app/shell_xform.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/skirmish_text.h"
#include "mp/lobby_state.h"
#include "mp/map_catalog.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

struct MenuArt;

// Button kinds of the two views.
inline constexpr int kSkpStart = 1;
inline constexpr int kSkpChooseMap = 2;
inline constexpr int kSkpBack = 3;
inline constexpr int kSkpUseMap = 4;
inline constexpr int kSkpRandomMap = 5;
inline constexpr int kSkpCancel = 6;

// The [MultiplayerDialogSettings] limits of the rules, and their "TechLevel".
LobbyRulesInfo skirmish_rules_info(const qv7assets::Rules& rules);
int skirmish_tech_level(const qv7assets::Rules& rules);
// The match seed of a start: FNV-1a of the map file, mixed with the pressing event's time.
std::uint32_t skirmish_seed(const std::string& map_file, std::uint32_t event_ms);

class SkirmishSetupScene : public Scene {
 public:
  enum class Combo { None = 0, Ai = 1, Country = 2, Color = 3 };

  SkirmishSetupScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art);
  ~SkirmishSetupScene() override;

  void handle(const InputEvent& ev) override;
  void update(double seconds) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  void play_probe(qv7play::Probe& probe) override;
  const char* name() const override { return "lobby"; }
  bool locate(const std::string& target, int& x, int& y) override;

  void press(int kind, const InputEvent& ev);
  void open_combo(Combo combo, int row);
  void close_combo(bool commit);
  void set_editing(bool on);
  void commit_and_save();
  SkirmishConfig build_config(std::uint32_t seed) const;
  int map_max() const;
  const std::vector<MapEntry>& maps() const;
  std::vector<ShellButton> buttons() const;
  void play_ui(const char* sound) const;
  std::map<std::string, SDL_Rect> targets() const;
  std::string tooltip_at(int x, int y) const;

  const LobbyState& state() const { return state_; }
  const LobbyRulesInfo& limits() const { return limits_; }
  int map_index() const { return map_index_; }
  bool choosing_map() const { return choosing_map_; }
  Combo combo() const { return combo_; }
  const ShellList& combo_list() const { return combo_list_; }
  const GfConfirm& confirm() const { return confirm_; }
  bool editing() const { return editing_; }
  int drag_slider() const { return drag_slider_; }

 private:
  void pointer_canvas(int& cx, int& cy) const;
  int shown_rows() const { return lobby_visible_rows(map_max()); }
  // Slider s (0 speed, 1 credits, 2 units): its position, range, and the value of a position.
  int slider_pos(int s) const;
  int slider_range(int s) const;
  void slider_set(int s, int pos);
  void slider_from_x(int s, int cx);
  int slider_value_of(int s, int pos) const;
  void handle_mouse_down(const InputEvent& ev, int cx, int cy);
  void handle_key(const InputEvent& ev);
  void choose_map(int index);
  void open_chooser();
  void draw_preview(SDL_Renderer* r, TextureCache& cache, const ShellXform& xf);
  void draw_rows(const struct ShellPainter& p) const;
  const std::string& row_country_label(int row) const;

  const qv7assets::Rules& rules_;
  bool no_audio_;
  const MenuArt& art_;
  std::vector<std::string> countries_;
  skp::Text text_;
  LobbyRulesInfo limits_;
  int tech_level_ = 10;
  LobbyState state_;
  std::unique_ptr<MapCatalog> catalog_;
  int map_index_ = -1;
  bool choosing_map_ = false;
  Combo combo_ = Combo::None;
  int combo_row_ = 0;
  ShellList combo_list_;
  ShellList type_list_;
  ShellList map_list_;
  bool editing_ = false;
  bool text_input_was_on_ = false;
  int drag_slider_ = -1;
  int pointer_x_ = -1, pointer_y_ = -1;
  bool pointer_down_ = false;
  double clock_ = 0.0;
  GfConfirm confirm_;
  std::unique_ptr<Scene> next_;
  std::map<std::string, std::pair<int, int>> preview_sizes_;
};

// The skirmish set-up page as the main menu's Skirmish button opens it; it returns to Single
// Player.
std::unique_ptr<Scene> make_skirmish_setup_scene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art);

}  // namespace qv7engine

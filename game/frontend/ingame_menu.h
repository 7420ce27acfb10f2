// The in-game menu: the modal options overlay of a running match with its main, game controls,
// sound, abort and diplomacy pages and the embedded keyboard page. It edits a working copy of the
// settings and reports what the player chose as an action number the match acts on.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shell_list.h"
#include "engine/input/input_event.h"
#include "game/frontend/keyboard_page.h"

namespace qv7play {
struct Probe;
}

namespace qv7engine {

class TextureCache;
struct ShellPageButton;

// What InGameMenu::handle reports.
enum InGameAction {
  kMenuNothing = 0,
  kMenuResume = 1,
  kMenuLoad = 2,
  kMenuSave = 3,
  kMenuDelete = 4,
  kMenuAbort = 5,
  kMenuRestart = 6,
  kMenuSettings = 7,
  kMenuSettingsSaved = 8,
  kMenuPlayTrack = 9,
  kMenuStopMusic = 10,
  kMenuQuitNetwork = 11,
  kMenuObserve = 12,
  kMenuAlly = 13,
  kMenuChat = 14,
};

enum InGamePage { kMenuPageMain = 0, kMenuPageControls = 1, kMenuPageSound = 2, kMenuPageAbort = 3, kMenuPageDiplomacy = 4 };

struct DiplomacyRow {
  std::string name;
  SDL_Color color{0, 0, 0, 255};
  bool allied = false;
  bool is_local = false;
  int kills = 0;
  int house = 0;
  bool ally_enabled = false;
  bool chat = false;
  bool chat_enabled = false;
};

class InGameMenu {
 public:
  InGameMenu();

  // Opens on a page with the shared settings copied in (as the scene does for Escape, F10, the
  // options button and the diplomacy button).
  void open_menu(int on_page = kMenuPageMain);
  void close();
  int handle(const InputEvent& ev);
  void render(SDL_Renderer* r, TextureCache& cache, uint32_t now_ms) const;
  void play_probe(qv7play::Probe& probe) const;
  std::vector<ShellPageButton> buttons() const;
  void set_slider(int slider, int x);
  // A slider's position from the working settings.
  int slider_pos(int slider) const;

  static const char* const kSl[5];
  static const char* const kPages[5];
  static const char* const slider_stt[5];
  static const char* const check_stt[4];
  static constexpr SDL_Rect kPlay{43, 347, 124, 24};
  static constexpr SDL_Rect kStop{295, 347, 124, 24};

  bool open = false;
  bool network = false;
  bool can_observe = false;
  int target_house = -1;
  int page = kMenuPageMain;
  bool can_restart = false;
  Settings settings;
  std::vector<DiplomacyRow> rows;
  ShellList tracks;
  int mouse_x = -1, mouse_y = -1;
  int drag_slider = -1;
  bool pressed = false;
  KeyboardPage keyboard;

 private:
  void share_settings() const;
  int press_button(int action);
  bool check_value(int box) const;
  void flip_check(int box);
  std::string page_title() const;
  std::string tooltip(int cx, int cy, int hover) const;
  // The button of `bs` under the canvas point, or -1.
  static int button_under(const std::vector<ShellPageButton>& bs, int cx, int cy);
};

// Row i of the diplomacy page sits at canvas y 73 + floor(i * 65 / 2).
int diplomacy_row_y(int i);

}  // namespace qv7engine

/*
 * Runs the menu opened during a match: its pages, their input, their drawing and what a play
 * script can see of them. handle() converts a mouse position to layout units, tests it against
 * fixed tables for the current page, and returns a kMenu code on which the caller acts. Settings
 * are edited in a local copy, which open_menu() loads from g_user_settings and each change writes
 * back. While the keyboard page is open it takes over input and drawing. Buttons, sliders and
 * check boxes are known by their index or action number, so the tables must keep the same order.
 */
#include "game/frontend/ingame_menu.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "app/setting_values.h"
#include "app/shell_geometry.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "app/shell_widgets.h"
#include "app/texture_cache.h"
#include "game/frontend/front_end.h"
#include "game/frontend/shell_scene.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

// Names used in probe targets, indexed by slider number in the order of kMenuSliders.
const char* const InGameMenu::kSl[5] = {"speed", "scroll", "music", "sound", "voice"};
// play_probe() indexes this with the page number, so the order must follow the kMenuPage values.
const char* const InGameMenu::kPages[5] = {"options", "controls", "sound", "abort", "diplomacy"};
const char* const InGameMenu::slider_stt[5] = {"STT:GameOptSliderSpeed", "STT:GameOptSliderScroll",
                                               "STT:SoundOptSliderMusic", "STT:SoundOptSliderSound",
                                               "STT:SoundOptSliderVoice"};
// Runs parallel to kMenuChecks; tooltip() uses one index for both.
const char* const InGameMenu::check_stt[4] = {"STT:GameOptCBoxTargetLines", "STT:GameOptCBoxTooltips",
                                              "STT:GameOptCBoxHidden", "STT:SoundOptCBoxShuffle"};

namespace {

// `action` is the number press_button() works on. Only y varies, as x and size are common to all
// menu buttons.
struct MenuButtonDef {
  int y;
  const char* key;
  const char* fallback;
  int action;
  const char* tooltip;
};

constexpr MenuButtonDef kMenuMainOffline[] = {
    {199, "GUI:GameControls", "Game Controls", 1, "STT:IGSingleOptButtonControls"},
    {241, "GUI:LoadGame", "Load Game", 2, "STT:IGSingleOptButtonLoad"},
    {283, "GUI:SaveGame", "Save Game", 3, "STT:IGSingleOptButtonSave"},
    {325, "GUI:DeleteGame", "Delete Game", 4, "STT:IGSingleOptButtonDelete"},
    {367, "GUI:AbortMission", "Abort Mission", 5, "STT:IGSingleOptButtonAbort"},
    {409, "GUI:ResumeMission", "Resume Mission", 6, "STT:IGSingleOptButtonBack"}};
// A network match has no load, save or delete entry; the shared action numbers keep press_button()
// free of a network case.
constexpr MenuButtonDef kMenuMainNetwork[] = {
    {199, "GUI:GameControls", "Game Controls", 1, "STT:IGMultiOptButtonControls"},
    {241, "GUI:AbortMission", "Abort Mission", 5, "STT:IGMultiOptButtonAbort"},
    {409, "GUI:ResumeMission", "Resume Mission", 6, "STT:IGMultiOptButtonResume"}};
constexpr MenuButtonDef kMenuControls[] = {{199, "GUI:Sound", "Sound", 7, "STT:MainOptButtonSound"},
                                           {241, "GUI:Keyboard", "Keyboard", 8, "STT:MainOptButtonKeyboard"},
                                           {409, "GUI:Back", "Back", 9, "STT:GameOptButtonBack"}};
constexpr MenuButtonDef kMenuSound[] = {{409, "GUI:Back", "Back", 9, "STT:SoundOptButtonBack"}};
constexpr MenuButtonDef kMenuAbortOffline = {199, "GUI:Abort", "Abort", 10, "STT:ConfirmExitButtonAbort"};
constexpr MenuButtonDef kMenuRestartDef = {241, "GUI:Restart", "Restart", 11, "STT:ConfirmExitButtonRestart"};
constexpr MenuButtonDef kMenuLeave = {199, "GUI:Leave", "Quit", 12, "STT:ConfirmExitButtonLeave"};
// Shares y 241 with Restart. The two cannot meet, since one is listed only in network games and
// the other only outside them.
constexpr MenuButtonDef kMenuObserveDef = {241, "GUI:Observe", "Observe", 13, "STT:ConfirmExitButtonObserve"};
constexpr MenuButtonDef kMenuAbortResume = {409, "GUI:ResumeMission", "Resume Mission", 6, "STT:ConfirmExitButtonResume"};
constexpr MenuButtonDef kMenuReturn = {409, "GUI:Return", "Return", 6, "STT:DiplomacyButtonReturn"};

// `reserve` is the width at the right of the bar that does not select a value. Above zero it also
// marks a volume slider. `point_y` is the height of the script's pointer target, 10 below the top
// of the bar.
struct MenuSliderDef {
  int page;
  const char* key;
  const char* fallback;
  int label_y;
  SDL_Rect bar;
  int max;
  int reserve;
  int point_y;
};
constexpr MenuSliderDef kMenuSliders[5] = {
    {kMenuPageControls, "GUI:GameSpeed", "Game Speed", 139, {130, 141, 192, 21}, 6, 0, 151},
    {kMenuPageControls, "GUI:ScrollRate", "Scroll Rate", 189, {130, 191, 192, 21}, 6, 0, 201},
    {kMenuPageSound, "GUI:MusicVolume", "Music Volume", 43, {157, 45, 262, 21}, 10, 50, 55},
    {kMenuPageSound, "GUI:SoundVolume", "Sound Volume", 79, {157, 81, 262, 21}, 10, 50, 91},
    {kMenuPageSound, "GUI:VoiceVolume", "Voice Volume", 115, {157, 117, 262, 21}, 10, 50, 127}};

struct MenuCheckDef {
  int page;
  const char* script;
  const char* key;
  const char* fallback;
  SDL_Rect rect;
};
constexpr MenuCheckDef kMenuChecks[4] = {
    {kMenuPageControls, "targetlines", "GUI:TargetLines", "Target Lines", {48, 313, 170, 18}},
    {kMenuPageControls, "tooltips", "GUI:Tooltips", "Tooltips", {235, 313, 170, 18}},
    {kMenuPageControls, "hidden", "GUI:ShowHidden", "See Hidden Objects", {48, 342, 220, 18}},
    {kMenuPageSound, "shuffle", "GUI:Shuffle", "Shuffle", {43, 251, 105, 22}}};

// The order of the result matters: tooltip() indexes it with the hovered button, and play_probe()
// takes the first abort-page entry as "yes" and the last as "no".
std::vector<MenuButtonDef> menu_button_defs(const InGameMenu& m) {
  switch (m.page) {
    case kMenuPageMain:
      return m.network ? std::vector<MenuButtonDef>(std::begin(kMenuMainNetwork), std::end(kMenuMainNetwork))
                       : std::vector<MenuButtonDef>(std::begin(kMenuMainOffline), std::end(kMenuMainOffline));
    case kMenuPageControls: return {std::begin(kMenuControls), std::end(kMenuControls)};
    case kMenuPageSound: return {std::begin(kMenuSound), std::end(kMenuSound)};
    case kMenuPageAbort: {
      std::vector<MenuButtonDef> out;
      if (m.network) {
        out.push_back(kMenuLeave);
        if (m.can_observe) out.push_back(kMenuObserveDef);
      } else {
        out.push_back(kMenuAbortOffline);
        if (m.can_restart) out.push_back(kMenuRestartDef);
      }
      out.push_back(kMenuAbortResume);
      return out;
    }
    case kMenuPageDiplomacy: return {kMenuReturn};
    default: return {};
  }
}

// Both ends count as inside, unlike a rectangle given by its width.
bool menu_in(int v, int lo, int hi) { return v >= lo && v <= hi; }

std::string menu_upper(std::string s) {
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The middle of the run of bar offsets (0..scan-1) that select `v`, or 0 when none does.
int menu_slider_mid(const MenuSliderDef& s, int v) {
  // The part of the bar that selects values: 262 - 50 = 212 for volumes, the full 192 for the
  // others.
  const int scan = s.reserve > 0 ? 212 : 192;
  int first = -1, last = -1;
  for (int k = 0; k < scan; ++k) {
    if (trackbar_pos_from_x(k, s.max, s.bar.w, s.reserve) != v) continue;
    if (first < 0) first = k;
    last = k;
  }
  // A run from offset 30 to 49 gives 39, well away from the neighbouring values.
  return first < 0 ? 0 : (first + last) / 2;
}

}  // namespace

// Rows are 32.5 units apart. Multiplying before the integer division keeps the half from being
// lost on every row: rows 0 to 3 start at 73, 105, 138 and 170.
int diplomacy_row_y(int i) { return 73 + i * 65 / 2; }

// Sets up the track list of the sound page. Nine rows of 17 take 153 of its 160 units of height,
// and a selection of -1 means no track is chosen.
InGameMenu::InGameMenu() {
  tracks.x = 157;
  tracks.y = 157;
  tracks.w = 262;
  tracks.h = 160;
  tracks.visible = 9;
  tracks.row_h = 17;
  tracks.arrow_w = 12;
  tracks.selected = -1;
}

void InGameMenu::open_menu(int on_page) {
  open = true;
  // A press that closed the menu leaves this set, because handle() ignores the release once the
  // menu is closed.
  pressed = false;
  drag_slider = -1;
  page = on_page;
  // Without shared settings the menu goes on with the values it already holds.
  if (g_user_settings) settings = *g_user_settings;
}

void InGameMenu::close() {
  open = false;
  page = kMenuPageMain;
  drag_slider = -1;
  keyboard.open = false;
}

void InGameMenu::share_settings() const {
  // Copies the whole struct, so the shared settings take every value held here and not just the
  // one last changed.
  if (g_user_settings) *g_user_settings = settings;
}

// Keeps the order of menu_button_defs(), so an index into this list is also valid there.
std::vector<ShellPageButton> InGameMenu::buttons() const {
  std::vector<ShellPageButton> out;
  for (const MenuButtonDef& d : menu_button_defs(*this))
    out.push_back(ShellPageButton{kShellButtonX, d.y, kShellButtonW, kShellButtonH, gf_csf(d.key, d.fallback), true,
                                  d.action, 0});
  return out;
}

// Converts a stored setting to a slider position. Game speed runs backwards: a stored 0 is
// position 6 and a stored 6 is position 0. The clamps keep out-of-range speed and scroll values on
// the bar.
int InGameMenu::slider_pos(int slider) const {
  switch (slider) {
    case 0: return std::clamp(6 - settings.GameSpeed, 0, 6);
    case 1: return std::clamp(scroll_rate_to_slider(settings.ScrollRate), 0, 6);
    case 2: return volume_to_slider(settings.ScoreVolume);
    case 3: return volume_to_slider(settings.SoundVolume);
    default: return volume_to_slider(settings.VoiceVolume);
  }
}

// The inverse of slider_pos(). `x` is in layout units, so the left edge of the bar, 130 or 157, is
// taken off first. Position 4 on the speed slider stores GameSpeed 2.
void InGameMenu::set_slider(int slider, int x) {
  if (slider < 2) {
    const int pos = trackbar_pos_from_x(x - 130, 6, 192, 0);
    if (slider == 0) settings.GameSpeed = 6 - pos;
    else settings.ScrollRate = slider_to_scroll_rate(pos);
  } else {
    const float v = slider_to_volume(trackbar_pos_from_x(x - 157, 10, 262, 50));
    (slider == 2 ? settings.ScoreVolume : slider == 3 ? settings.SoundVolume : settings.VoiceVolume) = v;
  }
  share_settings();
}

bool InGameMenu::check_value(int box) const {
  switch (box) {
    case 0: return settings.UnitActionLines;
    case 1: return settings.ToolTips;
    case 2: return settings.ShowHidden;
    default: return settings.IsScoreShuffle;
  }
}

void InGameMenu::flip_check(int box) {
  // A reference to the chosen field, so the flip changes the setting itself. The numbering must
  // match check_value().
  bool& v = box == 0 ? settings.UnitActionLines : box == 1 ? settings.ToolTips : box == 2 ? settings.ShowHidden
                                                                                          : settings.IsScoreShuffle;
  v = !v;
  share_settings();
}

// Actions that only change the page are dealt with in the switch and leave the menu open. The
// others close the menu and hand the caller a result code.
int InGameMenu::press_button(int action) {
  switch (action) {
    case 1: page = kMenuPageControls; return kMenuNothing;
    case 5: page = kMenuPageAbort; return kMenuNothing;
    case 7: page = kMenuPageSound; return kMenuNothing;
    case 8: keyboard.open_page(); return kMenuNothing;
    // Goes up one level, from sound to controls and from controls to main, and reports that the
    // settings pages were left.
    case 9: page = page == kMenuPageSound ? kMenuPageControls : kMenuPageMain; return kMenuSettingsSaved;
    default: break;
  }
  // Indexed by action number. The zeros fill the places of actions the switch has already returned
  // for, and of the unused 0.
  static constexpr int kResult[14] = {0, 0, kMenuLoad, kMenuSave, kMenuDelete, 0, kMenuResume, 0, 0, 0,
                                      kMenuAbort, kMenuRestart, kMenuQuitNetwork, kMenuObserve};
  close();
  return action >= 0 && action < 14 ? kResult[action] : kMenuNothing;
}

// Takes one event and returns what the caller must do about it, or kMenuNothing. For kMenuAlly and
// kMenuChat the caller finds the player in target_house.
int InGameMenu::handle(const InputEvent& ev) {
  if (!open) return kMenuNothing;
  // The keyboard page sees every event first, Escape and quit included, so neither can close the
  // menu beneath it.
  if (keyboard.open) {
    keyboard.handle(ev);
    return kMenuNothing;
  }
  const bool mouse = ev.kind == kEvMouseDown || ev.kind == kEvMouseUp || ev.kind == kEvMouseMove;
  if (mouse) {
    mouse_x = ev.x;
    mouse_y = ev.y;
    int x = 0, y = 0;
    ui_to_logical(ev.x, ev.y, x, y);
    // Normally only events with button 0 go further. During a slider drag, moves and releases with
    // another button number pass too, so the drag can follow them and end.
    if (ev.button != 0 && !(drag_slider >= 0 && (ev.kind == kEvMouseUp || ev.kind == kEvMouseMove))) return kMenuNothing;
    if (ev.kind == kEvMouseDown) {
      // Set by a press anywhere on the page; render() shows a button as pressed only if the
      // pointer is also over it.
      pressed = true;
      for (const ShellPageButton& b : buttons())
        if (point_in(SDL_Rect{b.x, b.y, b.w, b.h}, x, y)) return press_button(b.action);
      if (page == kMenuPageControls || page == kMenuPageSound) {
        for (int s = 0; s < 5; ++s) {
          const MenuSliderDef& d = kMenuSliders[s];
          // The last column that selects a value: 130 + 192 - 1 = 321 for the controls page, and
          // 157 + 262 - 50 - 1 = 368 for the volumes.
          const int right = d.page == kMenuPageControls ? 321 : 368;
          if (d.page != page || !menu_in(x, d.bar.x, right) || !menu_in(y, d.bar.y, d.bar.y + 20)) continue;
          drag_slider = s;
          const int thumb = d.bar.x + trackbar_thumb_x(slider_pos(s), d.max, d.bar.w, d.reserve);
          // A press on the 12-unit-wide thumb only takes hold of it; a press elsewhere on the bar
          // moves the value there at once.
          if (!(x >= thumb && x <= thumb + 11)) set_slider(s, x);
          return kMenuSettings;
        }
        // The same rectangles, in the same order, as in kMenuChecks, which drawing and tooltips
        // use. A box that moves must be changed in both.
        constexpr SDL_Rect kZones[4] = {{48, 313, 170, 18}, {235, 313, 170, 18}, {48, 342, 220, 18}, {43, 251, 105, 22}};
        for (int c = 0; c < 4; ++c) {
          if (kMenuChecks[c].page != page || !point_in(kZones[c], x, y)) continue;
          flip_check(c);
          return kMenuSettings;
        }
      }
      if (page == kMenuPageSound) {
        const int n = static_cast<int>(tracks.rows.size());
        // The arrow column inside the right border: x from 406 to 417 with the values the
        // constructor sets. It is tested before the rows, so a press here scrolls and does not
        // select.
        const SDL_Rect arrows{tracks.x + tracks.w - 1 - tracks.arrow_w, tracks.y + 1, tracks.arrow_w, tracks.h - 2};
        if (n > tracks.visible && point_in(arrows, x, y)) {
          const bool up = y < tracks.y + tracks.h / 2;
          // std::clamp needs its upper bound to be no less than the lower, which the test for more
          // rows than fit ensures. With 12 tracks and 9 visible, first stays within 0 to 3.
          tracks.first = std::clamp(tracks.first + (up ? -1 : 1), 0, n - tracks.visible);
          return kMenuNothing;
        }
        if (const int row = tracks.hit(x, y); row >= 0) {
          tracks.selected = row;
          return kMenuNothing;
        }
        // Without a selected track there is nothing to play, so the press is swallowed.
        if (menu_in(x, 43, 166) && menu_in(y, 347, 370)) return tracks.selected >= 0 ? kMenuPlayTrack : kMenuNothing;
        if (menu_in(x, 295, 418) && menu_in(y, 347, 370)) return kMenuStopMusic;
      }
      if (page == kMenuPageDiplomacy) {
        for (int i = 0; i < 8 && i < static_cast<int>(rows.size()); ++i) {
          const DiplomacyRow& row = rows[static_cast<size_t>(i)];
          const int ry = diplomacy_row_y(i);
          // The local player's own row has no boxes to press, and render() draws none there.
          if (row.is_local || y < ry || y >= ry + 16) continue;
          if (x >= 262 && x < 302 && row.ally_enabled) {
            // The row itself is left as it is; the change of alliance is up to the caller.
            target_house = row.house;
            return kMenuAlly;
          }
          if (x >= 330 && x < 370 && row.chat_enabled) {
            target_house = row.house;
            return kMenuChat;
          }
        }
      }
      return kMenuNothing;
    }
    if (ev.kind == kEvMouseUp && ev.button == 0) pressed = false;
    // A drag looks at x alone, so the pointer may stray above or below the bar. The release
    // applies its own position before the drag ends.
    if (drag_slider >= 0) {
      set_slider(drag_slider, x);
      if (ev.kind == kEvMouseUp) drag_slider = -1;
      return kMenuSettings;
    }
    return kMenuNothing;
  }
  // A quit event acts like Escape here: it steps back from the sound and controls pages, and
  // closes the menu from the others.
  if (ev.kind == kEvQuit || (ev.kind == kEvKey && ev.key == kKeyEscape)) {
    if (page == kMenuPageSound || page == kMenuPageControls) {
      page = page == kMenuPageSound ? kMenuPageControls : kMenuPageMain;
      return kMenuSettingsSaved;
    }
    close();
    return kMenuResume;
  }
  return kMenuNothing;
}

std::string InGameMenu::page_title() const {
  switch (page) {
    case kMenuPageSound: return gf_csf("GUI:SoundOptions", "Sound Options");
    case kMenuPageAbort: return gf_csf("GUI:AbortMission", "Abort Mission");
    case kMenuPageDiplomacy: return gf_csf("GUI:DiplomacyMenu", "Diplomacy Options");
    default: return gf_csf("GUI:GameOptions", "Game Options");
  }
}

// Returns an index into `bs`, the first match winning, or -1 when the pointer is on no button.
int InGameMenu::button_under(const std::vector<ShellPageButton>& bs, int cx, int cy) {
  for (std::size_t i = 0; i < bs.size(); ++i)
    if (point_in(SDL_Rect{bs[i].x, bs[i].y, bs[i].w, bs[i].h}, cx, cy)) return static_cast<int>(i);
  return -1;
}

// `hover` must be -1 or an index into the current page's buttons. Later matches replace earlier
// ones, and an empty result means there is no tip.
std::string InGameMenu::tooltip(int cx, int cy, int hover) const {
  std::string key;
  if (hover >= 0) key = menu_button_defs(*this)[static_cast<size_t>(hover)].tooltip;
  for (int s = 0; s < 5; ++s) {
    const MenuSliderDef& d = kMenuSliders[s];
    if (d.page == page && point_in(d.bar, cx, cy)) key = slider_stt[s];
  }
  for (int c = 0; c < 4; ++c)
    if (kMenuChecks[c].page == page && point_in(kMenuChecks[c].rect, cx, cy)) key = check_stt[c];
  if (page == kMenuPageSound) {
    if (point_in(SDL_Rect{tracks.x, tracks.y, tracks.w, tracks.h}, cx, cy)) key = "STT:SoundOptListScore";
    if (point_in(kPlay, cx, cy)) key = "STT:SoundOptButtonPlay";
    if (point_in(kStop, cx, cy)) key = "STT:SoundOptButtonStop";
  }
  if (page == kMenuPageDiplomacy && menu_in(cy, 70, 319)) {
    if (menu_in(cx, 262, 289)) key = "STT:DiplomacyCBoxAllies";
    if (menu_in(cx, 397, 459)) key = "STT:DiplomacyCBoxKills";
  }
  // The empty fallback means a key without a text shows no tip at all, rather than its raw name.
  return key.empty() ? std::string() : gf_csf(key, "");
}

void InGameMenu::render(SDL_Renderer* r, TextureCache& cache, uint32_t now_ms) const {
  if (!open) return;
  if (keyboard.open) {
    keyboard.render(r, cache, now_ms);
    return;
  }
  const ShellXform xf = ui_xform();
  int cx = 0, cy = 0;
  // The hover is worked out from the last mouse position on each call, so it is right even after
  // the page changed under a still pointer.
  ui_to_logical(mouse_x, mouse_y, cx, cy);
  const std::vector<ShellPageButton> bs = buttons();
  std::vector<ShellButton> drawn;
  for (const ShellPageButton& b : bs) drawn.push_back(ShellButton{b.x, b.y, b.w, b.h, b.label, true, b.action});
  const int hover = button_under(bs, cx, cy);
  // The pressed index is the hovered one, so a button loses its pressed look when the pointer
  // slides off it.
  draw_shell(r, &cache, g_shell_art, xf, drawn, hover, pressed ? hover : -1, page_title(), "", -1, nullptr, 1, nullptr);
  const ShellPainter p{r, &cache, g_shell_art, xf};
  for (int s = 0; s < 5; ++s) {
    const MenuSliderDef& d = kMenuSliders[s];
    if (d.page != page) continue;
    // Volume bars start further right, so their labels get a wider column; the others have
    // "Faster" written beside them instead.
    const bool volume = d.reserve > 0;
    p.text(gf_csf(d.key, d.fallback), volume ? 13 : 6, d.label_y, volume ? 135 : 117, 24, kAlignRight,
           ShellTone::bright, "opy:", 12);
    p.trackbar(d.bar, slider_pos(s), d.max, volume, std::to_string(slider_pos(s)), true);
    if (!volume) p.text(gf_csf("GUI:Faster", "Faster"), 331, d.label_y, 100, 24, kAlignLeft, ShellTone::bright, "opy:", 10);
  }
  for (int c = 0; c < 4; ++c) {
    const MenuCheckDef& d = kMenuChecks[c];
    if (d.page == page) p.checkbox(d.rect, check_value(c), gf_csf(d.key, d.fallback), true);
  }
  if (page == kMenuPageSound) {
    tracks.draw(p, true);
    shell_small_button(p, kPlay, gf_csf("GUI:Play", "Play"), point_in(kPlay, cx, cy), pressed && point_in(kPlay, cx, cy),
                       tracks.selected >= 0);
    shell_small_button(p, kStop, gf_csf("GUI:Stop", "Stop"), point_in(kStop, cx, cy), pressed && point_in(kStop, cx, cy),
                       true);
  }
  if (page == kMenuPageAbort)
    p.text(gf_csf("GUI:AskAbortMission", "What would you like to do?"), 66, 222, 345, 30, kAlignCentre,
           ShellTone::bright, "opy:", 12);
  if (page == kMenuPageDiplomacy) {
    p.text(gf_csf("GUI:Player", "Player"), 82, 48, 165, 16, kAlignLeft, ShellTone::heading, "oph:", 14);
    p.text(gf_csf("GUI:Allies", "Allies"), 262, 48, 52, 16, kAlignLeft, ShellTone::heading, "oph:", 14);
    p.text(gf_csf("GUI:Chat", "Chat"), 330, 48, 52, 16, kAlignLeft, ShellTone::heading, "oph:", 14);
    p.text(gf_csf("GUI:Kills", "Kills"), 397, 48, 90, 16, kAlignLeft, ShellTone::heading, "oph:", 14);
    // Eight rows at most are drawn, the same bound handle() uses, so a row that is not shown
    // cannot be pressed.
    for (int i = 0; i < 8 && i < static_cast<int>(rows.size()); ++i) {
      const DiplomacyRow& row = rows[static_cast<size_t>(i)];
      const int y = diplomacy_row_y(i);
      p.fill(SDL_Rect{19, y - 4, 48, 19}, row.color.r, row.color.g, row.color.b);
      p.outline(SDL_Rect{19, y - 4, 48, 19}, SDL_Color{255, 0, 0, 255});
      p.text(p.fit(row.name, 165), 82, y, 165, 16, kAlignLeft, ShellTone::bright, "opy:", 12);
      if (!row.is_local) {
        p.checkbox(SDL_Rect{262, y, 40, 16}, row.allied, "", row.ally_enabled);
        p.checkbox(SDL_Rect{330, y, 40, 16}, row.chat, "", row.chat_enabled);
      }
      p.text(std::to_string(row.kills), 397, y, 61, 16, kAlignLeft, ShellTone::bright, "opy:", 12);
    }
  }
  const std::string tip = tooltip(cx, cy, hover);
  if (!tip.empty()) shell_status_line(p, tip);
}

// Reports the menu's state and the places a script can press. With the menu closed, or the
// keyboard page over it, only menu_open and the keyboard's own entries are written.
void InGameMenu::play_probe(qv7play::Probe& probe) const {
  probe.nums["menu_open"] = open ? 1 : 0;
  keyboard.play_probe(probe);
  if (!open || keyboard.open) return;
  const ShellXform xf = ui_xform();
  // Targets are reported after xf.dev(), while the tables are in layout units.
  auto rect = [&](const SDL_Rect& c) {
    const SDL_Rect d = xf.dev(c);
    return qv7play::Rect{d.x, d.y, d.w, d.h};
  };
  probe.nums["diplomacy_rows"] = static_cast<double>(rows.size());
  probe.texts["menu_page"] = kPages[std::clamp(page, 0, 4)];
  std::string joined;
  for (const ShellPageButton& b : buttons()) {
    probe.targets["menu:" + menu_upper(b.label)] = rect(SDL_Rect{b.x, b.y, b.w, b.h});
    // With the English fallbacks, the main page of a network game gives "GAME CONTROLS|ABORT
    // MISSION|RESUME MISSION". The names follow the string table, so another language changes
    // them.
    joined += (joined.empty() ? "" : "|") + menu_upper(b.label);
  }
  if (network) {
    probe.texts["menu_buttons"] = joined;
    probe.nums["menu_net"] = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
      probe.texts["diplomacy_name(" + std::to_string(i) + ")"] = rows[i].name;
      probe.nums["diplomacy_self(" + std::to_string(i) + ")"] = rows[i].is_local ? 1 : 0;
    }
  }
  probe.nums["menu_game_speed"] = settings.GameSpeed;
  probe.nums["menu_scroll_rate"] = settings.ScrollRate;
  probe.nums["menu_tooltips"] = settings.ToolTips ? 1 : 0;
  probe.nums["menu_target_lines"] = settings.UnitActionLines ? 1 : 0;
  probe.nums["menu_music"] = slider_pos(2);
  probe.nums["menu_tracks"] = static_cast<double>(tracks.rows.size());
  probe.nums["menu_track_sel"] = tracks.selected;
  // What the page shows in words: its title, the jukebox titles and the status line's tip.
  probe.texts["menu_title"] = page_title();
  for (std::size_t i = 0; i < tracks.rows.size(); ++i) probe.texts["menu_track(" + std::to_string(i) + ")"] = tracks.rows[i];
  int cx = 0, cy = 0;
  ui_to_logical(mouse_x, mouse_y, cx, cy);
  probe.texts["menu_status"] = tooltip(cx, cy, button_under(buttons(), cx, cy));
  for (int s = 0; s < 5; ++s) {
    const MenuSliderDef& d = kMenuSliders[s];
    if (d.page != page) continue;
    // One single-unit target for each position, in the middle of the offsets that select it. The
    // number is the slider position and not the setting: "speed=4" stands for GameSpeed 2.
    for (int v = 0; v <= d.max; ++v)
      probe.targets[std::string("menu:slider:") + kSl[s] + "=" + std::to_string(v)] =
          rect(SDL_Rect{d.bar.x + menu_slider_mid(d, v), d.point_y, 1, 1});
  }
  for (int c = 0; c < 4; ++c)
    if (kMenuChecks[c].page == page) probe.targets[std::string("menu:check:") + kMenuChecks[c].script] = rect(kMenuChecks[c].rect);
  if (page == kMenuPageSound) {
    // Only rows scrolled into view get a target. With first at 2, track 5 is the fourth row shown
    // and starts at 157 + 1 + 17 * 3 = 209.
    for (int i = tracks.first; i < static_cast<int>(tracks.rows.size()) && i < tracks.first + tracks.visible; ++i)
      probe.targets["menu:track:" + std::to_string(i)] =
          rect(SDL_Rect{tracks.x + 1, tracks.y + 1 + tracks.row_h * (i - tracks.first), tracks.w - 2, tracks.row_h});
    probe.targets["menu:PLAY"] = rect(kPlay);
    probe.targets["menu:STOP"] = rect(kStop);
  }
  if (page == kMenuPageDiplomacy) {
    for (int i = 0; i < 8 && i < static_cast<int>(rows.size()); ++i) {
      const DiplomacyRow& row = rows[static_cast<size_t>(i)];
      // These entries are keyed by house number, unlike diplomacy_name and diplomacy_self above,
      // which use the row index.
      const std::string h = std::to_string(row.house);
      probe.nums["dip_ally(" + h + ")"] = row.allied ? 1 : 0;
      probe.nums["dip_ally_enabled(" + h + ")"] = row.ally_enabled ? 1 : 0;
      probe.nums["dip_listen(" + h + ")"] = row.chat ? 1 : 0;
      probe.texts["dip_name(" + h + ")"] = row.name;
      if (row.is_local) probe.nums["dip_self"] = row.house;
      const int y = diplomacy_row_y(i);
      // A target exists only where handle() would accept the press.
      if (!row.is_local && row.ally_enabled) probe.targets["dip:ally:" + h] = rect(SDL_Rect{262, y, 18, 16});
      if (!row.is_local && row.chat_enabled) probe.targets["dip:chat:" + h] = rect(SDL_Rect{330, y, 18, 16});
    }
  }
  if (page == kMenuPageAbort) {
    probe.nums["confirm_open"] = 1;
    probe.texts["confirm_text"] = gf_csf("GUI:AskAbortMission", "What would you like to do?");
    const std::vector<ShellPageButton> bs = buttons();
    for (const ShellPageButton& b : bs) probe.targets["confirm:" + b.label] = rect(SDL_Rect{b.x, b.y, b.w, b.h});
    // The list is never empty on this page: it starts with Abort or Leave and ends with Resume, so
    // front() and back() are valid.
    probe.targets["confirm:yes"] = rect(SDL_Rect{bs.front().x, bs.front().y, bs.front().w, bs.front().h});
    probe.targets["confirm:no"] = rect(SDL_Rect{bs.back().x, bs.back().y, bs.back().w, bs.back().h});
  }
}

}  // namespace qv7engine

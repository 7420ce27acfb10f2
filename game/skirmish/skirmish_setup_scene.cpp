/*
 * Runs the skirmish setup page: it loads the map catalogue and saved choices, turns input into
 * changes of state_, and hands over to the match or back to the menu. Mouse events are converted
 * to canvas units and go to the topmost control, with an open list ahead of the buttons and those
 * ahead of the page. Rows, boxes and sliders all edit state_, which is saved on Start and on Back.
 * Start validates it first, then builds the match configuration. The chosen scene waits in next_
 * until next() collects it.
 */
#include "game/skirmish/skirmish_setup_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/ime.h"
#include "app/logging.h"
#include "app/paths.h"
#include "app/settings.h"
#include "app/shell_geometry.h"
#include "assets/rules.h"
#include "audio/audio_mixer.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "game/presentation/audio_system.h"
#include "game/rules/player_rules.h"
#include "game/scene/defer_game_scene.h"
#include "mp/lobby_convert.h"
#include "mp/lobby_settings.h"

namespace qv7engine {

namespace {

constexpr const char* kSkpRulesSection = "MultiplayerDialogSettings";
constexpr int kSkpBarX = 321;
constexpr int kSkpBarW = 127;
constexpr int kSkpBarValueW = kTrackbarValueBoxW;
constexpr int kSkpSliderY[3] = {235, 263, 290};
constexpr int kSkpListRowH = 16;
constexpr int kSkpListArrowW = 12;

int skp_rules_int(const qv7assets::Rules& rules, const char* key, int fallback) {
  // Fractions are cut towards zero, so a value of 99.9 gives 99.
  return static_cast<int>(std::trunc(rules.section_double(kSkpRulesSection, key, fallback)));
}

bool skp_rules_flag(const qv7assets::Rules& rules, const char* key) {
  const std::string v = rules.section_string(kSkpRulesSection, key, "yes");
  // Only the first character counts: "true", "Yes" and "1" switch the flag on, "no" and "0" leave
  // it off. A missing or empty entry counts as on.
  return v.empty() || std::string_view("1TtYy").find(v[0]) != std::string_view::npos;
}

void skp_reset_list(ShellList& list, int x, int y, int w, int h, int visible) {
  // Assigning a fresh list also drops the old rows, values, swatches, selection and scroll
  // position.
  list = ShellList{};
  list.x = x;
  list.y = y;
  list.w = w;
  list.h = h;
  list.visible = visible;
  list.row_h = kSkpListRowH;
  list.arrow_w = kSkpListArrowW;
}

// The scroll-arrow column of a list: -1 its upper half, 1 its lower half, 0 elsewhere.
int skp_arrow_half(const ShellList& l, int cx, int cy) {
  // The 12 units just inside the right border. For the map list, at x 252 and 195 wide, that is x
  // 434 to 445.
  if (cx < l.x + l.w - 13 || cx > l.x + l.w - 2) return 0;
  if (cy >= l.y + 1 && cy < l.y + l.h / 2) return -1;
  if (cy >= l.y + l.h / 2 && cy < l.y + l.h - 1) return 1;
  return 0;
}

// The largest scroll offset that still fills the list: 20 rows with 16 visible give 4, and a list
// that fits gives 0.
int skp_max_first(const ShellList& l) { return std::max(0, static_cast<int>(l.rows.size()) - l.visible); }

// The right and bottom edges lie outside, unlike in skp_draw_in, which takes inclusive corners.
bool skp_in(int cx, int cy, int x, int y, int w, int h) { return cx >= x && cy >= y && cx < x + w && cy < y + h; }

}  // namespace

LobbyRulesInfo skirmish_rules_info(const qv7assets::Rules& rules) {
  LobbyRulesInfo info;
  info.money = skp_rules_int(rules, "Money", 10000);
  info.min_money = skp_rules_int(rules, "MinMoney", 5000);
  // Raising the maximum to at least the minimum keeps the slider range from going negative.
  info.max_money = std::max(skp_rules_int(rules, "MaxMoney", 10000), info.min_money);
  // slider_pos and slider_range divide by the increment, so it must not be 0.
  info.money_increment = std::max(skp_rules_int(rules, "MoneyIncrement", 100), 1);
  info.unit_count = skp_rules_int(rules, "UnitCount", 10);
  info.min_unit_count = skp_rules_int(rules, "MinUnitCount", 0);
  info.max_unit_count = std::max(skp_rules_int(rules, "MaxUnitCount", 10), info.min_unit_count);
  info.game_speed = skp_rules_int(rules, "GameSpeed", 1);
  info.short_game = skp_rules_flag(rules, "ShortGame");
  info.super_weapons = skp_rules_flag(rules, "SuperWeaponsAllowed");
  info.build_off_ally = skp_rules_flag(rules, "BuildOffAlly");
  info.mcv_redeploys = skp_rules_flag(rules, "MCVRedeploys");
  info.crates = skp_rules_flag(rules, "Crates");
  return info;
}

int skirmish_tech_level(const qv7assets::Rules& rules) { return skp_rules_int(rules, "TechLevel", 10); }

// Hashes the file name with 32-bit FNV-1a and mixes in the time of the event, so the same map
// started at another moment gets another seed. The arithmetic is unsigned and wraps by design.
std::uint32_t skirmish_seed(const std::string& map_file, std::uint32_t event_ms) {
  std::uint32_t h = 0x811C9DC5u;
  for (char c : map_file) {
    // The cast stops characters above 127 from being sign-extended, which would change the upper
    // bits of the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h ^ (event_ms * 0x9E3779B1u) ^ 0x9E3779B9u;
}

// The order matters: countries before the texts and the saved state, limits before the first-run
// state, and the catalogue before the map is picked.
SkirmishSetupScene::SkirmishSetupScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art)
    : rules_(rules), no_audio_(no_audio), art_(art) {
  skp_reset_list(combo_list_, 0, 0, 0, 0, 7);
  skp_reset_list(type_list_, 0, 0, 0, 0, 7);
  skp_reset_list(map_list_, 0, 0, 0, 0, 7);
  countries_ = gf_lobby_countries();
  text_.load(countries_);
  limits_ = skirmish_rules_info(rules_);
  tech_level_ = skirmish_tech_level(rules_);
  // A catalogue that cannot be loaded is only logged. catalog_ stays null, maps() then returns an
  // empty list and the page still opens.
  try {
    auto catalog = std::make_unique<MapCatalog>(load_df_map_catalog(env_install_dir(), "standard"));
    const int hidden = filter_lobby_theaters(*catalog);
    LogLine() << "[lobby] theater filter hid " << hidden << " DF-only maps\n";
    catalog_ = std::move(catalog);
  } catch (const std::exception& e) {
    LogLine() << "[lobby] no map catalog: " << e.what() << "\n";
  }
  // The first-run state comes first because lobby_load takes it as its starting point. Without
  // user settings it is used as it is.
  state_ = lobby_first_run(limits_);
  if (g_user_settings) {
    const std::string path = data_dir_ini_path();
    if (!path.empty()) state_ = lobby_load(read_settings_doc(path), state_, limits_, countries_);
  }
  const std::vector<MapEntry>& list = maps();
  if (!list.empty()) {
    // The saved file name decides first, since an index shifts when maps are added or removed. The
    // saved index is the second choice and the first map the last.
    map_index_ = 0;
    bool matched = false;
    if (!state_.scen_file.empty())
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i].file == state_.scen_file) {
          map_index_ = static_cast<int>(i);
          matched = true;
        }
    if (!matched && state_.scen_index >= 0 && state_.scen_index < static_cast<int>(list.size()))
      map_index_ = state_.scen_index;
  }
  if (state_.handle.empty()) state_.handle = gf_csf("GUI:Player", "Player");
  // Has to follow the map choice, because map_max reads map_index_.
  lobby_apply_max_players(state_, map_max());
  LogLine() << "[lobby] maps=" << list.size() << " map=" << (map_index_ >= 0 ? list[static_cast<size_t>(map_index_)].file : "")
            << " max=" << map_max() << " ai=" << lobby_ai_count(state_) << "\n";
}

SkirmishSetupScene::~SkirmishSetupScene() {
  // Leaving the page in the middle of typing would otherwise leave text input running.
  if (editing_) set_editing(false);
}

const std::vector<MapEntry>& SkirmishSetupScene::maps() const {
  // The function returns a reference, so the empty list has to be static to outlive the call.
  static const std::vector<MapEntry> kNoMaps;
  return catalog_ ? catalog_->maps : kNoMaps;
}

int SkirmishSetupScene::map_max() const {
  const std::vector<MapEntry>& list = maps();
  if (map_index_ < 0 || map_index_ >= static_cast<int>(list.size())) return kLobbyRows;
  const int m = list[static_cast<size_t>(map_index_)].max_players;
  // A map that states one player or fewer is treated as having no limit of its own, and the result
  // never exceeds the number of lobby rows.
  return m <= 1 ? kLobbyRows : std::min(m, kLobbyRows);
}

// Built anew on each call from the current page, so drawing, clicks, tips and probe targets agree.
// The random map button is disabled, and the hit tests pass over it.
std::vector<ShellButton> SkirmishSetupScene::buttons() const {
  auto make = [](int y, const std::string& label, bool enabled, int kind) {
    return setup_column_button(kind, label, y, enabled);
  };
  if (choosing_map_)
    return {make(199, text_.use_map, true, kSkpUseMap), make(241, text_.random_map, false, kSkpRandomMap),
            make(409, text_.cancel, true, kSkpCancel)};
  return {make(241, text_.start_game, true, kSkpStart), make(283, text_.choose_map, true, kSkpChooseMap),
          make(409, text_.back, true, kSkpBack)};
}

void SkirmishSetupScene::play_ui(const char* sound) const {
  if (!no_audio_ && art_.audio && art_.audio->mixer) art_.audio->mixer->play(sound, 0.0);
}

void SkirmishSetupScene::pointer_canvas(int& cx, int& cy) const {
  if (pointer_x_ < 0) {
    // Before the first mouse event the pointer is put far outside the canvas, so nothing appears
    // hovered.
    cx = cy = -1000;
    return;
  }
  // The canvas starts 160 pixels from the left at a scale of 1.5: pointer 400, 300 becomes 160,
  // 200. floor keeps a point just left of the canvas negative, where a plain cast would turn it
  // into 0.
  cx = static_cast<int>(std::floor((pointer_x_ - 160) / 1.5));
  cy = static_cast<int>(std::floor(pointer_y_ / 1.5));
}

int SkirmishSetupScene::slider_pos(int s) const {
  if (s == 0) return 6 - state_.game_speed;
  // Integer division rounds down, so 5250 credits with a minimum of 5000 and steps of 100 sit at
  // position 2. The stored amount changes only when the slider is set.
  if (s == 1) return (state_.credits - limits_.min_money) / limits_.money_increment;
  return state_.unit_count - limits_.min_unit_count;
}

int SkirmishSetupScene::slider_range(int s) const {
  if (s == 0) return 6;
  // A remainder smaller than one step cannot be reached: 5000 to 10050 in steps of 100 has 50 as
  // its last position, which is 10000.
  if (s == 1) return (limits_.max_money - limits_.min_money) / limits_.money_increment;
  return limits_.max_unit_count - limits_.min_unit_count;
}

// The inverse of slider_pos for values on a step; both need the same change if a scale changes.
int SkirmishSetupScene::slider_value_of(int s, int pos) const {
  if (s == 0) return 6 - pos;
  if (s == 1) return pos * limits_.money_increment + limits_.min_money;
  return pos + limits_.min_unit_count;
}

void SkirmishSetupScene::slider_set(int s, int pos) {
  const int v = slider_value_of(s, pos);
  if (s == 0)
    state_.game_speed = v;
  else if (s == 1)
    state_.credits = v;
  else
    state_.unit_count = v;
}

void SkirmishSetupScene::slider_from_x(int s, int cx) {
  const int range = slider_range(s);
  const int p = trackbar_pos_from_x(cx - kSkpBarX, range, kSkpBarW, kSkpBarValueW);
  // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
  slider_set(s, std::clamp(p, 0, std::max(range, 0)));
}

void SkirmishSetupScene::handle(const InputEvent& ev) {
  const bool mouse = ev.kind == kEvMouseDown || ev.kind == kEvMouseMove || ev.kind == kEvMouseUp;
  const bool right = ev.button == 1;
  // The pointer is recorded before the message box gets the event, so hover and pressed looks stay
  // current while it is open.
  if (mouse) {
    pointer_x_ = ev.x;
    pointer_y_ = ev.y;
    if (ev.kind == kEvMouseDown && !right) pointer_down_ = true;
    if (ev.kind == kEvMouseUp && !right) pointer_down_ = false;
  }
  // An open message box takes all input, and nothing below reaches the page.
  if (confirm_.open) {
    confirm_.handle(ev);
    return;
  }
  const int cx = static_cast<int>(std::floor((ev.x - 160) / 1.5));
  const int cy = static_cast<int>(std::floor(ev.y / 1.5));
  switch (ev.kind) {
    case kEvMouseMove:
      // No hit test here: once a drag has begun, the thumb follows the pointer even outside the
      // bar.
      if (drag_slider_ >= 0) slider_from_x(drag_slider_, cx);
      break;
    case kEvMouseUp:
      if (!right && drag_slider_ >= 0) {
        slider_from_x(drag_slider_, cx);
        drag_slider_ = -1;
      }
      break;
    case kEvMouseDown:
      if (!right) handle_mouse_down(ev, cx, cy);
      break;
    case kEvKey:
      handle_key(ev);
      break;
    case kEvText:
      if (!editing_) break;
      // Stops at the end of the buffer as well as at a terminator, in case the text fills it
      // completely.
      for (const char* p = ev.text; p < ev.text + kInputTextBytes && *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Only printable ASCII is accepted. The bytes of other UTF-8 characters are all above 127
        // and drop out, so a typed character is one byte and Backspace can remove one byte. Text
        // beyond the length limit is ignored.
        if (c >= 32 && c <= 126 && state_.handle.size() < static_cast<size_t>(kLobbyHandleMax))
          state_.handle += static_cast<char>(c);
      }
      break;
    default:
      break;
  }
}

// Passes a left press to the first control that claims it. The order matters where areas overlap:
// an open list, then the buttons, the chooser, the name field, the rows, the boxes and the
// sliders.
void SkirmishSetupScene::handle_mouse_down(const InputEvent& ev, int cx, int cy) {
  // An open list takes every press. One outside it closes the list without a change and does not
  // reach the control beneath.
  if (combo_ != Combo::None) {
    if (combo_list_.scrolls()) {
      if (const int half = skp_arrow_half(combo_list_, cx, cy)) {
        combo_list_.first = std::clamp(combo_list_.first + half, 0, skp_max_first(combo_list_));
        return;
      }
    }
    const int row = combo_list_.hit(cx, cy);
    if (row >= 0) {
      combo_list_.selected = row;
      close_combo(true);
    } else {
      combo_ = Combo::None;
      play_ui("menu:acbclose");
    }
    return;
  }
  for (const ShellButton& b : buttons()) {
    if (b.enabled && skp_in(cx, cy, b.x, b.y, b.w, b.h)) {
      // Editing ends first, because press may already prepare the next scene.
      set_editing(false);
      press(b.id, ev);
      return;
    }
  }
  if (choosing_map_) {
    if (map_list_.scrolls()) {
      if (const int half = skp_arrow_half(map_list_, cx, cy)) {
        // An arrow here moves a whole page, while the drop-down lists move one row. With 40 maps
        // and 16 visible, two presses go from 0 to 16 and then to 24, the clamped end.
        map_list_.first = std::clamp(map_list_.first + half * map_list_.visible, 0, skp_max_first(map_list_));
        return;
      }
    }
    if (const int row = map_list_.hit(cx, cy); row >= 0) {
      // This only highlights the map; map_index_ changes when Use Map or Enter accepts it.
      map_list_.selected = row;
      play_ui("menu:click");
    } else if (const int type = type_list_.hit(cx, cy); type >= 0) {
      type_list_.selected = type;
    }
    return;
  }
  // A press elsewhere ends editing and still goes on to the control it hit.
  set_editing(skp_in(cx, cy, 52, 17, 150, 19));
  if (editing_) return;
  for (int i = 0; i < shown_rows(); ++i) {
    if (cy < 17 + 26 * i || cy > 35 + 26 * i) continue;
    // The AI list opens on inactive rows too; country and colour need an active one.
    if (i >= 1 && cx >= 52 && cx <= 201) {
      open_combo(Combo::Ai, i);
      return;
    }
    if (lobby_row_active(state_, i)) {
      if (cx >= 270 && cx <= 386) {
        open_combo(Combo::Country, i);
        return;
      }
      if (cx >= 396 && cx <= 447) {
        open_combo(Combo::Color, i);
        return;
      }
    }
  }
  // The order has to match check_rects below. build_off_ally is not here, so a click cannot change
  // it.
  bool* const checks[4] = {&state_.short_game, &state_.mcv_repacks, &state_.crates, &state_.super_weapons};
  const SDL_Rect check_rects[4] = {{52, 235, 150, 16}, {52, 263, 150, 16}, {52, 290, 150, 16}, {52, 320, 154, 16}};
  for (int k = 0; k < 4; ++k) {
    const SDL_Rect& r = check_rects[k];
    if (skp_in(cx, cy, r.x, r.y, r.w, r.h)) {
      *checks[k] = !*checks[k];
      play_ui("menu:click");
      return;
    }
  }
  for (int s = 0; s < 3; ++s) {
    // The clickable part ends at x 397, before the end of the 127-unit bar. targets searches the
    // same offsets, 0 to 76.
    if (cx < kSkpBarX || cx > 397 || cy < kSkpSliderY[s] || cy > kSkpSliderY[s] + 20) continue;
    const int g = trackbar_thumb_x(slider_pos(s), slider_range(s), kSkpBarW, kSkpBarValueW);
    // A press on the 12-unit thumb starts a drag and leaves the value as it is; one beside it
    // jumps there at once and starts no drag.
    if (cx >= kSkpBarX + g && cx <= kSkpBarX + 11 + g)
      drag_slider_ = s;
    else
      slider_from_x(s, cx);
    return;
  }
}

void SkirmishSetupScene::handle_key(const InputEvent& ev) {
  // While a list is open it takes every key: Escape discards, Enter accepts the highlighted entry
  // and the arrows move it.
  if (combo_ != Combo::None) {
    if (ev.key == kKeyEscape) {
      combo_ = Combo::None;
      play_ui("menu:acbclose");
    } else if (ev.key == kKeyEnter) {
      close_combo(true);
    } else if (ev.key == kKeyUp || ev.key == kKeyDown) {
      combo_list_.step(ev.key == kKeyUp ? -1 : 1);
    }
    return;
  }
  // There is no return here, so Escape goes on to the code below and both ends editing and leaves
  // the page.
  if (editing_) {
    if (ev.key == kKeyBackspace && !state_.handle.empty()) state_.handle.pop_back();
    if (ev.key == kKeyEnter) set_editing(false);
  }
  if (ev.key == kKeyEscape) {
    set_editing(false);
    // In the chooser Escape only closes it, and map_index_ keeps the earlier map.
    if (choosing_map_)
      choosing_map_ = false;
    else
      press(kSkpBack, ev);
    return;
  }
  if (!choosing_map_) return;
  const int n = static_cast<int>(map_list_.rows.size());
  // Without rows the upper bound would be -1 and the clamp invalid, hence the check of n.
  if ((ev.key == kKeyUp || ev.key == kKeyDown) && n > 0) {
    const int step = ev.key == kKeyUp ? -1 : 1;
    map_list_.selected = std::clamp(map_list_.selected + step, 0, n - 1);
    map_list_.reveal(map_list_.selected);
  } else if (ev.key == kKeyEnter) {
    if (map_list_.selected >= 0) choose_map(map_list_.selected);
    choosing_map_ = false;
  }
}

// The index is set first because map_max reads it; the rows are then adjusted to the new map's
// player limit.
void SkirmishSetupScene::choose_map(int index) {
  map_index_ = index;
  lobby_apply_max_players(state_, map_max());
}

// Fills combo_list_ for one row and places it below that row. The values array runs parallel to
// the rows and holds the code that close_combo applies.
void SkirmishSetupScene::open_combo(Combo combo, int row) {
  skp_reset_list(combo_list_, 0, 0, 0, 0, 7);
  combo_ = combo;
  combo_row_ = row;
  const LobbyRow& r = state_.rows[static_cast<size_t>(std::clamp(row, 0, kLobbyRows - 1))];
  int current = 0, x = 0, w = 0;
  auto add = [&](int value, const std::string& label) {
    combo_list_.values.push_back(value);
    combo_list_.rows.push_back(label);
  };
  if (combo == Combo::Ai) {
    current = r.ai;
    // The entries run from none through easy to hard, which is not the order of their codes, so
    // the row number cannot replace the value.
    add(-1, text_.none);
    add(2, text_.ai_easy);
    add(1, text_.ai_normal);
    add(0, text_.ai_hard);
    combo_list_.visible = 4;
    x = 52;
    w = 150;
  } else if (combo == Combo::Country) {
    current = r.country;
    add(kLobbyRandom, text_.random_ex);
    for (size_t c = 0; c < countries_.size(); ++c)
      add(static_cast<int>(c), c < text_.country_names.size() ? text_.country_names[c] : countries_[c]);
    combo_list_.visible = 7;
    x = 270;
    w = 117;
  } else {
    current = r.color;
    // The offered colours depend on the row. Each entry gets a swatch, even the random one, so
    // that swatches stays in step with the rows.
    for (int v : lobby_color_choices(state_, row)) {
      SDL_Color swatch{0, 0, 0, 0};
      if (v >= 0 && v < 8) {
        lobby_color_rgb(v, swatch.r, swatch.g, swatch.b);
        swatch.a = 255;
        add(v, text_.color_abbrevs[static_cast<size_t>(v)]);
      } else {
        add(v, text_.random_as_symbols);
      }
      combo_list_.swatches.push_back(swatch);
    }
    combo_list_.visible = 9;
    x = 396;
    w = 74;
  }
  const int items = static_cast<int>(combo_list_.rows.size());
  const auto it = std::find(combo_list_.values.begin(), combo_list_.values.end(), current);
  // If the current value is not on offer, the first entry is highlighted.
  combo_list_.selected = it == combo_list_.values.end() ? 0 : static_cast<int>(it - combo_list_.values.begin());
  combo_list_.x = x;
  // The list starts right below its control: row 2 begins at 69, is 19 high, and its list starts
  // at 88.
  combo_list_.y = 36 + 26 * row;
  combo_list_.w = w;
  // Short lists shrink to their content. Four entries take 4 * 16 + 2 = 66 units, the 2 being the
  // border.
  combo_list_.h = std::min(items, combo_list_.visible) * kSkpListRowH + 2;
  const int vis = combo_list_.visible;
  // Scrolls just far enough to show the selection as the last visible row: with 10 entries, 7
  // visible and entry 8 selected, first is 2. The outer max covers lists that fit completely.
  combo_list_.first =
      std::max(0, std::min(items - vis, combo_list_.selected >= vis ? combo_list_.selected - vis + 1 : 0));
  play_ui("menu:acbopen");
}

void SkirmishSetupScene::close_combo(bool commit) {
  if (combo_ == Combo::None) return;
  const int sel = combo_list_.selected;
  if (commit && sel >= 0 && sel < static_cast<int>(combo_list_.values.size())) {
    // The value is applied before combo_ is cleared, since combo_ tells which setting it belongs
    // to.
    const int v = combo_list_.values[static_cast<size_t>(sel)];
    if (combo_ == Combo::Ai)
      lobby_set_ai(state_, combo_row_, v);
    else if (combo_ == Combo::Country)
      lobby_set_country(state_, combo_row_, v);
    else
      lobby_set_color(state_, combo_row_, v);
  }
  combo_ = Combo::None;
  play_ui("menu:acbclose");
}

void SkirmishSetupScene::set_editing(bool on) {
  if (on == editing_) {
    // Pressing the field again while editing reopens text input if it has been closed in the
    // meantime.
    if (on && !SDL_IsTextInputActive()) ime_open(238, 26, 225, 29, state_.handle, 0, kLobbyHandleMax);
    return;
  }
  editing_ = on;
  if (!on) {
    // Text input that was already on before editing is left running, unless a screen keyboard is
    // in use and has to go away.
    if (g_ime_force_screen_kb || SDL_HasScreenKeyboardSupport() || !text_input_was_on_) SDL_StopTextInput();
    return;
  }
  // Has to be read before ime_open so that it records the state from before editing.
  text_input_was_on_ = SDL_IsTextInputActive();
  // The rectangle is the name field in device pixels: 52 * 1.5 + 160 = 238, 17 * 1.5 rounds to 26,
  // and 150 by 19 becomes 225 by 29.
  ime_open(238, 26, 225, 29, state_.handle, 0, kLobbyHandleMax);
}

void SkirmishSetupScene::open_chooser() {
  choosing_map_ = true;
  skp_reset_list(type_list_, 30, 126, 195, 260, 16);
  type_list_.rows = {text_.battle};
  type_list_.values = {1};
  type_list_.selected = 0;
  skp_reset_list(map_list_, 252, 126, 195, 260, 16);
  const std::vector<MapEntry>& list = maps();
  // Rows keep the order of the catalogue; choose_map and draw_preview use the selected row
  // directly as a map index.
  for (size_t i = 0; i < list.size(); ++i) {
    map_list_.rows.push_back(list[i].title);
    map_list_.values.push_back(static_cast<int>(i));
  }
  map_list_.selected = map_index_;
  // Scrolls the current map into view; without a map there is nothing to reveal.
  if (map_index_ >= 0) map_list_.reveal(map_index_);
}

void SkirmishSetupScene::press(int kind, const InputEvent& ev) {
  play_ui("menu:click");
  switch (kind) {
    case kSkpStart: {
      const int max = map_max();
      const int verdict = lobby_validate(state_, max);
      // Verdicts 1 and 2 put up a message and stay on the page, with nothing saved. Any other
      // result starts the match.
      if (verdict == 1) {
        confirm_.ask(skp::fmt_d(text_.scenario_too_small, max), {text_.ok});
        return;
      }
      if (verdict == 2) {
        confirm_.ask(text_.need_two_players, {text_.ok});
        return;
      }
      // Saving comes before the configuration is built, so the choices are kept for the next visit
      // to this page.
      commit_and_save();
      const std::vector<MapEntry>& list = maps();
      const std::string file = map_index_ >= 0 && map_index_ < static_cast<int>(list.size())
                                   ? list[static_cast<size_t>(map_index_)].file
                                   : std::string();
      SkirmishConfig cfg = build_config(skirmish_seed(file, ev.time));
      // The log line is put together before cfg is moved into the next scene, after which its
      // contents can no longer be relied on.
      std::ostringstream line;
      line << "[lobby] start map=" << cfg.map_file << " slots=" << cfg.slots.size() << " speed=" << cfg.game_speed
           << " units=" << cfg.unit_count << " cash=" << cfg.credits;
      log_text(line.str());
      next_ = defer_game_scene(no_audio_, std::move(cfg));
      return;
    }
    case kSkpChooseMap:
      open_chooser();
      return;
    case kSkpBack:
      // Going back also saves, so choices are not lost when no match is started.
      commit_and_save();
      next_ = std::make_unique<ShellScene>(rules_, no_audio_, art_, kPageSingle);
      return;
    case kSkpUseMap:
      if (map_list_.selected >= 0) choose_map(map_list_.selected);
      choosing_map_ = false;
      return;
    case kSkpCancel:
      choosing_map_ = false;
      return;
    default:
      return;
  }
}

SkirmishConfig SkirmishSetupScene::build_config(std::uint32_t seed) const {
  LobbyConvertCtx ctx;
  ctx.countries = countries_;
  const qv7assets::Rules* rules = &rules_;
  // The function holds a pointer to the rules and not a copy, so it must not be called once they
  // are gone.
  ctx.side_of = [rules](const std::string& country) { return gf_side_of_country(*rules, country); };
  ctx.seed = seed;
  ctx.tech_level = tech_level_;
  const std::vector<MapEntry>& list = maps();
  if (map_index_ >= 0 && map_index_ < static_cast<int>(list.size()))
    ctx.scenario = list[static_cast<size_t>(map_index_)].file;
  return lobby_to_config(state_, ctx);
}

// Writes the map choice into state_ and, if user settings are loaded, saves the lobby and the
// settings to the file. Without settings or a path nothing is written.
void SkirmishSetupScene::commit_and_save() {
  const std::vector<MapEntry>& list = maps();
  const bool chosen = map_index_ >= 0 && map_index_ < static_cast<int>(list.size());
  // Having no map is stored as index 0 with an empty file name.
  state_.scen_index = map_index_ < 0 ? 0 : map_index_;
  state_.scen_file = chosen ? list[static_cast<size_t>(map_index_)].file : std::string();
  if (!g_user_settings) return;
  // The global settings get the speed first because store_settings writes them into the same
  // document.
  g_user_settings->GameSpeed = state_.game_speed;
  const std::string path = data_dir_ini_path();
  if (path.empty()) return;
  const bool ok = update_settings_file(path, [this](IniDoc& doc) -> std::optional<bool> {
    lobby_store(state_, doc, countries_);
    store_settings(*g_user_settings, doc);
    return std::nullopt;
  });
  LogLine() << (ok ? "[lobby] saved " : "[lobby] cannot write ") << path << "\n";
}

void SkirmishSetupScene::update(double seconds) {
  // The clock advances before the audio check, so the name field keeps blinking with sound off.
  clock_ += seconds;
  if (no_audio_ || !art_.audio || !art_.audio->mixer) return;
  Mixer& mixer = *art_.audio->mixer;
  // Started again whenever it has stopped, which keeps the background sound going while the page
  // is open.
  if (!mixer.playing("menu:grinder")) mixer.play("menu:grinder", 0.0);
  art_.audio->output.pump(mixer);
}

// Gives the scene away once; after that next_ is null until another button sets it.
std::unique_ptr<Scene> SkirmishSetupScene::next() { return std::move(next_); }

std::unique_ptr<Scene> make_skirmish_setup_scene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art) {
  return std::make_unique<SkirmishSetupScene>(rules, no_audio, art);
}

}  // namespace qv7engine

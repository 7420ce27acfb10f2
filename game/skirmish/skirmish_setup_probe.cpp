// What the skirmish setup page offers play scripts: named targets and its published values.
#include "app/settings.h"
#include "app/shell_geometry.h"
#include "assets/rules.h"
#include "game/rules/player_rules.h"
#include "game/skirmish/skirmish_setup_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// The rows of a list that a script can aim at, and its scroll-arrow halves.
void skp_list_targets(const ShellList& l, const std::string& prefix_value, bool by_label,
                      std::map<std::string, SDL_Rect>& out) {
  // The row width leaves out the one-unit border on both sides and, if the list scrolls, the arrow
  // column, so the middle of a target never falls on an arrow.
  const bool scrolls = l.scrolls();
  const int w = l.w - 2 - (scrolls ? l.arrow_w : 0);
  for (int r = l.first; r < l.first + l.visible && r < static_cast<int>(l.rows.size()); ++r) {
    // Names use the row's index in the whole list while the position counts from the first visible
    // row. With first = 3, row 5 lies two row heights below the top.
    const SDL_Rect rect{l.x + 1, l.y + 1 + (r - l.first) * l.row_h, w, l.row_h};
    if (by_label) {
      out["item:" + std::to_string(r)] = rect;
      // Two visible rows with the same label share one name, and the later one keeps it; the
      // numbered name tells them apart.
      out["pick:" + l.rows[static_cast<size_t>(r)]] = rect;
    } else {
      out[prefix_value + std::to_string(r)] = rect;
    }
  }
  if (scrolls) {
    // Both halves match skp_arrow_half. At a height of 260 the upper one covers offsets 1 to 129
    // and the lower one 130 to 258.
    out["list:up"] = {l.x + l.w - l.arrow_w - 1, l.y + 1, l.arrow_w, l.h / 2 - 1};
    out["list:down"] = {l.x + l.w - l.arrow_w - 1, l.y + l.h / 2, l.arrow_w, l.h - l.h / 2 - 1};
  }
}

}  // namespace

// Maps names to rectangles in canvas units; locate and play_probe convert them to device pixels.
// The early returns leave out controls that a message box, the chooser or an open list keeps from
// being used.
std::map<std::string, SDL_Rect> SkirmishSetupScene::targets() const {
  std::map<std::string, SDL_Rect> out;
  for (const ShellButton& b : buttons()) {
    if (!b.enabled) continue;
    const SDL_Rect rect{b.x, b.y, b.w, b.h};
    out["button:" + b.label] = rect;
    // These two names do not depend on the button's label, so a script can use them in any
    // language. "back" means Cancel while the chooser is open.
    if (b.id == kSkpStart) out["start"] = rect;
    if (b.id == kSkpBack || b.id == kSkpCancel) out["back"] = rect;
  }
  if (confirm_.open) return out;
  if (choosing_map_) {
    const std::vector<MapEntry>& list = maps();
    std::map<std::string, SDL_Rect> rows;
    // The empty prefix makes the helper return bare row numbers, which the loop below turns into
    // map file names.
    skp_list_targets(map_list_, "", false, rows);
    for (const auto& [k, rect] : rows) {
      // The arrow entries have to be taken out first, because std::stoi throws on a key that does
      // not start with a number.
      if (k.rfind("list:", 0) == 0) {
        out[k] = rect;
        continue;
      }
      const size_t i = static_cast<size_t>(std::stoi(k));
      if (i < list.size()) out["map:" + list[i].file] = rect;
    }
    return out;
  }
  if (combo_ != Combo::None) {
    skp_list_targets(combo_list_, "", true, out);
    return out;
  }
  out["edit:name"] = {52, 17, 150, 19};
  for (int i = 0; i < shown_rows(); ++i) {
    const int y = 17 + 26 * i;
    // Offered for inactive rows too, since handle_mouse_down opens the AI list there as well.
    // Country and colour need an active row.
    if (i >= 1) out["combo:ai" + std::to_string(i)] = {52, y, 150, 19};
    if (!lobby_row_active(state_, i)) continue;
    out["combo:country" + std::to_string(i)] = {270, y, 117, 19};
    out["combo:color" + std::to_string(i)] = {396, y, 52, 19};
  }
  const char* const ids[4] = {"short", "mcv", "crates", "superweapons"};
  const int check_y[4] = {235, 263, 290, 320};
  // Only the left 18 units of the clickable row are named, so a script aims at its left end and
  // not at the label.
  for (int k = 0; k < 4; ++k) out[std::string("check:") + ids[k]] = {52, check_y[k], 18, 16};
  const char* const sliders[3] = {"speed", "credits", "units"};
  const int slider_y[3] = {245, 273, 300};
  for (int s = 0; s < 3; ++s) {
    const int range = slider_range(s);
    for (int p = 0; p <= range; ++p) {
      int lo = -1, hi = -1;
      // Tries every offset that handle_mouse_down accepts, x 321 to 397, and aims at the middle of
      // those that give position p. If offsets 10 to 14 do, the target is x 321 + 12 = 333.
      for (int o = 0; o <= 76; ++o) {
        if (trackbar_pos_from_x(o, range, 127, kTrackbarValueBoxW) != p) continue;
        if (lo < 0) lo = o;
        hi = o;
      }
      const int mid = lo < 0 ? 0 : (lo + hi) / 2;
      // Speed targets are named by slider position, the others by the resulting value. With a
      // minimum of 5000 and steps of 100, position 3 is "slider:credits=5300".
      const int value = s == 0 ? p : slider_value_of(s, p);
      out[std::string("slider:") + sliders[s] + "=" + std::to_string(value)] = {321 + mid, slider_y[s], 1, 1};
    }
  }
  return out;
}

// Gives the centre of a target in device pixels. An unknown name returns false and leaves x and y
// as they were.
bool SkirmishSetupScene::locate(const std::string& name, int& x, int& y) {
  const auto all = targets();
  const auto it = all.find(name);
  if (it == all.end()) return false;
  const SDL_Rect d = kShellXform.dev(it->second);
  x = d.x + d.w / 2;
  y = d.y + d.h / 2;
  return true;
}

void SkirmishSetupScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "lobby";
  probe.texts["page"] = choosing_map_ ? text_.choose_map : text_.skirmish_game;
  for (const auto& [name, rect] : targets()) {
    const SDL_Rect d = kShellXform.dev(rect);
    // A size of at least 1 keeps the one-unit slider targets from becoming empty.
    probe.targets[name] = {d.x, d.y, std::max(d.w, 1), std::max(d.h, 1)};
  }
  // Disabled buttons are reported here although targets leaves them out.
  for (const ShellButton& b : buttons()) probe.nums["button_enabled(" + b.label + ")"] = b.enabled ? 1 : 0;
  static const char* const kAiNames[] = {"Brutal", "Medium", "Easy"};
  // Covers every lobby row, including those the page does not show for the current map.
  for (int i = 0; i < kLobbyRows; ++i) {
    const LobbyRow& row = state_.rows[static_cast<size_t>(i)];
    const std::string n = "(" + std::to_string(i) + ")";
    probe.texts["ai" + n] = i == 0 ? "Human" : row.ai >= 0 && row.ai <= 2 ? kAiNames[row.ai] : "None";
    const bool known = row.country >= 0 && row.country < static_cast<int>(countries_.size());
    const std::string country = known ? countries_[static_cast<size_t>(row.country)] : "Random";
    probe.texts["country" + n] = country;
    // Side 1 is reported as SOVIET and any other result as ALLIED; a row without a valid country
    // has no side to look up.
    probe.texts["side" + n] = !known ? "RANDOM" : gf_side_of_country(rules_, country) == 1 ? "SOVIET" : "ALLIED";
    probe.nums["color" + n] = row.color;
    probe.nums["row_active" + n] = lobby_row_active(state_, i) ? 1 : 0;
  }
  probe.texts["name"] = state_.handle;
  probe.nums["editing"] = editing_ ? 1 : 0;
  probe.nums["ai_players"] = lobby_ai_count(state_);
  probe.nums["visible_rows"] = lobby_visible_rows(map_max());
  probe.nums["max_players"] = map_max();
  probe.nums["cash"] = state_.credits;
  probe.nums["unit_count"] = state_.unit_count;
  // This is the stored value, which runs opposite to the slider: after "slider:speed=4" it reads 6
  // - 4 = 2.
  probe.nums["game_speed"] = state_.game_speed;
  const char* const ids[5] = {"short", "mcv", "crates", "superweapons", "buildoffally"};
  const bool checks[5] = {state_.short_game, state_.mcv_repacks, state_.crates, state_.super_weapons,
                          state_.build_off_ally};
  for (int k = 0; k < 5; ++k) probe.nums[std::string("check(") + ids[k] + ")"] = checks[k] ? 1 : 0;
  probe.nums["crates"] = state_.crates ? 1 : 0;
  static const char* const kComboNames[] = {"", "ai", "country", "color"};
  // Indexed by the number of the Combo value, so the names have to keep the order of that enum.
  probe.texts["combo_open"] = kComboNames[static_cast<int>(combo_)];
  // combo_row_ keeps its last value after a list closes, so -1 is reported in its place.
  probe.nums["combo_row"] = combo_ == Combo::None ? -1 : combo_row_;
  probe.nums["combo_count"] = combo_ == Combo::None ? 0 : static_cast<double>(combo_list_.rows.size());
  const std::vector<MapEntry>& list = maps();
  probe.nums["map_ix"] = map_index_;
  probe.nums["map_count"] = static_cast<double>(list.size());
  if (map_index_ >= 0 && map_index_ < static_cast<int>(list.size())) {
    probe.texts["map"] = list[static_cast<size_t>(map_index_)].file;
    probe.texts["map_name"] = list[static_cast<size_t>(map_index_)].title;
  }
  // The highlighted row, which differs from map_ix until the choice is accepted.
  if (choosing_map_) probe.nums["map_sel"] = map_list_.selected;
  int cx = 0, cy = 0;
  pointer_canvas(cx, cy);
  // Published whether or not the player has tips switched on.
  probe.texts["status"] = tooltip_at(cx, cy);
  confirm_.play_probe(probe);
}

}  // namespace qv7engine

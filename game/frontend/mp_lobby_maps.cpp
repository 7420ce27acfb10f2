// The lobby's map chooser: the game modes that have maps on the left, the maps of the selected
// mode on the right, and applying the choice to the host's lobby.
#include <algorithm>

#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/lobby_preview.h"

namespace qv7engine {

namespace {

constexpr int kMapsListY = 126;
constexpr int kMapsListW = 195;
// 260 units hold the 16 visible rows of 16 units, 256 in all, with room for the frame.
constexpr int kMapsListH = 260;
constexpr int kMapsVisible = 16;
constexpr int kMapsRowH = 16;
constexpr int kMapsArrowW = 12;

void maps_reset_list(ShellList& l, int x) {
  l = ShellList{};
  l.x = x;
  l.y = kMapsListY;
  l.w = kMapsListW;
  l.h = kMapsListH;
  l.first = 0;
  l.selected = -1;
  l.visible = kMapsVisible;
  l.row_h = kMapsRowH;
  l.arrow_w = kMapsArrowW;
}

bool maps_has_tag(const MapEntry& e, const std::string& tag) {
  return std::find(e.modes.begin(), e.modes.end(), tag) != e.modes.end();
}

const mpui::GameMode& maps_mode_or_first(std::int32_t id) { return mpui::game_mode(id); }

// Tested against values rather than rows, because values is what the callers index next. An empty
// list fails, as its selection is -1.
bool maps_valid_row(const ShellList& l) {
  return l.selected >= 0 && l.selected < static_cast<int>(l.values.size());
}

}  // namespace

void MpLobbyScene::open_chooser() {
  chooser_open_ = true;
  // The mode list has to be complete before fill_map_list runs, since the selected mode decides
  // which maps are listed.
  maps_reset_list(mode_list_, 30);
  const std::int32_t current = model().mode;
  for (const mpui::GameMode& m : mpui::game_modes()) {
    const auto count = std::count_if(maps().begin(), maps().end(),
                                     [&](const MapEntry& e) { return maps_has_tag(e, m.map_tag); });
    // A mode without maps gets no row, so a row number isn't a position in game_modes(); hover_tip
    // repeats this filter to find the mode again.
    if (count == 0) continue;
    if (m.id == current) mode_list_.selected = static_cast<int>(mode_list_.rows.size());
    mode_list_.rows.push_back(mpui::df_text(m.name_key, m.name_key));
    mode_list_.values.push_back(m.id);
  }
  // The lobby's current mode may have no maps here; the first listed mode is then selected.
  if (mode_list_.selected < 0 && !mode_list_.rows.empty()) mode_list_.selected = 0;
  fill_map_list(model().map.file);
}

void MpLobbyScene::fill_map_list(const std::string& select_file) {
  maps_reset_list(map_list_, 252);
  const std::int32_t id =
      maps_valid_row(mode_list_) ? mode_list_.values[static_cast<std::size_t>(mode_list_.selected)] : model().mode;
  const mpui::GameMode& mode = maps_mode_or_first(id);
  const std::vector<MapEntry>& list = maps();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!maps_has_tag(list[i], mode.map_tag)) continue;
    if (list[i].file == select_file) map_list_.selected = static_cast<int>(map_list_.rows.size());
    map_list_.rows.push_back(list[i].title);
    // Stores the index into maps(), which draw_preview and apply_chooser read back. If only maps 1
    // and 3 fit the mode, rows 0 and 1 hold the values 1 and 3.
    map_list_.values.push_back(static_cast<int>(i));
  }
  // A file the mode doesn't have falls back to the first map; with no maps at all the selection
  // stays -1.
  if (map_list_.selected < 0 && !map_list_.rows.empty()) map_list_.selected = 0;
  if (map_list_.selected >= 0) map_list_.reveal(map_list_.selected);
}

void MpLobbyScene::apply_chooser() {
  // Without a host or a selected map the chooser just closes and the lobby keeps its map.
  if (!host_ || !maps_valid_row(map_list_)) {
    chooser_open_ = false;
    return;
  }
  const int i = map_list_.values[static_cast<std::size_t>(map_list_.selected)];
  if (i < 0) {
    chooser_open_ = false;
    return;
  }
  const std::int32_t id =
      maps_valid_row(mode_list_) ? mode_list_.values[static_cast<std::size_t>(mode_list_.selected)] : host_->model.mode;
  const mpui::GameMode& mode = mpui::game_mode(id);
  const qv7mp::MpMap map = map_of(i);
  const bool battle = mode.name == "Battle";
  // Computer players need a place only in Battle. With three humans and two computers a
  // four-player map is refused there, but is large enough in another mode.
  const int needed = battle ? qv7mp::player_count(host_->model) : qv7mp::human_count(host_->model);
  const auto too_small = [&] { ask(2, skp::fmt_d(text_.scenario_too_small, map.max_players), {text_.ok}); };
  // Tested before set_mode, so a refusal here leaves the lobby's mode alone. The chooser stays
  // open for another choice.
  if (map.max_players < needed) {
    too_small();
    return;
  }
  if (mode.id != host_->model.mode) host_->set_mode(mode.id, battle, mode.allies_allowed);
  // The host's lobby can turn the map down as well, and the player gets the same notice.
  if (!host_->set_map(map)) {
    too_small();
    return;
  }
  map_index_ = i;
  // Comes after set_map, so the room is announced with the new map's limit and name.
  if (link_) link_->update_room(qv7mp::player_count(host_->model), host_->model.map.max_players, map_display(), false);
  chooser_open_ = false;
}

}  // namespace qv7engine

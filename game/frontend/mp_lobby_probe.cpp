// What the lobby page shows a play script: its values under fixed keys, and the named
// rectangles a script clicks (the slot cells, the options, slider positions, the chooser's and
// the drop-down lists' rows).
#include <algorithm>

#include "app/shell_geometry.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/mp_socket.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// Compared with a slider's range, not its count of positions: a range of 1000 still lists all 1001
// positions, 1001 takes the sparse path in body_targets.
constexpr int kProbeSliderMax = 1000;

// Right and bottom edges are exclusive, so pieces that merely touch do not count: a piece at x 186
// with width 92 ends at 278 and is clear of one starting at 278.
bool probe_overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A map counts once even if it lists the tag twice, because the search stops at the first match.
int probe_maps_of(const std::vector<MapEntry>& maps, const std::string& tag) {
  return static_cast<int>(std::count_if(maps.begin(), maps.end(), [&](const MapEntry& e) {
    return std::find(e.modes.begin(), e.modes.end(), tag) != e.modes.end();
  }));
}

// Builds the indexed form of a key, for example check(short) or slot_kind(0).
std::string probe_key(const char* name, const std::string& arg) { return std::string(name) + "(" + arg + ")"; }

// These words are what scripts compare against, and they differ from the enumerators: Computer
// reads "AI". The return after the switch serves a value outside the enumerators.
const char* probe_kind_name(qv7mp::SlotKind k) {
  switch (k) {
    case qv7mp::SlotKind::Open: return "Open";
    case qv7mp::SlotKind::Closed: return "Closed";
    case qv7mp::SlotKind::Human: return "Human";
    case qv7mp::SlotKind::Computer: return "AI";
  }
  return "Open";
}

// Ended reads as "rejected" and Failed as "lost". InGame already reads as "started" here, so for a
// client the word can appear before started() holds, which also wants the session built.
const char* probe_state_name(qv7mp::ClientState s) {
  switch (s) {
    case qv7mp::ClientState::Joining: return "joining";
    case qv7mp::ClientState::Joined: return "joined";
    case qv7mp::ClientState::Ended: return "rejected";
    case qv7mp::ClientState::Failed: return "lost";
    case qv7mp::ClientState::InGame: return "started";
  }
  return "joining";
}

// Combo::None falls to the default, so combo_open is an empty text while no drop-down is open.
const char* probe_combo_name(MpLobbyScene::Combo c) {
  switch (c) {
    case MpLobbyScene::Combo::Kind: return "kind";
    case MpLobbyScene::Combo::Country: return "country";
    case MpLobbyScene::Combo::Color: return "color";
    case MpLobbyScene::Combo::Team: return "team";
    case MpLobbyScene::Combo::Start: return "start";
    default: return "";
  }
}

// The row index counts from the start of the list, not from the top of the view. With y 20, first
// 3 and row_h 18, row 5 lands at 21 + 2 * 18 = 57. One pixel is kept for the border on each side,
// and the arrow column is taken off the width if the list scrolls.
SDL_Rect probe_row_rect(const ShellList& l, int row) {
  const int w = l.w - 2 - (l.scrolls() ? l.arrow_w : 0);
  return SDL_Rect{l.x + 1, l.y + 1 + (row - l.first) * l.row_h, w, l.row_h};
}

// The two arrows split the column at half height without a gap. With h 101 the upper one covers
// offsets 1 to 49 and the lower one 50 to 99, which leaves the border pixels out even when h is
// odd.
void probe_arrows(const ShellList& l, std::map<std::string, SDL_Rect>& out) {
  if (!l.scrolls()) return;
  const int ax = l.x + l.w - l.arrow_w - 1;
  out["list:up"] = SDL_Rect{ax, l.y + 1, l.arrow_w, l.h / 2 - 1};
  out["list:down"] = SDL_Rect{ax, l.y + l.h / 2, l.arrow_w, l.h - l.h / 2 - 1};
}

// One past the last row in view, cut at the end of the list: 20 rows, first 15 and visible 8 give
// 20, not 23. A negative visible counts as none.
int probe_last_row(const ShellList& l) {
  return std::min(static_cast<int>(l.rows.size()), l.first + std::max(0, l.visible));
}

}  // namespace

// The index order is a contract: body_probe pairs it with its labels array and with check_value
// and check_rect, so a new or moved option has to change in all of them.
const char* MpLobbyScene::check_id(int k) {
  static const char* const kIds[7] = {"short", "mcv", "crates", "superweapons", "buildoffally", "aitakeover",
                                      "crossplatform"};
  return k >= 0 && k < 7 ? kIds[k] : "";
}

// The same index picks the slider's row on the page, 23 pixels apart, as well as its position
// range and its text.
const char* MpLobbyScene::slider_id(int l) {
  static const char* const kIds[3] = {"speed", "credits", "units"};
  return l >= 0 && l < 3 ? kIds[l] : "";
}

// model() hands out an empty model when there is no lobby, so m can be read without a test, while
// l may be null and is tested at each use.
void MpLobbyScene::body_probe(qv7play::Probe& probe) {
  const qv7mp::MpLobbyModel& m = model();
  const qv7mp::LobbyBase* l = lobby();
  probe.texts["mp_role"] = role_ == Role::host ? "host" : "client";
  probe.texts["mp_net"] = net_ == Net::lan ? "lan" : "online";
  // A host is in its own lobby from the moment it exists, so it has no joining phase here. A page
  // with neither host nor client yet reads as joining.
  std::string state = host_ ? "joined" : client_ ? probe_state_name(client_->state) : "joining";
  if (started()) state = "started";
  probe.texts["mp_state"] = state;
  // These keys are written for a client only. A script running on the host finds none of them set
  // by this function.
  if (client_ && !host_) {
    const std::string reason = qv7mp::reject_text(client_->reason);
    probe.texts["reject_reason"] = reason;
    probe.texts["reject_message"] = client_->error.empty() ? reason : mpui::shown_text(client_->error);
    probe.nums["ready"] = client_->ready ? 1 : 0;
  }
  probe.nums["local_slot"] = l ? l->local_slot : -1;
  probe.nums["members"] = host_ ? static_cast<double>(host_->peers.size()) : 0.0;
  probe.nums["rev"] = l ? l->revision : 0;
  probe.nums["players"] = qv7mp::player_count(m);
  probe.nums["humans"] = qv7mp::human_count(m);
  probe.nums["max_players"] = m.map.max_players;
  probe.texts["map"] = m.map.file;
  probe.texts["map_digest"] = m.map.digest;
  probe.texts["room_code"] = room_code_;
  probe.texts["where"] = info_line_;
  probe.nums["lan_port"] = local_port_;
  probe.nums["credits"] = m.options.credits;
  probe.nums["unit_count"] = m.options.unit_count;
  probe.nums["game_speed"] = m.options.game_speed;
  for (int k = 0; k < 7; ++k) probe.nums[probe_key("check", check_id(k))] = check_value(m.options, k) ? 1 : 0;
  probe.nums["can_start"] = qv7mp::can_start(m) == qv7mp::StartCheck::Ok ? 1 : 0;
  probe.nums["choosing"] = chooser_open_ ? 1 : 0;
  probe.nums["map_list_top"] = map_list_.first;
  probe.nums["map_count"] = static_cast<double>(maps().size());
  const mpui::GameMode& mode = mpui::game_mode(m.mode);
  probe.nums["game_mode"] = m.mode;
  probe.texts["game_mode_name"] = mpui::df_text(mode.name_key, mode.name_key);
  probe.nums["mode_ai_allowed"] = mode.name == "Battle" ? 1 : 0;
  probe.nums["mode_allies_allowed"] = mode.allies_allowed ? 1 : 0;
  // With the chooser open the count comes from the rows on show, otherwise from the full mode
  // table. mode_map_count below switches source in the same way.
  probe.nums["mode_count"] =
      chooser_open_ ? static_cast<double>(mode_list_.rows.size()) : static_cast<double>(mpui::game_modes().size());
  // The selection can be -1 or lie past the values, so it is checked before it is used as an
  // index; the lobby's current mode stands in then.
  const bool mode_sel_valid = mode_list_.selected >= 0 && mode_list_.selected < static_cast<int>(mode_list_.values.size());
  probe.nums["mode_sel"] = mode_sel_valid ? mode_list_.values[static_cast<std::size_t>(mode_list_.selected)] : m.mode;
  probe.nums["mode_map_count"] =
      chooser_open_ ? static_cast<double>(map_list_.rows.size()) : probe_maps_of(maps(), mode.map_tag);
  for (const mpui::GameMode& gm : mpui::game_modes())
    probe.nums[probe_key("maps_of_mode", std::to_string(gm.id))] = probe_maps_of(maps(), gm.map_tag);

  // The option area's layout check: no two of its pieces may overlap.
  const std::string labels[7] = {text_.short_game_label,   text_.mcv_repacks_label,    text_.crates_label,
                                 text_.super_weapons_label, text_.build_off_ally_label, "AI takes over",
                                 "Cross-platform (exp.)"};
  std::vector<SDL_Rect> pieces;
  // Text width is estimated, not measured: 26 pixels for the box and gap plus 6 per character,
  // capped at the rectangle. "AI takes over" has 13 characters and so takes 26 + 78 = 104.
  for (int k = 0; k < 7; ++k) {
    const SDL_Rect r = check_rect(k);
    pieces.push_back({r.x, r.y, std::min(26 + 6 * static_cast<int>(labels[k].size()), r.w), 16});
  }
  // A label spans x 186 to 278 and its bar starts at 282. Bars are 21 high on rows 23 apart, which
  // leaves two pixels between them. The numbers repeat those of the slider targets in
  // body_targets.
  for (int s = 0; s < 3; ++s) {
    pieces.push_back({186, 222 + 23 * s, 92, 16});
    pieces.push_back({282, 222 + 23 * s, 127, 21});
  }
  int overlaps = 0;
  // Starting b after a visits each pair once and keeps a piece from being compared with itself; 13
  // pieces make 78 pairs.
  for (std::size_t a = 0; a < pieces.size(); ++a)
    for (std::size_t b = a + 1; b < pieces.size(); ++b) overlaps += probe_overlap(pieces[a], pieces[b]) ? 1 : 0;
  probe.nums["layout_overlaps"] = overlaps;
  probe.nums["header_count"] = 5;
  for (int s = 0; s < 3; ++s) probe.texts[probe_key("slider_text", slider_id(s))] = slider_text(s);
  probe.nums["preview_w"] = preview_w_;
  const std::uint64_t now = qv7mp::now_ms();
  // Both times are unsigned, so a change stamped later than now would wrap to a huge number
  // without the test. The division drops the fraction: 2999 ms reads as 2.
  probe.nums["humans_stable_s"] = now >= humans_changed_ms_ ? static_cast<double>((now - humans_changed_ms_) / 1000) : 0.0;
  probe.texts["combo_open"] = probe_combo_name(combo_);
  for (int i = 0; i < qv7mp::kMpSlots; ++i) {
    const qv7mp::MpSlot& s = m.slots[static_cast<std::size_t>(i)];
    const std::string n = std::to_string(i);
    probe.texts[probe_key("slot_kind", n)] = probe_kind_name(s.kind);
    probe.texts[probe_key("slot_name", n)] = qv7mp::sanitize_name(s.name, 16);
    probe.nums[probe_key("slot_ready", n)] = s.ready != 0 ? 1 : 0;
    probe.nums[probe_key("slot_has_map", n)] = s.has_map != 0 ? 1 : 0;
    probe.nums[probe_key("country", n)] = s.country;
    probe.nums[probe_key("color", n)] = s.color;
    probe.nums[probe_key("team", n)] = s.team;
    probe.nums[probe_key("start", n)] = s.start;
    probe.nums[probe_key("ai", n)] = s.difficulty;
  }
  probe.nums["chat_count"] = l ? static_cast<double>(l->chat.size()) : 0.0;
  // A line without a name, such as a system line may be, is given as bare text with no leading
  // colon.
  std::string last;
  if (l && !l->chat.empty()) {
    const qv7mp::ChatLine& c = l->chat.back();
    const std::string text = mpui::shown_text(c.text);
    last = c.name.empty() ? text : qv7mp::sanitize_name(c.name, 16) + ": " + text;
  }
  probe.texts["chat_last"] = last;
}

// Targets follow what lies on top: an open chooser or drop-down list returns early, so the widgets
// behind it are not offered as clickable.
void MpLobbyScene::body_targets(std::map<std::string, SDL_Rect>& out) const {
  if (role_ == Role::client && can_act())
    for (const ShellButton& b : buttons())
      if (b.id == 4) out["button:Ready"] = SDL_Rect{b.x, b.y, b.w, b.h};
  if (chooser_open_) {
    // Each row is filed under its mode id and under its label, so a script can use either. Two
    // rows with the same label share a key, and the lower one wins.
    for (int r = mode_list_.first; r < probe_last_row(mode_list_); ++r) {
      const SDL_Rect rr = probe_row_rect(mode_list_, r);
      if (r < static_cast<int>(mode_list_.values.size()))
        out["mode:" + std::to_string(mode_list_.values[static_cast<std::size_t>(r)])] = rr;
      out["mode:" + mode_list_.rows[static_cast<std::size_t>(r)]] = rr;
    }
    // A row is named by its map's file, reached through the row's catalog index. Rows without a
    // valid index are skipped, as there is no file to name them by.
    for (int r = map_list_.first; r < probe_last_row(map_list_); ++r) {
      if (r >= static_cast<int>(map_list_.values.size())) continue;
      const int index = map_list_.values[static_cast<std::size_t>(r)];
      if (index < 0 || index >= static_cast<int>(maps().size())) continue;
      out["map:" + maps()[static_cast<std::size_t>(index)].file] = probe_row_rect(map_list_, r);
    }
    probe_arrows(map_list_, out);
    out["list:maps"] = SDL_Rect{map_list_.x, map_list_.y, map_list_.w, map_list_.h};
    return;
  }
  if (combo_ != Combo::None) {
    for (int r = combo_list_.first; r < probe_last_row(combo_list_); ++r) {
      const SDL_Rect rr = probe_row_rect(combo_list_, r);
      // The number is the row's place in the whole list, so it stays the same while the list
      // scrolls, though the key exists only while the row is in view.
      out["item:" + std::to_string(r)] = rr;
      out["pick:" + combo_list_.rows[static_cast<std::size_t>(r)]] = rr;
    }
    probe_arrows(combo_list_, out);
    return;
  }
  if (role_ == Role::client && !client_joined()) return;
  const int n = rows();
  for (int i = 0; i < n; ++i) {
    const int y = 35 + 23 * i;
    const std::string s = std::to_string(i);
    // Row 0 is the host's own seat, so its kind cannot be chosen.
    if (role_ == Role::host && i >= 1) out["combo:kind" + s] = SDL_Rect{32, y, 128, 19};
    if (row_active(i)) {
      out["combo:country" + s] = SDL_Rect{216, y, 106, 19};
      out["combo:color" + s] = SDL_Rect{326, y, 52, 19};
      out["combo:team" + s] = SDL_Rect{428, y, 42, 19};
      out["combo:start" + s] = SDL_Rect{382, y, 42, 19};
    }
  }
  for (int i = 0; i < n; ++i) {
    out["accept:" + std::to_string(i)] = SDL_Rect{12, 36 + 23 * i, 16, 17};
    out["flag:" + std::to_string(i)] = SDL_Rect{164, 35 + 23 * i, 48, 19};
  }
  // A guest's check boxes get a prefix of their own, so a script cannot mistake them for the
  // host's working ones. A guest gets no slider targets.
  if (!host_) {
    for (int k = 0; k < 7; ++k) {
      const SDL_Rect r = check_rect(k);
      out[std::string("guestcheck:") + check_id(k)] = SDL_Rect{r.x, r.y, 18, 16};
    }
    return;
  }
  for (int k = 0; k < 7; ++k) {
    const SDL_Rect r = check_rect(k);
    out[std::string("check:") + check_id(k)] = SDL_Rect{r.x, r.y, 18, 16};
  }
  for (int l = 0; l < 3; ++l) {
    const std::string id = slider_id(l);
    // The 77 pixels of width match the offsets 0 to 76 that are scanned below; the whole control
    // is 127 wide including its value box.
    out["slider:" + id] = SDL_Rect{282, 222 + 23 * l, 77, 21};
    int pos = 0, range = 0;
    slider_pos_range(l, pos, range);
    // The offsets of the bar that pick each position, gathered once; a position no offset picks
    // points at the bar's start. Ranges from the rules can be huge: beyond kProbeSliderMax
    // positions only the ones the bar can pick get a target.
    std::map<int, std::pair<int, int>> picks;
    for (int off = 0; off <= 76; ++off) {
      const int p = trackbar_pos_from_x(off, range, 127, kTrackbarValueBoxW);
      // Offsets arrive in rising order, so the first sighting sets the low end of a position's
      // span and each later one moves the high end.
      auto it = picks.find(p);
      if (it == picks.end())
        picks.emplace(p, std::make_pair(off, off));
      else
        it->second.second = off;
    }
    const auto add = [&](int p) {
      const auto it = picks.find(p);
      // Aims at the middle of the span to stay away from its neighbours: offsets 10 to 13 give 23
      // / 2 = 11, so the target sits at x 293.
      const int c = it == picks.end() ? 0 : (it->second.first + it->second.second) / 2;
      // Speed targets are named by position, the other two by the value that position stands for.
      const int value = l == 0 ? p : slider_value_at(l, p);
      out["slider:" + id + "=" + std::to_string(value)] = SDL_Rect{282 + c, 232 + 23 * l, 1, 1};
    };
    if (range <= kProbeSliderMax) {
      for (int p = 0; p <= range; ++p) add(p);
    } else {
      for (const auto& [p, offs] : picks)
        if (p >= 0 && p <= range) add(p);
    }
  }
}

}  // namespace qv7engine

// The lobby page's input: the slot table's drop-down lists, the host's options, sliders and
// player removal, the client's own slot, the chooser's lists, the keys, touch pans and tool
// tips. The host edits every option and the computer slots; each human edits only his own
// slot's side, colour, start and team.
#include <algorithm>

#include "app/shell_geometry.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/lobby_state.h"

namespace qv7engine {

namespace {

// Used for both the rows' height and the frame's height in open_combo, which must agree.
constexpr int kInputRowH = 16;

bool input_in(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// A row is 19 units high in a pitch of 23: row 1 covers 58 to 76, and the four units below it
// belong to no row.
bool input_row_y(int i, int y) { return y >= 35 + 23 * i && y < 54 + 23 * i; }

// The slider whose band holds y (-1 none), the bands inclusive.
int input_slider_band(int y) {
  // Each band is 21 units, the height of the trackbars in draw_body; the two units between bands,
  // such as 243 and 244, give -1.
  if (y >= 222 && y <= 242) return 0;
  if (y >= 245 && y <= 265) return 1;
  if (y >= 268 && y <= 288) return 2;
  return -1;
}

// The scroll-arrow half of a scrolling list under the point: -1 upper, 1 lower, 0 none.
int input_arrow_half(const ShellList& l, int x, int y) {
  // Without scrolling there is no arrow column, and its place belongs to the rows. The one-unit
  // frame at the list's edges is left out of both halves.
  if (!l.scrolls()) return 0;
  if (x < l.x + l.w - l.arrow_w - 1 || x >= l.x + l.w - 1) return 0;
  if (y >= l.y + 1 && y < l.y + l.h / 2) return -1;
  if (y >= l.y + l.h / 2 && y < l.y + l.h - 1) return 1;
  return 0;
}

// The largest first row that still fills the list: 10 rows with 7 visible give 3, and a list that
// fits gives 0. The cast to int lets the difference go negative before max catches it.
int input_max_first(const ShellList& l) { return std::max(0, static_cast<int>(l.rows.size()) - l.visible); }

// Keeps rows, values and swatches the same length, so one row number serves all three. The
// selection is taken before the push, so it is the new row's number; if several rows ask for it,
// the last wins.
void input_add_row(ShellList& l, const std::string& text, int value, bool select, SDL_Color swatch = SDL_Color{0, 0, 0, 0}) {
  if (select) l.selected = static_cast<int>(l.rows.size());
  l.rows.push_back(text);
  l.values.push_back(value);
  l.swatches.push_back(swatch);
}

}  // namespace

// --- drop-down lists ------------------------------------------------------------------------------

void MpLobbyScene::open_combo(Combo kind, int slot) {
  // Checked before the slot is read and before any state changes, so a bad number leaves the
  // current list as it was.
  if (slot < 0 || slot >= qv7mp::kMpSlots) return;
  const qv7mp::MpLobbyModel& m = model();
  const qv7mp::MpSlot& s = m.slots[static_cast<std::size_t>(slot)];
  combo_ = kind;
  combo_slot_ = slot;
  // Starts from an empty list, so nothing of an earlier one remains. Each row carries the value
  // close_combo will apply, which often differs from its row number.
  combo_list_ = ShellList{};
  combo_list_.first = 0;
  combo_list_.selected = -1;
  combo_list_.visible = 7;
  combo_list_.row_h = kInputRowH;
  combo_list_.arrow_w = 12;
  int x = 32, w = 150;
  switch (kind) {
    case Combo::Kind: {
      // The values tell close_combo what to set: -1 is open, -2 closed, and 0 or more a computer
      // player of that difficulty.
      input_add_row(combo_list_, open_label_, -1, s.kind == qv7mp::SlotKind::Open);
      input_add_row(combo_list_, closed_label_, -2, s.kind == qv7mp::SlotKind::Closed);
      // Computer players are offered in this mode alone; apply_chooser uses the same name test
      // when it counts the players a map must hold.
      if (mpui::game_mode(m.mode).name == "Battle") {
        const bool ai = s.kind == qv7mp::SlotKind::Computer;
        for (const int level : {2, 1, 0}) input_add_row(combo_list_, text_.ai_label(level), level, ai && s.difficulty == level);
      }
      combo_list_.visible = static_cast<int>(combo_list_.rows.size());
      break;
    }
    case Combo::Country: {
      x = 216;
      w = 106;
      const int n = static_cast<int>(text_.country_names.size());
      // A country number outside the list is shown as random, matching what draw_pick shows in the
      // row.
      input_add_row(combo_list_, text_.random_ex, -2, s.country < 0 || s.country >= n);
      for (int c = 0; c < n; ++c) input_add_row(combo_list_, text_.country_names[static_cast<std::size_t>(c)], c, s.country == c);
      combo_list_.visible = 7;
      break;
    }
    case Combo::Color: {
      x = 326;
      w = 74;
      input_add_row(combo_list_, text_.random_as_symbols, -2, s.color < 0);
      for (int c = 0; c < 8; ++c) {
        // A colour that color_owner reports as taken is left out. Rows and colours then no longer
        // line up, which is why the colour itself is stored as the value.
        if (qv7mp::color_owner(m, c, slot) >= 0) continue;
        std::uint8_t r = 0, g = 0, b = 0;
        lobby_color_rgb(c, r, g, b);
        input_add_row(combo_list_, text_.color_abbrevs[static_cast<std::size_t>(c)], c, s.color == c, SDL_Color{r, g, b, 255});
      }
      combo_list_.visible = 9;
      break;
    }
    case Combo::Team: {
      x = 428;
      w = 42;
      input_add_row(combo_list_, "-", -1, s.team == -1);
      // Four teams are offered. A slot with a higher team selects no row, and closing the list
      // without a choice then changes nothing.
      for (int t = 0; t < 4; ++t) input_add_row(combo_list_, std::string(1, static_cast<char>('A' + t)), t, s.team == t);
      combo_list_.visible = 5;
      break;
    }
    case Combo::Start: {
      x = 382;
      w = 42;
      input_add_row(combo_list_, "?", -1, s.start < 0);
      // The limit comes from the model, so it is clamped: a negative or huge number can't produce
      // more rows than there are slots.
      const int maxp = std::clamp(static_cast<int>(m.map.max_players), 0, qv7mp::kMpSlots);
      for (int p = 0; p < maxp; ++p) {
        if (qv7mp::start_owner(m, p, slot) >= 0) continue;
        input_add_row(combo_list_, std::to_string(p + 1), p, s.start == p);
      }
      combo_list_.visible = 9;
      break;
    }
    // An unknown kind undoes the state set above and opens nothing, without the sound.
    default: combo_ = Combo::None; return;
  }
  const int n = static_cast<int>(combo_list_.rows.size());
  // Two units are the frame. Ten countries with 7 visible give 7 * 16 + 2 = 114.
  const int h = std::min(n, combo_list_.visible) * kInputRowH + 2;
  int y = 54 + 23 * slot;
  // The list normally hangs just under its cell. If its bottom would reach 449, it is put above,
  // ending where the cell begins.
  if (y + h >= 449) y = 35 + 23 * slot - h;
  combo_list_.x = x;
  combo_list_.y = y;
  combo_list_.w = w;
  combo_list_.h = h;
  if (combo_list_.selected >= 0) {
    int& first = combo_list_.first;
    first = std::min(first, combo_list_.selected);
    // Scrolls just far enough to show the selection as the last visible row: with 7 visible and
    // row 9 selected, first becomes 3.
    if (combo_list_.selected >= first + combo_list_.visible) first = combo_list_.selected - combo_list_.visible + 1;
    first = std::clamp(first, 0, input_max_first(combo_list_));
  }
  play_ui("menu:acbopen");
}

void MpLobbyScene::close_combo(bool apply) {
  // Does nothing without an open list, so it is harmless to call twice. The state is cleared
  // before the choice is sent; a missing or invalid selection only closes the list.
  if (combo_ == Combo::None) return;
  const Combo kind = combo_;
  combo_ = Combo::None;
  const int sel = combo_list_.selected;
  const int s = combo_slot_;
  if (apply && sel >= 0 && sel < static_cast<int>(combo_list_.values.size()) && s >= 0 && s < qv7mp::kMpSlots) {
    const int v = combo_list_.values[static_cast<std::size_t>(sel)];
    const qv7mp::MpSlot slot = model().slots[static_cast<std::size_t>(s)];
    // set_slot and request_slot take all four settings at once, so the three that weren't chosen
    // are filled in from the slot's present values.
    int country = slot.country, color = slot.color, team = slot.team, start = slot.start;
    if (kind == Combo::Country) country = v;
    if (kind == Combo::Color) color = v;
    if (kind == Combo::Team) team = v;
    if (kind == Combo::Start) start = v;
    if (host_) {
      if (kind == Combo::Kind) {
        // Here the sign separates a difficulty from the two values for an empty slot.
        if (v >= 0)
          host_->set_slot_kind(s, qv7mp::SlotKind::Computer, v);
        else
          host_->set_slot_kind(s, v == -1 ? qv7mp::SlotKind::Open : qv7mp::SlotKind::Closed, 1);
      } else {
        host_->set_slot(s, country, color, team, start);
      }
    } else if (client_ && kind != Combo::Kind) {
      // No slot number goes with the request, so a client can't name another player's slot.
      client_->request_slot(country, color, team, start);
    }
  }
  play_ui("menu:acbclose");
}

// --- presses --------------------------------------------------------------------------------------

bool MpLobbyScene::body_modal(int x, int y) {
  // Returns true when the press was used up. The chooser tries the mode list, then the map list's
  // arrows, then its rows; a press elsewhere returns false.
  if (chooser_open_) {
    ShellList& ml = mode_list_;
    if (!ml.rows.empty()) {
      // A scrolling mode list gives its right edge to the arrows, so presses there mustn't select
      // a row.
      const int right = ml.x + ml.w - 1 - (ml.scrolls() ? ml.arrow_w : 0);
      if (x >= ml.x + 1 && x < right) {
        for (int r = ml.first; r < std::min(static_cast<int>(ml.rows.size()), ml.first + ml.visible); ++r) {
          const int top = ml.y + 1 + (r - ml.first) * ml.row_h;
          if (y < top || y >= top + ml.row_h) continue;
          if (r != ml.selected) {
            // The selected map's file is taken before fill_map_list empties the list, so the same
            // map stays selected if the new mode has it too. Without a valid selection the model's
            // map is used.
            const std::string keep =
                map_list_.selected >= 0 && map_list_.selected < static_cast<int>(map_list_.values.size()) &&
                        map_list_.values[static_cast<std::size_t>(map_list_.selected)] >= 0 &&
                        map_list_.values[static_cast<std::size_t>(map_list_.selected)] < static_cast<int>(maps().size())
                    ? maps()[static_cast<std::size_t>(map_list_.values[static_cast<std::size_t>(map_list_.selected)])].file
                    : model().map.file;
            ml.selected = r;
            fill_map_list(keep);
          }
          play_ui("menu:click");
          return true;
        }
      }
    }
    const int half = input_arrow_half(map_list_, x, y);
    const int rows_n = static_cast<int>(map_list_.rows.size());
    if (half < 0) {
      map_list_.first = rows_n < map_list_.first ? rows_n - map_list_.visible : std::max(0, map_list_.first - map_list_.visible);
      return true;
    }
    if (half > 0) {
      // Moves a whole page but stops at the last full one: 40 rows with 16 visible go from 0 to 16
      // and then to 24. A list that fits stays at 0.
      map_list_.first = std::max(0, std::min(map_list_.first + map_list_.visible, rows_n - map_list_.visible));
      return true;
    }
    const int hit = map_list_.hit(x, y);
    if (hit >= 0) {
      map_list_.selected = hit;
      play_ui("menu:click");
      return true;
    }
    return false;
  }
  if (combo_ != Combo::None) {
    const int half = input_arrow_half(combo_list_, x, y);
    if (half != 0) {
      // Unlike the chooser's map list, a drop-down list moves by one row per press.
      combo_list_.first = std::clamp(combo_list_.first + half, 0, input_max_first(combo_list_));
      return true;
    }
    const int hit = combo_list_.hit(x, y);
    if (hit >= 0) {
      combo_list_.selected = hit;
      // Choosing a row applies it at once; the selection must be stored first, since close_combo
      // reads it.
      close_combo(true);
    } else {
      // A press outside discards the choice. It still counts as used, so it doesn't also act on
      // whatever lies under the list.
      combo_ = Combo::None;
      play_ui("menu:acbclose");
    }
    return true;
  }
  return false;
}

void MpLobbyScene::set_slider(int l, int p) {
  if (!host_) return;
  int pos = 0, range = 0;
  slider_pos_range(l, pos, range);
  // The upper bound is kept at 0 or more because std::clamp needs its lower bound not to exceed
  // the upper one.
  p = std::clamp(p, 0, std::max(0, range));
  qv7mp::MpOptions o = host_->model.options;
  const int v = slider_value_at(l, p);
  if (l == 0) o.game_speed = v;
  if (l == 1) o.credits = v;
  if (l == 2) o.unit_count = v;
  // A drag calls this for every movement; options are sent only when a value really changed, not
  // for each event within one step.
  if (o.game_speed != host_->model.options.game_speed || o.credits != host_->model.options.credits ||
      o.unit_count != host_->model.options.unit_count)
    send_options(o);
}

void MpLobbyScene::send_options(const qv7mp::MpOptions& o) {
  if (host_) host_->set_options(o);
}

void MpLobbyScene::body_click(int x, int y) {
  // Presses in the chooser belong to body_modal. Below, the slot cells are tried first, then the
  // host's own controls, and for a client the notice.
  if (chooser_open_ || !can_act()) return;
  const qv7mp::MpLobbyModel& m = model();
  const int n = rows();
  // 322 is the right edge of the country cells: names and countries lie to the left of it,
  // colours, starts and teams to the right.
  if (x < 322) {
    for (int i = 0; i < n; ++i) {
      if (!input_row_y(i, y)) continue;
      const qv7mp::MpSlot& s = m.slots[static_cast<std::size_t>(i)];
      // Row 0 and human rows are passed over; for the host, a press on a human's name is taken up
      // further down as a removal.
      if (host_ && i >= 1 && s.kind != qv7mp::SlotKind::Human && x >= 32 && x < 160) {
        open_combo(Combo::Kind, i);
        return;
      }
      if (row_active(i) && x >= 216) {
        open_combo(Combo::Country, i);
        return;
      }
    }
  } else {
    for (int i = 0; i < n; ++i) {
      if (!row_active(i) || !input_row_y(i, y)) continue;
      if (x >= 326 && x < 378) {
        open_combo(Combo::Color, i);
        return;
      }
      if (x >= 382 && x < 424) {
        open_combo(Combo::Start, i);
        return;
      }
      // Where the mode allows no allies the team list doesn't open, in step with the dimmed cell
      // in draw_slot_row.
      if (x >= 428 && x < 470 && mpui::game_mode(m.mode).allies_allowed) {
        open_combo(Combo::Team, i);
        return;
      }
    }
  }
  if (host_) {
    for (int i = 1; i < n; ++i) {
      const qv7mp::MpSlot& s = m.slots[static_cast<std::size_t>(i)];
      if (s.kind != qv7mp::SlotKind::Human || x < 32 || x >= 160 || !input_row_y(i, y)) continue;
      // The slot is kept because ask only puts the question; nobody is removed at this point.
      kick_slot_ = i;
      ask(1, "Remove " + qv7mp::sanitize_name(s.name, 16) + " from the game?", {text_.ok, text_.cancel});
      return;
    }
    for (int k = 0; k <= 6; ++k) {
      if (!input_in(check_rect(k), x, y)) continue;
      qv7mp::MpOptions o = host_->model.options;
      // The order must be that of check_value. The pointers lead into the local copy, so one flag
      // is flipped there and the whole set is sent; any nonzero value counts as on.
      std::uint8_t* flags[7] = {&o.short_game, &o.mcv_repacks, &o.crates, &o.super_weapons,
                                &o.build_off_ally, &o.ai_takes_over, &o.cross_platform};
      *flags[k] = *flags[k] != 0 ? 0 : 1;
      send_options(o);
      play_ui("menu:click");
      return;
    }
    const int l = input_slider_band(y);
    // Ends at 358, where the track stops and the value box begins.
    if (l >= 0 && x >= 282 && x <= 358) {
      int pos = 0, range = 0;
      slider_pos_range(l, pos, range);
      const int t = trackbar_thumb_x(pos, range, 127, kTrackbarValueBoxW);
      // A press on the 12-unit thumb starts a drag and leaves the value alone. With t at 30 that
      // is x from 312 to 323; elsewhere on the track the slider jumps to the point.
      if (x >= 282 + t && x <= 282 + t + 11) {
        drag_slider_ = l;
        return;
      }
      set_slider(l, trackbar_pos_from_x(x - 282, range, 127, kTrackbarValueBoxW));
    }
    // The host stops here, so the refusal below is for clients only.
    return;
  }
  // A client: what only the host may change is refused with a notice.
  bool forbidden = false;
  for (int k = 0; k <= 6; ++k) forbidden = forbidden || input_in(check_rect(k), x, y);
  // Reaches to 408, so the value box counts as part of the slider too.
  if (x >= 282 && x <= 408 && input_slider_band(y) >= 0) forbidden = true;
  for (int i = 0; i < n && !forbidden; ++i) {
    if (!input_row_y(i, y) || row_active(i)) continue;
    // A client's own name cell gives no notice, and neither does row 0's name; other players'
    // names do.
    const bool player_cell = i >= 1 && x >= 32 && x < 160 && lobby() != nullptr && i != lobby()->local_slot;
    const bool cell = (x >= 216 && x < 322) || (x >= 326 && x < 378) || (x >= 382 && x < 424) || (x >= 428 && x < 470);
    forbidden = player_cell || cell;
  }
  if (forbidden) {
    flash(host_only_text_, 4.0);
    play_ui("menu:click");
  }
}

void MpLobbyScene::body_drag(const InputEvent& ev, int x, int /*y*/) {
  if (drag_slider_ < 0) return;
  int pos = 0, range = 0;
  slider_pos_range(drag_slider_, pos, range);
  // Only x counts, so the pointer may leave the band while dragging, and positions beyond the
  // track's ends are clamped.
  set_slider(drag_slider_, std::clamp(trackbar_pos_from_x(x - 282, range, 127, kTrackbarValueBoxW), 0, std::max(0, range)));
  // Tested after the slider is set, so the release itself still supplies the final position.
  if (ev.kind == kEvMouseUp) drag_slider_ = -1;
}

void MpLobbyScene::body_pan(const InputEvent& ev, int ax, int ay, int x, int /*y*/) {
  if (chooser_open_) {
    // Only the map list pans here; a pan that starts on the mode list does nothing.
    if (input_in({map_list_.x, map_list_.y, map_list_.w, map_list_.h}, ax, ay)) list_pan(map_list_, ev);
    return;
  }
  if (combo_ != Combo::None) {
    if (input_in({combo_list_.x, combo_list_.y, combo_list_.w, combo_list_.h}, ax, ay)) list_pan(combo_list_, ev);
    return;
  }
  // ax and ay choose the slider and x sets its value, so the finger may wander off. The area
  // begins 8 units left of the track.
  if (!host_ || ax < 274 || ax > 408) return;
  int l = -1;
  // For touch the bands meet without gaps, 219 to 245, 246 to 268 and 269 to 291, unlike those of
  // input_slider_band.
  if (ay > 218 && ay <= 245) l = 0;
  else if (ay > 245 && ay <= 268) l = 1;
  else if (ay > 268 && ay <= 291) l = 2;
  if (l < 0) return;
  int pos = 0, range = 0;
  slider_pos_range(l, pos, range);
  set_slider(l, trackbar_pos_from_x(x - 282, range, 127, kTrackbarValueBoxW));
}

bool MpLobbyScene::body_key(const InputEvent& ev) {
  // An open list takes every key, even those it has no use for, so none reaches the page behind
  // it. Escape closes without applying; Enter applies the selected row.
  if (combo_ != Combo::None) {
    if (ev.key == kKeyEscape) {
      combo_ = Combo::None;
      play_ui("menu:acbclose");
    } else if (ev.key == kKeyEnter) {
      close_combo(true);
    } else if (ev.key == kKeyUp || ev.key == kKeyDown) {
      combo_list_.step(ev.key == kKeyUp ? -1 : 1);
    }
    return true;
  }
  if (chooser_open_) {
    if (ev.key != kKeyEnter) return false;
    // Enter does what the use-map button does, by its id from buttons().
    press(5);
    return true;
  }
  // Escape asks only while a game is hosted or joined; otherwise it is left unhandled.
  if (ev.key == kKeyEscape && ((role_ == Role::host && host_) || (role_ == Role::client && client_joined()))) {
    set_focus(-1);
    std::string text = "Leave the game?";
    if (role_ == Role::host) text = host_->peers.empty() ? "Close this game?" : "Close the game for everyone?";
    ask(3, text, {text_.ok, text_.cancel});
    return true;
  }
  return false;
}

// --- tool tips ------------------------------------------------------------------------------------

std::string MpLobbyScene::hover_tip(int x, int y) const {
  // No tips while a question or a drop-down list lies over the page.
  if (confirm_.open || combo_ != Combo::None) return {};
  const std::string prefix = role_ == Role::host ? "STT:Host" : "STT:Guest";
  // Host and client have separate texts: ButtonBack is looked up as STT:HostButtonBack or
  // STT:GuestButtonBack.
  const auto tip = [&](const char* name) { return mpui::df_text(prefix + name, ""); };
  if (chooser_open_) {
    const int r = mode_list_.hit(x, y);
    if (r < 0 || r >= static_cast<int>(mode_list_.values.size())) return {};
    // The rows are the modes that have maps, in the modes' order: two modes may share an id.
    int row = 0;
    for (const mpui::GameMode& m : mpui::game_modes()) {
      // Must be the same test as in open_chooser, or the counted rows would drift from the
      // displayed ones. If the middle of three modes has no maps, row 1 is the third mode.
      const bool listed = std::any_of(maps().begin(), maps().end(), [&](const MapEntry& e) {
        return std::find(e.modes.begin(), e.modes.end(), m.map_tag) != e.modes.end();
      });
      if (!listed) continue;
      if (row++ == r) return mpui::df_text(m.tip_key, "");
    }
    return mpui::df_text(mpui::game_mode(mode_list_.values[static_cast<std::size_t>(r)]).tip_key, "");
  }
  for (const ShellButton& b : buttons()) {
    if (!input_in({b.x, b.y, b.w, b.h}, x, y)) continue;
    if (b.id == 1) return tip("ButtonGo");
    if (b.id == 2) return tip("ButtonChooseMap");
    if (b.id == 4) return tip("ButtonAccept");
    if (b.id == 3) return tip("ButtonBack");
  }
  if (x > 485 && x <= 629 && y > 36 && y <= 148) return tip("MapThumbnail");
  if (x > 485 && x <= 635 && y > 185 && y <= 217) return tip("LabelScenario");
  for (int i = 0; i < rows(); ++i) {
    if (x >= 12 && x <= 27 && y >= 36 + 23 * i && y < 53 + 23 * i) return tip("PictureAcceptance");
    // The start and team cells have no tip of their own and fall through to the tests below.
    if (!input_row_y(i, y)) continue;
    if (x >= 32 && x <= 159) return tip("ComboPlayer");
    if (x >= 164 && x <= 211) return tip("PictureFlag");
    if (x >= 216 && x <= 321) return tip("ComboCountry");
    if (x >= 326 && x <= 377) return tip("ComboColor");
  }
  static const char* const kBoxes[5] = {"CBoxShortGame", "CBoxRedeploys", "CBoxCrates", "CBoxSWAllowed", "CBoxBuildOffAlly"};
  for (int k = 0; k <= 6; ++k) {
    if (!input_in(check_rect(k), x, y)) continue;
    // kBoxes has names for the first five only; the last two options return fixed English texts.
    if (k < 5) return tip(kBoxes[k]);
    if (k == 5) return "A player who leaves is replaced by a computer player.";
    return "Admit Windows and Android players into one game (experimental).";
  }
  if (x >= 282 && x <= 408) {
    const int l = input_slider_band(y);
    if (l == 0) return tip("SliderSpeed");
    if (l == 1) return tip("SliderCredits");
    if (l == 2) return tip("SliderUnit");
  }
  if (x >= 12 && x <= 469 && y >= 334 && y <= 427) return tip("EditOutput");
  if (!edits_.empty() && input_in(edits_.back().rect, x, y)) return tip("EditInput");
  return {};
}

}  // namespace qv7engine

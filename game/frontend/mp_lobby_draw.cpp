// The lobby page's picture: the button column, the slot table, the map preview and names, the
// option boxes and sliders, the chat panel, the map chooser view and the open drop-down list.
// Every value of the model is a number another peer sent: it is shown, never trusted as an index.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/shell_geometry.h"
#include "app/texture_cache.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/lobby_preview.h"
#include "mp/lobby_state.h"

namespace qv7engine {

namespace {

// In page units. draw_preview centres its picture in this same box with its own literals 486, 37,
// 144 and 112, and hover_tip tests the same area, so all three have to move together.
constexpr SDL_Rect kDrawPreviewBox{486, 37, 144, 112};
// One entry per heading, in the order of the heads array in draw_body. From the second on, each x
// is also the left edge of that column's cells in draw_slot_row.
constexpr int kDrawHeaderX[5] = {32, 216, 326, 382, 428};
constexpr int kDrawHeaderW[5] = {128, 106, 52, 42, 42};

// A down-pointing arrow whose device lines narrow towards its tip.
void draw_lobby_arrow(const ShellPainter& p, int x, int y, SDL_Color c) {
  if (p.renderer == nullptr) return;
  // Position and size are rounded to device pixels once, and the lines are then drawn one device
  // row at a time, so a scaled page leaves no gaps between them.
  const int x0 = static_cast<int>(std::lround(x * p.xf.s + p.xf.ox));
  const int y0 = static_cast<int>(std::lround(y * p.xf.s + p.xf.oy));
  const int w = static_cast<int>(std::lround(10 * p.xf.s));
  const int h = static_cast<int>(std::lround(6 * p.xf.s));
  SDL_SetRenderDrawColor(p.renderer, c.r, c.g, c.b, 255);
  for (int j = 0; j < h; ++j) {
    // The inset grows to nearly half the width. At scale 1, w is 10 and h is 6, so the insets are
    // 0, 0, 1, 2, 3, 4 and the lines are 10, 10, 8, 6, 4 and 2 pixels long. With h at 0 the loop
    // doesn't run, so nothing is divided by zero.
    const int inset = j * w / (2 * h);
    SDL_RenderDrawLine(p.renderer, x0 + inset, y0 + j, x0 + w - 1 - inset, y0 + j);
  }
}

// Left-aligned 12-point text; each style has its own cache keys, so that a text drawn dim and
// the same text drawn bright are two textures.
void draw_tone_text(const ShellPainter& p, std::string_view s, int x, int y, int w, int h, ShellTone tone) {
  p.text(s, x, y, w, h, kAlignLeft, tone, tone == ShellTone::dim ? "opd:" : "opy:", kShellTextSize);
}

// Returns a reference to a list entry or to the fallback itself, so the fallback must outlive the
// use of the result. A negative or too large index gives the fallback.
const std::string& draw_pick(const std::vector<std::string>& list, int index, const std::string& fallback) {
  if (index < 0 || index >= static_cast<int>(list.size())) return fallback;
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

// Drawing, clicks, touch areas and tool tips all take the boxes from here. Boxes 0 to 3 and 5 form
// the left column, 23 units apart (222, 245, 268, 291, 314); 4 and 6 stand to the right. Any other
// k gets the rectangle of box 6.
SDL_Rect MpLobbyScene::check_rect(int k) {
  if (k >= 0 && k <= 3) return SDL_Rect{12, 222 + 23 * k, 165, 16};
  if (k == 4) return SDL_Rect{186, 291, 270, 16};
  if (k == 5) return SDL_Rect{12, 314, 165, 16};
  return SDL_Rect{186, 314, 270, 16};
}

// The numbering is shared with the labels array in draw_body and the flags array in body_click; a
// new option has to take the same place in all three.
bool MpLobbyScene::check_value(const qv7mp::MpOptions& o, int k) {
  switch (k) {
    case 0: return o.short_game != 0;
    case 1: return o.mcv_repacks != 0;
    case 2: return o.crates != 0;
    case 3: return o.super_weapons != 0;
    case 4: return o.build_off_ally != 0;
    case 5: return o.ai_takes_over != 0;
    case 6: return o.cross_platform != 0;
    default: return false;
  }
}

// Turns the model's value into a trackbar position; slider_value_at is the reverse. The position
// isn't clamped here, so a model value outside the limits gives a position outside 0 to range.
void MpLobbyScene::slider_pos_range(int l, int& pos, int& range) const {
  const qv7mp::MpOptions& o = model().options;
  if (l == 0) {
    range = 6;
    // The speed runs backwards: a game_speed of 0 is the rightmost position 6, and 6 is position
    // 0.
    pos = 6 - o.game_speed;
  } else if (l == 1) {
    range = (max_money_ - min_money_) / money_step_;
    // Integer division drops a partial step. With a minimum of 5000 and a step of 100, credits of
    // 7550 give position 25, which slider_value_at turns back into 7500.
    pos = (o.credits - min_money_) / money_step_;
  } else {
    range = max_units_ - min_units_;
    pos = o.unit_count - min_units_;
  }
}

int MpLobbyScene::slider_value_at(int l, int p) const {
  if (l == 0) return 6 - p;
  if (l == 1) return min_money_ + p * money_step_;
  return min_units_ + p;
}

// Credits and unit count come straight from the model, not from the position, so an amount between
// two steps is shown exactly. The speed is shown as its position, so larger means further right.
std::string MpLobbyScene::slider_text(int l) const {
  const qv7mp::MpOptions& o = model().options;
  if (l == 0) return std::to_string(6 - o.game_speed);
  if (l == 1) return std::to_string(o.credits);
  return std::to_string(o.unit_count);
}

// The first argument is the button's id: hover_tip picks its tips by it, and body_key presses 5
// for Enter in the chooser. Back stays enabled when can_act() is false, so a player can still
// leave.
std::vector<ShellButton> MpLobbyScene::buttons() const {
  if (chooser_open_)
    return {setup_column_button(5, text_.use_map, 199, true), setup_column_button(7, text_.random_map, 241, false),
            setup_column_button(6, text_.cancel, 409, true)};
  const bool act = can_act();
  if (role_ == Role::host)
    return {setup_column_button(1, text_.start_game, 241, act), setup_column_button(2, text_.choose_map, 283, act),
            setup_column_button(3, text_.back, 409, true)};
  return {setup_column_button(4, accept_label_, 241, act), setup_column_button(3, text_.back, 409, true)};
}

// Hands out pointers to the members themselves. They stay valid when a list is rebuilt, because
// open_combo and fill_map_list assign into the same objects.
void MpLobbyScene::page_lists(std::vector<ShellList*>& out) {
  out.push_back(&map_list_);
  out.push_back(&combo_list_);
}

void MpLobbyScene::touch_extra(std::vector<SDL_Rect>& out) const {
  // Only the host can change the options, and an open chooser or drop-down list covers these
  // controls, so in other states no areas are added.
  if (chooser_open_ || combo_ != Combo::None || !host_) return;
  for (int k = 0; k <= 6; ++k) out.push_back(check_rect(k));
  // 77 units wide, the track without the value box at its right; this is the same span, 282 to
  // 358, that body_click accepts.
  for (int l = 0; l < 3; ++l) out.push_back(SDL_Rect{282, 222 + 23 * l, 77, 21});
}

void MpLobbyScene::draw_overlay(const ShellPainter& p) {
  if (combo_ != Combo::None) combo_list_.draw(p, true);
}

void MpLobbyScene::draw_preview(const ShellPainter& p, TextureCache& cache) {
  // Cleared first, so that every early return below leaves a width of 0, meaning no picture was
  // drawn.
  preview_w_ = 0;
  const std::vector<MapEntry>& list = maps();
  int index = -1;
  // The chooser previews its selected row, whose value is an index into maps(). The lobby view
  // looks up the model's map by file name instead; a map this machine doesn't have leaves index at
  // -1.
  if (chooser_open_) {
    if (map_list_.selected >= 0 && map_list_.selected < static_cast<int>(map_list_.values.size()))
      index = map_list_.values[static_cast<std::size_t>(map_list_.selected)];
  } else {
    const std::string& file = model().map.file;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].file == file) {
        index = static_cast<int>(i);
        break;
      }
  }
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const std::string& file = list[static_cast<std::size_t>(index)].file;
  const std::string key = "skp:prev:" + file;
  SDL_Texture* tex = cache.peek(key);
  if (tex == nullptr) {
    // Files whose picture couldn't be decoded are remembered, so that they aren't decoded again on
    // each draw.
    if (no_preview_.count(file) != 0) return;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    skp::decode_preview(map_text(index), w, h, pixels);
    // The pixels are read as four bytes each, so a shorter buffer would be read past its end. The
    // product is formed in std::size_t rather than int.
    if (w < 1 || h < 1 || pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
      no_preview_.insert(file);
      return;
    }
    tex = cache.get_rgba(key, pixels.data(), w, h);
    // A failed texture isn't entered in no_preview_, so the next draw tries again.
    if (tex == nullptr) return;
  }
  int w = 0, h = 0;
  // The size is asked of the texture because one found in the cache skipped the decoding that
  // would have given it.
  SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  if (w < 1 || h < 1) return;
  // Fits the picture into 142 by 110, one unit inside the box on each side, keeping its
  // proportions and enlarging small ones. A 284 by 100 picture gets scale 0.5, so it is 142 by 50
  // and lands at 487, 68.
  const double scale = std::min(110.0 / h, 142.0 / w);
  const int dw = std::max(1, static_cast<int>(w * scale));
  const int dh = std::max(1, static_cast<int>(h * scale));
  const SDL_Rect dst = p.xf.dev(486 + (144 - dw) / 2, 37 + (112 - dh) / 2, dw, dh);
  // The colour modulation stays with a texture between draws; white shows the picture in its own
  // colours.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  if (p.renderer != nullptr) SDL_RenderCopy(p.renderer, tex, nullptr, &dst);
  preview_w_ = dw;
}

// The caller must pass a valid slot number, since i indexes the slots unchecked; draw_body counts
// it from 0 to rows().
void MpLobbyScene::draw_slot_row(const ShellPainter& p, TextureCache& /*cache*/, int i) {
  const qv7mp::MpLobbyModel& m = model();
  const qv7mp::MpSlot& s = m.slots[static_cast<std::size_t>(i)];
  const int y = 35 + 23 * i;
  const bool player = s.kind == qv7mp::SlotKind::Human || s.kind == qv7mp::SlotKind::Computer;
  const bool local = lobby() != nullptr && i == lobby()->local_slot;
  std::string label;
  switch (s.kind) {
    case qv7mp::SlotKind::Open: label = open_label_; break;
    case qv7mp::SlotKind::Closed: label = closed_label_; break;
    // Any difficulty other than 0 or 1 becomes 2, so a peer's odd number can't reach ai_label.
    case qv7mp::SlotKind::Computer: label = text_.ai_label(s.difficulty == 0 ? 0 : s.difficulty == 1 ? 1 : 2); break;
    // Takes human slots and also any kind number outside the enumeration; the latter isn't counted
    // as a player, so its row ends after the label.
    default:
      label = qv7mp::sanitize_name(s.name, 16);
      if (local) label += " (you)";
      break;
  }
  // Human rows get this box too, but there body_click asks whether to remove the player instead of
  // opening the list. Row 0 has no list.
  if (role_ == Role::host && i > 0) {
    p.combo({32, y, 128, 19}, label, can_act(), combo_ == Combo::Kind && combo_slot_ == i);
  } else {
    p.outline({32, y, 128, 19}, player ? kShellEdge : kShellEdgeDim);
    draw_tone_text(p, p.fit(label, 120), 36, y, 120, 19, player ? ShellTone::bright : ShellTone::dim);
  }
  if (s.kind == qv7mp::SlotKind::Human) {
    // The host's lamp is lit whatever its ready flag says.
    const bool on = s.ready != 0 || s.host != 0;
    if (on)
      p.fill({12, y + 1, 16, 17}, 40, 200, 0);
    else
      p.fill({12, y + 1, 16, 17}, 60, 0, 0);
    p.outline({12, y + 1, 16, 17}, kShellEdge);
  }
  if (!player) return;
  const bool active = row_active(i);
  const ShellTone tone = active ? ShellTone::bright : ShellTone::dim;

  if (art_ != nullptr) {
    const bool own = s.country >= 0 && s.country <= 8 && art_->flag_images[static_cast<std::size_t>(s.country)];
    // Image 9 stands in when the country is outside 0 to 8 or its own image is absent.
    const int flag = own ? s.country : 9;
    if (const qv7assets::PcxImage* img = art_->flag_images[static_cast<std::size_t>(flag)])
      p.pcx("skp:flag" + std::to_string(flag), *img, p.xf.dev(164, y - 2, img->width, img->height), true);
  }
  p.combo({216, y, 106, 19}, draw_pick(text_.country_names, s.country, text_.random_ex), active,
          combo_ == Combo::Country && combo_slot_ == i);

  // Drawn by hand rather than with p.combo because the cell holds a colour swatch before its text;
  // the open state and the arrow have to be drawn here as well.
  const SDL_Rect cell{326, y, 52, 19};
  if (active && combo_ == Combo::Color && combo_slot_ == i) p.fill(cell, 60, 0, 0);
  p.outline(cell, active ? kShellEdge : kShellEdgeDim);
  const std::string& cname =
      s.color >= 0 && s.color <= 7 ? text_.color_abbrevs[static_cast<std::size_t>(s.color)] : text_.random_as_symbols;
  if (s.color >= 0) {
    std::uint8_t cr = 0, cg = 0, cb = 0;
    lobby_color_rgb(s.color, cr, cg, cb);
    p.fill({329, y + 4, 5, 11}, cr, cg, cb);
    draw_tone_text(p, p.fit(cname, 25), 336, y, 26, 19, tone);
  } else {
    draw_tone_text(p, p.fit(cname, 31), 330, y, 32, 19, tone);
  }
  draw_lobby_arrow(p, 363, y + 6, active ? kShellEdge : kShellEdgeDim);

  // Starts count from 0 but are shown from 1. Widening before the addition keeps the largest int a
  // peer could send from overflowing.
  p.combo({382, y, 42, 19}, s.start < 0 ? std::string("?") : std::to_string(static_cast<long long>(s.start) + 1),
          active, combo_ == Combo::Start && combo_slot_ == i);
  const bool allies = mpui::game_mode(m.mode).allies_allowed;
  std::string team = "-";
  // Team 2 shows as C and 25 as Z; from 26 on the number itself is shown, so the character can't
  // run past the alphabet. Negative teams keep the dash.
  if (s.team >= 0) team = s.team < 26 ? std::string(1, static_cast<char>('A' + s.team)) : std::to_string(s.team);
  p.combo({428, y, 42, 19}, team, active && allies, combo_ == Combo::Team && combo_slot_ == i);
}

void MpLobbyScene::draw_body(const ShellPainter& p, TextureCache& cache) {
  // Set again on each draw, so the last edit field follows changes of the chooser and of can_act()
  // without any other call.
  if (!edits_.empty()) edits_.back().editable = !chooser_open_ && can_act();
  // Painted before the preview, which may draw nothing; the box is then plain black.
  p.fill(kDrawPreviewBox, 0, 0, 0);
  draw_preview(p, cache);

  if (chooser_open_) {
    p.text(text_.select_engagement, 34, 32, 385, 19, kAlignLeft, ShellTone::heading, "oph:", 14);
    p.text12(text_.game_type, 30, 97, 195, 16, kAlignLeft, ShellTone::bright);
    p.text12(text_.game_map, 252, 97, 195, 16, kAlignLeft, ShellTone::bright);
    mode_list_.draw(p, false);
    map_list_.draw(p, false);
    return;
  }

  const qv7mp::MpLobbyModel& m = model();
  const mpui::GameMode& mode = mpui::game_mode(m.mode);
  p.text12(p.fit(info_line_, 150), 486, 151, 150, 16, kAlignCentre, ShellTone::bright);
  p.text12(p.fit(mpui::df_text(mode.name_key, mode.name_key), 135), 490, 167, 135, 16, kAlignCentre,
           ShellTone::bright);
  p.text12(p.fit(map_display(), 150), 486, 188, 150, 16, kAlignCentre, ShellTone::bright);
  // The local slot is range-checked before it indexes the slots, as a client may not hold a valid
  // one.
  if (client_joined() && client_->local_slot >= 0 && client_->local_slot < qv7mp::kMpSlots &&
      m.slots[static_cast<std::size_t>(client_->local_slot)].has_map == 0)
    p.text12("MAP MISSING", 486, 206, 150, 12, kAlignCentre, ShellTone::bright);

  const std::string* heads[5] = {&players_label_, &side_label_, &color_label_, &start_label_, &team_label_};
  for (int k = 0; k < 5; ++k)
    p.text(*heads[k], kDrawHeaderX[k], 17, kDrawHeaderW[k], 16, kAlignLeft, ShellTone::heading, "oph:", 14);

  for (int i = 0; i < rows(); ++i) draw_slot_row(p, cache, i);

  const std::string labels[7] = {text_.short_game_label,   text_.mcv_repacks_label,    text_.crates_label,
                                 text_.super_weapons_label, text_.build_off_ally_label, "AI takes over",
                                 "Cross-platform (exp.)"};
  for (int k = 0; k < 7; ++k) p.checkbox(check_rect(k), check_value(m.options, k), labels[k], host_ != nullptr);

  const std::string* sliders[3] = {&text_.game_speed_label, &text_.credits_label, &text_.unit_count_label};
  for (int l = 0; l < 3; ++l) {
    const int y = 222 + 23 * l;
    p.text12(*sliders[l], 186, y, 92, 16, kAlignLeft, ShellTone::bright);
    int pos = 0, range = 0;
    slider_pos_range(l, pos, range);
    const std::string value = slider_text(l);
    p.trackbar({282, y, 127, 21}, pos, range, true, value, host_ != nullptr);
    // Everyone but the host gets the value written again in the bright tone over the value box,
    // the last 49 of the bar's 127 units (282 + 127 - 49 = 360).
    if (!host_) p.text12(value, 360, y, 49, 21, kAlignCentre, ShellTone::bright);
  }

  p.shade({12, 334, 458, 94}, SDL_Color{0, 0, 0, 160});
  p.outline({12, 334, 458, 94}, kShellEdge);
  if (const qv7mp::LobbyBase* l = lobby()) {
    const std::size_t n = l->chat.size();
    // Only the last five lines fit. With 12 lines it starts at 7; the test keeps the unsigned
    // subtraction from wrapping when there are fewer than five.
    const std::size_t from = n > 5 ? n - 5 : 0;
    for (std::size_t j = from; j < n; ++j) {
      const qv7mp::ChatLine& c = l->chat[j];
      const std::string text = mpui::shown_text(c.text);
      // A line without a name is shown without the colon.
      const std::string line = c.name.empty() ? text : qv7mp::sanitize_name(c.name, 16) + ": " + text;
      p.text12(p.fit(line, 450), 16, 336 + 16 * static_cast<int>(j - from), 450, 16, kAlignLeft, ShellTone::bright);
    }
  }
}

}  // namespace qv7engine

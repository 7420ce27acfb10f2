// Alliances in a match: the rules that allow them, the requests that travel as ALLY commands,
// what the players are told when one changes, the diplomacy page's rows, and giving up.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "app/settings.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/camp_text.h"
#include "game/scene/game_scene.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// A rules flag: true when its first character is y, t or 1; empty takes the given default.
bool diplomacy_flag(std::string_view v, bool empty_value) {
  // The default stands in only for an empty value; other text is judged by its first character
  // alone, so "Yes" and "1" are true while "no" and "off" are false even where the default is
  // true.
  if (v.empty()) return empty_value;
  // The cast matters because tolower is undefined for a negative char, which a byte above 127 can
  // be.
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(v.front())));
  return c == 'y' || c == 't' || c == '1';
}

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view diplomacy_trim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// The mode's INI named by the third field of the first key equal to the mode number.
std::string diplomacy_mode_ini(const qv7assets::Ini& modes, int mode) {
  // Keys are compared as text, so mode 3 matches the key "3" but not "03".
  const std::string wanted = std::to_string(mode);
  for (const std::string& section : modes.section_names()) {
    for (const auto& [key, value] : modes.section(section)) {
      if (key != wanted) continue;
      std::string_view rest = value;
      // Dropping two commas leaves the third field in front: "a, b, c.ini, d" becomes " c.ini, d".
      // A value with fewer commas gives an empty name, and the caller then keeps the flags of the
      // general rules.
      for (int field = 0; field < 2; ++field) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) return {};
        rest.remove_prefix(comma + 1);
      }
      const std::size_t comma = rest.find(',');
      // When no comma follows, substr with npos takes the whole rest, so the third field may also
      // be the last.
      return std::string(diplomacy_trim(rest.substr(0, comma)));
    }
  }
  return {};
}

// Replaces the first "%s" after `from`; returns where the search goes on.
std::size_t diplomacy_fill(std::string& text, std::size_t from, const std::string& name) {
  // A `from` of npos finds nothing, so calls can be chained even when the text has run out of
  // placeholders.
  const std::size_t at = text.find("%s", from);
  if (at == std::string::npos) return std::string::npos;
  text.replace(at, 2, name);
  // Going on behind the inserted name keeps a "%s" inside a player's name from being filled by the
  // next call.
  return at + name.size();
}

}  // namespace

void GameScene::mp_setup_diplomacy() {
  constexpr const char* kSection = "MultiplayerDialogSettings";
  // With the keys absent, alliances are off but changing them is on. The mode's INI then overrides
  // each flag separately, and only where it has a value.
  bool allies = diplomacy_flag(rules_ini_.get(kSection, "AlliesAllowed"), false);
  bool change = diplomacy_flag(rules_ini_.get(kSection, "AllyChangeAllowed"), true);
  if (config_.game_mode > 0) {
    const qv7assets::Ini modes = load_ini_from_qv7md(install_dir_, "mpmodesmd.ini");
    const std::string name = diplomacy_mode_ini(modes, config_.game_mode);
    if (!name.empty()) {
      const qv7assets::Ini mode = load_ini_from_qv7md(install_dir_, name);
      if (const std::string v = mode.get(kSection, "AlliesAllowed"); !v.empty()) allies = diplomacy_flag(v, false);
      if (const std::string v = mode.get(kSection, "AllyChangeAllowed"); !v.empty()) change = diplomacy_flag(v, true);
    }
  }
  world_.allies_allowed_ = allies;
  world_.ally_change_allowed_ = change;
  if (g_pending_netplay) world_.observer_reveal_ = true;
  // Chat starts switched on for eight houses; the diplomacy page shows these entries and its chat
  // button flips them.
  listeners_.assign(8, 1);
}

// True means only that the command was issued, on which the menu closes. The players are told of
// the change later, through mp_on_diplomacy, when the command host reports it.
bool GameScene::mp_request_alliance(int house) {
  if (!net_ || observer_) return false;
  if (!world_.alliance_toggle_allowed(local_house_, house)) return false;
  Command c;
  c.type = EventType::Ally;
  c.value = house;
  issue(std::move(c));
  return true;
}

void GameScene::mp_on_diplomacy(int a, int b, AllyChange change) {
  ++dip_events_;
  auto name = [&](int h) { return net_ ? net_->name_of(h) : "Player " + std::to_string(h + 1); };
  // The codes used here are 1 for a one-sided alliance, 2 for a mutual one and 4 for a mutual one
  // broken; whatever is not 1 or 2 is worded as war.
  const int kind = static_cast<int>(change);
  const bool allied = kind == 1 || kind == 2;
  std::string text = allied ? net_text("TXT_HAS_ALLIED", "%s has allied with %s")
                            : net_text("TXT_AT_WAR", "%s declares war on %s");
  // The inner call runs first and puts `a` in the first placeholder; its result tells the outer
  // call where to look for the one that gets `b`.
  diplomacy_fill(text, diplomacy_fill(text, 0, name(a)), name(b));
  dip_last_ = text;
  // The range test must come before the shift, whose count has to stay below the mask's width.
  // Only the acting house counts: a change made by an AI house is logged but brings no message or
  // voice.
  const bool human = a >= 0 && a <= 63 && (world_.human_mask_ >> a & 1) != 0 && !world_.ai_enabled(a);
  if (human) net_post(text, net_message_seconds(), house_colour(a));
  pres_log(0, "mp diplomacy " + std::to_string(a) + (allied ? " allies " : " war ") + std::to_string(b) +
                  (kind == 2 ? " mutual" : kind == 4 ? " mutual-broken" : ""));
  SDL_Log("[net] diplomacy: %s (frame %u)", text.c_str(), logic_frame_);
  if (!human) return;
  // A one-sided alliance is voiced only to its two parties. A mutual one is voiced to every player
  // who is not observing, as formed if the local house is allied with both sides and as an enemy
  // alliance otherwise.
  if (kind == 1 && a == local_house_) gf_eva("EVA_RequestingAlliance");
  else if (kind == 1 && b == local_house_) gf_eva("EVA_AllianceRequested");
  else if (kind == 2 && !observer_)
    gf_eva(world_.allied_with(local_house_, a) && world_.allied_with(local_house_, b) ? "EVA_AllianceFormed"
                                                                                      : "EVA_EnemyAllianceFormed");
  else if (kind == 4 && (a == local_house_ || b == local_house_)) gf_eva("EVA_AllianceBroken");
}

// The rows are a snapshot, so menu_action calls this again after a chat toggle to show the new
// flag.
void GameScene::open_diplomacy() {
  GfSkirmishStats stats = gf_stats();
  // Sorting by house number makes the row order independent of the order in which the statistics
  // arrive.
  std::stable_sort(stats.rows.begin(), stats.rows.end(),
                   [](const GfSkirmishStats::Row& x, const GfSkirmishStats::Row& y) { return x.house < y.house; });
  std::vector<DiplomacyRow> rows;
  for (const GfSkirmishStats::Row& r : stats.rows) {
    if (!r.shown) continue;
    const int h = r.house;
    DiplomacyRow row;
    row.name = net_ ? net_->name_of(h) : r.name;
    row.color = house_colour(h);
    row.allied = world_.allied_with(local_house_, h);
    row.is_local = h == local_house_;
    row.kills = r.kills;
    row.house = h;
    // These are the same conditions that mp_request_alliance checks again when the button is used.
    row.ally_enabled = net_ && !observer_ && world_.alliance_toggle_allowed(local_house_, h);
    row.chat = h >= 0 && static_cast<std::size_t>(h) < listeners_.size() && listeners_[std::size_t(h)] != 0;
    row.chat_enabled = net_ && h >= 0 && h <= 63 && (world_.human_mask_ >> h & 1) != 0 && !world_.ai_enabled(h);
    rows.push_back(std::move(row));
  }
  menu_.open_menu(kMenuPageDiplomacy);
  menu_.rows = std::move(rows);
}

void GameScene::mp_destruct() {
  // A replay issues no command of its own here.
  if (!replaying_) {
    Command c;
    c.type = EventType::Destruct;
    if (net_) {
      if (!observer_ && !net_left_ && !net_ended_) net_->game->issue(c);
    } else {
      // Without a network the scheduler is given the local house and the current frame before it
      // takes the command.
      scheduler_.house = local_house_;
      scheduler_.now = static_cast<std::int32_t>(logic_frame_);
      scheduler_.schedule(std::move(c));
    }
  }
  SDL_Log("[net] DESTRUCT queued at frame %u", logic_frame_);
}

}  // namespace qv7engine

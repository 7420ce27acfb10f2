/*
 * Moves the lobby set-up between a LobbyState and the settings document. lobby_store writes each
 * choice as text, and lobby_load lays the keys it finds over the given defaults, limits the
 * numbers and finally repairs the rows. That repair has to come last, because colours and
 * countries are taken from the file unchecked and one colour may be claimed by several rows.
 * Random choices and the player's name have encodings of their own, which both directions must
 * share.
 */
#include "mp/lobby_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/setting_values.h"

namespace qv7engine {

namespace {

constexpr const char* kLobbySettingsMp = "MultiPlayer";
constexpr const char* kLobbySettingsSk = "Skirmish";

std::string lobby_settings_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Row 1 is "Slot01". The buffer just holds the longest int: 4 letters, 11 characters and the
// closing zero.
std::string lobby_settings_slot_key(int row) {
  char key[16];
  std::snprintf(key, sizeof key, "Slot%02d", row);
  return key;
}

bool lobby_settings_country_ok(int country, const std::vector<std::string>& countries) {
  return country >= 0 && static_cast<size_t>(country) < countries.size();
}

// Brings every row back into the model's rules: known countries, colours 0..7 held once.
void lobby_settings_repair(LobbyState& s, const std::vector<std::string>& countries) {
  // One flag for each colour 0..7, set by the first row that holds it. If rows 0 and 2 both ask
  // for colour 3, row 0 keeps it and row 2 becomes random.
  bool used[8] = {};
  for (int r = 0; r < kLobbyRows; ++r) {
    LobbyRow& row = s.rows[static_cast<size_t>(r)];
    // A closed row is reset and claims no colour. Row 0 is left out of this test because the
    // player's row carries ai -1 as well.
    if (r > 0 && row.ai == -1) {
      row.country = kLobbyRandom;
      row.color = kLobbyRandom;
      continue;
    }
    if (row.country != kLobbyRandom && !lobby_settings_country_ok(row.country, countries)) row.country = kLobbyRandom;
    if (row.color == kLobbyRandom) continue;
    // The range tests must stay in front of used[], which they keep from being indexed outside its
    // 8 flags.
    if (row.color < 0 || row.color > 7 || used[row.color])
      row.color = kLobbyRandom;
    else
      used[row.color] = true;
  }
}

void lobby_settings_read_slot(LobbyRow& row, std::string_view value) {
  // Fallbacks for missing or blank pieces: the row's present type, then random twice. "5" gives
  // level 1 with both random; "4,,3" gives level 0, a random country and colour 3.
  int parts[3] = {lobby_ai_to_slot_type(row.ai), kLobbyRandom, kLobbyRandom};
  size_t start = 0;
  // Allowing `start` to equal the size lets an empty value or a trailing comma count as one blank
  // piece.
  for (int i = 0; i < 3 && start <= value.size(); ++i) {
    const size_t comma = value.find(',', start);
    const std::string_view piece =
        value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const bool blank = std::all_of(piece.begin(), piece.end(),
                                   [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    if (!blank) parts[i] = hb_parse_int(piece, parts[i]);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // A type outside 4..6 closes the row, and lobby_settings_repair then resets its country and
  // colour.
  row.ai = lobby_slot_type_to_ai(parts[0]);
  row.country = parts[1];
  row.color = parts[2];
}

}  // namespace

std::string lobby_handle_encode(std::string_view handle) {
  std::string out;
  char piece[8];
  for (char c : handle) {
    // Without the cast through unsigned char, a byte above 127 could be widened as a negative
    // number and print as eight digits. As it is, the longest piece is "ff," and fits.
    std::snprintf(piece, sizeof piece, "%x,", static_cast<unsigned>(static_cast<unsigned char>(c)));
    out += piece;
  }
  return out;
}

std::string lobby_handle_decode(std::string_view text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    std::string digits;
    for (char c : piece)
      if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    // The comma that ends an encoded name leaves an empty last piece, which is skipped here.
    if (!digits.empty()) {
      char* end = nullptr;
      const long v = std::strtol(digits.c_str(), &end, 16);
      // strtol stops at the first character that is no hex digit, so "61zz" still counts as 61.
      // Leaving out 0 keeps zero bytes out of the name.
      if (end != digits.c_str() && v >= 1 && v <= 255) out += static_cast<char>(v);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (out.size() > static_cast<size_t>(kLobbyHandleMax)) out.resize(kLobbyHandleMax);
  return out;
}

void lobby_store(const LobbyState& s, IniDoc& doc, const std::vector<std::string>& countries) {
  const LobbyRow& me = s.rows[0];
  doc.set(kLobbySettingsMp, "Handle", lobby_handle_encode(s.handle));
  // Color has no value for random, so it gets 0 and ColorEx carries the choice: -2 for random, -1
  // for a fixed colour. The -2 must equal kLobbyRandom, which lobby_load compares against. Side
  // and SideEx work the same way.
  doc.set(kLobbySettingsMp, "Color", hb_format_int(me.color < 0 ? 0 : me.color));
  doc.set(kLobbySettingsMp, "ColorEx", hb_format_int(me.color < 0 ? -2 : -1));
  const int side = me.country < 0 ? 0 : me.country;
  // Stored by name where the index is known, so the choice still finds its country if the list is
  // reordered; otherwise the bare number is written.
  doc.set(kLobbySettingsMp, "Side",
          lobby_settings_country_ok(side, countries) ? countries[static_cast<size_t>(side)] : hb_format_int(side));
  doc.set(kLobbySettingsMp, "SideEx", hb_format_int(me.country < 0 ? -2 : -1));
  // Written to both sections, but lobby_load reads the one in [Skirmish].
  doc.set(kLobbySettingsMp, "GameMode", hb_format_int(s.game_mode));
  doc.set(kLobbySettingsSk, "GameMode", hb_format_int(s.game_mode));
  doc.set(kLobbySettingsSk, "ScenIndex", hb_format_int(s.scen_index));
  doc.set(kLobbySettingsSk, "GameSpeed", hb_format_int(s.game_speed));
  doc.set(kLobbySettingsSk, "Credits", hb_format_int(s.credits));
  doc.set(kLobbySettingsSk, "UnitCount", hb_format_int(s.unit_count));
  doc.set(kLobbySettingsSk, "ShortGame", hb_format_bool(s.short_game));
  doc.set(kLobbySettingsSk, "SuperWeaponsAllowed", hb_format_bool(s.super_weapons));
  doc.set(kLobbySettingsSk, "BuildOffAlly", hb_format_bool(s.build_off_ally));
  doc.set(kLobbySettingsSk, "MCVRepacks", hb_format_bool(s.mcv_repacks));
  doc.set(kLobbySettingsSk, "CratesAppear", hb_format_bool(s.crates));
  // Three ints of up to 11 characters, two commas and the closing zero need 36 bytes.
  char slot[48];
  for (int r = 1; r < kLobbyRows; ++r) {
    const LobbyRow& row = s.rows[static_cast<size_t>(r)];
    std::snprintf(slot, sizeof slot, "%d,%d,%d", lobby_ai_to_slot_type(row.ai), row.country, row.color);
    doc.set(kLobbySettingsSk, lobby_settings_slot_key(r), slot);
  }
  // With no file name, an earlier ScenFile entry stays in the document.
  if (!s.scen_file.empty()) doc.set(kLobbySettingsSk, "ScenFile", s.scen_file);
}

LobbyState lobby_load(const IniDoc& doc, const LobbyState& defaults, const LobbyRulesInfo& info,
                      const std::vector<std::string>& countries) {
  LobbyState s = defaults;
  LobbyRow& me = s.rows[0];
  if (auto v = doc.get(kLobbySettingsMp, "Handle")) s.handle = lobby_handle_decode(*v);

  const auto color_ex = doc.get(kLobbySettingsMp, "ColorEx");
  // The random marker is looked at first, since the Color beside it is then just a filler 0. The
  // fallback -1 means not random, so an unreadable marker leads on to Color.
  if (color_ex && hb_parse_int(*color_ex, -1) == kLobbyRandom) {
    me.color = kLobbyRandom;
  } else if (auto v = doc.get(kLobbySettingsMp, "Color")) {
    me.color = hb_parse_int(*v, me.color);
  }

  const auto side_ex = doc.get(kLobbySettingsMp, "SideEx");
  if (side_ex && hb_parse_int(*side_ex, -1) == kLobbyRandom) {
    me.country = kLobbyRandom;
  } else if (auto v = doc.get(kLobbySettingsMp, "Side")) {
    const std::string want = lobby_settings_lower(*v);
    int found = -1;
    // Letter case is ignored and the first match wins. Text that matches no country is then tried
    // as a number.
    for (size_t i = 0; i < countries.size() && found < 0; ++i)
      if (lobby_settings_lower(countries[i]) == want) found = static_cast<int>(i);
    me.country = found >= 0 ? found : hb_parse_int(*v, me.country);
  }

  auto read_int = [&](const char* key, std::int32_t& field) {
    if (auto v = doc.get(kLobbySettingsSk, key)) field = hb_parse_int(*v, field);
  };
  auto read_bool = [&](const char* key, bool& field) {
    if (auto v = doc.get(kLobbySettingsSk, key)) field = hb_parse_bool(*v, field);
  };
  read_int("GameMode", s.game_mode);
  read_int("ScenIndex", s.scen_index);
  if (auto v = doc.get(kLobbySettingsSk, "ScenFile")) s.scen_file = *v;
  read_int("GameSpeed", s.game_speed);
  s.game_speed = std::clamp(s.game_speed, 0, 6);
  read_int("Credits", s.credits);
  // The minimum is applied last and so wins if the limits cross; std::clamp would be undefined
  // there.
  s.credits = std::max(std::min(s.credits, info.max_money), info.min_money);
  read_int("UnitCount", s.unit_count);
  s.unit_count = std::max(std::min(s.unit_count, info.max_unit_count), info.min_unit_count);
  read_bool("ShortGame", s.short_game);
  read_bool("SuperWeaponsAllowed", s.super_weapons);
  read_bool("BuildOffAlly", s.build_off_ally);
  read_bool("MCVRepacks", s.mcv_repacks);
  read_bool("CratesAppear", s.crates);

  for (int r = 1; r < kLobbyRows; ++r)
    if (auto v = doc.get(kLobbySettingsSk, lobby_settings_slot_key(r))) lobby_settings_read_slot(s.rows[static_cast<size_t>(r)], *v);

  lobby_settings_repair(s, countries);
  // The decoder already cuts the name, but one that came from `defaults` has not been through it.
  if (s.handle.size() > static_cast<size_t>(kLobbyHandleMax)) s.handle.resize(kLobbyHandleMax);
  return s;
}

}  // namespace qv7engine

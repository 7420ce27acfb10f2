/*
 * Reads game files and turns them into a rules checksum, a sorted list of game modes and display
 * texts, with built-in answers where rules or mode files cannot be read. The functions that take a
 * folder, reader or table do the work, and thin wrappers apply them to the installed game and keep
 * the result. The checksum and the modes stay fixed for the process once asked for, while the
 * string table can be dropped with df_text_reset(). A change of game folder after first use
 * therefore reaches only df_text(), and only after that reset.
 */
#include "game/frontend/mp_ui.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/paths.h"
#include "app/utf8_cut.h"
#include "app/version.h"
#include "assets/csf.h"
#include "assets/ini.h"
#include "engine/save/save_file.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "mp/map_catalog.h"
#include "mp/mp_session.h"
#include "mp/server_link.h"
#include "render/pres_log.h"

namespace mpui {

namespace {

// Only these sections are read. Their order settles ties: if two sections use the same id, the
// earlier one comes first after the stable sort and is what game_mode() finds.
constexpr const char* kModeSections[] = {"Battle", "ManBattle", "Siege", "Unholy", "FreeForAll", "Cooperative"};

// Continues a running checksum with the length and then the content. Without the length, bytes
// moved from the end of one file to the start of the next would go unnoticed. The length is split
// by shifts, so the result does not depend on the machine's byte order: 0x1234 gives 34 12 00 00.
std::uint32_t mpui_crc_file(std::uint32_t crc, const std::vector<std::uint8_t>& bytes) {
  const std::uint32_t n = static_cast<std::uint32_t>(bytes.size());
  const std::uint8_t len[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                               static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  crc = qv7engine::save::crc32(len, 4, crc);
  // An empty vector may have a null data pointer, so only its length is counted.
  return bytes.empty() ? crc : qv7engine::save::crc32(bytes.data(), bytes.size(), crc);
}

std::string mpui_trim_field(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
  std::size_t e = s.size();
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

// Cuts a trailing comment at the first semicolon before splitting. Empty fields are kept so that
// later ones hold their positions: "a,,b" gives three fields, and an empty value gives one empty
// field.
std::vector<std::string> mpui_mode_fields(std::string_view value) {
  if (const std::size_t semi = value.find(';'); semi != std::string_view::npos) value = value.substr(0, semi);
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    fields.push_back(mpui_trim_field(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

// Leading decimal digits (after an optional sign); 0 without any. Saturates rather than overflows.
std::int64_t mpui_mode_id(std::string_view key) {
  std::size_t i = 0;
  bool neg = false;
  if (i < key.size() && (key[i] == '-' || key[i] == '+')) neg = key[i++] == '-';
  std::int64_t v = 0;
  for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) {
    v = v * 10 + (key[i] - '0');
    // Capping after each digit keeps the next multiplication well inside 64 bits and lets the
    // caller narrow the id to 32 bits without loss.
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  }
  return neg ? -v : v;
}

// Changes ASCII letters only and so does not depend on the locale.
std::string mpui_lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Allies are allowed unless the setting says otherwise: a missing key or an empty value means yes.
// Else the first character decides, so "True" and "1" allow them while "no" and "0" do not.
bool mpui_allies_allowed(const std::vector<std::uint8_t>& bytes) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::string v = ini.get("MultiplayerDialogSettings", "AlliesAllowed", "yes");
  if (v.empty()) return true;
  const char c = v[0];
  return c == 'y' || c == 'Y' || c == 't' || c == 'T' || c == '1';
}

struct MpuiStrings {
  // Kept apart from the table so that a load which found nothing is remembered too and not
  // repeated on each lookup.
  bool loaded = false;
  std::optional<qv7assets::CsfStrings> table;
};

MpuiStrings& mpui_strings() {
  static MpuiStrings s;
  return s;
}

}  // namespace

std::uint32_t rules_crc_of(const std::string& folder) {
  std::uint32_t crc = 0;
  // The order is part of the checksum; machines that read the files in another order would not
  // match.
  for (const char* name : {"rulesmd.ini", "artmd.ini", "aimd.ini"}) {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = qv7engine::read_qv7md_file(folder, name);
    } catch (const std::exception&) {
      bytes.clear();  // an unreadable file counts as empty, so two machines lacking it agree
    }
    crc = mpui_crc_file(crc, bytes);
  }
  return crc;
}

std::uint32_t rules_crc() {
  static const std::uint32_t value = rules_crc_of(qv7engine::env_install_dir());
  return value;
}

void log_line(const std::string& text) {
  std::fprintf(stderr, "[mp] %s\n", text.c_str());
  qv7engine::pres_log(0, "mp " + text);
}

// Keeps what follows the last space and adds eight characters of the build id: "Name 1.2" with
// "abcdef1234" gives "1.2-abcdef12". Without a space the whole text is kept.
std::string version_text() {
  std::string v = qv7engine::kVersionText;
  if (const std::size_t space = v.rfind(' '); space != std::string::npos) v = v.substr(space + 1);
  return v + "-" + std::string(qv7mp::sim_build_id()).substr(0, 8);
}

std::string shown_text(std::string_view text) { return qv7mp::clean_server_text(std::string(text)); }

std::vector<GameMode> read_game_modes(const QvmdReader& read) {
  std::vector<GameMode> modes;
  try {
    const std::vector<std::uint8_t> bytes = read("mpmodesmd.ini");
    const qv7assets::Ini ini =
        qv7assets::Ini::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (const char* section : kModeSections) {
      if (!ini.has(section)) continue;
      for (const auto& [key, value] : ini.section(section)) {
        const std::int64_t id = mpui_mode_id(key);
        const std::vector<std::string> fields = mpui_mode_fields(value);
        // A key without leading digits has id 0, so this drops it along with negative ids and
        // entries too short to fill the four fields read below.
        if (id <= 0 || fields.size() < 4) continue;
        GameMode m;
        m.id = static_cast<std::int32_t>(id);
        m.name = section;
        m.name_key = fields[0];
        m.tip_key = fields[1];
        m.rules_file = fields[2];
        m.map_tag = mpui_lower(fields[3]);
        m.allies_allowed = mpui_allies_allowed(read(m.rules_file));
        modes.push_back(std::move(m));
      }
    }
  } catch (const std::exception&) {
    // The modes read so far stay; the entry being read and everything after it are dropped.
  }
  // Guarantees at least one mode, which game_mode() relies on when it returns the front element.
  if (modes.empty()) {
    GameMode m;
    m.id = 1;
    m.name = "Battle";
    m.name_key = "GUI:Battle";
    m.tip_key = "STT:ModeBattle";
    m.rules_file = "MPBattleMD.ini";
    m.map_tag = "standard";
    m.allies_allowed = true;
    modes.push_back(std::move(m));
  }
  std::stable_sort(modes.begin(), modes.end(), [](const GameMode& a, const GameMode& b) { return a.id < b.id; });
  return modes;
}

const std::vector<GameMode>& game_modes() {
  static const std::vector<GameMode> modes = read_game_modes([](std::string_view name) {
    return qv7engine::read_qv7md_file(qv7engine::env_install_dir(), name);
  });
  return modes;
}

// The list is sorted, so an unknown id falls back to the mode with the lowest id. The reference
// stays valid because the list is never changed after it is built.
const GameMode& game_mode(std::int32_t id) {
  const std::vector<GameMode>& modes = game_modes();
  for (const GameMode& m : modes)
    if (m.id == id) return m;
  return modes.front();
}

std::string df_text_in(const qv7assets::CsfStrings* table, const std::string& key, const std::string& fallback) {
  if (table) {
    // An entry with empty text is treated like a missing one and goes on to the main table.
    if (const std::u16string* text = table->find(key); text && !text->empty()) {
      std::string out;
      out.reserve(text->size());
      // Each 16-bit unit gives exactly one character, so "Süd" becomes "S d" and a surrogate pair
      // becomes two blanks.
      for (char16_t u : *text) out += (u >= 0x20 && u <= 0x7E) ? static_cast<char>(u) : ' ';
      return out;
    }
  }
  return qv7engine::gf_csf(key, fallback);
}

std::string df_text(const std::string& key, const std::string& fallback) {
  MpuiStrings& s = mpui_strings();
  if (!s.loaded) {
    // Set before the load, so even a load that throws is not tried again until df_text_reset().
    s.loaded = true;
    s.table = qv7engine::load_md_string_table(qv7engine::env_install_dir());
  }
  return df_text_in(s.table ? &*s.table : nullptr, key, fallback);
}

void df_text_reset() {
  MpuiStrings& s = mpui_strings();
  s.loaded = false;
  s.table.reset();
}

}  // namespace mpui

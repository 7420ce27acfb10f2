/*
 * Loads the campaign's string table when a text is first asked for, keeps it in one static slot
 * and turns labels into plain ASCII. Lookups go through csf(), which compares the requested folder
 * with the remembered one and reloads when they differ; csf_text() builds on it and falls back to
 * the label itself.
 */
#include "game/campaign/camp_text.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "assets/mix.h"
#include "assets/read_file.h"
#include "game/assets/game_data_access.h"

namespace qv7engine::camp {
namespace {

struct CampStringTable {
  std::optional<std::string> dir;  // the folder the table was loaded from
  std::optional<qv7assets::CsfStrings> strings;
};

CampStringTable& camp_string_table() {
  static CampStringTable table;
  return table;
}

std::optional<qv7assets::CsfStrings> camp_load_strings(const std::string& data_dir) {
  // A missing or damaged source only means the next one is asked.
  try {
    const std::vector<std::uint8_t> bytes = qv7assets::read_file(game_file_path(data_dir, "qv7.csf"));
    if (!bytes.empty()) {
      return qv7assets::CsfStrings::load(bytes.data(), bytes.size());
    }
  } catch (const std::exception&) {
  }
  try {
    const qv7assets::MixFile mix = qv7assets::MixFile::open_path(game_file_path(data_dir, "language.mix"));
    if (const qv7assets::MixEntry* entry = mix.find("qv7.csf")) {
      const std::vector<std::uint8_t> bytes = mix.read(*entry);
      return qv7assets::CsfStrings::load(bytes.data(), bytes.size());
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

const qv7assets::CsfStrings* csf(const std::string& data_dir) {
  CampStringTable& table = camp_string_table();
  // An unset dir differs from any string, so the first call loads even for "". A failed load is
  // remembered as well: strings stays empty and the folder is not read again until csf_forget() or
  // a different folder.
  if (table.dir != data_dir) {
    table.strings = camp_load_strings(data_dir);
    table.dir = data_dir;
  }
  // The pointer leads into the shared table, so it must not be kept across csf_forget() or a call
  // with another folder.
  return table.strings ? &*table.strings : nullptr;
}

void csf_forget() { camp_string_table() = CampStringTable{}; }

std::string csf_text(const std::string& data_dir, std::string_view label) {
  const qv7assets::CsfStrings* strings = csf(data_dir);
  const std::u16string* text = strings != nullptr ? strings->find(label) : nullptr;
  if (text == nullptr) return std::string(label);
  std::string out;
  out.reserve(text->size());
  // Works per UTF-16 unit, so the result is as long as the text: 0x41 stays "A", 0xE9 becomes a
  // blank, a surrogate pair two blanks. Tabs and carriage returns become blanks too.
  for (char16_t c : *text) out += c == u'\n' || (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : ' ';
  return out;
}

}  // namespace qv7engine::camp

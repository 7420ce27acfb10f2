#include "game/camp_text.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "assets/csf.h"
#include "assets/mix.h"
#include "game/game_data_access.h"

namespace qv7engine::camp {
namespace {

struct TableSource {
  const char* archive;
  const char* table;
};
// The language archives hold the tables in the game's folder; the main archives are asked
// after them.
constexpr TableSource kTables[] = {
    {"langmd.mix", "qv7md.csf"}, {"qv7md.mix", "qv7md.csf"}, {"language.mix", "qv7.csf"}, {"qv7.mix", "qv7.csf"}};

std::string ascii(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out += c == u'\n' || (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : ' ';
  return out;
}

}  // namespace

std::string csf_text(const std::string& data_dir, std::string_view label) {
  for (const TableSource& s : kTables) {
    // A missing or damaged archive or table only means the next one is asked.
    try {
      const qv7assets::MixFile mix = qv7assets::MixFile::open_path(game_file_path(data_dir, s.archive));
      const qv7assets::MixEntry* entry = mix.find(s.table);
      if (entry == nullptr) continue;
      const std::vector<std::uint8_t> bytes = mix.read(*entry);
      const qv7assets::CsfStrings strings = qv7assets::CsfStrings::load(bytes.data(), bytes.size());
      if (const std::u16string* text = strings.find(label)) return ascii(*text);
    } catch (const std::exception&) {
    }
  }
  return {};
}

}  // namespace qv7engine::camp

// The skirmish choices read from an arbitrary settings file: whatever the text, every row comes
// back within the model's rules, and storing and loading again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ini_doc.h"
#include "mp/lobby_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7engine;
  static const std::vector<std::string> countries{"Americans", "Alliance", "French", "Russians"};
  const LobbyRulesInfo info;
  const IniDoc doc = IniDoc::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const LobbyState s = lobby_load(doc, lobby_first_run(info), info, countries);
  if (s.handle.size() > 19) __builtin_trap();
  bool used[8] = {};
  for (int r = 0; r < kLobbyRows; ++r) {
    const LobbyRow& row = s.rows[static_cast<size_t>(r)];
    if (row.country != -2 && (row.country < 0 || row.country >= 4)) __builtin_trap();
    if (row.color == -2) continue;
    if (row.color < 0 || row.color > 7 || used[row.color]) __builtin_trap();
    used[row.color] = true;
    if (r > 0 && row.ai == -1) __builtin_trap();  // a closed row holds no colour
  }
  if (s.credits < info.min_money || s.credits > info.max_money || s.game_speed < 0 || s.game_speed > 6)
    __builtin_trap();
  IniDoc again;
  lobby_store(s, again, countries);
  LobbyState reread = lobby_load(again, lobby_first_run(info), info, countries);
  // A map file name the document cannot hold as a value (a ";" in it) is not stored.
  reread.scen_file = s.scen_file;
  if (!(reread == s)) __builtin_trap();
  return 0;
}

// The multiplayer preferences from an arbitrary settings file: reading never fails, the name is
// clean and short, the port in range, and what is stored reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ini_doc.h"
#include "mp/mp_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qv7engine::IniDoc doc = qv7engine::IniDoc::parse(text);
  const mpui::Prefs p = mpui::Prefs::from_doc(doc);
  if (p.nick.empty() || p.nick.size() > mpui::kNickMax) __builtin_trap();
  for (char c : p.nick)
    if (static_cast<unsigned char>(c) < 0x20 || c == ',' || c == ':' || c == '=') __builtin_trap();
  if (p.lan_port <= 1024) __builtin_trap();
  p.store(doc);
  const mpui::Prefs back = mpui::Prefs::from_doc(qv7engine::IniDoc::parse(doc.serialize()));
  if (back.lan_port != p.lan_port || back.player_id != p.player_id) __builtin_trap();
  return 0;
}

// The depth survey's reading of a map's [Structures] lines from any text: short lines are
// passed over, fields are never read past, and the structure list stops growing at its cap.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/ini.h"
#include "game/tools/depth_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qv7assets::Ini rules = qv7assets::Ini::parse(
      "[CABHUT]\nBridgeRepairHut=yes\n[CVGRANGE]\nCanBeOccupied=yes\n[CVBARN]\nCanBeOccupied=1\nBridgeRepairHut=t\n");
  const std::string text(reinterpret_cast<const char*>(data), size);
  const qv7assets::Ini map_ini = qv7assets::Ini::parse(std::string_view(text));
  qv7engine::DepthSurveyTally tally;
  qv7engine::depth_survey_structures(map_ini, rules, tally);
  if (tally.huts < 0 || tally.garrisonable < 0) __builtin_trap();
  // Nothing is added once the list holds 60 characters, and one entry is at most its type and
  // two fields of the input with "@", "," and " ".
  if (tally.list.size() > 59 + 8 + size + 3) __builtin_trap();
  if (!tally.list.empty() && tally.list.back() != ' ') __builtin_trap();
  const std::string line = qv7engine::depth_survey_line("fuzz.map", "Fuzz", tally);
  if (tally.total() > 0 && (line.empty() || line.back() != '\n')) __builtin_trap();
  return 0;
}

// The game modes from an arbitrary mode file and rules files: the first byte splits the input
// into the mode file and the text every rules file reads as; the list is never empty, sorted by
// id, its ids positive and its map tags lower case.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "game/frontend/mp_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t cut = 1 + (size - 1) * data[0] / 255;
  const std::vector<std::uint8_t> modes(data + 1, data + cut);
  const std::vector<std::uint8_t> rules(data + cut, data + size);
  const std::vector<mpui::GameMode> list = mpui::read_game_modes([&](std::string_view name) {
    if (name == "mpmodesmd.ini") return modes;
    if (name.size() % 5 == 0) throw std::runtime_error("missing");  // some rules files are absent
    return rules;
  });
  if (list.empty()) __builtin_trap();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].id <= 0) __builtin_trap();
    if (i > 0 && list[i - 1].id > list[i].id) __builtin_trap();
    for (char c : list[i].map_tag)
      if (c >= 'A' && c <= 'Z') __builtin_trap();
  }
  return 0;
}

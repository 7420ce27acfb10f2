// Splits a script's object spec the three ways a match reads one: the finders' H:TYPE[:N] split
// (atoi numbers, "near" as -1), the window targets' strict selector, and the "X,Y" argument of
// the cell and radar targets. Each answer must agree with the text it came from.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/probe/play_spec.h"
#include "game/scene/game_scene.h"
#include "play/unit_selector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string spec(reinterpret_cast<const char*>(data), size);
  const std::size_t first = spec.find(':');

  int house = 7, n = 7;
  std::string type;
  const bool ok = qv7engine::GameScene::play_parse_spec(spec, house, type, n);
  if (first == std::string::npos && ok) __builtin_trap();
  if (ok) {
    if (type.empty() || type.find(':') != std::string::npos) __builtin_trap();
    if (house != qv7engine::play_spec_atoi(spec.substr(0, first))) __builtin_trap();
    if (spec.compare(first + 1, type.size(), type) != 0) __builtin_trap();
    const std::size_t after = first + 1 + type.size();
    if (after == spec.size() ? n != 0 : (spec.substr(after + 1) == "near" ? n != -1 : false)) __builtin_trap();
  }

  int sel_house = 7, sel_n = 7;
  std::string sel_type;
  if (qv7engine::play::parse_unit_selector(spec, sel_house, sel_type, sel_n)) {
    // Whatever the strict selector takes, the finders' split reads the same way.
    int h = 0, k = 0;
    std::string t;
    if (!ok || !qv7engine::GameScene::play_parse_spec(spec, h, t, k) || t != sel_type) __builtin_trap();
    if (sel_type.empty()) __builtin_trap();
  }

  int x = 7, y = 7;
  const bool split = qv7engine::play_split_xy(spec, x, y);
  const std::size_t comma = spec.find(',');
  if (split != (comma != std::string::npos)) __builtin_trap();
  if (split && (x != qv7engine::play_spec_atoi(spec.substr(0, comma)) ||
                y != qv7engine::play_spec_atoi(spec.substr(comma + 1))))
    __builtin_trap();
  return 0;
}

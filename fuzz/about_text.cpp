// Turns arbitrary bytes into About page lines and wraps them by a width that grows with the
// text, so that headings, fences, backquotes and runs of spaces meet the wrap in any order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/frontend/about_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<qv7engine::AboutScene::Line> lines;
  qv7engine::AboutScene::add_text(lines, std::string_view(reinterpret_cast<const char*>(data), size));
  if (lines.size() > qv7engine::kAboutMaxSourceLines + 1) __builtin_trap();
  const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 6; };
  const std::vector<qv7engine::AboutScene::Line> wrapped =
      qv7engine::AboutScene::wrap(lines, qv7engine::kAboutWrapWidth, width);
  if (wrapped.size() < lines.size()) __builtin_trap();
  return 0;
}

/*
 * Puts a number into a message text, and extracts a map's preview picture in one pass over its
 * lines. The pass remembers the current section, takes the size from one section and gathers the
 * packed text from another; only then is the picture decoded and widened to RGBA. Width and height
 * keep the file's numbers even when the picture is refused, so they do not prove that pixels were
 * filled.
 */
#include "mp/lobby_preview.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <exception>

#include "assets/base64.h"
#include "assets/mappack.h"

namespace qv7engine::skp {

namespace {

std::string preview_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "a,b,c,d" as four decimal integers; false unless all four read and fit an int.
bool preview_read_size(std::string_view value, long long (&out)[4]) {
  // strtoll needs a closing zero, which a string_view does not promise, hence the copy.
  std::string text(value);
  const char* p = text.c_str();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (*p != ',') return false;
      ++p;
    }
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, 10);
    // No digits leave `end` at `p`. A number too big for long long is clamped by strtoll and then
    // fails the int range.
    if (end == p || v < INT_MIN || v > INT_MAX) return false;
    out[i] = v;
    p = end;
  }
  return true;
}

}  // namespace

std::string fmt_d(std::string_view text, int value) {
  std::string out(text);
  const size_t at = out.find("%d");
  // Other percent signs stay as they are, and a second call fills the next "%d".
  if (at != std::string::npos) out.replace(at, 2, std::to_string(value));
  return out;
}

void decode_preview(std::string_view text, int& width, int& height, std::vector<std::uint8_t>& pixels) {
  width = 0;
  height = 0;
  std::string packed;
  std::string section;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // For a last line without a newline this is one past the size, which ends the loop.
    pos = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
      const size_t close = line.find(']');
      section = preview_upper(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (section == "PREVIEW") {
      long long v[4];
      if (preview_upper(line.substr(0, eq)) == "SIZE" && preview_read_size(line.substr(eq + 1), v)) {
        // The third and fourth numbers count: "0,0,80,40" is 80 wide and 40 high.
        width = static_cast<int>(v[2]);
        height = static_cast<int>(v[3]);
      }
    } else if (section == "PREVIEWPACK") {
      // Pieces are joined in file order; their keys are not looked at.
      packed.append(line.substr(eq + 1));
    }
  }
  if (width <= 0 || height <= 0 || packed.empty()) return;
  if (width > kPreviewMaxSide || height > kPreviewMaxSide) return;
  const std::size_t count = static_cast<std::size_t>(static_cast<std::int64_t>(width) * height);
  try {
    const std::vector<std::uint8_t> raw = qv7assets::base64_decode(packed);
    const std::vector<std::uint8_t> rgb = qv7assets::decompress_mappack(
        raw, qv7assets::MapPackCodec::Lzo1x, qv7assets::map_preview_max_output(width, height));
    // Tested before the resize, so a short picture leaves `pixels` untouched.
    if (rgb.size() < count * 3) return;
    pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
      pixels[i * 4] = rgb[i * 3];
      pixels[i * 4 + 1] = rgb[i * 3 + 1];
      pixels[i * 4 + 2] = rgb[i * 3 + 2];
      pixels[i * 4 + 3] = 255;
    }
  } catch (const std::exception&) {
    // A damaged picture is simply not shown.
  }
}

}  // namespace qv7engine::skp

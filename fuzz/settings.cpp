// The settings file on arbitrary bytes, read from disk as the program reads it: every value
// must come out inside its range, and settings stored into the document must read back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ini_doc.h"
#include "app/setting_values.h"
#include "app/settings.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

void check_ranges(const qv7engine::Settings& s) {
  auto in = [](auto v, auto lo, auto hi) { return v >= lo && v <= hi; };
  if (!in(s.GameSpeed, 0, 6) || !in(s.Difficulty, 0, 4) || !in(s.ScrollRate, 0, 9) || !in(s.DetailLevel, 0, 2))
    std::abort();
  // A NaN fails every comparison, so this also refuses one.
  for (float v : {s.SoundVolume, s.VoiceVolume, s.ScoreVolume})
    if (!in(v, 0.0f, 1.0f)) std::abort();
}

bool same_volume(float a, float b) { return std::fabs(a - b) <= 1e-5f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qv7fixtures::ScratchDir dir;
  static const std::string path = dir.path() + qv7engine::kSettingsFileName;
  qv7fixtures::write_file(path, std::vector<uint8_t>(data, data + size));

  qv7engine::IniDoc doc = qv7engine::read_settings_doc(path);
  const qv7engine::Settings s = qv7engine::settings_from_doc(doc);
  check_ranges(s);

  qv7engine::store_settings(s, doc);
  const qv7engine::Settings again = qv7engine::settings_from_doc(qv7engine::IniDoc::parse(doc.serialize()));
  check_ranges(again);
  if (again.GameSpeed != s.GameSpeed || again.Difficulty != s.Difficulty || again.ScrollRate != s.ScrollRate ||
      again.DetailLevel != s.DetailLevel || again.ToolTips != s.ToolTips ||
      again.UnitActionLines != s.UnitActionLines || again.ShowHidden != s.ShowHidden ||
      again.ScreenWidth != s.ScreenWidth || again.ScreenHeight != s.ScreenHeight ||
      again.IsScoreRepeat != s.IsScoreRepeat || again.IsScoreShuffle != s.IsScoreShuffle ||
      !same_volume(again.SoundVolume, s.SoundVolume) || !same_volume(again.VoiceVolume, s.VoiceVolume) ||
      !same_volume(again.ScoreVolume, s.ScoreVolume) || again.DataDir != s.DataDir)
    std::abort();

  // The value readers on their own, over the text after "=" of each line of the input.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t pos = 0; pos <= text.size();) {
    const size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    line = line.substr(line.find('=') == std::string_view::npos ? 0 : line.find('=') + 1);
    (void)qv7engine::hb_parse_bool(line, false);
    (void)qv7engine::hb_parse_int(line, 0);
    const float f = qv7engine::hb_parse_float(line, 0.0f);
    if (!std::isfinite(f)) std::abort();
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return 0;
}

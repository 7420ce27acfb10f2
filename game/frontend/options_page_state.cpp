// The Options page's working copy to and from the user settings.
#include "game/frontend/options_page_state.h"

#include <algorithm>

#include "app/setting_values.h"

namespace qv7engine {

OptionsPageState OptionsPageState::from_settings(const Settings* settings) {
  // A null pointer selects these default-constructed settings; `s` refers to them, so they must
  // stay alive until the page has been filled.
  const Settings defaults;
  const Settings& s = settings ? *settings : defaults;
  OptionsPageState p;
  p.visual = detail_to_slider(s.DetailLevel);
  // Only 0 and 1 pass through; a stored 5 or -1 both become 2, which keeps the field within 0..2.
  p.difficulty = s.Difficulty == 0 || s.Difficulty == 1 ? s.Difficulty : 2;
  // Clamped after conversion, so a stored rate beyond the slider's range rests on the nearer end
  // stop.
  p.scroll = std::clamp(scroll_rate_to_slider(s.ScrollRate), 0, 6);
  p.music = volume_to_slider(s.ScoreVolume);
  p.sound = volume_to_slider(s.SoundVolume);
  p.voice = volume_to_slider(s.VoiceVolume);
  p.tooltips = s.ToolTips;
  p.target_lines = s.UnitActionLines;
  p.see_hidden = s.ShowHidden;
  return p;
}

void OptionsPageState::commit(Settings& settings) const {
  settings.DetailLevel = slider_to_detail(visual);
  // Written as it stands, so the field must already be 0..2 here.
  settings.Difficulty = difficulty;
  settings.ScrollRate = slider_to_scroll_rate(scroll);
  settings.ScoreVolume = slider_to_volume(music);
  settings.SoundVolume = slider_to_volume(sound);
  settings.VoiceVolume = slider_to_volume(voice);
  settings.ToolTips = tooltips;
  settings.UnitActionLines = target_lines;
  settings.ShowHidden = see_hidden;
}

}  // namespace qv7engine

// The working copy of the Options page: the sliders and check boxes the player moves, read from
// the user settings when the page opens and written back into them when the player leaves it.
#pragma once

#include "app/settings.h"

namespace qv7engine {

struct OptionsPageState {
  int visual = 1;      // 0..1; DetailLevel 2 when 1, 0 when 0
  int difficulty = 1;  // 0..2; Difficulty
  int scroll = 3;      // 0..6; ScrollRate is 6 - scroll
  int music = 5;       // 0..10; ScoreVolume is music * 0.1
  int sound = 7;       // 0..10; SoundVolume
  int voice = 10;      // 0..10; VoiceVolume
  bool tooltips = true;       // ToolTips
  bool target_lines = true;   // UnitActionLines
  bool see_hidden = false;    // ShowHidden

  // The page as `settings` give it; without settings, as the coded defaults give it.
  static OptionsPageState from_settings(const Settings* settings);
  // Writes every field into `settings`; no other settings field changes.
  void commit(Settings& settings) const;
};

}  // namespace qv7engine
